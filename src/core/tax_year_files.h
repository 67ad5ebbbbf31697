#pragma once
// The year-end figures as rows and as a spreadsheet. The screen, the
// spreadsheet and the PDF lay out the same columns from here, so a figure
// sits under the same title wherever it is read.
//
// The rows carry Greek source texts and typed texts as stored; numbers stay
// numbers (money rounded to the cent by the computation), so the spreadsheet
// can write them as numbers and the screen as money texts.
#include "core/report_files.h"
#include "core/tax_year.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

// Column titles of the per-property rows. ATAK and KAEK appear only with the
// Greek fields on.
QStringList tax_year_property_columns(bool greek_fields);
// One property's values under those titles: code, address, type (its Greek
// text), [ATAK, KAEK,] square metres (empty when unknown), months let, the
// charges, what was received, the seven categories, the expense total, net
// cash and what is open at year end.
QVariantList tax_year_property_values(const TaxYearProperty& property, bool greek_fields);
// The totals row under the same titles: "Σύνολα" in the code column, the
// number of properties nowhere, the figures in their columns.
QVariantList tax_year_totals_values(const TaxYearFigures& totals, bool greek_fields);

// Column titles and values of the per-tenancy rows.
QStringList tax_year_tenancy_columns();
QVariantList tax_year_tenancy_values(const TaxYearProperty& property, const TaxYearTenancy& tenancy);

// Titles whose numbers are money (shown as money texts on screen and in the PDF).
bool tax_year_money_column(const QString& title);

// The Greek text of a stored property type ("apartment" -> "Διαμέρισμα");
// an unknown code as stored.
QString tax_year_property_type_text(const QString& code);

// "Στοιχεία φορολογικής δήλωσης 2026" made safe for a file name, without the
// extension.
QString tax_year_file_name(int year);

// Sheet names of the spreadsheet.
inline const char* const TAX_YEAR_PROPERTY_SHEET = "per property";
inline const char* const TAX_YEAR_TENANCY_SHEET = "per tenancy";

// Called while a file is written with the rows done and the rows to do;
// returning false cancels, and nothing is left at the destination.
using TaxYearProgress = std::function<bool(int done, int total)>;

// Greek text of a cancelled export.
inline const QString TAX_YEAR_CANCELLED_TEXT = QStringLiteral("Η εξαγωγή ακυρώθηκε.");

// The two sheets: per property (one row per property, then an empty row and
// the totals) and per tenancy (one row per tenancy of the year). Each with a
// bold white header row on the document blue, frozen, an auto-filter over
// its rows, numbers as numbers. Written elsewhere and put into place only
// when complete.
ReportFileResult write_tax_year_xlsx(const TaxYearSummary& summary, const QString& path,
                                     const TaxYearProgress& progress = {});
