// Start-up, the sidebar and the close handler, driven headless.
#include "app/desktop_services.h"
#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/page_work.h"
#include "app/sidebar_row.h"
#include "app/startup.h"
#include "core/colors.h"
#include "database/connection.h"
#include "database/paths.h"
#include "database/settings.h"
#include "languages/language.h"
#include "screens/contracts_page.h"
#include "screens/properties_page.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

namespace {

// Starts the program on a temporary folder and drives its sidebar, pages, close handler and
// desktop calls, then compares what the window reports with fixed texts, colours and paths. The
// fixture holds the folder in dir_ and the running window in window_. Most tests go through
// start(), while those that need other start-up options fill in StartupOptions themselves. A page
// that has been left goes away through a deferred delete, so tests that search the page area flush
// those deletes first. Dialogs and desktop calls are recorded instead of shown or launched
// wherever a test expects them.
QApplication& application() { return *static_cast<QApplication*>(QCoreApplication::instance()); }

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_->isValid()); }
    // A new empty folder for the next start within the same test.
    void fresh_folder() {
        // The window goes first, so it is destroyed while its data folder still exists. Assigning
        // dir_ then destroys the old QTemporaryDir, which removes its folder from the disk.
        window_.reset();
        dir_ = std::make_unique<QTemporaryDir>();
    }
    void TearDown() override {
        window_.reset();
        // The language is shared by the whole process, so a test that ran in English would
        // otherwise hand English captions to the next one, which looks its rows up by Greek names.
        set_language("el");
    }
    // Starts the program in the temporary folder; `language` is stored first
    // when given, as if a previous run had saved it.
    MainWindow* start(const QString& language = QString()) {
        // Storing a setting needs a database, so the folder is chosen, the tables are created and
        // only then is the language written. With no language the folder stays empty and the
        // program meets it as a first start.
        if (!language.isEmpty()) {
            init_data_store(dir_->path());
            create_database_for_test();
            set_setting("language", language);
        }
        StartupOptions options;
        options.program_folder = dir_->path();
        options.show_splash = false;
        options.maximise = false;
        QString error;
        window_ = start_zelvanor(application(), options, &error);
        // An ASSERT macro cannot be used in a function that returns a value, so a failed start is
        // recorded here with its error text and null is returned.
        EXPECT_TRUE(window_) << error.toStdString();
        return window_.get();
    }
    static void create_database_for_test();
    // Captions come in menu order. The folder row and the exit button are not part of menu_rows(),
    // so tests check them separately.
    QStringList captions() const {
        QStringList list;
        for (SidebarRow* row : window_->menu_rows()) list << row->caption();
        return list;
    }
    std::unique_ptr<QTemporaryDir> dir_ = std::make_unique<QTemporaryDir>();
    // Declared after dir_ so that it is destroyed before it: members are destroyed in reverse
    // order, and the window should not outlive its folder.
    std::unique_ptr<MainWindow> window_;
};

}  // namespace

#include "database/schema.h"
// Defined out here because create_database() only becomes known with the schema header included
// just above.
void MainWindowTest::create_database_for_test() { create_database(); }

