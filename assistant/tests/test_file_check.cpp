// The check of the database file that runs every 2 seconds, called directly:
// what it notices as a change and what it reads again.
#include "database.h"
#include "paths.h"
#include "support.h"
#include "window.h"

#include <QChildEvent>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

namespace {

// Puts the file's modification time back, as a FAT-formatted stick does for
// a save within the same 2-second step.
void set_modified(const QString& path, const QDateTime& when) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// The main program in the middle of a save: it holds the database's
// exclusive lock, so every read waits and then fails.
class MainProgramLock {
public:
    explicit MainProgramLock(const QString& database) {
        EXPECT_EQ(sqlite3_open(QFile::encodeName(database).constData(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~MainProgramLock() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    MainProgramLock(const MainProgramLock&) = delete;
    MainProgramLock& operator=(const MainProgramLock&) = delete;

private:
    sqlite3* db_ = nullptr;
};

// Runs an action once, when the window gets its first new widget: in a
// rebuild that is after the database has been read and before the build ends.
class WhenTheWindowGetsWidgets : public QObject {
public:
    explicit WhenTheWindowGetsWidgets(std::function<void()> action) : action_(std::move(action)) {}
    bool done() const { return !action_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (action_ && event->type() == QEvent::ChildAdded &&
            static_cast<QChildEvent*>(event)->child()->isWidgetType()) {
            const std::function<void()> action = std::move(action_);
            action_ = nullptr;
            action();
        }
        return false;
    }

private:
    std::function<void()> action_;
};

const char* const NEW_CONTRACT =
    "INSERT INTO properties (id, code, property_type, address) VALUES (3, 'A12', 'shop', 'x');"
    "INSERT INTO contracts (id, property_id, tenant_id, start_date, end_date, monthly_rent) "
    "VALUES (11, 3, 1, '01/01/2026', '31/12/2026', 10)";

const CopyRow RENT_1300("Συμφωνητικό — Μηνιαίο ενοίκιο", "1.300,00 €");

}  // namespace

TEST(AssistantFileCheck, AReadThatFailedDuringARebuildIsRetriedUntilItSucceeds) {
    MainFolder folder;
    make_fixture_database(folder.database());
    AssistantWindow window;
    window.build_ui();
    window.select_contract_row(1);
    ASSERT_EQ(window.state().selected_contract, 7);
    const FileStamp before = stamp_of(folder.database());
    {
        // The rebuild's read waits out the lock's 5 seconds and fails.
        MainProgramLock lock(folder.database());
        window.set_language("en");
        EXPECT_TRUE(window.status_is_error());
        EXPECT_TRUE(window.status_text().contains("database is locked")) << qPrintable(window.status_text());
        EXPECT_EQ(window.list_row_count(), 0);
        EXPECT_TRUE(window.shown_rows().isEmpty());
        EXPECT_TRUE(window.poll_pending());
    }
    // The lock ended without a change to the file: its time says nothing.
    ASSERT_EQ(stamp_of(folder.database()), before);

    // The next check reads again; the list, the chosen sheet and a green
    // status line come back.
    window.poll_for_changes();
    EXPECT_FALSE(window.status_is_error());
    EXPECT_EQ(window.status_text(), "Connected to the Zelvanor database.");
    EXPECT_EQ(window.list_row_count(), 2);
    EXPECT_EQ(window.state().selected_contract, 7);
    EXPECT_TRUE(window.shown_rows().contains(CopyRow("Contract — Monthly Rent", "1.234,50 €")));
    EXPECT_TRUE(window.poll_pending());

    // Read once it succeeded: a check that finds nothing changed reads nothing.
    const Connection read = window.state().connection;
    window.poll_for_changes();
    EXPECT_EQ(window.state().connection, read);
}

TEST(AssistantFileCheck, ASaveDuringARebuildIsPickedUpAtTheNextCheck) {
    MainFolder folder;
    make_fixture_database(folder.database());
    AssistantWindow window;
    window.build_ui();
    ASSERT_EQ(window.list_row_count(), 2);

    WhenTheWindowGetsWidgets save([&] { run_sql(folder.database(), NEW_CONTRACT); });
    window.installEventFilter(&save);
    window.set_language("en");
    window.removeEventFilter(&save);
    ASSERT_TRUE(save.done());
    // The rebuild read the file before the save.
    EXPECT_EQ(window.list_row_count(), 2);

    window.poll_for_changes();
    EXPECT_EQ(window.list_row_count(), 3);
}

TEST(AssistantFileCheck, ASaveWithinOneFileTimeStepIsPickedUp) {
    MainFolder folder;
    make_fixture_database(folder.database());
    AssistantWindow window;
    window.build_ui();
    window.select_contract_row(1);
    ASSERT_EQ(window.state().selected_contract, 7);
    const Connection first = window.state().connection;

    // A save that keeps the file's size, its time put back into the step.
    const FileStamp before = stamp_of(folder.database());
    run_sql(folder.database(), "UPDATE contracts SET monthly_rent = 1300 WHERE id = 7");
    set_modified(folder.database(), before.modified);
    ASSERT_EQ(stamp_of(folder.database()), before);
    window.poll_for_changes();
    EXPECT_NE(window.state().connection, first);
    EXPECT_TRUE(window.shown_rows().contains(RENT_1300));

    // A save that makes the file larger, its time put back as well.
    const FileStamp again = stamp_of(folder.database());
    QString many = "BEGIN;";
    for (int id = 100; id < 400; ++id)
        many += QStringLiteral("INSERT INTO contracts (id, property_id, tenant_id, start_date, end_date, monthly_rent, "
                               "notes) VALUES (%1, 1, 1, '01/01/2026', '31/12/2026', 10, '%2');")
                    .arg(id)
                    .arg(QString(200, 'n'));
    run_sql(folder.database(), many + "COMMIT;");
    set_modified(folder.database(), again.modified);
    ASSERT_EQ(stamp_of(folder.database()).modified, again.modified);
    window.poll_for_changes();
    EXPECT_EQ(window.list_row_count(), 302);
}

TEST(AssistantFileCheck, StampOfTheFileHoldsTimeSizeAndTheHeadersChangeCounter) {
    MainFolder folder;
    make_fixture_database(folder.database());
    const std::optional<DatabaseFileStamp> original = read_database_stamp(folder.database());
    ASSERT_TRUE(original);
    EXPECT_EQ(original->size, QFileInfo(folder.database()).size());
    ASSERT_TRUE(original->change_counter);

    // The counter is SQLite's own: every committed write raises it.
    run_sql(folder.database(), "UPDATE contracts SET monthly_rent = 1 WHERE id = 7");
    const std::optional<DatabaseFileStamp> saved = read_database_stamp(folder.database());
    ASSERT_TRUE(saved && saved->change_counter);
    EXPECT_EQ(*saved->change_counter, *original->change_counter + 1);

    // Each part alone makes a different stamp: copies of the file with one
    // thing changed and the same modification time.
    QFile source(folder.database());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    source.close();
    const QDateTime when = QFileInfo(folder.database()).lastModified();
    struct Case {
        const char* name;
        QByteArray content;
        bool same;
    };
    QByteArray counter_moved = bytes;
    counter_moved[27] = char(counter_moved[27] + 1);
    QByteArray counter_high_byte = bytes;
    counter_high_byte[24] = char(counter_high_byte[24] + 1);
    const QVector<Case> cases{
        {"unchanged", bytes, true},
        {"counter", counter_moved, false},
        {"counter, high byte", counter_high_byte, false},
        {"size", bytes + QByteArray(4096, '\0'), false},
    };
    const QString copy = folder.path("copy.db");
    for (const Case& c : cases) {
        QFile::remove(copy);
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        set_modified(copy, when);
        const std::optional<DatabaseFileStamp> stamp = read_database_stamp(copy);
        ASSERT_TRUE(stamp) << c.name;
        EXPECT_EQ(*stamp == *saved, c.same) << c.name;
    }
    // The counter is read big-endian from bytes 24 to 27.
    QByteArray header(100, '\0');
    header.replace(24, 4, QByteArray::fromHex("01020304"));
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(header);
    file.close();
    EXPECT_EQ(read_database_stamp(copy)->change_counter, 0x01020304u);

    // A file too short for a header still has a time and a size; a missing
    // file has no stamp.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("SQLite");
    file.close();
    const std::optional<DatabaseFileStamp> short_file = read_database_stamp(copy);
    ASSERT_TRUE(short_file);
    EXPECT_EQ(short_file->size, 6);
    EXPECT_FALSE(short_file->change_counter);
    EXPECT_FALSE(read_database_stamp(folder.path("missing.db")));

    // Reading the stamp leaves the database as it was.
    const FileStamp untouched = stamp_of(folder.database());
    read_database_stamp(folder.database());
    EXPECT_EQ(stamp_of(folder.database()), untouched);
    EXPECT_FALSE(QFile::exists(folder.database() + "-journal"));
}
