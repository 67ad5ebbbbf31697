#include "database/connection.h"

#include "database/paths.h"

#include <sqlite3.h>

#include <cmath>

SQLite::Database get_connection() {
    const bool read_only = data_store_read_only();
    const int flags = read_only ? SQLite::OPEN_READONLY
                                : (SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // Every operation opens a connection of its own and uses it on its own
    // thread, never handing it (or a statement of it) to another: SQLite's
    // locking of the connection around every call guards nothing then, and
    // without it a scan of every payment reads about a fifth faster.
    SQLite::Database db(DATABASE_FILE().toStdString(), flags | SQLite::OPEN_NOMUTEX, 5000);
    db.exec("PRAGMA foreign_keys = ON");
    return db;
}

QString column_text(const SQLite::Column& column) {
    if (column.isNull()) return QString();
    return QString::fromUtf8(column.getText());
}

// " 12.50 " reads as 12.5, while "12,50" is refused.
std::optional<double> parse_stored_number(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);  // C locale: "." decimals
    // "nan", "inf" and overflowing texts are no amount: counted as unreadable.
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> column_number(const SQLite::Column& column) {
    if (column.isNull()) return std::nullopt;
    if (column.isInteger()) return static_cast<double>(column.getInt64());
    if (column.isFloat()) {
        // SQLite keeps an overflowing REAL (1e999) as infinity.
        const double value = column.getDouble();
        if (!std::isfinite(value)) return std::nullopt;
        return value;
    }
    return parse_stored_number(column_text(column));
}

StatementHandle::StatementHandle(SQLite::Database& db, const char* sql) {
    if (const int rc = sqlite3_prepare_v2(db.getHandle(), sql, -1, &statement, nullptr); rc != SQLITE_OK)
        throw SQLite::Exception(db.getHandle(), rc);
}

StatementHandle::~StatementHandle() { sqlite3_finalize(statement); }

QString column_text(sqlite3_stmt* statement, int column) {
    // NULL reads as no text, as through the wrapper.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
}

std::optional<double> column_number(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return std::nullopt;
    case SQLITE_INTEGER: return static_cast<double>(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: {
        const double value = sqlite3_column_double(statement, column);
        if (!std::isfinite(value)) return std::nullopt;
        return value;
    }
    default: return parse_stored_number(column_text(statement, column));
    }
}

// The fallback replaces null and unreadable values only; a stored 0 is returned as 0.
double column_double(const SQLite::Column& column, double fallback) {
    return column_number(column).value_or(fallback);
}

QVariant column_variant(const SQLite::Column& column) {
    if (column.isNull()) return QVariant();
    if (column.isInteger()) return QVariant(static_cast<qlonglong>(column.getInt64()));
    if (column.isFloat()) {
        const double value = column.getDouble();
        return std::isfinite(value) ? QVariant(value) : QVariant();
    }
    // The bytes are copied, since SQLite's own buffer lasts only until the statement moves on.
    if (column.isBlob())
        return QVariant(QByteArray(static_cast<const char*>(column.getBlob()), column.getBytes()));
    return QVariant(column_text(column));
}

void bind_variant(SQLite::Statement& statement, int index, const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        // Binding an index without a value stores NULL.
        statement.bind(index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        statement.bind(index, static_cast<int64_t>(value.toLongLong()));
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        statement.bind(index, value.toDouble());
        return;
    default:
        // Every other type is stored as its text form, so a QDate becomes YYYY-MM-DD.
        statement.bind(index, value.toString().toStdString());
    }
}
