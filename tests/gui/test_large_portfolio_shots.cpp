// Screenshots of the pages that read off the interface thread, on the
// generated 10,000-contract portfolio: the payments page, the dashboard and
// the reminders (reached from an emptied area, as the sidebar leaves it) with
// their busy bar just after the click and with their data in, in both
// languages, at 1366x768 and 1920x1080:
//   zelvanor_gui_shots --gtest_also_run_disabled_tests --gtest_filter='*LargePortfolioShots*'
// The PNG files land in the shots folder of the source tree.
#include "app/page_area.h"
#include "app/page_work.h"
#include "database/clock.h"
#include "languages/language.h"
#include "screens/dashboard_page.h"
#include "screens/payments_page.h"
#include "screens/reminders_page.h"
#include "support/fixtures.h"
#include "support/page_test.h"
#include "shots_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QSize>

namespace {

class LargePortfolioShots : public PageTest {};

TEST_F(LargePortfolioShots, DISABLED_BusyAndLoaded) {
    use_generated_portfolio(data_dir(), 10000);
    set_clock(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    const QString folder = shots_folder();
    const struct Page {
        const char* name;
        std::function<void()> open;
    } pages[] = {
        {"payments", [this] { show_payments(area_.get()); }},
        {"dashboard", [this] { show_dashboard(area_.get(), [](const QString&) {}); }},
        {"reminders",
         [this] {
             clear_page_area(area_.get());
             show_reminders(area_.get());
         }},
    };
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        area_->resize(size);
        const QString suffix = QStringLiteral("_%1x%2").arg(size.width()).arg(size.height());
        for (const QString language : {"el", "en"}) {
            set_language(language);
            for (const Page& page : pages) {
                page.open();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                area_->show();
                QApplication::processEvents();
                const QString stem = QString("large_") + page.name + "_" + language + suffix;
                area_->grab().save(QDir(folder).filePath(stem + "_busy.png"));
                ASSERT_TRUE(wait_for_page_work());
                QApplication::processEvents();
                area_->grab().save(QDir(folder).filePath(stem + "_loaded.png"));
            }
        }
    }
}

}  // namespace
