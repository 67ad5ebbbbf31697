/*
 * Turns the property and expense tables into plain records and row texts, and writes single
 * expenses back. Loading joins each expense to its property, builds the label with the same
 * function that feeds the drop-down, then sorts in memory. The drop-down text and
 * resolve_choice_id are two ends of one format: the id written after "#" is what gets read back.
 * Nothing is cached between calls; each database function works on the connection it is handed and
 * neither opens nor commits a transaction.
 */
#include "core/expense_records.h"

#include "core/translation.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/money.h"

#include <QRegularExpression>
#include <algorithm>

const QStringList EXPENSE_CATEGORIES = {
    QStringLiteral("Επισκευές / Συντήρηση"),
    QStringLiteral("Ασφάλιστρα"),
    QStringLiteral("Αμοιβές διαχείρισης / μεσιτικά"),
    QStringLiteral("Τόκοι δανείου"),
    QStringLiteral("Ενεργειακό Πιστοποιητικό / Έλεγχοι"),
    QStringLiteral("Κοινόχρηστα"),
    QStringLiteral("Λοιπά"),
};

const QStringList EXPENSE_HEADINGS = {
    QStringLiteral("Ημερομηνία"), QStringLiteral("Ακίνητο"),       QStringLiteral("Κατηγορία"),
    QStringLiteral("Ποσό"),       QStringLiteral("Παρατηρήσεις"),
};

QString property_choice_label(const QString& code, const QString& address) {
    // Joins first and trims afterwards, so an empty part on either side leaves no separator
    // behind: "A1" and "" give "A1 - ", cut to "A1". Hyphens inside the label stay, as in "A-1 -
    // Main St 3".
    QString label = code + QStringLiteral(" - ") + address;
    auto trimmable = [](QChar c) { return c.isSpace() || c == u'-'; };
    // first and last bound a half-open range. The first < last tests stop both scans on a label
    // made up of nothing but spaces and hyphens, which gives an empty string.
    qsizetype first = 0;
    qsizetype last = label.size();
    while (first < last && trimmable(label.at(first))) ++first;
    while (last > first && trimmable(label.at(last - 1))) --last;
    return label.mid(first, last - first);
}

std::optional<qint64> resolve_choice_id(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("#(\\d+)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    bool ok = false;
    // A run of digits too long for 64 bits matches the pattern but fails here, so it gives no id
    // rather than a wrong one.
    const qint64 id = match.captured(1).toLongLong(&ok);
    if (!ok) return std::nullopt;
    return id;
}

// The label goes in last, so a "%1" or "%2" typed into an address is shown as it is and not taken
// for a placeholder.
QString ExpensePropertyChoice::text() const { return QStringLiteral("#%1 | %2").arg(id).arg(label); }

std::vector<ExpensePropertyChoice> load_expense_property_choices(SQLite::Database& db) {
    std::vector<ExpensePropertyChoice> choices;
    SQLite::Statement q(db, "SELECT id, code, address FROM properties ORDER BY code");
    while (q.executeStep())
        choices.push_back({q.getColumn(0).getInt64(),
                           property_choice_label(column_text(q.getColumn(1)), column_text(q.getColumn(2)))});
    return choices;
}

void sort_expenses_newest_first(std::vector<ExpenseRecord>& records) {
    // Each date is read once, not at every comparison.
    std::vector<std::pair<QDate, ExpenseRecord>> keyed;
    keyed.reserve(records.size());
    for (ExpenseRecord& record : records) {
        // The date is read before the record is moved on the next line; afterwards expense_date
        // can no longer be relied on.
        const QDate date = parse_date(record.expense_date);
        keyed.emplace_back(date, std::move(record));
    }
    // Readable dates come before unreadable ones, and two unreadable dates fall through to the id
    // without being compared as dates. std::sort does not keep the order of equal elements, so the
    // id is what makes the result repeatable.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        const bool a_valid = a.first.isValid();
        const bool b_valid = b.first.isValid();
        if (a_valid != b_valid) return a_valid;
        if (a_valid && a.first != b.first) return a.first > b.first;
        return a.second.id > b.second.id;
    });
    records.clear();
    for (auto& [date, record] : keyed) records.push_back(std::move(record));
}

std::vector<ExpenseRecord> load_expenses(SQLite::Database& db) {
    std::vector<ExpenseRecord> records;
    // The LEFT JOIN keeps an expense whose property row no longer exists. There is no ORDER BY
    // because the dates are text; sort_expenses_newest_first orders them below.
    SQLite::Statement q(db,
                        "SELECT e.id, e.property_id, e.expense_date, e.category, e.amount, e.notes, "
                        "p.code, p.address "
                        "FROM expenses e LEFT JOIN properties p ON p.id = e.property_id");
    while (q.executeStep()) {
        ExpenseRecord record;
        record.id = q.getColumn(0).getInt64();
        record.property_id = q.getColumn(1).getInt64();
        record.expense_date = column_text(q.getColumn(2));
        record.category = column_text(q.getColumn(3));
        record.amount = column_double(q.getColumn(4));
        record.notes = column_text(q.getColumn(5));
        record.property_label = property_choice_label(column_text(q.getColumn(6)), column_text(q.getColumn(7)));
        records.push_back(std::move(record));
    }
    sort_expenses_newest_first(records);
    return records;
}

qint64 insert_expense(SQLite::Database& db, const NewExpense& expense) {
    SQLite::Statement q(db,
                        "INSERT INTO expenses (property_id, expense_date, category, amount, notes) "
                        "VALUES (?, ?, ?, ?, ?)");
    q.bind(1, static_cast<int64_t>(expense.property_id));
    q.bind(2, expense.expense_date.toStdString());
    q.bind(3, expense.category.toStdString());
    q.bind(4, round_money(expense.amount));  // money is stored to the cent
    q.bind(5, expense.notes.toStdString());
    q.exec();
    // The row id belongs to this connection's latest insert, so it is read before anything else
    // can be inserted through db.
    return db.getLastInsertRowid();
}

bool delete_expense(SQLite::Database& db, qint64 expense_id) {
    SQLite::Statement q(db, "DELETE FROM expenses WHERE id = ?");
    q.bind(1, static_cast<int64_t>(expense_id));
    // exec() gives the number of rows changed, which is 0 when no expense has this id.
    return q.exec() > 0;
}

QStringList expense_row_texts(const ExpenseRecord& record, const QString& currency_symbol) {
    // The order matches EXPENSE_HEADINGS column by column; a change in one needs the same change
    // in the other.
    return {record.expense_date, tr_stored_text(record.property_label), tr_text(record.category),
            format_money(record.amount, currency_symbol), tr_stored_text(record.notes)};
}
