// Screenshots of the tenant statement window and of the contract form's rent
// schedule, in Greek and English at 1366x768 and 1920x1080, with the times of
// a schedule keystroke printed. Not part of the normal run: start it with
//   zelvanor_gui_shots --gtest_also_run_disabled_tests --gtest_filter='*StatementShots*'
// and the PNG files land in the shots folder of the source tree.
#include "app/dialogs.h"
#include "app/main_window.h"
#include "core/translation.h"
#include "database/clock.h"
#include "languages/language.h"
#include "screens/contracts_page.h"
#include "screens/statement_window.h"
#include "support/fixtures.h"
#include "support/page_test.h"
#include "support/test_support.h"
#include "shots_folder.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <cstdio>
#include <ctime>

namespace {

double thread_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1.0e6;
}

class StatementShots : public DataStoreTest {
protected:
    void TearDown() override {
        set_language("el");
        DataStoreTest::TearDown();
    }
};

TEST_F(StatementShots, DISABLED_StatementWindowAndRentSchedule) {
    install_translation_hooks();
    ScopedDialogScript dialogs;
    use_generated_portfolio(data_dir(), 1000);
    set_clock(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    // A current contract of a tenancy with renewals and payments, and one
    // running ten years for the keystroke timing.
    const qint64 contract = db_value(
        "SELECT c.id FROM contracts c JOIN payments p ON p.contract_id = c.id "
        "WHERE substr(c.end_date, 7, 4) >= '2027' GROUP BY c.id ORDER BY COUNT(*) DESC LIMIT 1").toLongLong();
    ASSERT_GT(contract, 0);
    const QString folder = shots_folder();

    for (const QString language : {"el", "en"}) {
        set_language(language);
        MainWindow window;
        window.show();
        for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
            const QString suffix = QString("%1_%2x%3").arg(language).arg(size.width()).arg(size.height());
            window.setMinimumSize(0, 0);
            window.resize(size);
            window.open_named_page("contracts");
            // The page left behind goes first, so that the search finds the new one.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
            auto* page = window.content_area()->findChild<ContractsPage*>();
            ASSERT_TRUE(page);
            ASSERT_TRUE(page->load_contract(contract));
            auto* rent = page->findChild<QLineEdit*>("rent_entry");
            const QString old_rent = rent->text();
            rent->selectAll();
            const double cpu_start = thread_cpu_ms();
            QTest::keyClicks(rent, "7");
            QTest::keyClicks(rent, "20");
            const double per_key = (thread_cpu_ms() - cpu_start) / 3.0;
            std::printf("%s: schedule of %zu months, %.2f ms processor per keystroke (was %s)\n",
                        qPrintable(suffix), page->rent_schedule().months.size(), per_key, qPrintable(old_rent));
            auto* scroll = page->findChild<QScrollArea*>("contract_form_scroll");
            scroll->ensureWidgetVisible(page->findChild<QWidget*>("rent_schedule_panel"), 0, 0);
            QApplication::processEvents();
            window.grab().save(QDir(folder).filePath("rent_schedule_" + suffix + ".png"));
            // The same panel for the terms not yet complete.
            page->clear_form();
            scroll->ensureWidgetVisible(page->findChild<QWidget*>("rent_schedule_panel"), 0, 0);
            QApplication::processEvents();
            page->findChild<QWidget*>("rent_schedule_panel")
                ->grab()
                .save(QDir(folder).filePath("rent_schedule_missing_" + suffix + ".png"));

            QWidget* statement = show_statement_window(&window, contract);
            ASSERT_TRUE(statement);
            statement->resize(size);
            QApplication::processEvents();
            statement->grab().save(QDir(folder).filePath("statement_" + suffix + ".png"));
            statement->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

}  // namespace
