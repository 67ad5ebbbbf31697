/*
 * Imports properties, tenants, contracts, rent periods, payments and expenses from sheets, in
 * three calls. plan_import_tables decides what each sheet holds and which field each column fills;
 * preview_import compares the rows with the database, marks each one new, same, conflicting or
 * refused, and collects the new ones in an ImportPlan; apply_import makes a backup and inserts
 * that plan in one transaction. The work follows the order of DataKind, so that a record exists
 * before others refer to it. Within a plan, references to records not yet written are negative
 * numbers, turned into real ids at writing. Stored records are never updated.
 */
#include "core/data_import.h"

#include "core/backup.h"
#include "core/translation.h"
#include "database/connection.h"
#include "database/contract_months.h"
#include "database/dates.h"
#include "database/money.h"
#include "database/paths.h"
#include "database/schema.h"

#include <QLocale>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The arrays of this size are indexed by the DataKind value itself, so the six imported kinds must
// stay the first six enumerators, in an order where each kind comes after those it refers to.
constexpr int KIND_COUNT = 6;  // properties .. expenses, in writing order
int kind_index(DataKind kind) { return static_cast<int>(kind); }

const char* stored_table(DataKind kind) {
    switch (kind) {
    case DataKind::Properties: return "properties";
    case DataKind::Tenants: return "tenants";
    case DataKind::Contracts: return "contracts";
    case DataKind::RentPeriods: return "contract_rent_periods";
    case DataKind::Payments: return "payments";
    case DataKind::Expenses: return "expenses";
    default: return "";
    }
}

// Columns of the files that help find a record but are not stored.
bool helper_column(const QString& code) {
    return code == u"property_code" || code == u"tenant_name" || code == u"tenant_tax_number";
}
// Columns that point at another record, with the kind they point at.
std::optional<DataKind> reference_kind(const QString& code) {
    if (code == u"property_id") return DataKind::Properties;
    if (code == u"tenant_id") return DataKind::Tenants;
    if (code == u"contract_id") return DataKind::Contracts;
    return std::nullopt;
}

// Heading variants people write, per kind and field (besides the field's
// own Greek heading, its English text and its code).
struct Variant {
    DataKind kind;
    const char* code;
    std::vector<const char*> headings;
};
// An address may stand for the property and a tax number for the tenant, because the lookups of
// the preview search by those texts as well. The same word can mean different fields in different
// kinds: Amount is listed for the rent of a contract and for the amount of a payment. When two
// fields of one kind list the same word, the first entry keeps it.
const std::vector<Variant>& heading_variants() {
    using K = DataKind;
    static const std::vector<Variant> list = {
        {K::Properties, "code", {"Κωδικός ακινήτου", "Code", "Property code", "Ακίνητο", "Property", "Κωδ."}},
        {K::Properties, "address", {"Address", "Διεύθυνση ακινήτου", "Οδός"}},
        {K::Properties, "property_type", {"Type", "Είδος", "Τύπος ακινήτου"}},
        {K::Properties, "square_meters", {"τ.μ.", "τμ", "m2", "sqm", "Εμβαδόν", "Area", "Square meters"}},
        {K::Properties, "floor", {"Floor"}},
        {K::Properties, "status", {"Status"}},
        {K::Properties, "notes", {"Notes", "Παρατηρήσεις", "Σχόλια"}},
        {K::Tenants, "full_name", {"Όνομα", "Name", "Full name", "Ονοματεπώνυμο ενοικιαστή", "Ενοικιαστής", "Tenant"}},
        {K::Tenants, "company_name", {"Company", "Επωνυμία"}},
        {K::Tenants, "tax_number", {"ΑΦΜ", "Α.Φ.Μ.", "Tax number", "Tax ID", "VAT", "VAT number", "TIN"}},
        {K::Tenants, "phone", {"Phone", "Τηλ.", "Κινητό", "Mobile"}},
        {K::Tenants, "email", {"E-mail", "Ηλεκτρονικό ταχυδρομείο"}},
        {K::Tenants, "address", {"Address"}},
        {K::Tenants, "notes", {"Notes", "Παρατηρήσεις", "Σχόλια"}},
        {K::Contracts, "property_code", {"Κωδικός ακινήτου", "Property", "Property code", "Ακίνητο", "Διεύθυνση", "Address"}},
        {K::Contracts, "tenant_name", {"Ενοικιαστής", "Tenant", "Ονοματεπώνυμο", "Name", "ΑΦΜ", "Α.Φ.Μ.", "Tax number", "Tax ID"}},
        {K::Contracts, "start_date", {"Έναρξη", "Ημερομηνία έναρξης", "Από", "Start", "Start date", "From"}},
        {K::Contracts, "end_date", {"Λήξη", "Ημερομηνία λήξης", "Έως", "End", "End date", "To", "Until"}},
        {K::Contracts, "monthly_rent", {"Ενοίκιο", "Μίσθωμα", "Μηνιαίο μίσθωμα", "Rent", "Monthly rent", "Ποσό", "Amount"}},
        {K::Contracts, "deposit", {"Εγγύηση", "Deposit"}},
        {K::Contracts, "notes", {"Notes", "Παρατηρήσεις", "Σχόλια"}},
        {K::RentPeriods, "monthly_rent", {"Ενοίκιο", "Rent", "Ποσό", "Amount"}},
        {K::RentPeriods, "start_date", {"Από", "Start", "From"}},
        {K::RentPeriods, "end_date", {"Έως", "End", "To"}},
        {K::Payments, "property_code", {"Κωδικός ακινήτου", "Property", "Property code", "Ακίνητο", "Διεύθυνση", "Address"}},
        {K::Payments, "tenant_name", {"Ενοικιαστής", "Tenant", "Ονοματεπώνυμο", "Name", "ΑΦΜ", "Α.Φ.Μ.", "Tax number", "Tax ID"}},
        {K::Payments, "payment_date", {"Ημερομηνία", "Ημ/νία", "Ημερομηνία πληρωμής", "Ημερομηνία είσπραξης", "Date", "Payment date", "Paid on"}},
        {K::Payments, "payment_month", {"Μήνας", "Μήνας ενοικίου", "Περίοδος", "Month", "Period", "For month"}},
        {K::Payments, "amount", {"Ποσό", "Ποσό πληρωμής", "Ενοίκιο", "Μίσθωμα", "Είσπραξη", "Amount", "Rent", "Paid", "Sum"}},
        {K::Payments, "payment_method", {"Τρόπος", "Method", "Payment method"}},
        {K::Payments, "payment_type", {"Είδος", "Type", "Payment type"}},
        {K::Payments, "reference_number", {"Αναφορά", "Reference", "Αρ. αναφοράς"}},
        {K::Payments, "notes", {"Notes", "Παρατηρήσεις", "Σχόλια"}},
        {K::Expenses, "property_code", {"Κωδικός ακινήτου", "Property", "Property code", "Ακίνητο", "Διεύθυνση", "Address"}},
        {K::Expenses, "expense_date", {"Ημερομηνία", "Ημ/νία", "Date"}},
        {K::Expenses, "category", {"Κατηγορία", "Είδος", "Category", "Type"}},
        {K::Expenses, "amount", {"Ποσό", "Κόστος", "Amount", "Cost", "Sum"}},
        {K::Expenses, "notes", {"Notes", "Παρατηρήσεις", "Περιγραφή", "Description", "Σχόλια"}},
    };
    return list;
}

