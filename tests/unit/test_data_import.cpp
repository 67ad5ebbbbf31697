// Bringing records in from spreadsheets: values read as people type them,
// CSV files as spreadsheet programs save them, a landlord's own payment sheet
// in three formats, duplicates, a failure or a cancel half-way through the
// writing, and the round trip of everything through the export.
#include "core/data_export.h"
#include "core/data_import.h"
#include "core/sheet_reader.h"
#include "database/connection.h"
#include "database/paths.h"
#include "database/schema.h"
#include "languages/language.h"
#include "support/fixtures.h"
#include "support/qt_printing.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <stdexcept>

namespace {

// Runs the import at each of its stages: single cell values, CSV text, whole files, the preview of
// a sheet's rows, and the writing. A file goes through read_sheet_file, plan_import_tables,
// preview_import and apply_import in that order, and the preview's outcomes decide what is
// written. LandlordSheetTest gives the sheet tests two properties, tenants and contracts to match
// against, while the round trip starts from a generated portfolio of its own. The import texts
// depend on the program's language, so the language is set before any reason is compared. The last
// tests start outside programs on the same database file and read their JSON output.
QString import_fixture(const QString& name) { return QString(ZELVANOR_SOURCE_DIR) + "/tests/fixtures/" + name; }

// Every row of the import's tables, as text: what "nothing changed" means.
QString database_content() {
    // The connection is a local and closes on return, so nothing here stays open while an import
    // or an outside tool works on the file.
    SQLite::Database db = get_connection();
    QString out;
    // A fixed table order together with ORDER BY id makes the text repeatable: two calls give the
    // same string as long as the rows are the same. A change in a table outside this list does not
    // show.
    for (const char* table : {"properties", "tenants", "contracts", "payments", "expenses"}) {
        SQLite::Statement q(db, std::string("SELECT * FROM ") + table + " ORDER BY id");
        while (q.executeStep()) {
            out += QString::fromLatin1(table);
            // SELECT * brings in whatever columns the table has, so a changed value in any of them
            // alters the text. NULL reads as empty text, which means a change from NULL to ''
            // would go unnoticed.
            for (int c = 0; c < q.getColumnCount(); ++c) out += u'|' + QString::fromStdString(q.getColumn(c).getString());
            out += u'\n';
        }
    }
    return out;
}

// The table name is joined into the SQL because SQLite cannot bind a name as a parameter, so pass
// a literal.
int count_rows(const char* table) {
    SQLite::Database db = get_connection();
    return db.execAndGet(std::string("SELECT COUNT(*) FROM ") + table).getInt();
}

// Without a kind the planner works it out from the sheet itself. EXPECT is used because a gtest
// ASSERT cannot return from a function with a result; after a failed read the preview still runs
// and the failure is already recorded.
ImportPreview preview_file(const QString& path, std::optional<DataKind> kind = std::nullopt) {
    const SheetFile file = read_sheet_file(path);
    EXPECT_TRUE(file.ok) << file.error.toStdString();
    return preview_import(plan_import_tables(file, kind));
}

// Gives "row outcome reason" for each preview row. A row without a reason keeps the blank before
// it, hence expected texts such as "2 new " with a trailing space. The reason comes in the
// language set at the moment of the call.
QStringList outcomes(const ImportPreview& p) {
    QStringList out;
    for (const PreviewRow& r : p.rows) out << QString::number(r.row) + u' ' + outcome_code(r.outcome) + u' ' + preview_reason_text(r);
    return out;
}

}  // namespace

// ---- Values as people type them -------------------------------------------

