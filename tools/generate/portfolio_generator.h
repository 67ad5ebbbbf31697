#pragma once
// Generated portfolios: a new database, made through the program's own
// create_database, filled with the properties, tenants, contracts, payments
// and expenses of a Greek landlord or small property manager. Benchmarks,
// screenshots and scale tests all work on these files.
//
// The same options give the same file, byte for byte: every choice comes
// from one seeded std::mt19937_64 (whose output the C++ standard fixes) read
// through our own range helper, and every date and time stamp is derived
// from `today`, never from the system clock.
#include <QDate>
#include <QString>
#include <QStringList>
#include <stdexcept>

inline constexpr int GENERATE_BAD_INPUT_EXIT = 2;

struct GenerateOptions {
    QString out_file;                    // the database to write
    quint64 seed = 1;
    int contracts = 0;                   // K: must be at least 1
    QDate today = QDate(2026, 12, 15);   // the portfolio's "today"
    bool force = false;                  // replace an existing out_file
};

struct GenerateSummary {
    int properties = 0;
    int tenants = 0;
    int contracts = 0;
    int rent_periods = 0;
    int payments = 0;
    int expenses = 0;
    int bank_links = 0;
};

// A refusal of the options (unwritable folder, existing file, K below 1):
// nothing was written.
class GenerateInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the portfolio into a temporary file beside out_file, in one
// transaction, and renames it into place only when everything succeeded.
// Throws GenerateInputError for refused options and std::exception for any
// other failure; in both cases nothing is left behind. On success the data
// store points at out_file (use_database_file, read-write).
GenerateSummary generate_portfolio(const GenerateOptions& options);

// The command line: OUT.db --seed N --contracts K [--today DD/MM/YYYY] [--force].
// Fills `options` or returns a message for the user.
QString parse_generate_arguments(const QStringList& args, GenerateOptions& options);

// The whole tool (arguments without the program name): 0 on success, 2 for
// bad input, 1 for any other failure; messages go to standard error.
int run_generate(const QStringList& args);
