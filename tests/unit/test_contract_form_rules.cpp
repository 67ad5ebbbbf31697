// The contract form's rules: reading typed amounts, the pre-agreed years,
// extension dates and deposits, the order of the checks on save and the
// texts of the form and the list, in Greek and English.
#include "core/contract_form_rules.h"
#include "core/translation.h"
#include "database/dates.h"
#include "database/money.h"
#include "languages/language.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Test dates go through the same stored-date reader that the program uses, written day first as in
// 31/12/2025.
QDate d(const char* text) { return parse_stored_date(QString::fromUtf8(text)); }

// The language is shared by the whole test program, so a test that switches it derives from this
// fixture. The fixture itself does not select English: each test calls set_language for what it
// needs, and the fixture only puts Greek back afterwards.
class English : public ::testing::Test {
protected:
    // gtest runs TearDown even when a failed ASSERT leaves the test body early, so a failure
    // halfway through an English block cannot carry English into the next test.
    void TearDown() override { set_language("el"); }
};

// When both separators occur, the later one is the decimal and the other is dropped: "1,234.50"
// and "1.234,50" both give 1234.5. A separator that repeats with no other one after it, as in
// "1.2.3", is refused.
TEST(ContractNumbers, TypedAmountsReadAsTheUserMeantThem) {
    struct Case {
        const char* text;
        const char* symbol;
        // Handed over as the third argument: the result for a blank field. It replaces blank text
        // only, so "€" with a default of 0.0 is still refused.
        std::optional<double> empty_value;
        // No value here means that the reader must refuse the text.
        std::optional<double> expected;
    };
    // As empty_value this makes a blank field a refusal, where 0.0 or 3.6 would make it a number.
    const std::optional<double> none;
    const Case cases[] = {
        {"1.234,50 €", "€", none, 1234.5},         // grouping point, decimal comma, symbol
        {"1,234.50", "€", none, 1234.5},           // grouping comma, decimal point
        {"1.234.567,89", "€", none, 1234567.89},
        {"1,5", "€", none, 1.5},                   // a lone comma is the decimal separator
        {"1,234", "€", none, 1.234},               // ...even before three digits: no thousands here
        {"1.200", "€", none, 1.2},                 // a lone point likewise
        {"12.345 €", "€", none, 12.345},
        {"0,125", "€", none, 0.125},
        {"1,0", "€", none, 1.0},
        {" 650 ", "€", none, 650.0},
        {"1 234,50", "€", none, 1234.5},
        {"1\u00a0234,50\u00a0€", "€", none, 1234.5},  // no-break spaces
        {"3,6 %", "€", none, 3.6},
        {"CHF 1'200", "CHF", none, std::nullopt},  // an apostrophe is no separator here
        {"CHF 1.200,00", "CHF", none, 1200.0},
        {"1,234.50 Fr.", "Fr.", none, 1234.5},      // a symbol with a point of its own
        {"Fr. 1.234,50", "Fr.", none, 1234.5},
        {"1,234.50 €", "Fr.", none, 1234.5},        // "€" goes whatever the chosen symbol
        {"$ 80", "$", none, 80.0},
        {"-5", "€", none, -5.0},                   // read; the sign is judged by the checks
        {"", "€", none, std::nullopt},             // the rent has no default
        {"   ", "€", 3.6, 3.6},                    // the duty rate's default
        {"", "€", 0.0, 0.0},
        {"€", "€", 0.0, std::nullopt},             // nothing left to read
        {"1,234,5", "€", none, std::nullopt},
        {"1.2.3", "€", none, std::nullopt},
        {"abc", "€", none, std::nullopt},
        {"inf", "€", none, std::nullopt},
        {"nan", "€", none, std::nullopt},
        {"12abc", "€", none, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto value =
            read_form_number(QString::fromUtf8(c.text), QString::fromUtf8(c.symbol), c.empty_value);
        // Whether there is a number is checked apart from its value, so a text that is wrongly
        // read or wrongly refused is reported even though the comparison below is then skipped.
        EXPECT_EQ(value.has_value(), c.expected.has_value()) << c.text;
        // Reading an empty optional is undefined, and for the refused rows both sides are empty.
        if (value && c.expected) {
            EXPECT_DOUBLE_EQ(*value, *c.expected) << c.text;
        }
    }
}

// Comparing the optional result with a plain double checks two things at once, since an empty
// optional never equals a number.
TEST(ContractNumbers, RatesAndCountsReadALoneSeparatorAsTheDecimals) {
    // Deposit months, the duty rate and a percentage read as the amounts do:
    // "1,234" is a decimal, never twelve hundred and thirty-four.
    EXPECT_EQ(read_form_number("1,234", "€", std::nullopt), 1.234);
    // The text is not blank, so the 3.6 comes from reading "3,600" once the percent sign is off.
    // The default applies in the next check.
    EXPECT_EQ(read_form_number("3,600 %", "€", 3.6), 3.6);
    EXPECT_EQ(read_form_number("", "€", 3.6), 3.6);
    EXPECT_EQ(read_form_number("1.234,5", "€", std::nullopt), 1234.5);
    // An optional that holds 0.0 still counts as true, so this also fails if the default were
    // handed back for text that cannot be read.
    EXPECT_FALSE(read_form_number("1e2", "€", 0.0));
    EXPECT_EQ(read_comma_decimal("2,125"), 2.125);
}

// Two comparisons: first with the shared decimal reader, where the results must be identical, then
// with the payments reader, where they part on one shape of text.
TEST(ContractNumbers, TheFormReadsByTheSharedReaderWithoutTheThousandsRule) {
    // The form takes its symbol and "%" off and leaves the rest to the shared
    // reader's decimal reading: what that reader refuses (exponents above
    // all) the form refuses, what it reads the form reads alike.
    const char* texts[] = {"1e5", "1E5", "2,5e3", "1.5e-2", "1e5 €", "-1e+2", "0x10", "1_000", "1.234,50 €",
                           "1,234.50", "850,5", " 850.50 ", "+12", ".5", "5.", "1 234", "1.200", "1,234"};
    for (const char* text : texts) {
        const QString typed = QString::fromUtf8(text);
        // Two empty optionals compare equal, so this holds the two readers to the same refusals as
        // well as the same numbers. parse_decimal gets the text with its symbol still on.
        EXPECT_EQ(read_form_number(typed, "€"), parse_decimal(typed)) << text;
    }
    // The payments, expenses and receipts amounts read a lone separator before
    // three digits as thousands; this form does not, on purpose: here "1,234"
    // is a rent of 1.234 and an initial rent of 600.005 matches a first year
    // of 600. Both agree wherever the text is not of that shape.
    const struct {
        // One typed text with the number each reader must make of it. They differ only for a lone
        // separator before exactly three digits: "1.200" is 1.2 here and 1200 there. "0,125" has
        // that many digits but a leading zero, and "600.0049" has four, so both readers take those
        // as decimals.
        const char* typed;
        double contract_form;
        double payments_form;
    } readings[] = {
        {"1.200", 1.2, 1200.0},         {"1,200", 1.2, 1200.0},          {"1,234", 1.234, 1234.0},
        {"12.345 €", 12.345, 12345.0},  {"600.005", 600.005, 600005.0},  {"1,234.50", 1234.5, 1234.5},
        {"1.234,50 €", 1234.5, 1234.5}, {"1,5", 1.5, 1.5},               {"0,125", 0.125, 0.125},
        {"1.2345", 1.2345, 1.2345},     {"600.0049", 600.0049, 600.0049},
    };
    for (const auto& r : readings) {
        const QString typed = QString::fromUtf8(r.typed);
        EXPECT_EQ(read_form_number(typed, "€"), r.contract_form) << r.typed;
        // If this reader and the one above were swapped or merged, "600.005" would show it at
        // once: 600.005 against 600005.
        EXPECT_EQ(parse_money(typed), r.payments_form) << r.typed;
    }
    // Exponents stay refused with another symbol and with a default of 0.0, so neither argument
    // opens a way round the rule.
    for (const char* text : {"1e5", "1E5", "2,5e3", "1.5e-2", "-1e+2"}) {
        EXPECT_FALSE(read_form_number(text, "€")) << text;
        EXPECT_FALSE(read_form_number(text, "CHF", 0.0)) << text;
        EXPECT_FALSE(read_comma_decimal(text)) << text;
    }
}

// These two readers take no symbol, no percent sign and no grouping. Spaces around the number are
// dropped, and blank text is a refusal because there is no default to fall back on.
TEST(ContractNumbers, IncreaseValueAndFrequencyReadStrictly) {
    EXPECT_EQ(read_comma_decimal(" 2,5 "), 2.5);
    EXPECT_EQ(read_comma_decimal("20"), 20.0);
    EXPECT_FALSE(read_comma_decimal("1.234,5"));  // only the comma is taken: "1.234.5"
    EXPECT_FALSE(read_comma_decimal("5%"));
    EXPECT_FALSE(read_comma_decimal(""));
    EXPECT_EQ(read_whole_number(" 12 "), 12);
    // The sign is read, not judged. That a frequency must be above zero is left to
    // validate_contract_form.
    EXPECT_EQ(read_whole_number("-3"), -3);
    // Refused although its value is whole, because the text itself must be an integer. Deposit
    // months are more lenient: there "1,0" is accepted as 1.
    EXPECT_FALSE(read_whole_number("12.0"));
    EXPECT_FALSE(read_whole_number("1,5"));
    EXPECT_FALSE(read_whole_number(""));
}

// stored_number_text goes by the type held in the QVariant, so a double keeps its ".0" while an
// integer has none. plain_number_text drops a trailing ".0" and the sign of a negative zero.
TEST(ContractNumbers, StoredAndPlainNumberTexts) {
    EXPECT_EQ(stored_number_text(QVariant(500.0)), "500.0");
    EXPECT_EQ(stored_number_text(QVariant(3.6)), "3.6");
    EXPECT_EQ(stored_number_text(QVariant(qlonglong(12))), "12");
    // Text comes back exactly as stored, with its trailing space.
    EXPECT_EQ(stored_number_text(QVariant(QString("7 "))), "7 ");
    EXPECT_EQ(stored_number_text(QVariant()), "");
    EXPECT_EQ(plain_number_text(500.0), "500");
    EXPECT_EQ(plain_number_text(1.0), "1");
    EXPECT_EQ(plain_number_text(3.6), "3.6");
    EXPECT_EQ(plain_number_text(1234.56), "1234.56");
    EXPECT_EQ(plain_number_text(-0.0), "0");
    // Two decimals and the symbol behind the number, with no grouping mark: 1234.5 becomes
    // 1234.50, not 1,234.50.
    EXPECT_EQ(ungrouped_money_text(650, "€"), "650.00 €");
    EXPECT_EQ(ungrouped_money_text(1234.5, "$"), "1234.50 $");
    EXPECT_EQ(ungrouped_money_text(2.675, "€"), "2.67 €");  // the money rounding, not printf's
}

// Walks the years editor from an empty list until it refuses one more.
QList<RentPeriodRow> all_years(const char* start, const char* end) {
    QList<RentPeriodRow> years;
    // The number of years already in the list is what tells next_contract_year which one to build,
    // so the list must grow by one on each pass. An empty result ends the walk.
    while (auto next = next_contract_year(d(start), d(end), static_cast<int>(years.size()), 600.0)) {
        years << *next;
        // Stops a rule that never refuses: the walk ends at 21 years and the comparison fails,
        // where the loop would otherwise not finish.
        if (years.size() > 20) break;
    }
    return years;
}

// Each year starts on an anniversary counted from the contract's own start and ends the day before
// the next one, or on the contract's end if that anniversary is not earlier. Counting from the
// original start matters: from 29/02/2024 the fifth year begins on 29/02/2028 again, whereas
// stepping from 28/02/2027 would give 28/02/2028.
TEST(ContractYears, AnniversaryRule) {
    struct Case {
        const char* start;
        const char* end;
        QStringList expected;  // "from-to" per year
    };
    const Case cases[] = {
        {"01/01/2025", "31/12/2026", {"01/01/2025-31/12/2025", "01/01/2026-31/12/2026"}},
        // Ending on its first anniversary: a second year of a single day.
        {"01/01/2025", "01/01/2026", {"01/01/2025-01/01/2026", "01/01/2026-01/01/2026"}},
        {"01/03/2025", "28/02/2028",
         {"01/03/2025-28/02/2026", "01/03/2026-28/02/2027", "01/03/2027-28/02/2028"}},
        // Shorter than a year: one year, cut at the contract's end.
        {"15/06/2025", "14/09/2025", {"15/06/2025-14/09/2025"}},
        // 29 February: anniversaries fall on 28 February in common years. The
        // third anniversary is the contract's last day, so the third year ends
        // there and a one-day fourth year starts on it, as with 01/01/2026 above.
        {"29/02/2024", "28/02/2027",
         {"29/02/2024-27/02/2025", "28/02/2025-27/02/2026", "28/02/2026-28/02/2027", "28/02/2027-28/02/2027"}},
        {"29/02/2024", "28/02/2029",
         {"29/02/2024-27/02/2025", "28/02/2025-27/02/2026", "28/02/2026-27/02/2027", "28/02/2027-28/02/2028",
          "29/02/2028-28/02/2029", "28/02/2029-28/02/2029"}},
        {"29/02/2024", "27/02/2026", {"29/02/2024-27/02/2025", "28/02/2025-27/02/2026"}},
    };
    for (const Case& c : cases) {
        QStringList got;
        for (const RentPeriodRow& year : all_years(c.start, c.end)) {
            got << year.start_date + "-" + year.end_date;
            // The row's text has just been appended, so the list size is its position counted from
            // one, which is what the year number must be.
            EXPECT_EQ(year.number, got.size());
        }
        // Joined into one text, a missing, extra or shifted year shows up in a single message with
        // both full lists.
        EXPECT_EQ(got.join(", ").toStdString(), c.expected.join(", ").toStdString()) << c.start << " " << c.end;
    }
    EXPECT_FALSE(next_contract_year(d("01/01/2025"), d("31/12/2024"), 0, 600.0));  // end before start
    // An invalid start yields no year, even though the end date is a good one.
    EXPECT_FALSE(next_contract_year(QDate(), d("31/12/2025"), 0, 600.0));
}

// Removing a year closes the gap in the numbers only. With the first year gone, number 1 starts on
// 01/03/2026, a year after the contract, because the dates of the remaining rows are not moved.
TEST(ContractYears, RemovingRenumbersAndKeepsDates) {
    QList<RentPeriodRow> years = all_years("01/03/2025", "28/02/2028");
    // Fatal, because the lines below index the second and third rows.
    ASSERT_EQ(years.size(), 3);
    // Copies, taken before the removal: references into the list would no longer stand for these
    // rows once it has shifted.
    const RentPeriodRow second = years[1], third = years[2];
    remove_contract_year(years, 5);  // nothing selected there
    EXPECT_EQ(years.size(), 3);
    remove_contract_year(years, 0);
    ASSERT_EQ(years.size(), 2);
    EXPECT_EQ(years[0].number, 1);
    EXPECT_EQ(years[1].number, 2);
    EXPECT_EQ(years[0].start_date, second.start_date);
    EXPECT_EQ(years[0].end_date, second.end_date);
    EXPECT_EQ(years[1].start_date, third.start_date);
    EXPECT_EQ(years[1].end_date, third.end_date);
}

// The extension starts the day after the old end and ends three years later less one day:
// 31/12/2025 gives 01/01/2026, then 01/01/2029, then 31/12/2028. The order matters for 29/02/2024:
// three years on is cut to 28/02/2027 first, and the day taken off that gives 27/02/2027.
TEST(ContractExtension, DatesRunThreeYearsLessADay) {
    const struct {
        const char* old_end;
        const char* start;
        const char* end;
    } cases[] = {
        {"31/12/2025", "01/01/2026", "31/12/2028"},
        {"28/02/2027", "01/03/2027", "28/02/2030"},
        {"28/02/2024", "29/02/2024", "27/02/2027"},  // 29/02/2027 does not exist
        {"29/02/2024", "01/03/2024", "28/02/2027"},
        {"31/03/2025", "01/04/2025", "31/03/2028"},
    };
    for (const auto& c : cases) {
        const ExtensionDates dates = extension_dates(d(c.old_end));
        // Compared as text, so a failure shows readable dates next to the old end.
        EXPECT_EQ(date_text(dates.start), c.start) << c.old_end;
        EXPECT_EQ(date_text(dates.end), c.end) << c.old_end;
    }
}

// Required is rent times months, and the shortfall is what the carried deposit lacks, never below
// zero: 500 x 2 is 1000, so 800 carried leaves 200. No deposit months means nothing is required
// and nothing is short.
TEST(ContractExtension, DepositCarriedAndShortfall) {
    const struct {
        double rent, months, carried, required, shortfall;
    } cases[] = {
        {500, 2, 1000, 1000, 0},
        {500, 2, 800, 1000, 200},
        {500, 2, 1200, 1000, 0},  // more than needed is no negative shortfall
        {433.33, 3, 0, 1299.99, 1299.99},
        {500, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const ExtensionDeposit deposit = extension_deposit(c.rent, c.months, c.carried);
        EXPECT_DOUBLE_EQ(deposit.required, c.required) << c.rent << " x " << c.months;
        // The carried amount is passed on as given, even when it is more than required: 1200 stays
        // 1200 and is not cut to 1000.
        EXPECT_DOUBLE_EQ(deposit.carried, c.carried);
        EXPECT_DOUBLE_EQ(deposit.shortfall, c.shortfall) << c.rent << " x " << c.months;
    }
}

TEST_F(English, ExtensionAndDepositTextsInBothLanguages) {
    // A leap-year end, so the texts must show 29/02/2024 to 27/02/2027, the clamped case of the
    // date rule.
    const ExtensionDates dates = extension_dates(d("28/02/2024"));
    // 500 x 2 requires 1000, so 800 leaves 200 to top up, while the next one is covered exactly.
    // These are the two branches of the wording.
    const ExtensionDeposit short_deposit = extension_deposit(500, 2, 800);
    const ExtensionDeposit full_deposit = extension_deposit(500, 2, 1000);
    struct Row {
        const char* language;
        // The texts come in pairs: a shortfall adds its own line to the question, and in the
        // one-line summary it takes the place of the "fully covered" wording.
        QString question_short;
        QString question_full;
        QString line_short;
        QString line_full;
        QString done;
    };
    const Row rows[] = {
        {"el",
         "Νέο συμφωνητικό: 29/02/2024 — 27/02/2027\n\nΑπαιτούμενη εγγύηση: 1000.00 €\n"
         "Ήδη καταβεβλημένη (μεταφέρεται): 800.00 €\nΧρειάζεται συμπλήρωση: 200.00 €\n\n"
         "Να προχωρήσω στη δημιουργία του νέου συμφωνητικού;",
         "Νέο συμφωνητικό: 29/02/2024 — 27/02/2027\n\nΑπαιτούμενη εγγύηση: 1000.00 €\n"
         "Ήδη καταβεβλημένη (μεταφέρεται): 1000.00 €\n\nΝα προχωρήσω στη δημιουργία του νέου συμφωνητικού;",
         "Ιστορικό εγγύησης — Απαιτούμενη: 1000.00 €  ·  Καταβεβλημένη: 800.00 €  ·  Χρειάζεται συμπλήρωση: 200.00 €",
         "Ιστορικό εγγύησης — Απαιτούμενη: 1000.00 €  ·  Καταβεβλημένη: 1000.00 €  ·  Πλήρως καλυμμένη",
         "Η φόρμα συμπληρώθηκε με τα νέα στοιχεία — έλεγξέ τα και πάτησε \"Αποθήκευση συμφωνητικού\" για να "
         "ολοκληρωθεί η επέκταση."},
        {"en",
         "New contract: 29/02/2024 — 27/02/2027\n\nRequired deposit: 1000.00 €\n"
         "Already paid (carried over): 800.00 €\nNeeds to be topped up: 200.00 €\n\n"
         "Shall I go ahead and create the new contract?",
         "New contract: 29/02/2024 — 27/02/2027\n\nRequired deposit: 1000.00 €\n"
         "Already paid (carried over): 1000.00 €\n\nShall I go ahead and create the new contract?",
         "Deposit history — Required: 1000.00 €  ·  Paid: 800.00 €  ·  Needs to be topped up: 200.00 €",
         "Deposit history — Required: 1000.00 €  ·  Paid: 1000.00 €  ·  Fully covered",
         "The form was filled in with the new details — check them and press \"Save contract\" to complete the "
         "extension."},
    };
    for (const Row& row : rows) {
        // The language has to be set before the texts are built, since each call looks up its
        // wording in the language of that moment.
        set_language(row.language);
        EXPECT_EQ(extension_question_text(dates, short_deposit, "€"), row.question_short) << row.language;
        // With nothing short, the top-up line is left out entirely; it does not appear with a
        // zero.
        EXPECT_EQ(extension_question_text(dates, full_deposit, "€"), row.question_full) << row.language;
        // Takes required, carried and shortfall as separate amounts, in that order, and does not
        // work out the shortfall itself from this call's point of view: the 200 is handed in.
        EXPECT_EQ(deposit_line_text(1000, 800, 200, "€"), row.line_short) << row.language;
        EXPECT_EQ(deposit_line_text(1000, 1000, 0, "€"), row.line_full) << row.language;
        // The button's name is passed in Greek for both languages, yet the English text quotes
        // "Save contract", so the function translates the name as well as the sentence around it.
        EXPECT_EQ(extension_done_text("Αποθήκευση συμφωνητικού"), row.done) << row.language;
    }
}

// An increase type has two vocabularies, the stored one and the form's, and older or untidy stored
// words must still load. Spaces and capitals are ignored, and an empty or unknown word such as
// "yearly" counts as no increase.
TEST_F(English, IncreaseTypesRoundTripAndDescribeAlike) {
    const struct {
        const char* stored;
        const char* code;
        // What saving puts back, which need not be the word that was loaded: "fixed_amount"
        // returns as "fixed" and "scheduled" as "fixed_schedule".
        const char* written;
        const char* el;
        const char* en;
    } cases[] = {
        {"percentage", "percentage", "percentage", "Ποσοστό 3.00%", "Percentage 3.00%"},
        {" Percentage ", "percentage", "percentage", "Ποσοστό 3.00%", "Percentage 3.00%"},
        {"fixed", "fixed_amount", "fixed", "Σταθερό ποσό 3.00 €", "Fixed amount 3.00 €"},
        {"fixed_amount", "fixed_amount", "fixed", "Σταθερό ποσό 3.00 €", "Fixed amount 3.00 €"},
        {"fixed_schedule", "scheduled", "fixed_schedule", "Προσυμφωνημένα ποσά", "Pre-agreed amounts"},
        {"scheduled", "scheduled", "fixed_schedule", "Προσυμφωνημένα ποσά", "Pre-agreed amounts"},
        {"none", "none", "none", "Χωρίς αύξηση", "No increase"},
        {"", "none", "none", "Χωρίς αύξηση", "No increase"},
        {"yearly", "none", "none", "Χωρίς αύξηση", "No increase"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(form_increase_code(c.stored), c.code) << c.stored;
        EXPECT_EQ(stored_increase_type(form_increase_code(c.stored)), c.written) << c.stored;
        set_language("el");
        // Described from the stored word, not from the form's code, so both spellings of a type
        // must lead to the same text. The 3 appears only for percentage and fixed amount; the
        // other types have no value to show.
        EXPECT_EQ(increase_description(c.stored, 3), QString::fromUtf8(c.el)) << c.stored;
        set_language("en");
        EXPECT_EQ(increase_description(c.stored, 3), QString::fromUtf8(c.en)) << c.stored;
    }
}

// Empty parts are skipped together with their " - ", so no description starts or ends with a loose
// dash. The property's number is the last resort, used when code, address and type are all empty.
TEST_F(English, ChoiceDescriptions) {
    set_language("en");
    EXPECT_EQ(property_description(7, "A1", "Οδός 1", "apartment"), "A1 - Οδός 1 - Apartment");
    EXPECT_EQ(property_description(7, "", "", ""), "Property #7");
    // The type alone is enough to avoid the numbered fallback, and it is shown translated, not as
    // the stored word.
    EXPECT_EQ(property_description(7, "", "", "shop"), "Shop");
    set_language("el");
    EXPECT_EQ(property_description(7, "A1", "", "apartment"), "A1 - Διαμέρισμα");
    EXPECT_EQ(property_description(7, "", "", ""), "Ακίνητο #7");
    EXPECT_EQ(tenant_description("Μαρία Π.", ""), "Μαρία Π.");
    EXPECT_EQ(tenant_description("Μαρία Π.", "ΑΒΓ ΑΕ"), "Μαρία Π. - ΑΒΓ ΑΕ");
    EXPECT_EQ(tenant_description("", "Nostos S.A."), "Nostos S.A.");
    // A name of spaces only counts as missing; otherwise the text would begin with a blank and a
    // dash.
    EXPECT_EQ(tenant_description(" ", "Nostos S.A."), "Nostos S.A.");
    EXPECT_EQ(choice_text(12, "Μαρία Π."), "12 - Μαρία Π.");
}

// Both the first and the last day belong to the contract. An unreadable date sets no limit on its
// side: "2025-07-01" is not in the expected form, so only the end of 14/06/2025 counts and the
// contract is expired, not future.
TEST(ContractList, StatusAroundToday) {
    // A fixed day is passed in, so the results do not depend on when the tests run.
    const QDate today(2025, 6, 15);
    const struct {
        const char* start;
        const char* end;
        ContractStatus status;
    } cases[] = {
        {"01/01/2025", "31/12/2025", ContractStatus::Current},
        {"15/06/2025", "31/12/2025", ContractStatus::Current},  // starts today
        {"01/01/2024", "15/06/2025", ContractStatus::Current},  // ends today
        {"01/01/2024", "14/06/2025", ContractStatus::Expired},
        {"16/06/2025", "31/12/2026", ContractStatus::Future},
        {"", "", ContractStatus::Current},                      // unreadable counts as absent
        {"2025-07-01", "14/06/2025", ContractStatus::Expired},
        {"16/06/2025", "garbage", ContractStatus::Future},
    };
    for (const auto& c : cases)
        EXPECT_EQ(contract_status(c.start, c.end, today), c.status) << c.start << " " << c.end;
}

// The search trims the typed text, ignores case, accented Greek capitals included, and looks for
// it inside the fields. "/2026" finds nothing although the contract runs through 2026, since it is
// compared with the two date texts and not with the period between them.
TEST(ContractList, SearchOverIdsNamesAndDateFragments) {
    // In the order of a list row: number, property description, tenant description, start and end.
    const QStringList fields = {"12", "A1 - Οδός Αθηνάς 5 - Διαμέρισμα", "ΜΑΡΊΑ Παπαδοπούλου - Alpha Ltd",
                                "01/03/2025", "28/02/2028"};
    const struct {
        const char* search;
        bool found;
    } cases[] = {
        {"", true},     {"   ", true},       {"12", true},         {"μαρία", true},
        {"ALPHA", true}, {"/2025", true},    {"/2028", true},      {" οδός αθηνάς ", true},
        {"/2026", false}, {"13", false},     {"Γιώργος", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(contract_matches_search(QString::fromUtf8(c.search), fields), c.found) << c.search;
}

// ---- Validation ------------------------------------------------------------

ContractFormInput valid_input() {
    // A form that passes the checks as it stands, with no increase chosen. Each refusal test
    // changes it in a few places, so the error must come from those changes; a value here that
    // failed on its own would spoil them.
    ContractFormInput input;
    input.property_id = 1;
    input.tenant_id = 2;
    input.start_date = "01/01/2025";
    input.end_date = "31/12/2026";
    input.monthly_rent = "600";
    input.deposit_months = "1";
    input.deposit_paid = "600";
    input.digital_duty_rate = "3.6";
    return input;
}

// Only the first error is reported, in this order: property, tenant, date format, end after start,
// amounts readable, amounts in range, increase readable, increase positive, first increase date,
// then the pre-agreed years. Several rows break two rules at once to show which is named.
TEST_F(English, ValidationRunsInOrderWithItsMessages) {
    using Change = std::function<void(ContractFormInput&)>;
    // Sets the type only; value and frequency are left to the row, as they are what is being
    // tested.
    const auto pct = [](ContractFormInput& i) { i.increase_code = "percentage"; };
    // One year of 600, equal to the rent in valid_input, so this alone would match. The rows then
    // move it by a cent either way to 600.01 or 599.99.
    const auto sched = [](ContractFormInput& i) {
        i.increase_code = "scheduled";
        i.periods = {{1, "01/01/2025", "31/12/2025", 600.0}};
    };
    // Readability is settled for the whole group before any range is judged. A duty rate of
    // "3.6.1" is therefore reported ahead of a rent of 0, and a frequency of "x" ahead of an
    // increase value of 0. Deposit months of "1,5" can be read as a number but are not whole, so
    // they get the same "must be numeric" message. Dates are compared as dates: "1/1/2025" equals
    // "01/01/2025" and is refused as an end.
    const struct {
        const char* what;
        Change change;
        const char* title_en;
        const char* message_en;
        // Rows that share a message are told apart only by this field, such as the four amounts
        // behind "must be numeric".
        ContractField field;
    } cases[] = {
        {"no property, and everything else wrong",
         [](ContractFormInput& i) { i.property_id.reset(); i.tenant_id.reset(); i.start_date = "x"; i.monthly_rent = ""; },
         "Property", "Select a property.", ContractField::Property},
        {"no tenant, bad dates", [](ContractFormInput& i) { i.tenant_id.reset(); i.end_date = "31/02/2026"; },
         "Tenant", "Select a tenant.", ContractField::Tenant},
        {"impossible end date", [](ContractFormInput& i) { i.end_date = "31/02/2026"; i.monthly_rent = "x"; },
         "Dates", "Dates must use DD/MM/YYYY format.", ContractField::EndDate},
        {"ISO start", [](ContractFormInput& i) { i.start_date = "2025-01-01"; },
         "Dates", "Dates must use DD/MM/YYYY format.", ContractField::StartDate},
        {"end equal to start", [](ContractFormInput& i) { i.end_date = "1/1/2025"; i.monthly_rent = "x"; },
         "Dates", "The end date must be after the start date.", ContractField::EndDate},
        {"end before start", [](ContractFormInput& i) { i.end_date = "31/12/2024"; },
         "Dates", "The end date must be after the start date.", ContractField::EndDate},
        {"empty rent", [](ContractFormInput& i) { i.monthly_rent = " "; i.deposit_paid = "-1"; },
         "Amounts", "Rent, deposit months, deposit paid and duty rate must be numeric.", ContractField::Rent},
        {"deposit months 1,5", [](ContractFormInput& i) { i.deposit_months = "1,5"; },
         "Amounts", "Rent, deposit months, deposit paid and duty rate must be numeric.", ContractField::DepositMonths},
        {"deposit paid text", [](ContractFormInput& i) { i.deposit_paid = "six hundred"; },
         "Amounts", "Rent, deposit months, deposit paid and duty rate must be numeric.", ContractField::DepositPaid},
        {"duty rate text", [](ContractFormInput& i) { i.digital_duty_rate = "3.6.1"; i.monthly_rent = "0"; },
         "Amounts", "Rent, deposit months, deposit paid and duty rate must be numeric.", ContractField::DutyRate},
        {"rent zero", [](ContractFormInput& i) { i.monthly_rent = "0,00 €"; },
         "Amounts", "Check the amounts.", ContractField::Rent},
        {"negative months", [](ContractFormInput& i) { i.deposit_months = "-1"; },
         "Amounts", "Check the amounts.", ContractField::DepositMonths},
        {"negative paid", [](ContractFormInput& i) { i.deposit_paid = "-0,01"; },
         "Amounts", "Check the amounts.", ContractField::DepositPaid},
        {"negative rate", [](ContractFormInput& i) { i.digital_duty_rate = "-3"; },
         "Amounts", "Check the amounts.", ContractField::DutyRate},
        {"percentage without value",
         [&](ContractFormInput& i) { pct(i); i.increase_value = ""; i.increase_frequency = "12"; },
         "Increase", "The increase value and frequency must be numeric.", ContractField::IncreaseValue},
        {"frequency 1.5", [&](ContractFormInput& i) { pct(i); i.increase_value = "3"; i.increase_frequency = "1.5"; },
         "Increase", "The increase value and frequency must be numeric.", ContractField::Frequency},
        {"value zero", [&](ContractFormInput& i) { pct(i); i.increase_value = "0"; i.increase_frequency = "x"; },
         "Increase", "The increase value and frequency must be numeric.", ContractField::Frequency},
        {"value zero, frequency fine",
         [&](ContractFormInput& i) { pct(i); i.increase_value = "0"; i.increase_frequency = "12"; },
         "Increase", "The increase value and frequency must be positive.", ContractField::IncreaseValue},
        {"fixed, frequency zero",
         [](ContractFormInput& i) { i.increase_code = "fixed_amount"; i.increase_value = "20"; i.increase_frequency = "0"; },
         "Increase", "The increase value and frequency must be positive.", ContractField::Frequency},
        {"bad first increase",
         [&](ContractFormInput& i) { pct(i); i.increase_value = "3"; i.increase_frequency = "12"; i.first_increase_date = "soon"; },
         "Increase", "The first increase date must use DD/MM/YYYY format.", ContractField::FirstIncreaseDate},
        {"scheduled without years", [](ContractFormInput& i) { i.increase_code = "scheduled"; },
         "Pre-agreed amounts", "Add at least one annual amount.", ContractField::Periods},
        {"scheduled first year 600.01",
         [&](ContractFormInput& i) { sched(i); i.periods[0].monthly_rent = 600.01; },
         "First year", "The first-year amount must equal the initial rent.", ContractField::Periods},
        {"scheduled first year 599.99",
         [&](ContractFormInput& i) { sched(i); i.periods[0].monthly_rent = 599.99; },
         "First year", "The first-year amount must equal the initial rent.", ContractField::Periods},
    };
    for (const auto& c : cases) {
        // Built anew for each row, so one row's damage does not reach the next.
        ContractFormInput input = valid_input();
        c.change(input);
        const ContractValidation result = validate_contract_form(input, "€");
        // Fatal, because the lines below read result.error, which is empty for an accepted form.
        ASSERT_FALSE(result.ok()) << c.what;
        set_language("en");
        // The validator returns the Greek source text and leaves translation to whoever shows it,
        // which is why one result can be checked in both languages.
        EXPECT_EQ(tr_text(result.error->title), c.title_en) << c.what;
        EXPECT_EQ(tr_text(result.error->message), c.message_en) << c.what;
        set_language("el");
        EXPECT_EQ(tr_text(result.error->message), result.error->message) << c.what;  // Greek is the source
        EXPECT_EQ(result.error->field, c.field) << c.what;
    }
}

TEST(ContractValidation, AcceptedFormsAndWhatTheyWrite) {
    {
        ContractFormInput input = valid_input();
        // Single-digit day and month are accepted, and so are the spaces around the date.
        input.start_date = " 1/3/2025 ";
        input.end_date = "28/2/2028";
        input.monthly_rent = "1.234,50 €";
        // Accepted because its value is whole, and written as the integer 1.
        input.deposit_months = "1,0";
        // Blank paid deposit and blank duty rate are not errors: they fall back to 0 and 3.6. A
        // blank rent has no such default and is refused.
        input.deposit_paid = "";
        input.digital_duty_rate = "";
        input.digital_duty_enabled = true;
        input.notes = "  σημείωση  ";
        input.increase_value = "99";  // ignored without an increase
        const ContractValidation result = validate_contract_form(input, "€");
        ASSERT_TRUE(result.ok());
        // Refers into result, so it is valid only as long as result lives, here to the end of the
        // block.
        const ContractRecord& r = *result.record;
        EXPECT_EQ(r.start_date, "1/3/2025");  // as typed, trimmed
        EXPECT_EQ(r.end_date, "28/2/2028");
        EXPECT_DOUBLE_EQ(r.monthly_rent, 1234.5);
        EXPECT_EQ(r.deposit_months, 1);
        EXPECT_DOUBLE_EQ(r.deposit_paid, 0.0);
        EXPECT_DOUBLE_EQ(r.digital_duty_rate, 3.6);
        EXPECT_TRUE(r.digital_duty_enabled);
        EXPECT_EQ(r.increase_type, "none");
        EXPECT_DOUBLE_EQ(r.increase_value, 0.0);
        // Without an increase the frequency is still written, as 12.
        EXPECT_EQ(r.increase_frequency_months, 12);
        EXPECT_EQ(r.first_increase_date, "");
        EXPECT_EQ(r.notes, "σημείωση");
    }
    {
        // Fixed amount with an empty first increase: one year after the start.
        ContractFormInput input = valid_input();
        input.start_date = "29/02/2024";
        input.end_date = "28/02/2027";
        input.increase_code = "fixed_amount";
        input.increase_value = "20,5";
        input.increase_frequency = "6";
        const ContractValidation result = validate_contract_form(input, "€");
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.record->increase_type, "fixed");
        EXPECT_DOUBLE_EQ(result.record->increase_value, 20.5);
        EXPECT_EQ(result.record->increase_frequency_months, 6);
        // One year after 29/02/2024 is cut to 28/02/2025. The six-month frequency plays no part in
        // this default.
        EXPECT_EQ(result.record->first_increase_date, "28/02/2025");
    }
    {
        // Every field reads a lone separator as the decimals; the money
        // fields are kept to the cent.
        const struct {
            // The texts as typed; the members below are what the record must hold. Rent, paid
            // deposit and fixed increase are rounded to cents, so "1,234" is read as 1.234 and
            // kept as 1.23. The paid deposit may round down to nothing, as "0,004" does, since
            // zero is allowed there.
            const char *rent, *paid, *months, *rate, *fixed;
            double stored_rent, stored_paid, stored_rate, stored_fixed;
            qint64 stored_months;
        } cases[] = {
            {"1.200", "1,200", "1", "3,6", "20", 1.2, 1.2, 3.6, 20.0, 1},
            {"1,234", "2.400,556", "2", "3,600", "20.5555", 1.23, 2400.56, 3.6, 20.56, 2},
            {"1.234,567", "0,004", "1,0", "3.6", "1.000", 1234.57, 0.0, 3.6, 1.0, 1},
            {"850,5", "600.005", "0", "", "0,1", 850.5, 600.0, 3.6, 0.1, 0},
            {"1,234.50", "1.234,50 €", "1", "3.6", "1,234.5", 1234.5, 1234.5, 3.6, 1234.5, 1},
        };
        for (const auto& c : cases) {
            // Adds the typed rent to each failure message inside the loop, which tells the rows
            // apart.
            SCOPED_TRACE(c.rent);
            ContractFormInput input = valid_input();
            input.monthly_rent = c.rent;
            input.deposit_paid = c.paid;
            input.deposit_months = c.months;
            input.digital_duty_rate = c.rate;
            // A fixed amount, so that the increase value is treated as money: "20.5555" is kept as
            // 20.56 and "1,234.5" is read with its grouping comma.
            input.increase_code = "fixed_amount";
            input.increase_value = c.fixed;
            input.increase_frequency = "12";
            const ContractValidation result = validate_contract_form(input, "€");
            ASSERT_TRUE(result.ok());
            // Exact comparison on purpose: an unrounded 1234.567 must not pass for 1234.57.
            EXPECT_EQ(result.record->monthly_rent, c.stored_rent);
            EXPECT_EQ(result.record->deposit_paid, c.stored_paid);
            EXPECT_EQ(result.record->deposit_months, c.stored_months);
            EXPECT_EQ(result.record->digital_duty_rate, c.stored_rate);
            EXPECT_EQ(result.record->increase_value, c.stored_fixed);
        }
        // Kept to the cent, a rent of less than one cent is no rent; an
        // exponent is no number.
        const auto refused_field = [](const ContractFormInput& input) {
            const ContractValidation result = validate_contract_form(input, "€");
            // The field is copied out because result ends with the lambda. An accepted form gives
            // an empty optional, so the comparison fails cleanly and no missing error is read.
            return result.error ? std::optional<ContractField>(result.error->field) : std::nullopt;
        };
        ContractFormInput input = valid_input();
        input.monthly_rent = "0,004";
        // Rounding comes before the check for a positive rent: 0.004 is above zero as typed but
        // becomes 0.00.
        EXPECT_EQ(refused_field(input), ContractField::Rent);
        input.monthly_rent = "1e3";
        EXPECT_EQ(refused_field(input), ContractField::Rent);
        // Starts over, because the rent of "1e3" would be reported first and hide the error in the
        // increase.
        input = valid_input();
        input.increase_code = "fixed_amount";
        input.increase_value = "2e1";
        input.increase_frequency = "12";
        EXPECT_EQ(refused_field(input), ContractField::IncreaseValue);
    }
    {
        // A first year of 600 matches an initial rent of 600.005 (read as
        // six hundred and a half cent, kept as 600.00) but not one of 600.01.
        ContractFormInput input = valid_input();
        input.monthly_rent = "600.005";
        input.increase_code = "scheduled";
        // Only the first year is held against the initial rent; the second, at 650, may differ.
        input.periods = {{1, "01/01/2025", "31/12/2025", 600.0}, {2, "01/01/2026", "31/12/2026", 650.0}};
        ContractValidation result = validate_contract_form(input, "€");
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.record->monthly_rent, 600.0);
        EXPECT_EQ(result.record->increase_type, "fixed_schedule");
        // A schedule carries its amounts in the years themselves, so the record gets a value of 0
        // and a frequency of 12, though neither was typed.
        EXPECT_DOUBLE_EQ(result.record->increase_value, 0.0);
        EXPECT_EQ(result.record->increase_frequency_months, 12);
        // Both decimal separators, to show that the mismatch of one cent does not depend on how it
        // was typed.
        for (const char* rent : {"600.01", "600,01"}) {
            input.monthly_rent = rent;
            result = validate_contract_form(input, "€");
            ASSERT_FALSE(result.ok()) << rent;
            EXPECT_EQ(result.error->field, ContractField::Periods) << rent;
        }
    }
}

}  // namespace
