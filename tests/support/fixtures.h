#pragma once
// Tiny builders for fixture rows; each returns the new row's id.
#include <QString>
#include <QDate>
#include <QVariantMap>

qint64 insert_property(const QString& code, const QVariantMap& extra = {});
qint64 insert_tenant(const QString& name, const QVariantMap& extra = {});
// Defaults: start 01/03/2024, end 28/02/2027, rent 500, no increase.
qint64 insert_contract(qint64 property_id, qint64 tenant_id, const QVariantMap& fields = {});
qint64 insert_rent_period(qint64 contract_id, int number, const QString& start, const QString& end,
                          double rent);
qint64 insert_payment(qint64 contract_id, const QString& month, double amount,
                      const QString& type = "rent");
// Inserts a row of any table from a map of column -> value.
qint64 insert_row(const QString& table, const QVariantMap& values);

// Replaces the data folder's database with a generated portfolio of
// `contracts` contracts (the same seed and today give the same file) and
// points the data store at it.
void use_generated_portfolio(const QString& data_folder, int contracts, quint64 seed = 1,
                             const QDate& today = QDate(2026, 12, 15));
