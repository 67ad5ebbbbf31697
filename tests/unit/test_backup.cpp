// Backup names and restore refusals.
#include "core/backup.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/paths.h"
#include "database/schema.h"
#include "database/settings.h"
#include "support/fixtures.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Raw bytes of a whole file, so comparisons are byte for byte. A file that cannot be opened gives
// the same empty array as an empty file; where that difference matters, a test checks existence
// separately.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The clock stands still at 3 July 2026, 14:05:09, which gives the stamp 20260703_140509 in file
// names and "03/07/2026 14:05" in the setting. The base SetUp has to run first: it makes the
// folder and the tables that insert_property writes to.
class BackupTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        set_clock(QDateTime(QDate(2026, 7, 3), QTime(14, 5, 9)));
        insert_property("ORIGINAL");
    }
    // Another database of this program, with one property.
    QString other_database(const QString& code) {
        // The code is part of the folder name, so two calls with different codes in one test do
        // not share a database.
        const QString folder = QDir(data_dir()).filePath("elsewhere_" + code);
        QDir().mkpath(folder);
        // init_data_store moves the whole program to another folder, so the current one is
        // remembered first and put back before returning. Without that, the rest of the test would
        // work on the wrong database.
        const QString keep = DATA_DIR();
        init_data_store(folder);
        create_database();
        insert_property(code);
        // Read before switching back, because DATABASE_FILE() follows the current data folder and
        // would otherwise name the test's own database.
        const QString file = DATABASE_FILE();
        init_data_store(keep);
        return file;
    }
};

TEST_F(BackupTest, NamedByTheLocalTimeAndKeepsTheModificationTime) {
    // Bytes and modification time are captured first, since making the backup also writes the
    // last_backup setting into this same database.
    const QByteArray database_before = contents(DATABASE_FILE());
    const QDateTime modified_before = QFileInfo(DATABASE_FILE()).lastModified();
    const QString path = create_backup(get_backups_folder());
    EXPECT_EQ(QFileInfo(path).fileName(), "Zelvanor_backup_20260703_140509.db");
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(get_backups_folder()).absoluteFilePath());
    EXPECT_EQ(get_setting("last_backup"), "03/07/2026 14:05");
    EXPECT_EQ(QFileInfo(path).lastModified(), modified_before);
    // Equal to the bytes from before the call although last_backup has been set since: the copy is
    // taken first and the setting written afterwards. The other order would put the new setting
    // into the backup.
    EXPECT_EQ(contents(path), database_before);

    // A second backup in the same second replaces the first.
    create_backup();
    // The stopped clock gives both calls the same file name, hence one file and not two.
    EXPECT_EQ(QDir(get_backups_folder()).entryList(QDir::Files).size(), 1);

    // Another folder, created with its parents.
    const QString nested = QDir(data_dir()).filePath("a/b/c");
    EXPECT_TRUE(QFileInfo::exists(create_backup(nested)));
}

// Every exit with automatic backup on adds a file: only the newest 30
// automatic ones are kept. Hand-made backups, safety copies and files that
// merely look alike are never deleted.
TEST_F(BackupTest, AutomaticBackupsKeepTheNewestThirty) {
    const QDir folder(get_backups_folder());
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    // ASSERT_TRUE needs a function returning void, and a failure in here leaves only the lambda,
    // not the test.
    auto touch = [&folder](const QString& name) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    };
    QStringList older;
    // 31 files from 1 to 31 May 2026, older than the clock's 3 July. The day is padded to two
    // digits ("01"), so order by name is also order by time.
    for (int day = 1; day <= 31; ++day) {
        const QString name = QStringLiteral("Zelvanor_auto_backup_202605%1_120000.db").arg(day, 2, 10, QChar('0'));
        touch(name);
        older << name;
    }
    // Those with a stamp date from January 2025, before every automatic backup here, so a clean-up
    // that went by age with a looser name match would take them first.
    const QStringList kept_anyway = {"Zelvanor_backup_20250101_000000.db", "Zelvanor_before_restore_20250101_000000.db",
                                     "Zelvanor_auto_backup_20250101_000000 (copy).db", "Zelvanor_auto_backup_old.db",
                                     "Zelvanor_auto_backup_20250101_000000.db.txt"};
    for (const QString& name : kept_anyway) touch(name);

    const QString made = create_automatic_backup();
    EXPECT_EQ(QFileInfo(made).fileName(), "Zelvanor_auto_backup_20260703_140509.db");
    EXPECT_EQ(get_setting("last_backup"), "03/07/2026 14:05");
    // Each question mark stands for exactly one character, so the "(copy)", "old" and ".txt" names
    // do not match. Sorting by name puts the oldest first.
    const QStringList automatic =
        folder.entryList({"Zelvanor_auto_backup_????????_??????.db"}, QDir::Files, QDir::Name);
    ASSERT_EQ(automatic.size(), AUTOMATIC_BACKUPS_KEPT);
    // 31 old files and the new one make 32, two above the limit of 30. 1 and 2 May go, so the
    // first one left is 3 May, at index 2.
    EXPECT_EQ(automatic.first(), older.at(2)) << "the two oldest went";
    EXPECT_EQ(automatic.last(), QFileInfo(made).fileName());
    for (const QString& name : kept_anyway) EXPECT_TRUE(folder.exists(name)) << name.toStdString();

    // A hand-made backup neither counts nor goes.
    const QString by_hand = create_backup();
    // Thirty automatic backups are left from the step above. If the hand-made one counted as the
    // thirty-first, something would be removed here and the result would not be 0.
    EXPECT_EQ(remove_old_automatic_backups(folder.path()), 0);
    EXPECT_TRUE(QFileInfo::exists(by_hand));
}

