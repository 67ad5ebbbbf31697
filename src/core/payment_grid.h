#pragma once
// The month grid of the payments page without any widget: for one contract
// and year, the twelve squares with their state, colours, amount line and
// deposit instalment. The page draws them; the dump tool prints them.
#include "database/charges.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

// Short month names, January first (Greek source texts).
const QStringList& GREEK_MONTHS_SHORT();

// A month inside the contract's deposit window: the last n months of the
// contract, ending with its end month, where n is deposit_months rounded to
// the nearest whole number, halves to even (2.5 gives 2, 3.5 gives 4).
struct DepositInfo {
    int index = 0;  // 1 for the window's first month, n for the end month
    int total = 0;  // n
    double amount = 0.0;  // one instalment: the deposit paid / n, to the cent
    double gap = 0.0;     // the month's charge total minus the instalment, never below 0
};
int deposit_window_length(double deposit_months);
// No info without an end date, with n <= 0, or for a month outside the window.
std::optional<DepositInfo> deposit_window_info(const QDate& end_date, double deposit_months, const QDate& month,
                                               double deposit_paid, double charge_total);

enum class SquareState { Paid, Partial, Deposit, Future, Unpaid, Outside };
QString square_state_name(SquareState state);  // "paid", "partial", ...

struct GridSquare {
    int index = 0;  // 0 = January
    QString month;  // MM/YYYY
    bool inside = false;
    SquareState state = SquareState::Outside;
    QColor fill;
    QColor text_color;
    int border_width = 1;
    QColor border_color;
    QString amount_line;  // Greek; two lines for a deposit month
    bool clickable = false;
    double expected = 0.0;
    double paid = 0.0;
    int payments = 0;
    std::optional<DepositInfo> deposit;
};

// The paid total and the number of payments of a month, both payment types.
struct MonthPaid {
    double paid = 0.0;
    int count = 0;
};
using MonthPaidLookup = std::function<MonthPaid(const QString& month)>;

// The contract shown in the grid; none means no contract chosen (or one
// that no longer exists: it has no bounds and charges nothing).
struct GridContract {
    const ContractTerms* terms = nullptr;
    const ChargeSchedule* schedule = nullptr;
    double deposit_paid = 0.0;  // over all contracts of the same property and tenant
};

// The contract's first and last months: the months it owes (contract_months),
// so a month after the one in which its last period begins is outside. An
// empty or unreadable date does not limit (an unreadable start leaves the
// end's month as the last).
struct ContractBounds {
    QDate first_month;
    QDate last_month;
    bool contains(const QDate& month) const;
};
ContractBounds contract_bounds(const ContractTerms& terms);

std::array<GridSquare, 12> build_payment_grid(const std::optional<GridContract>& contract, int year,
                                              const QDate& today, const MonthPaidLookup& paid_of,
                                              const QString& currency_symbol);
