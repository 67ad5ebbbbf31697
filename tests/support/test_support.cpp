#include "support/test_support.h"

#include "database/clock.h"
#include "database/connection.h"
#include "database/paths.h"
#include "database/schema.h"

void DataStoreTest::SetUp() {
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    init_data_store(dir_->path());
    reset_clock();
    if (create_schema()) {
        ensure_user_folders();
        create_database();
    }
}

void DataStoreTest::TearDown() {
    reset_clock();
    dir_.reset();
}

void DataStoreTest::exec(const QString& sql) {
    SQLite::Database db = get_connection();
    db.exec(sql.toStdString());
}
