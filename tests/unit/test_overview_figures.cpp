// The dashboard figures and the reminder lists, on small databases read the
// way the pages read them (one read, then pure computation), for a pinned day.
#include "core/dashboard_figures.h"
#include "core/reminders.h"
#include "database/charges.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/money.h"
#include "support/fixtures.h"
#include "support/test_support.h"

#include <QHashFunctions>
#include <QSet>
#include <QTime>

namespace {

// Each test starts with one rented property and one tenant, and contract() ties its contracts to
// that pair. The figures depend on the current day, so a test pins it with today() before it
// reads.
class OverviewTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        property_ = insert_property("A1", {{"status", "rented"}});
        tenant_ = insert_tenant("Μαρία Παππά");
    }
    // The pinned day is dropped here so that it cannot carry over into a later test in the same
    // process.
    void TearDown() override {
        reset_clock();
        DataStoreTest::TearDown();
    }
    void today(const QString& date) { set_clock(QDateTime(parse_date(date), QTime(9, 0))); }
    // No rent is passed unless a test adds one, so the fixture's rent applies. The expected sums
    // below rest on it being 500.
    qint64 contract(const QString& start, const QString& end, const QVariantMap& more = {}) {
        QVariantMap fields{{"start_date", start}, {"end_date", end}};
        // Entries in more are written last, so they add to the fields and would also replace a
        // date given under the same key.
        for (auto it = more.begin(); it != more.end(); ++it) fields[it.key()] = it.value();
        return insert_contract(property_, tenant_, fields);
    }
    DashboardFigures dashboard() { return load_dashboard_data(); }
    ReminderLists reminders() { return load_reminders_data(); }
    qint64 property_ = 0;
    qint64 tenant_ = 0;
};

// Keeps order and duplicates, so comparing the result also checks how the items are sorted.
QStringList months_of(const std::vector<OverdueMonth>& items) {
    QStringList out;
    for (const auto& i : items) out << month_text(i.month);
    return out;
}

TEST_F(OverviewTest, EmptyDatabaseIsTheZeroState) {
    // The property and tenant from SetUp have to go, or total_properties would be 1.
    exec("DELETE FROM properties");
    exec("DELETE FROM tenants");
    today("10/03/2026");
    const DashboardFigures f = dashboard();
    // One check covers five counts, which works as long as none of them is negative.
    EXPECT_EQ(f.total_properties + f.rented_properties + f.active_contracts + f.partial_count + f.unpaid_count, 0);
    EXPECT_EQ(f.expected_current_month + f.received_current_month + f.outstanding_total, 0.0);
    // Nothing is expected and there are no properties, so both rates would divide by zero. They
    // have to give 0, as NaN would fail the comparison.
    EXPECT_EQ(f.collection_rate(), 0.0);
    EXPECT_EQ(f.occupancy(), 0.0);
    EXPECT_TRUE(f.overdue_items.empty() && f.expiring_contracts.empty() && f.top_properties.empty());
    // The chart covers six months, oldest first, and ends with the current one: from March 2026
    // back to October 2025, across the year change.
    EXPECT_EQ(f.monthly_chart_labels, (QStringList{"Oct", "Nov", "Dec", "Jan", "Feb", "Mar"}));
    EXPECT_EQ(f.monthly_chart_values, std::vector<double>(6, 0.0));
    const ReminderLists r = reminders();
    EXPECT_TRUE(r.rent_items.empty() && r.deposit_items.empty() && r.expiry_items.empty() && r.increase_items.empty());
}

TEST_F(OverviewTest, UnpaidMonthsFromTheStartToTheCurrentMonth) {
    today("10/03/2026");
    // The duty is a percentage on top of the rent: 500 + 3.6% = 518 a month. The start in
    // mid-December still makes December a full month's charge.
    contract("15/12/2025", "14/12/2028", {{"digital_duty_enabled", 1}, {"digital_duty_rate", 3.6}});
    const DashboardFigures f = dashboard();
    // Months are counted here, not contracts: December to March gives 4 for a single contract, and
    // 4 * 518 = 2072 outstanding.
    EXPECT_EQ(f.unpaid_count, 4);
    EXPECT_EQ(f.partial_count, 0);
    EXPECT_EQ(months_of(f.overdue_items), (QStringList{"12/2025", "01/2026", "02/2026", "03/2026"}));
    EXPECT_DOUBLE_EQ(f.expected_current_month, 518.0);
    EXPECT_DOUBLE_EQ(f.outstanding_total, 4 * 518.0);
    EXPECT_EQ(f.active_contracts, 1);
}

