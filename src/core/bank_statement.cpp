/*
 * Turns a bank's exported file into a BankStatement of dated, signed amounts. read_statement_file
 * opens the file, picks a format and hands over to the CSV, camt or OFX reader. The CSV reader is
 * steered by a CsvMapping, which says which columns hold what and how dates and numbers are
 * written, and which can be stored as JSON. The CSV and camt readers share parse_statement_date
 * and parse_statement_amount, so both follow the same rules for what counts as readable. Those two
 * readers stop at the first fault and return an error with its line number and no statement, so a
 * caller never gets half of a file.
 */
#include "core/bank_statement.h"

#include "core/sheet_reader.h"
#include "core/text_folding.h"
#include "database/money.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <cmath>

// ---------------------------------------------------------------- mapping

namespace {

// Ties a JSON key to the text member of CsvMapping that it stores, so that one table can serve
// both writing and reading.
struct MappingField {
    const char* key;
    QString CsvMapping::*member;
};

// mapping_to_json and mapping_from_json both walk this table, so a text member added here is saved
// and loaded with no other change there. Renaming a key makes mappings already stored lose that
// value when read. The array size must grow with the list. skip_lines is a number and is handled
// apart in both functions.
const std::array<MappingField, 16> MAPPING_FIELDS = {{
    {"name", &CsvMapping::name},
    {"separator", &CsvMapping::separator},
    {"decimal_mark", &CsvMapping::decimal_mark},
    {"date_order", &CsvMapping::date_order},
    {"encoding", &CsvMapping::encoding},
    {"date", &CsvMapping::date_column},
    {"description", &CsvMapping::description_column},
    {"amount", &CsvMapping::amount_column},
    {"credit", &CsvMapping::credit_column},
    {"debit", &CsvMapping::debit_column},
    {"reference", &CsvMapping::reference_column},
    {"balance", &CsvMapping::balance_column},
    {"currency", &CsvMapping::currency_column},
    {"debtor_name", &CsvMapping::debtor_name_column},
    {"debtor_iban", &CsvMapping::debtor_iban_column},
    {"account", &CsvMapping::account},
}};

}  // namespace

// Checks run in order and the first failure is the one reported; `why` may be null when only the
// answer matters. read_csv_statement relies on a pass here before it takes the first character of
// the decimal mark.
bool CsvMapping::valid(QString* why) const {
    auto fail = [&](const QString& reason) {
        if (why) *why = reason;
        return false;
    };
    if (date_column.trimmed().isEmpty()) return fail(QStringLiteral("the mapping names no date column"));
    // A debit column alone is not enough: incoming money must have a column, either signed amounts
    // or credits.
    if (amount_column.trimmed().isEmpty() && credit_column.trimmed().isEmpty())
        return fail(QStringLiteral("the mapping names no amount or credit column"));
    if (decimal_mark != QLatin1String(",") && decimal_mark != QLatin1String("."))
        return fail(QStringLiteral("the decimal mark must be \",\" or \".\""));
    // An empty separator is allowed and means that it is detected from the text.
    if (!separator.isEmpty() && separator != QLatin1String(",") && separator != QLatin1String(";") &&
        separator != QLatin1String("\t"))
        return fail(QStringLiteral("the separator must be \",\", \";\" or a tab"));
    if (date_order != QLatin1String("dmy") && date_order != QLatin1String("mdy") && date_order != QLatin1String("ymd"))
        return fail(QStringLiteral("the date order must be dmy, mdy or ymd"));
    const QString e = encoding.toLower();
    if (!e.isEmpty() && e != QLatin1String("utf-8") && e != QLatin1String("windows-1253"))
        return fail(QStringLiteral("the encoding must be utf-8 or windows-1253"));
    if (skip_lines < 0) return fail(QStringLiteral("the lines to skip cannot be negative"));
    return true;
}

