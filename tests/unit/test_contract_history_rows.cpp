// The contract-history rows: status on a given day, time order, the rent
// text in the chosen currency, and reading a property's or tenant's contracts with their files,
// before and after the contract_files table exists.
#include "core/contract_history_rows.h"
#include "database/connection.h"
#include "database/money.h"
#include "database/schema.h"
#include "support/fixtures.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

// A fixed today keeps the results independent of the clock; the boundary cases below sit on this
// day or one day either side of it.
const QDate HISTORY_TODAY(2025, 6, 15);

// A readable start after today gives future, an end before today gives expired, and both boundary
// days still count as active. A date that is present but unreadable gives the question mark, while
// an empty or blank one only leaves that side open.
TEST(ContractHistoryStatus, FutureBeforeExpiredAndUnreadableDatesGiveQuestionMark) {
    struct Case {
        const char* start;
        const char* end;
        const QString& status;
    };
    const Case cases[] = {
        {"01/01/2020", "31/12/2021", HISTORY_STATUS_EXPIRED},
        {"01/07/2025", "30/06/2028", HISTORY_STATUS_FUTURE},   // starts next month
        {"01/01/2024", "31/13/2025", HISTORY_STATUS_UNKNOWN},  // malformed end
        {"2024-01-01", "31/12/2026", HISTORY_STATUS_UNKNOWN},  // not DD/MM/YYYY
        {"15/06/2025", "14/06/2028", HISTORY_STATUS_ACTIVE},   // starts today
        {"15/06/2022", "15/06/2025", HISTORY_STATUS_ACTIVE},   // ends today
        {"16/06/2022", "14/06/2025", HISTORY_STATUS_EXPIRED},  // ended yesterday
        {"1/7/2025", "", HISTORY_STATUS_FUTURE},               // one-digit parts, no end
        {"", "01/01/2020", HISTORY_STATUS_EXPIRED},            // no start
        {"  ", "", HISTORY_STATUS_ACTIVE},                     // blanks are absent dates
        {"01/01/2030", "01/01/2020", HISTORY_STATUS_FUTURE},   // swapped: the future test comes first
    };
    for (const auto& c : cases)
        EXPECT_EQ(contract_history_status(c.start, c.end, HISTORY_TODAY), c.status) << c.start << " / " << c.end;
}

// Expected order traced: "bad" and "" (2, 5) cannot be read and lead in input order, then
// 31/12/2020 (6) and 15/01/2021 (3). 01/03/2023 and 1/3/2023 are the same day, so 1 stays ahead of
// 4, which needs a stable sort.
TEST(ContractHistoryOrder, UnreadableStartsFirstThenByDateKeepingTiesInOrder) {
    std::vector<ContractHistoryRow> rows;
    const char* starts[] = {"01/03/2023", "bad", "15/01/2021", "1/3/2023", "", "31/12/2020"};
    for (int i = 0; i < 6; ++i) {
        ContractHistoryRow row;
        // Ids are input positions counted from 1, so the expected list shows directly where each
        // row came from.
        row.contract_id = i + 1;
        row.start_date = starts[i];
        rows.push_back(row);
    }
    sort_contract_history(rows);
    std::vector<qint64> order;
    for (const auto& row : rows) order.push_back(row.contract_id);
    EXPECT_EQ(order, (std::vector<qint64>{2, 5, 6, 3, 1, 4}));
}

TEST(ContractHistoryText, RentAsEveryMoneyTextWithTheChosenSymbolAndPeriodAsStored) {
    EXPECT_EQ(contract_history_rent(500.0, "€"), "500,00 €");
    EXPECT_EQ(contract_history_rent(1234.5, "$"), "1.234,50 $");
    // Compared with the shared formatter instead of a literal, so the two cannot drift apart for a
    // symbol made of letters.
    EXPECT_EQ(contract_history_rent(1234.5, "CHF"), format_money(1234.5, "CHF"));
    // An absent rent shows a dash, which keeps it distinct from a rent of zero.
    EXPECT_EQ(contract_history_rent(std::nullopt, "$"), "—");
    ContractHistoryRow row;
    row.start_date = "01/03/2024";
    row.end_date = "oops";
    EXPECT_EQ(contract_history_period(row), "01/03/2024 — oops");
}

class ContractHistoryLoad : public DataStoreTest {};

