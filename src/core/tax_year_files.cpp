/*
 * Lays out a computed year summary as column titles with matching value rows, and writes those
 * rows to a two-sheet workbook. Titles and values come from separate functions and meet only by
 * position, so the two must be changed together and called with the same greek_fields flag. The
 * export passes the rows through one SheetWriter per sheet into a temporary folder, and uses the
 * destination path only in its last step, once the workbook has closed without error and the
 * progress callback has not cancelled.
 */
#include "core/tax_year_files.h"

#include "core/expense_records.h"
#include "core/translation.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <xlsxwriter.h>

namespace {

const QString TOTALS_TEXT = QStringLiteral("Σύνολα");

// Six titles, the categories and three closing titles, in the order append_figures() writes the
// values. EXPENSE_CATEGORIES must hold as many names as the expenses array has amounts, seven, or
// the last three figures land under the wrong titles.
QStringList figure_columns() {
    QStringList columns = {"Μήνες μίσθωσης", "Μίσθωμα έτους", "Ψηφιακό τέλος", "Σύνολο χρεώσεων",
                           "Εισπράξεις εντός έτους", "Εισπράξεις για το έτος"};
    columns += EXPENSE_CATEGORIES;
    columns += QStringList{"Σύνολο εξόδων", "Καθαρό ταμειακό", "Ανοιχτό στο τέλος έτους"};
    return columns;
}

void append_figures(QVariantList& values, const TaxYearFigures& f) {
    values << f.months_let << f.rent_charged << f.duty_charged << f.total_charged << f.received_in_year
           << f.received_for_year;
    for (double amount : f.expenses) values << amount;
    values << f.expenses_total << f.net_cash << f.open_at_year_end;
}

}  // namespace

QStringList tax_year_property_columns(bool greek_fields) {
    QStringList columns = {"Κωδικός", "Διεύθυνση", "Τύπος"};
    // The same flag adds two titles here and two cells in the value functions: with it on, the
    // figures start at the seventh column, otherwise at the fifth.
    if (greek_fields) columns += QStringList{"ΑΤΑΚ", "ΚΑΕΚ"};
    columns += "Τ.μ.";
    return columns + figure_columns();
}

QVariantList tax_year_property_values(const TaxYearProperty& property, bool greek_fields) {
    const TaxYearPropertyRecord& p = property.property;
    QVariantList values = {p.code, p.address, tax_year_property_type_text(p.property_type)};
    if (greek_fields) values << p.atak_code << p.kaek_code;
    // An unknown area still takes a cell, as an invalid QVariant; leaving it out would shift the
    // figures one column to the left.
    values << (p.square_meters ? QVariant(*p.square_meters) : QVariant());
    append_figures(values, property.figures);
    return values;
}

QVariantList tax_year_totals_values(const TaxYearFigures& totals, bool greek_fields) {
    QVariantList values = {TOTALS_TEXT, QString(), QString()};
    if (greek_fields) values << QString() << QString();
    values << QVariant();
    append_figures(values, totals);
    return values;
}

QStringList tax_year_tenancy_columns() {
    return {"Κωδικός", "Διεύθυνση", "Συμφωνητικό", "Ενοικιαστής", "Εταιρεία", "ΑΦΜ", "Πρώτος μήνας",
            "Τελευταίος μήνας", "Μήνες"};
}

QVariantList tax_year_tenancy_values(const TaxYearProperty& property, const TaxYearTenancy& t) {
    return {property.property.code, property.property.address, t.contract_id, t.name, t.company, t.tax_number,
            tax_year_month_text(t.first_month), tax_year_month_text(t.last_month), t.months};
}

bool tax_year_money_column(const QString& title) {
    static const QStringList money = [] {
        QStringList columns = figure_columns();
        // Matched by text: if the title in figure_columns() changes and this one does not, the
        // month count is taken for money.
        columns.removeAll(QStringLiteral("Μήνες μίσθωσης"));
        return columns;
    }();
    return money.contains(title);
}

QString tax_year_property_type_text(const QString& code) {
    for (const CanonicalValue& value : CANONICAL_VALUES)
        if (value.code == code) return value.el;
    return code;
}

QString tax_year_file_name(int year) { return report_safe_filename(TAX_YEAR_TITLE + QStringLiteral(" %1").arg(year)); }

