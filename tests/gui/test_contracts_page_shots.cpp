// Screenshots of the contracts page for a visual check, in Greek and English.
// Not part of the normal run: start it with
//   zelvanor_gui_shots --gtest_also_run_disabled_tests --gtest_filter='*ContractsPageShots*'
// and the PNG files land in the shots folder of the source tree.
#include "app/dialogs.h"
#include "app/sidebar_row.h"
#include "database/settings.h"
#include "app/startup.h"
#include "app/main_window.h"
#include "database/clock.h"
#include "core/contract_form_rules.h"
#include "database/dates.h"
#include "core/translation.h"
#include "core/widgets/date_entry.h"
#include "database/charges.h"
#include "database/paths.h"
#include "languages/language.h"
#include "screens/contract_history.h"
#include "screens/contracts_page.h"
#include "support/fixtures.h"
#include "support/page_test.h"
#include "support/test_support.h"
#include "shots_folder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

class ContractsPageShots : public DataStoreTest {
protected:
    void TearDown() override {
        set_language("el");
        DataStoreTest::TearDown();
    }
    static QString folder() { return shots_folder(); }
    static void save(QWidget* widget, const QString& name) {
        QApplication::processEvents();
        widget->grab().save(QDir(folder()).filePath(name + ".png"));
    }
};

TEST_F(ContractsPageShots, DISABLED_Pages) {
    install_translation_hooks();
    // A small generated portfolio, so the list and the history window show
    // what a real landlord's records look like.
    use_generated_portfolio(data_dir(), 40);
    const QDate today(2026, 12, 15);
    set_clock(QDateTime(today, QTime(10, 0)));
    // The form is filled for the first property and tenant; the extension is
    // shown on the latest ended contract with readable dates and whole
    // deposit months.
    const qint64 first_property = 1;
    const qint64 first_tenant = 1;
    const QVariant ended = db_value(
        "SELECT id FROM contracts WHERE end_date GLOB '[0-3][0-9]/[01][0-9]/[0-9][0-9][0-9][0-9]' "
        "AND substr(end_date, 7, 4) || substr(end_date, 4, 2) || substr(end_date, 1, 2) < '20261215' "
        "AND start_date GLOB '[0-3][0-9]/[01][0-9]/[0-9][0-9][0-9][0-9]' "
        // The page keeps deposit months whole; the generator also writes
        // half months, as older files may hold, which the extension would
        // carry into a form the page then refuses to save.
        "AND deposit_months = CAST(deposit_months AS INTEGER) "
        "ORDER BY substr(end_date, 7, 4) || substr(end_date, 4, 2) || substr(end_date, 1, 2) DESC LIMIT 1");
    ASSERT_TRUE(ended.isValid());
    const qint64 expired = ended.toLongLong();
    auto stored = [&](const char* column) {
        return db_value(QString("SELECT %1 FROM contracts WHERE id = %2").arg(column).arg(expired));
    };
    const qint64 expired_property = stored("property_id").toLongLong();
    const QString expired_code =
        db_value(QString("SELECT code FROM properties WHERE id = %1").arg(expired_property)).toString();
    const QDate expired_end = parse_stored_date(stored("end_date").toString());
    const double expired_rent = stored("monthly_rent").toDouble();
    const double expired_months = stored("deposit_months").toDouble();
    const qint64 last_generated = db_value("SELECT MAX(id) FROM contracts").toLongLong();

    for (const QString language : {"el", "en"}) {
        set_language(language);
        QWidget area;
        area.resize(1200, 800);
        show_contracts(&area);
        area.show();
        auto* page = area.findChild<ContractsPage*>();
        ASSERT_TRUE(page);
        auto* scroll = area.findChild<QScrollArea*>("contract_form_scroll");
        save(&area, "contracts_list_" + language);

        // The form for each increase type, scrolled to its box.
        const QStringList codes = increase_type_codes();
        for (const QString& code : codes) {
            page->clear_form();
            page->choose_property(first_property);
            page->choose_tenant(first_tenant);
            area.findChild<DateEntry*>("start_date")->setText("01/03/2025");
            area.findChild<DateEntry*>("end_date")->setText("28/02/2028");
            area.findChild<QLineEdit*>("rent_entry")->setText("650");
            auto* combo = area.findChild<QComboBox*>("increase_type_combo");
            combo->setCurrentIndex(combo->findData(code));
            if (code == "percentage" || code == "fixed_amount")
                area.findChild<QLineEdit*>("increase_value_entry")->setText(code == "percentage" ? "3" : "20");
            if (code == "scheduled") {
                auto* rent = area.findChild<QLineEdit*>("year_rent_entry");
                for (const char* amount : {"650", "680", "710"}) {
                    rent->setText(amount);
                    page->add_year();
                }
            }
            QApplication::processEvents();
            scroll->ensureWidgetVisible(combo, 0, 10);
            save(&area, "contracts_form_" + code + "_" + language);
            // The whole form column, whatever the window's height.
            save(area.findChild<QWidget*>("contract_form_inner"), "contracts_form_full_" + code + "_" + language);
        }

        // The extension of the expired contract: the question as a message
        // box with the page's own text, and the form after it.
        page->load_contract(expired);
        save(&area, "contracts_edit_" + language);
        const ExtensionDates dates = extension_dates(expired_end);
        const ExtensionDeposit deposit =
            extension_deposit(expired_rent, expired_months, get_contract_deposit_status(expired).paid);
        QMessageBox question(QMessageBox::Question, tr_text("Επέκταση Συμφωνητικού"),
                             extension_question_text(dates, deposit, "€"), QMessageBox::Yes | QMessageBox::No);
        question.show();
        save(&question, "contracts_extension_question_" + language);
        question.hide();
        {
            ScopedDialogScript script;
            DialogScript::push_yes();
            page->extend_contract();
        }
        scroll->verticalScrollBar()->setValue(0);
        save(&area, "contracts_extension_form_" + language);

        // Saved, the extension is a second contract of the same property and
        // tenant; the history window of the property lists both.
        {
            ScopedDialogScript script;
            ASSERT_TRUE(page->save_contract());
        }
        save(&area, "contracts_after_extension_" + language);
        QWidget* history = show_contract_history(&area, expired_property, std::nullopt, expired_code);
        ASSERT_TRUE(history);
        history->show();
        save(history, "contracts_history_after_extension_" + language);
        history->close();
        const QString copy = QDir(folder()).filePath("contracts_shots_" + language + ".db");
        QFile::remove(copy);
        QFile::copy(DATABASE_FILE(), copy);
        exec(QString("DELETE FROM contracts WHERE id > %1").arg(last_generated));
    }
}