namespace {

TEST_F(MainWindowTest, FirstStartCreatesTheDataFolderAndOpensOnTheDashboard) {
    MainWindow* w = start();
    const QDir dir(dir_->path());
    for (const char* name : {"MyData.db", "Reports", "Backups", "Receipts"}) EXPECT_TRUE(dir.exists(name)) << name;
    EXPECT_EQ(w->windowTitle(), "Zelvanor Orvel");
    EXPECT_EQ(w->minimumSize(), QSize(1100, 700));
    EXPECT_EQ(w->active_menu_name(), "Dashboard");
    EXPECT_TRUE(w->menu_row("Dashboard")->active());
    EXPECT_EQ(w->menu_row("Dashboard")->background(), "#2563eb");
}

TEST_F(MainWindowTest, TheSplashIsUpBeforeTheWindowIsBuilt) {
    // Records the order in which the splash is shown and the main window
    // starts to receive its children.
    struct Order : QObject {
        // Each name is added once, at its first event, so the list gives the order of first
        // appearances. Classes are matched by their meta-object name, which needs no header for
        // the splash. While a base class constructor runs, the object still reports the base's
        // class, so children added that early do not count as the window's.
        QStringList seen;
        bool eventFilter(QObject* object, QEvent* event) override {
            if (event->type() == QEvent::Show && object->inherits("SplashScreen") && !seen.contains("splash"))
                seen << "splash";
            if (event->type() == QEvent::ChildAdded && object->inherits("MainWindow") && !seen.contains("window"))
                seen << "window";
            return false;
        }
    } order;
    // A filter on the application sees the events of all objects in its thread. It must be in
    // place before the start, because both events happen inside start_zelvanor().
    application().installEventFilter(&order);
    StartupOptions options;
    options.program_folder = dir_->path();
    options.show_splash = true;
    options.splash_ms = 10;
    options.maximise = false;
    QString error;
    window_ = start_zelvanor(application(), options, &error);
    // Removed before the checks, so later events no longer reach the local filter object.
    application().removeEventFilter(&order);
    ASSERT_TRUE(window_) << error.toStdString();
    // Comparing the whole list checks presence as well as order: a start without a splash would
    // give only "window", and a late splash would give "window", "splash".
    EXPECT_EQ(order.seen, (QStringList{"splash", "window"}));
}

TEST_F(MainWindowTest, UnopenableDatabaseStopsStartUpWithItsOwnText) {
    QDir(dir_->path()).mkdir("MyData.db");  // a folder where the file should be
    StartupOptions options;
    options.program_folder = dir_->path();
    options.show_splash = false;
    QString error;
    // Counted before the start, as widgets from elsewhere in the process may already be there.
    const int windows_before = QApplication::topLevelWidgets().size();
    auto window = start_zelvanor(application(), options, &error);
    EXPECT_FALSE(window);
    EXPECT_FALSE(error.isEmpty());
    // A null result alone does not show that the window was destroyed. One that was built and then
    // leaked would still be listed among the top-level widgets, so they are searched by type.
    int main_windows = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<MainWindow*>(w)) ++main_windows;
    EXPECT_EQ(main_windows, 0);
    // One extra top-level widget of another class is tolerated; a second one fails the test.
    EXPECT_LE(QApplication::topLevelWidgets().size(), windows_before + 1);
}

TEST_F(MainWindowTest, SidebarCaptionsInBothLanguages) {
    struct Case {
        const char* language;
        QStringList captions;
        const char* exit_text;
        const char* folder;
    };
    // "Dashboard" reads the same in both languages, which is why other tests can look that row up
    // by name before and after a language change.
    const Case cases[] = {
        {"el",
         {"Dashboard", "Ακίνητα", "Ενοικιαστές", "Συμφωνητικά", "Πληρωμές", "Υπενθυμίσεις", "Αναφορές", "Έξοδα",
          "Αποδείξεις", "Ρυθμίσεις"},
         "  ×    Έξοδος",
         "Άνοιγμα Φακέλου Zelvanor"},
        {"en",
         {"Dashboard", "Properties", "Tenants", "Contracts", "Payments", "Reminders", "Reports", "Expenses",
          "Receipts", "Settings"},
         "  ×    Exit",
         "Open Zelvanor Folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The language is stored before the start, so each round needs an unused folder; otherwise
        // the second would run on the first one's database.
        fresh_folder();
        MainWindow* w = start(c.language);
        EXPECT_EQ(captions(), c.captions);
        EXPECT_EQ(w->exit_button()->text(), QString::fromUtf8(c.exit_text));
        EXPECT_EQ(w->folder_row()->caption(), QString::fromUtf8(c.folder));
        window_.reset();
    }
}

TEST_F(MainWindowTest, ActiveRowAndHoverColours) {
    MainWindow* w = start();
    SidebarRow* properties = w->menu_row("Ακίνητα");
    SidebarRow* dashboard = w->menu_row("Dashboard");
    // The hover is simulated with hand-made events, so no real pointer is needed. sendEvent()
    // delivers them at once, which lets the colour be read on the next line and the events live on
    // the stack.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent leave(QEvent::Leave);

    QApplication::sendEvent(properties, &enter);
    EXPECT_EQ(properties->background(), "#1f2937");
    QApplication::sendEvent(properties, &leave);
    EXPECT_EQ(properties->background(), "#111827");

    QApplication::sendEvent(dashboard, &enter);  // the active row keeps its colour
    EXPECT_EQ(dashboard->background(), "#2563eb");

    // One click must change both rows: the new one takes the active colours and the old one falls
    // back to the idle background and text colour.
    QTest::mouseClick(properties, Qt::LeftButton);
    EXPECT_EQ(w->active_menu_name(), "Ακίνητα");
    EXPECT_EQ(properties->background(), "#2563eb");
    EXPECT_EQ(properties->foreground(), "#ffffff");
    EXPECT_EQ(dashboard->background(), "#111827");
    EXPECT_EQ(dashboard->foreground(), "#d1d5db");
}

// A page change restyles the row left and the row opened, no other: every
// restyle lays its row out again, and all ten on each click were a good
// part of opening a page. The icons stay pictures of their emoji throughout.
TEST_F(MainWindowTest, APageChangeRestylesOnlyTheTwoRowsThatChange) {
    MainWindow* w = start();
    class StyleChanges : public QObject {
    public:
        // Tallies style changes per row. A row gets an entry only when its first StyleChange
        // arrives, so a row that is missing from the map was not restyled.
        std::map<QObject*, int> counts;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::StyleChange) ++counts[watched];
            return false;
        }
    } changes;
    // Installed after the start, so the styling done while the window was being built is not
    // counted.
    for (SidebarRow* row : w->menu_rows()) row->installEventFilter(&changes);
    SidebarRow* dashboard = w->menu_row("Dashboard");
    SidebarRow* properties = w->menu_row("Ακίνητα");
    QTest::mouseClick(properties, Qt::LeftButton);
    for (SidebarRow* row : w->menu_rows()) {
        const bool changed = row == dashboard || row == properties;
        // count() on the map tells whether the row has an entry, not how often it was restyled.
        // Several style changes on one of the two expected rows therefore still pass, while a
        // single one on another row fails.
        EXPECT_EQ(changes.counts.count(row) > 0, changed) << row->caption().toStdString();
        // A QLabel shows either a pixmap or text. A pixmap together with empty text shows that the
        // icon did not fall back to the emoji as characters.
        EXPECT_FALSE(row->icon_label()->pixmap().isNull()) << row->caption().toStdString();
        EXPECT_TRUE(row->icon_label()->text().isEmpty());
    }
    EXPECT_EQ(properties->background(), "#2563eb");
    EXPECT_EQ(dashboard->background(), "#111827");
}