TEST_F(BackupTest, RestoreKeepsASafetyCopyAndCopiesByteForByte) {
    const QString source = other_database("RESTORED");
    set_setting("last_backup", "01/01/2026 10:00");
    // Taken after set_setting, so the safety copy has to hold that change too. It equals these
    // bytes only if the restore writes nothing to the database before copying it.
    const QByteArray current = contents(DATABASE_FILE());
    const QString safety = restore_backup(source);
    EXPECT_EQ(QFileInfo(safety).fileName(), "Zelvanor_before_restore_20260703_140509.db");
    EXPECT_EQ(contents(safety), current);
    // Checked before a connection is opened. The restore must leave the new file exactly as
    // copied, with no setting of its own added.
    EXPECT_EQ(contents(DATABASE_FILE()), contents(source));
    SQLite::Database db = get_connection();
    SQLite::Statement q(db, "SELECT code FROM properties");
    ASSERT_TRUE(q.executeStep());
    EXPECT_EQ(column_text(q.getColumn(0)), "RESTORED");
}

TEST_F(BackupTest, RestoreRefusesFilesThatAreNotThisProgramsDatabase) {
    const QDir dir(data_dir());
    // Uses EXPECT_TRUE because a lambda that returns a value cannot hold an ASSERT. The file is
    // closed when the lambda ends, so its data is on disk before a restore reads it.
    const auto write = [&](const QString& name, const QByteArray& data) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return dir.filePath(name);
    };
    const QString foreign_db = dir.filePath("foreign.db");
    {
        // A genuine SQLite file with another program's table, so a look at the file header is not
        // enough to refuse it. The inner scope closes the connection before the restore runs.
        SQLite::Database db(foreign_db.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE notes (id INTEGER)");
    }
    const QByteArray good = contents(other_database("X"));
    // The truncated file still begins with a valid SQLite header but lacks its later pages. The
    // last case offers the live database as its own source.
    const struct {
        const char* what;
        QString path;
    } cases[] = {
        {"missing", dir.filePath("no_such.db")},
        {"empty", write("empty.db", "")},
        {"text", write("notes.txt", "hello, this is not a database")},
        {"truncated", write("truncated.db", good.left(good.size() / 2))},
        {"foreign", foreign_db},
        {"itself", DATABASE_FILE()},
    };
    const QByteArray current = contents(DATABASE_FILE());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            restore_backup(c.path);
            // ADD_FAILURE notes the problem and lets the loop go on to the remaining cases, where
            // FAIL would end the test.
            ADD_FAILURE() << "restore accepted " << c.what;
        } catch (const BackupError& e) {
            EXPECT_FALSE(QString::fromUtf8(e.what()).isEmpty());
        }
        EXPECT_EQ(contents(DATABASE_FILE()), current);
    }
    // Nothing was replaced, so no safety copy was needed.
    EXPECT_TRUE(QDir(get_backups_folder()).entryList(QDir::Files).isEmpty());
}

TEST_F(BackupTest, MissingSourceNamesThePath) {
    // The error text has to hold the full path exactly as it was passed in.
    const QString missing = QDir(data_dir()).filePath("gone.db");
    try {
        restore_backup(missing);
        FAIL();
    } catch (const BackupError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(missing));
    }
}

QString journal_mode(const QString& file) {
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Statement q(db, "PRAGMA journal_mode");
    return q.executeStep() ? column_text(q.getColumn(0)) : QString();
}

void switch_to_wal(const QString& file) {
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Statement q(db, "PRAGMA journal_mode = WAL");
    q.executeStep();
}

QStringList property_codes() {
    SQLite::Database db = get_connection();
    SQLite::Statement q(db, "SELECT code FROM properties ORDER BY code");
    QStringList codes;
    while (q.executeStep()) codes << column_text(q.getColumn(0));
    return codes;
}

