// A tenancy renewed from contract to contract: the contracts of one property
// and tenant. Its deposit is held once, so the deposits report lists it once;
// a contract already followed by its renewal needs no expiry notice, while
// the dashboard and the reminders keep it, marked as renewed. Reminders of an
// increase stop at the contract's end, as the increases report does.
#include "core/contract_renewals.h"
#include "core/dashboard_figures.h"
#include "core/expiry_notices.h"
#include "core/reminders.h"
#include "core/report_rows.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/overview_data.h"
#include "support/fixtures.h"
#include "support/test_support.h"

#include <algorithm>

namespace {

QDate chain_date(const char* text) { return parse_date(QString::fromLatin1(text)); }

class RenewalChains : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        property_ = insert_property("A1", {{"address", "Ερμού 10"}, {"status", "rented"}});
        tenant_ = insert_tenant("Μαρία Παππά");
    }
    qint64 contract(const char* start, const char* end, const QVariantMap& more = {}) {
        QVariantMap fields{{"start_date", start}, {"end_date", end}};
        for (auto it = more.begin(); it != more.end(); ++it) fields[it.key()] = it.value();
        return insert_contract(property_, tenant_, fields);
    }
    qint64 property_ = 0;
    qint64 tenant_ = 0;
};

TEST_F(RenewalChains, DepositsReportCountsATenancysDepositOnce) {
    // Three contracts of one tenancy, a deposit of 1,000 paid once on the
    // first; another tenant's contract on the same property stands alone.
    const QVariantMap deposit{{"deposit", 1000}, {"deposit_months", 2}, {"monthly_rent", 500}};
    QVariantMap first = deposit;
    first["deposit_paid"] = 1000;
    contract("01/01/2022", "31/12/2023", first);
    contract("01/01/2024", "31/12/2025", deposit);
    contract("01/01/2026", "31/12/2027", {{"deposit", 1200}, {"deposit_months", 2}, {"monthly_rent", 600}});
    insert_contract(property_, insert_tenant("Νίκος"), {{"start_date", "01/01/2024"}, {"end_date", "31/12/2026"},
                                                        {"deposit_months", 1}, {"deposit_paid", 300}});

    SQLite::Database db = get_connection();
    const ReportData data = load_report_data(db, ReportKind::Deposits);
    const struct {
        const char* to;
        double required;  // of the chain's latest contract started by then
    } cases[] = {
        {"31/12/2026", 1200},  // the 2026 renewal
        {"30/06/2025", 1000},  // the 2024 contract: the renewal has not started
        {"31/12/2021", 1000},  // nothing started yet: the tenancy's first contract
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        const ReportResult r = compute_report(ReportKind::Deposits, data, {}, chain_date("01/01/2020"), chain_date(c.to), chain_date(c.to));
        ASSERT_EQ(r.rows.size(), 2);
        EXPECT_EQ(r.rows[0], QVariantList({"A1 - Ερμού 10", "Μαρία Παππά", c.required, 1000.0, c.required - 1000.0,
                                           "Όχι"}));
        EXPECT_EQ(r.rows[1].at(1), "Νίκος");
        EXPECT_DOUBLE_EQ(r.summary.received, 1300.0);  // not 3,300
        EXPECT_DOUBLE_EQ(r.summary.expected, c.required + 500.0);
    }
    // A filter on the tenant keeps the whole chain and still one row.
    ReportFilter only_maria;
    only_maria.tenant_id = tenant_;
    const ReportResult filtered =
        compute_report(ReportKind::Deposits, data, only_maria, chain_date("01/01/2020"), chain_date("31/12/2026"), chain_date("31/12/2026"));
    ASSERT_EQ(filtered.rows.size(), 1);
    EXPECT_DOUBLE_EQ(filtered.summary.received, 1000.0);
}