TEST(ImportValues, DatesInTheFormsPeopleWriteThem) {
    // The cell is a QVariant because a reader may deliver text, a number or a real date. An
    // invalid QDate stands for "not read". Day numbers count from 30/12/1899: day 61 is 1 March
    // 1900, and 45356.75 drops its fraction and gives 5 March 2024. Two-digit years fall in both
    // centuries here, 24 as 2024 and 99 as 1999.
    const struct {
        QVariant cell;
        QDate expected;
    } cases[] = {
        {"05/03/2024", QDate(2024, 3, 5)},
        {"5/3/2024", QDate(2024, 3, 5)},
        {"5/3/24", QDate(2024, 3, 5)},
        {"31/12/99", QDate(1999, 12, 31)},
        {"2024-03-05", QDate(2024, 3, 5)},
        {" 05/03/2024 ", QDate(2024, 3, 5)},
        {"05/03/2024 00:00:00", QDate(2024, 3, 5)},
        {45356.0, QDate(2024, 3, 5)},          // a spreadsheet's day number
        {45356.75, QDate(2024, 3, 5)},         // with a time of day
        {61.0, QDate(1900, 3, 1)},             // after the spreadsheet's 29/02/1900
        {QDate(2024, 3, 5), QDate(2024, 3, 5)},  // an ods date
        {"31/02/2024", QDate()},
        {"2024/03/05", QDate()},
        {"5.3.2024", QDate()},
        {"", QDate()},
        {-3.0, QDate()},
    };
    // Two invalid dates compare equal, so the refused forms pass through the same check as the
    // readable ones.
    for (const auto& c : cases) EXPECT_EQ(import_date(c.cell), c.expected) << c.cell.toString().toStdString();
}

TEST(ImportValues, MoneyInTheFormsPeopleWriteIt) {
    // With both separators present the later one marks the decimals, so "1.234,50" and "1,234.50"
    // are both 1234.5. Text without a number and an empty cell give no value, which is different
    // from zero.
    const struct {
        QVariant cell;
        std::optional<double> expected;
    } cases[] = {
        {"1.234,50", 1234.5}, {"1,234.50", 1234.5}, {"1234,5", 1234.5}, {"€ 850", 850.0},
        {"850 €", 850.0},     {"850", 850.0},       {850.004, 850.0},   {0.1 + 0.2, 0.3},
        {"πολλά", std::nullopt}, {"", std::nullopt},
    };
    // The comparison is exact, so the result has to be rounded to cents: 0.1 + 0.2 is slightly
    // more than 0.3 in binary and would fail here unrounded, as would 850.004.
    for (const auto& c : cases) EXPECT_EQ(import_money(c.cell), c.expected) << c.cell.toString().toStdString();
}

TEST(ImportValues, HeadingsInGreekOrEnglishWithTheirVariants) {
    // The kind is part of the lookup because headings are matched among the fields of one record
    // type. An empty code means the heading belongs to no field, as for the colour column at the
    // end.
    const struct {
        DataKind kind;
        const char* heading;
        const char* code;
    } cases[] = {
        {DataKind::Payments, "Ποσό", "amount"},
        {DataKind::Payments, "Amount", "amount"},
        {DataKind::Payments, " ΠΟΣΟ ", "amount"},  // capitals drop their accents
        {DataKind::Payments, "Ημ/νία", "payment_date"},
        {DataKind::Contracts, "Ενοίκιο", "monthly_rent"},
        {DataKind::Contracts, "Rent", "monthly_rent"},
        {DataKind::Tenants, "ΑΦΜ", "tax_number"},
        {DataKind::Tenants, "Α.Φ.Μ.", "tax_number"},
        {DataKind::Tenants, "Tax number", "tax_number"},
        {DataKind::Tenants, "Ονοματεπώνυμο", "full_name"},
        {DataKind::Properties, "Κωδικός", "code"},
        {DataKind::Payments, "Χρώμα", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(match_heading(c.kind, QString::fromUtf8(c.heading)), QString::fromLatin1(c.code)) << c.heading;
}

// ---- CSV as spreadsheet programs save it ------------------------------------

TEST(ImportCsv, QuotedFieldsSeparatorsAndLineEnds) {
    // A separator or line break inside quotes belongs to the field and a doubled quote becomes one
    // quote. Both \r\n and \n end a row, and the final \n does not open a third, empty row.
    const auto rows = parse_csv(QStringLiteral("a;\"b;c\";\"say \"\"hi\"\"\"\r\n\"two\nlines\";;x\n"), u';');
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (QStringList{"a", "b;c", "say \"hi\""}));
    EXPECT_EQ(rows[1], (QStringList{"two\nlines", "", "x"}));
    // Counting characters alone would not decide this text: its first line has two semicolons, and
    // also two commas that sit inside quotes. The quoted ones must not count.
    EXPECT_EQ(detect_csv_separator(QStringLiteral("a;b;\"c,d,e\"\n1,2")), u';');
    EXPECT_EQ(detect_csv_separator(QStringLiteral("a\tb\tc\n")), u'\t');
    EXPECT_EQ(detect_csv_separator(QStringLiteral("a,b\n")), u',');
}

// The records keep the text line each starts on (a quoted line break
// counts), mark empty lines, end a line at a lone CR too, and open a quote
// after blanks: what the bank-statement reader relies on for its messages.
TEST(ImportCsv, RecordsKnowTheirLinesAndBlankLines) {
    const auto records =
        parse_csv_records(QStringLiteral("h1;h2\r\n\r\n  \"a;\nb\";1\rc;2\n\"\"\n   \nlast"), u';');
    ASSERT_EQ(records.size(), 7u);
    const struct {
        int line;
        QStringList fields;
        bool blank;
    } expected[] = {
        {1, {"h1", "h2"}, false}, {2, {""}, true},  {3, {"a;\nb", "1"}, false}, {5, {"c", "2"}, false},
        {6, {""}, false},         {7, {"   "}, false}, {8, {"last"}, false},
    };
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].line, expected[i].line);
        EXPECT_EQ(records[i].fields, expected[i].fields);
        EXPECT_EQ(records[i].blank, expected[i].blank);
    }
}

