#pragma once
// The program's start-up, in its fixed order: data store, folders, schema,
// settings, language, translation, main window behind the splash screen,
// dashboard, and the expiry check a moment later.
#include "database/paths.h"

#include <QMap>
#include <QString>
#include <functional>
#include <memory>

class QApplication;
class QWidget;
class MainWindow;

QString CURRENT_LANGUAGE();
void reload_app_settings();

struct StartupOptions {
    // The program's own folder (its assets and the Assistant lie there). It
    // is the data folder too wherever files can be made in it; otherwise the
    // data go to the user's application-data folder.
    QString program_folder;
    FolderWritableProbe folder_is_writable = folder_accepts_new_files;
    bool show_splash = true;
    bool maximise = true;
    int splash_ms = 1300;      // the splash closes this long after the window is built
    int expiry_delay_ms = 1600;
};

// The check of expiring contracts and certificates, run once after start-up
// with the main window as parent. run_zelvanor() puts the start-up expiry
// notice here when nothing else was set (tests start without it).
std::function<void(QWidget*)>& startup_expiry_check();

// Steps up to showing the main window on the dashboard. On a database that
// cannot be created or upgraded it returns null and fills `error` with the
// database's own text (the caller shows it and exits).
std::unique_ptr<MainWindow> start_zelvanor(QApplication& app, const StartupOptions& options, QString* error);

// The whole program: start-up, event loop, exit status.
int run_zelvanor(QApplication& app, const StartupOptions& options);
