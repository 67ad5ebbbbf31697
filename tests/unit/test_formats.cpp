// Money rounding and text, dates and months.
#include "database/dates.h"
#include "database/money.h"
#include "database/settings.h"
#include "support/test_support.h"

#include <cmath>
#include <iomanip>
#include <random>
#include <vector>
#include <limits>

// The results are compared with plain equality, not a tolerance: a rounded amount has to be the
// very double that its two-decimal literal denotes. 0.125 lies exactly halfway and goes down to
// the even 0.12, while 0.375, just as exact a tie, goes up to the even 0.38.
TEST(Rounding, ExactBinaryValueWithTiesToEven) {
    struct Case {
        double value;
        double expected;
    };
    const Case cases[] = {
        {2.675, 2.67},     // binary value just below the tie
        {0.125, 0.12},     // exact tie: even digit
        {0.375, 0.38},     // exact tie: even digit
        {546.3635, 546.36},
        {1.005, 1.00},     // just below 1.005
        {-0.125, -0.12},
        {18.54, 18.54},
        {1e15 + 0.5, 1e15 + 0.5},
        {0.0, 0.0},
    };
    for (const Case& c : cases) EXPECT_EQ(round_money(c.value), c.expected) << c.value;
    // NaN compares unequal to itself, so it can't sit in the table above and needs its own check.
    EXPECT_TRUE(std::isnan(round_money(NAN)));
}

// The quick rounding gives the text's rounding to the bit, sign of zero
// included: cents and their neighbours, mid-cents, exact binary ties, the
// edges of the quick range, and random values of every size and sign.
TEST(Rounding, QuickPathAgreesWithTheTextToTheBit) {
    std::vector<double> values = {0.005, -0.005, 0.004999999, -0.0001, 1e-300, -1e-300, 5e-324, 0.015, 0.025,
                                  2.675, 1.005, 1.115, 10.005, 546.3635, 538.72, 18.72, 4503599627370.49,
                                  45035996273704.95, 45035996273705.5, 90071992547409.9, 1e15 + 0.5, -1e15 - 0.25};
    // This covers -200.00 to 200.00 in steps of a cent. For k = 267 the cent is 2.67 and the
    // mid-cent is 535 / 200 = 2.675, which binary can't hold exactly. The eighths added to k are
    // exact in binary, so those are true ties. Each value goes in with the doubles directly below
    // and above it, where a wrong rounding direction would show first.
    for (int k = -20000; k <= 20000; ++k) {
        const double cent = k / 100.0;
        const double mid = (2.0 * k + 1.0) / 200.0;
        for (const double v : {cent, mid, k + 0.125, k + 0.375, k + 0.625, k + 0.875})
            for (const double n : {std::nextafter(v, -1e300), v, std::nextafter(v, 1e300)}) values.push_back(n);
    }
    // The fixed seed makes a failing value come up again on the next run with the same standard
    // library.
    std::mt19937_64 random(20260103);
    // Drawing the exponent rather than the value spreads the samples evenly over the magnitudes,
    // from 1e-8 to about 3e16. A uniform draw over that whole range would hardly ever give an
    // amount below a million.
    std::uniform_real_distribution<double> exponent(-8.0, 15.5);
    std::uniform_real_distribution<double> unit(1.0, 10.0);
    for (int i = 0; i < 200000; ++i) {
        const double v = unit(random) * std::pow(10.0, exponent(random));
        values.push_back(i % 2 ? v : -v);
        values.push_back(std::round(v * 1000.0) / 1000.0);  // mills: many near-ties
    }
    int differing = 0;
    for (const double v : values) {
        const double quick = round_money(v);
        const double text = round_money_by_text(v);
        // Since 0.0 == -0.0 holds, the comparison alone would let a lost or added minus sign on
        // zero pass. The sign bits are therefore compared as well.
        if (quick != text || std::signbit(quick) != std::signbit(text)) {
            // Only the first ten differences are printed, but counting goes on so that the final
            // check reports the full number. Seventeen significant digits are enough to identify a
            // double exactly.
            if (++differing <= 10) ADD_FAILURE() << std::setprecision(17) << v << ": " << quick << " vs " << text;
        }
    }
    EXPECT_EQ(differing, 0);
}

