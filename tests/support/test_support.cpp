/*
 * Gives each test a data store in its own temporary folder, and can point the per-user data
 * location at another one for the life of an object.
 */
#include "support/test_support.h"

#include "database/clock.h"
#include "database/connection.h"
#include "database/paths.h"
#include "database/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

void DataStoreTest::SetUp() {
    dir_ = std::make_unique<QTemporaryDir>();
    // A failed ASSERT here ends SetUp() and keeps the test body from running without a folder.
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

ScopedUserDataHome::ScopedUserDataHome()
    : had_home_(qEnvironmentVariableIsSet("XDG_DATA_HOME")),
      saved_home_(qgetenv("XDG_DATA_HOME")),
      organization_(QCoreApplication::organizationName()),
      application_(QCoreApplication::applicationName()) {
    qputenv("XDG_DATA_HOME", QFile::encodeName(home_.path()));
    QCoreApplication::setOrganizationName(ORGANIZATION_NAME);
    QCoreApplication::setApplicationName(APPLICATION_NAME);
}

ScopedUserDataHome::~ScopedUserDataHome() {
    if (had_home_)
        qputenv("XDG_DATA_HOME", saved_home_);
    else
        qunsetenv("XDG_DATA_HOME");
    QCoreApplication::setOrganizationName(organization_);
    QCoreApplication::setApplicationName(application_);
}

QString ScopedUserDataHome::user_data_folder() const {
    // Qt builds its per-user data path from XDG_DATA_HOME, organization and application name,
    // hence this order.
    return QDir(home_.path()).filePath(QStringLiteral("%1/%2").arg(ORGANIZATION_NAME, APPLICATION_NAME));
}
