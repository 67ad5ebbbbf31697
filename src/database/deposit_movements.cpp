/*
 * Reads and writes the money history of a tenancy's deposit in SQLite. The chain loader finds the
 * contracts of one property and tenant, and their ids select the movements, the deposit payments
 * and any earlier refund. Writing validates first, checks a refund against the whole chain and
 * only then inserts, so a refused movement adds no row. Amounts are rounded to the cent as they
 * are read and again as they are written. The readers take a missing movements table as no
 * movements, while the insert needs the table.
 */
#include "database/deposit_movements.h"

#include "database/connection.h"
#include "database/dates.h"
#include "database/money.h"
#include "database/schema.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// "?, ?, ?" for a list of bound ids.
std::string placeholders(size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += i ? ", ?" : "?";
    return text;
}

// SQLite numbers parameters from 1, and the ids take the first positions, so a query using this
// must have no other placeholder before its id list.
void bind_ids(SQLite::Statement& q, const std::vector<qint64>& ids) {
    for (size_t i = 0; i < ids.size(); ++i) q.bind(static_cast<int>(i + 1), static_cast<int64_t>(ids[i]));
}

}  // namespace

// Also the list of reasons a new deduction may carry: add_deposit_movement refuses a code that is
// not in it. A code added here needs its own line in deduction_reason_text, or its raw code is
// shown.
const std::vector<QString>& deduction_reason_codes() {
    static const std::vector<QString> codes = {DEDUCTION_UNPAID_RENT, DEDUCTION_REPAIRS, DEDUCTION_CLEANING,
                                               DEDUCTION_UTILITIES, DEDUCTION_OTHER};
    return codes;
}

QString deduction_reason_text(const QString& code) {
    if (code == QLatin1String(DEDUCTION_UNPAID_RENT)) return QStringLiteral("Απλήρωτο ενοίκιο");
    if (code == QLatin1String(DEDUCTION_REPAIRS)) return QStringLiteral("Επισκευές");
    if (code == QLatin1String(DEDUCTION_CLEANING)) return QStringLiteral("Καθαρισμός");
    if (code == QLatin1String(DEDUCTION_UTILITIES)) return QStringLiteral("Λογαριασμοί κοινής ωφέλειας");
    if (code == QLatin1String(DEDUCTION_OTHER)) return QStringLiteral("Άλλο");
    return code;
}

std::vector<ChainContract> load_deposit_chain(SQLite::Database& db, qint64 contract_id) {
    // The self-join starts from the given contract ("me") and picks up every contract with the
    // same property and tenant, itself included. An unknown id matches nothing and gives an empty
    // chain.
    SQLite::Statement q(db,
        "SELECT c.id, c.property_id, c.tenant_id, c.start_date, c.end_date, c.deposit_paid "
        "FROM contracts c JOIN contracts me ON me.property_id = c.property_id AND me.tenant_id = c.tenant_id "
        "WHERE me.id = ? ORDER BY c.id");
    q.bind(1, static_cast<int64_t>(contract_id));
    std::vector<ChainContract> chain;
    while (q.executeStep()) {
        ChainContract c;
        c.id = q.getColumn(0).getInt64();
        c.property_id = q.getColumn(1).getInt64();
        c.tenant_id = q.getColumn(2).getInt64();
        c.start_date = column_text(q.getColumn(3));
        c.end_date = column_text(q.getColumn(4));
        c.deposit_paid = round_money(column_double(q.getColumn(5)));
        chain.push_back(c);
    }
    // Sorted here rather than in SQL because the dates are day-first texts: 15/03/2023 must come
    // before 01/01/2024, though as text it sorts after it. The stable sort keeps the query's id
    // order for equal dates and among unreadable ones.
    std::stable_sort(chain.begin(), chain.end(), [](const ChainContract& a, const ChainContract& b) {
        const QDate da = parse_date(a.start_date), dbd = parse_date(b.start_date);
        // Readable dates go before unreadable ones. Two unreadable dates compare as equal below,
        // which keeps the ordering consistent, as the sort requires.
        if (da.isValid() != dbd.isValid()) return da.isValid();
        return da.isValid() && da != dbd ? da < dbd : false;
    });
    return chain;
}

