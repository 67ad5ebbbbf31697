// Screenshots of the dashboard and the reminders page in the main window,
// in Greek and English at two screen sizes, for a visual check. Not part of
// the normal run: start it with
//   zelvanor_gui_shots --gtest_also_run_disabled_tests --gtest_filter='OverviewShots.*'
// A database to show can be given in ZELVANOR_SHOTS_DB (it is copied first);
// otherwise a small portfolio is made up here. The PNG files go to
// ZELVANOR_SHOTS_DIR, or the shots folder of the source tree.
#include "app/main_window.h"
#include "app/page_work.h"
#include "app/startup.h"
#include "database/clock.h"
#include "database/paths.h"
#include "database/schema.h"
#include "database/settings.h"
#include "languages/language.h"
#include "support/fixtures.h"
#include "shots_folder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTime>
#include <gtest/gtest.h>

namespace {

void make_up_portfolio() {
    const QStringList streets = {"Ερμού", "Τσιμισκή", "Κηφισίας", "Πανεπιστημίου", "Αλεξάνδρας", "Συγγρού"};
    const QStringList names = {"Μαρία Παπαδάκη", "John Doe", "Νίκος Γεωργίου", "Ελένη Κωστά", "Anna Schmidt",
                               "Γιώργος Ιωάννου"};
    for (int i = 0; i < 18; ++i) {
        const qint64 property = insert_property(QString("A%1").arg(i + 1),
                                                {{"address", QString("%1 %2, Αθήνα").arg(streets[i % 6]).arg(10 + i)},
                                                 {"status", i % 4 == 3 ? "available" : "rented"}});
        if (i % 4 == 3) continue;
        const qint64 tenant = insert_tenant(names[i % 6], i % 5 == 1 ? QVariantMap{{"company_name", "Doe Ltd"}} : QVariantMap{});
        const QDate start(2024 + i % 3, 1 + i % 12, 1);
        const QDate end = start.addYears(3).addDays(-1 - (i == 4 ? 1000 - 20 : 0));
        const qint64 id = insert_contract(property, tenant,
                                          {{"start_date", start.toString("dd/MM/yyyy")},
                                           {"end_date", (i == 6 ? QDate(2027, 1, 20) : end).toString("dd/MM/yyyy")},
                                           {"monthly_rent", 350.0 + 40 * i},
                                           {"deposit_months", 2}, {"deposit_paid", i % 3 == 0 ? 0.0 : 2 * (350.0 + 40 * i)},
                                           {"increase_type", i % 2 ? "percentage" : "fixed_amount"},
                                           {"increase_value", i % 2 ? 3.0 : 20.0},
                                           {"digital_duty_enabled", i % 3 == 1 ? 1 : 0}});
        // One tenancy already renewed, ending within the dashboard's window.
        if (i == 0)
            insert_contract(property, tenant, {{"start_date", end.addDays(1).toString("dd/MM/yyyy")},
                                               {"end_date", end.addYears(3).toString("dd/MM/yyyy")},
                                               {"monthly_rent", 400.0 + 40 * i}});
        for (QDate m = start; m <= QDate(2026, 12, 1); m = m.addMonths(1)) {
            if (m > QDate(2026, 8, 1) && i % 3 == 0) break;
            const double share = (m == QDate(2026, 11, 1) && i % 2) ? 0.5 : 1.0;
            insert_payment(id, m.toString("MM/yyyy"), (350.0 + 40 * i) * share);
        }
    }
}

TEST(OverviewShots, DISABLED_DashboardAndReminders) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString given = qEnvironmentVariable("ZELVANOR_SHOTS_DB");
    set_clock(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));  // the generator's today
    init_data_store(dir.path());
    if (!given.isEmpty()) {
        ASSERT_TRUE(QFile::copy(given, QDir(dir.path()).filePath("MyData.db")));
        create_database();
    } else {
        create_database();
        make_up_portfolio();
    }
    const QString out = shots_folder();

    for (const QString language : {"el", "en"}) {
        set_setting("language", language);
        StartupOptions options;
        options.program_folder = dir.path();
        options.show_splash = false;
        options.maximise = false;
        QString error;
        auto* app = static_cast<QApplication*>(QCoreApplication::instance());
        std::unique_ptr<MainWindow> window = start_zelvanor(*app, options, &error);
        ASSERT_TRUE(window) << error.toStdString();
        for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
            window->setMinimumSize(0, 0);
            window->resize(size);
            for (const char* page : {"dashboard", "reminders"}) {
                window->open_named_page(page);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                // The page with its figures, read off the interface thread.
                ASSERT_TRUE(wait_for_page_work());
                QApplication::processEvents();
                const QString name = QString("%1_%2_%3x%4").arg(page, language).arg(size.width()).arg(size.height());
                window->grab().save(QDir(out).filePath(name + ".png"));
                // The rest of the page, scrolled to its end.
                auto* scroll = window->content_area()->findChild<QScrollArea*>(QString(page) + "_page");
                ASSERT_TRUE(scroll);
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
                QApplication::processEvents();
                window->grab().save(QDir(out).filePath(name + "_end.png"));
            }
        }
    }
    set_language("el");
    reset_clock();
}

}  // namespace