// Empty members are left out, so on reading they keep whatever value a fresh CsvMapping starts
// with. skip_lines is written even when it is 0.
QByteArray mapping_to_json(const CsvMapping& mapping) {
    QJsonObject object;
    for (const MappingField& field : MAPPING_FIELDS)
        if (!(mapping.*field.member).isEmpty()) object.insert(QLatin1String(field.key), mapping.*field.member);
    object.insert(QStringLiteral("skip_lines"), mapping.skip_lines);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Returns nothing only when the bytes are not a JSON object. Unknown keys and values that are not
// strings are passed over, and the result is not checked with valid(), so a mapping that loads may
// still be refused when a file is read with it.
std::optional<CsvMapping> mapping_from_json(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();
    CsvMapping mapping;
    for (const MappingField& field : MAPPING_FIELDS) {
        const QJsonValue value = object.value(QLatin1String(field.key));
        if (value.isString()) mapping.*field.member = value.toString();
    }
    // A missing skip_lines, or one that is not a whole number, counts as 0.
    mapping.skip_lines = object.value(QStringLiteral("skip_lines")).toInt(0);
    return mapping;
}

// ---------------------------------------------------------------- text

QString decode_statement_text(const QByteArray& bytes, const QString& encoding) {
    const QString e = encoding.trimmed().toLower();
    if (e == QLatin1String("windows-1253")) return decode_windows_1253(bytes);
    // A leading UTF-8 byte-order mark is cut off before decoding, so it cannot count as part of
    // the first cell.
    if (e == QLatin1String("utf-8"))
        return QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    return decode_csv_text(bytes);  // a BOM's encoding, else UTF-8, else Windows-1253
}

// Gives an invalid QDate for text it cannot read, so callers test isValid(). `order` matters only
// when the year does not come first: "05/01/2026" is 5 January under dmy and 1 May under mdy. A
// time after the date, set off by a space or a "T", is ignored.
QDate parse_statement_date(const QString& text, const QString& order) {
    static const QRegularExpression parts_re(QStringLiteral("^\\s*(\\d{1,4})[/\\-. ](\\d{1,2})[/\\-. ](\\d{1,4})(?:[T ].*)?$"));
    const QRegularExpressionMatch m = parts_re.match(text);
    if (!m.hasMatch()) {
        // 20260105, as some exports and OFX write it.
        static const QRegularExpression compact(QStringLiteral("^\\s*(\\d{4})(\\d{2})(\\d{2})(?:\\D.*)?$"));
        const QRegularExpressionMatch c = compact.match(text);
        if (!c.hasMatch()) return {};
        return QDate(c.captured(1).toInt(), c.captured(2).toInt(), c.captured(3).toInt());
    }
    const QString a = m.captured(1), b = m.captured(2), c = m.captured(3);
    int day = 0, month = 0, year = 0;
    // Four digits in front can only be a year, so "2026-01-05" is read as year, month, day
    // whatever the mapping's order says.
    if (a.size() == 4) {
        year = a.toInt(), month = b.toInt(), day = c.toInt();
    } else {
        // The year must have two or four digits; one or three would be a guess. Two digits always
        // mean this century, so "26" becomes 2026 and "99" becomes 2099.
        if (c.size() != 4 && c.size() != 2) return {};
        year = c.toInt();
        if (c.size() == 2) year += 2000;
        if (order == QLatin1String("mdy"))
            month = a.toInt(), day = b.toInt();
        else
            day = a.toInt(), month = b.toInt();
        if (order == QLatin1String("ymd")) return {};  // a two-digit first part in a ymd file
    }
    return QDate(year, month, day);  // invalid for 31/02 and the like
}

// Works in stages: brackets, currency text, trailing sign, leading sign, then digit by digit. With
// a decimal comma, "(1.234,50 €)" loses its brackets and is marked negative, loses the euro sign,
// is rebuilt as "1234.50" and comes back as -1234.50. Any other character left among the digits
// gives no value rather than a partial number.
std::optional<double> parse_statement_amount(const QString& raw, QChar decimal_mark) {
    QString text = raw.trimmed();
    bool negative = false;
    // Accounting style: an amount in brackets is negative. The signs below flip this flag instead
    // of setting it, so "(-5,00)" comes out as plus 5.
    if (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')'))) {
        negative = true;
        text = text.mid(1, text.size() - 2).trimmed();
    }
    // Currency codes and signs around the number.
    static const QRegularExpression around(QStringLiteral("^[A-Za-z€$£\\s]+|[A-Za-z€$£\\s]+$"));
    text.remove(around);
    // Signs are looked for only after the currency text is gone, so that the minus in "12,00- EUR"
    // stands at the end by now.
    if (text.endsWith(QLatin1Char('-'))) {
        negative = !negative;
        text.chop(1);
    } else if (text.endsWith(QLatin1Char('+'))) {
        text.chop(1);
    }
    // U+2212 is the typographic minus sign, which some files use in place of the hyphen.
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QChar(0x2212))) {
        negative = !negative;
        text.remove(0, 1);
    } else if (text.startsWith(QLatin1Char('+'))) {
        text.remove(0, 1);
    }
    // The grouping mark is whichever of point and comma is not the decimal mark. Its position is
    // not checked, so the mapping's decimal mark decides the value: "12.50" is 12.5 with a decimal
    // point but 1250 with a decimal comma.
    const QChar grouping = decimal_mark == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    QString whole, fraction;
    bool in_fraction = false;
    for (const QChar ch : text) {
        if (ch.isDigit()) {
            (in_fraction ? fraction : whole).append(ch);
        } else if (ch == decimal_mark && !in_fraction) {
            in_fraction = true;
        } else if (!in_fraction && (ch == grouping || ch == QLatin1Char('\'') || ch.isSpace() ||
                                    ch == QChar(0x00A0) || ch == QChar(0x202F))) {
            // Grouping marks, apostrophes and spaces, the no-break and narrow no-break ones
            // included, are skipped, but only before the decimals.
            continue;
        } else {
            // A second decimal mark or a grouping mark among the decimals ends up here. "1,234.50"
            // read with a decimal comma is therefore refused at the point, not taken as 1.234.
            return std::nullopt;
        }
    }
    if (whole.isEmpty() && fraction.isEmpty()) return std::nullopt;
    // An amount such as ",50" has no whole part; it is passed on as "0.50".
    if (whole.isEmpty()) whole = QStringLiteral("0");
    // The shared reader takes a point before the decimals; a fraction of
    // exactly three digits gets a fourth so that no reading of "1.200" as
    // twelve hundred can apply to it.
    if (fraction.size() == 3) fraction.append(QLatin1Char('0'));
    const QString plain = fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
    const std::optional<double> value = parse_money(plain);
    if (!value) return std::nullopt;
    // parse_money sees digits and at most one point; the sign is put back only here.
    return negative ? -*value : *value;
}

