/*
 * Reads contracts, owner details and the currency from the main program's SQLite file.
 * open_database_file yields a null connection when the file cannot be opened, while a query that
 * fails later throws QueryError, so callers handle two kinds of failure. Each fetch function runs
 * its SQL through the local Query class and copies the columns into Qt values, which stay valid
 * after the statement and the connection are gone. List entries carry a search text folded by
 * fold_case, and filter_contracts folds the typed text the same way before comparing.
 */
#include "database.h"

#include "paths.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QtEndian>
#include <chrono>
#include <functional>
#include <thread>
#include <sqlite3.h>

namespace {
// Waiting for the main program's lock. SQLite's own handler backs off to
// 100 ms between tries, and a writer that commits again and again can then
// keep a reader out for the whole wait; trying again every millisecond finds
// the gaps between its commits. The wait still ends after READ_LOCK_WAIT_MS.
int wait_for_lock(void* started_at, int attempts) {
    using clock = std::chrono::steady_clock;
    // SQLite calls this with attempts at 0 when a new wait begins, which restarts the clock kept
    // in the connection. Returning 1 asks for another try; returning 0 makes the blocked call fail
    // as busy, which Query reports as a QueryError.
    auto* start = static_cast<clock::time_point*>(started_at);
    if (attempts == 0) *start = clock::now();
    if (clock::now() - *start >= std::chrono::milliseconds(READ_LOCK_WAIT_MS)) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}
}  // namespace

ReadOnlyConnection::~ReadOnlyConnection() {
    // An error while closing changes nothing for a reader: ignore it.
    sqlite3_close_v2(handle_);
}

Connection open_database_file(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) return nullptr;
    // A file URI of the absolute path with mode=ro, and the read-only flag as
    // well: SQLite then never creates, changes or renames the file.
    QUrl uri = QUrl::fromLocalFile(info.absoluteFilePath());
    // QUrl percent-encodes a '?' or '#' in a folder name, which SQLite would otherwise take for
    // the start of the query or the fragment.
    uri.setQuery(QStringLiteral("mode=ro"));
    sqlite3* handle = nullptr;
    // SQLITE_OPEN_NOMUTEX leaves the connection without a lock of its own, so two threads must not
    // use it at the same time. The encoded bytes are a temporary that lives until this call has
    // returned.
    const int rc = sqlite3_open_v2(uri.toEncoded().constData(), &handle,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed all
        // the same.
        if (handle) sqlite3_close_v2(handle);
        return nullptr;
    }
    auto connection = std::make_shared<ReadOnlyConnection>(handle);
    // The handler keeps a pointer into the ReadOnlyConnection. That object stays at one heap
    // address until it closes the handle, so the pointer is good for as long as SQLite can use it.
    sqlite3_busy_handler(handle, wait_for_lock, connection->lock_wait_start());
    return connection;
}

Connection open_database() { return open_database_file(get_database_path()); }

std::optional<DatabaseFileStamp> read_database_stamp(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return std::nullopt;
    DatabaseFileStamp stamp;
    stamp.modified = info.lastModified().toUTC();
    if (!stamp.modified.isValid()) return std::nullopt;
    stamp.size = info.size();
    QFile file(path);
    // When the header cannot be read, the stamp is still returned with time and size, and only the
    // counter stays absent. The bytes 00 00 01 02 give a counter of 258.
    if (file.open(QIODevice::ReadOnly) && file.seek(24)) {
        const QByteArray counter = file.read(4);
        if (counter.size() == 4) stamp.change_counter = qFromBigEndian<quint32>(counter.constData());
    }
    return stamp;
}