TEST_F(MainWindowTest, RowsOpenTheirPagesIntoThePageArea) {
    MainWindow* w = start();
    QTest::mouseClick(w->menu_row("Ακίνητα"), Qt::LeftButton);
    EXPECT_TRUE(w->content_area()->findChild<PropertiesPage*>());
    QTest::mouseClick(w->menu_row("Συμφωνητικά"), Qt::LeftButton);
    // No event loop runs between the clicks, so deferred deletes wait until they are sent by hand.
    // Without this the page just left could still be found as a child and the check for its
    // absence would fail.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w->content_area()->findChild<ContractsPage*>());
    EXPECT_FALSE(w->content_area()->findChild<PropertiesPage*>());
    QTest::mouseClick(w->menu_row("Dashboard"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w->content_area()->findChild<PropertiesPage*>());
}

TEST_F(MainWindowTest, SavingAnotherLanguageRelabelsTheSidebarAndShowsTheDashboard) {
    MainWindow* w = start();
    // Another page is opened first, so that ending up on the dashboard is a real change and not
    // just the state after the start.
    QTest::mouseClick(w->menu_row("Πληρωμές"), Qt::LeftButton);
    set_setting("language", "en");
    // set_setting() comes first because this call applies what is stored. The rows are then found
    // under their English captions, and the click on "Reports" shows that they still open pages
    // after the relabelling.
    w->apply_runtime_settings();
    EXPECT_EQ(captions().at(1), "Properties");
    EXPECT_EQ(captions().last(), "Settings");
    EXPECT_EQ(w->exit_button()->text(), "  ×    Exit");
    EXPECT_EQ(w->active_menu_name(), "Dashboard");
    EXPECT_FALSE(w->menu_row("Payments")->active());
    QTest::mouseClick(w->menu_row("Reports"), Qt::LeftButton);
    EXPECT_EQ(w->active_menu_name(), "Reports");
    EXPECT_TRUE(w->menu_row("Reports")->active());
    EXPECT_EQ(CURRENT_LANGUAGE(), "en");
}

TEST_F(MainWindowTest, ClosingBacksUpOnlyWhenAutomaticBackupIsOn) {
    for (const char* flag : {"0", "1"}) {
        SCOPED_TRACE(flag);
        // A separate folder per flag keeps one round's backup files out of the other's count.
        fresh_folder();
        MainWindow* w = start();
        // Written after the start, because in a new folder it is the start that creates the
        // database.
        set_setting("auto_backup", flag);
        w->on_close();
        // The pattern is wider than the automatic backup's prefix, so another kind of Zelvanor
        // backup would also be counted. Flag "0" must leave no file and flag "1" exactly one,
        // whose prefix is then checked.
        const QStringList backups = QDir(QDir(dir_->path()).filePath("Backups")).entryList({"Zelvanor_*.db"});
        EXPECT_EQ(backups.size(), QString(flag) == "1" ? 1 : 0);
        if (!backups.isEmpty()) {
            EXPECT_TRUE(backups[0].startsWith("Zelvanor_auto_backup_")) << backups[0].toStdString();
        }
        EXPECT_FALSE(w->isVisible());
        window_.reset();
    }
}

TEST_F(MainWindowTest, MissingAssistantWarnsWithTheFolderPath) {
    ScopedDialogScript script;
    // Records each request to the desktop, so the test can look at the operation and target
    // without launching a program.
    ScopedRecordingDesktop desktop;
    MainWindow* w = start();
    w->open_bureaucracy_helper();
    const auto shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, DialogKind::Warning);
    EXPECT_EQ(shown[0].title, "Zelvanor");
    EXPECT_TRUE(shown[0].text.contains(QDir(dir_->path()).filePath("Assistant"))) << shown[0].text.toStdString();
    EXPECT_TRUE(desktop->calls.isEmpty());

    // Present: started detached, without a message.
    const QString folder = QDir(dir_->path()).filePath("Assistant");
    // An empty file with the right name is enough from here on, since the recording desktop does
    // not run it.
    QDir().mkpath(folder);
#ifdef Q_OS_WIN
    QFile program(QDir(folder).filePath("Zelvanor Assistant.exe"));
#else
    QFile program(QDir(folder).filePath("Zelvanor Assistant"));
#endif
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    w->open_bureaucracy_helper();
    // Still the one warning from the first call: the second call added none and produced a "start"
    // request instead.
    EXPECT_EQ(DialogScript::messages().size(), 1);
    ASSERT_EQ(desktop->calls.size(), 1);
    EXPECT_EQ(desktop->calls[0].operation, "start");
}