// ---------------------------------------------------------------- CSV

namespace {

// A column may be given by its number, counted from 1, or by its heading. "0" and negative numbers
// are not column numbers and are looked up as headings, while a heading that is itself a positive
// whole number cannot be looked up by name.
bool is_column_number(const QString& spec) {
    bool ok = false;
    const int n = spec.trimmed().toInt(&ok);
    return ok && n >= 1;
}

// `index` counts from 0 and stays at -1 for a column that the mapping does not name, which is how
// later steps tell that it is absent.
struct ColumnSpec {
    QString spec;  // as the mapping gives it
    int index = -1;
};

}  // namespace

// First finds where each mapped column stands, then where the table starts, and then turns each
// dated row into a StatementLine. A file with no dated rows is still a success, with an empty
// list.
StatementReadResult read_csv_statement(const QByteArray& bytes, const CsvMapping& mapping) {
    StatementReadResult result;
    QString why;
    if (!mapping.valid(&why)) {
        result.error = {0, why};
        return result;
    }
    const QString text = decode_statement_text(bytes, mapping.encoding);
    const QChar separator = mapping.separator.isEmpty() ? detect_csv_separator(text, mapping.skip_lines)
                                                        : mapping.separator.front();
    // front() needs a non-empty decimal mark, which the valid() call above guarantees.
    const QChar decimal = mapping.decimal_mark.front();
    std::vector<CsvRecord> records;
    // Dropping records does not disturb the line numbers, since each record carries its own; the
    // skipping below and the error messages use that number, not the position in this list.
    for (CsvRecord& record : parse_csv_records(text, separator))
        if (!record.blank) records.push_back(std::move(record));  // empty lines hold nothing to read

    // The values are indexes into `columns`, so FieldCount must stay last to give the array its
    // size.
    enum Field { Date, Description, Amount, Credit, Debit, Reference, Balance, Currency, DebtorName, DebtorIban, FieldCount };
    std::array<ColumnSpec, FieldCount> columns;
    columns[Date].spec = mapping.date_column;
    columns[Description].spec = mapping.description_column;
    columns[Amount].spec = mapping.amount_column;
    columns[Credit].spec = mapping.credit_column;
    columns[Debit].spec = mapping.debit_column;
    columns[Reference].spec = mapping.reference_column;
    columns[Balance].spec = mapping.balance_column;
    columns[Currency].spec = mapping.currency_column;
    columns[DebtorName].spec = mapping.debtor_name_column;
    columns[DebtorIban].spec = mapping.debtor_iban_column;

    // Columns given by number are settled here: "3" becomes index 2. A single column given by
    // heading is enough to make the search for a heading line necessary.
    bool named = false;
    for (ColumnSpec& c : columns) {
        if (c.spec.trimmed().isEmpty()) continue;
        if (is_column_number(c.spec))
            c.index = c.spec.trimmed().toInt() - 1;
        else
            named = true;
    }

    // skip_lines counts lines of the file, so blank lines among them count too even though their
    // records are gone.
    size_t first = 0;
    while (first < records.size() && records[first].line <= mapping.skip_lines) ++first;
    if (named) {
        // The table starts after the first line that holds every named
        // heading; the lines above it (account, period, bank) are skipped.
        bool found = false;
        // The increment also runs after the match, so `first` ends on the row below the headings.
        // Lines without all the headings are passed over for good.
        for (; first < records.size() && !found; ++first) {
            // Headings are compared through fold_text on both sides. If a heading appears twice in
            // the line, the later column wins, because insert replaces the earlier entry.
            QHash<QString, int> headings;
            for (int i = 0; i < records[first].fields.size(); ++i)
                headings.insert(fold_text(records[first].fields[i]), i);
            bool all = true;
            // All named headings must stand in the same line, optional columns included; columns
            // given by number take no part in the test.
            for (const ColumnSpec& c : columns)
                if (!c.spec.trimmed().isEmpty() && !is_column_number(c.spec) && !headings.contains(fold_text(c.spec)))
                    all = false;
            if (!all) continue;
            for (ColumnSpec& c : columns)
                if (!c.spec.trimmed().isEmpty() && !is_column_number(c.spec)) c.index = headings.value(fold_text(c.spec));
            found = true;
        }
        if (!found) {
            QStringList missing;
            for (const ColumnSpec& c : columns)
                if (!c.spec.trimmed().isEmpty() && !is_column_number(c.spec)) missing << c.spec;
            // Lists every heading that was looked for, not just those absent, since no single line
            // was settled on as the heading line.
            result.error = {0, QStringLiteral("no line of the file holds the headings %1").arg(missing.join(QStringLiteral(", ")))};
            return result;
        }
    }

    BankStatement statement;
    statement.format = QStringLiteral("csv");
    statement.account = mapping.account;
    // A column that is not mapped and a row too short to reach it both read as an empty cell, so
    // the code below needs no range checks.
    auto cell = [&](const CsvRecord& r, Field f) -> QString {
        const int i = columns[f].index;
        return i >= 0 && i < r.fields.size() ? r.fields[i].trimmed() : QString();
    };
    // With headings found, rows below them must have readable dates from the start. With column
    // numbers alone the start is unknown, so rows with unreadable dates are passed over until the
    // first good one; after that such a row is an error.
    bool table_started = named;
    for (size_t i = first; i < records.size(); ++i) {
        const CsvRecord& r = records[i];
        bool blank = true;
        for (const QString& c : r.fields)
            if (!c.trimmed().isEmpty()) blank = false;
        if (blank) continue;
        const QString date_text = cell(r, Date);
        // Totals and notes under the table ("Σύνολο", "Balance carried
        // forward") hold words where the date stands; a date cell with
        // digits that do not read as a date is a fault of the file.
        static const QRegularExpression any_digit(QStringLiteral("\\d"));
        if (date_text.isEmpty() || !date_text.contains(any_digit)) continue;
        const QDate date = parse_statement_date(date_text, mapping.date_order);
        if (!date.isValid()) {
            // Lines above the first dated line are the file's own headings.
            if (!table_started) continue;
            result.error = {r.line, QStringLiteral("unreadable date \"%1\"").arg(date_text)};
            return result;
        }
        table_started = true;
        StatementLine line;
        line.line = r.line;
        line.date = date;
        // A mapped amount column takes precedence and its sign is kept; credit and debit are then
        // not read. An empty amount in a dated row is an error here, unlike an empty credit or
        // debit cell.
        if (columns[Amount].index >= 0) {
            const QString a = cell(r, Amount);
            const auto value = parse_statement_amount(a, decimal);
            if (!value) {
                result.error = {r.line, QStringLiteral("unreadable amount \"%1\"").arg(a)};
                return result;
            }
            line.amount = *value;
        } else {
            double amount = 0.0;
            for (const Field f : {Credit, Debit}) {
                const QString a = cell(r, f);
                if (a.isEmpty()) continue;
                const auto value = parse_statement_amount(a, decimal);
                if (!value) {
                    result.error = {r.line, QStringLiteral("unreadable amount \"%1\"").arg(a)};
                    return result;
                }
                // The column decides the sign, whatever sign the bank wrote: a debit of "50,00" or
                // "-50,00" both count as -50. If both cells are filled they are netted, so credit
                // 100 and debit 30 give 70; if both are empty the amount is 0.
                amount += f == Credit ? std::fabs(*value) : -std::fabs(*value);
            }
            line.amount = round_money(amount);
        }
        line.currency = cell(r, Currency).toUpper();
        line.text = cell(r, Description);
        line.reference = cell(r, Reference);
        line.debtor_name = cell(r, DebtorName);
        // IBANs are often printed in groups of four; removing the spaces and using capitals gives
        // one form, the same as the camt reader's.
        line.debtor_iban = cell(r, DebtorIban).remove(QLatin1Char(' ')).toUpper();
        statement.lines.push_back(line);
    }
    result.statement = std::move(statement);
    return result;
}

