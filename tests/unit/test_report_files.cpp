// The spreadsheet of a report, read back by a real reader (openpyxl), the
// safe file name, and a destination that cannot be written.
#include "core/report_files.h"
#include "database/connection.h"
#include "support/fixtures.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cmath>

namespace {

// A Python with openpyxl: the system's first (the set-up installs the
// package there), then whatever "python3" the PATH finds.
QString report_files_python() {
    for (const QString& candidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess p;
        p.start(candidate, {"-c", "import openpyxl"});
        if (p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return candidate;
    }
    return {};
}

QJsonObject read_back(const QString& path) {
    static const QString python = report_files_python();
    if (python.isEmpty()) return {};
    QProcess p;
    p.start(python, {QString(ZELVANOR_SOURCE_DIR) + "/tests/scripts/read_xlsx.py", path});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The width a spreadsheet program shows: the file stores it with the
// program's own cell padding (0.71 of a character) added.
double shown_width(const QJsonValue& stored) { return std::floor(stored.toDouble()); }

QJsonValue number(double value) { return QJsonObject{{"number", value}}; }
QJsonValue text(const QString& value) { return QJsonObject{{"text", value}}; }

class ReportXlsxTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        if (report_files_python().isEmpty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    }
};

TEST_F(ReportXlsxTest, MonthlyReportAsNumbersUnderAFrozenFilteredHeader) {
    const qint64 c = insert_contract(insert_property("A1"), insert_tenant("Μαρία"),
                                     {{"start_date", "01/01/2026"}, {"monthly_rent", 1234.5}});
    insert_payment(c, "01/2026", 1000.0);
    SQLite::Database db = get_connection();
    const ReportResult report = compute_report(ReportKind::IncomeByMonth, load_report_data(db), {},
                                               QDate(2026, 1, 1), QDate(2026, 12, 31), QDate(2026, 3, 15));
    const QString path = data_dir() + "/Reports/Έσοδα ανά μήνα.xlsx";
    ASSERT_TRUE(write_report_xlsx(report, path)) << write_report_xlsx(report, path).error.toStdString();

    const QJsonObject book = read_back(path);
    EXPECT_EQ(book["sheets"].toArray(), QJsonArray({"Αναφορά"}));
    const QJsonArray rows = book["rows"].toArray();
    ASSERT_EQ(rows.size(), 13);  // the titles, twelve months, no totals row
    EXPECT_EQ(rows[0].toArray(), QJsonArray({text("Μήνας"), text("Αναμενόμενα"), text("Εισπράξεις"),
                                             text("Υπόλοιπο"), text("Ψηφιακό τέλος")}));
    EXPECT_EQ(rows[1].toArray(),
              QJsonArray({text("01/2026"), number(1234.5), number(1000), number(234.5), number(0)}));
    EXPECT_EQ(rows[12].toArray()[0], text("12/2026"));
    for (const QJsonValue& cell : book["header"].toArray()) {
        const QJsonObject look = cell.toObject();
        EXPECT_TRUE(look["bold"].toBool());
        EXPECT_EQ(look["color"].toString(), "FFFFFFFF");
        EXPECT_EQ(look["fill"].toString(), "FF2563EB");
        EXPECT_EQ(look["align"].toString(), "center");
    }
    EXPECT_EQ(book["freeze"].toString(), "A2");
    EXPECT_EQ(book["filter"].toString(), "A1:E13");
    // "Ψηφιακό τέλος" (13 characters) is the longest value of its column;
    // 1234.5 (6) loses to "Αναμενόμενα" (11).
    EXPECT_EQ(shown_width(book["widths"].toArray()[1]), 14.0);
    EXPECT_EQ(shown_width(book["widths"].toArray()[4]), 16.0);
}

TEST_F(ReportXlsxTest, TextsStayTextsAndWidthsStopAt45) {
    ReportResult report;
    report.title = "Συμφωνητικά";
    report.columns = {"ID", "Ακίνητο", "Κατάσταση", "Συντελεστής"};
    report.rows = {{qint64(12), QString(60, QChar(u'Α')), "Ενεργό", 3.6000360003600036},
                   {qint64(3), "", "Ληγμένο", 0.0}};
    const QString path = data_dir() + "/out.xlsx";
    ASSERT_TRUE(write_report_xlsx(report, path));
    const QJsonObject book = read_back(path);
    const QJsonArray rows = book["rows"].toArray();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].toArray(), QJsonArray({number(12), text(QString(60, QChar(u'Α'))), text("Ενεργό"),
                                             number(3.6000360003600036)}));
    EXPECT_TRUE(rows[2].toArray()[1].isNull());  // an empty text leaves the cell empty
    const QJsonArray widths = book["widths"].toArray();
    EXPECT_EQ(shown_width(widths[0]), 5.0);   // "ID" and "12"
    EXPECT_EQ(shown_width(widths[1]), 45.0);  // capped
    // The number in its shortest form, "3.600036000360004".
    EXPECT_EQ(report_plain_text(3.6000360003600036), "3.600036000360004");
    EXPECT_EQ(shown_width(widths[3]), 20.0);
}

TEST(ReportFilesTest, UnwritableDestinationLeavesNoFile) {
    QTemporaryDir dir;
    ReportResult report;
    report.title = "Οφειλές";
    report.columns = {"Μήνας"};
    report.rows = {{"01/2026"}};

    // The folder is a regular file: nothing can be created under it.
    const QString blocker = dir.filePath("file");
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const ReportFileResult no_folder = write_report_xlsx(report, blocker + "/out.xlsx");
    EXPECT_FALSE(no_folder);
    EXPECT_FALSE(no_folder.error.isEmpty());

    // The destination is a folder: the failure carries the system's text and
    // leaves nothing beside it.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.xlsx"));
    const ReportFileResult taken = write_report_xlsx(report, dir.filePath("taken.xlsx"));
    EXPECT_FALSE(taken);
    EXPECT_FALSE(taken.error.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"file"}));

    // No report yet.
    EXPECT_FALSE(write_report_xlsx(ReportResult{}, dir.filePath("none.xlsx")));
    EXPECT_FALSE(QFile::exists(dir.filePath("none.xlsx")));
}

TEST(ReportFilesTest, SafeFileNames) {
    const std::pair<QString, QString> cases[] = {
        {"Έσοδα ανά μήνα", "Έσοδα ανά μήνα"},
        {"a<b>c:d\"e/f\\g|h?i*j", "a_b_c_d_e_f_g_h_i_j"},
        {"Report <>:: 2026", "Report _ 2026"},
        {" ._Αναφορά?._ ", "Αναφορά"},
        {"<>:\"/\\|?* . ", "Zelvanor_Report"},
        {"", "Zelvanor_Report"},
    };
    for (const auto& [title, name] : cases) EXPECT_EQ(report_safe_filename(title), name) << title.toStdString();
}

}  // namespace
