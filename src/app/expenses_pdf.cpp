/*
 * Builds the expenses table as a landscape PDF: one function proposes a time-stamped path in the
 * reports folder, the other writes the given rows to whatever path it receives. Failures come back
 * in the PdfResult.
 */
#include "app/expenses_pdf.h"

#include "core/translation.h"
#include "core/colors.h"
#include "core/expense_records.h"
#include "database/paths.h"

#include <QDir>
#include <QFileInfo>

// Hyphens stand in the time because Windows forbids colons in file names: 09:05:07 ends as
// "09-05-07.pdf". Two calls within the same second give the same path.
QString expenses_pdf_path(const QDateTime& made_at) {
    return QDir(get_reports_folder())
        .absoluteFilePath(QStringLiteral("Εξοδα_%1.pdf").arg(made_at.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"))));
}

PdfResult create_expenses_pdf(const QString& path, const QList<QStringList>& rows) {
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists, so only a real failure ends here,
    // before any PDF work.
    if (!QDir().mkpath(folder)) {
        PdfResult result;
        result.error = "Δεν ήταν δυνατή η δημιουργία του φακέλου:\n" + keep_as_typed(QDir::toNativeSeparators(folder));
        return result;
    }
    const QString font = register_greek_pdf_font();

    PdfTable table;
    // The headings must go in first: the styles below treat row 0 as the heading and start the
    // alternating backgrounds at row 1.
    table.rows.append(EXPENSE_HEADINGS);
    table.rows.append(rows);
    table.repeat_rows = 1;
    table.style = {
        pdf_font(PdfCellRange::all(), font, 8),
        pdf_valign(PdfCellRange::all(), Qt::AlignTop),
        pdf_left_padding(PdfCellRange::all(), 4),
        pdf_right_padding(PdfCellRange::all(), 4),
        pdf_background(PdfCellRange::row(0), QColor(DOCUMENT_COLORS.header)),
        pdf_text_color(PdfCellRange::row(0), Qt::white),
        pdf_row_backgrounds(PdfCellRange::rows_from(1), {Qt::white, QColor(DOCUMENT_COLORS.alternate_row)}),
        pdf_grid(PdfCellRange::all(), 0.25, QColor(DOCUMENT_COLORS.grid)),
    };

    const std::vector<PdfElement> elements = {
        PdfParagraph{QStringLiteral("Έξοδα"), pdf_title_style(font)},
        PdfSpacer{6},
        table,
    };
    const PdfDocument document(path, PdfOrientation::Landscape, PdfMargins::all(10));
    return document.build(elements);
}
