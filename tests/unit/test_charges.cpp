// The monthly charge and the deposit status, through the public database
// functions and through the pure computation.
#include <cmath>

#include "database/charges.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/money.h"
#include "support/fixtures.h"
#include "support/test_support.h"

namespace {

// One expected row for expect_months: a month as "MM/yyyy" text, the rent due in it and how much
// of that rent is increase. The base rent is not a column because expect_months holds it at 500.
struct MonthCase {
    const char* month;
    double rent;
    double increase;
};

class ChargeTest : public DataStoreTest {
protected:
    // The base SetUp has to run first, since the two inserts need the store it prepares. The
    // property and the tenant are made once per test, so all contracts built through contract()
    // share the same pair, which the deposit test relies on.
    void SetUp() override {
        DataStoreTest::SetUp();
        property_ = insert_property("A1");
        tenant_ = insert_tenant("Μαρία Παππά");
    }
    // The map carries only the fields a test cares about; the rest is left to insert_contract.
    qint64 contract(const QVariantMap& fields) { return insert_contract(property_, tenant_, fields); }
    // Asks for each month twice, through the details and through the plain rent lookup, so the two
    // cannot drift apart. It works only for contracts whose stored rent is 500, because that
    // figure is fixed in the base_rent check.
    void expect_months(qint64 id, std::initializer_list<MonthCase> cases) {
        for (const MonthCase& c : cases) {
            SCOPED_TRACE(c.month);
            const RentDetails d = contract_rent_details_for_month(id, c.month);
            EXPECT_DOUBLE_EQ(d.base_rent, 500.0);
            EXPECT_DOUBLE_EQ(d.rent, c.rent);
            EXPECT_DOUBLE_EQ(d.increase_amount, c.increase);
            EXPECT_DOUBLE_EQ(get_contract_rent_for_month(id, c.month), c.rent);
        }
    }
    qint64 property_ = 0;
    qint64 tenant_ = 0;
};

TEST_F(ChargeTest, PercentageCompoundsFromTheAnniversary) {
    const qint64 id = contract({{"increase_type", "percentage"}, {"increase_value", 3.0},
                                {"increase_frequency_months", 12}});
    expect_months(id, {{"02/2025", 500.00, 0.00},
                       {"03/2025", 515.00, 15.00},
                       {"02/2026", 515.00, 15.00},
                       {"03/2026", 530.45, 30.45},
                       {"03/2027", 546.36, 46.36},
                       {"01/2020", 500.00, 0.00}});
}

// The duty is taken from the raised rent, not from the base: 515.00 x 3.6 % = 18.54, so the total
// is 533.54.
TEST_F(ChargeTest, DigitalDutyOnTopOfTheRent) {
    const qint64 on = contract({{"increase_type", "percentage"}, {"increase_value", 3.0},
                                {"digital_duty_enabled", 1}, {"digital_duty_rate", 3.6}});
    Charge c = get_contract_charge_for_month(on, "03/2025");
    EXPECT_DOUBLE_EQ(c.rent, 515.00);
    EXPECT_DOUBLE_EQ(c.digital_duty, 18.54);
    EXPECT_DOUBLE_EQ(c.digital_duty_rate, 3.6);
    EXPECT_DOUBLE_EQ(c.total, 533.54);
    // The other entry point, a year on: 530.45 x 3.6 % = 19.0962, rounded to 19.10 before it is
    // added, which gives 549.55.
    c = calculate_monthly_charge(on, "03/2026");
    EXPECT_DOUBLE_EQ(c.digital_duty, 19.10);
    EXPECT_DOUBLE_EQ(c.total, 549.55);

    const qint64 off = contract({{"increase_type", "percentage"}, {"increase_value", 3.0},
                                 {"digital_duty_enabled", 0}, {"digital_duty_rate", 3.6}});
    // With the switch off the stored 3.6 must not leak into the result: the reported rate is 0 as
    // well as the duty, and the total is the rent alone.
    c = get_contract_charge_for_month(off, "03/2026");
    EXPECT_DOUBLE_EQ(c.digital_duty_rate, 0.0);
    EXPECT_DOUBLE_EQ(c.digital_duty, 0.0);
    EXPECT_DOUBLE_EQ(c.total, c.rent);

    // Switched on with a zero rate: no duty, the zero rate reported as such.
    const qint64 zero = contract({{"digital_duty_enabled", 1}, {"digital_duty_rate", 0.0}});
    c = get_contract_charge_for_month(zero, "03/2026");
    EXPECT_DOUBLE_EQ(c.digital_duty, 0.0);
    EXPECT_DOUBLE_EQ(c.total, 500.0);
}

TEST_F(ChargeTest, FixedAmountEverySixMonths) {
    // The spellings are equivalent, and the last one shows that surrounding blanks and capitals
    // are ignored.
    for (const char* type : {"fixed", "fixed_amount", " Fixed_Amount "}) {
        SCOPED_TRACE(type);
        const qint64 id = contract({{"increase_type", type}, {"increase_value", 20.0},
                                    {"increase_frequency_months", 6}, {"first_increase_date", "01/01/2025"}});
        // Counting starts at the first increase date, not at the contract start. 01/2025 has one
        // step of 20, 06/2025 is only five months later and keeps it, and 07/2025 completes the
        // six months and gets the second step.
        expect_months(id, {{"12/2024", 500, 0}, {"01/2025", 520, 20}, {"06/2025", 520, 20}, {"07/2025", 540, 40}});
    }
}

// The increase is dated 20/03/2025, yet March is charged 520 in full; there is no split by days.
TEST_F(ChargeTest, FirstIncreaseDayInsideTheMonthCountsForTheWholeMonth) {
    const qint64 id = contract({{"increase_type", "fixed"}, {"increase_value", 20.0},
                                {"first_increase_date", "20/03/2025"}});
    expect_months(id, {{"02/2025", 500, 0}, {"03/2025", 520, 20}});
}

// Zero, null and text behave like 12 here, with a single increase by 04/2025. A negative frequency
// does not: -5 acts as 1, and 1.9 loses its fraction and also becomes 1, so both reach 500 + 2 x
// 20 = 540.
TEST_F(ChargeTest, FrequencyFallbacks) {
    struct Case {
        // A QVariant so that one table can hold an integer, a null, a text and a fraction, as the
        // column might.
        QVariant frequency;
        double rent_in_04_2025;
    };
    // First increase 03/2025; in 04/2025 a frequency of 1 gives two increases.
    const Case cases[] = {{QVariant(0), 520}, {QVariant(-5), 540}, {QVariant(), 520},
                          {QVariant("abc"), 520}, {QVariant(1.9), 540}, {QVariant(12), 520}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency.toString().toStdString());
        const qint64 id = contract({{"increase_type", "fixed"}, {"increase_value", 20.0},
                                    {"increase_frequency_months", c.frequency}});
        EXPECT_DOUBLE_EQ(get_contract_rent_for_month(id, "04/2025"), c.rent_in_04_2025);
    }
}

