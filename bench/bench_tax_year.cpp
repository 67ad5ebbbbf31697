// The year-end figures of the generated 1,000-contract portfolio, timed from
// the read of the database to the last figure (what choosing the year on the
// reports page costs).
#include "core/tax_year.h"
#include "database/connection.h"
#include "generated_portfolio.h"

#include <benchmark/benchmark.h>

namespace {

void BM_TaxYearSummary(benchmark::State& state) {
    const int year = default_tax_year(generated_portfolio().today);
    TaxYearSummary summary;
    for (auto _ : state) {
        SQLite::Database db = get_connection();
        summary = compute_tax_year(load_tax_year_data(db), year);
        benchmark::DoNotOptimize(summary);
    }
    size_t tenancies = 0;
    for (const TaxYearProperty& p : summary.properties) tenancies += p.tenancies.size();
    state.counters["properties"] = static_cast<double>(summary.properties.size());
    state.counters["tenancies"] = static_cast<double>(tenancies);
    state.counters["attention"] = static_cast<double>(summary.attention.size());
}
BENCHMARK(BM_TaxYearSummary)->Unit(benchmark::kMillisecond);

}  // namespace
