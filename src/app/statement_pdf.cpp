/*
 * Lays out a tenant's statement as a PDF: owner details, title, a block about the contract and
 * period, the table of months and payments, and a summary box. Table rows are sorted by kind while
 * they are added, and their indexes are used afterwards to style them. The document is first built
 * in a temporary folder and then moved to the requested path, so a failed build leaves a file
 * already there untouched. Problems come back in the PdfResult.
 */
#include "app/statement_pdf.h"

#include "core/colors.h"
#include "core/simple_receipt.h"
#include "database/clock.h"
#include "database/dates.h"
#include "database/money.h"
#include "database/settings.h"

#include <QTemporaryDir>

namespace {

constexpr double MARGIN_MM = 14;

// An absent value gives an empty cell, while a zero is still printed as an amount.
QString money_cell(const std::optional<double>& value, const QString& symbol) {
    return value ? format_money(*value, symbol) : QString();
}

}  // namespace

PdfResult write_statement_pdf(const Statement& statement, const StatementParties& parties, const QString& path) {
    const QString font = register_greek_pdf_font();
    const QString symbol = get_currency_symbol();
    const OwnerReceiptInfo owner = get_owner_receipt_info();
    std::vector<PdfElement> elements;
    // The owner's details head the page as on the receipts; none typed yet, none shown.
    if (!owner.name.isEmpty())
        elements.push_back(PdfParagraph{owner.name, pdf_paragraph_style(QStringLiteral("Brand"), font, 11, 13,
                                                                        QColor(DOCUMENT_COLORS.brand), 4)});
    const QString subtitle = owner_subtitle(owner);
    if (!subtitle.isEmpty())
        elements.push_back(PdfParagraph{subtitle, pdf_paragraph_style(QStringLiteral("OwnerSubtitle"), font, 9, 11,
                                                                      QColor(DOCUMENT_COLORS.muted), 4)});
    elements.push_back(PdfParagraph{STATEMENT_TITLE, pdf_title_style(font)});
    QStringList about;
    about << QStringLiteral("Ενοικιαστής: ") + (parties.tenant.isEmpty() ? QStringLiteral("—") : parties.tenant);
    about << QStringLiteral("Ακίνητο: ") + (parties.property.isEmpty() ? QStringLiteral("—") : parties.property);
    QStringList ids;
    for (const qint64 id : statement.contract_ids) ids << QStringLiteral("#%1").arg(id);
    // Contracts 4 and 9 print as "#4, #9" after the plural label. One contract, or none, takes the
    // singular.
    about << (ids.size() > 1 ? QStringLiteral("Συμφωνητικά: ") : QStringLiteral("Συμφωνητικό: ")) + ids.join(", ");
    about << QStringLiteral("Περίοδος: ") + month_text(statement.from) + " - " + month_text(statement.to);
    about << QStringLiteral("Ημερομηνία: ") + date_text(clock_today());
    elements.push_back(PdfParagraph{about.join('\n'), pdf_paragraph_style(QStringLiteral("About"), font, 9, 12,
                                                                         QColor(DOCUMENT_COLORS.text), 6)});

    PdfTable table;
    // The headings must go in first: they are row 0, which the styles below and repeat_rows rely
    // on.
    table.rows.append(statement_headings());
    QList<int> month_rows, payment_rows, heading_rows;
    for (const StatementRow& line : statement_lines(statement)) {
        // The size before appending is the index the new row will get; the first line after the
        // headings is row 1.
        const int at = static_cast<int>(table.rows.size());
        if (line.kind == StatementLineKind::UnassignedHeading) {
            // Only three cells are given, which puts the heading text in the details column.
            table.rows.append({QString(), QString(), STATEMENT_UNASSIGNED_HEADING});
            heading_rows << at;
            continue;
        }
        QString details;
        // A payment's own details win over the not-owed note. The function passed in returns each
        // string unchanged.
        if (line.payment) details = statement_payment_details(*line.payment, [](const QString& s) { return s; });
        else if (!line.owed) details = STATEMENT_NOT_OWED;
        // The ten cells follow the order of the column widths below; a new column needs a heading,
        // a cell and a width. Rows that are not months are styled as payments, since headings have
        // already been skipped.
        table.rows.append({line.month, line.contract, details, money_cell(line.rent, symbol),
                           money_cell(line.increase, symbol), money_cell(line.duty, symbol),
                           money_cell(line.charge, symbol), money_cell(line.paid, symbol),
                           money_cell(line.balance, symbol), money_cell(line.running, symbol)});
        (line.kind == StatementLineKind::Month ? month_rows : payment_rows) << at;
    }
    // Prints the heading row again at the top of each further page.
    table.repeat_rows = 1;
    //                       month contract details rent incr duty charge paid balance running
    table.column_widths_mm = {12, 20, 35, 16, 14, 15, 16, 17, 17, 18};
    // Counted from zero, columns 3 to 9 hold the money, so they are aligned right from row 1 down.
    // The widths add up to 180 mm, within the 182 mm that 14 mm margins leave on a 210 mm page.
    table.style = {
        pdf_font(PdfCellRange::all(), font, 6.5),
        pdf_font(PdfCellRange::row(0), font, 6.5, true),
        pdf_background(PdfCellRange::row(0), QColor(DOCUMENT_COLORS.header)),
        pdf_text_color(PdfCellRange::row(0), Qt::white),
        pdf_grid(PdfCellRange::all(), 0.25, QColor(DOCUMENT_COLORS.grid)),
        pdf_left_padding(PdfCellRange::all(), 2),
        pdf_right_padding(PdfCellRange::all(), 2),
        pdf_top_padding(PdfCellRange::all(), 2),
        pdf_bottom_padding(PdfCellRange::all(), 2),
        pdf_align({3, 1, -1, -1}, Qt::AlignRight),
        pdf_align(PdfCellRange::row(0), Qt::AlignHCenter),
    };
    for (const int r : month_rows) table.style.append(pdf_background(PdfCellRange::row(r), QColor(DOCUMENT_COLORS.alternate_row)));
    for (const int r : payment_rows) table.style.append(pdf_text_color(PdfCellRange::row(r), QColor(DOCUMENT_COLORS.muted)));
    for (const int r : heading_rows) table.style.append(pdf_font(PdfCellRange::row(r), font, 6.5, true));
    elements.push_back(table);
    elements.push_back(PdfSpacer{6});

    const StatementSummary& s = statement.summary;
    PdfTable summary;
    // Row 3, the closing balance, is picked out by index in the style below. If rows are added or
    // reordered, that index must follow.
    summary.rows = {{QStringLiteral("Υπόλοιπο έναρξης"), format_money(s.opening, symbol)},
                    {QStringLiteral("Χρεώσεις"), format_money(s.charged, symbol)},
                    {QStringLiteral("Πληρωμές"), format_money(s.paid, symbol)},
                    {QStringLiteral("Υπόλοιπο λήξης"), format_money(s.closing, symbol)},
                    {QStringLiteral("Εγγύηση που κρατείται"), format_money(statement.deposit_held, symbol)}};
    summary.column_widths_mm = {60, 40};
    summary.alignment = Qt::AlignRight;
    summary.style = {
        pdf_font(PdfCellRange::all(), font, 9),
        pdf_font(PdfCellRange::row(3), font, 10, true),
        pdf_background(PdfCellRange::all(), QColor(DOCUMENT_COLORS.amount_box)),
        pdf_align(PdfCellRange::column(1), Qt::AlignRight),
        pdf_grid(PdfCellRange::all(), 0.25, QColor(DOCUMENT_COLORS.line)),
    };
    elements.push_back(summary);

    // Removed with its contents when the function returns, so the PDF has to be moved out before
    // then.
    QTemporaryDir work;
    if (!work.isValid()) return PdfResult{false, work.errorString(), 0};
    const QString written = work.filePath(QStringLiteral("statement.pdf"));
    const PdfDocument document(written, PdfOrientation::Portrait, PdfMargins::all(MARGIN_MM));
    PdfResult result = document.build(elements);
    if (!result) return result;
    // Reached only after a successful build. A failed move is reported as a failure of the whole
    // call, although the PDF itself was made.
    const ReportFileResult placed = move_into_place(written, path);
    if (!placed) return PdfResult{false, placed.error, 0};
    return result;
}
