#pragma once
// Files made from a computed report: the spreadsheet, the safe file name of
// exports, and the step that puts a finished file into place.
//
// Every file is first written completely elsewhere and only then copied over
// the destination in one replacing step, so a failure (a folder that cannot
// be written, a file held open by another program, a full disk) never leaves
// a half-written file under the name the user chose, and an older file of
// that name stays as it was.
#include "core/report_rows.h"

#include <QString>

struct lxw_workbook;
struct lxw_format;

struct ReportFileResult {
    bool ok = false;
    // The reason: the system's or the spreadsheet library's own text, or a
    // Greek sentence of ours (typed paths inside it marked with
    // keep_as_typed); empty when ok.
    QString error;
    explicit operator bool() const { return ok; }
    static ReportFileResult success() { return {true, {}}; }
    static ReportFileResult failure(const QString& reason) { return {false, reason}; }
};

// A report's title as a file name: every run of the characters < > : " / backslash
// | ? * becomes one "_", then spaces, points and underscores are trimmed off
// both ends; "Zelvanor_Report" when nothing is left.
QString report_safe_filename(const QString& title);

// The width of a spreadsheet column: the longest value written as plain text
// (the title included), plus 3, at most 45.
double report_xlsx_column_width(const ReportResult& report, int column);

// Greek texts of the exports (the page's message boxes translate them).
inline const QString REPORT_MISSING_TEXT = QStringLiteral("Δημιούργησε πρώτα μία αναφορά.");
inline const QString REPORT_XLSX_FAILED_TEXT = QStringLiteral("Το αρχείο Excel δεν αποθηκεύτηκε.");

inline const char* const REPORT_SHEET_NAME = "Αναφορά";

// One sheet "Αναφορά": the column titles in a bold white row on the blue of
// DOCUMENT_COLORS.header,
// then the rows with numbers as numbers and texts as texts; the first row
// frozen and an auto-filter over the used range. No totals row.
ReportFileResult write_report_xlsx(const ReportResult& report, const QString& path);

// The header cell of every exported sheet: bold white centred text on the
// blue of DOCUMENT_COLORS.header.
lxw_format* add_report_xlsx_header_format(lxw_workbook* workbook);

// Copies a finished file over `destination` in one replacing step (creating
// the destination's folder when missing) and removes `written`.
ReportFileResult move_into_place(const QString& written, const QString& destination);