TEST_F(OverviewTest, PartlyPaidOverpaidAndCentsSummedInBinary) {
    today("10/03/2026");
    const qint64 id = contract("01/01/2026", "31/12/2027");
    insert_payment(id, "01/2026", 300);                 // partial: 200 open
    insert_payment(id, "02/2026", 600);                 // overpaid: offsets nothing
    insert_payment(id, "03/2026", 100.1);               // 100.1 + 399.9 in binary is
    insert_payment(id, "03/2026", 399.9, "deposit");    // not exactly 500, but settles it
    // January keeps its 200 open although February is 100 over, because each month is settled on
    // its own. March is settled by both its rows together, the one marked "deposit" included.
    const DashboardFigures f = dashboard();
    EXPECT_EQ(f.partial_count, 1);
    EXPECT_EQ(f.unpaid_count, 0);
    ASSERT_EQ(f.overdue_items.size(), 1u);
    EXPECT_EQ(month_text(f.overdue_items[0].month), "01/2026");
    EXPECT_DOUBLE_EQ(f.overdue_items[0].paid, 300.0);
    EXPECT_DOUBLE_EQ(f.overdue_items[0].balance, 200.0);
    EXPECT_DOUBLE_EQ(f.outstanding_total, 200.0);
    EXPECT_DOUBLE_EQ(f.received_current_month, 500.0);
    // The rate is a percentage of the current month: 500 received of 500 expected in March.
    // January's debt does not lower it.
    EXPECT_DOUBLE_EQ(f.collection_rate(), 100.0);

    const ReminderLists r = reminders();
    ASSERT_EQ(r.rent_items.size(), 1u);
    EXPECT_EQ(r.rent_items[0].status, QString::fromUtf8(REMINDER_PARTIAL));
    EXPECT_DOUBLE_EQ(r.rent_total, 200.0);
}

TEST_F(OverviewTest, ElevenOverdueMonthsAllCountedOldestFirst) {
    today("15/11/2026");
    contract("01/01/2026", "31/12/2027", {{"monthly_rent", 100.0}});
    // November is now owed on two contracts, 100 on the older and 50 on this one, which tests the
    // order within a month.
    const qint64 newer = contract("01/11/2026", "31/12/2027", {{"monthly_rent", 50.0}});
    const DashboardFigures f = dashboard();
    // Eleven months of the first contract plus one of the second. The list must not be cut to a
    // top ten, and the outstanding total is 1150.
    ASSERT_EQ(f.overdue_items.size(), 12u);
    EXPECT_EQ(month_text(f.overdue_items[0].month), "01/2026");
    EXPECT_EQ(month_text(f.overdue_items[10].month), "11/2026");
    EXPECT_EQ(f.overdue_items[10].contract_id, newer);  // same month: smaller balance first
    EXPECT_DOUBLE_EQ(f.outstanding_total, 11 * 100.0 + 50.0);
}

TEST_F(OverviewTest, InForceAndExpiringAroundToday) {
    today("10/03/2026");
    // Both flags count the end date itself as in force. Expiring also needs an end at most 30 days
    // away: from 10/03 there are 21 days to the end of March, and 9 more reach 09/04.
    struct Case {
        const char *start, *end;
        bool in_force, expiring;
    } cases[] = {
        {"01/01/2025", "10/03/2026", true, true},    // ends today
        {"01/01/2025", "09/04/2026", true, true},    // ends in 30 days
        {"01/01/2025", "10/04/2026", true, false},   // ends in 31 days
        {"01/01/2025", "09/03/2026", false, false},  // ended yesterday
        {"11/03/2026", "31/12/2027", false, false},  // starts tomorrow
        {"not a date", "31/12/2027", true, false},   // unreadable start
        {"2025-01-01", "", true, false},             // ISO start, no end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " - " + c.end);
        // Each case needs an empty table, since the counts below are compared with 0 or 1.
        exec("DELETE FROM contracts");
        contract(c.start, c.end);
        const DashboardFigures f = dashboard();
        EXPECT_EQ(f.active_contracts, c.in_force ? 1 : 0);
        EXPECT_EQ(f.expiring_contracts.size(), c.expiring ? 1u : 0u);
    }
}