TEST_F(MainWindowTest, FolderActionOpensTheDataFolder) {
    ScopedDialogScript script;
    ScopedRecordingDesktop desktop;
    MainWindow* w = start();
    QTest::mouseClick(w->folder_row(), Qt::LeftButton);
    ASSERT_EQ(desktop->calls.size(), 1);
    EXPECT_EQ(desktop->calls[0].operation, "open");
    // Compared as QDir objects, so a difference in separators or a trailing slash does not matter.
    EXPECT_EQ(QDir(desktop->calls[0].target), QDir(dir_->path()));

    // With both operations set to fail, opening the folder must end in an error message. A count
    // of one also shows that the successful click before it gave no message.
    desktop->failing_operations = {"open", "url"};
    w->open_zelvanor_folder();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages()[0].kind, DialogKind::Error);
}

// Installed for every user, the program's folder cannot be written to: the
// data go to the user's own folder, every page shows and opens that folder,
// and the Assistant is still looked for beside the program.
TEST_F(MainWindowTest, ProgramInAnUnwritableFolderKeepsItsDataInTheUsersFolder) {
    ScopedDialogScript script;
    ScopedRecordingDesktop desktop;
    ScopedUserDataHome home;
    const QString user_folder = home.user_data_folder();
    StartupOptions options;
    options.program_folder = dir_->path();
    // Answers no for whatever path is asked about, so no real permissions have to be changed. The
    // folder itself stays writable, which means a stray write would succeed and be caught by the
    // check for an empty folder below.
    options.folder_is_writable = [](const QString&) { return false; };
    options.show_splash = false;
    options.maximise = false;
    QString error;
    window_ = start_zelvanor(application(), options, &error);
    ASSERT_TRUE(window_) << error.toStdString();
    MainWindow* w = window_.get();

    EXPECT_EQ(DATA_DIR(), user_folder);
    EXPECT_EQ(DATABASE_FILE(), QDir(user_folder).filePath("MyData.db"));
    for (const char* name : {"MyData.db", "Reports", "Backups", "Receipts"})
        EXPECT_TRUE(QDir(user_folder).exists(name)) << name;
    // Hidden entries are listed too, so even a hidden leftover file would fail the test.
    EXPECT_EQ(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

    // The sidebar's folder row opens the user's folder.
    QTest::mouseClick(w->folder_row(), Qt::LeftButton);
    ASSERT_EQ(desktop->calls.size(), 1);
    EXPECT_EQ(QDir(desktop->calls[0].target), QDir(user_folder));

    // The settings page shows the folders in use, with native separators,
    // and its button opens the same folder.
    QTest::mouseClick(w->menu_rows().back(), Qt::LeftButton);
    // Clears the page that was left, so the searches by object name below reach only the settings
    // page.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* backup_folder = w->content_area()->findChild<QLineEdit*>("backup_folder");
    ASSERT_TRUE(backup_folder);
    EXPECT_EQ(backup_folder->text(), QDir::toNativeSeparators(QDir(user_folder).filePath("Backups")));
    // The label may carry a caption in front of the path, so only its end is compared, and one
    // matching label is enough.
    bool database_shown = false;
    for (const QLabel* label : w->content_area()->findChildren<QLabel*>())
        database_shown |= label->text().endsWith(QDir::toNativeSeparators(QDir(user_folder).filePath("MyData.db")));
    EXPECT_TRUE(database_shown);
    auto* open_button = w->content_area()->findChild<QPushButton*>("open_folder_button");
    ASSERT_TRUE(open_button);
    open_button->click();
    // The list of calls keeps growing: entry 0 came from the sidebar row and entry 1 from this
    // button. It must still hold two at the end, as a missing Assistant starts nothing.
    ASSERT_EQ(desktop->calls.size(), 2);
    EXPECT_EQ(QDir(desktop->calls[1].target), QDir(user_folder));

    // The Assistant: beside the program, not in the user's folder.
    w->open_bureaucracy_helper();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages()[0].text.contains(QDir(dir_->path()).filePath("Assistant")))
        << DialogScript::messages()[0].text.toStdString();
    EXPECT_EQ(desktop->calls.size(), 2);
}

