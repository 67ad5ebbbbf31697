/*
 * Builds the benchmark database on the first request and keeps its description for the rest of the
 * process. Each request then points the data store and the clock at that portfolio, so a benchmark
 * must ask for it before opening a connection.
 */
#include "generated_portfolio.h"

#include "database/clock.h"
#include "database/paths.h"
#include "generate/portfolio_generator.h"

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr int PORTFOLIO_CONTRACTS = 1000;
constexpr quint64 PORTFOLIO_SEED = 1;

GeneratedPortfolioFile make() {
    static QTemporaryDir folder;  // removed when the benchmark run ends
    // Without the folder nothing can be generated, so the whole run ends with status 1.
    if (!folder.isValid()) {
        std::fprintf(stderr, "generated portfolio: no temporary folder\n");
        std::exit(1);
    }
    GenerateOptions options;
    options.out_file = QDir(folder.path()).filePath("MyData.db");
    options.seed = PORTFOLIO_SEED;
    options.contracts = PORTFOLIO_CONTRACTS;
    const auto started = std::chrono::steady_clock::now();
    const GenerateSummary summary = generate_portfolio(options);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::printf("generated portfolio: %d contracts, %d payments in %.2f s\n", summary.contracts, summary.payments,
                took.count());
    return {options.out_file, options.today, summary.contracts, took.count()};
}
}  // namespace

const GeneratedPortfolioFile& generated_portfolio() {
    // The static's initialiser runs make() once; the two calls below stay outside it and are
    // repeated each time.
    static const GeneratedPortfolioFile file = make();
    use_database_file(file.database_file, /*read_only=*/false);
    set_clock(QDateTime(file.today, QTime(12, 0)));
    return file;
}
