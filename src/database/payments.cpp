#include "database/payments.h"

#include "database/connection.h"
#include "database/dates.h"
#include "database/money.h"
#include "database/payment_totals.h"
#include "database/queries.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <QStringList>

namespace {

// The columns of a joined payment, in the order read_record expects.
QString payment_select(SQLite::Database& db) {
    // The left joins keep a payment whose contract, property or tenant row is missing; its texts
    // then come back NULL and read as empty. The text ends in a space because callers append their
    // WHERE clause to it.
    return QStringLiteral(
               "SELECT p.id, p.contract_id, p.payment_month, p.payment_date, p.amount, p.payment_method, "
               "p.payment_type, p.reference_number, p.notes, pr.code, pr.address, t.full_name, %1 "
               "FROM payments p "
               "LEFT JOIN contracts c ON c.id = p.contract_id "
               "LEFT JOIN properties pr ON pr.id = c.property_id "
               "LEFT JOIN tenants t ON t.id = c.tenant_id ")
        .arg(tenant_company_expression(db, "t"));
}

// The payment's own nine columns, in the order both readers select them.
PaymentRecord read_payment_columns(SQLite::Statement& q) {
    // A NULL contract id reads as 0 and a NULL or unreadable amount as 0.0, so such a row still
    // yields a record.
    PaymentRecord r;
    r.id = q.getColumn(0).getInt64();
    r.contract_id = q.getColumn(1).getInt64();
    r.payment_month = column_text(q.getColumn(2));
    r.payment_date = column_text(q.getColumn(3));
    r.amount = column_double(q.getColumn(4));
    r.payment_method = column_text(q.getColumn(5));
    r.payment_type = column_text(q.getColumn(6));
    r.reference_number = column_text(q.getColumn(7));
    r.notes = column_text(q.getColumn(8));
    return r;
}

// Stored texts looked up by their bytes, with no key made for each.
struct BytesHash {
    using is_transparent = void;
    size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>()(bytes); }
};

// column_text(), with one QString per distinct text: the rows that hold the
// same text share it. A text is looked up by its stored bytes, with no key
// made for it, and the text of the row before is tried first: the payments
// of one contract or one month come together and mostly repeat it.
class SharedTexts {
public:
    QString text(sqlite3_stmt* statement, int column) {
        if (sqlite3_column_type(statement, column) == SQLITE_NULL) return QString();
        const char* raw = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        const std::string_view bytes(raw, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
        if (last_ && last_->first == bytes) return last_->second;
        auto found = texts_.find(bytes);
        if (found == texts_.end()) found = texts_.emplace(std::string(bytes), QString::fromUtf8(raw)).first;
        last_ = &*found;  // stays valid as the table grows
        return found->second;
    }

private:
    std::unordered_map<std::string, QString, BytesHash, std::equal_to<>> texts_;
    const std::pair<const std::string, QString>* last_ = nullptr;
};

// Fits the select list of payment_select alone: columns 9 to 12 are the joined texts, with the
// company expression last.
PaymentRecord read_record(SQLite::Statement& q) {
    PaymentRecord r = read_payment_columns(q);
    r.property_code = column_text(q.getColumn(9));
    r.property_address = column_text(q.getColumn(10));
    r.tenant_name = column_text(q.getColumn(11));
    r.company_name = column_text(q.getColumn(12));
    return r;
}

// Binding a std::string makes SQLite keep its own copy, so the temporary may go at the end of the
// line. An empty QString is stored as empty text, not as NULL.
void bind_text(SQLite::Statement& q, int index, const QString& text) { q.bind(index, text.toStdString()); }

}  // namespace

