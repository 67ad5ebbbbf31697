#pragma once
// The statement on A4 portrait pages: the owner's details at the top as on
// the receipts, the title, tenant, property and period, the table with its
// heading row repeated on every page, and the summary box. The file carries
// the Greek texts whatever the interface language.
#include "app/pdf_writer.h"
#include "core/statement_files.h"

// Writes to `path` (its folder created when missing); the file is written
// elsewhere first and put into place only when complete.
PdfResult write_statement_pdf(const Statement& statement, const StatementParties& parties, const QString& path);
