// A payment counts for the month its stored text names, whichever form it
// was stored in: older versions wrote "2/2026", newer ones "02/2026". Every
// reader of payments (month totals, history, grid, bulk preview, dashboard,
// reminders, reports) must agree on it, and a month text that names no month
// keeps its payment out of every month while the history still lists it.
#include "core/dashboard_figures.h"
#include "core/payment_grid.h"
#include "core/payment_rules.h"
#include "core/reminders.h"
#include "core/report_rows.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/overview_data.h"
#include "database/payment_totals.h"
#include "database/payments.h"
#include "database/queries.h"
#include "support/fixtures.h"
#include "support/test_support.h"

#include <QTime>
#include <cstring>

namespace {

// The tests share one contract at 500 a month for 2026 and five payments, stored afresh for each
// test with the clock held at 15 March 2026. Each test opens its own connection, reads those rows
// back through the loaders and passes what they return to the computing functions, so one set of
// stored texts is followed into several results. The expected sums are written as 300.1 + 199.9,
// so that they round as the added amounts do. same_bits compares two totals byte by byte, which is
// stricter than ==, since 0.0 and -0.0 are equal but differ in their bits.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class PaymentMonths : public DataStoreTest {
protected:
    // The base set-up runs before the inserts and TearDown undoes the steps in reverse, clock
    // first. The contract's rent of 500 is what makes February full: 300.1 + 199.9 in two parts.
    void SetUp() override {
        DataStoreTest::SetUp();
        contract_ = insert_contract(insert_property("A1", {{"status", "rented"}}), insert_tenant("Μαρία Παππά"),
                                    {{"start_date", "01/01/2026"}, {"end_date", "31/12/2026"}, {"monthly_rent", 500.0}});
        // February paid in full by two payments stored in both forms, March
        // in the old form with a space; two payments name no month at all.
        feb_old_ = insert_payment(contract_, "2/2026", 300.1);
        feb_new_ = insert_payment(contract_, "02/2026", 199.9);
        insert_payment(contract_, " 3/2026", 500);
        // The id is kept so that the history test can pick out this row. "abc" fails as text,
        // while the "13/2026" below has the right shape but a month number out of range.
        unreadable_ = insert_payment(contract_, "abc", 100);
        insert_payment(contract_, "13/2026", 50);
        // The tests below also pass 15 March as today where a function takes it, so the set clock
        // and the arguments agree.
        set_clock(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    }
    void TearDown() override {
        reset_clock();
        DataStoreTest::TearDown();
    }
    qint64 contract_ = 0, feb_old_ = 0, feb_new_ = 0, unreadable_ = 0;
};

// Five payments give just two keys, since both February forms fall under "02/2026" and " 3/2026"
// loses its space and gains a zero.
TEST_F(PaymentMonths, TotalsKeyEveryPaymentByTheMonthItNames) {
    SQLite::Database db = get_connection();
    const PaymentTotals totals = load_payment_totals(db);
    const auto* months = totals.months_of(contract_);
    ASSERT_NE(months, nullptr);
    QStringList keys = months->keys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"02/2026", "03/2026"}));  // nothing for "abc" or "13/2026"

    // The lookups take the month in either form as well, so "2/2026" and "02/2026" ask for the
    // same entry. A text that names no month answers with 0 and a count of 0 instead of an error.
    const struct {
        const char* month;
        double total;
        int count;
    } cases[] = {{"02/2026", 300.1 + 199.9, 2}, {"2/2026", 300.1 + 199.9, 2}, {"03/2026", 500, 1},
                 {"3/2026", 500, 1},            {"abc", 0, 0},                {"13/2026", 0, 0},
                 {"01/2026", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.month);
        EXPECT_EQ(totals.total(contract_, c.month), c.total);
        EXPECT_EQ(totals.count(contract_, c.month), c.count);
        // The total for one month and the total from the loaded map are reached by two calls, and
        // both must end in the same double, not just a close one. A different order of adding
        // could change the last bits.
        EXPECT_TRUE(same_bits(payment_total_for_month(db, contract_, c.month), totals.total(contract_, c.month)));
    }
    EXPECT_EQ(payment_month_key(" 2/2026"), "02/2026");
    EXPECT_EQ(payment_month_key("02/2026"), "02/2026");
    EXPECT_EQ(payment_month_key("13/2026"), "");

    std::vector<qint64> ids;
    for (const PaymentRecord& r : load_month_payments(db, contract_, "2/2026")) ids.push_back(r.id);
    // The order matters here too: the payment stored first comes first, though its text is the
    // shorter form.
    EXPECT_EQ(ids, (std::vector<qint64>{feb_old_, feb_new_}));
    EXPECT_TRUE(load_month_payments(db, contract_, "abc").empty());
    const auto month_totals = load_contract_month_totals(db, contract_);
    EXPECT_EQ(month_totals.size(), 2);
    EXPECT_EQ(month_totals.value("02/2026"), std::make_pair(300.1 + 199.9, 2));
    EXPECT_EQ(load_paid_months(db, contract_), (QSet<QString>{"02/2026", "03/2026"}));
    const PaymentSummary summary = load_payment_summary(db, "03/2026");
    // The count takes in all five payments, the two without a readable month included, while the
    // month total holds March's 500 alone.
    EXPECT_EQ(summary.count, 5);
    EXPECT_EQ(summary.current_month_total, 500.0);
}

