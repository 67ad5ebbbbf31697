#include "support/page_test.h"

#include "app/page_work.h"

#include "core/translation.h"
#include "database/connection.h"
#include "languages/language.h"

#include <SQLiteCpp/SQLiteCpp.h>

QVariant db_value(const QString& sql) {
    SQLite::Database db = get_connection();
    SQLite::Statement q(db, sql.toStdString());
    if (!q.executeStep()) return {};
    return column_variant(q.getColumn(0));
}

void PageTest::SetUp() {
    DataStoreTest::SetUp();
    install_translation_hooks();
    area_ = std::make_unique<QWidget>();
    area_->resize(1200, 800);
}

void PageTest::TearDown() {
    area_.reset();
    // A page may be left with its reading still running on a worker: it ends
    // before the language, the clock and the data folder it reads go.
    wait_for_page_work();
    set_language("el");
    DataStoreTest::TearDown();
}

void PageTest::new_messages() {
    DialogScript::reset();
    DialogScript::set_active(true);
}