std::vector<StoredDepositMovement> load_deposit_movements(SQLite::Database& db,
                                                          const std::vector<qint64>& contract_ids) {
    std::vector<StoredDepositMovement> list;
    // A database the schema step has not reached yet (read by the headless
    // tools) holds no movements.
    if (contract_ids.empty() || !table_exists(db, "deposit_movements")) return list;
    SQLite::Statement q(db,
        "SELECT id, contract_id, movement_type, movement_date, amount, reason, payment_method, reference_number, "
        "notes, file_path FROM deposit_movements WHERE contract_id IN (" + placeholders(contract_ids.size()) +
            ") ORDER BY id");
    bind_ids(q, contract_ids);
    while (q.executeStep()) {
        StoredDepositMovement m;
        // The column numbers follow the SELECT list above, so a column added in its middle shifts
        // those after it.
        m.id = q.getColumn(0).getInt64();
        m.contract_id = q.getColumn(1).getInt64();
        m.movement_type = column_text(q.getColumn(2));
        m.movement_date = column_text(q.getColumn(3));
        m.amount = round_money(column_double(q.getColumn(4)));
        m.reason = column_text(q.getColumn(5));
        m.payment_method = column_text(q.getColumn(6));
        m.reference_number = column_text(q.getColumn(7));
        m.notes = column_text(q.getColumn(8));
        m.file_path = column_text(q.getColumn(9));
        list.push_back(m);
    }
    return list;
}

// Uses are ordinary payment rows of type "deposit", not rows of deposit_movements, so they are
// found even when the movements table does not exist.
std::vector<DepositUse> load_deposit_uses(SQLite::Database& db, const std::vector<qint64>& contract_ids) {
    std::vector<DepositUse> list;
    if (contract_ids.empty()) return list;
    SQLite::Statement q(db,
        "SELECT id, contract_id, payment_date, payment_month, amount, notes FROM payments "
        "WHERE payment_type = 'deposit' AND contract_id IN (" + placeholders(contract_ids.size()) + ") ORDER BY id");
    bind_ids(q, contract_ids);
    while (q.executeStep()) {
        DepositUse u;
        u.payment_id = q.getColumn(0).getInt64();
        u.contract_id = q.getColumn(1).getInt64();
        u.payment_date = column_text(q.getColumn(2));
        u.payment_month = column_text(q.getColumn(3));
        u.amount = round_money(column_double(q.getColumn(4)));
        u.notes = column_text(q.getColumn(5));
        list.push_back(u);
    }
    return list;
}

bool chain_has_refund(SQLite::Database& db, const std::vector<qint64>& contract_ids) {
    if (contract_ids.empty() || !table_exists(db, "deposit_movements")) return false;
    SQLite::Statement q(db, "SELECT 1 FROM deposit_movements WHERE movement_type = 'refund' AND contract_id IN (" +
                                placeholders(contract_ids.size()) + ") LIMIT 1");
    bind_ids(q, contract_ids);
    // One matching row is enough, and it may belong to any of the contracts; for a chain-wide
    // answer the caller must pass the ids of the whole chain.
    return q.executeStep();
}

