// The seven reports computed from one read of a small database.
#include "core/dashboard_figures.h"
#include "core/report_rows.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/settings.h"
#include "support/fixtures.h"
#include "support/test_support.h"

#include <QTime>

namespace {

// Reads a dd/MM/yyyy literal. A text that does not fit gives an invalid QDate and no error here,
// so the literals below are written with two-digit days and months.
QDate report_date(const char* text) { return QDate::fromString(QString::fromLatin1(text), "dd/MM/yyyy"); }

// Gives each test one property, shown in reports as "A1 - Ερμού 10", and one tenant. Contracts and
// payments are left to the tests, because the dates and amounts are what they vary.
class ReportTest : public DataStoreTest {
protected:
    // The base set-up comes first, since the two inserts need the data store it prepares.
    void SetUp() override {
        DataStoreTest::SetUp();
        property_ = insert_property("A1", {{"address", "Ερμού 10"}});
        tenant_ = insert_tenant("Μαρία Παππά");
    }
    // Opens a connection and loads the report data anew on each call, so rows inserted just before
    // the call are counted. Today's date is an argument, which keeps the expected months and
    // statuses independent of the day the tests run.
    ReportResult report(ReportKind kind, const char* from, const char* to, const char* today = "15/03/2026",
                        const ReportFilter& filter = {}) {
        SQLite::Database db = get_connection();
        return compute_report(kind, load_report_data(db), filter, report_date(from), report_date(to), report_date(today));
    }
    // Collects one cell per row, in row order. The index must exist in each row, as at() does not
    // accept one past the end.
    static QVariantList column(const ReportResult& r, int c) {
        QVariantList values;
        for (const QVariantList& row : r.rows) values.append(row.at(c));
        return values;
    }
    qint64 property_ = 0;
    qint64 tenant_ = 0;
};

// Two contracts follow each other without a gap: January to June 2026 belongs to the first, July
// to December to the second. Neither sets a rent, so the expected 500 a month is the default one.
TEST_F(ReportTest, RenewalCountsEachMonthOnce) {
    insert_contract(property_, tenant_, {{"start_date", "01/07/2025"}, {"end_date", "30/06/2026"}});
    insert_contract(property_, tenant_, {{"start_date", "01/07/2026"}, {"end_date", "30/06/2027"}});

    const ReportResult by_month = report(ReportKind::IncomeByMonth, "01/01/2026", "31/12/2026");
    EXPECT_EQ(by_month.title, "Έσοδα ανά μήνα");
    EXPECT_EQ(by_month.columns, QStringList({"Μήνας", "Αναμενόμενα", "Εισπράξεις", "Υπόλοιπο", "Ψηφιακό τέλος"}));
    ASSERT_EQ(by_month.rows.size(), 12);
    EXPECT_EQ(by_month.rows.front(), QVariantList({"01/2026", 500.0, 0.0, 500.0, 0.0}));
    EXPECT_EQ(by_month.rows.back().at(0), "12/2026");
    // A month charged for both contracts would show 1000 here, and a month lost at the change from
    // June to July would show 0.
    for (const QVariant& expected : column(by_month, 1)) EXPECT_EQ(expected.toDouble(), 500.0);

    // Both contracts belong to the same property, so they share one row: 6 × 500 from the first
    // and 6 × 500 from the second make 6000.
    const ReportResult by_property = report(ReportKind::IncomeByProperty, "01/01/2026", "31/12/2026");
    ASSERT_EQ(by_property.rows.size(), 1);
    EXPECT_EQ(by_property.rows.front(), QVariantList({"A1 - Ερμού 10", 6000.0, 0.0, 6000.0, 0.0}));
    EXPECT_DOUBLE_EQ(by_property.summary.expected, 6000.0);
}

// A row's balance stops at zero while the summary balance does not. January is 500 − 600, shown as
// 0; February is 500 − 300 = 200; March is 500. The summary takes 1500 − 900 = 600, not the 700
// the rows add up to.
TEST_F(ReportTest, OverpaymentLowersOnlyTheSummaryBalance) {
    const qint64 c = insert_contract(property_, tenant_, {{"start_date", "01/01/2026"}, {"end_date", "31/12/2026"}});
    insert_payment(c, "01/2026", 600.0);
    insert_payment(c, "02/2026", 200.0);
    insert_payment(c, "02/2026", 100.0, "deposit");  // both payment types count

    const ReportResult r = report(ReportKind::IncomeByMonth, "01/01/2026", "31/03/2026");
    ASSERT_EQ(r.rows.size(), 3);
    EXPECT_EQ(r.rows[0], QVariantList({"01/2026", 500.0, 600.0, 0.0, 0.0}));
    // The two February payments are added together, 200 + 100 = 300, although one of them is a
    // deposit.
    EXPECT_EQ(r.rows[1], QVariantList({"02/2026", 500.0, 300.0, 200.0, 0.0}));
    EXPECT_DOUBLE_EQ(r.summary.expected, 1500.0);
    EXPECT_DOUBLE_EQ(r.summary.received, 900.0);
    // 200 + 500 owed by the rows, less the 100 overpaid in January.
    EXPECT_DOUBLE_EQ(r.summary.balance, 600.0);
}

// The contract and the requested range both run to the end of 2027, but today is 15/03/2026.
// Unpaid months from April 2026 on must not appear as debts, while the current month, March, does.
TEST_F(ReportTest, OutstandingStopsAtTheCurrentMonth) {
    // The monthly charge is the rent plus its duty: 500 + 3.6% of 500 = 500 + 18 = 518. The
    // payments below are measured against that figure.
    const qint64 c = insert_contract(property_, tenant_, {{"start_date", "01/01/2026"}, {"end_date", "31/12/2027"},
                                                          {"digital_duty_enabled", 1}, {"digital_duty_rate", 3.6}});
    insert_payment(c, "01/2026", 518.0);   // paid in full
    insert_payment(c, "02/2026", 300.0);   // partly
    insert_payment(c, "03/2026", 517.99);  // a cent short

    const ReportResult r = report(ReportKind::Outstanding, "01/01/2026", "31/12/2027", "15/03/2026");
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.rows[0], QVariantList({"02/2026", "A1 - Ερμού 10", "Μαρία Παππά", 518.0, 300.0, 218.0}));
    EXPECT_EQ(r.rows[1].at(0), "03/2026");
    // Plain subtraction of 517.99 from 518 leaves a binary remainder slightly below 0.01, too far
    // off for EXPECT_DOUBLE_EQ. The check therefore also requires the balance to be rounded to
    // cents.
    EXPECT_DOUBLE_EQ(r.rows[1].at(5).toDouble(), 0.01);
    // The totals cover the listed rows and leave out January, which is paid: 2 × 518 = 1036
    // expected, 300 + 517.99 = 817.99 received, and 218 + 0.01 = 218.01 owed.
    EXPECT_DOUBLE_EQ(r.summary.expected, 1036.0);
    EXPECT_DOUBLE_EQ(r.summary.received, 817.99);
    EXPECT_DOUBLE_EQ(r.summary.balance, 218.01);
    // The duty is already inside the expected 518 of each month, and this report does not total it
    // separately.
    EXPECT_DOUBLE_EQ(r.summary.digital_duty, 0.0);
}

