#pragma once
// The portfolios that every page computation is measured on: a landlord's
// 1,000 contracts (about 58,000 payments) and an agency's 10,000 (about
// 580,000 payments, 71 MB), each generated once per run into a temporary
// folder, on first use, with the fixed seed and today of the generator's
// defaults. Benchmarks take the size as their argument, so every figure is
// measured at both and the growth between them can be read off.
#include <QDate>
#include <QString>

inline constexpr int SMALL_PORTFOLIO = 1000;
inline constexpr int LARGE_PORTFOLIO = 10000;

struct GeneratedPortfolioFile {
    QString database_file;
    QDate today;
    int contracts = 0;
    int payments = 0;
    double generate_seconds = 0.0;  // how long generating it took
};

// Generates the file of `contracts` contracts on first use; on every call
// points the data store at it (read-write) and pins the clock to its today,
// since other benchmarks may have pointed them elsewhere.
const GeneratedPortfolioFile& generated_portfolio(int contracts = SMALL_PORTFOLIO);
