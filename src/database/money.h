#pragma once
// Money is a double rounded to the cent by correct rounding of the exact
// binary value, exact ties to even (2.675 -> 2.67, 0.125 -> 0.12,
// 0.375 -> 0.38). Never floor(x*100+0.5): that rounds 2.675 up.
#include <QString>
#include <QVariant>
#include <optional>

double round_money(double value);
// The same rounding through the two-decimal text of the value, slower; the
// definition round_money() keeps to, for tests.
double round_money_by_text(double value);

// 1234.5 -> "1.234,50 €": "." between thousands, "," before the decimals,
// a space and the symbol. The one-argument forms read the chosen currency.
QString format_money(double value, const QString& symbol);
QString format_money(double value);
// Any stored value: text that is not a number counts as 0.
QString format_money(const QVariant& value);
// The number part alone, grouped: "1.234,50".
QString format_amount(double value);
// The other money texts of the program, kept here beside the shared one so
// that every amount on screen or paper is written by this module:
// the contracts page's form, two decimals after a point, no grouping, a
// space and the symbol (650 -> "650.00 €");
QString ungrouped_money_text(double value, const QString& symbol);
// the receipts' form, "," between thousands and "." before the decimals
// (1234.5 -> "1,234.50 €"); a value that is not finite reads as 0.
QString receipt_money(double amount, const QString& symbol);

// The one reader of numbers typed by the user. Spaces and "€" signs are
// dropped; when both "," and "." appear, the one that comes last is the
// decimal separator and the other groups thousands ("1.234,50", "1,234.50");
// the rest must be a plain decimal number (sign, digits, optional fraction:
// no exponents, no "inf"), else there is no value.
//
// Amounts (`parse_money`): a single separator followed by exactly three
// digits, with a whole part that is not zero, groups thousands: Greek users
// write 1.200 for twelve hundred, and reading "1.200" or "1,200" as 1,20 is a
// trap. So "1.200", "1,200" and "12.345" read 1200, 1200 and 12345, while
// "850,5", "850.50", "0,125" and "1.2345" keep their decimals and a lone ","
// otherwise separates the decimals.
std::optional<double> parse_money(const QString& text);
// A stored number put back into a field for editing, in plain decimal
// notation with a point and no exponent, such that the readers above give
// the same value again: an amount of exactly three decimals ("600.125",
// stored by older versions) gets a fourth digit ("600.1250"), else it would
// read back as thousands. Non-finite values give "".
QString typed_number_text(double value);
// Rates, percentages and counts, and every field of the contracts form,
// amounts included (`parse_decimal`): the same reading without the thousands
// rule, a lone separator always separates the decimals ("1,234" reads 1.234,
// "1.200" reads 1.2, "3,6" reads 3.6).
std::optional<double> parse_decimal(const QString& text);
