#pragma once
// The printable list of expenses: A4 landscape, the title and one table
// whose heading row (in Greek in both languages, like every exported list)
// repeats on every page. The rows are given as the screen shows them.
#include "app/pdf_writer.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// "Εξοδα_YYYY-MM-DD_HH-MM-SS.pdf" (no accent, so the name survives tools that
// mangle accented file names) in the Reports folder.
QString expenses_pdf_path(const QDateTime& made_at);

// Writes the list (rows of five texts: date, property, category, amount,
// notes); the file's folder is made when missing.
PdfResult create_expenses_pdf(const QString& path, const QList<QStringList>& rows);
