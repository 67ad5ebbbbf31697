#pragma once
// Every operation opens its own short-lived connection through
// get_connection(), works in one transaction, commits and lets the connection
// close (RAII closes it on failure too). Writes take the lock up front with
// BEGIN IMMEDIATE so two writers never deadlock on an upgrade.
//
// The journal stays in SQLite's rollback mode: the Assistant notices changes
// by the file's modification time, which a WAL commit does not touch, and a
// read-only reader cannot open a WAL database cleanly.
#include <SQLiteCpp/SQLiteCpp.h>

#include <QString>
#include <QVariant>
#include <optional>

SQLite::Database get_connection();

// A write transaction that takes the write lock at once.
class WriteTransaction : public SQLite::Transaction {
public:
    explicit WriteTransaction(SQLite::Database& db)
        : SQLite::Transaction(db, SQLite::TransactionBehavior::IMMEDIATE) {}
};

// Reading stored values, which SQLite may hold with any type.
QString column_text(const SQLite::Column& column);  // NULL -> empty
// NULL, empty or unreadable text -> fallback; numbers as stored.
double column_double(const SQLite::Column& column, double fallback = 0.0);
std::optional<double> column_number(const SQLite::Column& column);
QVariant column_variant(const SQLite::Column& column);

// A statement stepped through SQLite's own calls, for the scans of every
// payment: at half a million rows the wrapper's per-column objects cost more
// than the reading itself. Finalised when it goes.
struct StatementHandle {
    sqlite3_stmt* statement = nullptr;
    StatementHandle(SQLite::Database& db, const char* sql);
    ~StatementHandle();
    StatementHandle(const StatementHandle&) = delete;
    StatementHandle& operator=(const StatementHandle&) = delete;
};
// column_text() and column_number() of such a statement's current row.
QString column_text(sqlite3_stmt* statement, int column);
std::optional<double> column_number(sqlite3_stmt* statement, int column);

// Binds a QVariant (null, integer, real or text) to a statement parameter.
void bind_variant(SQLite::Statement& statement, int index, const QVariant& value);

// Reads a number from text as SQLite would store it ("12", " 3.5 ").
std::optional<double> parse_stored_number(const QString& text);
