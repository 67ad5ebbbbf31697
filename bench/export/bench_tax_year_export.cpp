// The year-end figures of every property of the generated portfolio written
// as the two-sheet spreadsheet and as the portrait PDF.
#include "app/tax_year_pdf.h"
#include "core/tax_year_files.h"
#include "database/connection.h"
#include "generated_portfolio.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The default year's summary, its property blocks repeated until there is
// one per property of the portfolio (750): only the properties with
// something in the year are listed, and the files are measured at their
// longest.
const TaxYearSummary& summary() {
    static const TaxYearSummary s = [] {
        const GeneratedPortfolioFile& file = generated_portfolio();
        SQLite::Database db = get_connection();
        TaxYearSummary r = compute_tax_year(load_tax_year_data(db), default_tax_year(file.today));
        const int properties = static_cast<int>(db.execAndGet("SELECT COUNT(*) FROM properties").getInt());
        const std::vector<TaxYearProperty> listed = r.properties;
        for (size_t i = 0; !listed.empty() && r.properties.size() < static_cast<size_t>(properties); ++i)
            r.properties.push_back(listed[i % listed.size()]);
        return r;
    }();
    return s;
}

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

void BM_TaxYearXlsx(benchmark::State& state) {
    const QString path = folder().filePath("tax_year.xlsx");
    for (auto _ : state)
        if (!write_tax_year_xlsx(summary(), path)) state.SkipWithError("the spreadsheet was not written");
    state.counters["properties"] = static_cast<double>(summary().properties.size());
}
BENCHMARK(BM_TaxYearXlsx)->Unit(benchmark::kMillisecond);

void BM_TaxYearPdf(benchmark::State& state) {
    TaxYearSummary s = summary();
    s.properties.resize(std::min<size_t>(s.properties.size(), static_cast<size_t>(state.range(0))));
    const QString path = folder().filePath("tax_year.pdf");
    int pages = 0;
    for (auto _ : state)
        if (!create_tax_year_pdf(s, path, {}, &pages)) state.SkipWithError("the PDF was not written");
    state.counters["properties"] = static_cast<double>(s.properties.size());
    state.counters["pages"] = pages;
}
BENCHMARK(BM_TaxYearPdf)->Arg(250)->Arg(750)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
