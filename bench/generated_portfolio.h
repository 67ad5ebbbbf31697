#pragma once
// The portfolio that every page computation is measured on: 1,000 contracts
// (about 60,000 payments) generated once per run into a temporary folder,
// with the fixed seed and today of the generator's defaults.
#include <QDate>
#include <QString>

struct GeneratedPortfolioFile {
    QString database_file;
    QDate today;
    int contracts = 0;
    double generate_seconds = 0.0;  // how long generating it took
};

// Generates the file on first use; on every call points the data store at it
// (read-write) and pins the clock to its today, since other benchmarks may
// have pointed them elsewhere.
const GeneratedPortfolioFile& generated_portfolio();
