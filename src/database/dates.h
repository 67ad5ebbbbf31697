#pragma once
// Date and month texts shared by every page: dates are DD/MM/YYYY, months
// MM/YYYY (standing for the first day of the month). Unreadable texts give an
// invalid QDate and never throw.
#include <QDate>
#include <QString>

// DD/MM/YYYY, else YYYY-MM-DD, else DD-MM-YYYY; surrounding spaces ignored.
QDate parse_date(const QString& value);
// D/M/YY as people write dates in a spreadsheet ("5/3/24"): years 00-69 are
// 2000-2069, 70-99 are 1970-1999. Nothing else.
QDate parse_short_year_date(const QString& value);
// Only DD/MM/YYYY (the stored form the charge computation reads).
QDate parse_stored_date(const QString& value);
// The first day of the month of an MM/YYYY text ("7/2026" reads as July).
QDate parse_month(const QString& value);
// A date as typed into a date field: the field's own form (leading zeros
// optional), else YYYY-MM-DD, else DD-MM-YYYY; the year always four digits.
QDate parse_typed_date(const QString& text, const QString& date_format = "dd/MM/yyyy");
QString month_text(const QDate& date);  // MM/YYYY
QString date_text(const QDate& date);   // DD/MM/YYYY
// The first day of the month `months` after the date's month.
QDate add_months(const QDate& date, int months);
// Same day and month `years` later; 29 February becomes 28 February when the
// target year has none.
QDate add_years(const QDate& date, int years);
