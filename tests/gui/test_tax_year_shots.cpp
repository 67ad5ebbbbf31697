// Screenshots of the year-end figures on the reports page, in the main
// window at the two screen sizes, in Greek and English, with the exported
// spreadsheet and PDF beside them. Not part of the normal run: start it with
//   ZELVANOR_SHOTS_DIR=/some/folder zelvanor_gui_shots --gtest_also_run_disabled_tests
//       --gtest_filter='*TaxYearShots*'
// ZELVANOR_SHOTS_DB=file.db takes the figures of that file (a generated
// portfolio) instead of the small golden one.
#include "app/main_window.h"
#include "app/startup.h"
#include "app/table_look.h"
#include "app/tax_year_pdf.h"
#include "core/tax_year_files.h"
#include "core/translation.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/paths.h"
#include "database/schema.h"
#include "database/settings.h"
#include "languages/language.h"
#include "screens/reports_page.h"
#include "screens/reports_tax_year.h"
#include "shots_folder.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTime>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(TaxYearShots, DISABLED_PageAndFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString given = qEnvironmentVariable("ZELVANOR_SHOTS_DB");
    init_data_store(dir.path());
    if (!given.isEmpty()) {
        set_clock(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));  // the generator's today
        ASSERT_TRUE(QFile::copy(given, QDir(dir.path()).filePath("MyData.db")));
        create_database();
    } else {
        set_clock(QDateTime(QDate(2027, 3, 15), QTime(10, 0)));
        create_database();
        SQLite::Database db = get_connection();
        create_contract_side_tables(db);
        db.exec(read(QString(ZELVANOR_SOURCE_DIR) + "/tests/golden/tax_year.sql").toStdString());
    }
    const QString out = shots_folder();
    const QString tag = given.isEmpty() ? "tax_year" : "tax_year_generated";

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
            window->open_named_page("reports");
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            auto* page = window->content_area()->findChild<ReportsPage*>();
            ASSERT_TRUE(page);
            auto* choice = page->findChild<QComboBox*>("report_choice");
            QElapsedTimer took;
            took.start();
            choice->setCurrentIndex(choice->findText(tr_text(TAX_YEAR_TITLE)));
            QApplication::processEvents();
            // How long choosing the report takes, read to drawn.
            std::printf("%s %dx%d: %lld ms for %zu properties\n", qPrintable(language), size.width(), size.height(),
                        static_cast<long long>(took.elapsed()), page->tax_year()->summary().properties.size());
            ASSERT_TRUE(page->tax_year()->computed());
            // The first two properties opened to their tenancies.
            DataTable* table = page->tax_year()->table();
            for (int i = 0; i < 2 && i < table->topLevelItemCount(); ++i) table->topLevelItem(i)->setExpanded(true);
            QApplication::processEvents();
            const QString name = QString("%1_%2_%3x%4").arg(tag, language).arg(size.width()).arg(size.height());
            window->grab().save(QDir(out).filePath(name + ".png"));
            auto* scroll = page->findChild<QScrollArea*>("reports_scroll");
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            QApplication::processEvents();
            window->grab().save(QDir(out).filePath(name + "_end.png"));
        }
        if (language == "en") {
            // The files keep the Greek texts in either language.
            SQLite::Database db = get_connection();
            const TaxYearSummary summary = compute_tax_year(load_tax_year_data(db), default_tax_year(clock_today()));
            ASSERT_TRUE(write_tax_year_xlsx(summary, QDir(out).filePath(tag + ".xlsx")));
            ASSERT_TRUE(create_tax_year_pdf(summary, QDir(out).filePath(tag + ".pdf")));
        }
    }
    set_language("el");
    reset_clock();
}

}  // namespace