// "Owed" is expected − paid rounded once, as the dashboard and the
// reminders count it: a sub-cent stored payment is not rounded first.
TEST_F(ReportTest, OutstandingRoundsTheBalanceOnce) {
    // The rent of 300.01 puts the two payments on either side of half a cent: January is short by
    // just under 0.005 and rounds to 0, February is short by 0.01 and stays a debt.
    const qint64 c = insert_contract(property_, tenant_, {{"start_date", "01/01/2026"}, {"end_date", "31/12/2026"},
                                                          {"monthly_rent", 300.01}});
    insert_payment(c, "01/2026", 300.005);  // owes 0.005 less a few billionths: nothing to the cent
    insert_payment(c, "02/2026", 300.0);    // a cent short
    const ReportResult r = report(ReportKind::Outstanding, "01/01/2026", "28/02/2026", "15/02/2026");
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0].at(0), "02/2026");
    EXPECT_DOUBLE_EQ(r.rows[0].at(5).toDouble(), 0.01);
    EXPECT_DOUBLE_EQ(r.summary.balance, 0.01);

    // The dashboard takes no date argument, so the clock is set to the same day the report was
    // given. It is reset right after the load and before the assertions, because a failed ASSERT
    // leaves the test at once and would leave the clock set.
    set_clock(QDateTime(report_date("15/02/2026"), QTime(9, 0)));
    const DashboardFigures dashboard = load_dashboard_data();
    reset_clock();
    // The dashboard must agree with the report: January's fraction of a cent is not overdue,
    // February's cent is. The month is held as its first day.
    ASSERT_EQ(dashboard.overdue_items.size(), 1u);
    EXPECT_EQ(dashboard.overdue_items[0].month, report_date("01/02/2026"));
}

