// Where the Assistant finds the database and keeps its settings, and that it
// never changes the main program's file.
#include "database.h"
#include "paths.h"
#include "support.h"
#include "window.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {
void write_file(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}
QByteArray read_file(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
}  // namespace

TEST(AssistantLocations, DatabaseDiscovery) {
    MainFolder folder;
    EXPECT_EQ(get_app_root(), QDir(folder.assistant()).absolutePath());
    EXPECT_EQ(get_local_settings_path(), QDir(folder.assistant()).filePath("assistant_settings.json"));

    // Neither file: the legacy name is named, nothing opens, nothing is made.
    EXPECT_EQ(get_database_path(), folder.legacy_database());
    EXPECT_FALSE(open_database());
    EXPECT_EQ(QDir(folder.root()).entryList(QDir::Files), QStringList());

    // Only the legacy file: opened read-only under its own name, unchanged.
    make_fixture_database(folder.legacy_database());
    const FileStamp before = stamp_of(folder.legacy_database());
    const QByteArray bytes = read_file(folder.legacy_database());
    {
        Connection connection = open_database();
        ASSERT_TRUE(connection);
        EXPECT_EQ(fetch_contracts_list(*connection).size(), 2);
    }
    EXPECT_EQ(stamp_of(folder.legacy_database()), before);
    EXPECT_EQ(read_file(folder.legacy_database()), bytes);
    EXPECT_FALSE(QFile::exists(folder.database()));

    // MyData.db appears: it wins.
    make_fixture_database(folder.database());
    EXPECT_EQ(get_database_path(), folder.database());
    // A folder by that name is not the database.
    MainFolder other;
    QDir(other.root()).mkdir("MyData.db");
    EXPECT_EQ(get_database_path(), other.legacy_database());
}

// The main program keeps its data beside itself while its folder can be
// written to, else in its per-user folder; the Assistant looks where it does.
TEST(AssistantLocations, DatabaseOfAnInstalledMainProgram) {
    ScopedDataHome home;
    EXPECT_EQ(get_main_program_user_folder(), home.main_program_folder());
    MainFolder folder;
    make_fixture_database(folder.database());
    QDir().mkpath(home.main_program_folder());
    const QString user_database = QDir(home.main_program_folder()).filePath("MyData.db");
    make_fixture_database(user_database);
    run_sql(user_database, "DELETE FROM contracts WHERE id = 8");

    QStringList asked;
    bool writable = true;
    const FolderWritableProbe probe = [&](const QString& checked) {
        asked << checked;
        return writable;
    };
    set_folder_writable_probe(probe);
    EXPECT_EQ(get_main_data_folder(), QDir(folder.root()).absolutePath());
    EXPECT_EQ(get_database_path(), folder.database());

    // Not writable: the per-user database, read-only like the other.
    writable = false;
    set_folder_writable_probe(probe);  // forgets the folder decided above
    asked.clear();
    EXPECT_EQ(get_database_path(), user_database);
    const FileStamp before = stamp_of(user_database);
    {
        Connection connection = open_database();
        ASSERT_TRUE(connection);
        EXPECT_EQ(fetch_contracts_list(*connection).size(), 1);
    }
    EXPECT_EQ(stamp_of(user_database), before);
    // Asked once, about the main program's folder, however often the file
    // check reads the path.
    get_database_path();
    EXPECT_EQ(asked, QStringList({QDir(folder.root()).absolutePath()}));

    // Nothing there yet: the legacy name in the per-user folder, nothing made.
    QFile::remove(user_database);
    EXPECT_EQ(get_database_path(), QDir(home.main_program_folder()).filePath("property_manager.db"));
    EXPECT_FALSE(open_database());
    EXPECT_EQ(QDir(home.main_program_folder()).entryList(QDir::Files), QStringList());

    // Another place is decided anew.
    MainFolder other;
    set_folder_writable_probe([](const QString&) { return true; });
    EXPECT_EQ(get_database_path(), other.legacy_database());
    set_folder_writable_probe({});
}

