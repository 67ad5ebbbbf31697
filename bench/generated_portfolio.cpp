#include "generated_portfolio.h"

#include "database/clock.h"
#include "database/paths.h"
#include "generate/portfolio_generator.h"

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {
constexpr quint64 PORTFOLIO_SEED = 1;

GeneratedPortfolioFile make(int contracts) {
    static QTemporaryDir folder;  // removed when the benchmark run ends
    if (!folder.isValid()) {
        std::fprintf(stderr, "generated portfolio: no temporary folder\n");
        std::exit(1);
    }
    GenerateOptions options;
    // A folder of its own per size, the file under the program's own name,
    // so the main window can be started on it as on a data folder.
    const QString data_folder = QDir(folder.path()).filePath(QString::number(contracts));
    QDir().mkpath(data_folder);
    options.out_file = QDir(data_folder).filePath(QStringLiteral("MyData.db"));
    options.seed = PORTFOLIO_SEED;
    options.contracts = contracts;
    const auto started = std::chrono::steady_clock::now();
    const GenerateSummary summary = generate_portfolio(options);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::fprintf(stderr, "generated portfolio: %d contracts, %d payments in %.2f s\n", summary.contracts,
                 summary.payments, took.count());
    return {options.out_file, options.today, summary.contracts, summary.payments, took.count()};
}
}  // namespace

const GeneratedPortfolioFile& generated_portfolio(int contracts) {
    static std::map<int, GeneratedPortfolioFile> files;
    auto file = files.find(contracts);
    if (file == files.end()) file = files.emplace(contracts, make(contracts)).first;
    use_database_file(file->second.database_file, /*read_only=*/false);
    set_clock(QDateTime(file->second.today, QTime(12, 0)));
    return file->second;
}
