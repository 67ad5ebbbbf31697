// The statement's shared lines and its spreadsheet, on the golden fixture:
// every month followed by its payments, the unassigned ones at the end, and
// the sheet with money as numbers under a frozen header.
#include "core/statement.h"
#include "core/statement_files.h"
#include "database/connection.h"
#include "database/payments.h"
#include "database/schema.h"
#include "support/test_support.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A file that cannot be opened gives an empty array, which as SQL holds no statements.
QByteArray fixture_file(const QString& name) {
    QFile f(QString(ZELVANOR_SOURCE_DIR) + "/tests/golden/" + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class StatementFilesTest : public DataStoreTest {
protected:
    // The base class prepares the store before a connection is opened on it, and the side tables
    // exist before the scripts run. Each script goes through a single exec call, which runs all of
    // its statements in turn.
    void SetUp() override {
        DataStoreTest::SetUp();
        SQLite::Database db = get_connection();
        create_contract_side_tables(db);
        db.exec(fixture_file("portfolio.sql").toStdString());
        db.exec(fixture_file("statement.sql").toStdString());
    }
};

TEST_F(StatementFilesTest, LinesFollowTheMonthsWithTheirPaymentsAndEndWithTheUnassigned) {
    // Both end months are included, so March to April 2026 gives two month lines.
    const Statement s = load_statement(2, QDate(2026, 3, 1), QDate(2026, 4, 1), false);
    const std::vector<StatementRow> lines = statement_lines(s);
    std::vector<StatementLineKind> kinds;
    for (const StatementRow& line : lines) kinds.push_back(line.kind);
    using K = StatementLineKind;
    // The later index checks rest on this order: 0 is March and 1 its payment, 2 is April with its
    // payments at 3 and 4, 5 is the heading and 6 the unassigned payment.
    EXPECT_EQ(kinds, (std::vector<K>{K::Month, K::Payment, K::Month, K::Payment, K::Payment, K::UnassignedHeading,
                                     K::Unassigned}));
    EXPECT_EQ(lines[0].month, "03/2026");
    // A positive balance is money owed. March charges 549.55 and receives 600.00, so the running
    // balance falls by 50.45 from the opening one.
    EXPECT_DOUBLE_EQ(*lines[0].running, s.summary.opening - 50.45);
    // The details function takes the translation as a callable; handing the text back unchanged
    // keeps the Greek wording.
    const auto greek = [](const QString& text) { return text; };
    EXPECT_EQ(statement_payment_details(*lines[1].payment, greek), "05/03/2026 · Τραπεζική κατάθεση · OVER");
    EXPECT_EQ(statement_payment_details(*lines[4].payment, greek), "06/04/2026 · Τραπεζική κατάθεση · Εγγύηση");
    // "Μάιος" carries no year, so the line keeps this text where a month line would show a form
    // such as 03/2026.
    EXPECT_EQ(lines[6].month, "Μάιος");
    EXPECT_EQ(lines[6].paid, 50.0);
    EXPECT_EQ(load_statement_parties(2).tenant, "Μαρία Παππά");
    EXPECT_EQ(load_statement_parties(2).property, "A1 - Οδός Ερμού 10");
}

TEST_F(StatementFilesTest, TenancyDefaultsToTheChainsFirstStartAndBatchKeepsBalancesAbove) {
    SQLite::Database db = get_connection();
    const Portfolio portfolio = load_portfolio(db);
    // Asking for the later contract also returns the earlier one it continues, oldest first.
    EXPECT_EQ(tenancy_contract_ids(portfolio, 2), (std::vector<qint64>{1, 2}));
    // With true the range starts at the first contract of the chain, March 2021; with false, as
    // below, it starts at contract 2's own month, March 2024. The end is today's month, cut to its
    // first day.
    const auto [from, to] = default_statement_range(portfolio, 2, true, QDate(2026, 12, 15));
    EXPECT_EQ(from, QDate(2021, 3, 1));
    EXPECT_EQ(to, QDate(2026, 12, 1));
    // A contract that starts after today: the range is its first month.
    const auto future = default_statement_range(portfolio, 2, false, QDate(2023, 5, 2));
    EXPECT_EQ(future.first, QDate(2024, 3, 1));
    EXPECT_EQ(future.second, QDate(2024, 3, 1));
    const std::vector<PaymentRecord> payments = load_payment_records(db);
    const auto all = tenancy_statements_above(portfolio, payments, 0.0, QDate(2026, 12, 15));
    std::vector<qint64> latest;
    // The last id of a statement is the newest contract of its chain, so contracts 1 and 2 show up
    // as 2.
    for (const Statement& s : all) latest.push_back(s.contract_ids.back());
    // Contract 6's start is unreadable: it owes nothing and is left out; the
    // chain of contracts 1 and 2 comes once.
    EXPECT_EQ(latest, (std::vector<qint64>{2, 3, 4, 5}));
    const Statement chain = load_statement(2, QDate(2021, 3, 1), QDate(2026, 12, 1), true);
    // The batch must reach the same closing balance as the statement loaded on its own for the
    // same chain and months; the comparison is exact, with no tolerance.
    EXPECT_EQ(all.front().summary.closing, chain.summary.closing);
    const double highest = std::max_element(all.begin(), all.end(), [](const Statement& a, const Statement& b) {
                               return a.summary.closing < b.summary.closing;
                           })->summary.closing;
    // The limit itself does not count as above: with the highest balance as the limit, even the
    // statement that holds it is left out.
    EXPECT_TRUE(tenancy_statements_above(portfolio, payments, highest, QDate(2026, 12, 15)).empty());
}

// Each candidate is tried by importing openpyxl, so an interpreter without the module is passed
// over like one that does not start. An empty result makes the caller skip its test.
QString statement_files_python() {
    for (const QString& candidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess p;
        p.start(candidate, {"-c", "import openpyxl"});
        // The exit code means something only after a normal exit, so the exit status is checked
        // first.
        if (p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return candidate;
    }
    return {};
}

TEST_F(StatementFilesTest, SpreadsheetHasNumbersUnderAFrozenHeader) {
    const QString python = statement_files_python();
    if (python.isEmpty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const Statement s = load_statement(2, QDate(2026, 3, 1), QDate(2026, 4, 1), false);
    // The directory is deleted when this object goes out of scope, so it has to outlive the script
    // that reads the file.
    QTemporaryDir out;
    const QString path = out.filePath("Καρτέλα.xlsx");
    ASSERT_TRUE(write_statement_xlsx(s, load_statement_parties(2), path));
    QProcess p;
    // The script prints the sheet as JSON with its freeze position, header cells and rows; the
    // checks below read only that output.
    p.start(python, {QString(ZELVANOR_SOURCE_DIR) + "/tests/scripts/read_xlsx.py", path});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QJsonObject sheet = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    // Freezing at A2 keeps just the first row in view.
    EXPECT_EQ(sheet["freeze"].toString(), "A2");
    const QJsonArray rows = sheet["rows"].toArray();
    EXPECT_EQ(rows[0].toArray()[9].toObject()["text"].toString(), "Τρέχον υπόλοιπο");
    EXPECT_TRUE(sheet["header"].toArray()[0].toObject()["bold"].toBool());
    const QJsonArray march = rows[1].toArray();
    EXPECT_EQ(march[0].toObject()["text"].toString(), "03/2026");
    // The three figures belong together: 549.55 charged less 600.00 paid leaves -50.45. A missing
    // "number" would read as 0, so these nonzero values also show that the cells hold numbers.
    EXPECT_EQ(march[6].toObject()["number"].toDouble(), 549.55);
    EXPECT_EQ(march[7].toObject()["number"].toDouble(), 600.0);
    EXPECT_EQ(march[8].toObject()["number"].toDouble(), -50.45);
    const QJsonArray payment = rows[2].toArray();
    EXPECT_EQ(payment[2].toObject()["text"].toString(), "05/03/2026 · Τραπεζική κατάθεση · OVER");
    EXPECT_EQ(payment[7].toObject()["number"].toDouble(), 600.0);
    // The summary's closing balance, as a number, under the table.
    bool found = false;
    // The row is found by its label because its position depends on how many lines the table has.
    // The flag makes the test fail when no row matches, since the loop would then have compared
    // nothing.
    for (const QJsonValue& row : rows) {
        const QJsonArray cells = row.toArray();
        if (!cells.isEmpty() && cells[0].toObject()["text"].toString() == "Υπόλοιπο λήξης") {
            EXPECT_EQ(cells[3].toObject()["number"].toDouble(), s.summary.closing);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

}  // namespace
