// The contract-history window: refusal without a record, time order, status
// colours, the light-blue rows with files, the rent in the chosen currency, and
// opening a contract's files with or without the contract_files table.
#include "app/desktop_services.h"
#include "app/dialogs.h"
#include "app/table_look.h"
#include "core/translation.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/schema.h"
#include "database/settings.h"
#include "languages/language.h"
#include "screens/contract_history.h"
#include "screens/properties_page.h"
#include "screens/tenants_page.h"
#include "support/fixtures.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// A failed ASSERT leaves just this helper, not the test that called it, and gtest allows it only
// in functions returning void. QFile creates no folders, so the caller makes the target folder
// first. The three bytes written are never read back; the tests here look at whether the file
// exists.
void write_file(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("pdf");
}

class ContractHistoryTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        install_translation_hooks();
        // The statuses are worked out against this fixed day. With 15/06/2025 as today, a contract
        // that ended on 31/12/2021 has expired, one starting on 01/07/2025 lies ahead, and one
        // starting on 15/06/2025 is already active.
        set_clock(QDateTime(QDate(2025, 6, 15), QTime(10, 0)));
        parent_ = std::make_unique<QWidget>();
    }
    void TearDown() override {
        parent_.reset();  // takes its history windows with it
        // The language outlives a single test. The tests that never call set_language compare
        // Greek texts, so one that switched to English has to switch back here.
        set_language("el");
        DataStoreTest::TearDown();
    }
    static void new_messages() {
        DialogScript::reset();
        DialogScript::set_active(true);
    }
    ScopedDialogScript script_;
    ScopedRecordingDesktop desktop_;
    // Declared last, so it would be destroyed before the dialog script and the recording desktop
    // even without the reset in TearDown.
    std::unique_ptr<QWidget> parent_;
};

TEST_F(ContractHistoryTest, WithoutARecordLoadedTheButtonsWarnAndOpenNoWindow) {
    set_language("en");
    show_properties(parent_.get());
    parent_->findChild<QPushButton*>("history_button")->click();
    // Both pages name their button history_button. A separate parent for the tenants page makes
    // findChild return the tenants button and not the first page's one again.
    QWidget tenants_area;
    show_tenants(&tenants_area);
    tenants_area.findChild<QPushButton*>("history_button")->click();
    // The third way in: a direct call with neither a property nor a tenant id. It gives the same
    // warning as the two buttons and returns null.
    EXPECT_EQ(show_contract_history(parent_.get()), nullptr);
    const auto shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 3);
    for (const auto& record : shown) {
        EXPECT_EQ(record.kind, DialogKind::Warning);
        EXPECT_EQ(record.title, "Contract History");
        EXPECT_EQ(record.text, "Select a record from the list first.");
    }
    // The button clicks hand no pointer back to the test, so a search by object name is what shows
    // that no window was made under this parent.
    EXPECT_EQ(parent_->findChild<QWidget*>("contract_history_window"), nullptr);
}

