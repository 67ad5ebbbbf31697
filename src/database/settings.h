#pragma once
// Preferences live as text key/value pairs in app_settings; flags are "1"/"0".
#include <QMap>
#include <QString>
#include <QVariant>
#include <vector>

// The stored value, or `fallback` when the key is absent. A key present with
// an empty value gives the empty text.
QString get_setting(const QString& key, const QString& fallback = QString());
// Stores the value's text form ("30" for 30) and stamps updated_at.
void set_setting(const QString& key, const QVariant& value);
QMap<QString, QString> get_all_settings();

struct Currency {
    QString code;
    QString symbol;
    QString label;
};
extern const std::vector<Currency> CURRENCIES;
inline constexpr const char* DEFAULT_CURRENCY = "EUR";
const QMap<QString, QString>& CURRENCY_SYMBOLS();  // code -> symbol
const QMap<QString, QString>& CURRENCY_LABELS();   // code -> label
const QMap<QString, QString>& LABEL_TO_CODE();     // label -> code

// The symbol of the stored currency, read on every call so a change shows
// in the next formatted amount; unknown codes give "€".
QString get_currency_symbol();
QString currency_symbol_for(const QString& code);

struct BankLink {
    qint64 id = 0;
    QString name;
    QString url;
};
// Sorted by name in the database's byte-wise order.
std::vector<BankLink> get_bank_links();
qint64 add_bank_link(const QString& name, const QString& url);
void delete_bank_link(qint64 link_id);