// The English text of a Greek text of the table, whatever the interface
// language: the import knows both languages' headings at once.
QString english_text_of(const QString& greek) {
    static const QHash<QString, QString> english = [] {
        QHash<QString, QString> out;
        for (const TextEntry& e : EXACT) out.insert(e.greek, e.english);
        return out;
    }();
    return english.value(greek);
}

QHash<QString, QString> build_heading_index(DataKind kind) {
    QHash<QString, QString> index;
    // The stored codes and the Greek headings first, then the variants: a
    // heading that is a field's own wins over a variant of another field.
    for (const DataColumn& c : data_table(kind).columns) {
        index.insert(normalized_heading(QString::fromLatin1(c.code)), QString::fromLatin1(c.code));
        const QString greek = QString::fromUtf8(c.heading);
        index.insert(normalized_heading(greek), QString::fromLatin1(c.code));
    }
    for (const DataColumn& c : data_table(kind).columns) {
        const QString english = english_text_of(QString::fromUtf8(c.heading));
        const QString key = normalized_heading(english);
        // A Greek text without an English entry gives an empty string, which must not become a
        // key: a heading made of punctuation alone would normalise to the same key and match this
        // field.
        if (!english.isEmpty() && !index.contains(key)) index.insert(key, QString::fromLatin1(c.code));
    }
    for (const Variant& v : heading_variants()) {
        if (v.kind != kind) continue;
        for (const char* h : v.headings) {
            const QString key = normalized_heading(QString::fromUtf8(h));
            if (!index.contains(key)) index.insert(key, QString::fromLatin1(v.code));
        }
    }
    return index;
}

// Built once for all kinds, on first use. The kind must be one of the first KIND_COUNT, as the
// array holds nothing past them.
const QHash<QString, QString>& heading_index(DataKind kind) {
    static const std::array<QHash<QString, QString>, KIND_COUNT> indexes = [] {
        std::array<QHash<QString, QString>, KIND_COUNT> out;
        for (int k = 0; k < KIND_COUNT; ++k) out[k] = build_heading_index(static_cast<DataKind>(k));
        return out;
    }();
    return indexes[kind_index(kind)];
}

QString cell_text(const QVariant& cell) {
    switch (cell.typeId()) {
    case QMetaType::Double: return QString::number(cell.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate: return date_text(cell.toDate());
    case QMetaType::Bool: return cell.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default: return cell.toString().trimmed();
    }
}

std::function<void(int)>& write_hook() {
    static std::function<void(int)> hook;
    return hook;
}

}  // namespace

// ---- Fields and headings ---------------------------------------------------

std::optional<DataKind> import_kind_from_code(const QString& code) {
    const RecordTable* t = data_table_by_code(code.trimmed().toLower());
    if (!t || !importable_kind(t->kind)) return std::nullopt;
    return t->kind;
}

const std::vector<ImportField>& import_fields(DataKind kind) {
    static const std::array<std::vector<ImportField>, KIND_COUNT> fields = [] {
        std::array<std::vector<ImportField>, KIND_COUNT> out;
        // One set per kind, in DataKind order. Contracts and expenses need their property too, but
        // it may come by id or by text, so that is checked when references are resolved and not
        // here.
        const QSet<QString> required[KIND_COUNT] = {
            {"code"},
            {"full_name"},
            {"start_date", "end_date", "monthly_rent"},
            {"contract_id", "period_number", "start_date", "end_date", "monthly_rent"},
            {"payment_date", "amount"},
            {"expense_date", "amount"},
        };
        for (int k = 0; k < KIND_COUNT; ++k)
            for (const DataColumn& c : data_table(static_cast<DataKind>(k)).columns)
                out[k].push_back({QString::fromLatin1(c.code), QString::fromUtf8(c.heading), c.type,
                                  required[k].contains(QString::fromLatin1(c.code))});
        return out;
    }();
    return fields[kind_index(kind)];
}

// Decomposing splits an accented letter into letter and mark, and the filter then drops marks,
// spaces and punctuation. The final sigma becomes a normal one, because lowercase words end with
// it and lowered capitals do not. "Κωδικός" and "ΚΩΔΙΚΟΣ" both give "κωδικοσ", and "Α.Φ.Μ." gives
// "αφμ".
QString normalized_heading(const QString& heading) {
    const QString decomposed = heading.normalized(QString::NormalizationForm_D).toLower();
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.isLetterOrNumber()) out.append(c == u'ς' ? u'σ' : c);
    return out;
}

QString match_heading(DataKind kind, const QString& heading) {
    return heading_index(kind).value(normalized_heading(heading));
}

// ---- Sheets and kinds ------------------------------------------------------

namespace {

// The kind whose codes a row is made of (the export's second heading row).
std::optional<DataKind> kind_of_code_row(const QVariantList& row) {
    // The codes must match in number, order and spelling, which an ordinary heading row will
    // hardly do by chance. An exported sheet with a column removed or moved is therefore read like
    // a foreign one, by its headings.
    if (row.isEmpty()) return std::nullopt;
    QStringList codes;
    for (const QVariant& v : row) codes << cell_text(v);
    for (const RecordTable& t : data_tables()) {
        if (static_cast<qsizetype>(t.columns.size()) != codes.size()) continue;
        bool all = true;
        for (std::size_t c = 0; c < t.columns.size() && all; ++c)
            all = codes.at(static_cast<qsizetype>(c)) == QLatin1String(t.columns[c].code);
        if (all) return t.kind;
    }
    return std::nullopt;
}

// Counts the distinct fields matched, less three for each required field that is missing. A kind
// with three matched fields and two required ones missing scores 3 - 6 = -3 and loses to a kind
// with a single match and nothing missing. Two columns of the same field count once, as the set
// holds codes.
int score_headings(DataKind kind, const QStringList& headings) {
    QSet<QString> matched;
    for (const QString& h : headings)
        if (const QString code = match_heading(kind, h); !code.isEmpty()) matched.insert(code);
    int score = static_cast<int>(matched.size());
    for (const ImportField& f : import_fields(kind))
        if (f.required && !matched.contains(f.code)) score -= 3;
    return score;
}

std::optional<DataKind> kind_of_sheet_name(const QString& name) {
    const QString n = normalized_heading(name);
    for (const RecordTable& t : data_tables()) {
        if (!importable_kind(t.kind)) continue;
        if (n == normalized_heading(QString::fromLatin1(t.code)) ||
            n == normalized_heading(QString::fromUtf8(t.heading)) ||
            n == normalized_heading(english_text_of(QString::fromUtf8(t.heading))))
            return t.kind;
    }
    return std::nullopt;
}

}  // namespace