// A negative percentage never lowers the rent, and a type that is empty or not recognised disables
// the increase even when its value is positive. The month asked for is years ahead, so an increase
// applied by mistake would have built up and would show.
TEST_F(ChargeTest, NonPositiveIncreaseAndUnknownTypesKeepTheBaseRent) {
    for (const auto& [type, value] : std::initializer_list<std::pair<const char*, double>>{
             {"percentage", 0.0}, {"percentage", -3.0}, {"none", 5.0}, {"", 5.0}, {"weekly", 5.0}}) {
        const qint64 id = contract({{"increase_type", type}, {"increase_value", value}});
        EXPECT_DOUBLE_EQ(get_contract_rent_for_month(id, "03/2030"), 500.0) << type << " " << value;
    }
}

TEST_F(ChargeTest, ScheduledPeriodsLowerNumberWinsOverlappingMonths) {
    for (const char* type : {"fixed_schedule", "scheduled"}) {
        SCOPED_TRACE(type);
        const qint64 id = contract({{"increase_type", type}, {"start_date", "15/03/2024"}});
        // Period 2 is inserted before period 1 on purpose: the winner must come from the period
        // number and not from the insertion order.
        insert_rent_period(id, 2, "15/03/2025", "14/03/2026", 560.0);
        insert_rent_period(id, 1, "15/03/2024", "14/03/2025", 530.0);
        // Both periods touch 03/2025, one ending on the 14th and the other starting on the 15th,
        // and number 1 wins with 530. One covered day is enough for a month, so 03/2026 still has
        // 560. Months outside both periods, 04/2026 and 02/2024, fall back to 500 and do not carry
        // on the last period's rent.
        expect_months(id, {{"03/2024", 530, 30}, {"03/2025", 530, 30}, {"04/2025", 560, 60},
                           {"03/2026", 560, 60}, {"04/2026", 500, 0}, {"02/2024", 500, 0}});
    }
}

