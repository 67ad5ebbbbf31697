#pragma once
// The payments of every contract summed by the month they are for, read with
// one query. Pages and tools that walk many contracts or months look their
// month totals up here instead of asking the database once per month.
//
// A payment counts for the month its stored text names, read by parse_month:
// older versions stored "2/2026", newer ones "02/2026", and both are
// February 2026. The stored text itself is never rewritten. A payment whose
// month cannot be read belongs to no month and stays out of every total.
#include "database/payment_records.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QString>
#include <QStringList>

#include <unordered_map>
#include <vector>

// The MM/YYYY key a stored month text counts under ("2/2026" and " 02/2026"
// give "02/2026"), or an empty text when it names no month.
QString payment_month_key(const QString& stored_month);

// A month as one number, year * 12 + month - 1, ordered as the months are.
inline int month_index(int year, int month) { return year * 12 + (month - 1); }
// The month index a stored month text names (read by parse_month), or -1
// when it names none.
int month_index_of_text(const QString& stored_month);

struct PaymentTotals {
    struct Month {
        double total = 0.0;  // both payment types, added in payment id order
        int count = 0;
    };
    // One contract's months that hold a payment, in calendar order, each
    // under its month index: a contract's months are few, and looked up far
    // more often than they are made.
    class Months {
    public:
        struct Entry {
            int index;  // month_index()
            Month month;
        };
        const Month* find(int index) const;
        // `payment_month` in any form parse_month reads; nullptr for an unreadable one.
        const Month* find(const QString& payment_month) const;
        // The month of `index`, made when the contract has none for it yet.
        Month& get(int index);
        int size() const { return static_cast<int>(entries_.size()); }
        // The MM/YYYY keys of the months, in calendar order.
        QStringList keys() const;
        std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
        std::vector<Entry>::const_iterator end() const { return entries_.end(); }

    private:
        std::vector<Entry> entries_;
    };
    // One entry per month named, whatever the form of its stored texts;
    // unreadable months have no entry.
    std::unordered_map<qint64, Months> by_contract;
    // The payments of each contract whose month names no month: in no
    // month's total, yet money received all the same (a contract's total
    // receipts count them).
    std::unordered_map<qint64, Month> without_month;

    // `payment_month` in any form parse_month reads; 0 for an unreadable one.
    double total(qint64 contract_id, const QString& payment_month) const;
    // The same for a month given by its month_index() (-1: none, 0.0).
    double total_at(qint64 contract_id, int month_index) const;
    int count(qint64 contract_id, const QString& payment_month) const;
    // Every month of a contract that holds a payment, or nullptr when it has none.
    const Months* months_of(qint64 contract_id) const;
};

// The MM/YYYY text of a month index.
QString month_index_text(int index);

PaymentTotals load_payment_totals(SQLite::Database& db);
// The same, with the payments' summary (every payment counted and summed,
// and those of `current_month`) made in the same pass.
PaymentTotals load_payment_totals(SQLite::Database& db, const QString& current_month, PaymentSummary& summary);
// The same totals for one contract only (a page that shows one contract).
PaymentTotals load_contract_payment_totals(SQLite::Database& db, qint64 contract_id);
