#pragma once
// Payments summed by contract and stored month, read in one grouped query.
// (Stand-in with the shared interface; replaced by the shared reader.)
#include <QHash>
#include <QPair>
#include <QString>

namespace SQLite { class Database; }

struct PaymentTotals {
    // Sum of amounts and number of payments of a contract for a stored month
    // text (exact text match); 0 when none.
    double total(qint64 contract_id, const QString& payment_month) const {
        return sums.value({contract_id, payment_month}).first;
    }
    int count(qint64 contract_id, const QString& payment_month) const {
        return sums.value({contract_id, payment_month}).second;
    }
    QHash<QPair<qint64, QString>, QPair<double, int>> sums;
};

PaymentTotals load_payment_totals(SQLite::Database& db);