qint64 add_deposit_movement(SQLite::Database& db, const StoredDepositMovement& m) {
    const QString type = m.movement_type;
    if (type != QLatin1String(MOVEMENT_TOP_UP) && type != QLatin1String(MOVEMENT_DEDUCTION) &&
        type != QLatin1String(MOVEMENT_REFUND))
        throw DepositError("Άγνωστη κίνηση εγγύησης.");
    // The finite test is needed because NaN <= 0.0 is false and would pass. The amount is judged
    // after rounding, as it will be stored: 0.004 becomes 0.00 and is refused.
    if (!std::isfinite(m.amount) || round_money(m.amount) <= 0.0)
        throw DepositError("Το ποσό πρέπει να είναι μεγαλύτερο από μηδέν.");
    const QDate date = parse_date(m.movement_date);
    if (!date.isValid()) throw DepositError("Μη έγκυρη ημερομηνία.");
    if (type == QLatin1String(MOVEMENT_DEDUCTION)) {
        const auto& codes = deduction_reason_codes();
        if (std::find(codes.begin(), codes.end(), m.reason) == codes.end())
            throw DepositError("Άγνωστη αιτία παρακράτησης.");
    }
    if (type == QLatin1String(MOVEMENT_REFUND)) {
        // The refund is looked for on all contracts of the chain, so one recorded on an earlier
        // contract also blocks a second on its renewal.
        std::vector<qint64> ids;
        for (const ChainContract& c : load_deposit_chain(db, m.contract_id)) ids.push_back(c.id);
        if (chain_has_refund(db, ids))
            throw DepositError("Η επιστροφή της εγγύησης έχει ήδη καταχωρηθεί.");
    }
    SQLite::Statement q(db,
        "INSERT INTO deposit_movements (contract_id, movement_type, movement_date, amount, reason, payment_method, "
        "reference_number, notes, file_path) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    q.bind(1, static_cast<int64_t>(m.contract_id));
    q.bind(2, type.toStdString());
    // The parsed date is written back in the stored form, so "2026-03-07" goes in as 07/03/2026.
    q.bind(3, date_text(date).toStdString());
    q.bind(4, round_money(m.amount));
    // Binding an index without a value stores NULL, so empty texts become NULL rather than "".
    // Notes and reference numbers are trimmed before the call, so one holding only spaces is
    // stored as NULL too.
    const auto bind_text = [&q](int at, const QString& text) {
        if (text.isEmpty()) q.bind(at);
        else q.bind(at, text.toStdString());
    };
    // A reason is kept for deductions alone; one given with a top-up or refund is dropped, as it
    // was not checked against the codes.
    bind_text(5, type == QLatin1String(MOVEMENT_DEDUCTION) ? m.reason : QString());
    bind_text(6, m.payment_method);
    bind_text(7, m.reference_number.trimmed());
    bind_text(8, m.notes.trimmed());
    bind_text(9, m.file_path);
    q.exec();
    // SQLite keeps the last row id per connection, so it is read before any other insert can
    // replace it.
    return db.getLastInsertRowid();
}

std::unordered_map<qint64, DepositSums> load_deposit_sums(SQLite::Database& db) {
    // Row by row through the one reader of stored numbers (an older file may
    // hold an amount as text), summed in cents so that many movements leave
    // no fraction of a cent.
    std::unordered_map<qint64, std::array<qint64, 4>> cents;
    // The first access to a contract creates its four slots at zero. Rounding to whole cents
    // matters because 0.29 * 100 comes out just below 29 and a plain cast would lose a cent.
    const auto add = [&cents](qint64 contract_id, int slot, const SQLite::Column& amount) {
        cents[contract_id][static_cast<size_t>(slot)] += qRound64(round_money(column_double(amount)) * 100.0);
    };
    if (table_exists(db, "deposit_movements")) {
        SQLite::Statement q(db, "SELECT contract_id, movement_type, amount FROM deposit_movements");
        while (q.executeStep()) {
            const QString type = column_text(q.getColumn(1));
            // Slots are 0 top-ups, 1 uses, 2 deductions, 3 refunds. An unknown type gets -1 and is
            // left out, without creating an entry for its contract.
            const int slot = type == QLatin1String(MOVEMENT_TOP_UP)     ? 0
                             : type == QLatin1String(MOVEMENT_DEDUCTION) ? 2
                             : type == QLatin1String(MOVEMENT_REFUND)    ? 3
                                                                         : -1;
            if (slot >= 0) add(q.getColumn(0).getInt64(), slot, q.getColumn(2));
        }
    }
    SQLite::Statement q(db, "SELECT contract_id, amount FROM payments WHERE payment_type = 'deposit'");
    while (q.executeStep()) add(q.getColumn(0).getInt64(), 1, q.getColumn(1));

    std::unordered_map<qint64, DepositSums> sums;
    // The slots fill DepositSums by position, so their order must match the order of its fields.
    // Amounts of 0.10 and 0.20 arrive as 30 cents and leave as 0.30.
    for (const auto& [id, c] : cents) sums[id] = {c[0] / 100.0, c[1] / 100.0, c[2] / 100.0, c[3] / 100.0};
    return sums;
}