// Settles each sheet by the first of these that applies: a full row of codes under the headings,
// codes as the headings themselves, the forced kind, the sheet's name, the best score. The first
// two mark the sheet as own_file, which makes the preview take its values as stored instead of
// checking them. Sheets without content are left out, as are own sheets whose kind is not imported
// or differs from the forced one.
std::vector<ImportTable> plan_import_tables(const SheetFile& file, std::optional<DataKind> forced) {
    std::vector<ImportTable> tables;
    for (const Sheet& sheet : file.sheets) {
        if (sheet.rows.empty()) continue;
        ImportTable t;
        t.sheet_name = sheet.name;
        // The table holds its own shared copy of the sheet, so it stays usable after file is gone.
        t.sheet = std::make_shared<const Sheet>(sheet);
        // The headings are the first row that holds anything.
        int heading = 0;
        while (heading < static_cast<int>(sheet.rows.size()) && sheet.rows[heading].isEmpty()) ++heading;
        if (heading >= static_cast<int>(sheet.rows.size())) continue;
        t.heading_row = heading;
        for (const QVariant& v : sheet.rows[heading]) t.headings << cell_text(v);
        const auto own = heading + 1 < static_cast<int>(sheet.rows.size())
                             ? kind_of_code_row(sheet.rows[heading + 1]) : std::nullopt;
        if (own) {
            if (!importable_kind(*own) || (forced && *forced != *own)) continue;
            t.kind = *own;
            t.own_file = true;
            t.first_data_row = heading + 2;
            for (const QVariant& v : sheet.rows[heading + 1]) t.mapping << cell_text(v);
            tables.push_back(std::move(t));
            continue;
        }
        if (kind_of_code_row(sheet.rows[heading])) {
            // Codes alone as headings: the CSV of another program of ours.
            const auto k = kind_of_code_row(sheet.rows[heading]);
            if (!importable_kind(*k) || (forced && *forced != *k)) continue;
            t.kind = *k;
            t.own_file = true;
            t.first_data_row = heading + 1;
            t.mapping = t.headings;
            tables.push_back(std::move(t));
            continue;
        }
        t.first_data_row = heading + 1;
        if (forced) {
            t.kind = *forced;
        } else if (const auto by_name = kind_of_sheet_name(sheet.name)) {
            t.kind = *by_name;
        } else {
            int best = -1000;
            // A later kind needs a strictly higher score, so the order of this list settles ties:
            // a sheet that fits payments and expenses equally well is taken as payments. Rent
            // periods are not tried; without codes they are recognised only by the sheet's name or
            // when forced.
            for (DataKind k : {DataKind::Payments, DataKind::Contracts, DataKind::Tenants, DataKind::Properties,
                               DataKind::Expenses}) {
                const int s = score_headings(k, t.headings);
                if (s > best) {
                    best = s;
                    t.kind = k;
                }
            }
        }
        QSet<QString> taken;
        for (const QString& h : t.headings) {
            QString code = match_heading(t.kind, h);
            if (taken.contains(code)) code.clear();  // the first column of a field wins
            if (!code.isEmpty()) taken.insert(code);
            // One entry per column, empty for a column that is not imported, so that mapping and
            // cells keep the same index.
            t.mapping << code;
        }
        tables.push_back(std::move(t));
    }
    return tables;
}

QString outcome_code(RowOutcome outcome) {
    switch (outcome) {
    case RowOutcome::New: return QStringLiteral("new");
    case RowOutcome::Same: return QStringLiteral("same");
    case RowOutcome::Conflicting: return QStringLiteral("conflicting");
    case RowOutcome::Refused: return QStringLiteral("refused");
    }
    return {};
}

QString outcome_text(RowOutcome outcome) {
    switch (outcome) {
    case RowOutcome::New: return QStringLiteral("Νέα");
    case RowOutcome::Same: return QStringLiteral("Ίδια με υπάρχουσα");
    case RowOutcome::Conflicting: return QStringLiteral("Διαφέρει από υπάρχουσα");
    case RowOutcome::Refused: return QStringLiteral("Απορρίφθηκε");
    }
    return {};
}

QString preview_reason_text(const PreviewRow& row) {
    if (row.reason.isEmpty()) return {};
    QString text = tr_text(row.reason);
    // A detail that names a field is translated; one that quotes the file's own text is shown as
    // it was typed.
    if (!row.detail.isEmpty()) text += u' ' + (row.detail_is_heading ? tr_text(row.detail) : row.detail);
    return text;
}

void set_import_write_hook(std::function<void(int)> hook) { write_hook() = std::move(hook); }

// ---- Values ----------------------------------------------------------------

QDate import_date(const QVariant& cell) {
    switch (cell.typeId()) {
    case QMetaType::QDate: return cell.toDate();
    case QMetaType::Double: return spreadsheet_serial_date(cell.toDouble());
    default: break;
    }
    const QString text = cell.toString().trimmed();
    if (QDate d = parse_date(text); d.isValid()) return d;
    if (QDate d = parse_short_year_date(text); d.isValid()) return d;
    // A date with a time after it, as some programs write them.
    const qsizetype space = text.indexOf(u' ');
    if (space > 0) return parse_date(text.left(space));
    return QDate();
}

// Both ways in end with round_money, so an amount typed as text and one held as a number are
// compared and stored alike. A number cell with infinity or NaN counts as unreadable.
std::optional<double> import_money(const QVariant& cell) {
    if (cell.typeId() == QMetaType::Double) {
        const double v = cell.toDouble();
        if (!std::isfinite(v)) return std::nullopt;
        return round_money(v);
    }
    const auto v = parse_money(cell.toString());
    if (!v) return std::nullopt;
    return round_money(*v);
}

// ---- Preview ---------------------------------------------------------------

// One row to write: its stored columns (references to records that the file
// itself adds hold -(index + 1) into that kind's list).
struct PendingRecord {
    // Set when the record keeps the id the file gave it; empty when the database is to number it.
    std::optional<qint64> explicit_id;
    QVariantMap values;
};

// The position in these lists is part of the data: a reference of -3 means index 2 of the target
// kind's list. Once the preview has handed out such numbers, no record may be removed or
// reordered.
struct ImportPlan {
    std::array<std::vector<PendingRecord>, KIND_COUNT> records;
};

