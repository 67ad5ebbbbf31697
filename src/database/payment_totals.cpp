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
    // Read in the order of the payment ids (the table's own order, so SQLite
    // sorts nothing) and added up in that order: the order in which SUM()
    // meets them in the one-month query, so both give the same double to the
    // last bit and an exact comparison with a charge agrees whichever way the
    // total was read.
    SQLite::Statement q(db,
        "SELECT contract_id, payment_month, amount FROM payments "
        "WHERE contract_id IS NOT NULL AND payment_month IS NOT NULL ORDER BY id");
    // Month texts repeat across thousands of payments: decode each once.
    QHash<QByteArray, QString> month_texts;
    while (q.executeStep()) {
        const SQLite::Column month_column = q.getColumn(1);
        const QByteArray raw(static_cast<const char*>(month_column.getBlob()), month_column.getBytes());
        auto text = month_texts.constFind(raw);
        if (text == month_texts.constEnd()) text = month_texts.insert(raw, column_text(month_column));
        PaymentTotals::Month& month = totals.by_contract[q.getColumn(0).getInt64()][*text];
        ++month.count;
        const SQLite::Column amount = q.getColumn(2);
        if (!amount.isNull()) month.total += amount.getDouble();  // SUM() skips NULL too
    }
    return totals;
}
