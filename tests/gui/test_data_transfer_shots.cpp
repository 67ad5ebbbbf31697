// Screenshots of the import's mapping and preview steps and of the backup
// tab with its export and import buttons, in Greek and English, for a visual
// check. Not part of the normal run: start it with
//   zelvanor_gui_shots --gtest_also_run_disabled_tests --gtest_filter='*DataTransferShots*'
// and the PNG files land in the shots folder of the source tree.
#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/sidebar_row.h"
#include "app/startup.h"
#include "core/sheet_reader.h"
#include "database/settings.h"
#include "languages/language.h"
#include "screens/data_transfer.h"
#include "screens/settings_page.h"
#include "support/fixtures.h"
#include "shots_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Replaced pages and closed dialogs may still be waiting for deletion, and processEvents does not
// deliver DeferredDelete events by itself, so they are sent explicitly first. The second call lets
// pending layout and painting finish before the widget is grabbed.
void save(QWidget* widget, const QString& name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    widget->grab().save(QDir(shots_folder()).filePath(name + ".png"));
}

TEST(DataTransferShots, DISABLED_MappingPreviewAndBackupTabInBothLanguages) {
    ScopedDialogScript script;
    QTemporaryDir dir;
    StartupOptions options;
    options.program_folder = dir.path();
    options.show_splash = false;
    options.maximise = false;
    QString error;
    auto window = start_zelvanor(*static_cast<QApplication*>(QCoreApplication::instance()), options, &error);
    ASSERT_TRUE(window) << error.toStdString();
    const qint64 a1 = insert_property("Α1", {{"address", "Σταδίου 10, Αθήνα"}});
    const qint64 b2 = insert_property("Β2", {{"address", "Ερμού 5, Αθήνα"}});
    const qint64 george = insert_tenant("Γιώργος Παπαδόπουλος", {{"tax_number", "123456789"}});
    const qint64 eleni = insert_tenant("Ελένη Νικολάου", {{"tax_number", "987654321"}});
    insert_contract(a1, george, {{"start_date", "01/01/2024"}, {"end_date", "31/12/2026"}});
    insert_contract(b2, eleni, {{"start_date", "01/03/2024"}, {"end_date", "28/02/2027"}});
    const QString sheet = QString(ZELVANOR_SOURCE_DIR) + "/tests/fixtures/landlord_payments.xlsx";

    // Two languages at two sizes give four backup tab shots, such as
    // transfer_el_backup_tab_1366.png. The mapping and preview steps are taken once per language
    // at the dialog's own size, which makes eight files in total.
    for (const char* language : {"el", "en"}) {
        set_setting("language", language);
        window->apply_runtime_settings();
        for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
            window->resize(size);
            window->show();
            // The settings page belongs to the last row of the sidebar. It is opened again at each
            // size, and the deferred deletions are flushed before the search so that findChild
            // cannot return a page already on its way out.
            QTest::mouseClick(window->menu_rows().back(), Qt::LeftButton);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            auto* page = window->content_area()->findChild<SettingsPage*>();
            ASSERT_TRUE(page);
            for (int i = 0; i < page->tabs()->count(); ++i)
                if (page->tabs()->tabText(i) == "Backup") page->tabs()->setCurrentIndex(i);
            save(window.get(), QStringLiteral("transfer_%1_backup_tab_%2").arg(language).arg(size.width()));
        }
        // Built anew in each pass, after the language switch. The dialog lives on the stack
        // although the window is its parent: it is destroyed at the end of the pass, before the
        // window could delete it as a child.
        ImportDialog dialog(plan_import_tables(read_sheet_file(sheet)), window.get());
        dialog.show();
        save(&dialog, QStringLiteral("transfer_%1_mapping").arg(language));
        // The same dialog moves on from mapping to preview, so the order of the two shots matters.
        ASSERT_TRUE(dialog.show_preview());
        save(&dialog, QStringLiteral("transfer_%1_preview").arg(language));
    }
    // The last pass leaves the program in English; Greek is restored for tests that run later in
    // the same process.
    window.reset();
    set_language("el");
}

}  // namespace
