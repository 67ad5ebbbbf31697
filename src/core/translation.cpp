#include "core/translation.h"

#include "core/translation_table.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace {

QList<CanonicalValue> make_canonical_values() {
    return {
        {"apartment", "Διαμέρισμα", "Apartment"},
        {"house", "Κατοικία", "House"},
        {"office", "Γραφείο", "Office"},
        {"shop", "Κατάστημα", "Shop"},
        {"warehouse", "Αποθήκη", "Warehouse"},
        {"parking", "Θέση στάθμευσης", "Parking space"},
        {"plot", "Οικόπεδο", "Plot"},
        {"other", "Άλλο", "Other"},
        {"available", "Διαθέσιμο", "Available"},
        {"rented", "Ενοικιασμένο", "Rented"},
        {"renovation", "Υπό ανακαίνιση", "Under renovation"},
        {"maintenance", "Υπό συντήρηση", "Under maintenance"},
        {"unavailable", "Μη διαθέσιμο", "Unavailable"},
        {"bank_deposit", "Τραπεζική κατάθεση", "Bank deposit"},
        {"cash", "Μετρητά", "Cash"},
        {"card", "Κάρτα", "Card"},
        {"standing_order", "Πάγια εντολή", "Standing order"},
        {"bank_transfer", "Έμβασμα", "Bank transfer"},
        {"none", "Χωρίς αύξηση", "No increase"},
        {"percentage", "Ποσοστιαία αύξηση", "Percentage increase"},
        {"fixed_amount", "Σταθερή αύξηση ποσού", "Fixed amount increase"},
        {"scheduled", "Προσυμφωνημένα ποσά ανά έτος", "Agreed amounts per year"},
    };
}

QHash<QString, QString> make_display_to_canonical(const QList<CanonicalValue>& values) {
    QHash<QString, QString> map;
    for (const auto& value : values) {
        map.insert(value.el, value.code);
        map.insert(value.en, value.code);
    }
    return map;
}

QList<TextEntry> make_entries(TranslationRowKind kind) {
    QList<TextEntry> entries;
    for (const auto& row : translation_rows())
        if (row.kind == kind) entries.append({QString::fromUtf8(row.greek), QString::fromUtf8(row.english)});
    return entries;
}

QHash<QString, QString> make_reverse_exact(const QList<TextEntry>& exact) {
    // Later rows overwrite earlier ones; the English texts that several Greek
    // texts share are then settled by the table's explicit choices.
    QHash<QString, QString> reverse;
    for (const auto& entry : exact) reverse.insert(entry.english, entry.greek);
    for (const auto& choice : shared_english_read_back())
        reverse.insert(QString::fromUtf8(choice.english), QString::fromUtf8(choice.greek));
    return reverse;
}

}  // namespace

// All five tables live in this one file so that they are built in this order;
// they depend only on constant data.
const QList<CanonicalValue> CANONICAL_VALUES = make_canonical_values();
const QHash<QString, QString> DISPLAY_TO_CANONICAL = make_display_to_canonical(CANONICAL_VALUES);
const QList<TextEntry> EXACT = make_entries(TranslationRowKind::Exact);
const QList<TextEntry> PHRASES = make_entries(TranslationRowKind::Phrase);
const QHash<QString, QString> REVERSE_EXACT = make_reverse_exact(EXACT);

namespace {

QString& layer_language() {
    static QString language = QStringLiteral("el");
    return language;
}

bool english() { return layer_language() == QLatin1String("en"); }

// A cheap test of which characters a text may contain: one bit per code unit
// value modulo 64. A key whose bits are not all present cannot occur in the
// text, so it is skipped without searching. This only saves work; the result
// is that of trying every key in turn.
quint64 char_mask(const QString& text) {
    quint64 mask = 0;
    for (QChar c : text) mask |= quint64(1) << (c.unicode() & 63);
    return mask;
}

struct ReplacementStep {
    QString key;
    QString english;
    quint64 key_mask;
    quint64 english_mask;
};

// One table's entries by decreasing key length in Unicode code points, equal
// lengths in table order.
void append_by_length(std::vector<ReplacementStep>& steps, const QList<TextEntry>& entries) {
    std::vector<std::pair<qsizetype, const TextEntry*>> order;
    order.reserve(entries.size());
    for (const auto& entry : entries) order.emplace_back(entry.greek.toUcs4().size(), &entry);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [length, entry] : order)
        steps.push_back({entry->greek, entry->english, char_mask(entry->greek), char_mask(entry->english)});
}

// The replacement order never changes while the program runs: built once.
const std::vector<ReplacementStep>& replacement_steps() {
    static const std::vector<ReplacementStep> steps = [] {
        std::vector<ReplacementStep> all;
        all.reserve(EXACT.size() + PHRASES.size());
        append_by_length(all, EXACT);
        append_by_length(all, PHRASES);
        return all;
    }();
    return steps;
}

