#pragma once
// Everything the landlord keeps, out of the program in a form any program
// reads: one workbook with a sheet per table (and the computed charge of
// every contract month), or one CSV file per table in a folder.
//
// Every sheet and file starts with two heading rows: the headings in the
// interface language, then the stored code of each column, which is what
// the import reads back. Dates are real dates in the workbook and
// DD/MM/YYYY in CSV, money numbers with two decimals; a stored value that
// cannot be read as its column's kind is written as the stored text, so that
// nothing is lost.
#include "core/data_tables.h"
#include "core/report_files.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace SQLite { class Database; }

struct ExportTable {
    const RecordTable* table = nullptr;
    // Cells: a null QVariant (empty), QString, double, qint64 or QDate.
    std::vector<QVariantList> rows;
};

// Every table of the export, read with one connection. Months of the charges
// sheet are each contract's months (contract_months), up to the current
// month for a contract without a readable end.
std::vector<ExportTable> collect_export_data(SQLite::Database& db);

// Writes the workbook to `path` (replacing it only once it is complete).
ReportFileResult export_all_xlsx(const QString& path);
// Writes <table>.csv for every table into `folder` (made when missing):
// UTF-8 with a byte-order mark, comma-separated, quoted where needed.
ReportFileResult export_all_csv(const QString& folder);

// One CSV field as written: quoted when it holds a comma, quote or line break.
QString csv_field(const QString& text);
// A cell as plain text: dates DD/MM/YYYY, money with two decimals and a
// point, other numbers in their shortest exact form.
QString export_cell_text(const QVariant& value, ValueType type);

inline const QString EXPORT_FAILED_TEXT = QStringLiteral("Η εξαγωγή δεν ολοκληρώθηκε.");