// No period is inserted for this contract, so the lookup must come back with the base rent and
// must not fail.
TEST_F(ChargeTest, ScheduledWithoutThePeriodsTableGetsTheBaseRent) {
    const qint64 id = contract({{"increase_type", "scheduled"}});
    EXPECT_DOUBLE_EQ(get_contract_rent_for_month(id, "06/2025"), 500.0);
}

TEST_F(ChargeTest, ScheduledPeriodWithZeroRentOrUnreadableDates) {
    const qint64 id = contract({{"increase_type", "scheduled"}});
    // It has the lowest number, so if its unreadable start were taken as open it would win 06/2024
    // with 900.
    insert_rent_period(id, 1, "bad", "28/02/2025", 900.0);       // skipped
    insert_rent_period(id, 2, "01/03/2024", "28/02/2025", 0.0);  // zero: base rent
    insert_rent_period(id, 3, "01/03/2025", "29/02/2028", 610.0);
    // 06/2024 matches the period of 0 and gets 500, with an increase of 0 and not of -500. 06/2025
    // gets 610, so the two odd rows before it do not stop the search.
    expect_months(id, {{"06/2024", 500, 0}, {"06/2025", 610, 110}});
}

// 2025 has no 29 February, so the anniversary becomes the 28th and not 1 March. February 2025 is
// therefore already raised: 500 + 10 % = 550. Four years on the leap day exists again and is kept.
TEST_F(ChargeTest, LeapDayStartMovesTheFirstIncreaseToFebruary) {
    const qint64 id = contract({{"start_date", "29/02/2024"}, {"increase_type", "percentage"},
                                {"increase_value", 10.0}});
    expect_months(id, {{"01/2025", 500, 0}, {"02/2025", 550, 50}});
    EXPECT_EQ(add_years(QDate(2024, 2, 29), 1), QDate(2025, 2, 28));
    EXPECT_EQ(add_years(QDate(2024, 2, 29), 4), QDate(2028, 2, 29));
}

TEST_F(ChargeTest, UnreadableStartDateOrMonthGivesTheBaseRent) {
    for (const char* type : {"percentage", "fixed", "scheduled"}) {
        // The start date is in year-first order, which the day/month/year reader does not accept.
        // The contract then has no usable start and no increase can be counted.
        const qint64 id = contract({{"start_date", "2024-03-01"}, {"increase_type", type},
                                    {"increase_value", 10.0}});
        // The period itself is readable and covers 06/2027, yet 500 is expected and not 800: an
        // unreadable start date switches off scheduled rents too.
        if (QString(type) == "scheduled") insert_rent_period(id, 1, "01/03/2024", "01/03/2030", 800.0);
        EXPECT_DOUBLE_EQ(get_contract_rent_for_month(id, "06/2027"), 500.0) << type;
    }
    // This contract has a readable start, so here only the month text decides. A month read as
    // July 2026 has two increases, 540, and one that is rejected gives 500, which makes the two
    // outcomes easy to tell apart.
    const qint64 id = contract({{"increase_type", "fixed"}, {"increase_value", 20.0}});
    EXPECT_DOUBLE_EQ(get_contract_rent_for_month(id, "7/2026"), 540.0);  // one-digit month
    for (const char* month : {"13/2026", "2026-07", "", "07/26"})
        EXPECT_DOUBLE_EQ(get_contract_rent_for_month(id, month), 500.0) << month;
}

// An id without a contract is not an error: callers get a zeroed result, and for the deposit the
// status text is what tells a missing contract from one that owes nothing.
TEST_F(ChargeTest, MissingContractGivesZeroResults) {
    const Charge c = get_contract_charge_for_month(999, "03/2025");
    EXPECT_EQ(c.total, 0.0);
    EXPECT_EQ(c.digital_duty_rate, 0.0);
    const DepositStatus s = get_contract_deposit_status(999, "03/2025");
    EXPECT_EQ(s.required, 0.0);
    EXPECT_FALSE(s.adjusts);
    EXPECT_EQ(s.status, "Δεν υπάρχει");
}

