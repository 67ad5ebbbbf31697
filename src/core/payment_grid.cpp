/*
 * Works out the twelve squares of a contract's year: state, colours, amount text and deposit share
 * for each month. build_payment_grid first settles which months the contract covers, then for each
 * covered month combines the charge from the schedule, the payments from the lookup and the
 * deposit window, and picks one state from them. Months are handled as first days or as running
 * month numbers, so comparisons and distances hold across year ends. The code reads no database
 * and no clock; today, the terms and the payments come from the caller.
 */
#include "core/payment_grid.h"

#include "database/contract_months.h"
#include "database/dates.h"
#include "database/money.h"
#include "core/colors.h"

#include <algorithm>
#include <cmath>

namespace {
// A running month number, so that subtraction works across years: December 2025 is 24311 and
// January 2026 is 24312.
int month_count(const QDate& date) { return date.year() * 12 + (date.month() - 1); }
}  // namespace

const QStringList& GREEK_MONTHS_SHORT() {
    static const QStringList names = {"Ιαν", "Φεβ", "Μαρ", "Απρ", "Μάι", "Ιουν",
                                      "Ιουλ", "Αυγ", "Σεπ", "Οκτ", "Νοε", "Δεκ"};
    return names;
}

int deposit_window_length(double deposit_months) {
    // Infinity and NaN cannot be turned into a whole number of months, so they mean no window.
    if (!std::isfinite(deposit_months)) return 0;
    // Nearest whole number, halves to the even one.
    const double floor_value = std::floor(deposit_months);
    const double fraction = deposit_months - floor_value;
    double rounded = floor_value;
    // 2.4 gives 2 and 2.6 gives 3; the halves 1.5 and 2.5 both give 2, and 3.5 gives 4.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor_value, 2.0) != 0.0)) rounded += 1.0;
    // The cap comes before the cast because converting a double too large for int is undefined
    // behaviour.
    if (rounded > 1200.0) return 1200;  // a hundred years of months is window enough
    return static_cast<int>(rounded);
}

std::optional<DepositInfo> deposit_window_info(const QDate& end_date, double deposit_months, const QDate& month,
                                               double deposit_paid, double charge_total) {
    const int n = deposit_window_length(deposit_months);
    // Negative deposit months also stop here, and n is at least 1 from this point on, which the
    // division below needs.
    if (n <= 0 || !end_date.isValid() || !month.isValid()) return std::nullopt;
    const int last = month_count(end_date);
    // The window is the last n months up to the end date's own month. For an end of 14/03/2026 and
    // n = 2, February is 1 of 2 and March is 2 of 2.
    const int first = last - (n - 1);
    const int here = month_count(month);
    if (here < first || here > last) return std::nullopt;
    DepositInfo info;
    info.index = here - first + 1;
    info.total = n;
    // The deposit paid is spread evenly over the window: 1000 over 2 months gives 500 each.
    // Against a charge of 550 the gap is 50; a charge below the share gives a gap of 0, not a
    // negative one.
    info.amount = round_money(deposit_paid / n);
    info.gap = round_money(std::max(0.0, charge_total - info.amount));
    return info;
}

QString square_state_name(SquareState state) {
    switch (state) {
    case SquareState::Paid: return "paid";
    case SquareState::Partial: return "partial";
    case SquareState::Deposit: return "deposit";
    case SquareState::Future: return "future";
    case SquareState::Unpaid: return "unpaid";
    case SquareState::Outside: break;
    }
    return "outside";
}

bool ContractBounds::contains(const QDate& month) const {
    // An invalid bound leaves that side open. Whole dates are compared, so month must be the first
    // day of its month, as build_payment_grid passes it.
    if (first_month.isValid() && month < first_month) return false;
    if (last_month.isValid() && month > last_month) return false;
    return true;
}

ContractBounds contract_bounds(const ContractTerms& terms) {
    ContractBounds bounds;
    const QDate start = parse_stored_date(terms.start_date);
    const QDate end = parse_stored_date(terms.end_date);
    if (start.isValid()) {
        // Its monthly periods: the months after the one in which the last
        // period begins lie outside (a lease to 14/03 from a 15th ends with
        // February), the deposit window still counts back from the end.
        const ContractMonths months = contract_months(start, end);
        bounds.first_month = months.first;
        bounds.last_month = months.last;
    } else if (end.isValid()) {
        // No periods to count without a start: only the end's month limits.
        bounds.last_month = QDate(end.year(), end.month(), 1);
    }
    // With neither date readable both bounds stay invalid, and every month counts as inside.
    return bounds;
}