TEST_F(OverviewTest, FutureOrUnreadableStartAddsNoMonths) {
    today("10/03/2026");
    // The start lies in the current month but has not come yet, so March is not charged.
    contract("20/03/2026", "31/12/2027");  // later this month
    contract("01/05/2026", "31/12/2027");
    // An unreadable start does not keep the contract from being in force, which makes it the one
    // active contract below. It gives no month to count from, though, so it adds neither overdue
    // months nor an expected amount.
    contract("not a date", "31/12/2027");
    const DashboardFigures f = dashboard();
    EXPECT_TRUE(f.overdue_items.empty());
    EXPECT_EQ(f.expected_current_month, 0.0);
    EXPECT_EQ(f.active_contracts, 1);
}

TEST_F(OverviewTest, OccupancyAndTopPropertiesOverAllContracts) {
    today("10/03/2026");
    // Adds B2 to B8 to the fixture's A1, eight properties in all. A1 and B2 are rented, so
    // occupancy is 2 / 8 = 25%.
    for (int i = 2; i <= 8; ++i)
        insert_property(QString("B%1").arg(i), {{"status", i == 2 ? "rented" : "available"}});
    // This contract has ended, but its payment still counts for the property: 500 + 500 + 25 =
    // 1025 over both contracts.
    const qint64 first = contract("01/01/2025", "31/12/2025");
    const qint64 renewal = contract("01/01/2026", "31/12/2027");
    insert_payment(first, "12/2025", 500);
    insert_payment(renewal, "03/2026", 500);
    insert_payment(renewal, "13/2026", 25);  // a month that is no month still counts as received
    const DashboardFigures f = dashboard();
    EXPECT_EQ(f.total_properties, 8);
    EXPECT_EQ(f.rented_properties, 2);
    EXPECT_DOUBLE_EQ(f.occupancy(), 25.0);
    // The list stops at five of the eight properties, and those without income can fill it: B2
    // comes second with a total of 0.
    ASSERT_EQ(f.top_properties.size(), 5u);
    EXPECT_EQ(f.top_properties[0].property, "A1 - Οδός A1");
    EXPECT_DOUBLE_EQ(f.top_properties[0].total, 1025.0);
    EXPECT_EQ(f.top_properties[1].property, "B2 - Οδός B2");  // ties keep the properties' order
    // October to March, with the payments in December and March. The 25 booked on 13/2026 is in
    // the property's total but has no bar here.
    EXPECT_EQ(f.monthly_chart_values, (std::vector<double>{0, 0, 500, 0, 0, 500}));
}

// Sub-cent amounts whose binary sum rounds to .28 or .29 depending on the
// order they are added in: the totals must not follow the hash order, which
// changes from run to run (here: with every new hash seed).
TEST_F(OverviewTest, TotalsDoNotDependOnTheHashOrder) {
    today("10/06/2025");
    const qint64 id = contract("01/01/2025", "31/12/2025");
    // The exact sum is 2246.285, right on the border between two cents, so a tiny binary
    // difference decides which way it rounds.
    const double amounts[] = {507.717, 303.369, 846.197, 589.002};
    for (int m = 0; m < 4; ++m) insert_payment(id, QString("%1/2025").arg(m + 1, 2, 10, QChar('0')), amounts[m]);
    double in_month_order = 0.0;
    for (double a : amounts) in_month_order += a;
    // The set compares doubles exactly, so a second element appears as soon as one run gives
    // another total.
    QSet<double> totals;
    for (int run = 0; run < 40; ++run) {
        // The seed is changed before the read, so that the hashes built during it can iterate in
        // another order than in the previous run.
        QHashSeed::resetRandomGlobalSeed();
        const DashboardFigures f = dashboard();
        ASSERT_FALSE(f.top_properties.empty());
        totals.insert(f.top_properties[0].total);
    }
    EXPECT_EQ(totals.size(), 1);
    // Adding in month order is the reference, rounded once at the end and not per payment.
    EXPECT_DOUBLE_EQ(*totals.begin(), round_money(in_month_order));
}

