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
