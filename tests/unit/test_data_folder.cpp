// Where the data live: beside the program while its folder can be written
// to, in the user's application-data folder otherwise.
#include "database/paths.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

QStringList everything_in(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

TEST(DataFolder, ProbeMakesAFileAndLeavesNothingBehind) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(folder_accepts_new_files(dir.path()));
    EXPECT_EQ(everything_in(dir.path()), QStringList());

    // Nothing to write into: a missing folder (not made by asking) and a file.
    const QString missing = QDir(dir.path()).filePath("missing");
    EXPECT_FALSE(folder_accepts_new_files(missing));
    EXPECT_FALSE(QFileInfo::exists(missing));
    QFile file(QDir(dir.path()).filePath("a file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(folder_accepts_new_files(file.fileName()));
#ifdef Q_OS_LINUX
    // A folder where nobody, not even root, may create a file.
    EXPECT_FALSE(folder_accepts_new_files("/proc"));
#endif

    // A folder without write permission: what an installed program's folder
    // is to its users. Root writes there anyway, so the probe says yes.
    const QString locked = QDir(dir.path()).filePath("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    const bool writable = folder_accepts_new_files(locked);
    const QStringList left = everything_in(locked);
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(left, QStringList());
    if (writable) GTEST_SKIP() << "the file system let this user write to a read-only folder (running as root)";
}

TEST(DataFolder, ProgramFolderWhileWritableElseTheUsersFolder) {
    ScopedUserDataHome home;
    const QString user_folder = home.user_data_folder();
    EXPECT_TRUE(user_folder.endsWith("/Zelvanor/Zelvanor")) << user_folder.toStdString();
    EXPECT_EQ(per_user_data_folder(), user_folder);

    QTemporaryDir program;
    QStringList asked;
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable);
        asked.clear();
        const QString chosen = choose_data_folder(program.path(), [&](const QString& folder) {
            asked << folder;
            return writable;
        });
        EXPECT_EQ(asked, QStringList({QFileInfo(program.path()).absoluteFilePath()}));
        EXPECT_EQ(chosen, writable ? QFileInfo(program.path()).absoluteFilePath() : user_folder);
        // Choosing makes nothing: the folders are made when first used.
        EXPECT_EQ(everything_in(program.path()), QStringList());
        EXPECT_EQ(everything_in(home.path()), QStringList());
    }

    // With the real probe: a temporary folder is kept, an unwritable one is not.
    EXPECT_EQ(choose_data_folder(program.path()), QFileInfo(program.path()).absoluteFilePath());
#ifdef Q_OS_LINUX
    EXPECT_EQ(choose_data_folder("/proc"), user_folder);
#endif
}

TEST(DataFolder, StoreKeepsTheProgramFolderApartFromTheDataFolder) {
    QTemporaryDir program, data;
    init_data_store(data.path(), program.path());
    EXPECT_EQ(DATA_DIR(), QFileInfo(data.path()).absoluteFilePath());
    EXPECT_EQ(PROGRAM_DIR(), QFileInfo(program.path()).absoluteFilePath());
    EXPECT_EQ(DATABASE_FILE(), QDir(DATA_DIR()).filePath("MyData.db"));
    EXPECT_EQ(QFileInfo(ensure_user_folders()).absoluteFilePath(), DATA_DIR());
    EXPECT_EQ(QFileInfo(get_backups_folder()).absolutePath(), DATA_DIR());
    EXPECT_EQ(everything_in(program.path()), QStringList());

    // Portable: one folder for both.
    init_data_store(data.path());
    EXPECT_EQ(PROGRAM_DIR(), DATA_DIR());
}

}  // namespace
