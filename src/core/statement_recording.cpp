/*
 * Reads what statement matching needs from the database and writes accepted lines back as
 * payments. Recording closes a loop: each payment written here leaves a fingerprint row with its
 * contract and debtor IBAN, and load_match_history() later turns those rows into evidence for new
 * proposals. The readers check for their table first and fall back to an empty result or EUR,
 * while the two writers prepare their SQL directly and throw when a table is absent.
 */
#include "core/statement_recording.h"

#include "database/connection.h"
#include "database/dates.h"
#include "database/money.h"
#include "database/payments.h"
#include "database/schema.h"

#include <cmath>

std::optional<CsvMapping> load_statement_mapping(SQLite::Database& db, const QString& name) {
    if (!table_exists(db, QStringLiteral("statement_mappings"))) return std::nullopt;
    SQLite::Statement q(db, "SELECT mapping FROM statement_mappings WHERE name = ?");
    q.bind(1, name.toStdString());
    if (!q.executeStep()) return std::nullopt;
    // The row's key decides the name, whatever the JSON holds; text that gives no mapping is
    // passed on as nullopt, just like a missing row.
    auto mapping = mapping_from_json(column_text(q.getColumn(0)).toUtf8());
    if (mapping) mapping->name = name;
    return mapping;
}

QStringList statement_mapping_names(SQLite::Database& db) {
    QStringList names;
    if (!table_exists(db, QStringLiteral("statement_mappings"))) return names;
    SQLite::Statement q(db, "SELECT name FROM statement_mappings ORDER BY name");
    while (q.executeStep()) names << column_text(q.getColumn(0));
    return names;
}

void save_statement_mapping(SQLite::Database& db, const CsvMapping& mapping) {
    SQLite::Statement q(db,
                        "INSERT INTO statement_mappings (name, mapping) VALUES (?, ?) "
                        "ON CONFLICT(name) DO UPDATE SET mapping = excluded.mapping, updated_at = CURRENT_TIMESTAMP");
    q.bind(1, mapping.name.toStdString());
    q.bind(2, mapping_to_json(mapping).toStdString());
    q.exec();
}

MatchHistory load_match_history(SQLite::Database& db) {
    MatchHistory history;
    if (table_exists(db, QStringLiteral("statement_fingerprints"))) {
        SQLite::Statement q(db, "SELECT fingerprint, contract_id, debtor_iban FROM statement_fingerprints ORDER BY id");
        while (q.executeStep()) {
            const QString print = column_text(q.getColumn(0));
            const qint64 contract = q.getColumn(1).getInt64();
            history.recorded_fingerprints.insert(print);
            // A line spread over several months has one row per payment, all with the same
            // fingerprint. The set collapses them, and in the hash the row with the highest id
            // wins because the query runs in id order.
            history.fingerprint_contract.insert(print, contract);
            const QString iban = column_text(q.getColumn(2));
            if (!iban.isEmpty()) history.debtor_ibans.push_back({iban, contract});
        }
    }
    // DISTINCT matters because the payments of one split line share a reference: two months of one
    // contract give one pair, while the same reference on two contracts gives two.
    SQLite::Statement refs(db,
                           "SELECT DISTINCT reference_number, contract_id FROM payments "
                           "WHERE TRIM(COALESCE(reference_number, '')) <> ''");
    while (refs.executeStep())
        history.payment_references.push_back({column_text(refs.getColumn(0)), refs.getColumn(1).getInt64()});
    return history;
}

QString portfolio_currency(SQLite::Database& db) {
    if (!table_exists(db, QStringLiteral("app_settings"))) return QStringLiteral("EUR");
    SQLite::Statement q(db, "SELECT setting_value FROM app_settings WHERE setting_key = 'currency'");
    if (!q.executeStep()) return QStringLiteral("EUR");
    const QString code = column_text(q.getColumn(0)).trimmed().toUpper();
    return code.isEmpty() ? QStringLiteral("EUR") : code;
}

QString statement_payment_note(const QString& statement_name, int line) {
    // Stored with the payment, in the program's own language as every
    // stored text; the statement's file name lets the user find the line.
    return QStringLiteral("Από αντίγραφο κίνησης λογαριασμού %1, γραμμή %2").arg(statement_name).arg(line);
}

RecordResult record_statement_lines(SQLite::Database& db, const std::vector<AcceptedLine>& lines,
                                    const QString& statement_name) {
    RecordResult result;
    // Opened before the first lookup, so the lookups and inserts belong to one transaction; a
    // throw below leaves before commit().
    WriteTransaction tx(db);
    SQLite::Statement known(db, "SELECT 1 FROM statement_fingerprints WHERE fingerprint = ? LIMIT 1");
    SQLite::Statement keep(db,
                           "INSERT INTO statement_fingerprints (fingerprint, payment_id, contract_id, debtor_iban, "
                           "statement_name, statement_line) VALUES (?, ?, ?, ?, ?, ?)");
    for (const AcceptedLine& a : lines) {
        if (a.contract_id <= 0 || a.months.empty() || a.fingerprint.isEmpty())
            throw SQLite::Exception("an accepted statement line has no contract or month");
        known.reset();
        known.bind(1, a.fingerprint.toStdString());
        // Rows inserted earlier in this loop are visible on the same connection, so a fingerprint
        // that occurs twice in `lines` is recorded once and counted under `already` the second
        // time.
        if (known.executeStep()) {
            ++result.already;
            continue;
        }
        for (const MonthShare& share : a.months) {
            const QDate month = parse_month(share.month);
            const double amount = round_money(share.amount);
            // Tested after rounding, so a share of 0.004 becomes 0.00 and is refused. The negated
            // comparison also catches NaN, which a plain `amount <= 0.0` would let through.
            if (!month.isValid() || !(amount > 0.0) || !std::isfinite(amount))
                throw SQLite::Exception("an accepted statement line has an unreadable month or amount");
            PaymentValues v;
            v.contract_id = a.contract_id;
            v.payment_month = month_text(month);
            v.payment_date = date_text(a.line.date);
            v.amount = amount;
            v.payment_method = QStringLiteral("bank_transfer");
            v.reference_number = a.line.reference.trimmed();
            v.notes = statement_payment_note(statement_name, a.line.line);
            const qint64 payment = add_payment(db, v);
            // reset() keeps the old bindings, so all six are bound again; without the explicit
            // NULL for parameter 4, a line with no IBAN would inherit the previous line's.
            keep.reset();
            keep.bind(1, a.fingerprint.toStdString());
            keep.bind(2, static_cast<int64_t>(payment));
            keep.bind(3, static_cast<int64_t>(a.contract_id));
            if (a.line.debtor_iban.isEmpty())
                keep.bind(4);
            else
                keep.bind(4, a.line.debtor_iban.toStdString());
            keep.bind(5, statement_name.toStdString());
            keep.bind(6, a.line.line);
            keep.exec();
            ++result.payments;
        }
        // Counted once per line, whereas `payments` grows per share: a line split over 12/2026 and
        // 01/2027 adds 1 here and 2 there.
        ++result.lines;
    }
    tx.commit();
    return result;
}
