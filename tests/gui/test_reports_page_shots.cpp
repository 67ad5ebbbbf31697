// Screenshots of the reports page in Greek and English, with the exported
// spreadsheet and PDF beside them, for a visual check. Not part of the
// normal run: start it with
//   ZELVANOR_SHOTS=/some/folder zelvanor_gui_shots --gtest_also_run_disabled_tests
//       --gtest_filter='*ReportsPageShots*'
// (without ZELVANOR_SHOTS the files land in the shots folder of the source tree).
#include "app/dialogs.h"
#include "app/page_work.h"
#include "app/report_pdf.h"
#include "core/report_files.h"
#include "core/translation.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/schema.h"
#include "languages/language.h"
#include "screens/reports_page.h"
#include "support/test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>

namespace {

class ReportsPageShots : public DataStoreTest {
protected:
    void TearDown() override {
        set_language("el");
        DataStoreTest::TearDown();
    }
    static QString folder() {
        const QString path = qEnvironmentVariableIsSet("ZELVANOR_SHOTS")
                                 ? qEnvironmentVariable("ZELVANOR_SHOTS")
                                 : QDir(ZELVANOR_SOURCE_DIR).filePath("shots");
        QDir().mkpath(path);
        return path;
    }
    static void save(QWidget* widget, const QString& name) {
        QApplication::processEvents();
        widget->grab().save(QDir(folder()).filePath(name + ".png"));
    }
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ReportsPageShots, DISABLED_PageAndFiles) {
    install_translation_hooks();
    set_clock(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    {
        SQLite::Database db = get_connection();
        create_contract_side_tables(db);
    }
    exec(QString::fromUtf8(read(QString(ZELVANOR_SOURCE_DIR) + "/tests/golden/portfolio.sql")));
    exec(QString::fromUtf8(read(QString(ZELVANOR_SOURCE_DIR) + "/tests/golden/report_payments.sql")));

    for (const QString language : {"el", "en"}) {
        set_language(language);
        QWidget area;
        area.resize(1366, 900);
        show_reports(&area);
        area.show();
        auto* page = area.findChild<ReportsPage*>();
        ASSERT_TRUE(page);
        ASSERT_TRUE(wait_for_page_work());  // the opening report, computed off the interface thread
        save(&area, "reports_income_by_month_" + language);

        auto* choice = area.findChild<QComboBox*>("report_choice");
        for (const QString title : {"Συμφωνητικά", "Ψηφιακό τέλος", "Επερχόμενες αυξήσεις"}) {
            choice->setCurrentIndex(choice->findText(tr_text(title)));
            ASSERT_TRUE(page->build_report());
            auto* scroll = area.findChild<QScrollArea*>("reports_scroll");
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            save(&area, "reports_" + report_by_title(title)->key + "_" + language);
            scroll->verticalScrollBar()->setValue(0);
        }
    }

    // The exported files of the digital-duty report over three years: long
    // enough for several landscape pages.
    set_language("en");
    SQLite::Database db = get_connection();
    const ReportResult duty = compute_report(ReportKind::DigitalDuty, load_report_data(db), {}, QDate(2024, 1, 1),
                                             QDate(2026, 12, 31), clock_today());
    ASSERT_TRUE(create_report_pdf(duty, "01/01/2024", "31/12/2026", QDir(folder()).filePath("digital_duty.pdf")));
    ASSERT_TRUE(write_report_xlsx(duty, QDir(folder()).filePath("digital_duty.xlsx")));
}

}  // namespace