TEST_F(OverviewTest, ContractsWithoutPropertyOrTenant) {
    today("10/03/2026");
    SQLite::Database db = get_connection();
    // Property 77 does not exist, so the insert would break the foreign key. SQLite keeps this
    // setting per connection, which is why the insert has to go through the same db.
    db.exec("PRAGMA foreign_keys = OFF");
    db.exec("INSERT INTO contracts (property_id, tenant_id, start_date, end_date, monthly_rent) "
            "VALUES (77, 1, '01/03/2026', '20/03/2026', 300)");
    // The dashboard leaves it out; the reminders still show what it owes.
    const DashboardFigures f = dashboard();
    EXPECT_TRUE(f.overdue_items.empty());
    // The contract ends in 10 days and would be listed as expiring if its property existed.
    EXPECT_TRUE(f.expiring_contracts.empty());
    const ReminderLists r = reminders();
    ASSERT_EQ(r.rent_items.size(), 1u);
    // Number and address are both blank, which leaves just the separator between them.
    EXPECT_EQ(r.rent_items[0].property, " - ");
    EXPECT_EQ(r.rent_items[0].tenant, "Μαρία Παππά");
    EXPECT_EQ(r.expiry_items.size(), 1u);
}

TEST_F(OverviewTest, RemindedRentFromAMidMonthStart) {
    today("10/03/2026");
    const qint64 id = contract("15/01/2026", "14/01/2029");
    const qint64 partial = contract("01/03/2026", "31/12/2027");
    // One cent short is still reminded, while the 500.004 below covers the charge and leaves
    // nothing to list.
    insert_payment(partial, "03/2026", 499.99);
    const qint64 settled = contract("01/03/2026", "31/12/2027");
    insert_payment(settled, "03/2026", 500.004);
    const ReminderLists r = reminders();
    ASSERT_EQ(r.rent_items.size(), 4u);
    QStringList seen;
    // Whole rows are joined into text, so one comparison checks values and order. The balance is
    // printed with six significant digits, which hides the binary noise of 500 - 499.99.
    for (const RentReminder& i : r.rent_items)
        seen << QString("%1 %2 %3 %4").arg(month_text(i.month)).arg(i.contract_id).arg(i.balance).arg(i.status);
    // The mid-January start owes January in full. Within March the 500 comes before the 0.01,
    // whereas the dashboard puts the smaller balance first. The total is 3 * 500 + 0.01.
    EXPECT_EQ(seen, (QStringList{QString("01/2026 %1 500 Απλήρωτο").arg(id), QString("02/2026 %1 500 Απλήρωτο").arg(id),
                                 QString("03/2026 %1 500 Απλήρωτο").arg(id), QString("03/2026 %1 0.01 Μερικό").arg(partial)}));
    EXPECT_DOUBLE_EQ(r.rent_total, 1500.01);
}

TEST_F(OverviewTest, RemindersSkipEndedContractsButListComingEnds) {
    today("10/03/2026");
    // Ended yesterday with unpaid months and a deposit of 900, so it would show up in both lists
    // if ended contracts were not skipped.
    const qint64 ended = contract("01/01/2026", "09/03/2026", {{"deposit", 900.0}});
    const qint64 in_60 = contract("01/01/2025", "09/05/2026");
    contract("01/01/2025", "10/05/2026");  // 61 days
    // Starts in a week and ends in 51 days: a coming end is listed even before the contract has
    // begun.
    const qint64 not_started = contract("17/03/2026", "30/04/2026");
    const ReminderLists r = reminders();
    // The other contracts may owe rent, so the list is searched for this id and not expected to be
    // empty.
    for (const RentReminder& i : r.rent_items) EXPECT_NE(i.contract_id, ended);
    EXPECT_TRUE(r.deposit_items.empty());
    ASSERT_EQ(r.expiry_items.size(), 2u);
    // Nearest end first, although this contract was inserted last. The limit of 60 days is
    // inclusive, so 09/05/2026 is in and 10/05/2026 is out.
    EXPECT_EQ(r.expiry_items[0].contract_id, not_started);
    EXPECT_EQ(r.expiry_items[0].days_left, 51);
    EXPECT_EQ(r.expiry_items[1].contract_id, in_60);
    EXPECT_EQ(r.expiry_items[1].days_left, 60);
}

