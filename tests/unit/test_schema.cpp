// Start-up schema: a new database, upgrades of an old one, the legacy file
// name and the page-run schema steps.
#include "database/connection.h"
#include "database/paths.h"
#include "database/schema.h"
#include "database/settings.h"
#include "support/fixtures.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>

namespace {

// Lists the tables or indexes of the database by name. SQLite's own entries, such as
// sqlite_sequence for AUTOINCREMENT, are left out, and the sorting makes the result independent of
// the order of creation.
QStringList names_of(const char* type) {
    SQLite::Database db = get_connection();
    SQLite::Statement q(db, "SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE 'sqlite_%' ORDER BY name");
    q.bind(1, type);
    QStringList names;
    while (q.executeStep()) names << column_text(q.getColumn(0));
    return names;
}

// Returns the first column of the first row as text. A query without rows gives "<no row>", so a
// missing row cannot pass for an empty value. Each call opens its own connection and so reads what
// has been committed.
QString schema_scalar(const QString& sql) {
    SQLite::Database db = get_connection();
    SQLite::Statement q(db, sql.toStdString());
    return q.executeStep() ? column_text(q.getColumn(0)) : QString("<no row>");
}

// Starts from a folder without a schema, so that a test can run the start-up steps itself or put
// an older database in place first.
class FreshFolder : public DataStoreTest {
protected:
    bool create_schema() const override { return false; }
};

TEST_F(FreshFolder, StartUpCreatesFoldersTablesIndexesAndSeeds) {
    ensure_user_folders();
    create_database();
    const QDir dir(data_dir());
    for (const char* name : {"MyData.db", "Reports", "Backups", "Receipts"})
        EXPECT_TRUE(dir.exists(name)) << name;
    // The list has no contract_rent_periods or contract_files: start-up does not create them, and
    // they come with ensure_database, which a test further down checks.
    EXPECT_EQ(names_of("table"), QStringList({"app_settings", "bank_links", "contracts", "deposit_movements",
                                              "expenses", "payments", "properties", "property_photos",
                                              "statement_fingerprints", "statement_mappings", "tenants"}));
    EXPECT_EQ(names_of("index"), QStringList({"idx_contracts_property", "idx_contracts_tenant",
                                              "idx_deposit_movements_contract", "idx_expenses_property",
                                              "idx_payments_contract", "idx_payments_deposits", "idx_payments_month",
                                              "idx_statement_fingerprints_payment",
                                              "idx_statement_fingerprints_print"}));
    const auto settings = get_all_settings();
    // The count catches a seed added or dropped by accident. The currency is deliberately checked
    // as absent, so its value has to come from somewhere other than a seeded row.
    EXPECT_EQ(settings.size(), 13);  // twelve seeds and the schema version
    EXPECT_EQ(settings.value("language"), "el");
    EXPECT_EQ(settings.value("expiry_notification_days"), "30");
    EXPECT_EQ(settings.value("database_schema_version"), "3.0");
    EXPECT_TRUE(settings.contains("owner_name"));
    EXPECT_FALSE(settings.contains("currency"));
    // The journal mode "delete" means a rollback journal that is removed after each transaction.
    // WAL mode would be remembered in the file and show up here.
    EXPECT_EQ(schema_scalar("PRAGMA journal_mode"), "delete");

    // Column order of a new properties table: upgrade columns come last.
    SQLite::Database db = get_connection();
    // SQLite's ADD COLUMN can only append, which is why atak_code and the columns after it stand
    // behind created_at even in a new database.
    EXPECT_EQ(get_table_columns(db, "properties"),
              QStringList({"id", "code", "property_type", "address", "floor", "square_meters", "status",
                           "notes", "energy_certificate_path", "registry_code", "created_at", "atak_code",
                           "kaek_code", "energy_certificate_issue_date", "energy_certificate_expiry_date",
                           "energy_certificate_class"}));
}

// The two blocks share one folder and depend on their order: the first leaves a MyData.db with a
// property "OLD", and the second uses that row to tell which file was opened.
TEST_F(FreshFolder, LegacyFileIsRenamedOnceAndNewFileWins) {
    const QDir dir(data_dir());
    {   // Only the legacy file: it becomes MyData.db.
        // An empty file is enough, since SQLite takes a file of zero bytes as an empty database
        // and create_database can build its tables in it.
        QFile legacy(dir.filePath("property_manager.db"));
        ASSERT_TRUE(legacy.open(QIODevice::WriteOnly));
        legacy.close();
        // Called after the legacy file has been put in place, so that the file is there when the
        // database name is settled.
        init_data_store(data_dir());
        create_database();
        insert_property("OLD");
        EXPECT_TRUE(dir.exists("MyData.db"));
        EXPECT_FALSE(dir.exists("property_manager.db"));
        EXPECT_EQ(QFileInfo(DATABASE_FILE()).fileName(), "MyData.db");
    }
    {   // Both files: MyData.db is used, the legacy file left alone.
        QFile legacy(dir.filePath("property_manager.db"));
        ASSERT_TRUE(legacy.open(QIODevice::WriteOnly));
        // This text is not a database. Opening the file as one would fail, and any write to it
        // would show in the comparison at the end of the block.
        legacy.write("not touched");
        legacy.close();
        init_data_store(data_dir());
        EXPECT_EQ(QFileInfo(DATABASE_FILE()).fileName(), "MyData.db");
        EXPECT_EQ(schema_scalar("SELECT code FROM properties"), "OLD");
        QFile check(dir.filePath("property_manager.db"));
        ASSERT_TRUE(check.open(QIODevice::ReadOnly));
        EXPECT_EQ(check.readAll(), QByteArray("not touched"));
    }
}

TEST_F(FreshFolder, RefusedRenameKeepsWorkingOnTheLegacyName) {
    // A read-only folder refuses the rename (root ignores permissions, so
    // the test only proves something for ordinary users).
    QFile legacy(QDir(data_dir()).filePath("property_manager.db"));
    ASSERT_TRUE(legacy.open(QIODevice::WriteOnly));
    legacy.close();
    // Renaming a file needs write permission on its folder, so the folder is left with read and
    // enter rights only.
    QFile::setPermissions(data_dir(), QFile::ReadOwner | QFile::ExeOwner);
    init_data_store(data_dir());
    // The outcome is noted first and the permissions are given back before anything can end the
    // test. A skip or failure with the folder still read-only would hinder its clean-up.
    const bool refused = QFileInfo(DATABASE_FILE()).fileName() == "property_manager.db";
    QFile::setPermissions(data_dir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!refused) GTEST_SKIP() << "the file system allowed the rename (running as root)";
    // The path in use must still lead to a real file: after a refused rename it may not point to a
    // MyData.db that was never made.
    EXPECT_TRUE(QFileInfo::exists(DATABASE_FILE()));
}

// An old database: Greek display texts in code columns, legacy columns, no
// upgrade columns.
class LegacyDatabase : public FreshFolder {
protected:
    // Builds the old tables by hand on the empty folder, before any upgrade step runs. They lack
    // company_name, atak_code, deposit_paid and payment_type, and the duty sits in the digital_fee
    // columns.
    void SetUp() override {
        FreshFolder::SetUp();
        exec("CREATE TABLE properties (id INTEGER PRIMARY KEY AUTOINCREMENT, code TEXT NOT NULL UNIQUE,"
             " property_type TEXT NOT NULL, address TEXT NOT NULL, floor TEXT, square_meters REAL,"
             " status TEXT NOT NULL DEFAULT 'Διαθέσιμο', notes TEXT, registry_code TEXT,"
             " created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)");
        exec("CREATE TABLE tenants (id INTEGER PRIMARY KEY AUTOINCREMENT, full_name TEXT NOT NULL,"
             " created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)");
        exec("CREATE TABLE contracts (id INTEGER PRIMARY KEY AUTOINCREMENT, property_id INTEGER NOT NULL,"
             " tenant_id INTEGER NOT NULL, start_date TEXT NOT NULL, end_date TEXT NOT NULL,"
             " monthly_rent REAL NOT NULL, deposit REAL DEFAULT 0, increase_type TEXT,"
             " digital_fee_enabled INTEGER DEFAULT 0, digital_fee_rate REAL,"
             " created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)");
        exec("CREATE TABLE payments (id INTEGER PRIMARY KEY AUTOINCREMENT, contract_id INTEGER NOT NULL,"
             " payment_date TEXT NOT NULL, amount REAL NOT NULL, payment_method TEXT,"
             " created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)");
        // The three rows cover a Greek status with spaces around it, a status already in English
        // and a type with no code. The registry code is given once, empty once and NULL once.
        exec("INSERT INTO properties (code, property_type, address, status, registry_code) VALUES"
             " ('P1', 'Διαμέρισμα', 'Α', ' Ενοικιασμένο ', 'REG-1'),"
             " ('P2', 'Θέση στάθμευσης', 'Β', 'Rented', ''),"
             " ('P3', 'Κάτι άλλο', 'Γ', 'Μη διαθέσιμο', NULL)");
        exec("INSERT INTO tenants (full_name) VALUES ('Νίκος')");
        // The first contract carries a deposit and a duty at 3.0; the second has no deposit, the
        // duty off and a NULL rate. The pair shows both the copied value and the default after the
        // upgrade.
        exec("INSERT INTO contracts (property_id, tenant_id, start_date, end_date, monthly_rent, deposit,"
             " increase_type, digital_fee_enabled, digital_fee_rate) VALUES"
             " (1, 1, '01/01/2020', '31/12/2022', 400, 500, 'Ποσοστιαία αύξηση', 1, 3.0),"
             " (1, 1, '01/01/2023', '31/12/2025', 420, 0, 'Προσυμφωνημένα ποσά ανά έτος', 0, NULL)");
        exec("INSERT INTO payments (contract_id, payment_date, amount, payment_method) VALUES"
             " (1, '05/01/2020', 400, 'Μετρητά'), (1, '05/02/2020', 400, 'Άλλο')");
    }
};

TEST_F(LegacyDatabase, UpgradeTurnsGreekTextsIntoCodesAndAddsColumns) {
    create_database();
    // A text without a known code is kept as it was, so "Κάτι άλλο" survives. The inner query
    // sorts by id because group_concat by itself promises no order.
    EXPECT_EQ(schema_scalar("SELECT group_concat(property_type, ',') FROM (SELECT property_type FROM properties ORDER BY id)"),
              "apartment,parking,Κάτι άλλο");
    // The padded Greek text is trimmed and becomes "rented", while "Rented" is not one of the
    // Greek texts and keeps its capital letter.
    EXPECT_EQ(schema_scalar("SELECT group_concat(status, ',') FROM (SELECT status FROM properties ORDER BY id)"),
              "rented,Rented,unavailable");
    EXPECT_EQ(schema_scalar("SELECT group_concat(increase_type, ',') FROM (SELECT increase_type FROM contracts ORDER BY id)"),
              "percentage,scheduled");
    EXPECT_EQ(schema_scalar("SELECT group_concat(payment_method, ',') FROM (SELECT payment_method FROM payments ORDER BY id)"),
              "cash,other");
    // The old payments table had no type, and its rows count as rent after the upgrade.
    EXPECT_EQ(schema_scalar("SELECT group_concat(payment_type, ',') FROM payments"), "rent,rent");
    EXPECT_EQ(schema_scalar("SELECT atak_code FROM properties WHERE code = 'P1'"), "REG-1");
    // The new paid amount starts from the old deposit, so the contract with 500 does not suddenly
    // appear unpaid.
    EXPECT_EQ(schema_scalar("SELECT group_concat(deposit_paid, ',') FROM (SELECT deposit_paid FROM contracts ORDER BY id)"),
              "500.0,0.0");
    SQLite::Database db = get_connection();
    EXPECT_TRUE(column_exists(db, "tenants", "company_name"));
    EXPECT_TRUE(column_exists(db, "contracts", "digital_duty_rate"));
    EXPECT_FALSE(table_exists(db, "contract_rent_periods"));
}

// The legacy duty is carried over by ensure_database, after create_database has added the new
// columns. The test then changes the values as a user would and runs both steps again to see that
// the copy is not repeated.
TEST_F(LegacyDatabase, ContractsPageStepCarriesTheLegacyDutyOnce) {
    create_database();
    ensure_database();
    EXPECT_EQ(schema_scalar("SELECT digital_duty_enabled || '/' || digital_duty_rate FROM contracts WHERE id = 1"), "1/3.0");
    // The second contract had no rate to carry over, so it keeps the default of 3.6 with the duty
    // off.
    EXPECT_EQ(schema_scalar("SELECT digital_duty_enabled || '/' || digital_duty_rate FROM contracts WHERE id = 2"), "0/3.6");
    SQLite::Database db = get_connection();
    EXPECT_TRUE(table_exists(db, "contract_rent_periods"));
    EXPECT_TRUE(table_exists(db, "contract_files"));

    // The user switches the duty off, changes the rate and clears the ATAK code:
    // nothing comes back at the next start-up or page opening.
    exec("UPDATE contracts SET digital_duty_enabled = 0, digital_duty_rate = 3.6 WHERE id = 1");
    // The code was first filled from registry_code, which held REG-1. A step that filled blank
    // codes at each start-up would undo the user's deletion.
    exec("UPDATE properties SET atak_code = '' WHERE code = 'P1'");
    create_database();
    ensure_database();
    EXPECT_EQ(schema_scalar("SELECT digital_duty_enabled || '/' || digital_duty_rate FROM contracts WHERE id = 1"), "0/3.6");
    EXPECT_EQ(schema_scalar("SELECT atak_code FROM properties WHERE code = 'P1'"), "");
}

TEST_F(LegacyDatabase, SecondStartUpChangesNothingButTheVersionStamps) {
    create_database();
    exec("UPDATE app_settings SET setting_value = 'en' WHERE setting_key = 'language'");
    // The stamps are set far back so that any setting written again becomes visible. Otherwise a
    // rewrite within the same second could leave the same time and go unnoticed.
    exec("UPDATE app_settings SET updated_at = '2000-01-01 00:00:00'");
    // Turns each row into one text, starting with the table name and the first column. The two
    // dumps are compared by position, so a changed order would also count as a change.
    const auto dump = [] {
        SQLite::Database db = get_connection();
        QStringList rows;
        for (const char* table : {"properties", "tenants", "contracts", "payments", "app_settings"}) {
            SQLite::Statement q(db, std::string("SELECT * FROM ") + table);
            while (q.executeStep()) {
                QStringList cells;
                for (int i = 0; i < q.getColumnCount(); ++i) cells << column_text(q.getColumn(i));
                rows << QString(table) + ":" + cells.join("|");
            }
        }
        return rows;
    };
    const QStringList before = dump();
    create_database();
    const QStringList after = dump();
    // The sizes are asserted first because the loop below uses one index for both lists.
    ASSERT_EQ(before.size(), after.size());
    QStringList changed;
    for (int i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) changed << after[i].section('|', 0, 0);
    // section() cut the changed rows down to the table and key. The two version settings are
    // written at each start-up; a changed property, tenant, contract or payment would add an entry
    // here.
    EXPECT_EQ(changed, QStringList({"app_settings:app_version", "app_settings:database_schema_version"}));
    EXPECT_EQ(get_setting("language"), "en");  // a user-set seeded value survives
}

// The Assistant's copy sheet of a contract, as its own program prints it.
QByteArray assistant_copy_sheet(qint64 contract_id) {
    QProcess p;
    // The program keeps the environment of the test, so it still finds its libraries, and the
    // offscreen platform lets a Qt program run without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(ZELVANOR_ASSISTANT_TOOL, {"--copy-sheet", QString::number(contract_id), "--country", "GR",
                                      "--database", DATABASE_FILE()});
    // The result may be read only after the process has ended. A time-out or an exit code other
    // than 0 marks the calling test as failed, with the program's error text, but the output is
    // still returned.
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