#ifdef Q_OS_LINUX
// The real probe and the real program: a main program's folder where nobody,
// not even root, may make a file.
TEST(AssistantLocations, UnwritableMainProgramFolderFromOutside) {
    ScopedDataHome home;
    QDir().mkpath(home.main_program_folder());
    make_fixture_database(QDir(home.main_program_folder()).filePath("MyData.db"));
    EXPECT_FALSE(folder_accepts_new_files("/proc"));
    QTemporaryDir writable;
    EXPECT_TRUE(folder_accepts_new_files(writable.path()));
    EXPECT_EQ(QDir(writable.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

    QProcess process;
    process.start(ASSISTANT_EXECUTABLE, {"--root", "/proc/Assistant", "--copy-sheet", "7", "--country", "GR"});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(process.readAllStandardOutput().contains("1.234,50 €"));
}
#endif

TEST(AssistantLocations, FolderNamesThatAFileAddressMustEscape) {
    MainFolder folder;
    for (const char* name : {"Ακίνητα 2026", "rent #1 50% off", "a&b=c;d"}) {
        const QString main = folder.path(QString::fromUtf8(name));
        QDir().mkpath(main + "/Assistant");
        set_app_root(main + "/Assistant");
        make_fixture_database(main + "/MyData.db");
        Connection connection = open_database();
        ASSERT_TRUE(connection) << name;
        EXPECT_EQ(fetch_contracts_list(*connection).size(), 2) << name;
        // Nothing was made beside it (a wrongly escaped address would open
        // or create another file).
        EXPECT_EQ(QDir(main).entryList(QDir::Files), QStringList({"MyData.db"})) << name;
    }
}

TEST(AssistantLocations, ReadOnlyConnectionCannotWrite) {
    MainFolder folder;
    make_fixture_database(folder.database());
    const FileStamp before = stamp_of(folder.database());
    Connection connection = open_database();
    ASSERT_TRUE(connection);
    const int rc = sqlite3_exec(connection->handle(), "INSERT INTO app_settings (setting_key, setting_value) VALUES ('x', 'y')",
                                nullptr, nullptr, nullptr);
    EXPECT_EQ(rc, SQLITE_READONLY);
    EXPECT_EQ(stamp_of(folder.database()), before);
}

TEST(AssistantLocations, AssistantFolderMovedOutOnItsOwn) {
    MainFolder folder;
    make_fixture_database(folder.database());
    QTemporaryDir elsewhere;
    const QString moved = QDir(elsewhere.path()).filePath("Assistant");
    QDir().mkpath(moved);
    set_app_root(moved);
    EXPECT_FALSE(open_database());
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), QStringList());
    AssistantWindow window;
    window.build_ui();
    EXPECT_TRUE(window.status_is_error());
    EXPECT_TRUE(window.status_text().startsWith("Δεν βρέθηκε η βάση δεδομένων του Zelvanor."));
    EXPECT_EQ(window.list_row_count(), 0);
}

TEST(AssistantLocations, LocalSettingsFile) {
    MainFolder folder;
    struct Case {
        const char* content;  // nullptr: no file
        const char* country;
    };
    const QVector<Case> cases{
        {nullptr, "GR"},
        {"{\"country\": \"CH-ZH\"}", "CH-ZH"},
        {"{\"country\": \"PH\", \"theme\": \"dark\"}", "PH"},
        {"{\"country\": \"XX\"}", "GR"},
        {"{\"country\": 5}", "GR"},
        {"[\"CH-ZH\"]", "GR"},
        {"{\"country\": \"CH-ZH\"", "GR"},
        {"", "GR"},
    };
    for (const Case& c : cases) {
        QFile::remove(get_local_settings_path());
        if (c.content) write_file(get_local_settings_path(), c.content);
        EXPECT_EQ(initial_country_from_settings(), c.country) << (c.content ? c.content : "(no file)");
    }
    // Written whole: one member, a blank after the colon, no final line break.
    ASSERT_TRUE(save_local_settings(QJsonObject{{"country", "CH-GE"}}));
    EXPECT_EQ(read_file(get_local_settings_path()), "{\"country\": \"CH-GE\"}");
    EXPECT_EQ(initial_country_from_settings(), "CH-GE");
    // A folder that cannot be written to: no message, just false.
    set_app_root(folder.path("no/such/folder"));
    EXPECT_FALSE(save_local_settings(QJsonObject{{"country", "FR"}}));
}
