#pragma once
// The walk over a contract's months that the overview pages share: for each
// month from the start month to a last month, what was charged, what was
// paid (every payment whose stored month names it, "2/2026" or "02/2026") and what is
// still open, to the cent. Month texts are made once per walk and the
// contract's payments are looked up once, so a portfolio of a thousand
// contracts walks in a few milliseconds.
#include "database/charges.h"
#include "database/money.h"
#include "database/payment_totals.h"

#include <QDate>
#include <QString>
#include <vector>

struct OwedMonth {
    const QDate& month;  // first day of the month
    const QString& text;  // MM/YYYY
    double expected;
    double paid;
    double balance;  // expected - paid, rounded to the cent
};

// MM/YYYY texts and first days of months, made once and reused.
class MonthTexts {
public:
    const QString& text(int index);  // index = year * 12 + month - 1
    const QDate& first_day(int index);

private:
    void reach(int index);
    int base_ = 0;
    std::vector<QString> texts_;
    std::vector<QDate> days_;
};

// What a month still owes: expected − paid, rounded to the cent once (0 when
// paid in full or over). Payments summed in binary (100.1 + 200.2) then
// leave no phantom balance of a few billionths, and every page that shows
// what is owed agrees on which months owe something.
inline double owed_balance(double expected, double paid) {
    const double difference = expected - paid;
    return difference > 0.0 ? round_money(difference) : 0.0;
}

// Visits every month from `first` to `last` (any days of those months; none
// when first is later). `visit` takes an OwedMonth.
template <class Visit>
void walk_owed_months(const ChargeSchedule& schedule, const PaymentTotals& payments, qint64 contract_id,
                      const QDate& first, const QDate& last, MonthTexts& months, Visit&& visit) {
    // The contract's paid months are in calendar order, as the walk goes:
    // one pass over them finds each month's payments.
    const PaymentTotals::Months* paid_by_month = payments.months_of(contract_id);
    std::vector<PaymentTotals::Months::Entry>::const_iterator paid_at, paid_end;
    if (paid_by_month) {
        paid_at = paid_by_month->begin();
        paid_end = paid_by_month->end();
    }
    ChargeWalk charges(schedule);
    const int end = month_index(last.year(), last.month());
    for (int index = month_index(first.year(), first.month()); index <= end; ++index) {
        const QDate& day = months.first_day(index);
        const QString& text = months.text(index);
        const double expected = charges.charge(index).total;
        double paid = 0.0;
        if (paid_by_month) {
            while (paid_at != paid_end && paid_at->index < index) ++paid_at;
            if (paid_at != paid_end && paid_at->index == index) paid = paid_at->month.total;
        }
        const double balance = owed_balance(expected, paid);
        visit(OwedMonth{day, text, expected, paid, balance});
    }
}
