#include "app/tax_year_pdf.h"

#include "app/pdf_writer.h"
#include "core/colors.h"
#include "core/expense_records.h"
#include "database/money.h"

#include <QTemporaryDir>

namespace {

// The whole document is one table below the title, so the writer lays it out
// row by row however many properties there are: six columns between the
// 15 mm margins of a portrait page (180 mm), each property a group of rows.
const QList<double> COLUMN_WIDTHS = {60, 24, 24, 24, 24, 24};

enum class RowKind { Heading, Labels, Values, TenancyHeading, Tenancy, Attention };

class Rows {
public:
    void add(RowKind kind, QStringList cells) {
        while (cells.size() < COLUMN_WIDTHS.size()) cells << QString();
        const int row = static_cast<int>(table_.rows.size());
        table_.rows.append(std::move(cells));
        switch (kind) {
        case RowKind::Heading: backgrounds_ << QColor(DOCUMENT_COLORS.amount_box); heading_rows_ << row; break;
        case RowKind::Labels:
        case RowKind::TenancyHeading: backgrounds_ << QColor(DOCUMENT_COLORS.alternate_row); break;
        case RowKind::Values:
        case RowKind::Tenancy: backgrounds_ << QColor(Qt::white); break;
        case RowKind::Attention:
            backgrounds_ << QColor(Qt::white);
            if (first_attention_row_ < 0) first_attention_row_ = row;
            break;
        }
    }

    PdfTable table(const QString& font) {
        table_.column_widths_mm = COLUMN_WIDTHS;
        table_.alignment = Qt::AlignHCenter;
        const PdfCellRange all = PdfCellRange::all();
        table_.style = {
            pdf_font(all, font, 7.5),
            pdf_valign(all, Qt::AlignTop),
            pdf_top_padding(all, 1.5),
            pdf_bottom_padding(all, 1.5),
            pdf_left_padding(all, 4),
            pdf_right_padding(all, 4),
            // The list of what to check reads as a list: no empty boxes
            // beside its sentences.
            pdf_grid(PdfCellRange{0, 0, -1, first_attention_row_ < 0 ? -1 : first_attention_row_ - 1}, 0.25,
                     QColor(DOCUMENT_COLORS.grid)),
            pdf_row_backgrounds(all, backgrounds_),
        };
        // A command per heading row only: the writer looks every command up
        // for every cell.
        for (int row : heading_rows_) table_.style.append(pdf_font(PdfCellRange::cell(0, row), font, 8.5, true));
        return table_;
    }

private:
    PdfTable table_;
    QList<QColor> backgrounds_;
    QList<int> heading_rows_;
    int first_attention_row_ = -1;
};

QString tax_year_money(double value, const QString& symbol) { return format_money(value, symbol); }

QString or_dash(const QString& text) { return text.trimmed().isEmpty() ? QStringLiteral("-") : text; }

// The property's line: its label, type, registry numbers and square metres.
QStringList heading_cells(const TaxYearPropertyRecord& p, bool greek_fields) {
    QStringList cells = {property_choice_label(p.code, p.address), tax_year_property_type_text(p.property_type)};
    // Each caption above its value: the registry numbers are long digit runs.
    if (greek_fields) cells << QStringLiteral("ΑΤΑΚ\n") + or_dash(p.atak_code) << QStringLiteral("ΚΑΕΚ\n") + or_dash(p.kaek_code);
    cells << QStringLiteral("Τ.μ.\n") + (p.square_meters ? format_amount(*p.square_meters) : QStringLiteral("-"));
    return cells;
}

// The categories with an amount, one per line (every category for the totals).
QString category_lines(const TaxYearFigures& f, const QString& symbol, bool every) {
    QStringList lines;
    for (int i = 0; i < TAX_YEAR_CATEGORY_COUNT; ++i)
        if (every || f.expenses[i] != 0.0) lines << EXPENSE_CATEGORIES.at(i) + QStringLiteral(": ") + tax_year_money(f.expenses[i], symbol);
    return lines.isEmpty() ? QStringLiteral("-") : lines.join(u'\n');
}

void add_figures(Rows& rows, const TaxYearFigures& f, const QString& symbol, bool every_category) {
    rows.add(RowKind::Labels, {"Μήνες μίσθωσης", "Μίσθωμα έτους", "Ψηφιακό τέλος", "Σύνολο χρεώσεων",
                               "Εισπράξεις εντός έτους", "Εισπράξεις για το έτος"});
    rows.add(RowKind::Values, {QString::number(f.months_let), tax_year_money(f.rent_charged, symbol), tax_year_money(f.duty_charged, symbol),
                               tax_year_money(f.total_charged, symbol), tax_year_money(f.received_in_year, symbol),
                               tax_year_money(f.received_for_year, symbol)});
    rows.add(RowKind::Labels, {"Έξοδα ανά κατηγορία", "Σύνολο εξόδων", "Καθαρό ταμειακό", "Ανοιχτό στο τέλος έτους"});
    rows.add(RowKind::Values, {category_lines(f, symbol, every_category), tax_year_money(f.expenses_total, symbol),
                               tax_year_money(f.net_cash, symbol), tax_year_money(f.open_at_year_end, symbol)});
}

void add_tenancies(Rows& rows, const TaxYearProperty& p) {
    if (p.tenancies.empty()) return;
    rows.add(RowKind::TenancyHeading, {"Ενοικιαστής", "Εταιρεία", "ΑΦΜ", "Πρώτος μήνας", "Τελευταίος μήνας", "Μήνες"});
    for (const TaxYearTenancy& t : p.tenancies)
        rows.add(RowKind::Tenancy, {QStringLiteral("%1 (#%2)").arg(t.name).arg(t.contract_id), t.company, t.tax_number,
                                    tax_year_month_text(t.first_month), tax_year_month_text(t.last_month),
                                    QString::number(t.months)});
}

}  // namespace