std::array<GridSquare, 12> build_payment_grid(const std::optional<GridContract>& contract, int year,
                                              const QDate& today, const MonthPaidLookup& paid_of,
                                              const QString& currency_symbol) {
    std::array<GridSquare, 12> squares;
    // Stays empty when no contract is chosen, which puts all twelve squares outside. Default
    // bounds, by contrast, limit nothing.
    std::optional<ContractBounds> bounds;
    QDate end_date;
    if (contract && contract->terms) {
        bounds = contract_bounds(*contract->terms);
        end_date = parse_stored_date(contract->terms->end_date);
    } else if (contract) {
        bounds = ContractBounds{};  // chosen but gone: nothing limits it
    }
    // The first day of today's month, so the current month is not later than itself and counts as
    // due, not as future.
    const QDate current_month(today.year(), today.month(), 1);

    for (int i = 0; i < 12; ++i) {
        GridSquare& square = squares[i];
        const QDate first_day(year, i + 1, 1);
        square.index = i;
        square.month = month_text(first_day);
        square.inside = bounds && bounds->contains(first_day);
        square.border_color = color("border");
        if (!square.inside) {
            square.state = SquareState::Outside;
            square.fill = QColor(GRID_COLORS.outside);
            square.text_color = color("muted");
            square.amount_line = QStringLiteral("—");
            // Outside months stop here: no charge, payment or deposit is looked up for them. Below
            // this point contract is known to be set, because bounds exist only for a chosen
            // contract.
            continue;
        }
        square.clickable = true;
        if (contract->schedule) square.expected = contract->schedule->charge(first_day).total;
        // Payments are looked up by the month text made above, so the caller's keys must have that
        // form. Without a lookup the month has no payments.
        const MonthPaid paid = paid_of ? paid_of(square.month) : MonthPaid{};
        square.paid = paid.paid;
        square.payments = paid.count;
        if (contract->terms)
            square.deposit = deposit_window_info(end_date, contract->terms->deposit_months, first_day,
                                                 contract->deposit_paid, square.expected);
        const QString expected_text = format_money(square.expected, currency_symbol);
        // The order of the branches decides the state: payments come before the deposit, and the
        // deposit before future or unpaid. The cent of tolerance absorbs binary rounding in summed
        // payments. The test for a charge above 0 keeps a month with nothing charged from counting
        // as paid.
        if (square.expected > 0 && square.paid >= square.expected - 0.01) {
            square.state = SquareState::Paid;
            square.fill = QColor(GRID_COLORS.paid);
            square.text_color = QColor(WHITE);
            square.amount_line = expected_text;
        } else if (square.paid > 0) {
            square.state = SquareState::Partial;
            square.fill = QColor(GRID_COLORS.partial);
            square.text_color = QColor(WHITE);
            square.amount_line = expected_text;
        } else if (square.deposit) {
            square.state = SquareState::Deposit;
            square.fill = QColor(GRID_COLORS.deposit);
            square.text_color = QColor(WHITE);
            square.amount_line = QStringLiteral("Εγγύηση %1/%2\n%3")
                                     .arg(square.deposit->index)
                                     .arg(square.deposit->total)
                                     .arg(format_money(square.deposit->amount, currency_symbol));
            // The part of the charge the deposit share leaves uncovered follows the share, as in
            // 500 +50 for a charge of 550.
            if (square.deposit->gap > 0)
                square.amount_line += " +" + format_money(square.deposit->gap, currency_symbol);
        } else if (first_day > current_month) {
            square.state = SquareState::Future;
            square.fill = QColor(GRID_COLORS.future);
            square.text_color = color("text");
            square.amount_line = expected_text;
        } else {
            square.state = SquareState::Unpaid;
            square.fill = QColor(GRID_COLORS.unpaid);
            square.text_color = color("text");
            square.amount_line = expected_text;
        }
        // Independent of the state: a month in the window that is paid or partly paid keeps its
        // own fill and still shows the deposit border.
        if (square.deposit) {
            square.border_width = 3;
            square.border_color = QColor(GRID_COLORS.deposit);
        }
    }
    return squares;
}
