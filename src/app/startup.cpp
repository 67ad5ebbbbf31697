#include "app/startup.h"

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/splash_screen.h"
#include "app/table_look.h"
#include "app/wheel_scrolling.h"
#include "core/translation.h"
#include "database/paths.h"
#include "database/schema.h"
#include "database/settings.h"
#include "languages/language.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPalette>
#include <QStyleFactory>
#include <QTimer>

namespace {
QMap<QString, QString>& settings_store() {
    static QMap<QString, QString> settings;
    return settings;
}

QString& language_store() {
    static QString language = "el";
    return language;
}

// A light theme whatever the desktop's own theme: the program's colours are
// designed for a light background.
void apply_light_theme(QApplication& app) {
    if (QStyle* fusion = QStyleFactory::create("Fusion")) app.setStyle(fusion);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor("#f1f5f9"));
    palette.setColor(QPalette::WindowText, QColor("#0f172a"));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor("#f5f8fc"));
    palette.setColor(QPalette::Text, QColor("#334155"));
    palette.setColor(QPalette::Button, QColor("#f8fafc"));
    palette.setColor(QPalette::ButtonText, QColor("#0f172a"));
    palette.setColor(QPalette::Highlight, QColor("#dbeafe"));
    palette.setColor(QPalette::HighlightedText, QColor("#1e3a8a"));
    palette.setColor(QPalette::ToolTipBase, Qt::white);
    palette.setColor(QPalette::ToolTipText, QColor("#0f172a"));
    app.setPalette(palette);
    QFont font("Segoe UI", 10);
    font.setStyleHint(QFont::SansSerif);
    app.setFont(font);
}
}  // namespace

const QMap<QString, QString>& APP_SETTINGS() { return settings_store(); }
QString CURRENT_LANGUAGE() { return language_store(); }

void reload_app_settings() {
    settings_store() = get_all_settings();
    language_store() = settings_store().value("language", "el");
    set_language(language_store());
}

std::function<void(QWidget*)>& startup_expiry_check() {
    static std::function<void(QWidget*)> check;
    return check;
}

std::unique_ptr<MainWindow> start_zelvanor(QApplication& app, const StartupOptions& options, QString* error) {
    init_data_store(options.data_folder);
    // (Table headings and columns are centred by the table class itself.)
    ensure_user_folders();
    try {
        create_database();
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return nullptr;
    }
    reload_app_settings();
    install_translation_hooks();

    // The splash comes first and stays up while the window is built behind
    // it, so a slow first start shows the product at once.
    std::unique_ptr<SplashScreen> splash;
    if (options.show_splash) {
        splash = std::make_unique<SplashScreen>();
        splash->show_centred();
        app.processEvents();
    }
    apply_light_theme(app);
    apply_table_look(app);
    install_smart_mousewheel(app);
    auto window = std::make_unique<MainWindow>();

    if (splash) {
        QEventLoop wait;
        QTimer::singleShot(options.splash_ms, &wait, &QEventLoop::quit);
        wait.exec();
        splash->close();
    }
    if (options.maximise)
        window->showMaximized();
    else
        window->show();
    window->show_dashboard();

    QWidget* parent = window.get();
    QTimer::singleShot(options.expiry_delay_ms, parent, [parent] {
        if (startup_expiry_check()) startup_expiry_check()(parent);
    });
    return window;
}

int run_zelvanor(QApplication& app, const StartupOptions& options) {
    QString error;
    std::unique_ptr<MainWindow> window = start_zelvanor(app, options, &error);
    if (!window) {
        show_error(nullptr, "Zelvanor", error);
        return 1;
    }
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    QObject::connect(window.get(), &QObject::destroyed, &app, &QApplication::quit);
    app.setQuitOnLastWindowClosed(true);
    return app.exec();
}
