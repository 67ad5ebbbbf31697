#include "database/payment_totals.h"

#include "database/connection.h"
#include "database/dates.h"

#include <QByteArray>
#include <QHash>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

QString payment_month_key(const QString& stored_month) {
    const QDate month = parse_month(stored_month);
    if (!month.isValid()) return QString();
    // Already in the key's form: shared, not built again.
    if (stored_month.size() == 7 && stored_month.at(0).isDigit() && stored_month.at(1).isDigit() &&
        stored_month.at(2) == QLatin1Char('/'))
        return stored_month;
    return month_text(month);
}

int month_index_of_text(const QString& stored_month) {
    const QDate month = parse_month(stored_month);
    return month.isValid() ? month_index(month.year(), month.month()) : -1;
}

namespace {

// Stored month texts are short: up to seven bytes a text is told by its
// length and bytes packed into one number, with no text made for it.
constexpr std::uint64_t NOT_PACKED = ~std::uint64_t{0};

std::uint64_t packed_text(const char* text, int bytes) {
    if (bytes > 7) return NOT_PACKED;
    std::uint64_t packed = static_cast<std::uint64_t>(bytes) << 56;
    for (int i = 0; i < bytes; ++i) packed |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    return packed;
}

// The month index of a stored month text, each distinct text read once.
class MonthIndexes {
public:
    int of(sqlite3_stmt* q, int column, const char* text, int bytes, std::uint64_t packed) {
        if (packed != NOT_PACKED) {
            auto found = short_texts_.find(packed);
            if (found == short_texts_.end())
                found = short_texts_.emplace(packed, month_index_of_text(column_text(q, column))).first;
            return found->second;
        }
        const QByteArray raw(text, bytes);
        auto found = long_texts_.constFind(raw);
        if (found == long_texts_.constEnd()) found = long_texts_.insert(raw, month_index_of_text(column_text(q, column)));
        return *found;
    }

private:
    std::unordered_map<std::uint64_t, int> short_texts_;
    QHash<QByteArray, int> long_texts_;
};

// One contract's payments, or every contract's, read in the order of their
// ids and added up in that order: both give the same double to the last bit,
// so an exact comparison with a charge says the same on every page.
// With `summary`, every payment is read (the summary counts those without a
// contract or a month too, which no month total holds) and the summary is
// made in the same pass, in payment id order as the totals.
PaymentTotals read_totals(SQLite::Database& db, std::optional<qint64> contract_id, PaymentSummary* summary = nullptr,
                          const QString& current_month = QString()) {
    PaymentTotals totals;
    MonthIndexes indexes;
    const StatementHandle handle(db, contract_id ? "SELECT contract_id, payment_month, amount FROM payments "
                                                   "WHERE contract_id = ? AND payment_month IS NOT NULL ORDER BY id"
                                     : summary   ? "SELECT contract_id, payment_month, amount FROM payments ORDER BY id"
                                                 : "SELECT contract_id, payment_month, amount FROM payments "
                                                   "WHERE contract_id IS NOT NULL AND payment_month IS NOT NULL "
                                                   "ORDER BY id");
    sqlite3_stmt* q = handle.statement;
    if (contract_id) sqlite3_bind_int64(q, 1, static_cast<sqlite3_int64>(*contract_id));
    // The summary's current month: the payments whose month texts name it,
    // whatever form each was stored in (each distinct text tried once).
    const QString key = summary ? payment_month_key(current_month) : QString();
    QHash<QByteArray, bool> in_key_month;
    QByteArray last_key_text;
    bool last_in_key_month = false;
    bool key_text_known = false;
    // A contract's payments mostly follow one another, and a month's too
    // (its rent and its deposit): its months are found once per run of
    // them, and a month once per run of the same stored text. The month
    // found last stays where it is until another month is added.
    qint64 last_contract = 0;
    PaymentTotals::Months* months = nullptr;
    PaymentTotals::Month* unread = nullptr;
    PaymentTotals::Month* last_month = nullptr;
    std::uint64_t last_text = NOT_PACKED;
    int rc;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
        if (summary) {
            ++summary->count;
            // The one stored-number reader, as the rows and the totals read
            // the amount: an unreadable text counts as nothing.
            if (const std::optional<double> amount = column_number(q, 2)) {
                summary->total += *amount;
                if (!key.isEmpty()) {
                    const char* raw = static_cast<const char*>(sqlite3_column_blob(q, 1));
                    const int length = sqlite3_column_bytes(q, 1);
                    if (!key_text_known || last_key_text.size() != length ||
                        std::memcmp(last_key_text.constData(), raw, static_cast<size_t>(length)) != 0) {
                        last_key_text = QByteArray(raw, length);
                        auto found = in_key_month.constFind(last_key_text);
                        if (found == in_key_month.constEnd())
                            found = in_key_month.insert(last_key_text, payment_month_key(column_text(q, 1)) == key);
                        last_in_key_month = *found;
                        key_text_known = true;
                    }
                    if (last_in_key_month) summary->current_month_total += *amount;
                }
            }
            if (sqlite3_column_type(q, 0) == SQLITE_NULL || sqlite3_column_type(q, 1) == SQLITE_NULL) continue;
        }
        const qint64 contract = sqlite3_column_int64(q, 0);
        if (contract != last_contract || !last_month) {
            last_contract = contract;
            months = nullptr;
            unread = nullptr;
            last_month = nullptr;
        }
        const char* text = static_cast<const char*>(sqlite3_column_blob(q, 1));
        const int bytes = sqlite3_column_bytes(q, 1);
        const std::uint64_t packed = packed_text(text, bytes);
        PaymentTotals::Month* month;
        if (last_month && packed != NOT_PACKED && packed == last_text) {
            month = last_month;
        } else {
            const int index = indexes.of(q, 1, text, bytes, packed);
            if (index < 0) {
                if (!unread) unread = &totals.without_month[contract];
                month = unread;
            } else {
                if (!months) months = &totals.by_contract[contract];
                month = &months->get(index);
            }
            last_month = month;
            last_text = packed;
        }
        ++month->count;
        // Read as every row and summary reads a stored amount: a text that
        // is no number ('12,5', 'abc') adds nothing here either.
        if (const std::optional<double> amount = column_number(q, 2)) month->total += *amount;
    }
    if (rc != SQLITE_DONE) throw SQLite::Exception(db.getHandle(), rc);
    return totals;
}

}  // namespace

