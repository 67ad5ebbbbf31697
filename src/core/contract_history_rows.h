#pragma once
// The rows of the contract-history window, without any widget: reading a
// property's or a tenant's contracts, their order, their status and the
// files of one contract. The window itself lives in screens/.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct ContractHistoryRow {
    qint64 contract_id = 0;
    QString start_date;  // as stored
    QString end_date;    // as stored
    std::optional<double> monthly_rent;
    QString other_party;  // tenant's name or property's address; "—" when missing
    QString attachment_path;  // the legacy single attachment
    int file_count = 0;       // rows in contract_files (0 while that table does not exist)
    bool has_files() const { return !attachment_path.trimmed().isEmpty() || file_count > 0; }
};

// Status texts, Greek as stored in no table: they are display texts only.
inline const QString HISTORY_STATUS_ACTIVE = QStringLiteral("Ενεργό");
inline const QString HISTORY_STATUS_EXPIRED = QStringLiteral("Ληγμένο");
inline const QString HISTORY_STATUS_FUTURE = QStringLiteral("Μελλοντικό");
inline const QString HISTORY_STATUS_UNKNOWN = QStringLiteral("?");

// The status of a contract on `today`. Dates are read as DD/MM/YYYY; an empty
// date is absent, an unreadable one gives "?". A future start wins over an
// end in the past (a contract whose dates are swapped reads as future), and
// a contract that starts or ends today is active.
QString contract_history_status(const QString& start_date, const QString& end_date, const QDate& today);

// Earliest start first; a start that does not read as a date comes before
// all others; equal starts keep the order they came in.
void sort_contract_history(std::vector<ContractHistoryRow>& rows);

// "start — end", as stored.
QString contract_history_period(const ContractHistoryRow& row);
// The rent as every money text shows it, with the chosen currency's symbol
// (format_money); "—" when there is no rent.
QString contract_history_rent(const std::optional<double>& rent, const QString& currency_symbol);

// The contracts of a property (each with its tenant's name), or when no
// property is given, of a tenant (each with its property's address), in
// the database's order (by id), not yet sorted. Works before the table
// contract_files exists. Throws SQLite::Exception on database errors.
std::vector<ContractHistoryRow> load_contract_history(std::optional<qint64> property_id,
                                                      std::optional<qint64> tenant_id);

// The stored paths of a contract's files, read afresh: the legacy
// attachment first (when not empty), then the contract_files rows by id.
// Throws SQLite::Exception on database errors.
QStringList contract_file_paths(qint64 contract_id);
