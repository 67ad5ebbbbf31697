#pragma once
// Expenses kept per property: the categories, the records as the list shows
// them, the order of the list and the texts of its rows. Plain records and
// thin readers around them; the expenses page and its printed list both use
// these, so the screen and the paper never disagree.
#include <SQLiteCpp/SQLiteCpp.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The categories, stored as these Greek texts in both languages (older
// databases and other tools read them as such); the first is the default.
extern const QStringList EXPENSE_CATEGORIES;

// "{code} - {address}" with spaces and hyphens taken off both ends, so a
// property without an address reads as its code alone.
QString property_choice_label(const QString& code, const QString& address);

// The id in a drop-down text such as "#12 | A1 - Main St 3": the digits after
// the first "#" that is followed by a digit. The shown text may be
// translated, so the id is never looked up by the whole text.
std::optional<qint64> resolve_choice_id(const QString& text);
inline std::optional<qint64> resolve_property_id(const QString& text) { return resolve_choice_id(text); }

struct ExpensePropertyChoice {
    qint64 id = 0;
    QString label;
    QString text() const;  // "#{id} | {label}"
};

// Every property, ordered by code.
std::vector<ExpensePropertyChoice> load_expense_property_choices(SQLite::Database& db);

struct ExpenseRecord {
    qint64 id = 0;
    qint64 property_id = 0;
    QString expense_date{};  // as stored (DD/MM/YYYY when typed in the form)
    QString category{};      // stored Greek text
    double amount = 0.0;
    QString notes{};
    QString property_label{};
};

// Newest first by calendar date (the stored text is read as a date, so
// 15/12/2026 comes before 31/01/2026); dates that cannot be read go last;
// equal dates, and unreadable ones among themselves, by id, newest first.
void sort_expenses_newest_first(std::vector<ExpenseRecord>& records);

// Every expense with its property's label, in the list's order.
std::vector<ExpenseRecord> load_expenses(SQLite::Database& db);

struct NewExpense {
    qint64 property_id = 0;
    QString expense_date;
    QString category;
    double amount = 0.0;
    QString notes;
};

// Inserts one expense inside the caller's transaction; gives its id.
qint64 insert_expense(SQLite::Database& db, const NewExpense& expense);
// Deletes one expense inside the caller's transaction; false when it was gone.
bool delete_expense(SQLite::Database& db, qint64 expense_id);

// The five texts of a list row in the current language, exactly as the
// screen shows them: date, property label, category, money text, notes.
QStringList expense_row_texts(const ExpenseRecord& record, const QString& currency_symbol);

// The column headings of the list (Greek; the screen translates them, the
// printed list keeps them in Greek in both languages).
extern const QStringList EXPENSE_HEADINGS;