QString month_index_text(int index) {
    return month_text(QDate(index / 12, index % 12 + 1, 1));
}

const PaymentTotals::Month* PaymentTotals::Months::find(int index) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), index,
                                     [](const Entry& entry, int wanted) { return entry.index < wanted; });
    return it != entries_.end() && it->index == index ? &it->month : nullptr;
}

const PaymentTotals::Month* PaymentTotals::Months::find(const QString& payment_month) const {
    const int index = month_index_of_text(payment_month);
    return index < 0 ? nullptr : find(index);
}

PaymentTotals::Month& PaymentTotals::Months::get(int index) {
    // Payments are mostly read month after month: the new month goes last.
    if (entries_.empty() || entries_.back().index < index) {
        entries_.push_back({index, {}});
        return entries_.back().month;
    }
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), index,
                                     [](const Entry& entry, int wanted) { return entry.index < wanted; });
    if (it != entries_.end() && it->index == index) return it->month;
    return entries_.insert(it, {index, {}})->month;
}

QStringList PaymentTotals::Months::keys() const {
    QStringList keys;
    keys.reserve(size());
    for (const Entry& entry : entries_) keys << month_index_text(entry.index);
    return keys;
}

double PaymentTotals::total(qint64 contract_id, const QString& payment_month) const {
    const Months* months = months_of(contract_id);
    const Month* month = months ? months->find(payment_month) : nullptr;
    return month ? month->total : 0.0;
}

double PaymentTotals::total_at(qint64 contract_id, int month_index) const {
    if (month_index < 0) return 0.0;
    const Months* months = months_of(contract_id);
    const Month* month = months ? months->find(month_index) : nullptr;
    return month ? month->total : 0.0;
}

int PaymentTotals::count(qint64 contract_id, const QString& payment_month) const {
    const Months* months = months_of(contract_id);
    const Month* month = months ? months->find(payment_month) : nullptr;
    return month ? month->count : 0;
}

const PaymentTotals::Months* PaymentTotals::months_of(qint64 contract_id) const {
    const auto it = by_contract.find(contract_id);
    return it == by_contract.end() ? nullptr : &it->second;
}

PaymentTotals load_payment_totals(SQLite::Database& db) { return read_totals(db, std::nullopt); }

PaymentTotals load_payment_totals(SQLite::Database& db, const QString& current_month, PaymentSummary& summary) {
    summary = {};
    return read_totals(db, std::nullopt, &summary, current_month);
}

PaymentTotals load_contract_payment_totals(SQLite::Database& db, qint64 contract_id) {
    return read_totals(db, contract_id);
}