namespace {

// For a record that this import adds, id is negative and is the same number that references to it
// hold until writing.
struct Known {
    qint64 id;
    QVariantMap values;
    std::optional<qint64> file_id;  // the id the file gave a record it adds
};

struct ContractSpan {
    qint64 id;
    qint64 property_id;
    qint64 tenant_id;
    QDate start;
    ContractMonths months;
};

// Amounts enter a key in whole cents, so that tiny differences between doubles do not split equal
// amounts: 450.5 gives "45050".
QString money_key(double v) { return QString::number(std::llround(v * 100.0)); }

// A stored value in the form the preview compares.
QVariant stored_form(const SQLite::Column& c, ValueType type) {
    if (c.isNull()) return {};
    switch (type) {
    case ValueType::Integer:
        // An integer column that holds something else is still tried as a number, then kept as
        // text.
        if (c.isInteger()) return QVariant(static_cast<qint64>(c.getInt64()));
        [[fallthrough]];
    case ValueType::Number:
    case ValueType::Money:
        if (const auto n = column_number(c)) return QVariant(*n);
        break;
    default: break;
    }
    const QString t = column_text(c);
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// Null and blank text count as the same empty value; empty against filled is a difference. Numeric
// types compare as doubles, so an integer 1 equals 1.0, and money may differ by less than half a
// cent: 450.00 and 450.004 are the same, 450.00 and 450.01 are not. Values that are not numbers
// compare as trimmed text, case included.
bool same_value(const QVariant& a, const QVariant& b, ValueType type) {
    const bool a_empty = a.isNull() || (a.typeId() == QMetaType::QString && a.toString().trimmed().isEmpty());
    const bool b_empty = b.isNull() || (b.typeId() == QMetaType::QString && b.toString().trimmed().isEmpty());
    if (a_empty || b_empty) return a_empty == b_empty;
    if (type == ValueType::Money || type == ValueType::Number || type == ValueType::Integer) {
        bool ok_a = false, ok_b = false;
        const double x = a.toDouble(&ok_a), y = b.toDouble(&ok_b);
        if (ok_a && ok_b) return std::fabs(x - y) < (type == ValueType::Money ? 0.005 : 1e-9);
    }
    return a.toString().trimmed() == b.toString().trimmed();
}

// A cell of the export's own file as the value to store: real dates back
// to DD/MM/YYYY (MM/YYYY for months), numbers as they are (never rounded:
// the export wrote the stored figure), texts unchanged.
QVariant stored_value(const QVariant& cell, ValueType type) {
    if (cell.typeId() == QMetaType::QDate)
        return type == ValueType::Month ? month_text(cell.toDate()) : date_text(cell.toDate());
    if (cell.typeId() == QMetaType::Double) {
        const double v = cell.toDouble();
        if (type == ValueType::Date || type == ValueType::Month) {
            const QDate d = spreadsheet_serial_date(v);
            if (d.isValid()) return type == ValueType::Month ? month_text(d) : date_text(d);
        }
        // Below this limit a double holds whole numbers exactly, so the cast loses nothing. A
        // fraction in an integer column is returned as the double it is.
        if (type == ValueType::Integer && v == std::floor(v) && std::fabs(v) < 9e15) return static_cast<qint64>(v);
        if (type == ValueType::Text) return cell_text(cell);
        return v;
    }
    if (cell.typeId() == QMetaType::Bool) return cell.toBool() ? 1 : 0;
    const QString text = cell.toString();
    if (type == ValueType::Integer) {
        bool ok = false;
        const qint64 n = text.trimmed().toLongLong(&ok);
        if (ok) return n;
    } else if (type == ValueType::Number || type == ValueType::Money) {
        // A CSV holds numbers as the export wrote them: a point before
        // the decimals, no thousands separator.
        bool ok = false;
        const double n = text.trimmed().toDouble(&ok);
        if (ok && std::isfinite(n)) return n;
    }
    return text;
}

// Decides the outcome of each row for one preview. The constructor loads the stored records; run
// then hands each row that has cells to read_row, which turns them into values, resolves
// references, builds the key and compares. A new record also enters the lookups through add_known,
// so later rows find it just as they find stored ones. The counters and id maps fill up over a run
// and are not reset, so each preview needs an object of its own.
class Previewer {
public:
    explicit Previewer(SQLite::Database& db) { load(db); }

    void run(const std::vector<ImportTable>& tables, const ImportProgress& progress, ImportPreview& out) {
        plan_ = std::make_shared<ImportPlan>();
        // Blank rows are included, as done counts them too; otherwise the progress would run past
        // its total.
        qint64 total = 0;
        for (const ImportTable& t : tables)
            total += std::max<qint64>(0, static_cast<qint64>(t.sheet->rows.size()) - t.first_data_row);
        // Records are read in writing order, so that a contract finds a
        // property that the same file adds, whatever the sheets' order.
        std::vector<const ImportTable*> ordered;
        for (const ImportTable& t : tables) ordered.push_back(&t);
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const ImportTable* a, const ImportTable* b) { return a->kind < b->kind; });
        qint64 done = 0;
        for (const ImportTable* t : ordered) {
            for (int r = t->first_data_row; r < static_cast<int>(t->sheet->rows.size()); ++r) {
                // Called before rows 0, 500, 1000 and so on; false from the callback ends the
                // preview with an exception. As out.plan is set only after the loop, a cancelled
                // run hands over no plan.
                if (progress && (done % 500) == 0 && !progress(done, total)) throw ImportCancelled();
                ++done;
                const QVariantList& cells = t->sheet->rows[static_cast<size_t>(r)];
                if (cells.isEmpty()) continue;
                PreviewRow row;
                row.sheet = t->sheet_name;
                row.row = r + 1;
                row.kind = t->kind;
                read_row(*t, cells, row);
                switch (row.outcome) {
                case RowOutcome::New: ++out.new_rows; break;
                case RowOutcome::Same: ++out.same_rows; break;
                case RowOutcome::Conflicting: ++out.conflicting_rows; break;
                case RowOutcome::Refused: ++out.refused_rows; break;
                }
                out.rows.push_back(std::move(row));
            }
        }
        if (progress) progress(total, total);
        out.plan = plan_;
    }

private:
    // Existing and pending records per kind, found by key.
    std::array<std::vector<Known>, KIND_COUNT> known_;
    std::array<QHash<QString, std::vector<size_t>>, KIND_COUNT> by_key_;
    // How many rows of this run have had each key so far, which gives the n of the n-th row.
    std::array<QHash<QString, int>, KIND_COUNT> occurrences_;
    std::array<QHash<qint64, qint64>, KIND_COUNT> file_ids_;  // the file's id -> record id
    std::array<QSet<qint64>, KIND_COUNT> used_ids_;
    QHash<QString, qint64> property_by_text_;  // code, address, ATAK (normalized)
    QHash<QString, qint64> tenant_by_text_;    // tax number, name, company
    std::vector<ContractSpan> contracts_;
    // Names of the columns that refuse NULL, needed when an own file has an empty cell.
    std::array<QSet<QString>, KIND_COUNT> not_null_;
    std::shared_ptr<ImportPlan> plan_;

