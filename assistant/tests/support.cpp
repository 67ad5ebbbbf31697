/*
 * Builds throwaway surroundings for tests: a temporary program folder, SQLite files filled through
 * a separate connection, a redirected data home and file stamps to compare before and after. The
 * two scoped classes change process-wide state in their constructors and put it back, wholly or in
 * part, in their destructors, so a test must keep the object alive while it uses the paths. SQL
 * failures are reported as GoogleTest assertions rather than return values.
 */
#include "support.h"

#include "paths.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>

// The override and the probe are cleared here because the destructor resets only the app root; a
// value left by an earlier test would otherwise carry over.
MainFolder::MainFolder() {
    QDir(dir_.path()).mkpath(QStringLiteral("Assistant"));
    set_app_root(assistant());
    set_database_path_override(QString());
    set_folder_writable_probe({});
}

// The root is reset before dir_ is destroyed, as members go after the destructor body, so it
// doesn't name a deleted folder.
MainFolder::~MainFolder() { set_app_root(QString()); }

QString MainFolder::assistant() const { return path(QStringLiteral("Assistant")); }
QString MainFolder::database() const { return path(QStringLiteral("MyData.db")); }
QString MainFolder::legacy_database() const { return path(QStringLiteral("property_manager.db")); }
QString MainFolder::path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

// IF NOT EXISTS lets the schema run again on a file that already has these tables, leaving their
// rows alone.
const char* const MAIN_SCHEMA = R"SQL(
CREATE TABLE IF NOT EXISTS properties (
  id INTEGER PRIMARY KEY AUTOINCREMENT, code TEXT NOT NULL UNIQUE, property_type TEXT NOT NULL,
  address TEXT NOT NULL, floor TEXT, square_meters REAL, status TEXT NOT NULL DEFAULT 'available',
  notes TEXT, energy_certificate_path TEXT, registry_code TEXT,
  created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP, atak_code TEXT, kaek_code TEXT,
  energy_certificate_issue_date TEXT, energy_certificate_expiry_date TEXT, energy_certificate_class TEXT);
CREATE TABLE IF NOT EXISTS tenants (
  id INTEGER PRIMARY KEY AUTOINCREMENT, full_name TEXT NOT NULL, company_name TEXT, tax_number TEXT,
  phone TEXT, email TEXT, address TEXT, notes TEXT, created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP);
CREATE TABLE IF NOT EXISTS contracts (
  id INTEGER PRIMARY KEY AUTOINCREMENT, property_id INTEGER NOT NULL REFERENCES properties(id),
  tenant_id INTEGER NOT NULL REFERENCES tenants(id), start_date TEXT NOT NULL, end_date TEXT NOT NULL,
  monthly_rent REAL NOT NULL, deposit REAL DEFAULT 0, deposit_months REAL NOT NULL DEFAULT 0,
  deposit_paid REAL NOT NULL DEFAULT 0, deposit_adjusts_with_rent INTEGER NOT NULL DEFAULT 0,
  increase_type TEXT NOT NULL DEFAULT 'none', increase_value REAL DEFAULT 0,
  increase_frequency_months INTEGER DEFAULT 12, first_increase_date TEXT,
  digital_duty_enabled INTEGER NOT NULL DEFAULT 0, digital_duty_rate REAL NOT NULL DEFAULT 3.6,
  notes TEXT, attachment_path TEXT, created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP);
CREATE TABLE IF NOT EXISTS payments (
  id INTEGER PRIMARY KEY AUTOINCREMENT, contract_id INTEGER NOT NULL REFERENCES contracts(id),
  payment_date TEXT NOT NULL, amount REAL NOT NULL, payment_month TEXT, payment_method TEXT,
  reference_number TEXT, notes TEXT, created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
  payment_type TEXT NOT NULL DEFAULT 'rent');
CREATE TABLE IF NOT EXISTS app_settings (
  setting_key TEXT PRIMARY KEY, setting_value TEXT NOT NULL,
  updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP);
)SQL";

// An ASSERT only returns from this function, so the caller carries on after a failure. Without a
// BEGIN in the text each statement commits by itself, and those before a failing one stay in the
// file.
void run_sql(const QString& database, const QString& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(database).constData(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    // The text is copied before sqlite3_free releases it, and the result is asserted only after
    // the close, so a failed statement leaves no open connection behind.
    const std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

// The ids are fixed, so a second run on the same file fails on the primary key. Contract 7 has its
// property and tenant fields filled in; contract 8 covers the sparse case: NULL columns, an empty
// full_name beside a company name, rent 0 and the duty enabled at rate 3.
void make_fixture_database(const QString& database) {
    run_sql(database, MAIN_SCHEMA);
    run_sql(database, QStringLiteral(
                          "INSERT INTO properties (id, code, property_type, address, floor, square_meters, atak_code, "
                          "kaek_code, energy_certificate_class, energy_certificate_expiry_date) VALUES "
                          "(1, 'A1', 'apartment', 'Οδός Ερμού 10', '2ος', 75, '01234567890', '050123456789', 'B', "
                          "'31/12/2030'),"
                          "(2, 'S1', 'shop', 'οδος αθηνας 3', NULL, NULL, NULL, NULL, NULL, NULL);"
                          "INSERT INTO tenants (id, full_name, company_name, tax_number) VALUES "
                          "(1, 'Μαρία Παππά', 'Παππά Ο.Ε.', '123456789'), (2, '', 'Acme Ltd', NULL);"
                          "INSERT INTO contracts (id, property_id, tenant_id, start_date, end_date, monthly_rent, "
                          "digital_duty_enabled, digital_duty_rate) VALUES "
                          "(7, 1, 1, '01/03/2024', '28/02/2027', 1234.5, 0, 3.6),"
                          "(8, 2, 2, '01/01/2025', '31/12/2027', 0, 1, 3);"
                          "INSERT INTO app_settings (setting_key, setting_value) VALUES "
                          "('owner_name', 'Γιώργος Οικονόμου'), ('owner_tax_number', '987654321'), "
                          "('owner_address', 'Πατησίων 1, Αθήνα'), ('currency', 'EUR');"));
}

// The separate flag tells an unset variable from one set to an empty value, which the saved bytes
// alone would blur. Nested objects must end in reverse order to restore the right value.
ScopedDataHome::ScopedDataHome()
    : had_home_(qEnvironmentVariableIsSet("XDG_DATA_HOME")), saved_home_(qgetenv("XDG_DATA_HOME")) {
    qputenv("XDG_DATA_HOME", QFile::encodeName(home_.path()));
}

ScopedDataHome::~ScopedDataHome() {
    if (had_home_)
        qputenv("XDG_DATA_HOME", saved_home_);
    else
        qunsetenv("XDG_DATA_HOME");
}

// Only composes the path; a test that needs the folder must create it.
QString ScopedDataHome::main_program_folder() const { return QDir(home_.path()).filePath("Zelvanor/Zelvanor"); }

// A missing file gives size -1 and an invalid time, so it differs from an empty file, whose size
// is 0, and two stamps of a missing file are equal.
FileStamp stamp_of(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return {};
    return {info.size(), info.lastModified().toUTC()};
}
