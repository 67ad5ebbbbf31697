/*
 * Creates the SQLite tables and brings older databases up to the present columns and stored codes,
 * with steps that can run again at each start. create_database sets the journal mode, then works
 * in one transaction: tables and their added columns come before the indexes and value migrations
 * that read them. ensure_database has a transaction of its own and needs the contracts table to
 * exist by then. The one-time carry-overs share their state through marker rows in app_settings.
 */
#include "database/schema.h"

#include "database/connection.h"

#include <array>
#include <utility>

namespace {

void exec(SQLite::Database& db, const char* sql) { db.exec(sql); }

// Rows handled by a legacy carry-over are remembered with a marker setting
// that lives in the database itself: a value the user clears after the
// carry-over is never brought back, and a restored old database (without the
// marker) is carried over again.
constexpr const char* REGISTRY_MARKER = "legacy_registry_code_carried";
constexpr const char* DIGITAL_FEE_MARKER = "legacy_digital_fee_carried";

// Only the presence of the key counts; its value is not read. The table check comes first because
// preparing the SELECT throws when app_settings does not exist, and such a database simply has no
// marker yet.
bool marker_set(SQLite::Database& db, const char* key) {
    if (!table_exists(db, "app_settings")) return false;
    SQLite::Statement q(db, "SELECT 1 FROM app_settings WHERE setting_key = ?");
    q.bind(1, key);
    return q.executeStep();
}

// Needs app_settings to exist. Setting a marker that is already there only refreshes its
// timestamp.
void set_marker(SQLite::Database& db, const char* key) {
    SQLite::Statement q(db,
        "INSERT INTO app_settings (setting_key, setting_value, updated_at) "
        "VALUES (?, '1', CURRENT_TIMESTAMP) "
        "ON CONFLICT(setting_key) DO UPDATE SET setting_value = excluded.setting_value, "
        "updated_at = CURRENT_TIMESTAMP");
    q.bind(1, key);
    q.exec();
}

// Replaces a stored value, unlike the INSERT OR IGNORE of the seeds in create_database, so it
// suits values the program decides and not the user's choices.
void upsert_setting(SQLite::Database& db, const char* key, const char* value) {
    SQLite::Statement q(db,
        "INSERT INTO app_settings (setting_key, setting_value, updated_at) "
        "VALUES (?, ?, CURRENT_TIMESTAMP) "
        "ON CONFLICT(setting_key) DO UPDATE SET setting_value = excluded.setting_value, "
        "updated_at = CURRENT_TIMESTAMP");
    q.bind(1, key);
    q.bind(2, value);
    q.exec();
}

// NULL and 0 both count as not filled in: a deposit of 500 with deposit_paid 0 becomes 500 paid,
// while a recorded 200 stays 200. Rows without a positive deposit are left alone. Both columns
// must exist before the call.
void back_fill_deposit_paid(SQLite::Database& db) {
    exec(db,
         "UPDATE contracts SET deposit_paid = deposit "
         "WHERE (deposit_paid IS NULL OR deposit_paid = 0) AND COALESCE(deposit, 0) > 0");
}

// Carries the legacy duty columns into the current ones, once per database.
void carry_legacy_digital_fee(SQLite::Database& db) {
    // Read once for both checks: a database may have either old column without the other, and an
    // UPDATE naming a missing column would throw.
    const QStringList columns = get_table_columns(db, "contracts");
    const bool has_enabled = columns.contains("digital_fee_enabled");
    const bool has_rate = columns.contains("digital_fee_rate");
    // A database with neither old column has nothing to carry, so it leaves here without a marker
    // being written.
    if ((!has_enabled && !has_rate) || marker_set(db, DIGITAL_FEE_MARKER)) return;
    // Only a switched-on old flag is copied, and only over one that is off or NULL, so a duty
    // already enabled in the current column is never turned off here.
    if (has_enabled)
        exec(db,
             "UPDATE contracts SET digital_duty_enabled = digital_fee_enabled "
             "WHERE (digital_duty_enabled IS NULL OR digital_duty_enabled = 0) "
             "AND COALESCE(digital_fee_enabled, 0) <> 0");
    // The old rate replaces whatever digital_duty_rate holds, since a column just added already
    // reads 3.6 in every row and cannot be told from a chosen rate. Only the marker keeps a later
    // run from overwriting a rate changed since.
    if (has_rate)
        exec(db,
             "UPDATE contracts SET digital_duty_rate = digital_fee_rate "
             "WHERE digital_fee_rate IS NOT NULL");
    // Written after the copies, so an exception in either leaves no marker. Without app_settings
    // there is nowhere to put it, and marker_set answers false again on the next call.
    if (table_exists(db, "app_settings")) set_marker(db, DIGITAL_FEE_MARKER);
}

// One column whose old display texts become codes. Each pair holds the old text first and the code
// second. The table and column names are put into the SQL as they are, so they must be fixed names
// from this code.
struct Migration {
    const char* table;
    const char* column;
    std::vector<std::pair<const char*, const char*>> rows;
};

// Built on the first call and kept for the life of the program. The same text may stand in several
// lists, as "Άλλο" does, because each list is applied to its own column only.
const std::vector<Migration>& migrations() {
    static const std::vector<Migration> list = {
        {"properties", "property_type",
         {{"Διαμέρισμα", "apartment"}, {"Κατοικία", "house"}, {"Γραφείο", "office"},
          {"Κατάστημα", "shop"}, {"Αποθήκη", "warehouse"}, {"Θέση στάθμευσης", "parking"},
          {"Οικόπεδο", "plot"}, {"Άλλο", "other"}}},
        {"properties", "status",
         {{"Διαθέσιμο", "available"}, {"Ενοικιασμένο", "rented"},
          {"Υπό ανακαίνιση", "renovation"}, {"Υπό συντήρηση", "maintenance"},
          {"Μη διαθέσιμο", "unavailable"}}},
        {"payments", "payment_method",
         {{"Τραπεζική κατάθεση", "bank_deposit"}, {"Μετρητά", "cash"}, {"Κάρτα", "card"},
          {"Πάγια εντολή", "standing_order"}, {"Έμβασμα", "bank_transfer"}, {"Άλλο", "other"}}},
        {"contracts", "increase_type",
         {{"Χωρίς αύξηση", "none"}, {"Ποσοστιαία αύξηση", "percentage"},
          {"Σταθερή αύξηση ποσού", "fixed_amount"},
          {"Προσυμφωνημένα ποσά ανά έτος", "scheduled"}}},
    };
    return list;
}

// The deposit's own movements after signing: top-ups, deductions and the
// refund. What was received at signing stays in contracts.deposit_paid and the
// uses against rent stay in payments (type "deposit"); neither is copied here.
// A contract with movements cannot be deleted (no cascade), as with payments:
// they are money records.
void create_deposit_movements_table(SQLite::Database& db) {
    // The CHECK makes SQLite refuse a row with any other movement type. IF NOT EXISTS leaves an
    // existing table as it is, so a type added to this list would reach new databases only.
    exec(db,
         "CREATE TABLE IF NOT EXISTS deposit_movements ("
         "id INTEGER PRIMARY KEY AUTOINCREMENT,"
         "contract_id INTEGER NOT NULL,"
         "movement_type TEXT NOT NULL CHECK (movement_type IN ('top_up', 'deduction', 'refund')),"
         "movement_date TEXT NOT NULL,"
         "amount REAL NOT NULL,"
         "reason TEXT,"
         "payment_method TEXT,"
         "reference_number TEXT,"
         "notes TEXT,"
         "file_path TEXT,"
         "created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
         "FOREIGN KEY (contract_id) REFERENCES contracts(id))");
    // SQLite does not index the referencing side of a foreign key by itself; without this, finding
    // a contract's movements, or checking them when a contract is deleted, reads the whole table.
    exec(db, "CREATE INDEX IF NOT EXISTS idx_deposit_movements_contract ON deposit_movements(contract_id)");
}

// Bank statements: the column mappings of CSV exports, remembered under a
// name, and the fingerprints of the statement lines recorded as payments.
// A fingerprint row belongs to its payment: deleting the payment deletes
// it, and the line can then be matched again.
void create_bank_statement_tables(SQLite::Database& db) {
    // The UNIQUE name means a plain insert under a name already in use fails; keeping one mapping
    // per name is left to the database.
    exec(db,
         "CREATE TABLE IF NOT EXISTS statement_mappings ("
         "id INTEGER PRIMARY KEY AUTOINCREMENT,"
         "name TEXT NOT NULL UNIQUE,"
         "mapping TEXT NOT NULL,"
         "created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
         "updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)");
    // The cascade acts only on connections where SQLite's foreign_keys setting is on. The
    // fingerprint is not unique, so the table accepts the same one for several payments, and
    // contract_id is a plain number that no constraint ties to contracts.
    exec(db,
         "CREATE TABLE IF NOT EXISTS statement_fingerprints ("
         "id INTEGER PRIMARY KEY AUTOINCREMENT,"
         "fingerprint TEXT NOT NULL,"
         "payment_id INTEGER NOT NULL,"
         "contract_id INTEGER NOT NULL,"
         "debtor_iban TEXT,"
         "statement_name TEXT,"
         "statement_line INTEGER,"
         "created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
         "FOREIGN KEY (payment_id) REFERENCES payments(id) ON DELETE CASCADE)");
    exec(db, "CREATE INDEX IF NOT EXISTS idx_statement_fingerprints_print ON statement_fingerprints(fingerprint)");
    // Serves the cascade: each deleted payment makes SQLite look for its fingerprint rows, which
    // would otherwise scan the table.
    exec(db, "CREATE INDEX IF NOT EXISTS idx_statement_fingerprints_payment ON statement_fingerprints(payment_id)");
}

}  // namespace