TEST_F(LegacyDatabase, DepositMovementsStepOnAFileFromBeforeItKeepsEveryRowAndTheAssistantReading) {
    // A file as the previous version left it: upgraded in every other way,
    // without the deposit movements.
    create_database();
    // The index goes first: dropping the table takes its indexes along, and a DROP INDEX after
    // that would fail.
    exec("DROP INDEX idx_deposit_movements_contract");
    exec("DROP TABLE deposit_movements");
    exec("UPDATE contracts SET deposit_paid = 500 WHERE id = 1");
    const QStringList tables = {"properties", "tenants", "contracts", "payments"};
    // Takes the ids and creation times of four tables and the paid deposits. A row lost,
    // renumbered or created again would change the result. quote() turns a NULL into the word
    // NULL, which would otherwise blank out the joined text.
    const auto rows = [&] {
        QStringList all;
        for (const QString& table : tables) all << schema_scalar("SELECT group_concat(r, ';') FROM (SELECT quote(id) || '|' ||"
                                                          " quote(created_at) AS r FROM " + table + ")");
        all << schema_scalar("SELECT group_concat(deposit_paid, ',') FROM contracts");
        return all;
    };
    const QStringList before = rows();
    const QByteArray sheet_before = assistant_copy_sheet(1);
    // Makes sure the sheet has real content, as two empty outputs would also compare equal further
    // down.
    ASSERT_TRUE(sheet_before.contains("\"label\""));

    create_database();
    SQLite::Database db = get_connection();
    EXPECT_TRUE(table_exists(db, "deposit_movements"));
    EXPECT_EQ(get_table_columns(db, "deposit_movements"),
              QStringList({"id", "contract_id", "movement_type", "movement_date", "amount", "reason",
                           "payment_method", "reference_number", "notes", "file_path", "created_at"}));
    // Adding the new table must leave the existing rows and the paid amounts exactly as they were.
    EXPECT_EQ(rows(), before);

    // Movements on the upgraded file: the store refuses an unknown type and
    // a contract that does not exist, and keeps a contract with movements.
    exec("INSERT INTO deposit_movements (contract_id, movement_type, movement_date, amount) VALUES"
         " (2, 'top_up', '01/01/2023', 20), (2, 'refund', '05/01/2026', 520)");
    EXPECT_THROW(exec("INSERT INTO deposit_movements (contract_id, movement_type, movement_date, amount)"
                      " VALUES (2, 'gift', '01/01/2023', 1)"), SQLite::Exception);
    EXPECT_THROW(exec("INSERT INTO deposit_movements (contract_id, movement_type, movement_date, amount)"
                      " VALUES (99, 'top_up', '01/01/2023', 1)"), SQLite::Exception);
    // Contract 2 has no payments in this database, so its two movements are what makes the store
    // refuse the deletion.
    EXPECT_THROW(exec("DELETE FROM contracts WHERE id = 2"), SQLite::Exception);

    // The Assistant reads the upgraded file as before, with the file it
    // does not know about in it.
    EXPECT_EQ(assistant_copy_sheet(1), sheet_before);
    // Contract 2 is the one with movements, so this shows that a sheet can still be produced for
    // it.
    EXPECT_FALSE(assistant_copy_sheet(2).isEmpty());
}