TEST_F(ChargeTest, NonFiniteStoredNumbersCountAsUnreadable) {
    // Texts that a general number parser takes, and a REAL that overflowed
    // to infinity, fall back like empty values: never into a charge.
    const qint64 id = contract({{"start_date", "01/03/2024"},
                                {"increase_type", "percentage"},
                                {"increase_value", "inf"},
                                {"digital_duty_enabled", 1}});
    // Written by direct SQL to put values of the wrong kind into columns of an existing contract.
    // An unreadable rent counts as 0, so the total is 0 even though the duty rate falls back to
    // 3.6.
    exec(QStringLiteral("UPDATE contracts SET monthly_rent = 'nan', digital_duty_rate = 1e999, "
                        "increase_frequency_months = '-inf', deposit_paid = 'infinity' WHERE id = %1").arg(id));
    const Charge charge = get_contract_charge_for_month(id, "03/2026");
    EXPECT_EQ(charge.base_rent, 0.0);
    EXPECT_EQ(charge.rent, 0.0);
    EXPECT_DOUBLE_EQ(charge.digital_duty_rate, 3.6);
    EXPECT_EQ(charge.total, 0.0);

    // Only the rent, the increase and the rate are replaced. The frequency and the paid deposit
    // keep their non-finite texts, which is what the 530.45 and the isfinite checks below depend
    // on.
    exec(QStringLiteral("UPDATE contracts SET monthly_rent = 500, increase_value = 3, "
                        "digital_duty_rate = '1e999' WHERE id = %1").arg(id));
    // Rate unreadable -> 3.6, frequency unreadable -> 12.
    const Charge raised = get_contract_charge_for_month(id, "03/2026");
    EXPECT_DOUBLE_EQ(raised.rent, 530.45);
    EXPECT_DOUBLE_EQ(raised.digital_duty, 19.10);
    const DepositStatus deposit = get_contract_deposit_status(id, "03/2026");
    EXPECT_TRUE(std::isfinite(deposit.paid));
    EXPECT_TRUE(std::isfinite(deposit.difference));
}

// Payments are added up over the contracts of one tenant on one property, so a renewal inherits
// what was paid before: 600 + 400 = 1000. The required amount comes from the asked contract alone.
TEST_F(ChargeTest, DepositAcrossRenewalsOfTheSameTenantAndProperty) {
    const QVariantMap terms{{"increase_type", "percentage"}, {"increase_value", 3.0},
                            {"deposit_months", 2}, {"deposit_paid", 600.0}};
    QVariantMap adjusting = terms;
    adjusting["deposit_adjusts_with_rent"] = 1;
    const qint64 renewal = contract(adjusting);
    contract({{"deposit_paid", 400.0}, {"start_date", "01/03/2021"}});  // the first contract
    // A contract of another tenant does not count.
    insert_contract(property_, insert_tenant("Άλλος"), {{"deposit_paid", 9999.0}});

    // The deposit follows the rent of the month: 2 x 530.45 = 1060.90, so 60.90 is still owed
    // after the 1000 paid.
    DepositStatus s = get_contract_deposit_status(renewal, "03/2026");
    EXPECT_DOUBLE_EQ(s.rent, 530.45);
    EXPECT_DOUBLE_EQ(s.months, 2.0);
    EXPECT_DOUBLE_EQ(s.required, 1060.90);
    EXPECT_DOUBLE_EQ(s.paid, 1000.0);
    EXPECT_DOUBLE_EQ(s.difference, 60.90);
    EXPECT_TRUE(s.adjusts);
    EXPECT_EQ(s.status, "Εκκρεμεί συμπλήρωση");

    // The third contract of the same pair, so 600 + 400 + 600 is now on record against 2 x 500
    // required. The expected difference is 0, not a negative amount.
    const qint64 fixed = contract(terms);  // not adjusting: base rent times months
    s = get_contract_deposit_status(fixed, "03/2026");
    EXPECT_DOUBLE_EQ(s.required, 1000.0);
    EXPECT_DOUBLE_EQ(s.difference, 0.0);
    EXPECT_EQ(s.status, "Πλήρως καλυμμένη");

    // With zero deposit months the stored deposit amount is what is required. The tenant is the
    // same but the property is new, so the payments made for A1 do not reduce the 750.
    const qint64 amount = insert_contract(insert_property("B2"), tenant_,
                                          {{"deposit_months", 0}, {"deposit", 750.0}, {"deposit_paid", 0.0}});
    s = get_contract_deposit_status(amount, "03/2026");
    EXPECT_DOUBLE_EQ(s.required, 750.0);
    EXPECT_DOUBLE_EQ(s.difference, 750.0);
}

