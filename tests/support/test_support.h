#pragma once
// Shared fixtures: every test gets its own temporary data folder, so tests
// never see each other's database.
#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <memory>

class DataStoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString data_dir() const { return dir_->path(); }
    // Runs a statement on a fresh connection (fixture set-up only).
    void exec(const QString& sql);
    std::unique_ptr<QTemporaryDir> dir_;
    // Whether SetUp runs create_database() on the empty folder.
    virtual bool create_schema() const { return true; }
};

// The user's data home (XDG_DATA_HOME) pointed at a temporary folder, and the
// program's names set as start-up sets them, for the life of the object: the
// per-user data folder is then `user_data_folder()`.
class ScopedUserDataHome {
public:
    ScopedUserDataHome();
    ~ScopedUserDataHome();
    ScopedUserDataHome(const ScopedUserDataHome&) = delete;
    ScopedUserDataHome& operator=(const ScopedUserDataHome&) = delete;
    QString path() const { return home_.path(); }
    QString user_data_folder() const;

private:
    QTemporaryDir home_;
    bool had_home_;
    QByteArray saved_home_;
    QString organization_;
    QString application_;
};