// A contract is listed when its dates touch the range, and its status is judged against today,
// 15/03/2026, not against the range. The three listed contracts cover one status each.
TEST_F(ReportTest, ContractsOverlappingTheRangeWithTheirStatus) {
    const qint64 other = insert_tenant("John Smith", {{"company_name", "Smith Ltd"}});
    const qint64 ended = insert_contract(property_, tenant_, {{"start_date", "01/01/2025"}, {"end_date", "28/02/2026"}});
    const qint64 active = insert_contract(property_, other, {{"start_date", "01/03/2026"}, {"end_date", "28/02/2029"}});
    const qint64 future = insert_contract(property_, tenant_, {{"start_date", "01/09/2026"}, {"end_date", "31/08/2029"}});
    // This contract ends on the day before the range begins, and the next one starts on the day
    // after it ends. An overlap test that is off by one day would let one of them in.
    insert_contract(property_, tenant_, {{"start_date", "01/01/2020"}, {"end_date", "31/12/2025"}});  // before the range
    insert_contract(property_, tenant_, {{"start_date", "01/01/2027"}, {"end_date", "31/12/2029"}});  // after it

    const ReportResult r = report(ReportKind::Contracts, "01/01/2026", "31/12/2026", "15/03/2026");
    ASSERT_EQ(r.rows.size(), 3);
    EXPECT_EQ(r.rows[0], QVariantList({ended, "A1 - Ερμού 10", "Μαρία Παππά", "01/01/2025", "28/02/2026", 500.0,
                                       "Ληγμένο"}));
    EXPECT_EQ(r.rows[1].at(0), active);
    // A tenant with a company name is shown as the full name, a dash and the company; the tenant
    // without one in the first row is shown by name alone.
    EXPECT_EQ(r.rows[1].at(2), "John Smith - Smith Ltd");
    EXPECT_EQ(r.rows[1].at(6), "Ενεργό");
    EXPECT_EQ(r.rows[2].at(0), future);
    EXPECT_EQ(r.rows[2].at(6), "Μελλοντικό");
    // This report lists contracts and adds up no money, so the summary figures stay at zero even
    // though the rows carry a rent.
    EXPECT_DOUBLE_EQ(r.summary.expected + r.summary.received + r.summary.balance + r.summary.digital_duty, 0.0);
}

