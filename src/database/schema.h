#pragma once
// Schema creation and upgrade. Every step is idempotent and runs at every
// start-up; there is no numbered migration chain.
#include <SQLiteCpp/SQLiteCpp.h>

#include <QString>
#include <QStringList>

// Column names of a table; empty for a missing table.
QStringList get_table_columns(SQLite::Database& db, const QString& table_name);
bool column_exists(SQLite::Database& db, const QString& table_name, const QString& column_name);
void add_column_if_missing(SQLite::Database& db, const QString& table_name,
                           const QString& column_name, const QString& definition);
bool table_exists(SQLite::Database& db, const QString& name);
// Switches the file to SQLite's rollback journal (out of a write-ahead log,
// whose commits a plain file copy would miss). Outside any transaction.
void use_rollback_journal(SQLite::Database& db);

// Creates and upgrades the whole schema in one transaction; throws
// SQLite::Exception with the database's own text on failure.
void create_database();
void migrate_database_to_v3(SQLite::Database& db);
void migrate_registry_code_to_atak(SQLite::Database& db);

// The contracts page's own schema step (rent periods, files, legacy duty
// columns); the tenants page's company-name column.
void ensure_database();
void ensure_company_name_column();

// Creates the rent-period and contract-file tables when missing.
void create_contract_side_tables(SQLite::Database& db);