TEST_F(PaymentMonths, PagesSeeTheMonthsAsPaid) {
    SQLite::Database db = get_connection();
    const QDate today(2026, 3, 15);
    // Only January is owed: February and March are paid under their old texts.
    const DashboardFigures f = compute_dashboard_figures(load_overview_data(db), today);
    // With today in mid-March, January to March are due. February's two parts make 500 and March
    // has its 500, so a reader that missed the old forms would list more than one item here.
    ASSERT_EQ(f.overdue_items.size(), 1u);
    EXPECT_EQ(f.overdue_items[0].month, QDate(2026, 1, 1));
    EXPECT_EQ(f.received_current_month, 500.0);
    EXPECT_EQ(f.monthly_chart_values.back(), 500.0);
    const ReminderLists r = compute_reminders(load_overview_data(db), today, "€");
    ASSERT_EQ(r.rent_items.size(), 1u);
    EXPECT_EQ(r.rent_items[0].month, QDate(2026, 1, 1));

    const ReportData data = load_report_data(db);
    // The period runs to December, but with today on 15 March the later months are not listed as
    // owed, which leaves one row.
    const ReportResult owed = compute_report(ReportKind::Outstanding, data, {}, QDate(2026, 1, 1), QDate(2026, 12, 31), today);
    ASSERT_EQ(owed.rows.size(), 1);
    EXPECT_EQ(owed.rows[0][0].toString(), "01/2026");
    const ReportResult income =
        compute_report(ReportKind::IncomeByMonth, data, {}, QDate(2026, 2, 1), QDate(2026, 3, 31), today);
    ASSERT_EQ(income.rows.size(), 2);
    EXPECT_EQ(income.rows[0][2].toDouble(), 500.0);
    EXPECT_EQ(income.rows[1][2].toDouble(), 500.0);

    // Bulk entry creates nothing for the months already paid.
    const Portfolio portfolio = load_portfolio(db);
    // The fixture stores a single contract and no yearly rents, hence the first entry and the
    // empty list of rent periods.
    const ChargeSchedule schedule(portfolio.contracts.at(0), {});
    // January and April have no payment, so they stay open for entry; the set of paid months holds
    // the full form, which is what the range is written in.
    const auto preview = bulk_preview(schedule, bulk_month_range("01/2026", "04/2026"), load_paid_months(db, contract_));
    std::vector<bool> recorded;
    for (const BulkPreviewRow& row : preview) recorded.push_back(row.already_recorded);
    EXPECT_EQ(recorded, (std::vector<bool>{false, true, true, false}));

    const PaymentTotals totals = load_payment_totals(db);
    const auto squares = build_payment_grid(
        GridContract{&portfolio.contracts.at(0), &schedule, 0.0}, 2026, today,
        [&](const QString& month) { return MonthPaid{totals.total(contract_, month), totals.count(contract_, month)}; },
        "€");
    // The squares are indexed from 0, so 1 is February. Its count of 2 shows that both stored
    // forms reached the same square.
    EXPECT_EQ(squares[1].state, SquareState::Paid);
    EXPECT_EQ(squares[1].payments, 2);
    EXPECT_EQ(squares[2].state, SquareState::Paid);
    EXPECT_EQ(squares[0].state, SquareState::Unpaid);
}

TEST_F(PaymentMonths, HistoryKeepsTheStoredTextsAndListsUnreadableMonths) {
    SQLite::Database db = get_connection();
    const auto rows = build_payment_history(load_payment_records(db), load_portfolio(db), load_payment_totals(db));
    ASSERT_EQ(rows.size(), 5u);
    for (const PaymentHistoryRow& row : rows) {
        SCOPED_TRACE(row.month.toStdString());
        // Each February row carries the total of the whole month, so both are Full although
        // neither 300.1 nor 199.9 covers the rent alone.
        if (row.id == feb_old_ || row.id == feb_new_) {
            EXPECT_EQ(row.month, row.id == feb_old_ ? "2/2026" : "02/2026");  // as stored
            EXPECT_EQ(row.total_month, 300.1 + 199.9);
            EXPECT_EQ(row.coverage, PaymentCoverage::Full);
        }
        if (row.id == unreadable_) {
            EXPECT_EQ(row.month, "abc");
            EXPECT_EQ(row.amount, 100.0);
            EXPECT_EQ(row.total_month, 0.0);  // in no month's total
        }
    }
    // Nothing was rewritten.
    SQLite::Statement q(db, "SELECT payment_month FROM payments ORDER BY id");
    // The column is read directly, past the loaders, so a loader that wrote the full form back
    // would show up here. Sorting by id gives the order of insertion.
    QStringList stored;
    while (q.executeStep()) stored << column_text(q.getColumn(0));
    EXPECT_EQ(stored, (QStringList{"2/2026", "02/2026", " 3/2026", "abc", "13/2026"}));
}

}  // namespace