TEST_F(ReportTest, DepositsOfEveryContractAtTheToDatesMonth) {
    // Expired a year ago, yet listed; its required deposit follows the rent
    // in force in the to-date's month (515.00 in 02/2026, 530.45 in 03/2026).
    insert_contract(property_, tenant_, {{"start_date", "01/03/2024"}, {"end_date", "28/02/2025"},
                                         {"deposit_months", 2}, {"deposit_adjusts_with_rent", 1},
                                         {"deposit_paid", 1000}, {"increase_type", "percentage"},
                                         {"increase_value", 3}});
    // A fixed deposit of 750 with 800 paid. The excess of 50 must show as a balance of 0, not as
    // −50.
    insert_contract(property_, insert_tenant("Νίκος"), {{"deposit", 750}, {"deposit_paid", 800}});

    // The two reports differ in the to-date alone. Moving it from February to March 2026 crosses
    // the yearly 3% increase, so the required deposit goes from 2 × 515.00 = 1030.00 to 2 × 530.45
    // = 1060.90.
    const ReportResult before = report(ReportKind::Deposits, "01/01/2026", "28/02/2026");
    const ReportResult after = report(ReportKind::Deposits, "01/01/2026", "31/03/2026");
    ASSERT_EQ(after.rows.size(), 2);
    EXPECT_DOUBLE_EQ(before.rows[0].at(2).toDouble(), 1030.0);  // two months of 515.00
    EXPECT_EQ(after.rows[0], QVariantList({"A1 - Ερμού 10", "Μαρία Παππά", 1060.9, 1000.0, 60.9, "Ναι"}));
    EXPECT_EQ(after.rows[1], QVariantList({"A1 - Ερμού 10", "Νίκος", 750.0, 800.0, 0.0, "Όχι"}));
    EXPECT_DOUBLE_EQ(after.summary.expected, 1810.9);
    EXPECT_DOUBLE_EQ(after.summary.received, 1800.0);
    // The balance is the sum of what the rows still owe, 60.9 + 0. It is not 1810.9 − 1800 = 10.9,
    // because one tenant's excess deposit does not pay another tenant's shortfall.
    EXPECT_DOUBLE_EQ(after.summary.balance, 60.9);
}

TEST_F(ReportTest, DigitalDutyRowsOnlyWhereADutyIsCharged) {
    // The contract starts in February, so January gives no row although it is in the range. The
    // rent is chosen so that the duty needs rounding: 3.6% of 333.33 is 11.99988, which becomes
    // 12.00.
    insert_contract(property_, tenant_, {{"start_date", "01/02/2026"}, {"monthly_rent", 333.33},
                                         {"digital_duty_enabled", 1}, {"digital_duty_rate", 3.6}});
    insert_contract(property_, tenant_, {{"start_date", "01/01/2026"}});  // duty off

    const ReportResult r = report(ReportKind::DigitalDuty, "01/01/2026", "31/03/2026");
    ASSERT_EQ(r.rows.size(), 2);  // February and March of the first contract
    EXPECT_EQ(r.rows[0].at(0), "02/2026");
    EXPECT_DOUBLE_EQ(r.rows[0].at(3).toDouble(), 333.33);
    EXPECT_DOUBLE_EQ(r.rows[0].at(5).toDouble(), 12.0);
    // Worked back from the rounded duty, so a little off 3.6.
    EXPECT_DOUBLE_EQ(r.rows[0].at(4).toDouble(), 12.0 / 333.33 * 100.0);
    // The cell text rounds to two decimals, so the small difference from 3.6 does not reach the
    // reader.
    EXPECT_EQ(report_cell_text("Συντελεστής", r.rows[0].at(4), "€"), "3.60%");
    // Two months of 12.00. The rents shown in the rows are not added to the expected total, which
    // stays at zero.
    EXPECT_DOUBLE_EQ(r.summary.digital_duty, 24.0);
    EXPECT_DOUBLE_EQ(r.summary.expected, 0.0);
}

