// Backup names and restore refusals.
#include "core/backup.h"
#include "core/clock.h"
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

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class BackupTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        set_clock(QDateTime(QDate(2026, 7, 3), QTime(14, 5, 9)));
        insert_property("ORIGINAL");
    }
    // Another database of this program, with one property.
    QString other_database(const QString& code) {
        const QString folder = QDir(data_dir()).filePath("elsewhere_" + code);
        QDir().mkpath(folder);
        const QString keep = DATA_DIR();
        init_data_store(folder);
        create_database();
        insert_property(code);
        const QString file = DATABASE_FILE();
        init_data_store(keep);
        return file;
    }
};

TEST_F(BackupTest, NamedByTheLocalTimeAndKeepsTheModificationTime) {
    const QByteArray database_before = contents(DATABASE_FILE());
    const QDateTime modified_before = QFileInfo(DATABASE_FILE()).lastModified();
    const QString path = create_backup(get_backups_folder());
    EXPECT_EQ(QFileInfo(path).fileName(), "Zelvanor_backup_20260703_140509.db");
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(get_backups_folder()).absoluteFilePath());
    EXPECT_EQ(get_setting("last_backup"), "03/07/2026 14:05");
    EXPECT_EQ(QFileInfo(path).lastModified(), modified_before);
    EXPECT_EQ(contents(path), database_before);

    // A second backup in the same second replaces the first.
    create_backup();
    EXPECT_EQ(QDir(get_backups_folder()).entryList(QDir::Files).size(), 1);

    // Another folder, created with its parents.
    const QString nested = QDir(data_dir()).filePath("a/b/c");
    EXPECT_TRUE(QFileInfo::exists(create_backup(nested)));
}

TEST_F(BackupTest, RestoreKeepsASafetyCopyAndCopiesByteForByte) {
    const QString source = other_database("RESTORED");
    set_setting("last_backup", "01/01/2026 10:00");
    const QByteArray current = contents(DATABASE_FILE());
    const QString safety = restore_backup(source);
    EXPECT_EQ(QFileInfo(safety).fileName(), "Zelvanor_before_restore_20260703_140509.db");
    EXPECT_EQ(contents(safety), current);
    EXPECT_EQ(contents(DATABASE_FILE()), contents(source));
    SQLite::Database db = get_connection();
    SQLite::Statement q(db, "SELECT code FROM properties");
    ASSERT_TRUE(q.executeStep());
    EXPECT_EQ(column_text(q.getColumn(0)), "RESTORED");
}

TEST_F(BackupTest, RestoreRefusesFilesThatAreNotThisProgramsDatabase) {
    const QDir dir(data_dir());
    const auto write = [&](const QString& name, const QByteArray& data) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return dir.filePath(name);
    };
    const QString foreign_db = dir.filePath("foreign.db");
    {
        SQLite::Database db(foreign_db.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE notes (id INTEGER)");
    }
    const QByteArray good = contents(other_database("X"));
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
    const QString missing = QDir(data_dir()).filePath("gone.db");
    try {
        restore_backup(missing);
        FAIL();
    } catch (const BackupError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(missing));
    }
}

}  // namespace
