#include "database/money.h"

#include "database/connection.h"
#include "database/settings.h"

#include <QLocale>
#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace {
// Fixed two-decimal text of the exact binary value (to_chars rounds the
// exact value, ties to even).
std::string fixed2(double value) {
    // The largest double has 309 digits before the point, so sign, point and two decimals still
    // fit. Callers keep infinities and NaN out.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return std::string(buffer, result.ptr);
}
}  // namespace

// The rounding as text: the exact binary value printed to two decimals and
// read back. The definition the quick path below keeps to.
double round_money_by_text(double value) {
    const std::string text = fixed2(value);
    double rounded = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    return rounded;
}

double round_money(double value) {
    if (!std::isfinite(value)) return value;
    // A whole amount is its own two-decimal text read back.
    if (std::fabs(value) < 9007199254740992.0 && std::trunc(value) == value) return value;
    // Below 2^52 cents the cents are found exactly without text, on the
    // magnitude (the text rounds a negative value as its magnitude with a
    // minus sign): p is |value| * 100 rounded, and fma gives that rounding's
    // error exactly, so p + error is the exact product. Its fraction above
    // floor(p) is compared with one half: p - floor(p) is exact, and unless
    // it is exactly one half it differs from one half by at least p's unit,
    // more than the error, so only an exact half leaves the error to decide;
    // an exact tie goes to the even cent, as in the text. The whole cents
    // over 100 are then the text's value read back, both being the
    // correctly rounded quotient. Charges and balances are rounded hundreds
    // of thousands of times on an agency's portfolio.
    const double magnitude = std::fabs(value);
    const double p = magnitude * 100.0;
    if (p < 4503599627370496.0) {
        const double error = std::fma(magnitude, 100.0, -p);
        const double below = std::floor(p);
        const double above_half = (p - below) - 0.5;
        double cents = below;
        if (above_half > 0.0 || (above_half == 0.0 && error > 0.0))
            cents = below + 1.0;
        else if (above_half == 0.0 && error == 0.0 && std::fmod(below, 2.0) != 0.0)
            cents = below + 1.0;
        // "-0.00" reads back as -0.0: the sign stays, whatever the cents.
        return std::copysign(cents / 100.0, value);
    }
    return round_money_by_text(value);
}

QString format_amount(double value) {
    if (!std::isfinite(value)) value = 0.0;
    std::string text = fixed2(value);
    if (text == "-0.00") text = "0.00";
    bool negative = !text.empty() && text.front() == '-';
    // The sign goes before grouping, which counts characters: left in, "-123456" would come out as
    // "-.123.456".
    if (negative) text.erase(0, 1);
    const auto dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string cents = text.substr(dot + 1);
    std::string grouped;
    grouped.reserve(whole.size() + whole.size() / 3 + 4);
    for (size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped.push_back('.');
        grouped.push_back(whole[i]);
    }
    return QString::fromLatin1((negative ? "-" : "") + grouped + "," + cents);
}

QString format_money(double value, const QString& symbol) {
    return format_amount(value) + QLatin1Char(' ') + symbol;
}

QString format_money(double value) { return format_money(value, get_currency_symbol()); }

QString format_money(const QVariant& value) {
    double number = 0.0;
    if (value.isValid() && !value.isNull()) {
        // Text from the database goes through the stored-number reader, not parse_money, which is
        // for typed amounts.
        if (value.typeId() == QMetaType::QString)
            number = parse_stored_number(value.toString()).value_or(0.0);
        else {
            bool ok = false;
            number = value.toDouble(&ok);
            if (!ok || !std::isfinite(number)) number = 0.0;
        }
    }
    return format_money(number);
}

namespace {
// Whether a text holding one separator at `at` and nothing else but digits
// and a leading sign writes a whole amount grouped in thousands: exactly
// three digits after it and a whole part that is not zero.
bool groups_thousands(const QString& cleaned, qsizetype at) {
    if (cleaned.size() - at - 1 != 3) return false;
    qsizetype begin = 0;
    if (begin < cleaned.size() && (cleaned[begin] == u'+' || cleaned[begin] == u'-')) ++begin;
    if (begin == at) return false;  // ",125": no whole part
    for (qsizetype i = begin; i < at; ++i)
        if (cleaned[i] != u'0') return true;
    return false;  // "0.125", "00,125": a fraction of one
}

std::optional<double> read_typed_number(const QString& text, bool amount) {
    QString cleaned;
    cleaned.reserve(text.size());
    for (const QChar ch : text) {
        if (ch.isSpace() || ch == QChar(0x20AC)) continue;
        cleaned.append(ch);
    }
    const qsizetype last_comma = cleaned.lastIndexOf(QLatin1Char(','));
    const qsizetype last_point = cleaned.lastIndexOf(QLatin1Char('.'));
    if (last_comma >= 0 && last_point >= 0) {
        // Whichever separator comes last separates the decimals.
        if (last_comma > last_point) {
            cleaned.remove(QLatin1Char('.'));
            cleaned.replace(QLatin1Char(','), QLatin1Char('.'));
        } else {
            cleaned.remove(QLatin1Char(','));
        }
    } else if (last_comma >= 0 || last_point >= 0) {
        const qsizetype at = last_comma >= 0 ? last_comma : last_point;
        const bool single = cleaned.indexOf(cleaned[at]) == at;
        if (amount && single && groups_thousands(cleaned, at))
            cleaned.remove(at, 1);
        else if (last_comma >= 0)
            cleaned.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    static const QRegularExpression plain_number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!plain_number.match(cleaned).hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = cleaned.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}
}  // namespace

std::optional<double> parse_money(const QString& text) { return read_typed_number(text, true); }

std::optional<double> parse_decimal(const QString& text) { return read_typed_number(text, false); }

QString typed_number_text(double value) {
    if (!std::isfinite(value)) return QString();
    if (value == 0.0) return QStringLiteral("0");  // never "-0"
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0 && text.size() - point - 1 == 3) text += u'0';
    return text;
}

QString ungrouped_money_text(double value, const QString& symbol) {
    return QString::number(round_money(value), 'f', 2) + u' ' + symbol;
}

QString receipt_money(double amount, const QString& symbol) {
    if (!std::isfinite(amount)) amount = 0.0;
    // The shared text with the separators the other way round.
    QString text = format_amount(amount);
    // Swaps in one pass; two replacements in a row would turn both separators into the same sign.
    // The symbol is added afterwards and keeps its own points.
    for (QChar& ch : text) {
        if (ch == u'.') ch = u',';
        else if (ch == u',') ch = u'.';
    }
    return text + QLatin1Char(' ') + symbol;
}