QStringList get_table_columns(SQLite::Database& db, const QString& table_name) {
    // PRAGMA arguments cannot be bound; the table-valued form can.
    SQLite::Statement q(db, "SELECT name FROM pragma_table_info(?) ORDER BY cid");
    q.bind(1, table_name.toStdString());
    QStringList names;
    while (q.executeStep()) names << column_text(q.getColumn(0));
    return names;
}

// The comparison is case-sensitive, unlike SQLite's own matching of column names, so the name must
// be spelled as in the schema. A missing table gives false, the same answer as a missing column.
bool column_exists(SQLite::Database& db, const QString& table_name, const QString& column_name) {
    return get_table_columns(db, table_name).contains(column_name);
}

namespace {
// Accepts ASCII letters, digits and underscores, with no digit in front: "deposit_paid" passes,
// while "2nd", "a b" and an empty name do not.
bool plain_identifier(const QString& name) {
    // Has to come before front() below, which requires a non-empty string.
    if (name.isEmpty()) return false;
    // isLetterOrNumber is true for letters of any script, Greek included; the limit of 127 is what
    // narrows the test to ASCII.
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == '_') || c.unicode() > 127) return false;
    return !name.front().isDigit();
}
}  // namespace

// The definition goes into the statement unchecked, so callers pass literals. It must suit ALTER
// TABLE: SQLite refuses to add a NOT NULL column without a non-null default, and existing rows
// then read that default. A missing table passes the column check and makes the ALTER throw.
void add_column_if_missing(SQLite::Database& db, const QString& table_name,
                           const QString& column_name, const QString& definition) {
    // Names come from this program's own schema code, never from the user;
    // they are still checked because identifiers cannot be bound.
    if (!plain_identifier(table_name) || !plain_identifier(column_name))
        throw SQLite::Exception("invalid table or column name");
    // SQLite's ADD COLUMN has no IF NOT EXISTS and fails on a duplicate, so this check is what
    // lets the call be repeated.
    if (column_exists(db, table_name, column_name)) return;
    db.exec(QString("ALTER TABLE %1 ADD COLUMN %2 %3")
                .arg(table_name, column_name, definition)
                .toStdString());
}

