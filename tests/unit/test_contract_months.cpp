/*
 * Checks which calendar months a contract owes, given its start and end dates. A table of date
 * pairs compares the first and last month, the standalone last-month function and a month-by-month
 * count against each other. Further tests join a lease to its renewal, try a start that cannot be
 * read, and cap a walk at a given day.
 */
#include "database/contract_months.h"
#include "database/dates.h"

#include <gtest/gtest.h>

namespace {

QDate months_date(const char* text) { return parse_date(QString::fromLatin1(text)); }

struct MonthsCase {
    const char* start;
    const char* end;  // "" = no end
    const char* first;
    const char* last;  // "" = open-ended
    int count;         // -1 = open-ended
};

}  // namespace

// A period begins each month on the start day, and its month is owed when that day falls before
// the end date. From 15/03/2023, an end on 15/03/2026 stops at 02/2026 with 36 months, while
// 16/03/2026 lets the March period begin and gives 37.
TEST(ContractMonths, MonthlyPeriodsFromStartToTheMonthTheLastPeriodBegins) {
    const MonthsCase cases[] = {
        {"15/03/2023", "14/03/2026", "03/2023", "02/2026", 36},
        {"15/03/2023", "15/03/2026", "03/2023", "02/2026", 36},
        {"15/03/2023", "16/03/2026", "03/2023", "03/2026", 37},
        {"01/01/2026", "31/12/2026", "01/2026", "12/2026", 12},
        {"01/03/2023", "01/03/2026", "03/2023", "02/2026", 36},
        {"01/03/2023", "28/02/2026", "03/2023", "02/2026", 36},
        {"10/01/2026", "20/01/2026", "01/2026", "01/2026", 1},
        {"10/01/2026", "10/01/2026", "01/2026", "01/2026", 1},  // the start month always counts
        {"20/01/2026", "05/01/2026", "01/2026", "01/2026", 1},  // end before start: still the start month
        // A start on the 31st: February's period begins on its last day.
        {"31/01/2026", "28/02/2026", "01/2026", "01/2026", 1},
        {"31/01/2026", "01/03/2026", "01/2026", "02/2026", 2},
        {"31/01/2028", "29/02/2028", "01/2028", "01/2028", 1},
        {"31/01/2028", "01/03/2028", "01/2028", "02/2028", 2},
        {"15/03/2026", "", "03/2026", "", -1},
    };
    for (const MonthsCase& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " - " + c.end);
        const ContractMonths m = contract_months(months_date(c.start), months_date(c.end));
        ASSERT_TRUE(m.valid());
        EXPECT_EQ(month_text(m.first), QString::fromLatin1(c.first));
        // Without an end there is no last month to compare or walk to, so the case finishes here.
        if (c.count < 0) {
            EXPECT_TRUE(m.open_ended());
            EXPECT_FALSE(last_owed_month(months_date(c.start), months_date(c.end)).isValid());
            continue;
        }
        EXPECT_EQ(month_text(m.last), QString::fromLatin1(c.last));
        EXPECT_EQ(last_owed_month(months_date(c.start), months_date(c.end)), m.last);
        int count = 0;
        // Starts three months early and runs three months late, so wrongly accepted months outside
        // the range raise the count: a 36-month contract is asked about 42 months.
        for (QDate month = m.first.addMonths(-3); month <= m.last.addMonths(3); month = month.addMonths(1))
            if (m.contains(month)) ++count;
        EXPECT_EQ(count, c.count);
    }
}

// The lease ends on 14 March and the renewal starts on the 15th, yet March belongs to the renewal
// alone, so it is neither charged twice nor skipped.
TEST(ContractMonths, ARenewalStartsWhereThePreviousContractsMonthsStop) {
    const ContractMonths first = contract_months(months_date("15/03/2023"), months_date("14/03/2026"));
    const ContractMonths renewal = contract_months(months_date("15/03/2026"), months_date("14/03/2029"));
    EXPECT_FALSE(first.contains(months_date("01/03/2026")));
    // Membership goes by month, so the day within it does not matter.
    EXPECT_TRUE(renewal.contains(months_date("31/03/2026")));
    EXPECT_EQ(first.last.addMonths(1), renewal.first);
}

// A null start makes every query answer no or null. Otherwise the walk's end is the earlier of the
// given day's month and the contract's last month, as a first-of-month date.
TEST(ContractMonths, UnreadableStartHasNoMonthsAndWalksStopAtUntil) {
    const ContractMonths none = contract_months(QDate(), months_date("01/01/2026"));
    EXPECT_FALSE(none.valid());
    EXPECT_FALSE(none.contains(months_date("01/01/2026")));
    EXPECT_FALSE(none.last_until(months_date("01/01/2026")).isValid());

    const ContractMonths m = contract_months(months_date("15/03/2023"), months_date("14/03/2026"));
    EXPECT_EQ(m.last_until(months_date("20/07/2025")), months_date("01/07/2025"));  // today's month
    EXPECT_EQ(m.last_until(months_date("20/07/2027")), months_date("01/02/2026"));  // the contract's last month
    EXPECT_FALSE(m.last_until(months_date("28/02/2023")).isValid());       // before it begins
    // With no end date, only the given day limits the walk.
    EXPECT_EQ(contract_months(months_date("15/03/2023"), QDate()).last_until(months_date("02/01/2030")), months_date("01/01/2030"));
}
