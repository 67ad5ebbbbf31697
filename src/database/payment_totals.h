#pragma once
// The payments of every contract summed by stored month, read with one
// grouped query. Pages and tools that walk many contracts or months look
// their month totals up here instead of asking the database once per month.
#include <SQLiteCpp/SQLiteCpp.h>

#include <QHash>
#include <QString>

#include <unordered_map>

struct PaymentTotals {
    struct Month {
        double total = 0.0;  // both payment types, as SQLite sums them
        int count = 0;
    };
    // Keyed by the stored month text exactly as payment_total_for_month()
    // matches it: "7/2026" and "07/2026" are different months here too.
    std::unordered_map<qint64, QHash<QString, Month>> by_contract;

    double total(qint64 contract_id, const QString& payment_month) const;
    int count(qint64 contract_id, const QString& payment_month) const;
    // Every stored month of a contract, or nullptr when it has no payments.
    const QHash<QString, Month>* months_of(qint64 contract_id) const;
};

PaymentTotals load_payment_totals(SQLite::Database& db);