// Built from plain terms, without the database. The rent, the duty and the total are each in whole
// cents: for 05/2024, 432.17 x 1.027 = 443.8386, so 443.84; its duty is 15.978, so 15.98; the
// total is 459.82.
TEST(ChargeComputation, CompoundedYearsWithDutyWorkedByHand) {
    ContractTerms t;
    t.start_date = "15/05/2023";
    t.monthly_rent = 432.17;
    t.increase_type = "percentage";
    t.increase_value = 2.7;
    t.increase_frequency_months = 12;
    t.digital_duty_enabled = 1;
    t.digital_duty_rate = 3.6;
    const ChargeSchedule schedule(t, {});
    // 432.17 x 1.027^n, the duty 3.6 % of the rounded rent.
    const struct {
        const char* month;
        double rent, increase, duty, total;
    } cases[] = {
        {"05/2023", 432.17, 0.00, 15.56, 447.73},
        {"04/2024", 432.17, 0.00, 15.56, 447.73},
        {"05/2024", 443.84, 11.67, 15.98, 459.82},
        {"04/2025", 443.84, 11.67, 15.98, 459.82},
        {"05/2025", 455.82, 23.65, 16.41, 472.23},
        {"05/2032", 549.27, 117.10, 19.77, 569.04},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.month);
        const Charge charge = schedule.charge(parse_month(c.month));
        EXPECT_DOUBLE_EQ(charge.base_rent, 432.17);
        EXPECT_DOUBLE_EQ(charge.rent, c.rent);
        EXPECT_DOUBLE_EQ(charge.increase_amount, c.increase);
        EXPECT_DOUBLE_EQ(charge.digital_duty, c.duty);
        EXPECT_DOUBLE_EQ(charge.digital_duty_rate, 3.6);
        EXPECT_DOUBLE_EQ(charge.total, c.total);
    }
}

// The switch counts as on when it is left out. A rate of nullopt gives no duty here, while a
// stored rate that cannot be read becomes 3.6 before a contract's duty is worked out.
TEST(DigitalDuty, RoundsTheProductAndRespectsTheSwitch) {
    EXPECT_DOUBLE_EQ(compute_digital_duty(515.0, 3.6), 18.54);
    EXPECT_DOUBLE_EQ(compute_digital_duty(530.45, 3.6, true), 19.10);
    EXPECT_EQ(compute_digital_duty(530.45, 3.6, false), 0.0);
    EXPECT_EQ(compute_digital_duty(530.45, 0.0), 0.0);
    EXPECT_EQ(compute_digital_duty(530.45, std::nullopt), 0.0);
}