std::vector<ContractChoiceSource> load_contract_choice_sources(SQLite::Database& db) {
    // Newest contract first, by id. Left joins again, so a contract without a matching property or
    // tenant is still offered, with empty texts.
    SQLite::Statement q(db, QStringLiteral("SELECT c.id, c.start_date, c.end_date, p.code, p.address, t.full_name, %1 "
                                           "FROM contracts c "
                                           "LEFT JOIN properties p ON p.id = c.property_id "
                                           "LEFT JOIN tenants t ON t.id = c.tenant_id "
                                           "ORDER BY c.id DESC")
                                .arg(tenant_company_expression(db, "t"))
                                .toStdString());
    std::vector<ContractChoiceSource> sources;
    while (q.executeStep()) {
        ContractChoiceSource s;
        s.id = q.getColumn(0).getInt64();
        s.start_date = column_text(q.getColumn(1));
        s.end_date = column_text(q.getColumn(2));
        s.property_code = column_text(q.getColumn(3));
        s.property_address = column_text(q.getColumn(4));
        s.tenant_name = column_text(q.getColumn(5));
        s.company_name = column_text(q.getColumn(6));
        sources.push_back(std::move(s));
    }
    return sources;
}

std::vector<PaymentRecord> load_payment_records(SQLite::Database& db) {
    return load_payment_records(db, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}

std::optional<std::pair<qint64, qint64>> payment_id_span(SQLite::Database& db) {
    SQLite::Statement q(db, "SELECT MIN(id), MAX(id) FROM payments");
    if (!q.executeStep() || q.getColumn(0).isNull()) return std::nullopt;
    return std::pair{q.getColumn(0).getInt64(), q.getColumn(1).getInt64()};
}

qint64 count_payments(SQLite::Database& db, qint64 from_id, qint64 to_id) {
    SQLite::Statement q(db, "SELECT COUNT(*) FROM payments WHERE id BETWEEN ? AND ?");
    q.bind(1, static_cast<int64_t>(from_id));
    q.bind(2, static_cast<int64_t>(to_id));
    return q.executeStep() ? q.getColumn(0).getInt64() : 0;
}

std::vector<PaymentRecord> load_payment_records(SQLite::Database& db, qint64 from_id, qint64 to_id) {
    return PaymentRecordReader(db).read(from_id, to_id);
}

PaymentRecordReader::PaymentRecordReader(SQLite::Database& db, bool with_notes) : db_(db), with_notes_(with_notes) {
    SQLite::Statement q(db, QStringLiteral("SELECT c.id, pr.code, pr.address, t.full_name, %1 FROM contracts c "
                                           "LEFT JOIN properties pr ON pr.id = c.property_id "
                                           "LEFT JOIN tenants t ON t.id = c.tenant_id")
                                .arg(tenant_company_expression(db, "t"))
                                .toStdString());
    while (q.executeStep())
        parties_.insert(q.getColumn(0).getInt64(), {column_text(q.getColumn(1)), column_text(q.getColumn(2)),
                                                    column_text(q.getColumn(3)), column_text(q.getColumn(4))});
}

quint64 id_count(qint64 from_id, qint64 to_id) {
    if (to_id < from_id) return 0;
    // Unsigned arithmetic wraps, and the wrapped difference of two ids in
    // order is their true distance.
    const quint64 distance = static_cast<quint64>(to_id) - static_cast<quint64>(from_id);
    return distance == std::numeric_limits<quint64>::max() ? distance : distance + 1;
}

std::vector<PaymentRecord> PaymentRecordReader::read(qint64 from_id, qint64 to_id, std::optional<int> at_most) {
    std::vector<PaymentRecord> records;
    read_into(records, from_id, to_id, at_most);
    return records;
}

void PaymentRecordReader::read_into(std::vector<PaymentRecord>& records, qint64 from_id, qint64 to_id,
                                    std::optional<int> at_most) {
    SQLite::Database& db = db_;
    const QHash<qint64, Parties>& parties = parties_;
    records.clear();
    // A slice of ids holds at most as many payments as it has ids; counting
    // them first would read the slice twice.
    constexpr quint64 RESERVED_AT_MOST = 1 << 16;
    const quint64 ids = std::min(id_count(from_id, to_id), at_most ? static_cast<quint64>(std::max(*at_most, 0))
                                                                    : std::numeric_limits<quint64>::max());
    if (ids <= RESERVED_AT_MOST)
        records.reserve(static_cast<size_t>(ids));
    else
        records.reserve(static_cast<size_t>(count_payments(db, from_id, to_id)));
    // The columns of read_payment_columns, read through SQLite's own calls.
    const StatementHandle handle(db, with_notes_ ? "SELECT id, contract_id, payment_month, payment_date, amount, "
                                                   "payment_method, payment_type, reference_number, notes FROM payments "
                                                   "WHERE id BETWEEN ? AND ? ORDER BY id DESC LIMIT ?"
                                                 : "SELECT id, contract_id, payment_month, payment_date, amount, "
                                                   "payment_method, payment_type, NULL, NULL FROM payments "
                                                   "WHERE id BETWEEN ? AND ? ORDER BY id DESC LIMIT ?");
    sqlite3_stmt* q = handle.statement;
    sqlite3_bind_int64(q, 1, static_cast<sqlite3_int64>(from_id));
    sqlite3_bind_int64(q, 2, static_cast<sqlite3_int64>(to_id));
    sqlite3_bind_int64(q, 3, at_most ? std::max(*at_most, 0) : -1);  // -1: no limit
    // Months, dates, methods and types repeat across hundreds of thousands
    // of payments: each text is decoded once and shared by every payment
    // that holds it.
    SharedTexts months, dates, methods, types;
    int rc;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
        PaymentRecord r;
        r.id = sqlite3_column_int64(q, 0);
        r.contract_id = sqlite3_column_int64(q, 1);
        r.payment_month = months.text(q, 2);
        r.payment_date = dates.text(q, 3);
        r.amount = column_number(q, 4).value_or(0.0);
        r.payment_method = methods.text(q, 5);
        r.payment_type = types.text(q, 6);
        r.reference_number = column_text(q, 7);
        r.notes = column_text(q, 8);
        const auto found = parties.constFind(r.contract_id);
        if (found != parties.constEnd()) {
            r.property_code = found->code;
            r.property_address = found->address;
            r.tenant_name = found->tenant;
            r.company_name = found->company;
        }
        records.push_back(std::move(r));
    }
    if (rc != SQLITE_DONE) throw SQLite::Exception(db.getHandle(), rc);
}

