// Every walk over a contract's months owes its monthly periods: a lease from
// the 15th to the 14th three years on owes 36 rents, and its renewal from
// the next day owes the shared month once, on the renewal. The dashboard,
// the reminders, the reports, the month grid and the bulk preview agree.
#include "core/dashboard_figures.h"
#include "core/payment_grid.h"
#include "core/payment_rules.h"
#include "core/reminders.h"
#include "core/report_rows.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/overview_data.h"
#include "support/fixtures.h"
#include "support/test_support.h"

namespace {

class ContractMonthWalks : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        const qint64 property = insert_property("A1", {{"status", "rented"}});
        const qint64 tenant = insert_tenant("Μαρία Παππά");
        first_ = insert_contract(property, tenant, {{"start_date", "15/03/2023"}, {"end_date", "14/03/2026"},
                                                    {"monthly_rent", 500.0}});
        renewal_ = insert_contract(property, tenant, {{"start_date", "15/03/2026"}, {"end_date", "14/03/2029"},
                                                      {"monthly_rent", 600.0}});
    }
    qint64 first_ = 0, renewal_ = 0;
    const QDate today_{2026, 4, 20};
};

template <class Items>
QStringList months_of(const Items& items, qint64 contract) {
    QStringList months;
    for (const auto& item : items)
        if (item.contract_id == contract) months << month_text(item.month);
    return months;
}

TEST_F(ContractMonthWalks, OverviewOwesEachPeriodOnce) {
    SQLite::Database db = get_connection();
    const OverviewData data = load_overview_data(db);
    const DashboardFigures f = compute_dashboard_figures(data, today_);
    // The reminders walk the contracts in force: the first lease on its last
    // days, when March is its current month but not one it owes.
    const ReminderLists last_days = compute_reminders(data, QDate(2026, 3, 10), "€");
    for (const QStringList& first : {months_of(f.overdue_items, first_), months_of(last_days.rent_items, first_)}) {
        EXPECT_EQ(first.size(), 36);
        EXPECT_EQ(first.front(), "03/2023");
        EXPECT_EQ(first.back(), "02/2026");
    }
    EXPECT_EQ(months_of(f.overdue_items, renewal_), (QStringList{"03/2026", "04/2026"}));
    const ReminderLists r = compute_reminders(data, today_, "€");
    EXPECT_EQ(months_of(r.rent_items, renewal_), (QStringList{"03/2026", "04/2026"}));
    EXPECT_EQ(f.outstanding_total, 36 * 500.0 + 2 * 600.0);
}

TEST_F(ContractMonthWalks, ReportsChargeTheSharedMonthOnce) {
    SQLite::Database db = get_connection();
    const ReportData data = load_report_data(db);
    const ReportResult income =
        compute_report(ReportKind::IncomeByMonth, data, {}, QDate(2026, 2, 1), QDate(2026, 3, 31), today_);
    ASSERT_EQ(income.rows.size(), 2);
    EXPECT_EQ(income.rows[0][1].toDouble(), 500.0);  // February: the first lease's last period
    EXPECT_EQ(income.rows[1][1].toDouble(), 600.0);  // March: the renewal alone
    const ReportResult owed =
        compute_report(ReportKind::Outstanding, data, {}, QDate(2023, 1, 1), QDate(2026, 12, 31), today_);
    EXPECT_EQ(owed.rows.size(), 36 + 2);
    EXPECT_EQ(owed.summary.balance, 36 * 500.0 + 2 * 600.0);
}

TEST_F(ContractMonthWalks, GridAndBulkPreviewMarkTheMonthsAfterTheLastPeriod) {
    SQLite::Database db = get_connection();
    const Portfolio portfolio = load_portfolio(db);
    const ContractTerms& first = portfolio.contracts.at(0);
    const ChargeSchedule schedule(first, {});
    const auto squares = build_payment_grid(GridContract{&first, &schedule, 0.0}, 2026, today_, {}, "€");
    EXPECT_TRUE(squares[1].inside);
    for (int i = 2; i < 12; ++i) EXPECT_EQ(squares[i].state, SquareState::Outside) << i;

    std::vector<bool> inside;
    for (const BulkPreviewRow& row : bulk_preview(schedule, bulk_month_range("02/2023", "04/2026"), {}))
        inside.push_back(!row.outside);
    std::vector<bool> expected(39, true);
    expected.front() = false;             // 02/2023, before the start
    expected[37] = expected[38] = false;  // 03/2026 and 04/2026, after the last period
    EXPECT_EQ(inside, expected);
}

}  // namespace