namespace {

// LongLong lets the qint64 contract id through as a number. Tax numbers, ATAK and KAEK are
// strings, so they are written as text and keep leading zeros.
bool is_sheet_number(const QVariant& value) {
    const int type = value.typeId();
    return type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong;
}

// The plain text of a value as the column widths measure it.
QString plain_text(const QVariant& value) {
    if (value.typeId() == QMetaType::Double) return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

// One sheet: the header row, the rows, the column widths from the longest
// text (at most 45), the header frozen and filtered.
class SheetWriter {
public:
    SheetWriter(lxw_worksheet* sheet, lxw_format* header, const QStringList& columns)
        : sheet_(sheet), widths_(columns.size(), 0) {
        for (int c = 0; c < columns.size(); ++c) {
            worksheet_write_string(sheet_, 0, static_cast<lxw_col_t>(c), columns.at(c).toUtf8().constData(), header);
            widths_[c] = columns.at(c).size();
        }
    }

    void row(const QVariantList& values, lxw_format* format = nullptr) {
        for (int c = 0; c < values.size() && c < widths_.size(); ++c) {
            const QVariant& value = values.at(c);
            const auto col = static_cast<lxw_col_t>(c);
            // Without a format an empty value leaves its cell unwritten; with one it gets a
            // formatted blank, so the totals row's style runs through its empty cells.
            if (is_sheet_number(value))
                worksheet_write_number(sheet_, next_, col, value.toDouble(), format);
            else if (const QString text = value.toString(); !text.isEmpty())
                worksheet_write_string(sheet_, next_, col, text.toUtf8().constData(), format);
            else if (format)
                worksheet_write_blank(sheet_, next_, col, format);
            widths_[c] = std::max(widths_[c], plain_text(value).size());
        }
        ++next_;
    }

    void skip_row() { ++next_; }
    lxw_row_t next_row() const { return next_; }

    // Widths, frozen header, and the filter over the header and `last_data_row`.
    void finish(lxw_row_t last_data_row) {
        for (int c = 0; c < widths_.size(); ++c)
            worksheet_set_column(sheet_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 std::min<double>(static_cast<double>(widths_[c]) + 3.0, 45.0), nullptr);
        worksheet_freeze_panes(sheet_, 1, 0);
        worksheet_autofilter(sheet_, 0, 0, last_data_row, static_cast<lxw_col_t>(widths_.size() - 1));
    }

private:
    lxw_worksheet* sheet_;
    QList<qsizetype> widths_;
    lxw_row_t next_ = 1;
};

}  // namespace

ReportFileResult write_tax_year_xlsx(const TaxYearSummary& summary, const QString& path,
                                     const TaxYearProgress& progress) {
    // Deleted with its contents when the function returns, so a failed or cancelled export leaves
    // no partial workbook behind.
    QTemporaryDir work;
    if (!work.isValid()) return ReportFileResult::failure(work.errorString());
    const QString written = work.filePath(QStringLiteral("tax_year.xlsx"));

    lxw_workbook* workbook = workbook_new(QFile::encodeName(written).constData());
    if (!workbook) return ReportFileResult::failure(QString::fromUtf8(lxw_strerror(LXW_ERROR_CREATING_XLSX_FILE)));
    lxw_format* header = add_report_xlsx_header_format(workbook);
    lxw_format* totals_format = workbook_add_format(workbook);
    format_set_bold(totals_format);

    int total_rows = static_cast<int>(summary.properties.size());
    for (const TaxYearProperty& p : summary.properties) total_rows += static_cast<int>(p.tenancies.size());
    int done = 0;
    // Asked every 100 rows: often enough for a bar that moves, rarely enough
    // to cost nothing.
    auto go_on = [&] {
        ++done;
        // With 250 rows the callback is asked at 100 and 200, as the count runs on across both
        // sheets. An absent callback means go on.
        return !progress || done % 100 != 0 || progress(done, total_rows);
    };
    bool cancelled = false;

    SheetWriter properties(workbook_add_worksheet(workbook, TAX_YEAR_PROPERTY_SHEET), header,
                           tax_year_property_columns(summary.greek_fields));
    for (const TaxYearProperty& p : summary.properties) {
        properties.row(tax_year_property_values(p, summary.greek_fields));
        if (!go_on()) { cancelled = true; break; }
    }
    // Taken before the gap and the totals are added: with three properties the data rows are 1 to
    // 3, the gap is 4 and the totals 5, so the filter ends at 3 and leaves the totals out. With no
    // properties it is 0, the header row.
    const lxw_row_t last_property_row = properties.next_row() - 1;
    properties.skip_row();
    properties.row(tax_year_totals_values(summary.totals, summary.greek_fields), totals_format);
    properties.finish(last_property_row);

    SheetWriter tenancies(workbook_add_worksheet(workbook, TAX_YEAR_TENANCY_SHEET), header,
                          tax_year_tenancy_columns());
    for (const TaxYearProperty& p : summary.properties) {
        // The inner break leaves only one property's tenancies, and a cancel on the first sheet
        // must stop this loop too. The sheet is still finished and the workbook closed, because
        // closing is what frees it.
        if (cancelled) break;
        for (const TaxYearTenancy& t : p.tenancies) {
            tenancies.row(tax_year_tenancy_values(p, t));
            if (!go_on()) { cancelled = true; break; }
        }
    }
    tenancies.finish(tenancies.next_row() - 1);

    const lxw_error closed = workbook_close(workbook);  // frees the workbook whatever the outcome
    if (cancelled) return ReportFileResult::failure(TAX_YEAR_CANCELLED_TEXT);
    if (closed != LXW_NO_ERROR) return ReportFileResult::failure(QString::fromUtf8(lxw_strerror(closed)));
    // Reports the full count, even for zero rows, and is the last chance to cancel before the
    // destination is touched.
    if (progress && !progress(total_rows, total_rows)) return ReportFileResult::failure(TAX_YEAR_CANCELLED_TEXT);
    return move_into_place(written, path);
}
