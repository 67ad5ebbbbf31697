#pragma once
// The months a contract owes rent for: its monthly periods. The first period
// begins on the start date, each next one on the start's day of the
// following month (the last day of a shorter month), and a period counts only
// when it begins before the end date; the start month always counts. So
// 15/03/2023-14/03/2026 owes 03/2023..02/2026 (36 rents), and a renewal from
// 15/03/2026 begins with March 2026 without charging it twice.
//
// Every walk over a contract's months (dashboard, reminders, reports, grid,
// bulk entry, statements, year-end figures) takes its months from here.
#include <QDate>

struct ContractMonths {
    QDate first;  // first day of the start month; invalid when the start is unreadable
    QDate last;   // first day of the month in which the last period begins; invalid: no end
    bool valid() const { return first.isValid(); }
    bool open_ended() const { return first.isValid() && !last.isValid(); }
    // `month`: any day of a month. False for every month when the start is unreadable.
    bool contains(const QDate& month) const;
    // The contract's months up to the month of `until` (inclusive): the last
    // month to walk, or an invalid date when none of them lies that early.
    QDate last_until(const QDate& until) const;
};

// `start`, `end`: the contract's dates as read (an invalid end means none).
ContractMonths contract_months(const QDate& start, const QDate& end);

// The month in which the last period begins (first day), or an invalid date
// when the start is unreadable or there is no end.
QDate last_owed_month(const QDate& start, const QDate& end);
