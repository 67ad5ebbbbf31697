/*
 * Works out which months a contract owes, each given as the first day of the month.
 * last_owed_month() decides whether the end's month still counts, contract_months() pairs the
 * result with the start month, and the ContractMonths methods treat an invalid last month as
 * open-ended.
 */
#include "database/contract_months.h"

#include <algorithm>

namespace {

QDate first_of(const QDate& date) { return QDate(date.year(), date.month(), 1); }

}  // namespace

QDate last_owed_month(const QDate& start, const QDate& end) {
    if (!start.isValid() || !end.isValid()) return {};
    const QDate start_month = first_of(start);
    const QDate end_month = first_of(end);
    if (end_month <= start_month) return start_month;  // the start month always counts
    // The period that would begin in the end's month, on the start's day or
    // that month's last day.
    const int day = std::min(start.day(), end_month.daysInMonth());
    const QDate begins(end_month.year(), end_month.month(), day);
    // With a start on 15 January, an end on 15 June makes May the last month, and one on 16 June
    // makes it June.
    return begins < end ? end_month : end_month.addMonths(-1);
}

ContractMonths contract_months(const QDate& start, const QDate& end) {
    if (!start.isValid()) return {};
    return {first_of(start), last_owed_month(start, end)};
}

bool ContractMonths::contains(const QDate& month) const {
    if (!first.isValid() || !month.isValid()) return false;
    const QDate m = first_of(month);
    return m >= first && (!last.isValid() || m <= last);
}

QDate ContractMonths::last_until(const QDate& until) const {
    if (!first.isValid() || !until.isValid()) return {};
    QDate end = first_of(until);
    if (last.isValid()) end = std::min(end, last);
    // An invalid date means no month is owed yet by then.
    return end >= first ? end : QDate();
}
