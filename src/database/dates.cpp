/*
 * Turns date and month texts into QDate values and back, and shifts dates by whole months or
 * years. The readers, except the one for typed dates, share one strict splitter of digit runs that
 * checks only characters and lengths; QDate's constructor then makes an impossible date such as
 * 31/02/2026 invalid. Typed dates go through QDate's own format parser instead. An invalid date
 * stays invalid through the shifts and becomes an empty text when written.
 */
#include "database/dates.h"

#include <QRegularExpression>

namespace {
// Splits "a<sep>b<sep>c" into three runs of digits of the given lengths
// (min..max each); anything else fails.
bool split_digits(QStringView text, QChar sep, int parts, int* out, const int* min_len,
                  const int* max_len) {
    int part = 0;
    int len = 0;
    int value = 0;
    // The loop takes one step past the last character, so the end of the text closes the final run
    // just as a separator does.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == sep) {
            if (len < min_len[part] || len > max_len[part]) return false;
            out[part++] = value;
            // A separator after the final part ("1/2/2026/") must fail here: another round would
            // index the arrays past their ends.
            if (i < text.size() && part == parts) return false;
            len = 0;
            value = 0;
            continue;
        }
        const QChar c = text[i];
        if (c < u'0' || c > u'9') return false;
        // A run longer than its part allows fails here, before its value
        // could outgrow an int ("202400000001").
        if (++len > max_len[part]) return false;
        value = value * 10 + (c.unicode() - u'0');
    }
    // Too few parts end here: "3/20" read as day, month and year fills only two of three.
    return part == parts;
}

QDate day_month_year(QStringView text, QChar sep) {
    static const int min_len[] = {1, 1, 4};
    static const int max_len[] = {2, 2, 4};
    int v[3];
    if (!split_digits(text, sep, 3, v, min_len, max_len)) return QDate();
    return QDate(v[2], v[1], v[0]);
}
}  // namespace

QDate parse_stored_date(const QString& value) {
    return day_month_year(QStringView(value).trimmed(), u'/');
}

QDate parse_date(const QString& value) {
    const QStringView text = QStringView(value).trimmed();
    if (text.isEmpty()) return QDate();
    QDate date = day_month_year(text, u'/');
    if (date.isValid()) return date;
    static const int min_len[] = {4, 1, 1};
    static const int max_len[] = {4, 2, 2};
    int v[3];
    // The four-digit run decides the order, so no text fits both dashed forms: "2026-03-07" splits
    // here, while "07-03-2026" fails on its first run and is left to the last attempt.
    if (split_digits(text, u'-', 3, v, min_len, max_len)) {
        date = QDate(v[0], v[1], v[2]);
        if (date.isValid()) return date;
    }
    return day_month_year(text, u'-');
}

QDate parse_short_year_date(const QString& value) {
    static const int min_len[] = {1, 1, 2};
    static const int max_len[] = {2, 2, 2};
    int v[3];
    if (!split_digits(QStringView(value).trimmed(), u'/', 3, v, min_len, max_len)) return QDate();
    // A full year never gets a century added, because the splitter refuses a third digit in the
    // last run.
    return QDate(v[2] < 70 ? 2000 + v[2] : 1900 + v[2], v[1], v[0]);
}

QDate parse_month(const QString& value) {
    static const int min_len[] = {1, 4};
    static const int max_len[] = {2, 4};
    int v[2];
    if (!split_digits(QStringView(value).trimmed(), u'/', 2, v, min_len, max_len)) return QDate();
    if (v[0] < 1 || v[0] > 12) return QDate();
    return QDate(v[1], v[0], 1);
}

QString month_text(const QDate& date) {
    if (!date.isValid()) return QString();
    return QStringLiteral("%1/%2").arg(date.month(), 2, 10, QChar('0')).arg(date.year(), 4, 10, QChar('0'));
}

QString date_text(const QDate& date) {
    if (!date.isValid()) return QString();
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QChar('0'))
        .arg(date.month(), 2, 10, QChar('0'))
        .arg(date.year(), 4, 10, QChar('0'));
}

QDate add_months(const QDate& date, int months) {
    if (!date.isValid()) return QDate();
    // Months counted from year 0, with January as 0, so the carry over a year's end is plain
    // division: 11/2025 plus 3 is 24313, which gives year 2026, remainder 1, hence 02/2026.
    const int index = date.year() * 12 + (date.month() - 1) + months;
    // C++ division truncates towards zero, so a negative index is rounded down by hand; otherwise
    // the month below would fall outside 1..12. Index -1 gives year -1 and month 12.
    const int year = index >= 0 ? index / 12 : -((-index + 11) / 12);
    return QDate(year, index - year * 12 + 1, 1);
}

QDate add_years(const QDate& date, int years) {
    if (!date.isValid()) return QDate();
    const int year = date.year() + years;
    int day = date.day();
    // Without this, 29/02/2024 plus one year would be an invalid date; plus four years it keeps
    // the 29th.
    if (date.month() == 2 && day == 29 && !QDate::isLeapYear(year)) day = 28;
    return QDate(year, date.month(), day);
}

QDate parse_typed_date(const QString& text, const QString& date_format) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return QDate();
    // The year is always four digits: "07/03/26" is not taken for year 26.
    static const QRegularExpression four_digit_year(R"((^|\D)\d{4}(\D|$))");
    if (!four_digit_year.match(trimmed).hasMatch()) return QDate();
    // The field's own form, read leniently about leading zeros as typists
    // write them (7/3/2026 as well as 07/03/2026).
    QString relaxed = date_format;
    relaxed.replace("dd", "d");
    relaxed.replace("MM", "M");
    for (const QString& form : {relaxed, QStringLiteral("yyyy-M-d"), QStringLiteral("d-M-yyyy")}) {
        // A year such as 0026 has four digits and passes the pattern above, so the lower bound on
        // the year is what turns it away.
        const QDate date = QDate::fromString(trimmed, form);
        // Qt reads "yyyy" with a sign too: "5-2--2034" is not a year BC.
        if (date.isValid() && date.year() >= 1000) return date;
    }
    return QDate();
}