TEST_F(BackupTest, StartUpFoldsAWriteAheadLogBackIntoTheFile) {
    switch_to_wal(DATABASE_FILE());
    ASSERT_TRUE(database_header_says_wal(DATABASE_FILE()));
    // Run on a database that already exists, as at start-up: it must keep the data and turn the
    // journal mode back to "delete".
    create_database();
    EXPECT_FALSE(database_header_says_wal(DATABASE_FILE()));
    EXPECT_EQ(journal_mode(DATABASE_FILE()), "delete");
    EXPECT_FALSE(QFileInfo::exists(DATABASE_FILE() + "-wal"));
    // A backup made now holds every commit.
    insert_property("AFTER");
    // In WAL mode the new row could still sit in the log, and a copy of the main file would miss
    // it. The count below is therefore read from the backup, not from the live database.
    const QString backup = create_backup();
    SQLite::Database copy(backup.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement q(copy, "SELECT COUNT(*) FROM properties WHERE code = 'AFTER'");
    ASSERT_TRUE(q.executeStep());
    EXPECT_EQ(q.getColumn(0).getInt(), 1);
}

TEST_F(BackupTest, RestoreRefusesALogFileAndDropsTheOldFilesJournals) {
    // A file in write-ahead-log mode may have commits in a log beside it that
    // a restore of the file alone would lose: refused, database untouched.
    const QString logged = other_database("LOGGED");
    // SQLite normally folds the log in and deletes it when the last connection closes, so the
    // refusal has to come from the mode marked in the file, not from finding a log beside it.
    switch_to_wal(logged);
    ASSERT_TRUE(database_header_says_wal(logged));
    const QByteArray current = contents(DATABASE_FILE());
    EXPECT_THROW(restore_backup(logged), BackupError);
    EXPECT_EQ(contents(DATABASE_FILE()), current);

    // A stale log and journal beside the database: pages of commits that the
    // restored file must never see.
    {
        switch_to_wal(DATABASE_FILE());
        // Held open on purpose: closing the last connection would fold the log into the database.
        // With automatic checkpoints off, the STALE row stays in the log while that is copied.
        SQLite::Database holder(DATABASE_FILE().toStdString(), SQLite::OPEN_READWRITE);
        SQLite::Statement off(holder, "PRAGMA wal_autocheckpoint = 0");
        off.executeStep();
        holder.exec("INSERT INTO properties (code, property_type, address) VALUES ('STALE', 'apartment', 'x')");
        QFile::remove(data_dir() + "/stale.wal");
        ASSERT_TRUE(QFile::copy(DATABASE_FILE() + "-wal", data_dir() + "/stale.wal"));
    }
    // Closing holder removed its own log, so the saved one is put back under that name.
    // QFile::copy returns false if the target already exists.
    ASSERT_TRUE(QFile::copy(data_dir() + "/stale.wal", DATABASE_FILE() + "-wal"));
    {
        QFile journal(DATABASE_FILE() + "-journal");
        ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
        journal.write("left by the old file");
    }
    const QString source = other_database("RESTORED");
    const QByteArray source_before = contents(source);

    restore_backup(source);
    EXPECT_FALSE(database_header_says_wal(DATABASE_FILE()));
    // Looked for before property_codes() opens a connection, because SQLite may itself create or
    // remove these files on opening.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        SCOPED_TRACE(suffix);
        EXPECT_FALSE(QFileInfo::exists(DATABASE_FILE() + suffix));
    }
    EXPECT_EQ(property_codes(), QStringList{"RESTORED"});
    EXPECT_EQ(journal_mode(DATABASE_FILE()), "delete");
    // The chosen file itself is left as it was, and no staging file remains.
    EXPECT_EQ(contents(source), source_before);
    EXPECT_EQ(QDir(data_dir()).entryList({"*.restoring*"}, QDir::Files), QStringList());
}

TEST_F(BackupTest, RestoreWritesInPlaceWhenTheRenameIsRefused) {
    const QString source = other_database("RESTORED");
    const QByteArray current = contents(DATABASE_FILE());
    // Makes the replacing step report failure, which forces the restore onto its other path of
    // writing into the existing file.
    set_restore_replace_function([](const QString&, const QString&) { return false; });
    QString safety;
    // Catches a throw here so that the next line still runs. Otherwise the failing replacement
    // would stay in place for later tests in the same process.
    EXPECT_NO_THROW(safety = restore_backup(source));
    set_restore_replace_function({});
    EXPECT_EQ(contents(DATABASE_FILE()), contents(source));
    EXPECT_EQ(contents(safety), current);
    EXPECT_EQ(property_codes(), QStringList{"RESTORED"});
    EXPECT_EQ(QDir(data_dir()).entryList({"*.restoring*"}, QDir::Files), QStringList());
}

TEST_F(BackupTest, RestoreAcceptsAnOlderDatabaseWithoutSettingsTable) {
    const QString source = other_database("OLDER");
    {
        SQLite::Database db(source.toStdString(), SQLite::OPEN_READWRITE);
        db.exec("DROP TABLE app_settings");
    }
    // An empty text means the file can be restored; the missing app_settings table must not count
    // as a reason to refuse.
    EXPECT_EQ(check_restorable_database(source), QString());
    restore_backup(source);
    EXPECT_EQ(property_codes(), QStringList{"OLDER"});
}

}  // namespace