TEST_F(ContractHistoryLoad, PropertyViewNamesTenantsAndCountsOnlyLegacyFilesWithoutTheFilesTable) {
    const qint64 property = insert_property("Α1");
    const qint64 maria = insert_tenant("Μαρία Π.");
    const qint64 nameless = insert_tenant("");
    const qint64 with_legacy = insert_contract(property, maria, {{"attachment_path", "contracts_files/a.pdf"}});
    // The empty text must load as no rent at all, not as 0; the other contract keeps the fixture's
    // 500.
    const qint64 plain = insert_contract(property, nameless, {{"monthly_rent", ""}});  // unreadable rent
    {
        SQLite::Database db = get_connection();
        // Guards the premise: if the fixture ever created this table, the test would pass without
        // covering the older layout.
        ASSERT_FALSE(table_exists(db, "contract_files"));
    }
    auto rows = load_contract_history(property, std::nullopt);
    // Asserted, not expected, because the lines below index both rows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].contract_id, with_legacy);
    EXPECT_EQ(rows[0].other_party, "Μαρία Π.");
    EXPECT_TRUE(rows[0].has_files());
    EXPECT_EQ(rows[1].contract_id, plain);
    EXPECT_EQ(rows[1].other_party, "—");
    EXPECT_FALSE(rows[1].has_files());
    EXPECT_FALSE(rows[1].monthly_rent.has_value());
    // An empty optional never equals a number, so this also proves that the rent was read.
    EXPECT_EQ(rows[0].monthly_rent, 500.0);
    EXPECT_EQ(contract_file_paths(with_legacy), QStringList{"contracts_files/a.pdf"});
    EXPECT_TRUE(contract_file_paths(plain).isEmpty());
}

TEST_F(ContractHistoryLoad, TenantViewNamesAddressesAndMissingPropertiesAndReadsFilesLegacyFirst) {
    const qint64 kept = insert_property("Α1", {{"address", "Ερμού 5"}});
    const qint64 dropped = insert_property("Β2");
    const qint64 tenant = insert_tenant("Νίκος");
    const qint64 first = insert_contract(kept, tenant, {{"attachment_path", "old.pdf"}});
    const qint64 second = insert_contract(dropped, tenant);
    // Proves the tenant filter, since it shares the kept property with the first contract; it
    // turns up again in the property view below.
    insert_contract(kept, insert_tenant("Άλλος"));  // someone else's contract
    {
        SQLite::Database db = get_connection();
        ensure_database();  // the contracts page's step creates contract_files
        // The setting belongs to this connection only and ends with the block. With enforcement
        // on, the delete could be refused or take the contract with it, leaving no contract whose
        // property is missing.
        db.exec("PRAGMA foreign_keys = OFF");  // a property lost in older data
        db.exec("DELETE FROM properties WHERE id = " + std::to_string(dropped));
    }
    // Rows are added for the second contract first, and z before y, so the paths read back must be
    // matched by contract and follow insertion order, not the alphabet.
    insert_row("contract_files", {{"contract_id", second}, {"file_path", "contracts_files/b.pdf"}});
    insert_row("contract_files", {{"contract_id", first}, {"file_path", "contracts_files/z.pdf"}});
    insert_row("contract_files", {{"contract_id", first}, {"file_path", "contracts_files/y.pdf"}});

    auto rows = load_contract_history(std::nullopt, tenant);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].other_party, "Ερμού 5");
    // Counts the contract_files rows alone: the older attachment is not included, although the
    // path list below has three entries with old.pdf in front.
    EXPECT_EQ(rows[0].file_count, 2);
    EXPECT_EQ(rows[1].other_party, "—");
    EXPECT_TRUE(rows[1].has_files());
    EXPECT_EQ(contract_file_paths(first),
              (QStringList{"old.pdf", "contracts_files/z.pdf", "contracts_files/y.pdf"}));
    // Both ids given: the property wins.
    const auto property_view = load_contract_history(kept, tenant);
    // Filtering by both ids would leave one row; two rows with different tenants show that the
    // tenant id was ignored.
    ASSERT_EQ(property_view.size(), 2u);
    EXPECT_EQ(property_view[0].other_party, "Νίκος");
    EXPECT_EQ(property_view[1].other_party, "Άλλος");
}

}  // namespace
