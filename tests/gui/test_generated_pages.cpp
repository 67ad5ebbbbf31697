// The record pages and the history window on a generated portfolio, in both
// languages: every row listed, every contract loads into the form (odd
// stored dates included), and no message box appears on the way.
#include "app/dialogs.h"
#include "app/table_look.h"
#include "database/clock.h"
#include "languages/language.h"
#include "screens/contract_history.h"
#include "screens/contracts_page.h"
#include "screens/properties_page.h"
#include "screens/tenants_page.h"
#include "support/fixtures.h"
#include "support/page_test.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

// Builds the property, tenant and contract pages and the history windows over one generated data
// set, first in Greek, then in English. The expected row counts are read from the database once,
// before the loop, and both passes are held to them. Messages are checked at the end of each pass,
// so a failure names the language it came from.
class GeneratedPortfolioPages : public PageTest {};

TEST_F(GeneratedPortfolioPages, RecordPagesAndHistoryOpenWithoutAMessage) {
    use_generated_portfolio(data_dir(), 40);
    set_clock(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    const qint64 properties = db_value("SELECT COUNT(*) FROM properties").toLongLong();
    const qint64 tenants = db_value("SELECT COUNT(*) FROM tenants").toLongLong();
    // With no properties the history loop would run zero times and prove nothing.
    ASSERT_GT(properties, 0);

    for (const QString language : {"el", "en"}) {
        set_language(language);
        new_messages();

        auto* properties_page = build_page<PropertiesPage>(show_properties);
        ASSERT_TRUE(properties_page);
        EXPECT_EQ(properties_page->table()->topLevelItemCount(), properties);

        auto* tenants_page = build_page<TenantsPage>(show_tenants);
        ASSERT_TRUE(tenants_page);
        EXPECT_EQ(tenants_page->table()->topLevelItemCount(), tenants);

        auto* contracts_page = build_page<ContractsPage>(show_contracts);
        ASSERT_TRUE(contracts_page);
        const QList<qint64> listed = contracts_page->listed_contract_ids();
        // The same 40 that was passed to use_generated_portfolio.
        EXPECT_EQ(listed.size(), 40);
        // A contract that fails to load does not stop the loop, so every failing id is reported.
        for (const qint64 id : listed) EXPECT_TRUE(contracts_page->load_contract(id)) << id;

        // Counts ids instead of reading them, so the generated ids must run from 1 without gaps:
        // 12 properties means ids 1 to 12.
        for (qint64 property = 1; property <= properties; ++property) {
            QWidget* window = show_contract_history(area_.get(), property, std::nullopt, "");
            ASSERT_TRUE(window) << property;
            window->close();
        }
        // Lets events still queued run before the messages are read.
        QApplication::processEvents();

        QStringList shown;
        for (const DialogRecord& record : DialogScript::messages()) shown << record.title + ": " + record.text;
        EXPECT_TRUE(shown.isEmpty()) << language.toStdString() << ": " << shown.join('\n').toStdString();
        EXPECT_TRUE(DialogScript::problems().isEmpty()) << DialogScript::problems().join('\n').toStdString();
    }
}

}  // namespace