TEST_F(ContractHistoryTest, APropertysContractsAreListedByStartWithStatusColoursFilesAndTheChosenCurrency) {
    set_setting("currency", "USD");  // the rent column shows the chosen currency
    const qint64 property = insert_property("Α1");
    const qint64 maria = insert_tenant("Μαρία");
    const qint64 nikos = insert_tenant("Νίκος");
    // Entered out of order.
    insert_contract(property, nikos, {{"start_date", "01/07/2025"}, {"end_date", "30/06/2028"}, {"monthly_rent", 650.0}});
    // Added second but with the earliest start, so it has to come out as row 0. Its
    // attachment_path alone is enough to mark the row as having files; no contract_files row is
    // involved.
    insert_contract(property, maria,
                    {{"start_date", "01/01/2020"}, {"end_date", "31/12/2021"}, {"monthly_rent", 480.5},
                     {"attachment_path", "contracts_files/old.pdf"}});
    // Month 13 makes the end date unreadable. The row must still be listed in its place by start
    // date, with the end shown as stored and "?" as its status. No rent is given here, so the
    // fixture's own 500 appears as "500,00 $".
    insert_contract(property, nikos, {{"start_date", "01/01/2022"}, {"end_date", "31/13/2024"}});
    // Maria also rents here, so a list filtered by tenant or not filtered at all would show a
    // fourth row.
    insert_contract(insert_property("Β2"), maria);  // another property's contract

    QWidget* window = show_contract_history(parent_.get(), property, std::nullopt, "Α1");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Ιστορικό Συμφωνητικών — Α1");
    // The window has a parent that owns and deletes it, yet it must stand on its own on the screen
    // and leave the main window usable.
    EXPECT_TRUE(window->isWindow());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->size(), QSize(760, 420));
    auto* table = window->findChild<DataTable*>("history_table");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->topLevelItemCount(), 3);
    // Seen from a property, the second column names the other party, the tenant. The tenant's view
    // puts the property in the same column.
    EXPECT_EQ(table->headerItem()->text(1), "Ενοικιαστής");

    struct Row {
        const char *period, *other, *rent, *status, *files;
        const char* foreground;  // empty: the default colour
        bool blue;
    };
    const Row expected[] = {
        {"01/01/2020 — 31/12/2021", "Μαρία", "480,50 $", "Ληγμένο", "📎 Αρχείο", "#6b7280", true},
        {"01/01/2022 — 31/13/2024", "Νίκος", "500,00 $", "?", "—", "", false},
        {"01/07/2025 — 30/06/2028", "Νίκος", "650,00 $", "Μελλοντικό", "—", "#2563eb", false},
    };
    // The row with the "?" status has no colour of its own, so it supplies the default. The check
    // after the loop that the expired grey differs from this default keeps the colour comparison
    // meaningful.
    const QColor default_foreground = table->row_foreground(table->topLevelItem(1));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QTreeWidgetItem* row = table->topLevelItem(i);
        EXPECT_EQ(row->text(0), expected[i].period);
        EXPECT_EQ(row->text(1), expected[i].other);
        EXPECT_EQ(row->text(2), expected[i].rent);
        EXPECT_EQ(row->text(3), expected[i].status);
        EXPECT_EQ(row->text(4), expected[i].files);
        // An empty string has the terminating zero as its first character, so the row without a
        // status colour skips this check.
        if (expected[i].foreground[0]) {
            EXPECT_EQ(table->row_foreground(row), QColor(expected[i].foreground));
        }
        // Comparing two booleans tests both directions: the row with a file must be light blue and
        // the other two must not be.
        EXPECT_EQ(table->row_background(row) == QColor("#eff6ff"), expected[i].blue);
    }
    EXPECT_NE(QColor("#6b7280"), default_foreground);
    auto* footer = window->findChild<QLabel*>("history_footer");
    ASSERT_NE(footer, nullptr);
    EXPECT_TRUE(footer->text().startsWith("Σύνολο συμφωνητικών: 3  •  📎")) << footer->text().toStdString();
}

TEST_F(ContractHistoryTest, ActiveRowsAreGreenAndATenantsViewNamesProperties) {
    set_language("en");
    const qint64 tenant = insert_tenant("Μαρία");
    // The start equals the fixed clock's day, so this also pins that a contract counts as active
    // from its first day on.
    insert_contract(insert_property("Α1", {{"address", "Ερμού 5"}}), tenant,
                    {{"start_date", "15/06/2025"}, {"end_date", "14/06/2028"}});
    // An empty label leaves the title without the dash and the name that otherwise follow it.
    QWidget* window = show_contract_history(parent_.get(), std::nullopt, tenant, "");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Contract History");
    auto* table = window->findChild<DataTable*>("history_table");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->headerItem()->text(1), "Ακίνητο");  // the heading translates as it is drawn
    ASSERT_EQ(table->topLevelItemCount(), 1);
    // The property is named by its address here, not by its code Α1.
    EXPECT_EQ(table->topLevelItem(0)->text(1), "Ερμού 5");
    EXPECT_EQ(table->topLevelItem(0)->text(3), "Active");
    EXPECT_EQ(table->row_foreground(table->topLevelItem(0)), QColor("#15803d"));
}

TEST_F(ContractHistoryTest, InEnglishTheTypedLabelStaysAsTypedAndTheFixedTextsAreEnglish) {
    set_language("en");
    const qint64 tenant = insert_tenant("Μαρία Παπαδοπούλου");
    insert_contract(insert_property("Α1"), tenant, {{"start_date", "15/06/2025"}, {"end_date", "14/06/2028"}});
    QWidget* window = show_contract_history(parent_.get(), std::nullopt, tenant, "Μαρία Παπαδοπούλου");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Contract History — Μαρία Παπαδοπούλου");
    EXPECT_EQ(window->findChild<QLabel*>("history_heading")->text(), window->windowTitle());
    for (const char* name : {"history_band", "history_footer"}) {
        SCOPED_TRACE(name);
        const QString text = window->findChild<QLabel*>(name)->text();
        // The two ranges are the Unicode blocks for Greek and for Greek with ancient accents. One
        // untranslated letter in the band or the footer fails the test, while the heading may keep
        // the Greek name because it was passed in as data.
        EXPECT_FALSE(text.contains(QRegularExpression("[\\x{0370}-\\x{03FF}\\x{1F00}-\\x{1FFF}]")))
            << text.toStdString();
    }
}