    static QString norm(const QString& s) { return s.trimmed().toCaseFolded(); }

    // Relies on select_sql choosing its columns with the same loop and filter: the id comes first,
    // then the stored fields in order, hence getColumn(i + 1). The leading id is selected even
    // where id is a field too, because rent periods have no id field.
    void load_kind(SQLite::Database& db, DataKind kind, const std::string& sql) {
        const auto& fields = import_fields(kind);
        SQLite::Statement q(db, sql);
        std::vector<const ImportField*> stored;
        for (const ImportField& f : fields)
            if (!helper_column(f.code)) stored.push_back(&f);
        while (q.executeStep()) {
            Known k;
            k.id = q.getColumn(0).getInt64();
            for (int i = 0; i < static_cast<int>(stored.size()); ++i)
                k.values.insert(stored[static_cast<size_t>(i)]->code,
                                stored_form(q.getColumn(i + 1), stored[static_cast<size_t>(i)]->type));
            add_known(kind, std::move(k));
        }
    }

    static std::string select_sql(DataKind kind) {
        QStringList columns{QStringLiteral("id")};
        for (const ImportField& f : import_fields(kind))
            if (!helper_column(f.code)) columns << f.code;
        return QStringLiteral("SELECT %1 FROM %2 ORDER BY id")
            .arg(columns.join(QStringLiteral(", ")), QString::fromLatin1(stored_table(kind)))
            .toStdString();
    }

    void load(SQLite::Database& db) {
        for (int k = 0; k < KIND_COUNT; ++k) {
            const auto kind = static_cast<DataKind>(k);
            if (kind == DataKind::RentPeriods) {
                // Made by the import when it writes periods; NOT NULL as
                // the schema makes them.
                not_null_[k] = {"contract_id", "period_number", "start_date", "end_date", "monthly_rent"};
                if (!table_exists(db, "contract_rent_periods")) continue;
            }
            SQLite::Statement info(db, "SELECT name, \"notnull\" FROM pragma_table_info(?)");
            info.bind(1, stored_table(kind));
            while (info.executeStep())
                if (info.getColumn(1).getInt() != 0) not_null_[k].insert(column_text(info.getColumn(0)));
            load_kind(db, kind, select_sql(kind));
        }
    }

    // The key says which known record a row may be; the fields outside it then decide between same
    // and conflicting. Texts are trimmed and case-folded. The separator keeps neighbouring parts
    // apart: without it, property 1 with tenant 23 and property 12 with tenant 3 would both begin
    // with 123. References must be resolved before this is called, as the key holds record ids and
    // not the file's.
    QString key_of(DataKind kind, const QVariantMap& v) const {
        const auto text = [&](const char* c) { return norm(v.value(QString::fromLatin1(c)).toString()); };
        const auto number = [&](const char* c) { return QString::number(v.value(QString::fromLatin1(c)).toLongLong()); };
        const QChar sep(0x1F);
        switch (kind) {
        case DataKind::Properties: return text("code");
        case DataKind::Tenants:
            // The tax number alone identifies a tenant who has one; the names serve only without
            // it. The prefixes keep a name made of digits from meeting a tax number.
            return text("tax_number").isEmpty() ? QStringLiteral("n:") + text("full_name") + sep + text("company_name")
                                                : QStringLiteral("t:") + text("tax_number");
        case DataKind::Contracts: return number("property_id") + sep + number("tenant_id") + sep + text("start_date");
        case DataKind::RentPeriods: return number("contract_id") + sep + number("period_number");
        case DataKind::Payments:
            // The month is parsed and written again so that different spellings of one month give
            // one key.
            return number("contract_id") + sep + text("payment_date") + sep +
                   money_key(v.value(QStringLiteral("amount")).toDouble()) + sep +
                   month_text(parse_month(v.value(QStringLiteral("payment_month")).toString()));
        case DataKind::Expenses:
            return number("property_id") + sep + text("expense_date") + sep + text("category") + sep +
                   money_key(v.value(QStringLiteral("amount")).toDouble());
        default: return {};
        }
    }

    // Kinds whose key names one record in a landlord's sheet: a second row
    // of the key is the same record again. Payments and expenses may repeat
    // (two equal payments are two payments): the n-th such row matches the
    // n-th record. The export's own rows carry their ids, so there the n-th
    // row of a key always matches the n-th record: two tenants of one name
    // stay two, and the file imported again matches each to its own.
    static bool unique_key(DataKind kind, bool has_file_id) {
        if (kind == DataKind::Properties) return true;  // the code is unique in the database
        if (has_file_id) return false;
        return kind == DataKind::Tenants || kind == DataKind::Contracts || kind == DataKind::RentPeriods;
    }

    // Enters a record in each lookup its kind needs. The index for by_key_ is taken before the
    // push_back at the end, so it is the position the record is about to get. When two properties
    // or two tenants share a text, insert replaces the earlier entry and the one added last is
    // found.
    void add_known(DataKind kind, Known k) {
        const int ki = kind_index(kind);
        if (k.id > 0) used_ids_[ki].insert(k.id);
        const QString key = key_of(kind, k.values);
        by_key_[ki][key].push_back(known_[ki].size());
        const auto& v = k.values;
        if (kind == DataKind::Properties) {
            for (const char* c : {"address", "atak_code", "code"})
                if (const QString t = norm(v.value(QString::fromLatin1(c)).toString()); !t.isEmpty())
                    property_by_text_.insert(t, k.id);
        } else if (kind == DataKind::Tenants) {
            for (const char* c : {"company_name", "full_name", "tax_number"})
                if (const QString t = norm(v.value(QString::fromLatin1(c)).toString()); !t.isEmpty())
                    tenant_by_text_.insert(t, k.id);
        } else if (kind == DataKind::Contracts) {
            const QDate start = parse_stored_date(v.value(QStringLiteral("start_date")).toString());
            const QDate end = parse_stored_date(v.value(QStringLiteral("end_date")).toString());
            contracts_.push_back({k.id, v.value(QStringLiteral("property_id")).toLongLong(),
                                  v.value(QStringLiteral("tenant_id")).toLongLong(), start, contract_months(start, end)});
        }
        known_[ki].push_back(std::move(k));
    }

    static void refuse(PreviewRow& row, const QString& reason, const QString& detail = {}, bool heading = false) {
        row.outcome = RowOutcome::Refused;
        row.reason = reason;
        row.detail = detail;
        row.detail_is_heading = heading;
    }