// ---------------------------------------------------------------- camt

namespace {

// Holds the raw text of one TxDtls element until its entry ends. Amounts stay text because an
// empty one, meaning that none was given, decides how the entry is split.
struct CamtTransaction {
    QString amount;
    QString currency;
    QString debtor_name;
    QString debtor_iban;
    QStringList unstructured;
    QString structured;
    QString end_to_end;
    QString reference;
};

// Collects one Ntry element. Nothing is converted until the closing tag, when the status, sign,
// date and all transactions are known. `line` is where the entry starts, and is used for its
// statement lines and errors.
struct CamtEntry {
    int line = 0;
    QString amount;
    QString currency;
    QString indicator;  // CRDT or DBIT
    QString status;
    QString booking_date;
    QString reference;  // AcctSvcrRef
    QString additional;
    std::vector<CamtTransaction> transactions;
};

// The path of element names below the current one, as "A/B/C".
bool ends_with(const QStringList& path, std::initializer_list<const char*> tail) {
    // Without this check a path shorter than the tail would give a negative index.
    if (path.size() < static_cast<qsizetype>(tail.size())) return false;
    qsizetype i = path.size() - static_cast<qsizetype>(tail.size());
    for (const char* name : tail)
        if (path[i++] != QLatin1String(name)) return false;
    return true;
}

// Matches at any depth, for names that may have further elements between them and the text.
bool path_has(const QStringList& path, const char* name) { return path.contains(QLatin1String(name)); }

}  // namespace