// Plain UTF-8, UTF-8 with a byte order mark, and Windows-1253. The mark must not stay in the text,
// or it would become part of the first heading and keep it from matching. The Windows-1253 bytes
// are not valid UTF-8: 0xD0 would need a continuation byte after it and 0xEF is none, which is
// what tells the two apart.
TEST(ImportCsv, TheTextInEveryEncodingGreekIsSavedIn) {
    const QString greek = QStringLiteral("Ποσό;Ενοίκιο €");
    EXPECT_EQ(decode_csv_text(greek.toUtf8()), greek);
    EXPECT_EQ(decode_csv_text("\xEF\xBB\xBF" + greek.toUtf8()), greek);
    // Windows-1253: Π=0xD0 ο=0xEF σ=0xF3 ό=0xFC, € = 0x80.
    EXPECT_EQ(decode_csv_text(QByteArray("\xD0\xEF\xF3\xFC 12,50 \x80")), QStringLiteral("Ποσό 12,50 €"));
}

TEST(ImportFiles, NotASpreadsheetIsRefusedWithItsReason) {
    QTemporaryDir dir;
    const QString bad = dir.filePath("broken.xlsx");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is no zip file");
    // Closing flushes the buffered bytes, so the reader below sees the whole text and not an empty
    // file.
    f.close();
    const SheetFile read = read_sheet_file(bad);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error, SHEET_NOT_SPREADSHEET_TEXT);
    // A missing file is reported through the same ok flag and not by an exception, so callers need
    // one check for both.
    EXPECT_FALSE(read_sheet_file(dir.filePath("missing.ods")).ok);
}

// ---- A landlord's own sheet ---------------------------------------------------

class LandlordSheetTest : public DataStoreTest {
protected:
    // The insert order matters: the Α1 contract gets id 1 and the Β2 contract id 2, and later
    // tests compare those numbers. Greek is set because the expected reasons are Greek. Both
    // contracts start in 2024, which is why a payment for 01/2019 finds no contract.
    void SetUp() override {
        DataStoreTest::SetUp();
        set_language("el");
        const qint64 a1 = insert_property("Α1", {{"address", "Σταδίου 10, Αθήνα"}});
        const qint64 b2 = insert_property("Β2", {{"address", "Ερμού 5, Αθήνα"}});
        const qint64 george = insert_tenant("Γιώργος Παπαδόπουλος", {{"tax_number", "123456789"}});
        const qint64 eleni = insert_tenant("Ελένη Νικολάου", {{"tax_number", "987654321"}});
        insert_contract(a1, george, {{"start_date", "01/01/2024"}, {"end_date", "31/12/2026"}, {"monthly_rent", 850.0}});
        insert_contract(b2, eleni, {{"start_date", "01/03/2024"}, {"end_date", "28/02/2027"}, {"monthly_rent", 1234.5}});
    }
    // The write hook and the language outlive the test object. A hook left in place would throw in
    // the middle of a later test's import, so both are reset before the store is taken down.
    void TearDown() override {
        set_import_write_hook({});
        set_language("el");
        DataStoreTest::TearDown();
    }
};