std::optional<PaymentRecord> load_payment_record(SQLite::Database& db, qint64 payment_id) {
    SQLite::Statement q(db, (payment_select(db) + "WHERE p.id = ?").toStdString());
    // qint64 and int64_t can be different types of equal size (long long and long on 64-bit
    // Linux), which would leave the choice among bind's overloads ambiguous; the cast settles it.
    q.bind(1, static_cast<int64_t>(payment_id));
    // No row means that the id does not exist; database errors arrive as exceptions instead.
    if (!q.executeStep()) return std::nullopt;
    return read_record(q);
}

std::vector<PaymentRecord> load_contracts_payments(SQLite::Database& db, const std::vector<qint64>& contract_ids) {
    std::vector<PaymentRecord> records;
    if (contract_ids.empty()) return records;
    QStringList marks;
    for (size_t i = 0; i < contract_ids.size(); ++i) marks << QStringLiteral("?");
    SQLite::Statement q(db, QStringLiteral("SELECT id, contract_id, payment_month, payment_date, amount, payment_method, "
                                           "payment_type, reference_number, notes FROM payments "
                                           "WHERE contract_id IN (%1) ORDER BY id")
                                .arg(marks.join(QStringLiteral(", ")))
                                .toStdString());
    for (size_t i = 0; i < contract_ids.size(); ++i)
        q.bind(static_cast<int>(i + 1), static_cast<int64_t>(contract_ids[i]));
    while (q.executeStep()) records.push_back(read_payment_columns(q));
    return records;
}

std::vector<PaymentRecord> load_month_payments(SQLite::Database& db, qint64 contract_id, const QString& month) {
    // A payment belongs to the month its stored text names, in whichever
    // form it was stored, so the month is compared as read, not as text.
    std::vector<PaymentRecord> records;
    const QString key = payment_month_key(month);
    if (key.isEmpty()) return records;
    SQLite::Statement q(db, (payment_select(db) + "WHERE p.contract_id = ? ORDER BY p.id").toStdString());
    q.bind(1, static_cast<int64_t>(contract_id));
    while (q.executeStep())
        if (payment_month_key(column_text(q.getColumn(2))) == key) records.push_back(read_record(q));
    return records;
}