// Reads the XML as a stream, with `path` holding the names of the elements now open. `entry` and
// `tx` are set only while inside an Ntry or a TxDtls, and that decides where a value goes. Entries
// of all statements in the document are gathered into one BankStatement.
StatementReadResult read_camt_statement(const QByteArray& bytes) {
    StatementReadResult result;
    QXmlStreamReader xml(bytes);
    BankStatement statement;
    statement.format = QStringLiteral("camt");
    QStringList path;
    std::optional<CamtEntry> entry;
    std::optional<CamtTransaction> tx;
    bool camt = false;
    bool statement_seen = false;

    auto finish_entry = [&](const CamtEntry& e) {
        // An entry with any status other than BOOK, such as a pending one, is left out without an
        // error; one that states no status counts as booked.
        const bool booked = e.status.isEmpty() || e.status == QLatin1String("BOOK");
        if (!booked) return true;
        // Only DBIT makes the amount negative; a missing indicator is read as a credit.
        const double sign = e.indicator == QLatin1String("DBIT") ? -1.0 : 1.0;
        auto make = [&](const CamtTransaction* t, const QString& amount_text, const QString& currency) {
            StatementLine line;
            line.line = e.line;
            line.date = parse_statement_date(e.booking_date, QStringLiteral("ymd"));
            const auto amount = parse_statement_amount(amount_text, QLatin1Char('.'));
            // Returning false stops the whole read: result.error is set and the lines gathered so
            // far are never handed out.
            if (!amount || !line.date.isValid()) {
                result.error = {e.line, !line.date.isValid() ? QStringLiteral("entry without a readable booking date")
                                                             : QStringLiteral("unreadable amount \"%1\"").arg(amount_text)};
                return false;
            }
            // The sign comes from the indicator alone, so a minus in the amount text cannot turn
            // it round.
            line.amount = sign * std::fabs(*amount);
            line.currency = currency.toUpper();
            if (t) {
                line.text = t->unstructured.join(QLatin1Char(' ')).simplified();
                // The most specific reference wins: the structured one, then the bank's own for
                // the transaction, then the end-to-end id, then the entry's. NOTPROVIDED is the
                // filler that payers' banks send when there is no id, so it is passed over.
                line.reference = !t->structured.isEmpty() ? t->structured
                                 : !t->reference.isEmpty() ? t->reference
                                 : (!t->end_to_end.isEmpty() && t->end_to_end != QLatin1String("NOTPROVIDED"))
                                     ? t->end_to_end
                                     : e.reference;
                line.debtor_name = t->debtor_name.simplified();
                line.debtor_iban = QString(t->debtor_iban).remove(QLatin1Char(' ')).toUpper();
            } else {
                line.reference = e.reference;
            }
            if (line.text.isEmpty()) line.text = e.additional.simplified();
            statement.lines.push_back(line);
            return true;
        };
        // A batch booked as one entry: one line per transaction that has an
        // amount of its own.
        const bool batch = e.transactions.size() > 1 &&
                           std::all_of(e.transactions.begin(), e.transactions.end(),
                                       [](const CamtTransaction& t) { return !t.amount.isEmpty(); });
        // An entry of 300 with transactions of 100 and 200 gives two lines with the entry's date
        // and sign. If either transaction lacked an amount, splitting would lose money, so the
        // entry becomes one line of 300 instead.
        if (batch) {
            for (const CamtTransaction& t : e.transactions)
                if (!make(&t, t.amount, t.currency.isEmpty() ? e.currency : t.currency)) return false;
            return true;
        }
        // The entry's own amount is used here, with the first transaction, if there is one,
        // supplying the text, reference and debtor.
        return make(e.transactions.empty() ? nullptr : &e.transactions.front(), e.amount, e.currency);
    };

    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString name = xml.name().toString();
            path << name;
            // The namespace identifies the document type; the element names alone are not trusted
            // to.
            if (xml.namespaceUri().contains(QLatin1String("camt.05"))) camt = true;
            if (name == QLatin1String("Stmt") || name == QLatin1String("Ntfctn")) statement_seen = true;
            if (name == QLatin1String("Ntry")) {
                entry = CamtEntry{};
                entry->line = static_cast<int>(xml.lineNumber());
            } else if (name == QLatin1String("TxDtls") && entry) {
                tx = CamtTransaction{};
            } else if (name == QLatin1String("Amt")) {
                const QString currency = xml.attributes().value(QLatin1String("Ccy")).toString();
                const QString amount = xml.readElementText();
                // readElementText has already consumed the closing tag, so the EndElement branch
                // will not see it. The name must be taken off here, or every later path test would
                // be off by one; the tests below therefore look at the parent.
                path.removeLast();
                if (tx && (ends_with(path, {"TxDtls"}) || ends_with(path, {"TxAmt"}))) {
                    // The amount under TxAmt beats one placed directly in TxDtls, whichever comes
                    // first. Amounts in other places, such as charges, match neither test and are
                    // ignored.
                    if (tx->amount.isEmpty() || ends_with(path, {"TxAmt"})) {
                        tx->amount = amount;
                        tx->currency = currency;
                    }
                } else if (entry && ends_with(path, {"Ntry"})) {
                    entry->amount = amount;
                    entry->currency = currency;
                }
                continue;
            } else {
                // Leaf elements whose text is wanted.
                const bool wanted = name == QLatin1String("CdtDbtInd") || name == QLatin1String("Cd") ||
                                    name == QLatin1String("Sts") || name == QLatin1String("Dt") ||
                                    name == QLatin1String("DtTm") || name == QLatin1String("AcctSvcrRef") ||
                                    name == QLatin1String("AddtlNtryInf") || name == QLatin1String("Nm") ||
                                    name == QLatin1String("IBAN") || name == QLatin1String("Ustrd") ||
                                    name == QLatin1String("Ref") || name == QLatin1String("EndToEndId") ||
                                    name == QLatin1String("Ccy");
                // Containers leave their name on `path` and the loop goes on into their children.
                if (!wanted) continue;
                // Including child elements lets <Sts>BOOK</Sts> and <Sts><Cd>BOOK</Cd></Sts> both
                // give "BOOK" at the Sts element. The children are consumed with it and never come
                // up as elements of their own.
                const QString value = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                if (xml.hasError()) break;
                path.removeLast();
                // Outside an entry only the account's own details matter. The exact path keeps
                // other IBANs out, and the first account found is kept.
                if (!entry) {
                    if (name == QLatin1String("IBAN") && ends_with(path, {"Acct", "Id"}) && statement.account.isEmpty())
                        statement.account = value.toUpper().remove(QLatin1Char(' '));
                    if (name == QLatin1String("Ccy") && ends_with(path, {"Acct"})) statement.currency = value.toUpper();
                    continue;
                }
                // Inside a transaction nothing reaches the entry, so a transaction's own indicator
                // or reference cannot overwrite the entry's.
                if (tx) {
                    // The debtor's name beats the ultimate debtor's in either order: the first
                    // test overwrites, the second fills only an empty name. Dbtr may be any number
                    // of levels up, which allows for versions that wrap the name in a further
                    // element.
                    if (name == QLatin1String("Nm") && path_has(path, "Dbtr") && !path_has(path, "UltmtDbtr"))
                        tx->debtor_name = value;
                    else if (name == QLatin1String("Nm") && path_has(path, "UltmtDbtr") && tx->debtor_name.isEmpty())
                        tx->debtor_name = value;
                    else if (name == QLatin1String("IBAN") && path_has(path, "DbtrAcct"))
                        tx->debtor_iban = value;
                    else if (name == QLatin1String("Ustrd"))
                        tx->unstructured << value;
                    else if (name == QLatin1String("Ref") && path_has(path, "CdtrRefInf"))
                        tx->structured = value;
                    else if (name == QLatin1String("EndToEndId"))
                        tx->end_to_end = value;
                    else if (name == QLatin1String("AcctSvcrRef") && path_has(path, "Refs"))
                        tx->reference = value;
                    continue;
                }
                // These tests want the value directly under Ntry, so the same names deeper down do
                // not interfere. The booking date is cut to 10 characters, which turns
                // "2026-01-05T14:30:00" into "2026-01-05".
                if (name == QLatin1String("CdtDbtInd") && ends_with(path, {"Ntry"}))
                    entry->indicator = value;
                else if (name == QLatin1String("Sts") && ends_with(path, {"Ntry"}))
                    entry->status = value;  // older versions: the code itself; newer: <Cd> inside
                else if (name == QLatin1String("Cd") && ends_with(path, {"Ntry", "Sts"}))
                    entry->status = value;
                else if ((name == QLatin1String("Dt") || name == QLatin1String("DtTm")) && ends_with(path, {"Ntry", "BookgDt"}))
                    entry->booking_date = value.left(10);
                else if (name == QLatin1String("AcctSvcrRef") && ends_with(path, {"Ntry"}))
                    entry->reference = value;
                else if (name == QLatin1String("AddtlNtryInf"))
                    entry->additional = value;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            const QString name = xml.name().toString();
            // Only containers get here; elements read as text were taken off the path when they
            // were read.
            if (!path.isEmpty()) path.removeLast();
            if (name == QLatin1String("TxDtls") && tx && entry) {
                entry->transactions.push_back(*tx);
                tx.reset();
            } else if (name == QLatin1String("Ntry") && entry) {
                // finish_entry has already filled in the error, so the result goes back as it is.
                if (!finish_entry(*entry)) return result;
                entry.reset();
            }
        }
    }
    // Checked before the document type, so that a damaged or cut-off file is reported with the
    // parser's reason and line.
    if (xml.hasError()) {
        result.error = {static_cast<int>(xml.lineNumber()), xml.errorString()};
        return result;
    }
    if (!camt || !statement_seen) {
        result.error = {0, QStringLiteral("not a camt.053 or camt.054 document")};
        return result;
    }
    // Done after the whole document is read, so the account's currency fills the gaps wherever it
    // stood. A currency given with an amount is kept.
    if (!statement.currency.isEmpty())
        for (StatementLine& l : statement.lines)
            if (l.currency.isEmpty()) l.currency = statement.currency;
    result.statement = std::move(statement);
    return result;
}