namespace {

// One statement, finalised on every path out.
class Query {
public:
    Query(const ReadOnlyConnection& connection, const char* sql) : db_(connection.handle()) {
        // Throwing here skips the destructor, but nothing leaks: a failed prepare leaves the
        // statement null.
        if (sqlite3_prepare_v2(db_, sql, -1, &statement_, nullptr) != SQLITE_OK) fail();
    }
    ~Query() { sqlite3_finalize(statement_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Parameters count from 1, while the columns read below count from 0. Binding has to come
    // before the first next().
    void bind(int index, qint64 value) {
        if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) fail();
    }
    // False means only that the rows ended normally. A failed step throws, so a loop over next()
    // cannot take a broken read for a short result.
    bool next() {
        const int rc = sqlite3_step(statement_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        fail();
        return false;
    }
    QString text(int column) const {
        // The text is fetched before its length because this call may convert the column to UTF-8,
        // and the length must be that of the converted form. SQLite's pointer does not outlast the
        // next step, so the bytes are copied into a QString.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(statement_, column)) : QString();
    }
    bool is_null(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
    qint64 integer(int column) const { return sqlite3_column_int64(statement_, column); }
    // A number as stored; text that reads as a number counts, anything else
    // (NULL, empty or unreadable text, a blob) has no value.
    std::optional<double> number(int column) const {
        switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement_, column);
        case SQLITE_TEXT: {
            bool ok = false;
            const double value = text(column).trimmed().toDouble(&ok);
            if (ok) return value;
            return std::nullopt;
        }
        default:
            return std::nullopt;
        }
    }

private:
    // The exception copies SQLite's message, so the text survives the finalising of the statement
    // and the closing of the connection.
    [[noreturn]] void fail() { throw QueryError(sqlite3_errmsg(db_)); }
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

const QMap<QString, QString>& currency_symbols() {
    static const QMap<QString, QString> symbols{
        {"EUR", "€"}, {"USD", "$"}, {"GBP", "£"}, {"PHP", "₱"}, {"CHF", "Fr."},
        {"AUD", "$"}, {"CAD", "$"}, {"JPY", "¥"}, {"CNY", "¥"},
    };
    return symbols;
}

// fetch_contracts_list reads these columns by position, 0 to 6, so a change in their order must be
// made there too.
const char* const CONTRACT_COLUMNS =
    "SELECT c.id, p.code, p.address, t.full_name, t.company_name, c.start_date, c.end_date";

bool is_cased(char32_t c) {
    return QChar::isLower(c) || QChar::isUpper(c) || QChar::isTitleCase(c);
}
bool is_case_ignorable(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
    case QChar::Letter_Modifier:
    case QChar::Symbol_Modifier:
        return true;
    default:
        return c == U'\'' || c == U'.' || c == U':' || c == U'\u00B7' || c == U'\u2019' || c == U'\u00AD';
    }
}

}  // namespace

QString currency_symbol_for_code(const QString& code) { return currency_symbols().value(code, QStringLiteral("€")); }

QMap<QString, QString> fetch_owner_settings(const ReadOnlyConnection& connection) {
    QMap<QString, QString> settings;
    Query query(connection,
                "SELECT setting_key, setting_value FROM app_settings "
                "WHERE setting_key IN ('owner_name', 'owner_tax_number', 'owner_address')");
    while (query.next()) settings.insert(query.text(0), query.text(1));
    return settings;
}

QString fetch_currency_symbol(const ReadOnlyConnection& connection) {
    Query query(connection, "SELECT setting_value FROM app_settings WHERE setting_key = 'currency'");
    // No stored currency means euro, and so does a stored code that currency_symbols does not
    // list.
    const QString code = query.next() ? query.text(0) : QStringLiteral("EUR");
    return currency_symbol_for_code(code);
}

QVector<ContractListEntry> fetch_contracts_list(const ReadOnlyConnection& connection) {
    QVector<ContractListEntry> entries;
    // The joined SQL text is a temporary; it need only last through the constructor, which
    // compiles it. The inner joins leave out a contract whose property or tenant row does not
    // exist.
    Query query(connection, (QByteArray(CONTRACT_COLUMNS) +
                             " FROM contracts c JOIN properties p ON p.id = c.property_id "
                             "JOIN tenants t ON t.id = c.tenant_id ORDER BY c.id DESC")
                                .constData());
    while (query.next()) {
        ContractListEntry entry;
        entry.id = query.integer(0);
        const QString code = query.text(1), address = query.text(2);
        const QString full_name = query.text(3), company = query.text(4);
        entry.property = code + QStringLiteral(" · ") + address;
        entry.tenant = full_name.isEmpty() ? company : full_name;
        entry.period = query.text(5) + QStringLiteral(" — ") + query.text(6);
        QStringList parts;
        for (const QString& part : {code, address, full_name, company})
            if (!part.isEmpty()) parts << part;
        // Folded once here, so that filtering has only the typed text to fold. The period is not
        // part of the search text.
        entry.search_text = fold_case(parts.join(' '));
        entries.push_back(entry);
    }
    return entries;
}

std::optional<ContractRecord> fetch_contract_export_data(const ReadOnlyConnection& connection, qint64 contract_id) {
    ContractRecord record;
    {
        // The enclosing block finalises this statement before the owner settings are queried.
        Query query(connection,
                    "SELECT p.code, p.address, p.floor, p.square_meters, p.atak_code, p.kaek_code, "
                    "p.energy_certificate_class, p.energy_certificate_expiry_date, "
                    "t.full_name, t.company_name, t.tax_number, "
                    "c.start_date, c.end_date, c.monthly_rent, c.digital_duty_rate "
                    "FROM contracts c JOIN properties p ON p.id = c.property_id "
                    "JOIN tenants t ON t.id = c.tenant_id WHERE c.id = ?");
        query.bind(1, contract_id);
        if (!query.next()) return std::nullopt;
        // The numbers follow the SELECT above. Column 3, the area, is skipped here because it is
        // read as a number below.
        record.property = {
            {"code", query.text(0)},
            {"address", query.text(1)},
            {"floor", query.text(2)},
            {"atak_code", query.text(4)},
            {"kaek_code", query.text(5)},
            {"energy_certificate_class", query.text(6)},
            {"energy_certificate_expiry_date", query.text(7)},
        };
        record.square_meters = query.number(3);
        record.tenant = {{"full_name", query.text(8)}, {"company_name", query.text(9)}, {"tax_number", query.text(10)}};
        record.contract = {{"start_date", query.text(11)}, {"end_date", query.text(12)}};
        record.monthly_rent = query.number(13);
        // A missing or unreadable rate becomes 0, not the default that the struct starts with.
        record.digital_duty_rate = query.number(14).value_or(0.0);
    }
    const QMap<QString, QString> owner = fetch_owner_settings(connection);
    record.owner = {
        {"name", owner.value("owner_name")},
        {"tax_number", owner.value("owner_tax_number")},
        {"address", owner.value("owner_address")},
    };
    return record;
}

QVector<ContractListEntry> filter_contracts(const QVector<ContractListEntry>& entries, const QString& typed) {
    const QString filter = fold_case(typed.trimmed());
    if (filter.isEmpty()) return entries;
    QVector<ContractListEntry> kept;
    for (const ContractListEntry& entry : entries)
        if (entry.search_text.contains(filter)) kept.push_back(entry);
    return kept;
}

QString fold_case(const QString& text) {
    // Whole code points, so that a letter stored as a surrogate pair counts as one neighbour in
    // the sigma test.
    const QList<uint> points = text.toUcs4();
    QString folded;
    folded.reserve(text.size());
    for (qsizetype i = 0; i < points.size(); ++i) {
        const char32_t c = points[i];
        if (c == U'\u03A3') {
            // Final sigma: a cased letter before it (skipping case-ignorable
            // marks) and none after it.
            bool cased_before = false, cased_after = false;
            for (qsizetype j = i - 1; j >= 0; --j) {
                if (is_case_ignorable(points[j])) continue;
                cased_before = is_cased(points[j]);
                break;
            }
            for (qsizetype j = i + 1; j < points.size(); ++j) {
                if (is_case_ignorable(points[j])) continue;
                cased_after = is_cased(points[j]);
                break;
            }
            // "ΣΟΦΟΣ" gives "σοφος": the first sigma has no letter before it, the last has one
            // before and none after. A sigma standing alone becomes the ordinary form.
            folded += (cased_before && !cased_after) ? QChar(0x03C2) : QChar(0x03C3);
            continue;
        }
        const char32_t one[1] = {c};
        // Appended as a string because the lower-case form of one code point can take more than
        // one QChar.
        folded += QString::fromUcs4(one, 1).toLower();
    }
    return folded;
}
