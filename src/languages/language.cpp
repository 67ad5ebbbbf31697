/*
 * Turns a sidebar or dashboard key into its Greek or English caption. key_caption first maps a
 * short key to its dotted form, then searches the table of the current language, then the Greek
 * one, and hands the key back when both miss. The language is one shared string that starts as
 * Greek; set_language writes it and the lookups read it afresh, so a switch affects the next
 * caption asked for, not text already handed out.
 */
#include "languages/language.h"

#include <QHash>

namespace {
// Returned by reference so that set_language can assign through it. A function-local static is
// built on first use, so a caption may be asked for even during static initialisation.
QString& current_language() {
    static QString language = "el";
    return language;
}

const QHash<QString, QString>& table_el() {
    static const QHash<QString, QString> table = {
        {"menu.dashboard", "Dashboard"},
        {"menu.properties", "Ακίνητα"},
        {"menu.tenants", "Ενοικιαστές"},
        {"menu.contracts", "Συμφωνητικά"},
        {"menu.payments", "Πληρωμές"},
        {"menu.reminders", "Υπενθυμίσεις"},
        {"menu.reports", "Αναφορές"},
        {"menu.calendar", "Ημερολόγιο Υπενθυμίσεων"},
        {"menu.settings", "Ρυθμίσεις"},
        {"menu.exit", "Έξοδος"},
        {"settings.language", "Γλώσσα"},
        {"settings.backup", "Backup"},
        {"settings.about", "Σχετικά"},
        {"common.save", "Αποθήκευση"},
    };
    return table;
}

const QHash<QString, QString>& table_en() {
    static const QHash<QString, QString> table = {
        {"menu.dashboard", "Dashboard"},
        {"menu.properties", "Properties"},
        {"menu.tenants", "Tenants"},
        {"menu.contracts", "Contracts"},
        {"menu.payments", "Payments"},
        {"menu.reminders", "Reminders"},
        {"menu.reports", "Reports"},
        {"menu.calendar", "Reminder Calendar"},
        {"menu.settings", "Settings"},
        {"menu.exit", "Exit"},
        {"settings.language", "Language"},
        {"settings.backup", "Backup"},
        {"settings.about", "About"},
        {"common.save", "Save"},
    };
    return table;
}

// Lets callers pass either form: "save" becomes "common.save", while a key that is not listed,
// such as "menu.exit", comes back unchanged.
QString dotted_key(const QString& key) {
    static const QHash<QString, QString> short_keys = {
        {"dashboard", "menu.dashboard"}, {"properties", "menu.properties"},
        {"tenants", "menu.tenants"},     {"contracts", "menu.contracts"},
        {"payments", "menu.payments"},   {"reminders", "menu.reminders"},
        {"reports", "menu.reports"},     {"calendar", "menu.calendar"},
        {"settings", "menu.settings"},   {"exit", "menu.exit"},
        {"language", "settings.language"}, {"backup", "settings.backup"},
        {"about", "settings.about"},     {"save", "common.save"},
    };
    return short_keys.value(key, key);
}
}  // namespace

void set_language(const QString& language) {
    current_language() = (language == "en") ? QStringLiteral("en") : QStringLiteral("el");
}

QString get_language() { return current_language(); }

QString key_caption(const QString& key) {
    const QString dotted = dotted_key(key);
    const auto& own = current_language() == "en" ? table_en() : table_el();
    if (auto it = own.find(dotted); it != own.end()) return *it;
    // Fills a gap in the English table; for Greek it repeats the search that just missed.
    if (auto it = table_el().find(dotted); it != table_el().end()) return *it;
    return key;
}
