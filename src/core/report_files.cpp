/*
 * Writes a report as a one-sheet xlsx workbook and delivers it in two stages. The workbook is
 * first built and closed inside a temporary folder, then move_into_place copies the finished file
 * to the destination. A failure at either stage comes back as a ReportFileResult carrying a
 * message, and the copy starts only after the workbook has closed without error. The column width
 * and header format helpers serve the workbook stage.
 */
#include "core/report_files.h"

#include "core/colors.h"
#include "core/translation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <xlsxwriter.h>

QString report_safe_filename(const QString& title) {
    static const QRegularExpression forbidden(QStringLiteral("[<>:\"/\\\\|?*]+"));
    QString name = title;
    name.replace(forbidden, QStringLiteral("_"));
    const auto trimmed = [](QChar c) { return c == u' ' || c == u'.' || c == u'_'; };
    qsizetype first = 0;
    qsizetype last = name.size();
    while (first < last && trimmed(name[first])) ++first;
    while (last > first && trimmed(name[last - 1])) --last;
    name = name.mid(first, last - first);
    return name.isEmpty() ? QStringLiteral("Zelvanor_Report") : name;
}

// Measures the longest text among the header and the cells, as report_plain_text writes them, adds
// 3 and caps the result at 45: 10 characters give 13, 60 give 45. Rows too short to reach the
// column are skipped.
double report_xlsx_column_width(const ReportResult& report, int column) {
    qsizetype longest = column < report.columns.size() ? report.columns.at(column).size() : 0;
    for (const QVariantList& row : report.rows)
        if (column < row.size()) longest = std::max(longest, report_plain_text(row.at(column)).size());
    return std::min<double>(static_cast<double>(longest) + 3.0, 45.0);
}

namespace {
// Decides by stored type, not by content: digits held in a QString stay text, and so does a bool.
bool is_xlsx_number(const QVariant& value) {
    const int type = value.typeId();
    return type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int ||
           type == QMetaType::LongLong || type == QMetaType::UInt || type == QMetaType::ULongLong;
}
}  // namespace

// The format belongs to the workbook and is freed with it, so it must not be used after
// workbook_close.
lxw_format* add_report_xlsx_header_format(lxw_workbook* workbook) {
    lxw_format* header = workbook_add_format(workbook);
    format_set_bold(header);
    format_set_font_color(header, LXW_COLOR_WHITE);
    format_set_pattern(header, LXW_PATTERN_SOLID);
    // QColor::rgb() carries alpha in the top byte while the library expects 0xRRGGBB, so the mask
    // turns 0xFF336699 into 0x336699.
    format_set_bg_color(header, QColor(DOCUMENT_COLORS.header).rgb() & 0xFFFFFF);
    format_set_align(header, LXW_ALIGN_CENTER);
    return header;
}

ReportFileResult write_report_xlsx(const ReportResult& report, const QString& path) {
    // At least one column is needed further down too, where column_count - 1 would wrap at zero.
    if (report.columns.isEmpty()) return ReportFileResult::failure(REPORT_MISSING_TEXT);
    // Deletes the folder and any draft in it on every return, so it has to live until the move is
    // done.
    QTemporaryDir work;
    if (!work.isValid()) return ReportFileResult::failure(work.errorString());
    const QString written = work.filePath(QStringLiteral("report.xlsx"));

    lxw_workbook* workbook = workbook_new(QFile::encodeName(written).constData());
    if (!workbook) return ReportFileResult::failure(QString::fromUtf8(lxw_strerror(LXW_ERROR_CREATING_XLSX_FILE)));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, REPORT_SHEET_NAME);
    lxw_format* header = add_report_xlsx_header_format(workbook);

    const auto column_count = static_cast<lxw_col_t>(report.columns.size());
    for (lxw_col_t c = 0; c < column_count; ++c)
        worksheet_write_string(sheet, 0, c, report.columns.at(c).toUtf8().constData(), header);
    lxw_row_t row_index = 1;
    for (const QVariantList& row : report.rows) {
        // Cells beyond the last header are dropped, and a short row leaves its remaining columns
        // blank.
        for (lxw_col_t c = 0; c < column_count && c < static_cast<lxw_col_t>(row.size()); ++c) {
            const QVariant& value = row.at(c);
            // Numbers go in as numeric cells, so the spreadsheet can sum and sort them. A value
            // with empty text writes no cell.
            if (is_xlsx_number(value))
                worksheet_write_number(sheet, row_index, c, value.toDouble(), nullptr);
            else if (const QString text = report_plain_text(value); !text.isEmpty())
                worksheet_write_string(sheet, row_index, c, text.toUtf8().constData(), nullptr);
        }
        ++row_index;
    }
    for (lxw_col_t c = 0; c < column_count; ++c)
        worksheet_set_column(sheet, c, c, report_xlsx_column_width(report, static_cast<int>(c)), nullptr);
    worksheet_freeze_panes(sheet, 1, 0);
    // row_index is one past the last row written: three data rows leave it at 4 and the filter
    // covers rows 0 to 3. With no data it covers the header alone.
    worksheet_autofilter(sheet, 0, 0, row_index - 1, column_count - 1);

    // The library assembles the xlsx file during this call, so the draft cannot be moved earlier.
    const lxw_error closed = workbook_close(workbook);  // frees the workbook whatever the outcome
    if (closed != LXW_NO_ERROR) return ReportFileResult::failure(QString::fromUtf8(lxw_strerror(closed)));
    return move_into_place(written, path);
}

// Copies the bytes instead of renaming, so the two paths may lie on different drives. The source
// is removed only after success; on failure it stays where it was.
ReportFileResult move_into_place(const QString& written, const QString& destination) {
    QFile source(written);
    if (!source.open(QIODevice::ReadOnly)) return ReportFileResult::failure(source.errorString());
    const QFileInfo target(destination);
    if (!QDir().mkpath(target.absolutePath()))
        return ReportFileResult::failure(QStringLiteral("Δεν δημιουργήθηκε ο φάκελος:\n") +
                                         keep_as_typed(QDir::toNativeSeparators(target.absolutePath())));
    // QSaveFile writes beside the destination and renames over it only when
    // everything was written, so the destination is either the old file or
    // the complete new one.
    QSaveFile save(target.absoluteFilePath());
    if (!save.open(QIODevice::WriteOnly)) return ReportFileResult::failure(save.errorString());
    // Copies in pieces of up to 1 MiB (1 << 20 bytes), so memory use does not grow with the file.
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        // An empty read alone is not treated as a failure; the source must also report an error.
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError) {
            save.cancelWriting();
            return ReportFileResult::failure(source.errorString());
        }
        if (save.write(chunk) != chunk.size()) {
            // Read before cancelling, because cancelWriting sets an error text of its own.
            const QString reason = save.errorString();
            save.cancelWriting();
            return ReportFileResult::failure(reason);
        }
    }
    if (!save.commit()) return ReportFileResult::failure(save.errorString());
    // Closed first because Windows does not delete a file that is still open. The removal's result
    // is ignored: the destination is already complete, so a leftover draft does not count as a
    // failure.
    source.close();
    QFile::remove(written);
    return ReportFileResult::success();
}