TEST_F(LandlordSheetTest, XlsxOdsAndGreekCsvGiveTheSameRowsWithTheBadOnesNamed) {
    // The numbers are rows of the sheet, so with the heading in row 1 the first record is 2. Five
    // rows are good and five fail, each failure for a different reason, and the reason quotes the
    // cell or field that caused it.
    const QStringList expected = {
        "2 new ",
        "3 new ",
        "4 new ",
        "5 new ",
        "6 refused Το ακίνητο δεν βρέθηκε: Χ99",
        "7 refused Η ημερομηνία δεν διαβάστηκε: 31/02/2024",
        "8 refused Το ποσό δεν διαβάστηκε: πολλά",
        "9 refused Λείπει υποχρεωτικό πεδίο: Ποσό",
        "10 refused Δεν βρέθηκε συμβόλαιο του ακινήτου για τον μήνα: 01/2019",
        "11 new ",
    };
    for (const char* name : {"landlord_payments.xlsx", "landlord_payments.ods", "landlord_payments.csv"}) {
        SCOPED_TRACE(name);
        const SheetFile file = read_sheet_file(import_fixture(name));
        ASSERT_TRUE(file.ok);
        // No kind is given, so Payments has to be recognised from the headings alone.
        const auto tables = plan_import_tables(file);
        ASSERT_EQ(tables.size(), 1u);
        EXPECT_EQ(tables[0].kind, DataKind::Payments);
        // One field code per column, in the sheet's own column order; the preview uses it to find
        // each value.
        EXPECT_EQ(tables[0].mapping, (QStringList{"property_code", "tenant_name", "payment_date", "payment_month",
                                                  "amount", "payment_method", "notes"}));
        const ImportPreview preview = preview_import(tables);
        EXPECT_EQ(outcomes(preview), expected);
        EXPECT_EQ(preview.new_rows, 5);
        EXPECT_EQ(preview.refused_rows, 5);
    }
    // A preview row's index is its sheet row minus 2, so index 4 is row 6 with the unknown
    // property and index 7 is row 9 with the missing amount. The quoted cell value stays as typed
    // while the sentence around it changes language.
    set_language("en");
    const ImportPreview english = preview_file(import_fixture("landlord_payments.csv"));
    EXPECT_EQ(preview_reason_text(english.rows[4]), "Property not found: Χ99");
    EXPECT_EQ(preview_reason_text(english.rows[7]), "Required field missing: Amount");
}

TEST_F(LandlordSheetTest, TheGoodRowsAreWrittenAsTypedAndASecondImportAddsNothing) {
    const ImportPreview first = preview_file(import_fixture("landlord_payments.ods"));
    // Refused rows do not stop the import: the five good ones are written and the other five are
    // left out.
    EXPECT_EQ(apply_import(first).written, 5);
    SQLite::Database db = get_connection();
    // The sheet has no column for payment_type, so the "rent" at the end of each stored row is
    // supplied by the import. COALESCE makes a missing note readable as empty text.
    SQLite::Statement q(db, "SELECT contract_id, payment_date, payment_month, amount, payment_method, "
                            "COALESCE(notes, ''), payment_type FROM payments ORDER BY id");
    QStringList stored;
    while (q.executeStep()) {
        QStringList row;
        // Values are compared as SQLite's own text, where a REAL of 850 reads "850.0". The method
        // is stored as its code, such as cash, and not in the sheet's wording.
        for (int c = 0; c < 7; ++c) row << QString::fromStdString(q.getColumn(c).getString());
        stored << row.join(u'|');
    }
    EXPECT_EQ(stored, (QStringList{
                          "1|05/01/2024|01/2024|850.0|cash||rent",
                          "1|05/02/2024|02/2024|850.0|bank_transfer||rent",
                          "2|05/03/2024|03/2024|1234.5||Μέρος; υπόλοιπο|rent",
                          "1|06/03/2024|03/2024|850.0|||rent",
                          "2|05/04/2024|04/2024|1234.5|||rent",
                      }));
    // The same sheet again, in any of its formats: every good row is the
    // payment already there.
    for (const char* name : {"landlord_payments.ods", "landlord_payments.xlsx", "landlord_payments.csv"}) {
        // The payments came from the ods file, so a match with the xlsx and csv shows that
        // duplicates are found by value and not by where the row came from.
        const ImportPreview again = preview_file(import_fixture(name));
        EXPECT_EQ(again.new_rows, 0) << name;
        EXPECT_EQ(again.same_rows, 5) << name;
        // Applying a preview without new rows is allowed and writes nothing.
        EXPECT_EQ(apply_import(again).written, 0);
    }
    EXPECT_EQ(count_rows("payments"), 5);
}

