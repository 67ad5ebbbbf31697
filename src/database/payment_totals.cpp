#include "database/payment_totals.h"

#include "database/connection.h"

double PaymentTotals::total(qint64 contract_id, const QString& payment_month) const {
    const auto* months = months_of(contract_id);
    if (!months) return 0.0;
    const auto it = months->constFind(payment_month);
    return it == months->constEnd() ? 0.0 : it->total;
}

int PaymentTotals::count(qint64 contract_id, const QString& payment_month) const {
    const auto* months = months_of(contract_id);
    if (!months) return 0;
    const auto it = months->constFind(payment_month);
    return it == months->constEnd() ? 0 : it->count;
}

const QHash<QString, PaymentTotals::Month>* PaymentTotals::months_of(qint64 contract_id) const {
    const auto it = by_contract.find(contract_id);
    return it == by_contract.end() ? nullptr : &it->second;
}

PaymentTotals load_payment_totals(SQLite::Database& db) {
    PaymentTotals totals;
    // Added up here in the order of the payment ids, the order in which
    // SQLite's SUM() meets them in the one-month query, so both give the same
    // double to the last bit and an exact comparison with a charge agrees
    // whichever way the total was read.
    SQLite::Statement q(db,
        "SELECT contract_id, payment_month, amount FROM payments "
        "WHERE contract_id IS NOT NULL AND payment_month IS NOT NULL "
        "ORDER BY contract_id, payment_month, id");
    qint64 current_contract = 0;
    QHash<QString, PaymentTotals::Month>* months = nullptr;
    while (q.executeStep()) {
        const qint64 contract_id = q.getColumn(0).getInt64();
        if (!months || contract_id != current_contract) {
            months = &totals.by_contract[contract_id];
            current_contract = contract_id;
        }
        PaymentTotals::Month& month = (*months)[column_text(q.getColumn(1))];
        ++month.count;
        const SQLite::Column amount = q.getColumn(2);
        if (!amount.isNull()) month.total += amount.getDouble();  // SUM() skips NULL too
    }
    return totals;
}
