/*
 * Writes test rows straight to the database, past the pages and their validation. The builders for
 * properties, tenants and contracts start from default values, lay the caller's map over them and
 * hand the result to one shared INSERT, which opens its own connection. Contracts need the ids of
 * a property and a tenant, and rent periods and payments need a contract id, so rows are built in
 * that order. A whole generated database is the alternative to single rows.
 */
#include "support/fixtures.h"

#include "database/connection.h"
#include "database/schema.h"
#include "generate/portfolio_generator.h"

#include <QDir>

#include <QStringList>

// Values are bound, but table and column names go into the SQL text as they are. The map must not
// be empty, as SQLite rejects an empty column list.
qint64 insert_row(const QString& table, const QVariantMap& values) {
    SQLite::Database db = get_connection();
    QStringList columns, marks;
    for (auto it = values.begin(); it != values.end(); ++it) {
        columns << it.key();
        marks << "?";
    }
    SQLite::Statement q(db, QString("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(table, columns.join(", "), marks.join(", "))
                                .toStdString());
    int index = 1;
    // Walks the map in the same key order as the loop above, so value and column match: code and
    // address become (address, code), with address bound at 1. SQLite counts parameters from 1.
    for (auto it = values.begin(); it != values.end(); ++it) bind_variant(q, index++, it.value());
    q.exec();
    // The last row id belongs to the connection, so it must be read from the one that ran the
    // INSERT.
    return db.getLastInsertRowid();
}

qint64 insert_property(const QString& code, const QVariantMap& extra) {
    QVariantMap row{{"code", code}, {"property_type", "apartment"}, {"address", "Οδός " + code}};
    // Assigning by key replaces a default or adds a new column.
    for (auto it = extra.begin(); it != extra.end(); ++it) row[it.key()] = it.value();
    return insert_row("properties", row);
}

qint64 insert_tenant(const QString& name, const QVariantMap& extra) {
    QVariantMap row{{"full_name", name}};
    for (auto it = extra.begin(); it != extra.end(); ++it) row[it.key()] = it.value();
    return insert_row("tenants", row);
}

qint64 insert_contract(qint64 property_id, qint64 tenant_id, const QVariantMap& fields) {
    QVariantMap row{{"property_id", property_id}, {"tenant_id", tenant_id},
                    {"start_date", "01/03/2024"},  {"end_date", "28/02/2027"},
                    {"monthly_rent", 500.0}};
    for (auto it = fields.begin(); it != fields.end(); ++it) row[it.key()] = it.value();
    return insert_row("contracts", row);
}

qint64 insert_rent_period(qint64 contract_id, int number, const QString& start, const QString& end,
                          double rent) {
    {
        // The inner block closes this connection before insert_row() opens another.
        SQLite::Database db = get_connection();
        create_contract_side_tables(db);
    }
    return insert_row("contract_rent_periods", {{"contract_id", contract_id}, {"period_number", number},
                                                {"start_date", start}, {"end_date", end},
                                                {"monthly_rent", rent}});
}

qint64 insert_payment(qint64 contract_id, const QString& month, double amount, const QString& type) {
    // The month is given as MM/yyyy: "03/2024" is paid on "05/03/2024".
    return insert_row("payments", {{"contract_id", contract_id}, {"payment_date", "05/" + month},
                                   {"amount", amount}, {"payment_month", month},
                                   {"payment_method", "cash"}, {"payment_type", type}});
}

void use_generated_portfolio(const QString& data_folder, int contracts, quint64 seed, const QDate& today) {
    GenerateOptions options;
    options.out_file = QDir(data_folder).filePath("MyData.db");
    options.seed = seed;
    options.contracts = contracts;
    options.today = today;
    options.force = true;
    generate_portfolio(options);
}