// Each case stores one contract and asks for its next increase between 01/01/2026 and 31/12/2026.
// At most one row comes back for a contract, even when the range holds two steps.
TEST_F(ReportTest, UpcomingIncreaseDates) {
    // The row holds a fixed increase as finished text with its currency sign, such as "20,00 €",
    // so the currency has to be set before the reports are computed.
    set_setting("currency", "EUR");
    // The fields are laid over a default 3% increase. The expected row leaves out the property and
    // tenant texts, which are the same in each case and are added at the comparison.
    struct Case {
        QVariantMap fields;
        QVariantList row;  // the date, the type, the value, the frequency; empty: no row
    };
    // Worked steps: 15/03/2024 yearly passes 03/2025 and reaches 01/03/2026. 01/01/2025 every 6
    // months passes 07/2025 and lands on 01/01/2026, the first day of the range, which counts.
    // 01/12/2025 plus 13 months is 01/01/2027, one day too late.
    const std::vector<Case> cases = {
        // Stepped forward: lands on the first of the month.
        {{{"first_increase_date", "15/03/2024"}, {"increase_frequency_months", 12}},
         {"01/03/2026", "Ποσοστό", "3.00%", "12 μήνες"}},
        // Already inside the range: keeps its own day.
        {{{"first_increase_date", "20/05/2026"}, {"increase_frequency_months", 6}},
         {"20/05/2026", "Ποσοστό", "3.00%", "6 μήνες"}},
        // No first increase: the start one year later, on its own day.
        {{{"start_date", "10/06/2025"}, {"increase_frequency_months", 24}}, {"10/06/2026", "Ποσοστό", "3.00%", "24 μήνες"}},
        // A stored 0 means yearly, as in the charge.
        {{{"first_increase_date", "10/07/2025"}, {"increase_frequency_months", 0}},
         {"01/07/2026", "Ποσοστό", "3.00%", "12 μήνες"}},
        {{{"increase_type", "fixed_amount"}, {"increase_value", 20}, {"first_increase_date", "01/01/2025"},
          {"increase_frequency_months", 6}},
         {"01/01/2026", "Ποσό", "20,00 €", "6 μήνες"}},
        {{{"increase_type", " Fixed "}, {"increase_value", 1234.5}, {"first_increase_date", "01/12/2026"}},
         {"01/12/2026", "Ποσό", "1.234,50 €", "12 μήνες"}},
        // The next step falls after the range.
        {{{"first_increase_date", "01/12/2025"}, {"increase_frequency_months", 13}}, {}},
        // Falls after the contract has ended.
        {{{"first_increase_date", "01/03/2026"}, {"end_date", "28/02/2026"}}, {}},
        {{{"increase_type", "scheduled"}, {"first_increase_date", "01/03/2026"}}, {}},
        {{{"increase_type", "none"}, {"first_increase_date", "01/03/2026"}}, {}},
        {{{"start_date", ""}, {"first_increase_date", ""}}, {}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        // Removes the contract of the case before, so that a single row can be expected. The
        // property and the tenant stay, as the new contract refers to them.
        exec("DELETE FROM contracts");
        QVariantMap fields{{"increase_type", "percentage"}, {"increase_value", 3.0}};
        // The case's own values replace the defaults of the same key, which is how the scheduled
        // and fixed types take the place of the percentage.
        for (auto it = c.fields.begin(); it != c.fields.end(); ++it) fields[it.key()] = it.value();
        insert_contract(property_, tenant_, fields);
        const ReportResult r = report(ReportKind::UpcomingIncreases, "01/01/2026", "31/12/2026");
        if (c.row.isEmpty()) {
            EXPECT_TRUE(r.rows.isEmpty());
            continue;
        }
        // A wrong row count ends the whole test here, since the next line reads row 0. The trace
        // above names the case that failed.
        ASSERT_EQ(r.rows.size(), 1);
        EXPECT_EQ(r.rows[0], QVariantList({"A1 - Ερμού 10", "Μαρία Παππά"}) + c.row);
    }
}

// Two properties and two tenants, with the second property let to both tenants at different times.
// A filter that looked at the wrong side of a contract would therefore bring in the wrong amounts.
TEST_F(ReportTest, FiltersAndAPropertyWithoutMonthsInRange) {
    const qint64 other_property = insert_property("B2", {{"address", "Αθηνάς 3"}});
    const qint64 other_tenant = insert_tenant("Άννα");
    const qint64 paid = insert_contract(property_, tenant_, {{"start_date", "01/01/2026"}});
    insert_payment(paid, "01/2026", 500.0);
    insert_contract(other_property, other_tenant, {{"start_date", "01/01/2026"}, {"monthly_rent", 300}});
    insert_contract(other_property, tenant_, {{"start_date", "01/01/2020"}, {"end_date", "31/12/2020"}});

    // Only Άννα's contract of 300 may count. The other tenant's rent and the payment of 500 must
    // both stay out, so the received figure is 0.
    ReportFilter by_tenant;
    by_tenant.tenant_id = other_tenant;
    const ReportResult r = report(ReportKind::IncomeByMonth, "01/01/2026", "28/02/2026", "15/03/2026", by_tenant);
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.rows[0], QVariantList({"01/2026", 300.0, 0.0, 300.0, 0.0}));

    // The payment follows its contract through the property filter: 500 expected, 500 received,
    // nothing owed.
    ReportFilter by_property;
    by_property.property_id = property_;
    EXPECT_EQ(report(ReportKind::IncomeByMonth, "01/01/2026", "31/01/2026", "15/03/2026", by_property).rows[0],
              QVariantList({"01/2026", 500.0, 500.0, 0.0, 0.0}));

    // B2's 2020 contract covers no month, yet B2 keeps its row; rows in
    // property text order.
    ReportFilter tenant_only;
    tenant_only.tenant_id = tenant_;
    const ReportResult props = report(ReportKind::IncomeByProperty, "01/01/2026", "31/01/2026", "15/03/2026",
                                      tenant_only);
    ASSERT_EQ(props.rows.size(), 2);
    EXPECT_EQ(props.rows[0].at(0), "A1 - Ερμού 10");
    EXPECT_EQ(props.rows[1], QVariantList({"B2 - Αθηνάς 3", 0.0, 0.0, 0.0, 0.0}));
}