TEST_F(LandlordSheetTest, SameAndConflictingRecordsAreNeverDoubledNorChanged) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tenants.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Rows 2 and 3 are matched through the tax number, so the differing name in row 3 is a
    // conflict and not a new tenant. Rows 4 and 5 have no tax number and are matched by name; row
    // 5 repeats a row that is not stored yet, so the preview must also compare with earlier rows
    // of the same file.
    f.write(QStringLiteral("Ονοματεπώνυμο,ΑΦΜ,Τηλέφωνο\n"
                           "Γιώργος Παπαδόπουλος,123456789,\n"        // the same tenant
                           "Ελένη Νικολάου-Βαρδή,987654321,\n"        // another name under that tax number
                           "Νίκος Σταύρου,,2101234567\n"              // new, by name
                           "Νίκος Σταύρου,,2101234567\n"              // the row above again
                           ",,2100000000\n")                          // no name
                .toUtf8());
    f.close();
    const ImportPreview preview = preview_file(path, DataKind::Tenants);
    EXPECT_EQ(outcomes(preview), (QStringList{
                                     "2 same ",
                                     "3 conflicting Υπάρχει ήδη με άλλη τιμή στο πεδίο: Ονοματεπώνυμο",
                                     "4 new ",
                                     "5 same ",
                                     "6 refused Λείπει υποχρεωτικό πεδίο: Ονοματεπώνυμο",
                                 }));
    // Of the five rows just row 4 is new, which takes the two tenants of the fixture to three.
    EXPECT_EQ(apply_import(preview).written, 1);
    EXPECT_EQ(count_rows("tenants"), 3);
    // The conflicting row must not overwrite the stored record: the name under this tax number is
    // still the one from SetUp.
    SQLite::Database db = get_connection();
    EXPECT_EQ(db.execAndGet("SELECT full_name FROM tenants WHERE tax_number = '987654321'").getString(),
              "Ελένη Νικολάου");
}

// ---- One transaction ------------------------------------------------------------

TEST_F(LandlordSheetTest, AFailureHalfWayLeavesTheDatabaseAsItWasAfterABackup) {
    const QString before = database_content();
    const ImportPreview preview = preview_file(import_fixture("landlord_payments.xlsx"));
    // The hook receives the count of rows written so far and throws at 3 of the 5, so there are
    // rows already inserted that the rollback has to take back.
    set_import_write_hook([](int written) {
        if (written == 3) throw std::runtime_error("disk gone");
    });
    // The original exception has to come out of apply_import, so that a caller learns why the
    // import stopped.
    EXPECT_THROW(apply_import(preview), std::runtime_error);
    EXPECT_EQ(database_content(), before);
    // The backup was made before anything was written.
    EXPECT_EQ(QDir(get_backups_folder()).entryList({"*.db"}, QDir::Files).size(), 1);
}