QHash<QString, std::pair<double, int>> load_contract_month_totals(SQLite::Database& db, qint64 contract_id) {
    const PaymentTotals totals = load_contract_payment_totals(db, contract_id);
    QHash<QString, std::pair<double, int>> by_month;
    if (const auto* months = totals.months_of(contract_id))
        for (const PaymentTotals::Months::Entry& entry : *months)
            by_month.insert(month_index_text(entry.index), {entry.month.total, entry.month.count});
    return by_month;
}

QSet<QString> load_paid_months(SQLite::Database& db, qint64 contract_id) {
    const PaymentTotals totals = load_contract_payment_totals(db, contract_id);
    QSet<QString> months;
    if (const auto* by_month = totals.months_of(contract_id))
        for (const PaymentTotals::Months::Entry& entry : *by_month) months.insert(month_index_text(entry.index));
    return months;
}

PaymentSummary load_payment_summary(SQLite::Database& db, const QString& current_month) {
    // Made in the month totals' pass, the one reading of every payment's
    // month and amount.
    PaymentSummary summary;
    load_payment_totals(db, current_month, summary);
    return summary;
}

// The month as a payment is written: MM/YYYY. Older versions stored months
// such as "2/2026"; whatever the caller hands over, a new or edited payment
// names its month in the one form. A text that names no month is kept as
// given (the callers check months before they write).
static QString written_month(const QString& month) {
    const QDate first = parse_month(month);
    return first.isValid() ? month_text(first) : month;
}

// Binds the seven columns a payment's form sets, as parameters 1 to 7 in
// the order both the insert and the update name them. The amount is written
// to the cent.
static void bind_form_values(SQLite::Statement& q, const PaymentValues& v) {
    q.bind(1, static_cast<int64_t>(v.contract_id));
    bind_text(q, 2, v.payment_date);
    q.bind(3, round_money(v.amount));
    bind_text(q, 4, written_month(v.payment_month));
    bind_text(q, 5, v.payment_method);
    bind_text(q, 6, v.reference_number);
    bind_text(q, 7, v.notes);
}

qint64 add_payment(SQLite::Database& db, const PaymentValues& v) {
    SQLite::Statement q(db,
                        "INSERT INTO payments (contract_id, payment_date, amount, payment_month, payment_method, "
                        "reference_number, notes, payment_type) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    bind_form_values(q, v);
    // A payment without a type is stored as rent, so new rows do not carry an empty type.
    bind_text(q, 8, v.payment_type.isEmpty() ? QStringLiteral("rent") : v.payment_type);
    q.exec();
    // SQLite keeps the last row id per connection, so it is read from the same `db` before
    // anything else can insert through it.
    return db.getLastInsertRowid();
}

bool update_payment(SQLite::Database& db, qint64 payment_id, const PaymentValues& v) {
    // The payment type is not among the columns set: a deposit stays a deposit when edited, and
    // v.payment_type is ignored.
    SQLite::Statement q(db,
                        "UPDATE payments SET contract_id = ?, payment_date = ?, amount = ?, payment_month = ?, "
                        "payment_method = ?, reference_number = ?, notes = ? WHERE id = ?");
    bind_form_values(q, v);
    q.bind(8, static_cast<int64_t>(payment_id));
    // SQLite counts the rows matched, even when the new values equal the old. Saving an unchanged
    // form thus returns true, and false means that no payment has this id.
    return q.exec() > 0;
}

bool remove_payment(SQLite::Database& db, qint64 payment_id) {
    SQLite::Statement q(db, "DELETE FROM payments WHERE id = ?");
    q.bind(1, static_cast<int64_t>(payment_id));
    // False when the payment was already gone, so removing it twice is no error.
    return q.exec() > 0;
}
