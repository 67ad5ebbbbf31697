/*
 * Keeps settings and bank links in the database and offers the fixed currency list as lookup maps.
 * Each database function opens its own connection and keeps no cache, so a read sees what was last
 * committed. Writers wrap their statement in a transaction and must reach commit for the change to
 * stay. The app_settings and bank_links tables have to exist before any of these calls.
 */
#include "database/settings.h"

#include "database/connection.h"

// Codes and labels serve as map keys and must be unique. Symbols may repeat: $ belongs to USD, AUD
// and CAD, so a symbol cannot be turned back into a code.
const std::vector<Currency> CURRENCIES = {
    {"EUR", "€", "EUR (€) — Ευρώ"},
    {"USD", "$", "USD ($) — Δολάριο ΗΠΑ"},
    {"GBP", "£", "GBP (£) — Λίρα Αγγλίας"},
    {"PHP", "₱", "PHP (₱) — Πέσο Φιλιππίνων"},
    {"CHF", "Fr.", "CHF (Fr.) — Ελβετικό Φράγκο"},
    {"AUD", "$", "AUD ($) — Δολάριο Αυστραλίας"},
    {"CAD", "$", "CAD ($) — Δολάριο Καναδά"},
    {"JPY", "¥", "JPY (¥) — Γιεν Ιαπωνίας"},
    {"CNY", "¥", "CNY (¥) — Γουάν Κίνας"},
};

// Built from CURRENCIES on the first call; later calls return the same map.
const QMap<QString, QString>& CURRENCY_SYMBOLS() {
    static const QMap<QString, QString> map = [] {
        QMap<QString, QString> m;
        for (const Currency& c : CURRENCIES) m.insert(c.code, c.symbol);
        return m;
    }();
    return map;
}

const QMap<QString, QString>& CURRENCY_LABELS() {
    static const QMap<QString, QString> map = [] {
        QMap<QString, QString> m;
        for (const Currency& c : CURRENCIES) m.insert(c.code, c.label);
        return m;
    }();
    return map;
}

const QMap<QString, QString>& LABEL_TO_CODE() {
    static const QMap<QString, QString> map = [] {
        QMap<QString, QString> m;
        for (const Currency& c : CURRENCIES) m.insert(c.label, c.code);
        return m;
    }();
    return map;
}

QString get_setting(const QString& key, const QString& fallback) {
    SQLite::Database db = get_connection();
    SQLite::Statement q(db, "SELECT setting_value FROM app_settings WHERE setting_key = ?");
    q.bind(1, key.toStdString());
    // The fallback covers only a missing row; a stored empty text comes back empty.
    if (!q.executeStep()) return fallback;
    return column_text(q.getColumn(0));
}

void set_setting(const QString& key, const QVariant& value) {
    SQLite::Database db = get_connection();
    WriteTransaction tx(db);
    SQLite::Statement q(db,
        "INSERT INTO app_settings (setting_key, setting_value, updated_at) "
        "VALUES (?, ?, CURRENT_TIMESTAMP) "
        "ON CONFLICT(setting_key) DO UPDATE SET setting_value = excluded.setting_value, "
        "updated_at = CURRENT_TIMESTAMP");
    q.bind(1, key.toStdString());
    // A null value becomes empty text here, which the NOT NULL column accepts.
    q.bind(2, value.toString().toStdString());
    q.exec();
    tx.commit();
}

QMap<QString, QString> get_all_settings() {
    SQLite::Database db = get_connection();
    SQLite::Statement q(db, "SELECT setting_key, setting_value FROM app_settings");
    QMap<QString, QString> settings;
    while (q.executeStep()) settings.insert(column_text(q.getColumn(0)), column_text(q.getColumn(1)));
    return settings;
}

QString currency_symbol_for(const QString& code) {
    // An unknown code gets the euro sign.
    return CURRENCY_SYMBOLS().value(code, QStringLiteral("€"));
}

QString get_currency_symbol() {
    // create_database seeds no currency row, so the default applies until one is saved.
    return currency_symbol_for(get_setting("currency", DEFAULT_CURRENCY));
}

std::vector<BankLink> get_bank_links() {
    SQLite::Database db = get_connection();
    // BINARY collation: upper-case Latin, then lower-case, then Greek.
    SQLite::Statement q(db, "SELECT id, name, url FROM bank_links ORDER BY name COLLATE BINARY, id");
    std::vector<BankLink> links;
    while (q.executeStep())
        links.push_back({q.getColumn(0).getInt64(), column_text(q.getColumn(1)), column_text(q.getColumn(2))});
    return links;
}

qint64 add_bank_link(const QString& name, const QString& url) {
    SQLite::Database db = get_connection();
    WriteTransaction tx(db);
    SQLite::Statement q(db, "INSERT INTO bank_links (name, url) VALUES (?, ?)");
    q.bind(1, name.trimmed().toStdString());
    q.bind(2, url.trimmed().toStdString());
    q.exec();
    // Read on the inserting connection, because SQLite keeps the last row id per connection.
    const qint64 id = db.getLastInsertRowid();
    tx.commit();
    return id;
}

// An unknown id deletes nothing and raises no error.
void delete_bank_link(qint64 link_id) {
    SQLite::Database db = get_connection();
    WriteTransaction tx(db);
    SQLite::Statement q(db, "DELETE FROM bank_links WHERE id = ?");
    q.bind(1, static_cast<int64_t>(link_id));
    q.exec();
    tx.commit();
}
