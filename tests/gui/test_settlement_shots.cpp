// Screenshots of the deposit's windows (the ledger and the move-out
// settlement), the held amount on the contract form, the reminders' ended
// tenancies and the settlement PDF, in Greek and English at two screen
// sizes, for a visual check. Not part of the normal run: start it with
//   zelvanor_gui_shots --gtest_also_run_disabled_tests --gtest_filter='SettlementShots.*'
// The files go to ZELVANOR_SHOTS_DIR, or the shots folder of the source tree.
#include "app/main_window.h"
#include "app/page_work.h"
#include "app/startup.h"
#include "app/table_view.h"
#include "core/deposit_ledger.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/paths.h"
#include "database/schema.h"
#include "database/settings.h"
#include "languages/language.h"
#include "screens/contracts_page.h"
#include "screens/deposit_windows.h"
#include "support/fixtures.h"
#include "shots_folder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTime>
#include <gtest/gtest.h>

namespace {

// A tenancy of two contracts (the second a renewal at a higher rent, the
// deposit topped up after it) that ended on 31/10/2026 with two months open,
// and a second ended tenancy with its deposit still held.
qint64 make_up_tenancies() {
    // The first property and tenant are shared by both contracts below, which is what makes the
    // second contract a renewal and not a tenancy of its own.
    const qint64 property = insert_property("Z1", {{"address", "Ερμού 12, Αθήνα"}});
    const qint64 tenant = insert_tenant("Μαρία Παπαδάκη", {{"tax_number", "123456789"}});
    insert_contract(property, tenant, {{"start_date", "01/11/2022"}, {"end_date", "31/10/2024"},
                                       {"monthly_rent", 600.0}, {"deposit_months", 2}, {"deposit_paid", 1200.0}});
    // This contract asks for two months of deposit, 2 x 650 = 1300, but names no deposit_paid. The
    // 1200 came in with the first contract, and the top-up of 100 further down closes the gap.
    const qint64 renewal = insert_contract(property, tenant, {{"start_date", "01/11/2024"},
                                                             {"end_date", "31/10/2026"}, {"monthly_rent", 650.0},
                                                             {"deposit_months", 2}});
    // Pays 11/2022 to 08/2026 and stops there, so 09/2026 and 10/2026 stay open for the settlement
    // to show. Months before 11/2024 go to the first contract at 600, later ones to the renewal at
    // 650. The id renewal - 1 holds only while the two contracts are inserted directly one after
    // the other.
    for (QDate m(2022, 11, 1); m <= QDate(2026, 8, 1); m = m.addMonths(1))
        insert_payment(m < QDate(2024, 11, 1) ? renewal - 1 : renewal, m.toString("MM/yyyy"),
                       m < QDate(2024, 11, 1) ? 600.0 : 650.0);
    SQLite::Database db = get_connection();
    WriteTransaction tx(db);
    StoredDepositMovement top_up;
    // Booked on the renewal, while the 1200 sits on the first contract, so the ledger has to bring
    // together money from both contracts of the tenancy.
    top_up.contract_id = renewal;
    top_up.movement_type = MOVEMENT_TOP_UP;
    top_up.movement_date = "05/11/2024";
    top_up.amount = 100.0;
    top_up.notes = "Συμπλήρωση μετά την ανανέωση";
    add_deposit_movement(db, top_up);
    // The top-up is committed before the insert helpers below run, since they are not handed this
    // transaction.
    tx.commit();

    // All six months of this tenancy are paid and no deposit movement is added, so the 420 is the
    // only thing left to settle.
    const qint64 other = insert_contract(insert_property("Z2", {{"address", "Tsimiski 6, Thessaloniki"}}),
                                         insert_tenant("John Doe"),
                                         {{"start_date", "01/01/2026"}, {"end_date", "30/06/2026"},
                                          {"monthly_rent", 420.0}, {"deposit_paid", 420.0}});
    for (int m = 1; m <= 6; ++m) insert_payment(other, QString("%1/2026").arg(m, 2, 10, QChar('0')), 420.0);
    return renewal;
}

// The data is made once; each language then gets its own main window, and each size four PNG
// files: 2 x 2 x 4 = 16 pictures, plus one PDF per language.
TEST(SettlementShots, DISABLED_LedgerSettlementRemindersAndPdf) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Fixed before any data is made, so that the pictures don't depend on the day of the run. The
    // main tenancy ended 45 days before this date.
    set_clock(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    use_generated_portfolio(dir.path(), 60, 7, QDate(2026, 12, 15));
    create_database();
    const qint64 contract = make_up_tenancies();
    const QString out = shots_folder();

    for (const QString language : {"el", "en"}) {
        // Stored before the program starts, because nothing in this loop calls set_language: the
        // new window has to take its language from the settings.
        set_setting("language", language);
        set_setting("owner_name", language == "el" ? "Γιώργος Παππάς" : "George Pappas");
        StartupOptions options;
        options.program_folder = dir.path();
        options.show_splash = false;
        options.maximise = false;
        QString error;
        auto* app = static_cast<QApplication*>(QCoreApplication::instance());
        // Owned by the loop body, so the Greek window is destroyed before the English one starts
        // on the same folder.
        std::unique_ptr<MainWindow> window = start_zelvanor(*app, options, &error);
        ASSERT_TRUE(window) << error.toStdString();
        for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
            const QString suffix = QString("%1_%2x%3").arg(language).arg(size.width()).arg(size.height());
            // Qt doesn't resize a widget below its minimum size; without this a larger minimum
            // would win over 1366x768 and the picture would not match its file name.
            window->setMinimumSize(0, 0);
            window->resize(size);
            window->open_named_page("reminders");
            ASSERT_TRUE(wait_for_page_work());
            // A widget handed to deleteLater stays in the tree until this event is delivered, and
            // processEvents alone doesn't deliver it here. findChild could otherwise return part
            // of a page that was already replaced.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
            auto* scroll = window->content_area()->findChild<QScrollArea*>("reminders_page");
            ASSERT_TRUE(scroll);
            auto* settle = window->content_area()->findChild<DataTableView*>("settle_table");
            ASSERT_TRUE(settle);
            // The margin of 200 pixels brings some of the surroundings of the table into the
            // picture too.
            scroll->ensureWidgetVisible(settle, 0, 200);
            QApplication::processEvents();
            window->grab().save(QDir(out).filePath("settle_reminders_" + suffix + ".png"));

            window->open_named_page("contracts");
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
            auto* page = window->content_area()->findChild<ContractsPage*>();
            ASSERT_TRUE(page);
            ASSERT_TRUE(page->load_contract(contract));
            // Both lookups may come back null; the picture is then taken without scrolling and the
            // run goes on.
            if (auto* box = page->findChild<QWidget*>("deposit_box")) {
                if (auto* form = page->findChild<QScrollArea*>("contract_form_scroll")) form->ensureWidgetVisible(box);
            }
            QApplication::processEvents();
            window->grab().save(QDir(out).filePath("settle_contract_form_" + suffix + ".png"));

            // The windows at a size that fits the screen.
            const QSize dialog = size.width() < 1900 ? QSize(1000, 720) : QSize(1200, 860);
            // Both windows live on the stack with the main window as parent. They go out of scope
            // first, so the parent never deletes them a second time.
            DepositLedgerWindow ledger(contract, window.get());
            // Smaller than the settlement window: 860x600 on the small screen, 1060x740 on the
            // large one.
            ledger.resize(dialog.width() - 140, dialog.height() - 120);
            ledger.show();
            QApplication::processEvents();
            ledger.grab().save(QDir(out).filePath("settle_ledger_" + suffix + ".png"));
            ledger.close();

            SettlementWindow settlement(contract, window.get());
            settlement.resize(dialog);
            // Chosen by its code and not by its text, so the same line works in both languages.
            settlement.reason_combo()->setCurrentIndex(settlement.reason_combo()->findData(DEDUCTION_REPAIRS));
            settlement.deduction_amount()->setText("180");
            settlement.deduction_notes()->setText(language == "el" ? "Βάψιμο σαλονιού" : "Living room paint");
            settlement.add_deduction();
            settlement.reason_combo()->setCurrentIndex(settlement.reason_combo()->findData(DEDUCTION_CLEANING));
            settlement.deduction_amount()->setText("60");
            settlement.add_deduction();
            // confirm() is never called in this test, so the deductions of 180 and 60 are not
            // recorded and the next size and language start from the same deposit.
            settlement.show();
            QApplication::processEvents();
            settlement.grab().save(QDir(out).filePath("settle_window_" + suffix + ".png"));
            // The PDF's name carries only the language, so one size is enough to make it.
            if (size.width() == 1366) {
                const QString pdf = settlement.make_pdf();
                ASSERT_FALSE(pdf.isEmpty());
                // QFile::copy doesn't overwrite, so without the removal a file from an earlier run
                // would stay in place.
                QFile::remove(QDir(out).filePath("settle_pdf_" + language + ".pdf"));
                QFile::copy(pdf, QDir(out).filePath("settle_pdf_" + language + ".pdf"));
            }
            settlement.close();
        }
    }
    // Language and clock are shared by the whole process and go back to their usual state for the
    // tests that follow.
    set_language("el");
    reset_clock();
}

}  // namespace
