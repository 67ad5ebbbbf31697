#pragma once
// What the statement matching reads from the database and writes back:
// the named CSV mappings, the history of earlier confirmed matches, and
// accepted lines recorded as payments together with their fingerprints,
// all in one transaction.
#include "core/bank_statement.h"
#include "core/statement_matching.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The mapping stored under `name`, when there is one (and the table exists).
std::optional<CsvMapping> load_statement_mapping(SQLite::Database& db, const QString& name);
QStringList statement_mapping_names(SQLite::Database& db);
// Stores the mapping under its name, replacing one of the same name.
void save_statement_mapping(SQLite::Database& db, const CsvMapping& mapping);

// Recorded fingerprints, debtor IBANs of confirmed matches and the payments'
// references. A database without the statement tables has no history.
MatchHistory load_match_history(SQLite::Database& db);

// The portfolio's currency code (EUR unless the settings say otherwise).
QString portfolio_currency(SQLite::Database& db);

// A statement line the user (or the headless tool) accepted.
struct AcceptedLine {
    StatementLine line;
    QString fingerprint;
    qint64 contract_id = 0;
    std::vector<MonthShare> months;  // one payment each
};

struct RecordResult {
    int lines = 0;     // lines recorded now
    int payments = 0;  // payments written
    int already = 0;   // lines found recorded already, left alone
};

// The note written on every payment of a statement line.
QString statement_payment_note(const QString& statement_name, int line);

// Writes each accepted line as payments (method bank transfer, the booking
// date, the months as accepted, the bank's reference, a note naming the
// statement) and keeps its fingerprint, in one transaction on `db`: either
// every line is recorded or none. A line whose fingerprint is already
// stored is left alone. Throws SQLite::Exception on failure (nothing kept).
RecordResult record_statement_lines(SQLite::Database& db, const std::vector<AcceptedLine>& lines,
                                    const QString& statement_name);