const QHash<QString, QString>& exact_lookup() {
    static const QHash<QString, QString> lookup = [] {
        QHash<QString, QString> map;
        for (const auto& entry : EXACT) map.insert(entry.greek, entry.english);
        return map;
    }();
    return lookup;
}

const QHash<QString, const CanonicalValue*>& canonical_by_code() {
    static const QHash<QString, const CanonicalValue*> lookup = [] {
        QHash<QString, const CanonicalValue*> map;
        for (const auto& value : CANONICAL_VALUES) map.insert(value.code, &value);
        return map;
    }();
    return lookup;
}

QString replace_pieces(const QString& text) {
    QString result = text;
    quint64 present = char_mask(text);
    for (const auto& step : replacement_steps()) {
        if ((step.key_mask & ~present) != 0) continue;
        if (!result.contains(step.key)) continue;
        result.replace(step.key, step.english);
        // The result may now hold the English text's characters as well; the
        // key's characters may remain elsewhere, so none are taken away.
        present |= step.english_mask;
    }
    return result;
}

// Qt's standard dialog buttons in Greek. Qt asks for them in English (with
// its own mnemonics) from its platform theme and button box contexts.
const QHash<QString, QString>& greek_standard_buttons() {
    static const QHash<QString, QString> texts = {
        {"OK", "OK"},
        {"&OK", "&OK"},
        {"Save", "Αποθήκευση"},
        {"&Save", "&Αποθήκευση"},
        {"Save All", "Αποθήκευση όλων"},
        {"Open", "Άνοιγμα"},
        {"&Yes", "&Ναι"},
        {"Yes", "Ναι"},
        {"Yes to &All", "Ναι σε ό&λα"},
        {"&No", "&Όχι"},
        {"No", "Όχι"},
        {"N&o to All", "Ό&χι σε όλα"},
        {"Abort", "Διακοπή"},
        {"Retry", "Επανάληψη"},
        {"Ignore", "Παράβλεψη"},
        {"Close", "Κλείσιμο"},
        {"&Close", "&Κλείσιμο"},
        {"Cancel", "Άκυρο"},
        {"&Cancel", "&Άκυρο"},
        {"Discard", "Απόρριψη"},
        {"Don't Save", "Χωρίς αποθήκευση"},
        {"Close without Saving", "Κλείσιμο χωρίς αποθήκευση"},
        {"Help", "Βοήθεια"},
        {"Apply", "Εφαρμογή"},
        {"Reset", "Επαναφορά"},
        {"Restore Defaults", "Επαναφορά προεπιλογών"},
    };
    return texts;
}

}  // namespace

void set_translation_language(const QString& language) {
    layer_language() = (language == QLatin1String("en")) ? QStringLiteral("en") : QStringLiteral("el");
}

QString translation_language() { return layer_language(); }

QString tr_text(const QString& text) {
    if (text.isEmpty()) return text;

    // A stored code and the display text of either language all show as the
    // current language's display text, in Greek as in English.
    const auto display = DISPLAY_TO_CANONICAL.constFind(text);
    const QString& code = display != DISPLAY_TO_CANONICAL.constEnd() ? *display : text;
    const auto& codes = canonical_by_code();
    if (const auto it = codes.constFind(code); it != codes.constEnd())
        return english() ? (*it)->en : (*it)->el;

    if (!english()) return text;

    const auto& exact = exact_lookup();
    if (const auto it = exact.constFind(text); it != exact.constEnd()) return *it;
    return replace_pieces(text);
}

QVariant tr_text(const QVariant& value) {
    if (value.typeId() != QMetaType::QString) return value;
    return QVariant(tr_text(value.toString()));
}

QString original_value(const QString& text) {
    if (const auto it = DISPLAY_TO_CANONICAL.constFind(text); it != DISPLAY_TO_CANONICAL.constEnd()) return *it;
    if (const auto it = REVERSE_EXACT.constFind(text); it != REVERSE_EXACT.constEnd()) return *it;
    return text;
}

QVariant original_value(const QVariant& value) {
    if (value.typeId() != QMetaType::QString) return value;
    return QVariant(original_value(value.toString()));
}

QString TextTranslator::translate(const char* context, const char* source_text, const char* disambiguation,
                                  int n) const {
    if (!source_text) return {};
    const QString source = QString::fromUtf8(source_text);
    if (!english()) {
        const auto& buttons = greek_standard_buttons();
        if (const auto it = buttons.constFind(source); it != buttons.constEnd()) return *it;
    }
    return tr_text(source);
}

void install_translation_hooks() {
    static bool installed = false;
    if (installed) return;
    auto* app = QCoreApplication::instance();
    if (!app) return;
    // Owned by the application; installed once and never removed.
    app->installTranslator(new TextTranslator(app));
    installed = true;
}
