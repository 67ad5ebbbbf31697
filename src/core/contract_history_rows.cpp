/*
 * Reads the contracts of one property or one tenant from SQLite and turns their stored values into
 * what a history list shows: status, period, rent and file paths. load_contract_history returns
 * its rows by contract id, so a caller that wants them by start date passes them to
 * sort_contract_history afterwards. A row keeps its dates as stored text, and they are parsed anew
 * wherever they are compared.
 */
#include "core/contract_history_rows.h"

#include "database/connection.h"
#include "database/dates.h"
#include "database/money.h"
#include "database/schema.h"

#include <algorithm>
#include <limits>

namespace {
const QString DASH = QStringLiteral("—");
}

QString contract_history_status(const QString& start_date, const QString& end_date, const QDate& today) {
    const QString start_text = start_date.trimmed();
    const QString end_text = end_date.trimmed();
    const QDate start = parse_stored_date(start_text);
    const QDate end = parse_stored_date(end_text);
    // An absent date and an unreadable one both parse as invalid, so the text is tested too. One
    // unreadable date is enough for "?", even when the other date alone would settle the status.
    if ((!start_text.isEmpty() && !start.isValid()) || (!end_text.isEmpty() && !end.isValid()))
        return HISTORY_STATUS_UNKNOWN;
    if (start.isValid() && start > today) return HISTORY_STATUS_FUTURE;
    if (end.isValid() && end < today) return HISTORY_STATUS_EXPIRED;
    // Also reached when both dates are empty: a contract without dates counts as active.
    return HISTORY_STATUS_ACTIVE;
}

void sort_contract_history(std::vector<ContractHistoryRow>& rows) {
    // An unreadable start sorts as the smallest date there is.
    const auto key = [](const ContractHistoryRow& row) {
        const QDate date = parse_stored_date(row.start_date);
        return date.isValid() ? date.toJulianDay() : std::numeric_limits<qint64>::min();
    };
    // key parses the date text again at every comparison. Rows with equal starts, and all
    // unreadable ones among themselves, stay in the order they came, which is by id straight after
    // loading.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const ContractHistoryRow& a, const ContractHistoryRow& b) { return key(a) < key(b); });
}

QString contract_history_period(const ContractHistoryRow& row) {
    return row.start_date + QStringLiteral(" — ") + row.end_date;
}

QString contract_history_rent(const std::optional<double>& rent, const QString& currency_symbol) {
    // Only an absent rent gives the dash; a stored 0 is a value and is formatted as money.
    if (!rent) return DASH;
    return format_money(*rent, currency_symbol);
}

std::vector<ContractHistoryRow> load_contract_history(std::optional<qint64> property_id,
                                                      std::optional<qint64> tenant_id) {
    std::vector<ContractHistoryRow> rows;
    if (!property_id && !tenant_id) return rows;
    SQLite::Database db = get_connection();
    // Before the contracts page has run once, there is no contract_files
    // table; then only the legacy attachment counts.
    const bool files_table = table_exists(db, "contract_files");
    // The literal 0 keeps the seventh column in place, so the loop below reads both forms alike.
    // Naming a table that does not exist would make preparing the statement fail.
    const QString count = files_table
                              ? QStringLiteral("(SELECT COUNT(*) FROM contract_files f WHERE f.contract_id = c.id)")
                              : QStringLiteral("0");
    // Both queries return the same column order, with the other party fifth. The LEFT JOIN keeps a
    // contract whose tenant or property row is gone. When both ids are given, the property decides
    // and the tenant is ignored.
    const QString sql =
        property_id
            ? QStringLiteral("SELECT c.id, c.start_date, c.end_date, c.monthly_rent, t.full_name, "
                             "c.attachment_path, %1 FROM contracts c LEFT JOIN tenants t ON t.id = c.tenant_id "
                             "WHERE c.property_id = ? ORDER BY c.id")
                  .arg(count)
            : QStringLiteral("SELECT c.id, c.start_date, c.end_date, c.monthly_rent, p.address, "
                             "c.attachment_path, %1 FROM contracts c LEFT JOIN properties p ON p.id = c.property_id "
                             "WHERE c.tenant_id = ? ORDER BY c.id")
                  .arg(count);
    SQLite::Statement q(db, sql.toStdString());
    q.bind(1, static_cast<int64_t>(property_id ? *property_id : *tenant_id));
    while (q.executeStep()) {
        ContractHistoryRow row;
        row.contract_id = q.getColumn(0).getInt64();
        row.start_date = column_text(q.getColumn(1));
        row.end_date = column_text(q.getColumn(2));
        row.monthly_rent = column_number(q.getColumn(3));
        row.other_party = column_text(q.getColumn(4));
        if (row.other_party.trimmed().isEmpty()) row.other_party = DASH;
        row.attachment_path = column_text(q.getColumn(5));
        row.file_count = q.getColumn(6).getInt();
        rows.push_back(row);
    }
    return rows;
}

QStringList contract_file_paths(qint64 contract_id) {
    QStringList paths;
    SQLite::Database db = get_connection();
    {
        SQLite::Statement q(db, "SELECT attachment_path FROM contracts WHERE id = ?");
        q.bind(1, static_cast<int64_t>(contract_id));
        if (q.executeStep()) {
            const QString legacy = column_text(q.getColumn(0));
            // A blank path is skipped, but one that is kept goes in as stored, untrimmed.
            if (!legacy.trimmed().isEmpty()) paths << legacy;
        }
    }
    if (table_exists(db, "contract_files")) {
        SQLite::Statement q(db, "SELECT file_path FROM contract_files WHERE contract_id = ? ORDER BY id");
        q.bind(1, static_cast<int64_t>(contract_id));
        while (q.executeStep()) {
            const QString path = column_text(q.getColumn(0));
            if (!path.trimmed().isEmpty()) paths << path;
        }
    }
    return paths;
}