TEST_F(MainWindowTest, ShortWindowScrollsTheMenuWithASlimDarkBar) {
    MainWindow* w = start();
    // This is the minimum size checked in the first-start test, so it is the tightest case for the
    // menu.
    w->resize(1100, 700);
    w->show();
    // The layout settles and the bar becomes visible only once the window is shown and its events
    // have run.
    QApplication::processEvents();
    auto* scroll = w->findChild<QScrollArea*>("menu_scroll");
    ASSERT_TRUE(scroll);
    QScrollBar* bar = scroll->verticalScrollBar();
    // At the window's least height the nine rows overflow, so the bar shows.
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->maximum(), 0);
    // The sidebar's background rule stays off the bar: it keeps its own slim
    // style rather than a bare outlined box on the dark sidebar.
    EXPECT_EQ(bar->sizeHint().width(), 8);
    const QImage image = bar->grab().toImage();
    // The menu is scrolled to the top, so the handle sits at the upper end and a point two pixels
    // above the bottom falls on the track, which must have the sidebar's colour.
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() - 2), QColor(COLORS.value("sidebar")));
}

}  // namespace

namespace {

TEST_F(MainWindowTest, DashboardIsBuiltAtStartAndAfterTheSettingsChange) {
    MainWindow* w = start();
    ASSERT_NE(w->content_area()->findChild<QWidget*>("dashboard_page"), nullptr);
    set_setting("language", "en");
    w->apply_runtime_settings();
    // Applying the settings builds a new dashboard. The old one must be gone before the pages are
    // counted, or there could be two.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<QWidget*> pages = w->content_area()->findChildren<QWidget*>("dashboard_page");
    ASSERT_EQ(pages.size(), 1);
    QStringList texts;
    for (const QLabel* label : pages[0]->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains("Live financial overview, balances, receipts and rental status.")) << texts.join(" | ").toStdString();
    // Pages are opened by a fixed key, while active_menu_name() gives the caption in the current
    // language, here "Reminders".
    w->open_named_page("reminders");
    ASSERT_TRUE(wait_for_page_work());  // the lists are read on a worker
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->active_menu_name(), "Reminders");
    EXPECT_NE(w->content_area()->findChild<QWidget*>("reminders_page"), nullptr);
}

}  // namespace