TEST_F(LandlordSheetTest, ACancelLeavesNothingBehind) {
    const QString before = database_content();
    // Enough rows that the writing reports its progress before the end.
    QTemporaryDir dir;
    const QString path = dir.filePath("many.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Ακίνητο;Ημερομηνία;Ποσό\n");
    // Months run from 1 to 12 and the amounts from 1 to 1200: i = 0 gives "05/1/2025;1,00" and i =
    // 12 the same date with 13,00. The differing amounts keep rows of one month from being taken
    // as duplicates, which the count of 1200 new rows depends on.
    for (int i = 0; i < 1200; ++i) f.write(QStringLiteral("Α1;05/%1/2025;%2,00\n").arg(i % 12 + 1).arg(i + 1).toUtf8());
    f.close();
    const ImportPreview preview = preview_file(path);
    ASSERT_EQ(preview.new_rows, 1200);
    int calls = 0;
    // Returning false asks for the cancel. The first call lets the writing go on and the second
    // stops it, so some rows are in the open transaction by then. The total is the number of new
    // rows.
    EXPECT_THROW(apply_import(preview, [&](qint64 done, qint64 total) {
                     EXPECT_EQ(total, 1200);
                     return ++calls < 2 && done < total;
                 }),
                 ImportCancelled);
    EXPECT_EQ(database_content(), before);
    // The preview takes a progress function as well and ends with the same exception when it is
    // told to stop.
    EXPECT_THROW(preview_import(plan_import_tables(read_sheet_file(path)), [](qint64, qint64) { return false; }),
                 ImportCancelled);
}

// ---- Everything out and back in ------------------------------------------------

