#include "app/startup.h"

#include "app/dialogs.h"
#include "app/expiry_notifications.h"
#include "app/main_window.h"
#include "app/pages.h"
#include "app/splash_screen.h"
#include "app/table_look.h"
#include "app/wheel_scrolling.h"
#include "core/colors.h"
#include "core/fonts.h"
#include "core/translation.h"
#include "database/paths.h"
#include "database/schema.h"
#include "database/settings.h"
#include "languages/language.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QPalette>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>
#include <ctime>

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
    palette.setColor(QPalette::Window, color("background"));
    palette.setColor(QPalette::WindowText, color("title"));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(ROW_ODD));
    palette.setColor(QPalette::Text, color("text"));
    palette.setColor(QPalette::Button, QColor(SLATE_50));
    palette.setColor(QPalette::ButtonText, color("title"));
    palette.setColor(QPalette::Highlight, QColor(SELECTION_BG));
    palette.setColor(QPalette::HighlightedText, QColor(SELECTION_TEXT));
    palette.setColor(QPalette::ToolTipBase, Qt::white);
    palette.setColor(QPalette::ToolTipText, color("title"));
    app.setPalette(palette);
    QFont font = page_font(10);
    font.setStyleHint(QFont::SansSerif);
    app.setFont(font);
}
// Writes one line to standard error when the page area is first painted
// after start-up: the time since start-up began, without the splash's wait.
class FirstPaintLog : public QObject {
public:
    FirstPaintLog(QWidget* watched, QElapsedTimer since_start, qint64 splash_ms)
        : QObject(watched), since_start_(since_start), splash_ms_(splash_ms) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The dashboard's figures fill it in when they arrive, its busy bar
        // going: the paint that counts is the first one with them in.
        if (event->type() == QEvent::Paint && !logged_ &&
            !static_cast<QWidget*>(watched)->findChild<QWidget*>("dashboard_busy")) {
            logged_ = true;
            const qint64 total = since_start_.elapsed();
            // Processor time too: on a busy machine the wall clock says
            // more about the other programs than about this one.
            const long long cpu_ms = static_cast<long long>(std::clock()) * 1000 / CLOCKS_PER_SEC;
            std::fprintf(stderr,
                         "zelvanor: dashboard painted %lld ms after start-up (%lld ms without the splash, "
                         "%lld ms of processor time)\n",
                         static_cast<long long>(total), static_cast<long long>(total - splash_ms_), cpu_ms);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QElapsedTimer since_start_;
    qint64 splash_ms_;
    bool logged_ = false;
};

// The dashboard's content is painted last of the page: watch its widgets.
void log_first_paint(QWidget* content_area, const QElapsedTimer& since_start, qint64 splash_ms) {
    if (!content_area) return;
    QWidget* watched = content_area->findChild<QWidget*>("dashboard_page_content");
    if (!watched) watched = content_area;
    watched->installEventFilter(new FirstPaintLog(watched, since_start, splash_ms));
}
}  // namespace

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
    QElapsedTimer since_start;
    since_start.start();
    qint64 splash_ms = 0;
    // The names come first: the per-user data folder is filed under them.
    QCoreApplication::setOrganizationName(ORGANIZATION_NAME);
    QCoreApplication::setApplicationName(APPLICATION_NAME);
    const QString program_folder = QFileInfo(options.program_folder).absoluteFilePath();
    const FolderWritableProbe& probe =
        options.folder_is_writable ? options.folder_is_writable : folder_accepts_new_files;
    init_data_store(choose_data_folder(program_folder, probe), program_folder);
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
    // The dashboard's figures are read on a worker thread from here on,
    // while the splash is up and the window is built.
    prefetch_first_page();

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
        const qint64 splash_started = since_start.elapsed();
        QTimer::singleShot(options.splash_ms, &wait, &QEventLoop::quit);
        wait.exec();
        splash->close();
        splash_ms = since_start.elapsed() - splash_started;
    }
    if (options.maximise)
        window->showMaximized();
    else
        window->show();
    window->show_dashboard();
    if (qEnvironmentVariableIsSet("ZELVANOR_STARTUP_TIMING"))
        log_first_paint(window->content_area(), since_start, splash_ms);

    QWidget* parent = window.get();
    QTimer::singleShot(options.expiry_delay_ms, parent, [parent] {
        if (startup_expiry_check()) startup_expiry_check()(parent);
    });
    return window;
}

int run_zelvanor(QApplication& app, const StartupOptions& options) {
    if (!startup_expiry_check()) startup_expiry_check() = show_startup_expiry_notifications;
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