// A month asked by its number (year * 12 + month - 1) is the month asked by
// its date, and a walk over the months gives the same charges, on every kind
// of contract, in the months where nothing changes the rent (answered from
// the contract's base charge) and in those where an increase or a period
// does; a month the rent was never changed in keeps the base figures worked
// by hand.
TEST(ChargeComputation, ByMonthNumberIsTheChargeByDate) {
    ContractTerms percentage;
    percentage.start_date = "15/05/2023";
    percentage.monthly_rent = 432.17;
    percentage.increase_type = "percentage";
    percentage.increase_value = 2.7;
    percentage.digital_duty_enabled = 1;
    percentage.digital_duty_rate = 3.6;
    // The terms are copied from one another, so order matters: fixed takes the start and rent from
    // percentage, and scheduled takes the switched-off duty from fixed. The last two go back to
    // percentage and so have the duty on.
    ContractTerms fixed = percentage;
    fixed.increase_type = "fixed_amount";
    fixed.increase_value = 25;
    fixed.increase_frequency_months = 6;
    fixed.digital_duty_enabled = 0;
    ContractTerms scheduled = fixed;
    scheduled.increase_type = "scheduled";
    const std::vector<RentPeriod> periods = {{1, 1, "01/06/2024", "31/05/2025", 480.0},
                                             {2, 2, "01/06/2025", "31/05/2026", 0.0}};
    ContractTerms unreadable_start = percentage;
    unreadable_start.start_date = "someday";
    ContractTerms none = percentage;
    none.increase_type = "";
    const struct {
        const char* name;
        ContractTerms terms;
        std::vector<RentPeriod> periods;
    } contracts[] = {{"percentage", percentage, {}}, {"fixed", fixed, {}}, {"scheduled", scheduled, periods},
                     {"unreadable start", unreadable_start, {}}, {"none", none, {}}};
    for (const auto& c : contracts) {
        SCOPED_TRACE(c.name);
        const ChargeSchedule schedule(c.terms, c.periods);
        // A walk keeps the charge of the last rent it met: forwards, backwards
        // and jumping about it gives the schedule's charge of every month.
        ChargeWalk walk(schedule);
        for (const int step : {1, -1, 7, -5}) {
            // Upward steps start at 01/2022 and downward ones at 12/2031. The range begins before
            // the contracts start, so months without any increase are covered too.
            const int first = step > 0 ? 2022 * 12 : 2031 * 12 + 11;
            for (int number = first; number >= 2022 * 12 && number <= 2031 * 12 + 11; number += step) {
                const Charge expected = schedule.charge(number);
                const Charge& walked = walk.charge(number);
                // Exact comparison on purpose, here and below: EXPECT_DOUBLE_EQ would let a
                // difference in the last bits through, and the ways of asking must give identical
                // figures.
                EXPECT_EQ(walked.total, expected.total) << number;
                EXPECT_EQ(walked.rent, expected.rent) << number;
                EXPECT_EQ(walked.increase_amount, expected.increase_amount) << number;
                EXPECT_EQ(walked.digital_duty, expected.digital_duty) << number;
            }
        }
        for (QDate month(2022, 1, 1); month <= QDate(2031, 12, 1); month = month.addMonths(1)) {
            SCOPED_TRACE(month_text(month).toStdString());
            const Charge by_date = schedule.charge(month);
            const Charge by_number = schedule.charge(month.year() * 12 + month.month() - 1);
            EXPECT_EQ(by_number.base_rent, by_date.base_rent);
            EXPECT_EQ(by_number.increase_amount, by_date.increase_amount);
            EXPECT_EQ(by_number.rent, by_date.rent);
            EXPECT_EQ(by_number.digital_duty, by_date.digital_duty);
            EXPECT_EQ(by_number.digital_duty_rate, by_date.digital_duty_rate);
            EXPECT_EQ(by_number.total, by_date.total);
            const RentDetails details = schedule.rent_details(month.year() * 12 + month.month() - 1);
            EXPECT_EQ(details.rent, by_date.rent);
            EXPECT_EQ(details.increase_amount, by_date.increase_amount);
        }
    }
    // Months the rent stands at the base, by hand: 432.17 with 3.6 % duty.
    const ChargeSchedule schedule(percentage, {});
    // Month numbers count January as 0, so these are 05/2023, the starting month, and 04/2024, the
    // last one before the first increase.
    for (const int number : {2023 * 12 + 4, 2024 * 12 + 3}) {
        const Charge base = schedule.charge(number);
        EXPECT_DOUBLE_EQ(base.rent, 432.17);
        EXPECT_EQ(base.increase_amount, 0.0);
        EXPECT_DOUBLE_EQ(base.digital_duty, 15.56);
        EXPECT_DOUBLE_EQ(base.total, 447.73);
    }
    EXPECT_DOUBLE_EQ(schedule.charge(2024 * 12 + 4).rent, 443.84);  // 05/2024, the first increase
    // The scheduled contract's periods, by number: the period's rent, then
    // a period of 0 standing for the base rent.
    const ChargeSchedule by_period(scheduled, periods);
    // The numbers are 06/2024 and 06/2025, the first month of each period.
    EXPECT_EQ(by_period.charge(2024 * 12 + 5).rent, 480.0);
    EXPECT_EQ(by_period.charge(2025 * 12 + 5).rent, 432.17);
    EXPECT_EQ(by_period.charge(2025 * 12 + 5).increase_amount, 0.0);
}

}  // namespace