// The first increase is on 15/02/2025, and later ones fall on the 1st of their month. Every 6
// months gives 01/08/2025, then 01/02/2026. From 10/10/2025 the February date is 114 days away and
// is not listed.
TEST_F(OverviewTest, IncreaseSteppedToTheFirstOfTheMonth) {
    struct Case {
        const char* today;
        QVariant frequency;
        const char* expected;  // empty: not listed within 90 days
    } cases[] = {
        {"10/01/2026", 12, "01/02/2026"},
        {"10/10/2025", 12, ""},
        {"10/01/2026", 0, "01/02/2026"},   // a stored 0 steps every 12 months, as the charge does
        {"10/01/2026", QVariant(), "01/02/2026"},
        {"10/01/2026", 6, "01/02/2026"},
        {"02/02/2026", 6, ""},             // 01/02/2026 has passed; 01/08/2026 is too far
        {"10/12/2024", 12, "15/02/2025"},  // a first increase still ahead keeps its day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.today) + " every " + c.frequency.toString().toStdString());
        exec("DELETE FROM contracts");
        today(c.today);
        contract("15/02/2024", "14/02/2030", {{"increase_type", "percentage"}, {"increase_value", 3.0},
                                               {"first_increase_date", "15/02/2025"},
                                               {"increase_frequency_months", c.frequency}});
        const ReminderLists r = reminders();
        // An empty expected text means no item. The continue keeps the checks below from reading
        // the first element of an empty list.
        if (!*c.expected) {
            EXPECT_TRUE(r.increase_items.empty());
            continue;
        }
        ASSERT_EQ(r.increase_items.size(), 1u);
        EXPECT_EQ(date_text(r.increase_items[0].date), c.expected);
        EXPECT_EQ(r.increase_items[0].value_text, "3.00%");
    }
}

TEST_F(OverviewTest, IncreaseDatesAgreeWithTheCharge) {
    // Every announced increase is a month where the charged rent rises.
    today("20/06/2026");
    for (const QVariant& frequency : {QVariant(0), QVariant(1), QVariant(5), QVariant(12), QVariant()}) {
        exec("DELETE FROM contracts");
        // No first increase date is passed, so the reminder and the charge have to arrive at the
        // same one by themselves.
        contract("10/08/2025", "09/08/2030", {{"increase_type", "fixed"}, {"increase_value", 20.0},
                                               {"increase_frequency_months", frequency}});
        const ReminderLists r = reminders();
        SCOPED_TRACE(frequency.toString().toStdString());
        ASSERT_EQ(r.increase_items.size(), 1u);
        const QDate at = r.increase_items[0].date;
        EXPECT_EQ(r.increase_items[0].value_text, "20,00 €");
        SQLite::Database db = get_connection();
        const auto terms = load_all_contract_terms(db);
        // The table was emptied for this round, so the front entry is the contract just inserted.
        const ChargeSchedule schedule(terms.front(), {});
        // The month before the announced date is the comparison: the rent must go up exactly
        // there, not a month earlier or later.
        EXPECT_GT(schedule.rent_details(at).rent, schedule.rent_details(add_months(at, -1)).rent);
    }
}

// The window opens on the 1st of a month, counted back from the month of the end: June less 2
// months is 01/04/2026. The day before must list nothing.
TEST_F(OverviewTest, DepositRemindedWithinItsWindow) {
    struct Case {
        const char* today;
        QVariant deposit_months;
        bool listed;
    } cases[] = {
        {"31/03/2026", 2, false},  // ending 20/06/2026 with 2 months: from 01/04/2026
        {"01/04/2026", 2, true},
        {"31/03/2026", "", false},  // empty counts as 1: from 01/05/2026
        {"01/05/2026", "", true},
        {"10/01/2026", 0, true},  // 0: at any time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.today) + " months " + c.deposit_months.toString().toStdString());
        exec("DELETE FROM contracts");
        today(c.today);
        contract("21/06/2025", "20/06/2026", {{"deposit_months", c.deposit_months}, {"deposit", 800.0},
                                               {"deposit_paid", 300.0}});
        const ReminderLists r = reminders();
        ASSERT_EQ(r.deposit_items.size(), c.listed ? 1u : 0u);
        if (!c.listed) continue;
        // With 2 months the required deposit is 2 * 500 = 1000, whatever amount is stored. With an
        // empty or zero number of months the stored 800 counts. After the 300 paid, 700 or 500 is
        // missing.
        const double required = c.deposit_months.toString() == "2" ? 1000.0 : 800.0;
        EXPECT_DOUBLE_EQ(r.deposit_items[0].required, required);
        EXPECT_DOUBLE_EQ(r.deposit_items[0].difference, required - 300.0);
        EXPECT_DOUBLE_EQ(r.deposit_total, required - 300.0);
    }
}

}  // namespace
