#pragma once
// The program's only source of "today" and "now". Pages, computations and
// file names ask this clock instead of the system, so tests and the dump tool
// can pin the date and get repeatable results.
#include <QDate>
#include <QDateTime>

QDateTime clock_now();        // local date and time
QDate clock_today();          // local date
QDate clock_current_month();  // first day of the current month
void set_clock(const QDateTime& fixed);  // pin the clock (tests, tools)
void reset_clock();                      // back to the system clock
