#pragma once
// The program's start-up, in its fixed order: data store, folders, schema,
// settings, language, translation, main window behind the splash screen,
// dashboard, and the expiry check a moment later.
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
    QString data_folder;       // the program's folder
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