TEST_F(ContractHistoryTest, WithoutContractsOnlyTheEmptyLineShows) {
    QWidget* window = show_contract_history(parent_.get(), insert_property("Α1"), std::nullopt, "Α1");
    ASSERT_NE(window, nullptr);
    // Without a name, findChild matches any table in the window, so this shows that no table is
    // built at all, not even an empty one.
    EXPECT_EQ(window->findChild<DataTable*>(), nullptr);
    auto* empty = window->findChild<QLabel*>("history_empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), "Δεν υπάρχουν καταχωρημένα συμφωνητικά ακόμα.");
}

TEST_F(ContractHistoryTest, DoubleClickOpensTheFilesThatExistAndSaysWhenThereAreNone) {
    const QString folder = QDir(data_dir()).filePath("contracts_files");
    QDir().mkpath(folder);
    write_file(QDir(folder).filePath("legacy.pdf"));
    write_file(QDir(folder).filePath("present.pdf"));
    const qint64 property = insert_property("Α1");
    const qint64 tenant = insert_tenant("Μαρία");
    const qint64 legacy_only =
        insert_contract(property, tenant, {{"start_date", "01/01/2020"}, {"attachment_path", "contracts_files/legacy.pdf"}});
    const qint64 none = insert_contract(property, tenant, {{"start_date", "01/01/2021"}});
    const qint64 both_missing = insert_contract(property, tenant, {{"start_date", "01/01/2022"}});
    const qint64 one_present = insert_contract(property, tenant, {{"start_date", "01/01/2023"}});

    // Each call opens a new window, so it reads the contracts and files as they are at that
    // moment. The row is found by the contract id stored with it, not by its position, and the
    // signal is emitted directly in place of a real mouse double-click.
    auto double_click = [&](qint64 contract_id) {
        QWidget* window = show_contract_history(parent_.get(), property, std::nullopt, "Α1");
        auto* table = window->findChild<DataTable*>("history_table");
        for (int i = 0; i < table->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = table->topLevelItem(i);
            if (DataTable::row_data(row).toLongLong() != contract_id) continue;
            table->setCurrentItem(row);
            emit table->itemDoubleClicked(row, 0);
        }
        window->close();
    };

    // Before the contracts page has run there is no contract_files table:
    // only the legacy attachment counts and opens.
    double_click(legacy_only);
    ASSERT_EQ(desktop_->calls.size(), 1);
    EXPECT_EQ(desktop_->calls[0].target, QDir(folder).filePath("legacy.pdf"));
    EXPECT_TRUE(DialogScript::messages().isEmpty());

    // This has to come before the inserts below, which need the contract_files table.
    ensure_database();
    insert_row("contract_files", {{"contract_id", both_missing}, {"file_path", "contracts_files/gone1.pdf"}});
    insert_row("contract_files", {{"contract_id", both_missing}, {"file_path", "contracts_files/gone2.pdf"}});
    // One file of this contract is gone and one exists. The missing one is passed over without a
    // message as long as another can be opened.
    insert_row("contract_files", {{"contract_id", one_present}, {"file_path", "contracts_files/gone3.pdf"}});
    insert_row("contract_files", {{"contract_id", one_present}, {"file_path", "contracts_files/present.pdf"}});

    // Drops the call recorded for the legacy file, so that index 0 below is the new one.
    desktop_->calls.clear();
    double_click(one_present);
    ASSERT_EQ(desktop_->calls.size(), 1);
    EXPECT_EQ(desktop_->calls[0].target, QDir(folder).filePath("present.pdf"));
    EXPECT_TRUE(DialogScript::messages().isEmpty());

    set_language("en");
    // Two different answers: rows whose files are gone give a warning, while a contract with no
    // files at all gives plain information. Neither reaches the desktop, so the recorded calls
    // stay at one.
    double_click(both_missing);
    double_click(none);
    const auto shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].kind, DialogKind::Warning);
    EXPECT_EQ(shown[0].title, "Attached files");
    EXPECT_EQ(shown[0].text, "The files were not found on disk.");
    EXPECT_EQ(shown[1].kind, DialogKind::Information);
    EXPECT_EQ(shown[1].text, "There are no attached files for this contract.");
    EXPECT_EQ(desktop_->calls.size(), 1);
}

TEST_F(ContractHistoryTest, ThePropertyPageOpensTheWindowForTheLoadedPropertyWithItsTypedCode) {
    const qint64 property = insert_property("Α1");
    insert_contract(property, insert_tenant("Μαρία"));
    show_properties(parent_.get());
    auto* page = parent_->findChild<PropertiesPage*>();
    page->load_property(property);
    // The title takes its label from the field as it stands in the form, not from the stored code
    // Α1. With the field empty it falls back to the general word for a property, while the rows
    // still come from the loaded id.
    parent_->findChild<QLineEdit*>("code")->setText("");
    page->open_history();
    auto* window = parent_->findChild<QWidget*>("contract_history_window");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Ιστορικό Συμφωνητικών — Ακίνητο");
    EXPECT_EQ(window->findChild<DataTable*>()->topLevelItemCount(), 1);
}

}  // namespace
