/*
 * Keeps one optional pinned time that every reading checks first; while it is empty, each call
 * reads the system clock afresh.
 */
#include "database/clock.h"

#include <optional>

namespace {
std::optional<QDateTime>& fixed_time() {
    static std::optional<QDateTime> value;
    return value;
}
}  // namespace

QDateTime clock_now() {
    return fixed_time() ? *fixed_time() : QDateTime::currentDateTime();
}

QDate clock_today() { return clock_now().date(); }

QDate clock_current_month() {
    // One reading supplies both year and month, so midnight cannot split them.
    const QDate today = clock_today();
    return QDate(today.year(), today.month(), 1);
}

void set_clock(const QDateTime& fixed) { fixed_time() = fixed; }

void reset_clock() { fixed_time().reset(); }
