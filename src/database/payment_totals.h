#pragma once
// The payments of every contract summed by the month they are for, read with
// one query. Pages and tools that walk many contracts or months look their
// month totals up here instead of asking the database once per month.
//
// A payment counts for the month its stored text names, read by parse_month:
// older versions stored "2/2026", newer ones "02/2026", and both are
// February 2026. The stored text itself is never rewritten. A payment whose
// month cannot be read belongs to no month and stays out of every total.
#include <SQLiteCpp/SQLiteCpp.h>

#include <QHash>
#include <QString>

#include <unordered_map>

// The MM/YYYY key a stored month text counts under ("2/2026" and " 02/2026"
// give "02/2026"), or an empty text when it names no month.
QString payment_month_key(const QString& stored_month);

struct PaymentTotals {
    struct Month {
        double total = 0.0;  // both payment types, added in payment id order
        int count = 0;
    };
    // Keyed by payment_month_key(): one entry per month named, whatever the
    // form of its stored texts; unreadable months have no entry.
    std::unordered_map<qint64, QHash<QString, Month>> by_contract;
    // The payments of each contract whose month names no month: in no
    // month's total, yet money received all the same (a contract's total
    // receipts count them).
    std::unordered_map<qint64, Month> without_month;

    // `payment_month` in any form parse_month reads; 0 for an unreadable one.
    double total(qint64 contract_id, const QString& payment_month) const;
    int count(qint64 contract_id, const QString& payment_month) const;
    // Every month of a contract that holds a payment, or nullptr when it has none.
    const QHash<QString, Month>* months_of(qint64 contract_id) const;
};

PaymentTotals load_payment_totals(SQLite::Database& db);
// The same totals for one contract only (a page that shows one contract).
PaymentTotals load_contract_payment_totals(SQLite::Database& db, qint64 contract_id);
