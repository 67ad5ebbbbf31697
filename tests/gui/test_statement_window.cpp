// The statement window on the golden fixture: the default range and the
// tenancy, the table and the summary beside the deposit held, the refusal of
// unreadable months, the PDF (header row on every page, Greek text), the
// batch into a folder, and the three places that open it.
#include "app/desktop_services.h"
#include "app/dialogs.h"
#include "app/table_view.h"
#include "core/statement_files.h"
#include "core/translation.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/money.h"
#include "database/schema.h"
#include "languages/language.h"
#include "screens/contract_history.h"
#include "screens/statement_window.h"
#include "support/pdf_reading.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Reads a file from tests/golden in the source tree. A file that can't be opened gives an empty
// array and no error, so a missing fixture shows up only through the expectations that fail later.
QByteArray fixture_file(const QString& name) {
    QFile f(QString(ZELVANOR_SOURCE_DIR) + "/tests/golden/" + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets its own store, filled from the two golden SQL files, and an unshown parent widget
// for the windows it opens. Tests drive those windows through object names, so renaming a widget
// breaks them.
class StatementWindowTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        install_translation_hooks();
        SQLite::Database db = get_connection();
        // The side tables must exist before the fixture scripts run against this database.
        create_contract_side_tables(db);
        db.exec(fixture_file("portfolio.sql").toStdString());
        db.exec(fixture_file("statement.sql").toStdString());
        // Pins "this month" to 12/2026, which the default end of the range and the expected sums
        // depend on.
        set_clock(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
        parent_ = std::make_unique<QWidget>();
    }
    void TearDown() override {
        // The parent goes first, taking its child windows with it while the data store is still
        // there. The language is shared by the whole process, so it is put back for the tests that
        // follow.
        parent_.reset();
        set_language("el");
        DataStoreTest::TearDown();
    }
    // Finds a widget by object name. ASSERT_NE can't be used in a function that returns a value,
    // so a missing widget is recorded by name and null is returned.
    template <class T>
    static T* child(QWidget* window, const char* name) {
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Active for the whole test: messages are collected in DialogScript::messages() and file or
    // folder choices are answered from what was pushed beforehand.
    ScopedDialogScript script_;
    ScopedRecordingDesktop desktop_;
    std::unique_ptr<QWidget> parent_;
};

TEST_F(StatementWindowTest, OpensOnTheTenancyFromItsStartToThisMonthWithTheDepositHeld) {
    QWidget* window = show_statement_window(parent_.get(), 2);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(child<QLineEdit>(window, "statement_from")->text(), "03/2021");
    EXPECT_EQ(child<QLineEdit>(window, "statement_to")->text(), "12/2026");
    EXPECT_TRUE(child<QCheckBox>(window, "statement_tenancy")->isChecked());
    // The same range and tenancy flag as the window's defaults, with each month given as its first
    // day. The row count and closing balance are compared with this result, not with fixed
    // numbers.
    const Statement expected = load_statement(2, QDate(2021, 3, 1), QDate(2026, 12, 1), true);
    auto* table = child<DataTableView>(window, "statement_table");
    EXPECT_EQ(table->row_count(), static_cast<int>(statement_lines(expected).size()));
    EXPECT_EQ(child<QLabel>(window, "statement_closing")->text(), format_money(expected.summary.closing));
    EXPECT_EQ(child<QLabel>(window, "statement_opening")->text(), format_money(0.0));
    // The deposit held, as its ledger counts it: 600 paid on the first
    // contract and 400 on the renewal, less the 249.55 used for 04/2026.
    EXPECT_EQ(child<QLabel>(window, "statement_deposit")->text(), format_money(750.45));

    // The contract alone over a narrower range: the opening balance carries the months before it.
    child<QCheckBox>(window, "statement_tenancy")->setChecked(false);
    // The new months are read when refresh is clicked. The end may lie after the pinned month:
    // 01/2026 to 03/2027 moves the balance by 5292.53, from 10733.10 to 16025.63.
    child<QLineEdit>(window, "statement_from")->setText("01/2026");
    child<QLineEdit>(window, "statement_to")->setText("03/2027");
    QTest::mouseClick(child<QPushButton>(window, "statement_refresh"), Qt::LeftButton);
    EXPECT_EQ(child<QLabel>(window, "statement_opening")->text(), format_money(10733.1));
    EXPECT_EQ(child<QLabel>(window, "statement_closing")->text(), format_money(16025.63));

    // Unreadable or reversed months are refused and the table stays.
    const int rows = table->row_count();
    // The first pair has no such month (13); in the second both months are valid, but the start is
    // after the end.
    for (const auto& [from, to] : {std::pair{"13/2026", "03/2027"}, std::pair{"04/2027", "03/2027"}}) {
        // Drops the messages of the previous pair, so that the count of one below belongs to this
        // click alone, then switches the script on again.
        DialogScript::reset();
        DialogScript::set_active(true);
        child<QLineEdit>(window, "statement_from")->setText(from);
        child<QLineEdit>(window, "statement_to")->setText(to);
        QTest::mouseClick(child<QPushButton>(window, "statement_refresh"), Qt::LeftButton);
        ASSERT_EQ(DialogScript::messages().size(), 1) << from;
        EXPECT_EQ(DialogScript::messages().front().kind, DialogKind::Warning);
        EXPECT_EQ(table->row_count(), rows);
    }
}

TEST_F(StatementWindowTest, EnglishInterfaceShowsTranslatedTextsAndGreekUserData) {
    set_language("en");
    QWidget* window = show_statement_window(parent_.get(), 2);
    ASSERT_NE(window, nullptr);
    // The heading translates its Greek captions as it draws them.
    const auto greek = [](const QString& text) {
        // One character from the Greek block, U+0370 to U+03FF, is enough; accented letters such
        // as ά (U+03AC) fall inside it.
        return std::any_of(text.begin(), text.end(), [](QChar ch) { return ch >= QChar(0x0370) && ch <= QChar(0x03FF); });
    };
    for (const QString& heading : statement_headings()) EXPECT_FALSE(greek(tr_text(heading))) << heading.toStdString();
    for (const char* name : {"statement_refresh", "statement_pdf", "statement_xlsx", "statement_batch"})
        EXPECT_FALSE(greek(child<QPushButton>(window, name)->text())) << name;
    EXPECT_FALSE(greek(child<QCheckBox>(window, "statement_tenancy")->text()));
    // Only the start is compared, because the title also carries the tenant's name, which stays
    // Greek.
    EXPECT_TRUE(window->windowTitle().startsWith("Tenant Statement")) << window->windowTitle().toStdString();
}

TEST_F(StatementWindowTest, PdfRepeatsTheHeaderOnEveryPageAndCarriesTheSummary) {
    if (!have_poppler_tools()) GTEST_SKIP() << "poppler-utils are not installed";
    QWidget* window = show_statement_window(parent_.get(), 2);
    ASSERT_NE(window, nullptr);
    const QString path = QDir(data_dir()).filePath("out/statement.pdf");
    // The answer has to be queued before the click, which asks for the path and writes the file
    // before it returns.
    DialogScript::push_file(path);
    QTest::mouseClick(child<QPushButton>(window, "statement_pdf"), Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(path));
    const int pages = pdf_info(path, "Pages").toInt();
    // With a single page the loop below would prove nothing about repeated headings. An unreadable
    // page count converts to 0 and stops here too.
    ASSERT_GE(pages, 2);
    for (int page = 1; page <= pages; ++page) {
        const QString text = pdf_file_text(path, page);
        // The heading row (its last caption wraps inside its cell).
        EXPECT_TRUE(text.contains("Τρέχον") && text.contains("Συμφωνητικό")) << "page " << page;
    }
    const QString first = pdf_file_text(path, 1);
    EXPECT_TRUE(first.contains("Καρτέλα ενοικιαστή"));
    EXPECT_TRUE(first.contains("Μαρία Παππά"));
    EXPECT_TRUE(first.contains("Περίοδος: 03/2021 - 12/2026"));
    const QString last = pdf_file_text(path, pages);
    EXPECT_TRUE(last.contains("Υπόλοιπο λήξης"));
    EXPECT_TRUE(pdf_fonts(path).contains("DejaVu", Qt::CaseInsensitive) || pdf_fonts(path).contains("Arial"));
}

// Both cases share one folder, so the threshold that no tenancy reaches runs first; after the
// other, its four PDFs would spoil the count of zero.
TEST_F(StatementWindowTest, BatchWritesEveryTenancyAboveTheAmountIntoTheFolder) {
    QWidget* window = show_statement_window(parent_.get(), 2);
    ASSERT_NE(window, nullptr);
    const QString folder = QDir(data_dir()).filePath("batch");
    QDir().mkpath(folder);
    const struct {
        const char* threshold;
        int files;
    } cases[] = {{"1000000", 0}, {"0", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.threshold);
        DialogScript::reset();
        DialogScript::set_active(true);
        DialogScript::push_folder(folder);
        child<QLineEdit>(window, "statement_threshold")->setText(c.threshold);
        QTest::mouseClick(child<QPushButton>(window, "statement_batch"), Qt::LeftButton);
        // The batch is still running when the click returns, so the bar shows already.
        EXPECT_TRUE(child<QProgressBar>(window, "statement_batch_progress")->isVisibleTo(window));
        // The closing message marks the end of the batch. Waiting keeps the event loop turning,
        // for at most 60 seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !DialogScript::messages().isEmpty(); }, 60000));
        EXPECT_EQ(DialogScript::messages().front().kind, DialogKind::Information);
        EXPECT_EQ(QDir(folder).entryList({"*.pdf"}, QDir::Files).size(), c.files);
        EXPECT_FALSE(child<QProgressBar>(window, "statement_batch_progress")->isVisibleTo(window));
    }
}

TEST_F(StatementWindowTest, AnUnknownContractOpensNoWindow) {
    EXPECT_EQ(show_statement_window(parent_.get(), 404), nullptr);
    // Stops the test on an empty list, on which front() would be invalid.
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages().front().kind, DialogKind::Warning);
}

TEST_F(StatementWindowTest, TheContractHistoryOpensTheSelectedContractsStatement) {
    QWidget* history = show_contract_history(parent_.get(), 1);
    ASSERT_NE(history, nullptr);
    auto* table = history->findChild<QTreeWidget*>("history_table");
    ASSERT_NE(table, nullptr);
    // The button acts on the current row, here the second one.
    table->setCurrentItem(table->topLevelItem(1));
    QTest::mouseClick(child<QPushButton>(history, "history_statement_button"), Qt::LeftButton);
    // Searching under the history window also proves that the statement was opened as its child.
    QWidget* statement = history->findChild<QWidget*>("statement_window");
    ASSERT_NE(statement, nullptr);
    EXPECT_TRUE(statement->windowTitle().contains("Μαρία Παππά"));
}

}  // namespace