// Rounding comes before the sign and the grouping: -0.001 becomes zero and shows no minus, and
// 999.999 becomes 1000 and so gains a thousands point.
TEST(MoneyText, GroupsThousandsWithPointsAndDecimalsWithComma) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {1234.5, "1.234,50 €"},  {-1234.5, "-1.234,50 €"}, {0.0, "0,00 €"},
        {-0.001, "0,00 €"},      {999.999, "1.000,00 €"},  {1234567.891, "1.234.567,89 €"},
        {2.675, "2,67 €"},       {100, "100,00 €"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_money(c.value, "€"), QString::fromUtf8(c.text)) << c.value;
}

TEST(MoneyReader, LastSeparatorSeparatesTheDecimals) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"1.234,50", 1234.5},      {"1,234.50", 1234.5},     {"1234,5", 1234.5},
        {"1234.50 €", 1234.5},     {" 850,5 ", 850.5},       {"850.50", 850.5},
        {"€850", 850.0},           {"1.234.567,89", 1234567.89}, {"1,234,567.89", 1234567.89},
        {"1 234,50", 1234.5},      {"-5", -5.0},             {"0", 0.0},
        {"+12.5", 12.5},           {"5.", 5.0},              {",5", 0.5},
        {"abc", std::nullopt},     {"", std::nullopt},       {"€", std::nullopt},
        {"1.234.567", std::nullopt}, {"12a", std::nullopt},  {"1e5", std::nullopt},
        {"inf", std::nullopt},     {"nan", std::nullopt},    {"--5", std::nullopt},
    };
    // The comparison is between optionals, so refused text (no value) stays distinct from "0",
    // which is a valid amount of 0.0.
    for (const Case& c : cases) EXPECT_EQ(parse_money(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(MoneyReader, ALoneSeparatorBeforeThreeDigitsGroupsThousands) {
    // Greek users write 1.200 for twelve hundred: a single "." or "," with
    // exactly three digits after it and a whole part that is not zero groups
    // thousands. Anything else keeps its decimals.
    struct Case {
        const char* text;
        std::optional<double> amount;   // parse_money
        std::optional<double> decimal;  // parse_decimal: rates and counts
    };
    const Case cases[] = {
        {"1.200", 1200.0, 1.2},        {"1,200", 1200.0, 1.2},       {"12.345", 12345.0, 12.345},
        {"-1.200", -1200.0, -1.2},     {"+1,200 €", 1200.0, 1.2},    {"999.999", 999999.0, 999.999},
        {"1.200,5", 1200.5, 1200.5},   {"1,200.50", 1200.5, 1200.5}, // both separators: as before
        {"0,125", 0.125, 0.125},       {"0.125", 0.125, 0.125},      {"00,125", 0.125, 0.125},
        {",125", 0.125, 0.125},        {"-0.125", -0.125, -0.125},   // no whole part: a fraction
        {"1,20", 1.2, 1.2},            {"1.2345", 1.2345, 1.2345},   {"1200,5", 1200.5, 1200.5},
        {"3,6", 3.6, 3.6},             {"1.", 1.0, 1.0},
        {"1.200.000", std::nullopt, std::nullopt},  // two lone points: no number, as before
        {"1,200,000", std::nullopt, std::nullopt},
        {"1e5", std::nullopt, std::nullopt},        {"1.2e3", std::nullopt, std::nullopt},
        {"1,200e1", std::nullopt, std::nullopt},    {"1E-2", std::nullopt, std::nullopt},
    };
    // Both readers get the same text, which pins down where they part: "1.200" is 1200 as money
    // but 1.2 as a rate, while "0.125" and "1.200,5" read alike in both.
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(parse_money(text), c.amount) << c.text;
        EXPECT_EQ(parse_decimal(text), c.decimal) << c.text;
    }
}

// The text must survive parse_money, which takes three digits after a lone separator for a
// thousands group. 600.125 is therefore written "600.1250", because "600.125" would come back as
// 600125. 1e20 is written out in full since both readers refuse exponents.
TEST(MoneyReader, AStoredNumberPutBackIntoAFieldReadsAsItself) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {600.125, "600.1250"}, {12.345, "12.3450"}, {-1.234, "-1.2340"}, {0.125, "0.1250"},
        {1234.5, "1234.5"},    {500.0, "500"},      {3.6, "3.6"},        {1234.5678, "1234.5678"},
        {0.00001, "0.00001"},  {1e20, "100000000000000000000"},            {0.0, "0"},
        {-0.0, "0"},
    };
    for (const auto& c : cases) {
        const QString text = typed_number_text(c.value);
        EXPECT_EQ(text, c.text) << c.value;
        EXPECT_EQ(parse_money(text), c.value) << c.text;
        EXPECT_EQ(parse_decimal(text), c.value) << c.text;
    }
    EXPECT_EQ(typed_number_text(std::numeric_limits<double>::infinity()), "");
}