namespace {

// The tool runs as a process of its own, and the fixed --today makes its output depend on the
// database alone, so outputs taken at different moments can be compared byte by byte.
QByteArray dump(const QString& database, const QStringList& view) {
    QProcess p;
    p.start(ZELVANOR_DUMP_TOOL, QStringList{database, "--today", "15/12/2026"} + view);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// Each entry is a view's name with its arguments, as dump appends them after the date. Outputs are
// paired by their index in this list.
const QList<QStringList> VIEWS = {
    {"charges", "--from", "01/2010", "--to", "12/2040"},
    {"payments"},
    {"dashboard"},
    {"reminders"},
    {"deposits", "--month", "12/2026"},
    {"reports", "--report", "all", "--from", "01/01/2010", "--to", "31/12/2040"},
};

}  // namespace

// A fixture without the landlord's records, so the exported portfolio is not mixed with them.
class RoundTripTest : public DataStoreTest {};

TEST_F(RoundTripTest, AGeneratedPortfolioExportedAndImportedGivesTheSameViews) {
    use_generated_portfolio(data_dir(), 80, 11);
    const QString original = DATABASE_FILE();
    QTemporaryDir out;
    ASSERT_TRUE(export_all_xlsx(out.filePath("all.xlsx")).ok);
    ASSERT_TRUE(export_all_csv(out.filePath("csv")).ok);
    QList<QByteArray> expected;
    // The views and tables of the original have to be collected before the loop, because
    // init_data_store there points the program at another database.
    for (const QStringList& view : VIEWS) expected << dump(original, view);
    // The connection is opened at the time of the call, so the same function reads the original
    // store now and the imported one inside the loop.
    const auto every_table = [] {
        SQLite::Database db = get_connection();
        std::vector<ExportTable> tables = collect_export_data(db);
        // Bank links leave in the export but are no kind of the import.
        std::erase_if(tables, [](const ExportTable& t) { return t.table->kind == DataKind::BankLinks; });
        return tables;
    };
    const std::vector<ExportTable> stored = every_table();

    // The second source is a folder of CSV files: read_sheet_file takes it just like the single
    // workbook.
    for (const QString& source : {out.filePath("all.xlsx"), out.filePath("csv")}) {
        SCOPED_TRACE(source.toStdString());
        QTemporaryDir target;
        // A new, empty store for each source, since rows left from the first would turn the second
        // import into duplicates. The paths are set first, then the folders made, then the tables
        // created in them.
        init_data_store(target.path());
        ensure_user_folders();
        create_database();
        const ImportPreview preview = preview_file(source);
        EXPECT_EQ(preview.refused_rows, 0);
        EXPECT_EQ(preview.conflicting_rows, 0);
        // Guards the checks around it from passing emptily: a preview with no rows would also have
        // no refusals and no conflicts.
        EXPECT_GT(apply_import(preview).written, 1000);
        for (qsizetype v = 0; v < VIEWS.size(); ++v)
            EXPECT_TRUE(dump(DATABASE_FILE(), VIEWS[v]) == expected[v]) << VIEWS[v].join(u' ').toStdString();
        // Every stored value as it was, also where no view shows it (an
        // empty increase frequency stays empty, not the column's default).
        const std::vector<ExportTable> imported = every_table();
        // The loop below indexes both lists together, so unequal sizes have to end the test here.
        ASSERT_EQ(imported.size(), stored.size());
        for (size_t t = 0; t < stored.size(); ++t)
            EXPECT_TRUE(imported[t].rows == stored[t].rows) << stored[t].table->code;
        // And the same file once more adds nothing.
        const ImportPreview again = preview_file(source);
        // What was new the first time must now be the same, row for row, so the two counts are
        // equal.
        EXPECT_EQ(again.new_rows, 0);
        EXPECT_EQ(again.same_rows, preview.new_rows);
    }
}

// ---- The headless command ----------------------------------------------------------

namespace {
struct IoRun {
    int exit = -1;
    QList<QJsonObject> lines;
    QByteArray error;
};
// Standard output is read as one JSON object per line. Splitting at the last line end leaves an
// empty piece, which is skipped. A line that is not JSON becomes an empty object but still counts,
// so the size check of the caller would notice stray output.
IoRun run_io(const QStringList& args) {
    QProcess p;
    p.start(ZELVANOR_IO_TOOL, args);
    EXPECT_TRUE(p.waitForFinished(60000));
    IoRun r;
    r.exit = p.exitCode();
    r.error = p.readAllStandardError();
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (!line.isEmpty()) r.lines << QJsonDocument::fromJson(line).object();
    return r;
}
}  // namespace

TEST_F(LandlordSheetTest, TheCommandPrintsThePreviewAndWritesOnlyWithoutDryRun) {
    const QString db = DATABASE_FILE();
    const QString sheet = import_fixture("landlord_payments.csv");
    IoRun dry = run_io({"import", db, sheet, "--kind", "payments", "--dry-run"});
    EXPECT_EQ(dry.exit, 0) << dry.error.toStdString();
    // Ten lines for the sheet's rows and one summary at the end, which is index 10.
    ASSERT_EQ(dry.lines.size(), 11);
    EXPECT_EQ(dry.lines[0], (QJsonObject{{"row", 2}, {"kind", "payments"}, {"outcome", "new"}, {"reason", ""}}));
    EXPECT_EQ(dry.lines[4], (QJsonObject{{"row", 6}, {"kind", "payments"}, {"outcome", "refused"},
                                         {"reason", "Το ακίνητο δεν βρέθηκε: Χ99"}}));
    EXPECT_EQ(dry.lines[10].value("new").toInt(), 5);
    EXPECT_EQ(dry.lines[10].value("written").toInt(), 0);
    EXPECT_EQ(count_rows("payments"), 0);

    // Run without --kind this time, so the command finds the kind by itself, and without
    // --dry-run, so the five rows are stored.
    IoRun wet = run_io({"import", db, sheet});
    EXPECT_EQ(wet.exit, 0);
    EXPECT_EQ(wet.lines.last().value("written").toInt(), 5);
    EXPECT_EQ(count_rows("payments"), 5);
    // Run again, every good row is there already: that is no failure.
    IoRun again = run_io({"import", db, sheet});
    EXPECT_EQ(again.exit, 0);
    EXPECT_EQ(again.lines.last().value("same").toInt(), 5);
    EXPECT_EQ(count_rows("payments"), 5);

    // A file of which no row can be imported.
    QTemporaryDir dir;
    QFile only_bad(dir.filePath("bad.csv"));
    ASSERT_TRUE(only_bad.open(QIODevice::WriteOnly));
    only_bad.write("Ακίνητο;Ημερομηνία;Ποσό\nΧ99;05/01/2024;10\nΑ1;31/02/2024;10\n");
    only_bad.close();
    // Exit code 1 is for a file whose rows are all refused. The landlord's sheet, with half its
    // rows refused, still ended with 0.
    const IoRun refused = run_io({"import", db, only_bad.fileName()});
    EXPECT_EQ(refused.exit, 1);
    EXPECT_EQ(refused.lines.last().value("refused").toInt(), 2);

    // Code 2 covers a command that cannot start its work: no file named, a kind that cannot be
    // imported, an option without its value, an unknown option and a file that cannot be read.
    for (const QStringList& bad : QList<QStringList>{{"import", db},
                                                     {"import", db, sheet, "--kind", "charges"},
                                                     {"import", db, sheet, "--kind"},
                                                     {"import", db, sheet, "--wet"},
                                                     {"import", db, "/nonexistent/nowhere.csv"}})
        EXPECT_EQ(run_io(bad).exit, 2) << bad.join(u' ').toStdString();
}

// ---- The workbook as a real reader sees it ------------------------------------------

namespace {
// Returns the first interpreter that can import the module, or an empty string if there is none.
// The exit status is checked along with the code because the code means nothing after a crash.
QString python_with_openpyxl() {
    for (const QString& candidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess p;
        p.start(candidate, {"-c", "import openpyxl"});
        if (p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return candidate;
    }
    return {};
}
}  // namespace

TEST_F(LandlordSheetTest, TheWorkbookReadsBackWithHeadingsCodesDatesAndMoney) {
    const QString python = python_with_openpyxl();
    if (python.isEmpty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    insert_payment(1, "01/2024", 1234.5);
    // The helper sets a payment date that is not given here, so it is fixed to make the date cell
    // comparable.
    exec("UPDATE payments SET payment_date = '05/01/2024'");
    // Has to come before the export, which writes its headings in the current language.
    set_language("en");
    QTemporaryDir out;
    ASSERT_TRUE(export_all_xlsx(out.filePath("all.xlsx")).ok);
    QProcess p;
    p.start(python, {QString(ZELVANOR_SOURCE_DIR) + "/tests/scripts/read_workbook.py", out.filePath("all.xlsx"), "3"});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject book = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    const QJsonObject content = book.value("content").toObject();
    ASSERT_EQ(content.size(), 8);
    for (auto it = content.begin(); it != content.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QJsonObject sheet = it.value().toObject();
        // Row 1 holds the headings and row 2 the field codes, so freezing at A3 keeps both in
        // view, and the filter starts at the code row so that it does not treat the codes as a
        // record.
        EXPECT_EQ(sheet.value("freeze").toString(), "A3");
        EXPECT_TRUE(sheet.value("filter").toString().startsWith("A2:"));
        for (const QJsonValue heading : sheet.value("rows").toArray().at(0).toArray())
            EXPECT_FALSE(heading.toObject().value("text").toString().contains(QRegularExpression("[\\x{0370}-\\x{03FF}]")))
                << heading.toObject().value("text").toString().toStdString();
    }
    const QJsonArray payments = content.value("Payments").toObject().value("rows").toArray();
    // Heading, codes and the one payment. The indexes below rest on this: row 0 has "Amount", row
    // 1 "amount" and row 2 the values.
    ASSERT_EQ(payments.size(), 3);
    EXPECT_EQ(payments.at(0).toArray().at(6).toObject().value("text").toString(), "Amount");
    EXPECT_EQ(payments.at(1).toArray().at(6).toObject().value("text").toString(), "amount");
    const QJsonArray first = payments.at(2).toArray();
    // The date and the amount have to be real date and number cells with a format, since text
    // cells could not be sorted or summed in a spreadsheet.
    EXPECT_EQ(first.at(4).toObject().value("date").toString(), "05/01/2024");
    EXPECT_EQ(first.at(6).toObject().value("number").toDouble(), 1234.5);
    EXPECT_EQ(first.at(6).toObject().value("format").toString(), "#,##0.00");
    const QJsonArray charges = content.value("Charges").toObject().value("rows").toArray();
    EXPECT_EQ(charges.at(1).toArray().at(3).toObject().value("text").toString(), "month");
    // The English workbook comes back in whatever language the program is.
    set_language("el");
    const ImportPreview again = preview_file(out.filePath("all.xlsx"));
    EXPECT_EQ(again.new_rows, 0);
    EXPECT_EQ(again.refused_rows, 0);
    EXPECT_EQ(again.same_rows, 7);  // 2 properties, 2 tenants, 2 contracts, 1 payment
}