// An empty error text means the pair is accepted. A range of one day and single-digit days and
// months are valid; a day that does not exist, another date format and a missing date are format
// errors. The order is judged on dates that could be read.
TEST(ReportDatesTest, RefusedDates) {
    struct Case {
        const char* from;
        const char* to;
        QString error;
    };
    const Case cases[] = {
        {"01/01/2026", "31/12/2026", ""},
        {"31/12/2026", "31/12/2026", ""},
        {"1/1/2026", "31/12/2026", ""},
        {"01/01/2027", "31/12/2026", REPORT_DATE_ORDER_ERROR},
        {"2026-01-01", "31/12/2026", REPORT_DATE_FORMAT_ERROR},
        {"31/02/2026", "31/12/2026", REPORT_DATE_FORMAT_ERROR},
        {"01/01/2026", "", REPORT_DATE_FORMAT_ERROR},
        {"", "01/01/2020", REPORT_DATE_FORMAT_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " / " + c.to);
        EXPECT_EQ(read_report_dates(c.from, c.to).error, c.error);
    }
    // A month counts as soon as the range touches it. 31/01 to 01/03 covers one day of January and
    // one of March, yet gives three months, each as its first day.
    EXPECT_EQ(report_months(report_date("31/01/2026"), report_date("01/03/2026")),
              std::vector<QDate>({report_date("01/01/2026"), report_date("01/02/2026"), report_date("01/03/2026")}));
}

// The column title chooses the format and the value's type can overrule it. Money gets a dot for
// thousands, a decimal comma and the sign; the rate keeps a decimal point. "Τιμή" is not treated
// as a money title, so its number stays plain.
TEST(ReportCellTextTest, MoneyRateAndPlainValues) {
    struct Case {
        QString column;
        QVariant value;
        QString shown;
    };
    const Case cases[] = {
        {"Αναμενόμενα", 1234.5, "1.234,50 €"},
        {"Βασικό μίσθωμα", 500.0, "500,00 €"},
        {"Συντελεστής", 3.6000360003600036, "3.60%"},
        {"ID", qint64(7), "7"},
        {"Μήνας", "03/2026", "03/2026"},
        {"Υπόλοιπο", "κείμενο", "κείμενο"},  // a text stays a text even under a money title
        {"Τιμή", 1234.5, "1234.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(report_cell_text(c.column, c.value, "€"), c.shown) << c.column.toStdString();
}

}  // namespace