// The one-argument format_money looks up the stored currency, so these tests need the data store
// that the fixture sets up.
class MoneyWithCurrency : public DataStoreTest {};

TEST_F(MoneyWithCurrency, FollowsTheStoredCurrencyAndReadsAnyValue) {
    EXPECT_EQ(format_money(1234.5), "1.234,50 €");
    set_setting("currency", "GBP");
    EXPECT_EQ(format_money(1234.5), "1.234,50 £");
    set_setting("currency", "CHF");
    EXPECT_EQ(format_money(QVariant("12.5")), "12,50 Fr.");
    EXPECT_EQ(format_money(QVariant("abc")), "0,00 Fr.");
    EXPECT_EQ(format_money(QVariant()), "0,00 Fr.");
    // An unknown currency code falls back to the euro sign.
    set_setting("currency", "XYZ");
    EXPECT_EQ(format_money(5.0), "5,00 €");
}

TEST(Dates, ParseDateAcceptsThreeFormsOnly) {
    struct Case {
        const char* text;
        QDate expected;
    };
    const Case cases[] = {
        {"03/07/2026", QDate(2026, 7, 3)}, {" 3/7/2026 ", QDate(2026, 7, 3)},
        {"2026-07-03", QDate(2026, 7, 3)}, {"03-07-2026", QDate(2026, 7, 3)},
        {"29/02/2024", QDate(2024, 2, 29)}, {"29/02/2025", QDate()},
        {"31/04/2026", QDate()},           {"", QDate()},
        {"03.07.2026", QDate()},           {"03/07/26", QDate()},
        {"3/7/2026x", QDate()},            {"Ιούλιος 2026", QDate()},
        // Digit runs far too long for an int are refused, not overflowed.
        {"202400000001", QDate()},         {"03/07/99999999999", QDate()},
        {"2024000000000-1-1", QDate()},
    };
    // Refused text yields an invalid QDate, which equals the default-constructed one in the table.
    for (const Case& c : cases) EXPECT_EQ(parse_date(c.text), c.expected) << c.text;
    // The stored form alone, as the charge computation reads start dates.
    EXPECT_EQ(parse_stored_date("2026-07-03"), QDate());
    EXPECT_EQ(parse_stored_date("03/07/2026"), QDate(2026, 7, 3));
    EXPECT_EQ(parse_month("07/20260000000000"), QDate());
}

TEST(Dates, MonthsParseFormatAndStep) {
    EXPECT_EQ(parse_month("7/2026"), QDate(2026, 7, 1));
    EXPECT_EQ(parse_month("07/2026"), QDate(2026, 7, 1));
    // Dashes are refused here although parse_date accepts them in a full date.
    for (const char* bad : {"13/2026", "0/2026", "07/26", "2026/07", "", "07-2026"})
        EXPECT_FALSE(parse_month(bad).isValid()) << bad;
    EXPECT_EQ(month_text(QDate(2026, 7, 19)), "07/2026");
    // The result is the first of the target month, so the 30th of November plus two months never
    // meets a February without that day. Going back 15 months from March 2026 crosses two year
    // ends: 12 lead to March 2025 and 3 more to December 2024.
    EXPECT_EQ(add_months(QDate(2026, 11, 30), 2), QDate(2027, 1, 1));
    EXPECT_EQ(add_months(QDate(2026, 1, 15), -1), QDate(2025, 12, 1));
    EXPECT_EQ(add_months(QDate(2026, 3, 31), -15), QDate(2024, 12, 1));
    EXPECT_EQ(add_months(QDate(2026, 3, 1), 0), QDate(2026, 3, 1));
}
