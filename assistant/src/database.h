#pragma once
// Reading the main program's database, strictly read-only. The connection is
// opened in SQLite's read-only mode; every query is prepared, stepped to its
// end and finalised before it returns, so no statement or transaction stays
// open between reads and the main program's writes are never held up for
// longer than one query. A read that meets the main program's write lock
// waits up to 5 seconds.
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVector>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

struct sqlite3;

inline constexpr int READ_LOCK_WAIT_MS = 5000;

// A query that failed on an opened file: damaged file, no database, missing
// table or column, or a lock that outlasted the wait. Carries SQLite's text.
class QueryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ReadOnlyConnection {
public:
    explicit ReadOnlyConnection(sqlite3* handle) : handle_(handle) {}
    ~ReadOnlyConnection();
    ReadOnlyConnection(const ReadOnlyConnection&) = delete;
    ReadOnlyConnection& operator=(const ReadOnlyConnection&) = delete;
    sqlite3* handle() const { return handle_; }
    // Where the lock wait of the current query started.
    void* lock_wait_start() { return &lock_wait_start_; }

private:
    sqlite3* handle_;
    std::chrono::steady_clock::time_point lock_wait_start_;
};

using Connection = std::shared_ptr<ReadOnlyConnection>;

// What the file check compares to notice a save of the main program: the
// file's modification time, its size and the change counter of the database
// header (bytes 24 to 27, big-endian), which SQLite raises at every committed
// write. The time alone misses saves on file systems that keep it in steps
// (FAT: 2 seconds); the counter does not.
struct DatabaseFileStamp {
    QDateTime modified;
    qint64 size = -1;
    std::optional<quint32> change_counter;  // absent when the header cannot be read
    bool operator==(const DatabaseFileStamp&) const = default;
};
// The stamp of the file at `path`, read from the file itself without opening
// a connection (so without taking any lock); absent when the file cannot be
// examined.
std::optional<DatabaseFileStamp> read_database_stamp(const QString& path);

// Opens `path` read-only; no connection when it is not an existing regular
// file or SQLite refuses it. Never creates a file.
Connection open_database_file(const QString& path);
// open_database_file(get_database_path()).
Connection open_database();

// One row of the contract search list.
struct ContractListEntry {
    qint64 id = 0;
    QString property;     // code · address
    QString tenant;       // full name, else company name
    QString period;       // start — end, as stored
    QString search_text;  // the non-empty parts, lower-cased, joined by blanks
};

// One contract with its property, tenant and the owner's details.
struct ContractRecord {
    QMap<QString, QString> owner;  // name, tax_number, address (empty when missing)
    QMap<QString, QString> property;  // code, address, floor, atak_code, kaek_code,
                                      // energy_certificate_class, energy_certificate_expiry_date
    std::optional<double> square_meters;
    QMap<QString, QString> tenant;    // full_name, company_name, tax_number
    QMap<QString, QString> contract;  // start_date, end_date
    std::optional<double> monthly_rent;
    double digital_duty_rate = 3.6;
};

// The symbol of each currency code of the main program.
QString currency_symbol_for_code(const QString& code);

// These throw QueryError when a query fails on the opened file.
QMap<QString, QString> fetch_owner_settings(const ReadOnlyConnection& connection);
QString fetch_currency_symbol(const ReadOnlyConnection& connection);
QVector<ContractListEntry> fetch_contracts_list(const ReadOnlyConnection& connection);
std::optional<ContractRecord> fetch_contract_export_data(const ReadOnlyConnection& connection, qint64 contract_id);

// The entries whose search text holds the typed text (trimmed, lower-cased)
// as a substring, in list order; all of them for an empty text. Case is
// ignored, accents are not.
QVector<ContractListEntry> filter_contracts(const QVector<ContractListEntry>& entries, const QString& typed);

// Full Unicode lower-casing, with the Greek capital sigma becoming the final
// form at the end of a word, so "ΟΔΟΣ" gives "οδος".
QString fold_case(const QString& text);
