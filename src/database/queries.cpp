/*
 * Gives pages one value from a query, the payment sum of a contract's month, and a company-name
 * expression fitted to the columns tenants has.
 */
#include "database/queries.h"

#include "database/connection.h"
#include "database/payment_totals.h"
#include "database/schema.h"

QVariant safe_value(const QString& query, const QVariantList& parameters, const QVariant& fallback) {
    try {
        SQLite::Database db = get_connection();
        SQLite::Statement q(db, query.toStdString());
        // SQLite numbers parameters from 1, the list from 0.
        for (int i = 0; i < parameters.size(); ++i) bind_variant(q, i + 1, parameters[i]);
        if (!q.executeStep()) return fallback;
        const QVariant value = column_variant(q.getColumn(0));
        // A SUM over no rows still returns a row, holding NULL, and so ends here; a stored 0 is
        // returned as a value.
        if (!value.isValid() || value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
            return fallback;
        return value;
    } catch (const std::exception&) {
        return fallback;
    }
}

double payment_total_for_month(SQLite::Database& db, qint64 contract_id, const QString& payment_month) {
    // The same reading and order of addition as the month totals of every
    // contract, so the two agree to the last bit.
    return load_contract_payment_totals(db, contract_id).total(contract_id, payment_month);
}

QString tenant_company_expression(SQLite::Database& db, const QString& alias) {
    if (!column_exists(db, "tenants", "company_name")) return QStringLiteral("''");
    // With alias "t" this gives COALESCE(t.company_name, '').
    return QStringLiteral("COALESCE(%1.company_name, '')").arg(alias);
}
