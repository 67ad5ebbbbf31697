#pragma once
// The PDF of the year-end figures: A4 portrait, one block per property (its
// details, its figures, its tenancies), then the totals over every property
// and what needs attention before filing. Greek texts whatever the interface
// language, like every exported report.
#include "core/tax_year_files.h"

// Writes the summary to `path` (its folder created when missing). The file
// is written elsewhere first and put into place only when complete, so a
// cancel through `progress` or a failure leaves the destination as it was.
ReportFileResult create_tax_year_pdf(const TaxYearSummary& summary, const QString& path,
                                     const TaxYearProgress& progress = {}, int* page_count = nullptr);