    // The contract that owes the month, of the property (and the tenant
    // when given); the latest one starting when several do. A month outside
    // every contract is not guessed: a payment of years before the present
    // lease may well belong to a former one not yet entered.
    std::optional<qint64> find_contract(qint64 property, std::optional<qint64> tenant, const QDate& month) const {
        std::optional<qint64> best;
        QDate best_start;
        for (const ContractSpan& c : contracts_) {
            if (c.property_id != property || (tenant && c.tenant_id != *tenant)) continue;
            if (!c.months.contains(month)) continue;
            if (!best || c.start > best_start) {
                best = c.id;
                best_start = c.start;
            }
        }
        return best;
    }

    // Takes a row through fixed stages, and a refusal at one of them ends it: collect the filled
    // cells by field, convert them, resolve references, check and default, then match by key. Rows
    // of an own file skip the checks, so that what the program stored comes back unchanged. Only a
    // row that passed the earlier stages may enter the plan and the lookups, or later rows would
    // refer to a record that is never written.
    void read_row(const ImportTable& t, const QVariantList& cells, PreviewRow& row) {
        const DataKind kind = t.kind;
        const int ki = kind_index(kind);
        const auto& fields = import_fields(kind);
        QHash<QString, QVariant> raw;
        for (qsizetype c = 0; c < cells.size() && c < t.mapping.size(); ++c) {
            const QString& code = t.mapping.at(c);
            if (code.isEmpty() || cells.at(c).isNull()) continue;
            // Blank texts are dropped like nulls, so a field is in raw only when its cell holds
            // something; the missing-field test and the comparison below both rely on this.
            if (cells.at(c).typeId() == QMetaType::QString && cells.at(c).toString().trimmed().isEmpty()) continue;
            if (!raw.contains(code)) raw.insert(code, cells.at(c));
        }
        if (raw.isEmpty()) {
            refuse(row, QStringLiteral("Η γραμμή δεν έχει τιμές στις στήλες που εισάγονται."));
            return;
        }
        QVariantMap values;
        QHash<QString, QString> helpers;
        std::optional<qint64> file_id;
        for (const ImportField& f : fields) {
            const auto it = raw.constFind(f.code);
            if (it == raw.constEnd()) {
                if (t.own_file) {
                    // An empty cell of the export: an empty text, or the
                    // column's NULL where the table allows one (never its
                    // default, which would change what was stored).
                    if (!helper_column(f.code) && f.code != u"id" && t.mapping.contains(f.code)) {
                        if (!not_null_[ki].contains(f.code)) values.insert(f.code, QVariant());
                        else if (f.type == ValueType::Text || f.type == ValueType::Date || f.type == ValueType::Month)
                            values.insert(f.code, QString());
                        else values.insert(f.code, 0);
                    }
                    continue;
                }
                // A tenant may be given by company name alone; check_and_default then fills
                // full_name with an empty text.
                const bool derived = (kind == DataKind::Payments && f.code == u"payment_month") ||
                                     (f.code == u"contract_id" && kind == DataKind::Payments) ||
                                     (f.code == u"full_name" && raw.contains(QStringLiteral("company_name")));
                if (f.required && !derived) {
                    refuse(row, QStringLiteral("Λείπει υποχρεωτικό πεδίο:"), f.heading, true);
                    return;
                }
                continue;
            }
            const QVariant& cell = *it;
            if (helper_column(f.code)) {
                helpers.insert(f.code, cell_text(cell));
                continue;
            }
            QVariant value;
            if (t.own_file) {
                // The program's own records come back exactly as it kept
                // them, even a value that its forms would not accept now.
                value = stored_value(cell, f.type);
                if (f.code == u"id") file_id = value.toLongLong();
                else values.insert(f.code, value);
                continue;
            }
            switch (f.type) {
            case ValueType::Text: {
                QString text = cell_text(cell);
                // Display words are turned back into the stored codes, but only in fields that
                // hold codes. A note or a name that happens to equal such a word stays as typed.
                if (const auto code = DISPLAY_TO_CANONICAL.constFind(text);
                    code != DISPLAY_TO_CANONICAL.constEnd() &&
                    (f.code == u"property_type" || f.code == u"status" || f.code == u"payment_method" ||
                     f.code == u"payment_type" || f.code == u"increase_type"))
                    text = *code;
                value = text;
                break;
            }
            case ValueType::Integer: {
                bool ok = false;
                const double n = cell.typeId() == QMetaType::Double ? cell.toDouble()
                                                                    : cell_text(cell).toDouble(&ok);
                if (cell.typeId() == QMetaType::Double) ok = std::isfinite(n);
                // Refuses instead of rounding: 12.5 is turned away, while 12 and 12.0 both give
                // 12. The size limit keeps the cast to qint64 in range.
                if (!ok || n != std::floor(n) || std::fabs(n) > 9e15) {
                    refuse(row, QStringLiteral("Η τιμή δεν διαβάστηκε:"), f.heading, true);
                    return;
                }
                value = static_cast<qint64>(n);
                break;
            }
            case ValueType::Number:
            case ValueType::Money: {
                std::optional<double> n;
                if (f.type == ValueType::Money) n = import_money(cell);
                else if (cell.typeId() == QMetaType::Double) n = cell.toDouble();
                else n = parse_money(cell_text(cell));
                if (!n) {
                    refuse(row, QStringLiteral("Το ποσό δεν διαβάστηκε:"), cell_text(cell));
                    return;
                }
                value = *n;
                break;
            }
            case ValueType::Date: {
                const QDate d = import_date(cell);
                if (!d.isValid()) {
                    refuse(row, QStringLiteral("Η ημερομηνία δεν διαβάστηκε:"), cell_text(cell));
                    return;
                }
                value = date_text(d);
                break;
            }
            case ValueType::Month: {
                // A month cell may hold a real date, a month text or, failing those, a full date,
                // of which month_text keeps the month and year.
                QDate m = cell.typeId() == QMetaType::QDate ? cell.toDate() : parse_month(cell_text(cell));
                if (!m.isValid()) m = import_date(cell);
                if (!m.isValid()) {
                    if (t.own_file) {  // kept as the program stored it
                        value = cell_text(cell);
                        break;
                    }
                    refuse(row, QStringLiteral("Ο μήνας δεν διαβάστηκε:"), cell_text(cell));
                    return;
                }
                value = month_text(m);
                break;
            }
            }
            if (f.code == u"id") file_id = value.toLongLong();
            else values.insert(f.code, value);
        }
        // Replaces the file's ids by record ids, so it must come before the key. The defaults must
        // be in place as well: a payment without a month gets its date's month, and only then does
        // its key equal that of the same payment imported earlier.
        if (!resolve_references(t, kind, values, helpers, row)) return;
        if (!t.own_file && !check_and_default(kind, values, row)) return;

        // Same, conflicting or new.
        const QString key = key_of(kind, values);
        // Counts the row even if it turns out new. Take one stored payment and three equal rows in
        // the file: the first has occurrence 0 and matches it; the second has 1, finds only one
        // record and is new; adding it makes two, so the third has 2 and is new as well. Once
        // these are written, importing the file again matches all three.
        const int occurrence = occurrences_[ki][key]++;
        const auto found = by_key_[ki].constFind(key);
        const Known* match = nullptr;
        if (found != by_key_[ki].constEnd() && !found->empty()) {
            if (unique_key(kind, file_id.has_value())) match = &known_[ki][found->front()];
            else if (occurrence < static_cast<int>(found->size()))
                match = &known_[ki][(*found)[static_cast<size_t>(occurrence)]];
            // Two rows of one file under different ids are two records the
            // file adds (two tenants may share a name), not one twice.
            if (match && match->file_id && file_id && *match->file_id != *file_id) match = nullptr;
        }
        // match points into known_, which add_known can reallocate, so its use ends with the
        // return of this block.
        if (match) {
            // Only fields with a filled cell are compared, so neither an empty cell nor a value
            // supplied as a default can cause a conflict. The first difference ends the search and
            // is the one reported.
            for (const ImportField& f : fields) {
                if (f.code == u"id" || helper_column(f.code) || !values.contains(f.code) ||
                    !raw.contains(f.code))
                    continue;
                if (!same_value(values.value(f.code), match->values.value(f.code), f.type)) {
                    row.outcome = RowOutcome::Conflicting;
                    row.reason = QStringLiteral("Υπάρχει ήδη με άλλη τιμή στο πεδίο:");
                    row.detail = f.heading;
                    row.detail_is_heading = true;
                    break;
                }
            }
            if (row.outcome != RowOutcome::Conflicting) row.outcome = RowOutcome::Same;
            // Later rows that use the file's id now lead to the known record: if the file's
            // contract 7 is stored as 3, its payments are attached to 3. This holds for a
            // conflicting row too, whose own differences are not written.
            if (file_id) file_ids_[ki].insert(*file_id, match->id);
            return;
        }
        row.outcome = RowOutcome::New;
        PendingRecord record;
        // The file's id is kept only if it is free in the database and in the plan. If the file's
        // tenant 3 is new but another tenant already has id 3, the database will number it, and
        // file_ids_ still leads the file's contracts from 3 to the right record.
        if (file_id && *file_id > 0 && !used_ids_[ki].contains(*file_id)) record.explicit_id = *file_id;
        record.values = values;
        auto& list = plan_->records[ki];
        // Taken before the push_back: the first record of a list gets -1, the second -2. Starting
        // at -1 keeps 0 free, as 0 stands for no tenant.
        const qint64 pending_id = -static_cast<qint64>(list.size()) - 1;
        if (record.explicit_id) used_ids_[ki].insert(*record.explicit_id);
        list.push_back(std::move(record));
        if (file_id) file_ids_[ki].insert(*file_id, pending_id);
        add_known(kind, {pending_id, values, file_id});
    }

