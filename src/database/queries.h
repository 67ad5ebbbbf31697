#pragma once
// Small reading helpers shared by several pages.
#include <SQLiteCpp/SQLiteCpp.h>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// First column of the first row of a query on its own connection; `fallback`
// when there is no row, the value is empty, or anything fails.
QVariant safe_value(const QString& query, const QVariantList& parameters = {},
                    const QVariant& fallback = QVariant(0));

// Sum of the amounts of a contract's payments for the month `payment_month`
// names (M/YYYY or MM/YYYY, whatever form each payment stored), both payment
// types; 0.0 without payments or for a month that cannot be read.
double payment_total_for_month(SQLite::Database& db, qint64 contract_id, const QString& payment_month);

// SQL expression of the tenant's company name (empty when missing), or an
// empty text literal when tenants has no company_name column. `alias` is the
// tenants table's alias in the caller's query.
QString tenant_company_expression(SQLite::Database& db, const QString& alias = "t");