// Calls this step alone on the old table, without create_database, so it cannot rely on the column
// having been added at start-up.
TEST_F(LegacyDatabase, CompanyNameStepOnAnOldTenantsTable) {
    SQLite::Database db = get_connection();
    EXPECT_FALSE(column_exists(db, "tenants", "company_name"));
    ensure_company_name_column();
    EXPECT_TRUE(column_exists(db, "tenants", "company_name"));
    // SQLite rejects adding a column that already exists, so the step has to look before it adds.
    ensure_company_name_column();  // idempotent
}

// Uses the base fixture, whose schema already holds the rent period and file tables. SQLite
// enforces foreign keys only on connections that switch them on, so the refusals also prove the
// connection set-up.
TEST_F(DataStoreTest, ForeignKeysRefuseDeletingReferencedRowsAndCascadeSideTables) {
    const qint64 property = insert_property("K1");
    const qint64 tenant = insert_tenant("Ελένη");
    const qint64 with_payment = insert_contract(property, tenant);
    insert_payment(with_payment, "03/2024", 500);
    EXPECT_THROW(exec(QString("DELETE FROM contracts WHERE id = %1").arg(with_payment)), SQLite::Exception);
    // The property is still referred to by the contract, whose own deletion was just refused.
    EXPECT_THROW(exec(QString("DELETE FROM properties WHERE id = %1").arg(property)), SQLite::Exception);

    // A contract without payments can be deleted, and its rent periods and files go with it.
    // Payments block the deletion instead, so money records are not lost along with a contract.
    const qint64 plain = insert_contract(property, tenant);
    insert_rent_period(plain, 1, "01/03/2024", "28/02/2025", 500);
    insert_row("contract_files", {{"contract_id", plain}, {"file_path", "contracts_files/a.pdf"}});
    exec(QString("DELETE FROM contracts WHERE id = %1").arg(plain));
    // No other rows were put into the two side tables, so a plain count of 0 shows that the
    // cascade reached them.
    EXPECT_EQ(schema_scalar("SELECT COUNT(*) FROM contract_rent_periods"), "0");
    EXPECT_EQ(schema_scalar("SELECT COUNT(*) FROM contract_files"), "0");
}

TEST_F(FreshFolder, UnopenableDatabaseReportsTheDatabaseText) {
    // A folder in place of the database file cannot be opened.
    QDir(data_dir()).mkdir("MyData.db");
    // Run again now that a folder holds the database name, before create_database tries to open
    // it.
    init_data_store(data_dir());
    // Reaching FAIL means that nothing was thrown. An exception of another type is not caught here
    // and fails the test as well.
    try {
        create_database();
        FAIL() << "expected an error";
    } catch (const SQLite::Exception& e) {
        EXPECT_FALSE(QString::fromUtf8(e.what()).isEmpty());
    }
}

}  // namespace
