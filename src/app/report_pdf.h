#pragma once
// The landscape PDF of a computed report, shared by the reports page's PDF
// export and its print action. The file carries the report's Greek texts
// whatever the interface language.
#include "core/report_files.h"

// The rows as the PDF shows them: the column titles first, then each value
// as text (money as money texts, the rate with two decimals and "%").
QList<QStringList> report_pdf_rows(const ReportResult& report);

// Writes the report to `path` (its folder created when missing): the title,
// "Περίοδος: {from} - {to}" with the two date texts as given, and the table
// on A4 landscape pages with the heading row repeated on each page. The file
// is written elsewhere first and put into place only when complete.
ReportFileResult create_report_pdf(const ReportResult& report, const QString& from_text, const QString& to_text,
                                   const QString& path, int* page_count = nullptr);
