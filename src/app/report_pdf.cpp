/*
 * Flattens a computed report into text cells, styles them as one table under a title and a period
 * line, and has the PDF writer lay them out. The table takes its rows from report_pdf_rows, so the
 * heading is row 0 and data starts at row 1. Pages are built in a temporary folder and moved last,
 * so a failed build leaves the target path untouched.
 */
#include "app/report_pdf.h"

#include "app/pdf_writer.h"
#include "core/colors.h"

#include <QTemporaryDir>

QList<QStringList> report_pdf_rows(const ReportResult& report) {
    QList<QStringList> rows;
    rows.reserve(report.rows.size() + 1);
    rows.append(report.columns);
    for (const QVariantList& row : report.rows) {
        QStringList cells;
        cells.reserve(report.columns.size());
        // Walks the columns rather than the row's own values: with 5 columns and a row of 3 values
        // the last two cells are empty, and values past the last column are dropped.
        for (int c = 0; c < report.columns.size(); ++c)
            cells.append(c < row.size() ? report_cell_text(report.columns.at(c), row.at(c), report.currency_symbol)
                                        : QString());
        rows.append(cells);
    }
    return rows;
}

ReportFileResult create_report_pdf(const ReportResult& report, const QString& from_text, const QString& to_text,
                                   const QString& path, int* page_count) {
    if (report.columns.isEmpty()) return ReportFileResult::failure(REPORT_MISSING_TEXT);
    const QString font = register_greek_pdf_font();

    PdfTable table;
    table.rows = report_pdf_rows(report);
    table.repeat_rows = 1;
    table.alignment = Qt::AlignHCenter;
    const PdfCellRange all = PdfCellRange::all();
    // Striping starts below the heading, so rows 1 and 3 are white, row 2 takes the alternate
    // colour, and the heading keeps its own background.
    table.style = {
        pdf_font(all, font, 7),
        pdf_valign(all, Qt::AlignTop),
        pdf_left_padding(all, 4),
        pdf_right_padding(all, 4),
        pdf_background(PdfCellRange::row(0), QColor(DOCUMENT_COLORS.header)),
        pdf_text_color(PdfCellRange::row(0), Qt::white),
        pdf_grid(all, 0.25, QColor(DOCUMENT_COLORS.grid)),
        pdf_row_backgrounds(PdfCellRange::rows_from(1), {Qt::white, QColor(DOCUMENT_COLORS.alternate_row)}),
    };

    const std::vector<PdfElement> elements = {
        PdfParagraph{report.title, pdf_title_style(font)},
        PdfSpacer{6},
        PdfParagraph{QStringLiteral("Περίοδος: %1 - %2").arg(from_text, to_text), pdf_body_style(font)},
        PdfSpacer{4},
        table,
    };

    // Deleted with its contents when it goes out of scope, so the move must happen before this
    // function returns.
    QTemporaryDir work;
    if (!work.isValid()) return ReportFileResult::failure(work.errorString());
    const QString written = work.filePath(QStringLiteral("report.pdf"));
    const PdfResult built = PdfDocument(written, PdfOrientation::Landscape, PdfMargins::all(10)).build(elements);
    if (!built) return ReportFileResult::failure(built.error);
    if (page_count) *page_count = built.page_count;
    return move_into_place(written, path);
}
