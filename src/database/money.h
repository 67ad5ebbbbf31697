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

// The one reader of amounts typed by the user: "1.234,50", "1,234.50",
// "850,5", "850.50", "1234.50 €". Spaces and "€" signs are dropped; when
// both separators appear, the one that comes last is the decimal separator
// and the other groups thousands; a lone "," is the decimal separator. The
// rest must be a plain decimal number (sign, digits, optional fraction), else
// there is no value.
std::optional<double> parse_money(const QString& text);
