#include "database/payment_totals.h"

#include "database/connection.h"
#include "database/dates.h"

#include <optional>

QString payment_month_key(const QString& stored_month) {
    const QDate month = parse_month(stored_month);
    if (!month.isValid()) return QString();
    // Already in the key's form: shared, not built again.
    if (stored_month.size() == 7 && stored_month.at(0).isDigit() && stored_month.at(1).isDigit() &&
        stored_month.at(2) == QLatin1Char('/'))
        return stored_month;
    return month_text(month);
}

namespace {

const PaymentTotals::Month* find_month(const PaymentTotals& totals, qint64 contract_id, const QString& payment_month) {
    const auto* months = totals.months_of(contract_id);
    if (!months) return nullptr;
    const QString key = payment_month_key(payment_month);
    if (key.isEmpty()) return nullptr;
    const auto it = months->constFind(key);
    return it == months->constEnd() ? nullptr : &*it;
}

// One contract's payments, or every contract's.
PaymentTotals read_totals(SQLite::Database& db, std::optional<qint64> contract_id) {
    PaymentTotals totals;
    // Read in the order of the payment ids and added up in that order, the
    // whole table or one contract alike: both give the same double to the
    // last bit, and an exact comparison with a charge agrees whichever way
    // the total was read.
    SQLite::Statement q(db, contract_id
                                ? "SELECT contract_id, payment_month, amount FROM payments "
                                  "WHERE contract_id = ? AND payment_month IS NOT NULL ORDER BY id"
                                : "SELECT contract_id, payment_month, amount FROM payments "
                                  "WHERE contract_id IS NOT NULL AND payment_month IS NOT NULL ORDER BY id");
    if (contract_id) q.bind(1, static_cast<int64_t>(*contract_id));
    // Month texts repeat across thousands of payments: read each once.
    QHash<QByteArray, QString> month_keys;
    while (q.executeStep()) {
        const SQLite::Column month_column = q.getColumn(1);
        const QByteArray raw(static_cast<const char*>(month_column.getBlob()), month_column.getBytes());
        auto key = month_keys.constFind(raw);
        if (key == month_keys.constEnd()) key = month_keys.insert(raw, payment_month_key(column_text(month_column)));
        const qint64 contract = q.getColumn(0).getInt64();
        PaymentTotals::Month& month =
            key->isEmpty() ? totals.without_month[contract] : totals.by_contract[contract][*key];
        ++month.count;
        // Read as every row and summary reads a stored amount: a text that
        // is no number ('12,5', 'abc') adds nothing here either.
        if (const std::optional<double> amount = column_number(q.getColumn(2))) month.total += *amount;
    }
    return totals;
}

}  // namespace

double PaymentTotals::total(qint64 contract_id, const QString& payment_month) const {
    const Month* month = find_month(*this, contract_id, payment_month);
    return month ? month->total : 0.0;
}

int PaymentTotals::count(qint64 contract_id, const QString& payment_month) const {
    const Month* month = find_month(*this, contract_id, payment_month);
    return month ? month->count : 0;
}

const QHash<QString, PaymentTotals::Month>* PaymentTotals::months_of(qint64 contract_id) const {
    const auto it = by_contract.find(contract_id);
    return it == by_contract.end() ? nullptr : &it->second;
}

PaymentTotals load_payment_totals(SQLite::Database& db) { return read_totals(db, std::nullopt); }

PaymentTotals load_contract_payment_totals(SQLite::Database& db, qint64 contract_id) {
    return read_totals(db, contract_id);
}