    std::optional<qint64> property_ref(const QVariantMap& values, const QHash<QString, QString>& helpers,
                                       PreviewRow& row) {
        const int pi = kind_index(DataKind::Properties);
        // An id in the file is the file's own numbering, so it is looked up among the ids seen in
        // this run and not used as a database id. If that finds nothing, the property's code,
        // address or ATAK code decides instead.
        if (values.contains(QStringLiteral("property_id"))) {
            const auto it = file_ids_[pi].constFind(values.value(QStringLiteral("property_id")).toLongLong());
            if (it != file_ids_[pi].constEnd()) return *it;
        }
        const QString text = helpers.value(QStringLiteral("property_code"));
        if (!text.isEmpty()) {
            const auto it = property_by_text_.constFind(norm(text));
            if (it != property_by_text_.constEnd()) return *it;
            refuse(row, QStringLiteral("Το ακίνητο δεν βρέθηκε:"), text);
            return std::nullopt;
        }
        refuse(row, QStringLiteral("Λείπει υποχρεωτικό πεδίο:"), QStringLiteral("Ακίνητο"), true);
        return std::nullopt;
    }

    // nullopt with the row refused; a value of 0 when no tenant was named
    // and none is required.
    std::optional<qint64> tenant_ref(const QVariantMap& values, const QHash<QString, QString>& helpers,
                                     PreviewRow& row, bool required) {
        const int ti = kind_index(DataKind::Tenants);
        if (values.contains(QStringLiteral("tenant_id"))) {
            const auto it = file_ids_[ti].constFind(values.value(QStringLiteral("tenant_id")).toLongLong());
            if (it != file_ids_[ti].constEnd()) return *it;
        }
        const QString text = helpers.value(QStringLiteral("tenant_name"));
        if (!text.isEmpty()) {
            const auto it = tenant_by_text_.constFind(norm(text));
            if (it != tenant_by_text_.constEnd()) return *it;
            refuse(row, QStringLiteral("Ο ενοικιαστής δεν βρέθηκε:"), text);
            return std::nullopt;
        }
        if (!required) return 0;
        refuse(row, QStringLiteral("Λείπει υποχρεωτικό πεδίο:"), QStringLiteral("Ενοικιαστής"), true);
        return std::nullopt;
    }

    // Contracts and expenses get a property, and contracts a tenant as well, by id or by text.
    // Rent periods and payments get a contract by the file's id, or a payment without one through
    // property, tenant and month. On success values holds record ids, negative ones for records
    // still in the plan; on false the row has already been refused with its reason.
    bool resolve_references(const ImportTable& t, DataKind kind, QVariantMap& values,
                            const QHash<QString, QString>& helpers, PreviewRow& row) {
        if (kind == DataKind::Contracts) {
            const auto p = property_ref(values, helpers, row);
            if (!p) return false;
            const auto tenant = tenant_ref(values, helpers, row, true);
            if (!tenant) return false;
            values.insert(QStringLiteral("property_id"), *p);
            values.insert(QStringLiteral("tenant_id"), *tenant);
        } else if (kind == DataKind::Expenses) {
            const auto p = property_ref(values, helpers, row);
            if (!p) return false;
            values.insert(QStringLiteral("property_id"), *p);
        } else if (kind == DataKind::RentPeriods || kind == DataKind::Payments) {
            const int ci = kind_index(DataKind::Contracts);
            if (values.contains(QStringLiteral("contract_id"))) {
                const auto it = file_ids_[ci].constFind(values.value(QStringLiteral("contract_id")).toLongLong());
                if (it != file_ids_[ci].constEnd()) {
                    values.insert(QStringLiteral("contract_id"), *it);
                    return true;
                }
                // In an own file the id is the exact link, so an unknown one is refused rather
                // than replaced by a contract found by month. Rent periods have no other link at
                // all.
                if (t.own_file || kind == DataKind::RentPeriods) {
                    refuse(row, QStringLiteral("Το συμβόλαιο δεν βρέθηκε:"),
                           values.value(QStringLiteral("contract_id")).toString());
                    return false;
                }
            }
            const auto p = property_ref(values, helpers, row);
            if (!p) return false;
            const auto tenant = tenant_ref(values, helpers, row, false);
            if (!tenant) return false;
            // Without a readable month the payment counts for the month of its date.
            QDate month = parse_month(values.value(QStringLiteral("payment_month")).toString());
            if (!month.isValid()) month = add_months(parse_stored_date(values.value(QStringLiteral("payment_date")).toString()), 0);
            // Only 0 means that no tenant was named. A tenant that the file adds has a negative
            // number, which is still true here and narrows the search.
            const auto contract = find_contract(*p, *tenant ? std::optional<qint64>(*tenant) : std::nullopt, month);
            if (!contract) {
                refuse(row, QStringLiteral("Δεν βρέθηκε συμβόλαιο του ακινήτου για τον μήνα:"), month_text(month));
                return false;
            }
            values.insert(QStringLiteral("contract_id"), *contract);
        }
        return true;
    }