// ---------------------------------------------------------------- detection

QString detect_statement_format(const QByteArray& head) {
    // Only the first 4096 bytes are searched, which is where the camt namespace and the OFX header
    // stand. CSV has no mark of its own and is the answer for everything else, so "csv" does not
    // mean that the text was recognised.
    const QByteArray start = head.left(4096);
    if (start.contains("camt.05")) return QStringLiteral("camt");
    if (start.contains("OFXHEADER") || start.contains("<OFX>") || start.contains("<ofx>"))
        return QStringLiteral("ofx");
    return QStringLiteral("csv");
}

// A given `format` is taken at its word and detection runs only when it is empty. The mapping is
// needed for CSV alone and is ignored for the other formats.
StatementReadResult read_statement_file(const QString& path, const QString& format,
                                        const std::optional<CsvMapping>& mapping) {
    StatementReadResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = {0, QStringLiteral("cannot open the file: %1").arg(file.errorString())};
        return result;
    }
    // A statement is a few thousand lines; a file far larger is not one.
    constexpr qint64 LIMIT = 64 * 1024 * 1024;
    // The size is tested before readAll, so that an oversized file is never loaded into memory.
    if (file.size() > LIMIT) {
        result.error = {0, QStringLiteral("the file is larger than any statement")};
        return result;
    }
    const QByteArray bytes = file.readAll();
    const QString kind = format.isEmpty() ? detect_statement_format(bytes) : format;
    if (kind == QLatin1String("camt")) return read_camt_statement(bytes);
    // The OFX reader is given the path, not the bytes already read here.
    if (kind == QLatin1String("ofx")) return read_ofx_statement(path);
    if (kind != QLatin1String("csv")) {
        result.error = {0, QStringLiteral("unknown format \"%1\"").arg(kind)};
        return result;
    }
    if (!mapping) {
        result.error = {0, QStringLiteral("a CSV statement needs a column mapping")};
        return result;
    }
    return read_csv_statement(bytes, *mapping);
}