ReportFileResult create_tax_year_pdf(const TaxYearSummary& summary, const QString& path,
                                     const TaxYearProgress& progress, int* page_count) {
    const QString font = register_greek_pdf_font();
    const QString& symbol = summary.currency_symbol;
    const int total = static_cast<int>(summary.properties.size());

    Rows rows;
    int done = 0;
    for (const TaxYearProperty& p : summary.properties) {
        rows.add(RowKind::Heading, heading_cells(p.property, summary.greek_fields));
        add_figures(rows, p.figures, symbol, false);
        add_tenancies(rows, p);
        // Laying the pages out below takes most of the time; the blocks are
        // counted as the first half of the work.
        if (progress && ++done % 50 == 0 && !progress(done / 2, total))
            return ReportFileResult::failure(TAX_YEAR_CANCELLED_TEXT);
    }
    // The totals, with every category, and what to check before filing.
    rows.add(RowKind::Heading, {QStringLiteral("Σύνολα (%1 ακίνητα)").arg(total)});
    add_figures(rows, summary.totals, symbol, true);
    rows.add(RowKind::Heading, {QStringLiteral("Προς έλεγχο πριν την υποβολή")});
    if (summary.attention.empty()) rows.add(RowKind::Attention, {QStringLiteral("Τίποτα.")});
    for (const TaxYearAttention& item : summary.attention)
        rows.add(RowKind::Attention, {tax_year_attention_plain_text(item)});

    const std::vector<PdfElement> elements = {
        PdfParagraph{TAX_YEAR_TITLE + QStringLiteral(" %1").arg(summary.year), pdf_title_style(font)},
        PdfParagraph{QStringLiteral("Φορολογικό έτος: %1 · Ακίνητα: %2").arg(summary.year).arg(total),
                     pdf_body_style(font)},
        PdfSpacer{4},
        rows.table(font),
    };

    QTemporaryDir work;
    if (!work.isValid()) return ReportFileResult::failure(work.errorString());
    const QString written = work.filePath(QStringLiteral("tax_year.pdf"));
    const PdfResult built = PdfDocument(written, PdfOrientation::Portrait, PdfMargins::all(15)).build(elements);
    if (!built) return ReportFileResult::failure(built.error);
    if (progress && !progress(total, total)) return ReportFileResult::failure(TAX_YEAR_CANCELLED_TEXT);
    if (page_count) *page_count = built.page_count;
    return move_into_place(written, path);
}