TEST_F(RenewalChains, RemindersLeaveOutIncreasesAfterTheEnd) {
    const QVariantMap yearly{{"increase_type", "percentage"}, {"increase_value", 3.0}, {"increase_frequency_months", 12},
                             {"first_increase_date", "01/01/2027"}};
    const qint64 ends_before = contract("01/01/2026", "31/12/2026", yearly);
    const qint64 ends_on_the_day = insert_contract(insert_property("B2"), tenant_,
                                                   {{"start_date", "02/01/2026"}, {"end_date", "01/01/2027"},
                                                    {"increase_type", "percentage"}, {"increase_value", 3.0},
                                                    {"first_increase_date", "01/01/2027"}});
    const qint64 open_ended = insert_contract(insert_property("C3"), tenant_,
                                              {{"start_date", "01/01/2026"}, {"end_date", ""},
                                               {"increase_type", "percentage"}, {"increase_value", 3.0},
                                               {"first_increase_date", "01/01/2027"}});
    SQLite::Database db = get_connection();
    const ReminderLists r = compute_reminders(load_overview_data(db), chain_date("15/11/2026"), "€");
    std::vector<qint64> listed;
    for (const IncreaseReminder& i : r.increase_items) listed.push_back(i.contract_id);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<qint64>{ends_on_the_day, open_ended}));
    EXPECT_EQ(std::count(listed.begin(), listed.end(), ends_before), 0);
}

TEST(RenewedContracts, NextContractOfTheTenancyWithinAMonthOfTheEnd) {
    const struct {
        const char* next_start;  // of a second contract of the same property and tenant
        bool renewed;
    } cases[] = {
        {"01/04/2026", true},   // the day after the end
        {"30/04/2026", true},   // within the month after it
        {"01/05/2026", false},  // a month and a day later: a new tenancy
        {"01/03/2026", true},   // signed to begin before the old one ends
        {"27/02/2026", false},  // more than a month before the end
        {"", false},            // no readable start
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next_start);
        ContractTerms ending, next;
        ending.id = 1;
        ending.property_id = next.property_id = 7;
        ending.tenant_id = next.tenant_id = 9;
        ending.start_date = "01/04/2023";
        ending.end_date = "31/03/2026";
        next.id = 2;
        next.start_date = c.next_start;
        next.end_date = "31/03/2029";
        const auto renewed = renewed_contracts({ending, next});
        EXPECT_EQ(renewed.count(1), c.renewed ? 1u : 0u);
        EXPECT_EQ(renewed.count(2), 0u);  // nothing follows the later one
        // Another tenant or another property is no renewal.
        ContractTerms other = next;
        other.tenant_id = 10;
        EXPECT_TRUE(renewed_contracts({ending, other}).empty());
        other = next;
        other.property_id = 8;
        EXPECT_TRUE(renewed_contracts({ending, other}).empty());
    }
}

TEST_F(RenewalChains, NoticeLeavesOutARenewedContractThatThePagesMark) {
    const qint64 renewed = contract("01/04/2023", "31/03/2026");
    contract("01/04/2026", "31/03/2029");
    const qint64 ending = insert_contract(insert_property("B2"), tenant_,
                                          {{"start_date", "01/04/2025"}, {"end_date", "20/03/2026"}});
    SQLite::Database db = get_connection();
    const OverviewData data = load_overview_data(db);
    const QDate today = chain_date("10/03/2026");

    const auto notice = expiring_contracts_in(data, today, 30);
    ASSERT_EQ(notice.size(), 1u);
    EXPECT_EQ(notice[0].contract_id, ending);

    const DashboardFigures f = compute_dashboard_figures(data, today);
    ASSERT_EQ(f.expiring_contracts.size(), 2u);
    const ReminderLists r = compute_reminders(data, today, "€");
    ASSERT_EQ(r.expiry_items.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(f.expiring_contracts[i].renewed, f.expiring_contracts[i].contract_id == renewed) << i;
        EXPECT_EQ(r.expiry_items[i].renewed, r.expiry_items[i].contract_id == renewed) << i;
    }
}

}  // namespace