void use_rollback_journal(SQLite::Database& db) {
    SQLite::Statement mode(db, "PRAGMA journal_mode = DELETE");
    mode.executeStep();
}

// Matches the name exactly, case included, and ignores views and indexes.
bool table_exists(SQLite::Database& db, const QString& name) {
    SQLite::Statement q(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    q.bind(1, name.toStdString());
    return q.executeStep();
}

void create_contract_side_tables(SQLite::Database& db) {
    // Rent periods and files are deleted with their contract when foreign keys are on, unlike
    // payments and deposit movements, which hold the deletion back. The UNIQUE pair allows each
    // period number once per contract, and its index also serves lookups by contract_id alone.
    exec(db,
         "CREATE TABLE IF NOT EXISTS contract_rent_periods ("
         "id INTEGER PRIMARY KEY AUTOINCREMENT,"
         "contract_id INTEGER NOT NULL,"
         "period_number INTEGER NOT NULL,"
         "start_date TEXT NOT NULL,"
         "end_date TEXT NOT NULL,"
         "monthly_rent REAL NOT NULL,"
         "created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
         "FOREIGN KEY (contract_id) REFERENCES contracts(id) ON DELETE CASCADE,"
         "UNIQUE (contract_id, period_number))");
    exec(db,
         "CREATE TABLE IF NOT EXISTS contract_files ("
         "id INTEGER PRIMARY KEY AUTOINCREMENT,"
         "contract_id INTEGER NOT NULL,"
         "file_path TEXT NOT NULL,"
         "created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
         "FOREIGN KEY (contract_id) REFERENCES contracts(id) ON DELETE CASCADE)");
}

void migrate_database_to_v3(SQLite::Database& db) {
    // One pass over each table per column, every old text mapped to its
    // code at once: this runs at every start, and a text per pass meant six
    // scans of an agency's half a million payments. (No code is one of the
    // old texts, so no row is mapped twice.)
    for (const Migration& m : migrations()) {
        // Two pieces of SQL grow together: the WHEN branches of the CASE and the list of old texts
        // for the IN filter.
        QString cases;
        QString listed;
        for (size_t i = 0; i < m.rows.size(); ++i) {
            // Row i takes parameter 2i+1 for the old text and 2i+2 for the code: row 0 uses ?1 and
            // ?2, row 1 uses ?3 and ?4. The five status rows therefore end at ?10.
            cases += QStringLiteral(" WHEN ?%1 THEN ?%2").arg(2 * i + 1).arg(2 * i + 2);
            // The filter names the odd parameters again (?1, ?3, ?5), so each old text is bound
            // once and used in both places.
            listed += (i ? QStringLiteral(", ?%1") : QStringLiteral("?%1")).arg(2 * i + 1);
        }
        // The CASE has no ELSE and would give NULL for an unlisted text; the WHERE keeps such
        // rows, and those already holding a code, out of the update. Both sides trim in the same
        // way, so an old text stored with spaces around it is converted too.
        const std::string sql = QString("UPDATE %1 SET %2 = CASE TRIM(COALESCE(%2, ''))%3 END "
                                        "WHERE TRIM(COALESCE(%2, '')) IN (%4)")
                                    .arg(m.table, m.column, cases, listed)
                                    .toStdString();
        SQLite::Statement q(db, sql);
        // The numbering must stay the same as in the loop that built the SQL, or texts and codes
        // would change places.
        for (size_t i = 0; i < m.rows.size(); ++i) {
            q.bind(static_cast<int>(2 * i + 1), m.rows[i].first);
            q.bind(static_cast<int>(2 * i + 2), m.rows[i].second);
        }
        q.exec();
    }
    // Both rows are rewritten on every run, over whatever is stored, so app_settings must exist
    // before this migration is called.
    upsert_setting(db, "database_schema_version", "3.0");
    upsert_setting(db, "app_version", "1.0.0");
}

// Copies the old registry code into atak_code once per database. It needs both columns on
// properties and the app_settings table, which create_database has made by the time it calls this.
void migrate_registry_code_to_atak(SQLite::Database& db) {
    if (marker_set(db, REGISTRY_MARKER)) return;
    SQLite::Statement any(db,
        "SELECT 1 FROM properties WHERE TRIM(COALESCE(registry_code, '')) <> '' LIMIT 1");
    // With no registry code present, nothing is marked as done, so codes that turn up later are
    // still carried over on a following start.
    if (!any.executeStep()) return;
    // Only a blank atak_code is filled; one already entered wins over the old code. The
    // registry_code column keeps its value.
    exec(db,
         "UPDATE properties SET atak_code = registry_code "
         "WHERE TRIM(COALESCE(atak_code, '')) = '' AND TRIM(COALESCE(registry_code, '')) <> ''");
    set_marker(db, REGISTRY_MARKER);
}

void create_database() {
    SQLite::Database db = get_connection();
    // Backups copy the database file alone, and the Assistant watches its
    // modification time: both need every commit inside the file itself. A
    // file that another tool switched to a write-ahead log is folded back
    // (SQLite checkpoints the log and removes it when the mode changes).
    use_rollback_journal(db);
    // Opened after the journal switch, because SQLite cannot leave write-ahead mode inside a
    // transaction. Table changes are transactional in SQLite, so the schema and the migrated
    // values below take effect together at the commit.
    WriteTransaction tx(db);

    exec(db,
         "CREATE TABLE IF NOT EXISTS properties ("
         "id INTEGER PRIMARY KEY AUTOINCREMENT,"
         "code TEXT NOT NULL UNIQUE,"
         "property_type TEXT NOT NULL,"
         "address TEXT NOT NULL,"
         "floor TEXT,"
         "square_meters REAL,"
         "status TEXT NOT NULL DEFAULT 'available',"
         "notes TEXT,"
         "energy_certificate_path TEXT,"
         "registry_code TEXT,"
         "created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)");
    // The CREATE above does nothing for a database that already has the table, so its newer
    // columns come from here. atak_code, kaek_code and the certificate's dates and class are
    // listed only here: new databases get them from this loop too.
    for (const char* column : {"energy_certificate_path", "registry_code", "atak_code", "kaek_code",
                               "energy_certificate_issue_date", "energy_certificate_expiry_date",
                               "energy_certificate_class"})
        add_column_if_missing(db, "properties", column, "TEXT");

    // No cascade: with foreign keys on, a property cannot be deleted while it still has photo
    // rows.
    exec(db,
         "CREATE TABLE IF NOT EXISTS property_photos ("
         "id INTEGER PRIMARY KEY AUTOINCREMENT,"
         "property_id INTEGER NOT NULL,"
         "file_path TEXT NOT NULL,"
         "created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
         "FOREIGN KEY (property_id) REFERENCES properties(id))");

    exec(db,
         "CREATE TABLE IF NOT EXISTS tenants ("
         "id INTEGER PRIMARY KEY AUTOINCREMENT,"
         "full_name TEXT NOT NULL,"
         "company_name TEXT,"
         "tax_number TEXT,"
         "phone TEXT,"
         "email TEXT,"
         "address TEXT,"
         "notes TEXT,"
         "created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)");
    for (const char* column : {"company_name", "tax_number", "phone", "email", "address", "notes"})
        add_column_if_missing(db, "tenants", column, "TEXT");

    exec(db,
         "CREATE TABLE IF NOT EXISTS contracts ("
         "id INTEGER PRIMARY KEY AUTOINCREMENT,"
         "property_id INTEGER NOT NULL,"
         "tenant_id INTEGER NOT NULL,"
         "start_date TEXT NOT NULL,"
         "end_date TEXT NOT NULL,"
         "monthly_rent REAL NOT NULL,"
         "deposit REAL DEFAULT 0,"
         "deposit_months REAL NOT NULL DEFAULT 0,"
         "deposit_paid REAL NOT NULL DEFAULT 0,"
         "deposit_adjusts_with_rent INTEGER NOT NULL DEFAULT 0,"
         "increase_type TEXT NOT NULL DEFAULT 'none',"
         "increase_value REAL DEFAULT 0,"
         "increase_frequency_months INTEGER DEFAULT 12,"
         "first_increase_date TEXT,"
         "digital_duty_enabled INTEGER NOT NULL DEFAULT 0,"
         "digital_duty_rate REAL NOT NULL DEFAULT 3.6,"
         "notes TEXT,"
         "attachment_path TEXT,"
         "created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
         "FOREIGN KEY (property_id) REFERENCES properties(id),"
         "FOREIGN KEY (tenant_id) REFERENCES tenants(id))");
    // The array size has to follow the list: too many entries do not compile, and too few leave
    // null names at the end, which add_column_if_missing rejects with an exception.
    const std::array<std::pair<const char*, const char*>, 12> contract_columns = {{
        {"deposit", "REAL DEFAULT 0"},
        {"deposit_months", "REAL NOT NULL DEFAULT 0"},
        {"deposit_paid", "REAL NOT NULL DEFAULT 0"},
        {"deposit_adjusts_with_rent", "INTEGER NOT NULL DEFAULT 0"},
        {"increase_type", "TEXT NOT NULL DEFAULT 'none'"},
        {"increase_value", "REAL DEFAULT 0"},
        {"increase_frequency_months", "INTEGER DEFAULT 12"},
        {"first_increase_date", "TEXT"},
        {"digital_duty_enabled", "INTEGER NOT NULL DEFAULT 0"},
        {"digital_duty_rate", "REAL NOT NULL DEFAULT 3.6"},
        {"notes", "TEXT"},
        {"attachment_path", "TEXT"},
    }};
    for (const auto& [column, definition] : contract_columns)
        add_column_if_missing(db, "contracts", column, definition);

    // Has to follow the loop above, since an older contracts table may have gained deposit or
    // deposit_paid only there.
    back_fill_deposit_paid(db);

    // A contract with payments cannot be deleted while foreign keys are on, as there is no
    // cascade. payment_month may be NULL, so readers have to cope with a payment that names no
    // month.
    exec(db,
         "CREATE TABLE IF NOT EXISTS payments ("
         "id INTEGER PRIMARY KEY AUTOINCREMENT,"
         "contract_id INTEGER NOT NULL,"
         "payment_date TEXT NOT NULL,"
         "amount REAL NOT NULL,"
         "payment_month TEXT,"
         "payment_method TEXT,"
         "reference_number TEXT,"
         "notes TEXT,"
         "created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
         "payment_type TEXT NOT NULL DEFAULT 'rent',"
         "FOREIGN KEY (contract_id) REFERENCES contracts(id))");
    for (const char* column : {"payment_month", "payment_method", "reference_number", "notes"})
        add_column_if_missing(db, "payments", column, "TEXT");
    // Rows from before this column read as 'rent' through the default. It must be in place before
    // the partial index below, whose condition names it.
    add_column_if_missing(db, "payments", "payment_type", "TEXT NOT NULL DEFAULT 'rent'");

    // Comes before the seeds, the version rows and the registry marker, which all write to it.
    exec(db,
         "CREATE TABLE IF NOT EXISTS app_settings ("
         "setting_key TEXT PRIMARY KEY,"
         "setting_value TEXT NOT NULL,"
         "updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)");
    exec(db,
         "CREATE TABLE IF NOT EXISTS bank_links ("
         "id INTEGER PRIMARY KEY AUTOINCREMENT,"
         "name TEXT NOT NULL,"
         "url TEXT NOT NULL,"
         "created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)");
    exec(db,
         "CREATE TABLE IF NOT EXISTS expenses ("
         "id INTEGER PRIMARY KEY AUTOINCREMENT,"
         "property_id INTEGER NOT NULL,"
         "expense_date TEXT NOT NULL,"
         "category TEXT NOT NULL,"
         "amount REAL NOT NULL,"
         "notes TEXT,"
         "created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
         "FOREIGN KEY (property_id) REFERENCES properties(id))");
    exec(db, "CREATE INDEX IF NOT EXISTS idx_expenses_property ON expenses(property_id)");
    create_bank_statement_tables(db);

    const std::array<std::pair<const char*, const char*>, 12> seeds = {{
        {"language", "el"},
        {"auto_backup", "0"},
        {"app_version", "1.0.0"},
        {"expiry_notifications_enabled", "1"},
        {"expiry_notification_days", "30"},
        {"greek_fields_enabled", "1"},
        {"backup_folder", ""},
        {"last_backup", ""},
        {"last_expiry_notification_date", ""},
        {"owner_name", ""},
        {"owner_tax_number", ""},
        {"owner_address", ""},
    }};
    // OR IGNORE keeps a stored setting: auto_backup changed to "1" stays "1" on the next start,
    // and only absent keys get their starting value. A key added to the list thus reaches existing
    // databases as well.
    for (const auto& [key, value] : seeds) {
        SQLite::Statement q(db,
            "INSERT OR IGNORE INTO app_settings (setting_key, setting_value) VALUES (?, ?)");
        q.bind(1, key);
        q.bind(2, value);
        q.exec();
    }

    // Indexes come after the added columns: on an older file, an index over payment_month or
    // payment_type would fail if the column were not there yet.
    exec(db, "CREATE INDEX IF NOT EXISTS idx_contracts_property ON contracts(property_id)");
    exec(db, "CREATE INDEX IF NOT EXISTS idx_contracts_tenant ON contracts(tenant_id)");
    exec(db, "CREATE INDEX IF NOT EXISTS idx_payments_contract ON payments(contract_id)");
    exec(db, "CREATE INDEX IF NOT EXISTS idx_payments_month ON payments(payment_month)");
    // The deposits received: a few among hundreds of thousands of rents,
    // found without reading every payment.
    exec(db, "CREATE INDEX IF NOT EXISTS idx_payments_deposits ON payments(contract_id, amount) "
             "WHERE payment_type = 'deposit'");

    create_deposit_movements_table(db);

    // Runs last with the registry step, because the two update properties, payments and contracts
    // and write to app_settings, all of which must be complete by now.
    migrate_database_to_v3(db);
    migrate_registry_code_to_atak(db);

    tx.commit();
}

// Upgrades contracts without creating it: if the table is missing, the first ALTER throws. Columns
// that create_database has already added are skipped, so after it this loop normally changes
// nothing.
void ensure_database() {
    SQLite::Database db = get_connection();
    WriteTransaction tx(db);
    const std::array<std::pair<const char*, const char*>, 10> columns = {{
        {"attachment_path", "TEXT"},
        {"increase_type", "TEXT NOT NULL DEFAULT 'none'"},
        {"increase_value", "REAL DEFAULT 0"},
        {"increase_frequency_months", "INTEGER DEFAULT 12"},
        {"first_increase_date", "TEXT"},
        {"deposit_months", "INTEGER NOT NULL DEFAULT 1"},
        {"deposit_paid", "REAL NOT NULL DEFAULT 0"},
        {"deposit_adjusts_with_rent", "INTEGER NOT NULL DEFAULT 0"},
        {"digital_duty_enabled", "INTEGER NOT NULL DEFAULT 0"},
        {"digital_duty_rate", "REAL NOT NULL DEFAULT 3.6"},
    }};
    for (const auto& [column, definition] : columns)
        add_column_if_missing(db, "contracts", column, definition);
    // Follows the loop because it writes digital_duty_enabled and digital_duty_rate, which may
    // have just been added.
    carry_legacy_digital_fee(db);
    // deposit is not among the columns added above, so it is checked for here; the back-fill would
    // throw without it.
    if (column_exists(db, "contracts", "deposit")) back_fill_deposit_paid(db);
    create_contract_side_tables(db);
    tx.commit();
}

void ensure_company_name_column() {
    SQLite::Database db = get_connection();
    // Checked before the transaction, so a database that already has the column is left without
    // starting a write. The tenants table itself must exist, or the ALTER throws.
    if (column_exists(db, "tenants", "company_name")) return;
    WriteTransaction tx(db);
    db.exec("ALTER TABLE tenants ADD COLUMN company_name TEXT");
    tx.commit();
}
