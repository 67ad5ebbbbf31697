// Screenshots of the settings page for a visual check: every tab in Greek and
// English inside the main window, and the window before and after a switch
// of language. Not part of the normal run: start it with
//   zelvanor_gui_shots --gtest_also_run_disabled_tests --gtest_filter='*SettingsPageShots*'
// and the PNG files land in the shots folder of the source tree.
#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/sidebar_row.h"
#include "app/startup.h"
#include "database/settings.h"
#include "languages/language.h"
#include "screens/settings_page.h"
#include "shots_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

void save(QWidget* widget, const QString& name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    widget->grab().save(QDir(shots_folder()).filePath(name + ".png"));
}

TEST(SettingsPageShots, DISABLED_EveryTabInBothLanguages) {
    ScopedDialogScript script;
    QTemporaryDir dir;
    StartupOptions options;
    options.program_folder = dir.path();
    options.show_splash = false;
    options.maximise = false;
    QString error;
    auto window = start_zelvanor(*static_cast<QApplication*>(QCoreApplication::instance()), options, &error);
    ASSERT_TRUE(window) << error.toStdString();
    window->resize(1366, 768);
    window->show();
    set_setting("owner_name", "Μαρία Παπαδάκη");
    set_setting("owner_tax_number", "123456789");
    set_setting("owner_address", "Ερμού 12, 105 63 Αθήνα");
    add_bank_link("Alpha Bank", "https://www.alpha.example/ebanking");
    add_bank_link("Εθνική Τράπεζα", "https://ibank.ethniki.example");
    add_bank_link("Πειραιώς", "https://www.piraeus.example/winbank");

    auto open_settings = [&window] {
        QTest::mouseClick(window->menu_rows().back(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window->content_area()->findChild<SettingsPage*>();
    };
    for (const char* language : {"el", "en"}) {
        SettingsPage* page = open_settings();
        ASSERT_TRUE(page);
        for (int i = 0; i < page->tabs()->count(); ++i) {
            page->tabs()->setCurrentIndex(i);
            save(window.get(), QStringLiteral("settings_%1_tab%2").arg(language).arg(i + 1));
        }
        if (QString(language) == "el") {
            page->tabs()->setCurrentIndex(0);
            page->findChild<QComboBox*>("language_combo")->setCurrentIndex(1);
            save(window.get(), "window_before_switch");
            page->findChild<QPushButton*>("save_settings_button")->click();
            save(window.get(), "window_after_switch");
        }
    }
    window.reset();
    set_language("el");
}

}  // namespace