    // Checks and defaults for files of other programs. set_default fills only a field that is not
    // there, so it leaves given values alone. The limits differ by kind: rents and expenses may be
    // 0 but not negative, a payment must be above 0, and a contract or period may start and end on
    // the same day. Properties and tenants are not refused here.
    static bool check_and_default(DataKind kind, QVariantMap& v, PreviewRow& row) {
        const auto set_default = [&](const char* c, const QVariant& d) {
            if (!v.contains(QString::fromLatin1(c))) v.insert(QString::fromLatin1(c), d);
        };
        const auto date = [&](const char* c) { return parse_stored_date(v.value(QString::fromLatin1(c)).toString()); };
        switch (kind) {
        case DataKind::Properties:
            set_default("property_type", QStringLiteral("other"));
            set_default("address", QString());
            set_default("status", QStringLiteral("available"));
            break;
        case DataKind::Tenants:
            set_default("full_name", QString());
            break;
        case DataKind::Contracts:
        case DataKind::RentPeriods:
            if (date("end_date") < date("start_date")) {
                refuse(row, QStringLiteral("Η λήξη είναι πριν από την έναρξη."));
                return false;
            }
            if (v.value(QStringLiteral("monthly_rent")).toDouble() < 0) {
                refuse(row, QStringLiteral("Το ποσό δεν μπορεί να είναι αρνητικό."));
                return false;
            }
            break;
        case DataKind::Payments:
            if (v.value(QStringLiteral("amount")).toDouble() <= 0) {
                refuse(row, QStringLiteral("Το ποσό πρέπει να είναι θετικό."));
                return false;
            }
            set_default("payment_month", month_text(date("payment_date")));
            set_default("payment_type", QStringLiteral("rent"));
            break;
        case DataKind::Expenses:
            if (v.value(QStringLiteral("amount")).toDouble() < 0) {
                refuse(row, QStringLiteral("Το ποσό δεν μπορεί να είναι αρνητικό."));
                return false;
            }
            set_default("category", QStringLiteral("Λοιπά"));
            break;
        default: break;
        }
        return true;
    }
};

}  // namespace

// Adds no records. The connection and the lookups end with this call; what remains is the preview
// with its plan, which rests on the database as it was at this moment.
ImportPreview preview_import(const std::vector<ImportTable>& tables, const ImportProgress& progress) {
    ImportPreview preview;
    SQLite::Database db = get_connection();
    Previewer previewer(db);
    previewer.run(tables, progress, preview);
    return preview;
}

// ---- Writing ---------------------------------------------------------------

ImportResult apply_import(const ImportPreview& preview, const ImportProgress& progress) {
    ImportResult result;
    if (!preview.plan) return result;
    qint64 total = 0;
    for (const auto& list : preview.plan->records) total += static_cast<qint64>(list.size());
    if (total == 0) return result;
    // The backup comes before the transaction begins, so it holds the state before the import.
    result.backup_path = create_backup(get_backups_folder());

    SQLite::Database db = get_connection();
    WriteTransaction tx(db);
    if (!preview.plan->records[kind_index(DataKind::RentPeriods)].empty()) create_contract_side_tables(db);
    // The id each record got, at the same index as in the plan, so that a negative reference can
    // be looked up.
    std::array<std::vector<qint64>, KIND_COUNT> written_ids;
    // One prepared insert per kind and set of columns, as rows may leave out fields they have no
    // value for, and the table's own defaults then apply. Rows with the same columns reuse the
    // statement and only bind new values.
    QHash<QString, std::shared_ptr<SQLite::Statement>> statements;
    int written = 0;
    for (int k = 0; k < KIND_COUNT; ++k) {
        const auto kind = static_cast<DataKind>(k);
        const auto& list = preview.plan->records[k];
        written_ids[k].assign(list.size(), 0);
        // Rows that keep their file's id go first: a row numbered by the
        // database then never takes an id that a later row keeps.
        std::vector<size_t> order;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].explicit_id) order.push_back(i);
        for (size_t i = 0; i < list.size(); ++i)
            if (!list[i].explicit_id) order.push_back(i);
        for (const size_t i : order) {
            const PendingRecord& record = list[i];
            // keys() and the loop that binds below both run in the map's key order, so names and
            // values line up; the id is put first in both.
            QStringList columns = record.values.keys();
            if (record.explicit_id) columns.prepend(QStringLiteral("id"));
            const QString signature = QString::number(k) + u':' + columns.join(u',');
            auto& statement = statements[signature];
            if (!statement) {
                QStringList marks;
                for (qsizetype c = 0; c < columns.size(); ++c) marks << QStringLiteral("?");
                statement = std::make_shared<SQLite::Statement>(
                    db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(QString::fromLatin1(stored_table(kind)), columns.join(u','), marks.join(u','))
                            .toStdString());
            }
            statement->reset();
            int index = 1;
            if (record.explicit_id) statement->bind(index++, static_cast<int64_t>(*record.explicit_id));
            for (auto it = record.values.constBegin(); it != record.values.constEnd(); ++it) {
                QVariant value = it.value();
                // A negative value in a reference column is a place in the plan: -1 is index 0, -3
                // is index 2. The target's kind comes earlier in the writing order, so its ids are
                // complete by now. Other columns are left alone, as a negative number there is a
                // plain value.
                if (const auto target = reference_kind(it.key()); target && value.toLongLong() < 0)
                    value = written_ids[kind_index(*target)][static_cast<size_t>(-value.toLongLong() - 1)];
                bind_variant(*statement, index++, value);
            }
            statement->exec();
            written_ids[k][i] = record.explicit_id ? *record.explicit_id : db.getLastInsertRowid();
            ++written;
            if (write_hook()) write_hook()(written);
            // Asked after each 500 rows. The exception skips the commit below.
            if (progress && (written % 500) == 0 && !progress(written, total)) throw ImportCancelled();
        }
    }
    statements.clear();
    tx.commit();
    if (progress) progress(total, total);
    result.written = written;
    return result;
}
