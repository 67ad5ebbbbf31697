/*
 * Turns the contract form's input into a map of months keyed by a running month number, and
 * matches it against the same kind of map built from the saved terms. The input first passes the
 * save validation, then becomes charge terms and rent periods, which schedule_months expands. Both
 * sides go through that one expansion, so equal keys mean the same calendar month. No state is
 * kept between calls, and today's date affects only the remaining difference.
 */
#include "core/rent_schedule.h"

#include "database/contract_months.h"
#include "database/dates.h"
#include "database/money.h"

#include <map>

namespace {

// Gives consecutive months consecutive numbers across a year end: December 2025 is 2025 * 12 + 11
// = 24311 and January 2026 is 24312. The day is ignored.
int month_index(const QDate& date) { return date.year() * 12 + (date.month() - 1); }
// Inverse of month_index, on the first of the month: 24311 / 12 = 2025 and 24311 % 12 + 1 = 12.
QDate month_of_index(int index) { return QDate(index / 12, index % 12 + 1, 1); }

// The months a set of terms owes, with their charges and marks.
std::map<int, ScheduleMonth> schedule_months(const ContractTerms& terms, const std::vector<RentPeriod>& periods) {
    std::map<int, ScheduleMonth> months;
    const ContractMonths owed =
        contract_months(parse_stored_date(terms.start_date), parse_stored_date(terms.end_date));
    // Without a last month the loop below would have no bound, so open-ended terms give an empty
    // map, as invalid ones do.
    if (!owed.valid() || owed.open_ended()) return months;
    const ChargeSchedule schedule(terms, periods);
    // Marked where the rent the charge applies steps, which is where an
    // increase or a pre-agreed year takes effect.
    const ScheduleMark step_mark = increase_kind(terms.increase_type) == IncreaseKind::Scheduled
                                       ? ScheduleMark::AgreedYear
                                       : ScheduleMark::Increase;
    const int first = month_index(owed.first);
    const int last = month_index(owed.last);
    double previous_rent = 0.0;
    for (int index = first; index <= last; ++index) {
        ScheduleMonth row;
        row.month = month_of_index(index);
        row.charge = schedule.charge(row.month);
        // The first month has no predecessor and stays unmarked. The comparison is exact and also
        // catches a fall: with rents 500, 500, 515 only the third month is marked.
        if (index > first && row.charge.rent != previous_rent) row.mark = step_mark;
        previous_rent = row.charge.rent;
        months.emplace(index, row);
    }
    return months;
}

}  // namespace

// The id keeps its default, because the form's terms need not belong to a stored contract.
ContractTerms contract_terms_of(const ContractRecord& record) {
    ContractTerms terms;
    terms.property_id = record.property_id;
    terms.tenant_id = record.tenant_id;
    terms.start_date = record.start_date;
    terms.end_date = record.end_date;
    terms.monthly_rent = record.monthly_rent;
    terms.increase_type = record.increase_type;
    terms.increase_value = record.increase_value;
    terms.increase_frequency_months = static_cast<double>(record.increase_frequency_months);
    terms.first_increase_date = record.first_increase_date;
    terms.digital_duty_enabled = record.digital_duty_enabled ? 1.0 : 0.0;
    terms.digital_duty_rate = record.digital_duty_rate;
    terms.deposit_months = static_cast<double>(record.deposit_months);
    terms.deposit_paid = record.deposit_paid;
    terms.deposit_adjusts_with_rent = record.deposit_adjusts_with_rent;
    return terms;
}

// Keeps the rows' order and checks nothing itself; the preview calls it only after validation has
// passed.
std::vector<RentPeriod> rent_periods_of(const QList<RentPeriodRow>& rows) {
    std::vector<RentPeriod> periods;
    periods.reserve(rows.size());
    for (const RentPeriodRow& row : rows) {
        RentPeriod p;
        p.period_number = row.number;
        p.start_date = row.start_date;
        p.end_date = row.end_date;
        p.monthly_rent = row.monthly_rent;
        periods.push_back(p);
    }
    return periods;
}

RentSchedulePreview preview_rent_schedule(const ContractFormInput& input, const QString& currency_symbol,
                                          const SavedContractTerms* saved, const QDate& today) {
    RentSchedulePreview preview;
    // The checks on save, less those that do not touch the money: any
    // property and tenant will do, and the deposit fields are left out.
    ContractFormInput terms_only = input;
    // Filled in only when empty, so that an unselected property or tenant does not stop the
    // preview.
    if (!terms_only.property_id) terms_only.property_id = 0;
    if (!terms_only.tenant_id) terms_only.tenant_id = 0;
    terms_only.deposit_months = QStringLiteral("0");
    terms_only.deposit_paid = QStringLiteral("0");
    const ContractValidation validation = validate_contract_form(terms_only, currency_symbol);
    // On this exit only `missing` is set: there are no months, the totals stay 0 and `compared`
    // stays false even when saved terms were given.
    if (!validation.ok()) {
        preview.missing = validation.error;
        return preview;
    }
    std::map<int, ScheduleMonth> months =
        schedule_months(contract_terms_of(*validation.record), rent_periods_of(input.periods));
    // Summed before the saved contract's extra months are added, and rounded once at the end
    // rather than per month.
    double total = 0.0;
    for (const auto& entry : months) total += entry.second.charge.total;
    preview.total = round_money(total);

    if (saved) {
        preview.compared = true;
        const std::map<int, ScheduleMonth> old_months = schedule_months(saved->terms, saved->periods);
        double old_total = 0.0;
        for (const auto& [index, old_row] : old_months) {
            old_total += old_row.charge.total;
            // A month only the saved terms owe gets a row with a zero charge, so its loss shows in
            // the differences: a dropped month of 500 gives -500. The loop runs over old_months,
            // so inserting into months does not disturb it.
            if (months.find(index) == months.end()) {
                ScheduleMonth dropped;
                dropped.month = old_row.month;
                dropped.owed = false;
                months.emplace(index, dropped);
            }
        }
        preview.old_total = round_money(old_total);
        const int current = month_index(today);
        double remaining = 0.0;
        for (auto& [index, row] : months) {
            const auto old_row = old_months.find(index);
            const double old_value = old_row == old_months.end() ? 0.0 : old_row->second.charge.total;
            row.old_total = old_value;
            row.difference = round_money(row.charge.total - old_value);
            if (row.changed()) ++preview.changed_months;
            // The current month counts whole, whatever today's day is. Unrounded charges are added
            // and the sum is rounded afterwards; it is negative when the edit lowers what is still
            // to come.
            if (index >= current) remaining += row.charge.total - old_value;
        }
        preview.remaining_difference = round_money(remaining);
    }
    // The map iterates by key, which puts the rows in calendar order, dropped months included. Its
    // rows are moved out, so it must not be read after this.
    preview.months.reserve(months.size());
    for (auto& entry : months) preview.months.push_back(std::move(entry.second));
    return preview;
}
