// The rent schedule of the contract form: the months of the typed terms with
// their charges and marks, what it says instead when the terms are
// incomplete, and the comparison with the saved terms of an edited contract.
#include "core/rent_schedule.h"
#include "database/charges.h"
#include "database/dates.h"

#include <gtest/gtest.h>

namespace {

// Baseline terms the tests below copy and alter. Property and tenant stay unset, and the periods
// list stays empty. The expected figures rest on these values: three years from the 15th give 36
// monthly periods, and 500 with 3.6% duty and 3% every 12 months gives the totals checked below.
ContractFormInput typed_terms() {
    ContractFormInput input;
    input.start_date = "15/03/2024";
    input.end_date = "14/03/2027";
    input.monthly_rent = "500";
    input.deposit_months = "1";
    input.digital_duty_enabled = true;
    input.digital_duty_rate = "3.6";
    input.increase_code = INCREASE_PERCENTAGE;
    input.increase_value = "3";
    input.increase_frequency = "12";
    return input;
}

// Turns form input into the saved side of a comparison by passing it through the form's own
// validation. That needs a property and a tenant, so a copy gets placeholder ids and the caller's
// input stays as typed. The agreed periods come from the input, not from the validated record.
SavedContractTerms saved_of(const ContractFormInput& input) {
    ContractFormInput complete = input;
    complete.property_id = 1;
    complete.tenant_id = 1;
    const ContractValidation validation = validate_contract_form(complete, "€");
    EXPECT_TRUE(validation.ok());
    return {contract_terms_of(*validation.record), rent_periods_of(input.periods)};
}

TEST(RentSchedule, NewContractMonthsChargesMarksAndTotal) {
    // The null pointer means there are no saved terms to compare with, hence compared is false
    // below.
    const RentSchedulePreview preview = preview_rent_schedule(typed_terms(), "€", nullptr, QDate(2024, 1, 10));
    ASSERT_FALSE(preview.missing);
    EXPECT_FALSE(preview.compared);
    // 15/03/2024-14/03/2027: the periods begin 03/2024 .. 02/2027.
    ASSERT_EQ(preview.months.size(), 36u);
    EXPECT_EQ(preview.months.front().month, QDate(2024, 3, 1));
    EXPECT_EQ(preview.months.back().month, QDate(2027, 2, 1));

    // The same figures as the charge code gives for the saved contract.
    const SavedContractTerms terms = saved_of(typed_terms());
    const ChargeSchedule schedule(terms.terms, terms.periods);
    double total = 0.0;
    for (const ScheduleMonth& m : preview.months) {
        SCOPED_TRACE(month_text(m.month).toStdString());
        const Charge expected = schedule.charge(m.month);
        EXPECT_EQ(m.charge.total, expected.total);
        EXPECT_EQ(m.charge.increase_amount, expected.increase_amount);
        EXPECT_EQ(m.charge.digital_duty, expected.digital_duty);
        total += expected.total;
        // Twelve months from 03/2024 is 03/2025, then 03/2026. The next step would be 03/2027,
        // past the last period, which begins in 02/2027.
        const bool step = m.month == QDate(2025, 3, 1) || m.month == QDate(2026, 3, 1);
        EXPECT_EQ(m.mark, step ? ScheduleMark::Increase : ScheduleMark::None);
    }
    // Months are summed unrounded and the sum is rounded to the cent once, as the preview must do.
    EXPECT_DOUBLE_EQ(preview.total, std::round(total * 100) / 100);
    // 500 + 3.6% duty = 518 for the first year; 515 + 18.54 the second.
    EXPECT_EQ(preview.months.front().charge.total, 518.0);
    // Index 12 is 03/2025, the first month at the increased rent.
    EXPECT_EQ(preview.months.at(12).charge.total, 533.54);
}

TEST(RentSchedule, PreAgreedYearsAreMarkedWhereTheyBegin) {
    ContractFormInput input = typed_terms();
    input.start_date = "01/03/2024";
    input.end_date = "28/02/2027";
    // The percentage and frequency from the baseline remain in the input, yet with this code the
    // rents come from the periods: the second year is 540, not 515.
    input.increase_code = INCREASE_SCHEDULED;
    input.digital_duty_enabled = false;
    input.periods = {{1, "01/03/2024", "28/02/2025", 500}, {2, "01/03/2025", "28/02/2026", 540},
                     {3, "01/03/2026", "28/02/2027", 580}};
    const RentSchedulePreview preview = preview_rent_schedule(input, "€", nullptr, QDate(2024, 1, 10));
    ASSERT_FALSE(preview.missing);
    ASSERT_EQ(preview.months.size(), 36u);
    // Index 12 is 03/2025 and 24 is 03/2026. Month 0 also begins an agreed year but carries no
    // mark, since no earlier rent precedes it in the schedule.
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ(preview.months.at(i).mark, i == 12 || i == 24 ? ScheduleMark::AgreedYear : ScheduleMark::None) << i;
    EXPECT_EQ(preview.months.at(13).charge.total, 540.0);
    // With the duty off, the total is the plain rents: 6000 + 6480 + 6960 = 19440.
    EXPECT_EQ(preview.total, 12 * 500.0 + 12 * 540.0 + 12 * 580.0);
}

TEST(RentSchedule, IncompleteTermsSayWhatIsMissingWhateverTheOtherFields) {
    struct Case {
        const char* name;
        void (*change)(ContractFormInput&);
        ContractField field;
    };
    // Each case spoils one field of otherwise complete terms, so the reported field can only come
    // from that change. An end before the start is reported on the end date, and the last case
    // needs no more than the code, as the baseline has no periods.
    const Case cases[] = {
        {"no rent", [](ContractFormInput& i) { i.monthly_rent.clear(); }, ContractField::Rent},
        {"rent not a number", [](ContractFormInput& i) { i.monthly_rent = "5OO"; }, ContractField::Rent},
        {"zero rent", [](ContractFormInput& i) { i.monthly_rent = "0"; }, ContractField::Rent},
        {"start half typed", [](ContractFormInput& i) { i.start_date = "15/03/20"; }, ContractField::StartDate},
        {"no end", [](ContractFormInput& i) { i.end_date.clear(); }, ContractField::EndDate},
        {"end before start", [](ContractFormInput& i) { i.end_date = "01/01/2024"; }, ContractField::EndDate},
        {"increase value", [](ContractFormInput& i) { i.increase_value = "x"; }, ContractField::IncreaseValue},
        {"frequency", [](ContractFormInput& i) { i.increase_frequency = "0"; }, ContractField::Frequency},
        {"duty rate", [](ContractFormInput& i) { i.digital_duty_rate = "abc"; }, ContractField::DutyRate},
        {"no agreed years",
         [](ContractFormInput& i) { i.increase_code = INCREASE_SCHEDULED; }, ContractField::Periods},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContractFormInput input = typed_terms();
        c.change(input);
        const RentSchedulePreview preview = preview_rent_schedule(input, "€", nullptr, QDate(2024, 1, 10));
        // Must stop the test on failure, because the next lines dereference missing.
        ASSERT_TRUE(preview.missing);
        EXPECT_EQ(preview.missing->field, c.field);
        EXPECT_FALSE(preview.missing->message.isEmpty());
        EXPECT_TRUE(preview.months.empty());
    }
    // No property or tenant chosen yet and an unreadable deposit: the money is known all the same.
    ContractFormInput input = typed_terms();
    input.deposit_months = "one";
    input.deposit_paid = "-";
    EXPECT_FALSE(preview_rent_schedule(input, "€", nullptr, QDate(2024, 1, 10)).missing);
}

TEST(RentSchedule, EditingShowsEachChangedMonthAndTheDifferenceFromThisMonthOn) {
    // The saved contract is a flat 500 a month for 36 months, so every difference below is simple
    // arithmetic on 500.
    ContractFormInput old_input = typed_terms();
    old_input.increase_code = INCREASE_NONE;
    old_input.digital_duty_enabled = false;
    const SavedContractTerms saved = saved_of(old_input);

    // Same terms: nothing changes.
    const RentSchedulePreview same = preview_rent_schedule(old_input, "€", &saved, QDate(2025, 9, 20));
    ASSERT_TRUE(same.compared);
    EXPECT_EQ(same.changed_months, 0);
    EXPECT_EQ(same.remaining_difference, 0.0);
    EXPECT_EQ(same.old_total, same.total);

    // A new rent of 550.10 from today's month on counts 09/2025 .. 02/2027: 18 months.
    ContractFormInput raised = old_input;
    raised.monthly_rent = "550,10";
    const RentSchedulePreview more = preview_rent_schedule(raised, "€", &saved, QDate(2025, 9, 20));
    // Counts past months too: all 36 change, although only the 18 from 09/2025 on enter
    // remaining_difference.
    EXPECT_EQ(more.changed_months, 36);
    EXPECT_EQ(more.months.front().old_total, 500.0);
    // In binary 550.1 - 500 is not exactly 50.1, so this exact comparison holds only if the
    // difference is rounded to the cent.
    EXPECT_EQ(more.months.front().difference, 50.1);
    EXPECT_EQ(more.remaining_difference, 901.8);  // 18 x 50.10, exact to the cent
    EXPECT_EQ(more.total, 19803.6);  // rounded once, at the end of the sum

    // A shorter contract: the months it drops show what they no longer charge.
    ContractFormInput shorter = old_input;
    // Periods run from the 15th to the 14th, so the last one now begins on 15/11/2026 and 12/2026
    // is the first month dropped.
    shorter.end_date = "14/12/2026";
    const RentSchedulePreview fewer = preview_rent_schedule(shorter, "€", &saved, QDate(2025, 9, 20));
    // Still 36 although the new terms cover 33: the list also keeps months that only the saved
    // contract charges, with owed false.
    ASSERT_EQ(fewer.months.size(), 36u);
    int dropped = 0;
    for (const ScheduleMonth& m : fewer.months) {
        if (m.owed) continue;
        ++dropped;
        EXPECT_GE(m.month, QDate(2026, 12, 1));
        EXPECT_EQ(m.charge.total, 0.0);
        EXPECT_EQ(m.difference, -500.0);
    }
    EXPECT_EQ(dropped, 3);  // 12/2026, 01/2027, 02/2027
    // All three dropped months lie after 09/2025, so each counts in full: 3 x -500.
    EXPECT_EQ(fewer.remaining_difference, -1500.0);
    EXPECT_EQ(fewer.changed_months, 3);
}

}  // namespace