// The whole window at 1366x768 on the contracts page with a contract loaded
// whose property has an 80-character address.
TEST_F(ContractsPageShots, DISABLED_WindowAt1366x768) {
    set_clock(QDateTime(QDate(2025, 6, 15), QTime(10, 0)));
    const qint64 property = insert_property(
        "ΚΤ-0001", {{"address", "Λεωφόρος Βασιλίσσης Σοφίας και Ηρώδου Αττικού 123, Κολωνάκι, Αθήνα 10674 Ελλάς"}});
    const qint64 tenant = insert_tenant("Αικατερίνη Χατζηκωνσταντίνου", {{"company_name", "Ακίνητα Αττικής ΑΕ"}});
    const qint64 id = insert_contract(property, tenant, {{"start_date", "01/03/2024"}, {"end_date", "28/02/2027"},
                                                         {"monthly_rent", 850.0}, {"increase_type", "percentage"},
                                                         {"increase_value", 3.0}, {"digital_duty_enabled", 1}});
    // With the clock at 15/06/2025 this contract has not begun yet, while the one above, from
    // 01/03/2024 to 28/02/2027, is running.
    insert_contract(insert_property("Β-12", {{"address", "Τσιμισκή 40, Θεσσαλονίκη"}}), insert_tenant("John Doe"),
                    {{"start_date", "01/09/2025"}, {"end_date", "31/08/2028"}, {"monthly_rent", 600.0}});
    for (const QString language : {"el", "en"}) {
        // The language goes in through the stored setting and must be there before start_zelvanor
        // runs; this test does not call set_language itself.
        set_setting("language", language);
        StartupOptions options;
        options.program_folder = data_dir();
        options.show_splash = false;
        options.maximise = false;
        // One hour in milliseconds, 3,600,000, which is far longer than the pictures take.
        options.expiry_delay_ms = 3600 * 1000;
        QString error;
        auto window = start_zelvanor(*static_cast<QApplication*>(QCoreApplication::instance()), options, &error);
        ASSERT_TRUE(window) << error.toStdString();
        window->resize(1366, 768);
        // Index 3 is the fourth menu row and has to lead to the contracts page. If the menu order
        // changes, this index must follow, or the page lookup below may fail.
        QTest::mouseClick(window->menu_rows().at(3), Qt::LeftButton);
        QApplication::processEvents();
        auto* page = window->findChild<ContractsPage*>();
        ASSERT_TRUE(page);
        page->load_contract(id);
        save(window.get(), "contracts_window_1366x768_" + language);
        auto* scroll = window->findChild<QScrollArea*>("contract_form_scroll");
        // Half of the scroll range shows the middle part of the form, which the picture taken at
        // the top may cut off.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() / 2);
        save(window.get(), "contracts_window_1366x768_scrolled_" + language);
    }
}

}  // namespace
