// The batch of the statement window: the PDF statement of every tenancy of
// the generated 1,000-contract portfolio with a balance above 0, written
// into a folder (one run; the figure is the whole batch).
#include "app/statement_pdf.h"
#include "core/statement_files.h"
#include "database/connection.h"
#include "database/payments.h"
#include "generated_portfolio.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_StatementBatchPdfs(benchmark::State& state) {
    const GeneratedPortfolioFile& file = generated_portfolio();
    register_greek_pdf_font();
    size_t written = 0;
    for (auto _ : state) {
        QTemporaryDir folder;
        const std::vector<Statement> statements = load_tenancy_statements_above(0.0, file.today);
        written = 0;
        for (const Statement& statement : statements) {
            const StatementParties parties = load_statement_parties(statement.contract_ids.back());
            if (!write_statement_pdf(statement, parties, folder.filePath(statement_file_name(statement, "pdf")))) {
                state.SkipWithError("a statement was not written");
                break;
            }
            ++written;
        }
    }
    state.counters["statements"] = static_cast<double>(written);
}
BENCHMARK(BM_StatementBatchPdfs)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
