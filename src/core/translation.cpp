#include "core/translation.h"

#include "core/translation_table.h"
#include "languages/language.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>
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
    for (const auto rows : {translation_rows(), added_translation_rows()})
        for (const auto& row : rows)
            if (row.kind == kind) entries.append({QString::fromUtf8(row.greek), QString::fromUtf8(row.english)});
    return entries;
}

QHash<QString, QString> make_reverse_exact(const QList<TextEntry>& exact) {
    // Later rows overwrite earlier ones; the English texts that several Greek
    // texts share are then settled by the table's explicit choices.
    QHash<QString, QString> reverse;
    const qsizetype listed = std::count_if(translation_rows().begin(), translation_rows().end(),
                                           [](const TranslationRow& row) { return row.kind == TranslationRowKind::Exact; });
    for (qsizetype i = 0; i < exact.size(); ++i) {
        const auto& entry = exact.at(i);
        // An added row that shares an English text with a listed one leaves
        // the listed read-back as it was.
        if (i >= listed && reverse.contains(entry.english)) continue;
        reverse.insert(entry.english, entry.greek);
    }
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

bool english() { return get_language() == QLatin1String("en"); }

// Cheap tests of whether a key can occur in a text at all, so that most keys
// are ruled out without searching: which characters the text holds (one bit
// per code unit value modulo 64) and which pairs of neighbouring characters
// (hashed into 1024 bits). A key whose characters, or whose first or last
// pair, are missing cannot occur. This only saves work; the result is that
// of searching for every key in turn.
quint64 char_mask(const QString& text) {
    quint64 mask = 0;
    for (QChar c : text) mask |= quint64(1) << (c.unicode() & 63);
    return mask;
}

unsigned pair_hash(QChar first, QChar second) { return (first.unicode() * 40503u + second.unicode()) & 1023u; }

struct TextFilter {
    quint64 chars = 0;
    quint64 pairs[16] = {};

    explicit TextFilter(const QString& text) {
        chars = char_mask(text);
        for (qsizetype i = 1; i < text.size(); ++i) {
            const unsigned h = pair_hash(text.at(i - 1), text.at(i));
            pairs[h >> 6] |= quint64(1) << (h & 63);
        }
    }
    bool has_pair(unsigned h) const { return (pairs[h >> 6] >> (h & 63)) & 1; }
};

struct ReplacementStep {
    QString key;
    QString english;
    quint64 key_chars;
    int first_pair;  // -1 for a one-character key
    int last_pair;

    bool may_occur_in(const TextFilter& filter) const {
        if ((key_chars & ~filter.chars) != 0) return false;
        if (first_pair < 0) return true;
        return filter.has_pair(unsigned(first_pair)) && filter.has_pair(unsigned(last_pair));
    }
};

ReplacementStep make_step(const TextEntry& entry) {
    const QString& key = entry.greek;
    const qsizetype n = key.size();
    const int first = n >= 2 ? int(pair_hash(key.at(0), key.at(1))) : -1;
    const int last = n >= 2 ? int(pair_hash(key.at(n - 2), key.at(n - 1))) : -1;
    return {key, entry.english, char_mask(key), first, last};
}

// The keys of both tables in one order: decreasing length in Unicode code
// points; at equal length EXACT rows before PHRASES rows, each in table order.
// A longer key always goes first, whichever table holds it: were every EXACT
// row applied before any PHRASES row, a phrase that contains a shorter exact
// key ("Ημερομηνία πληρωμής" around "Ημερομηνία") could never apply and the
// text would come out half translated ("Date πληρωμής").
const std::vector<ReplacementStep>& replacement_steps() {
    static const std::vector<ReplacementStep> steps = [] {
        std::vector<std::pair<qsizetype, const TextEntry*>> order;
        order.reserve(EXACT.size() + PHRASES.size());
        for (const auto& entry : EXACT) order.emplace_back(entry.greek.toUcs4().size(), &entry);
        for (const auto& entry : PHRASES) order.emplace_back(entry.greek.toUcs4().size(), &entry);
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<ReplacementStep> all;
        all.reserve(order.size());
        for (const auto& [length, entry] : order) all.push_back(make_step(*entry));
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
    TextFilter filter(result);
    for (const auto& step : replacement_steps()) {
        if (!step.may_occur_in(filter)) continue;
        if (!result.contains(step.key)) continue;
        result.replace(step.key, step.english);
        filter = TextFilter(result);  // the text changed: test against what it now holds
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

QString translation_language() { return get_language(); }

namespace {
// The translation of a whole text: a stored code or either language's
// display text of it, or (in English) an exact row. Nothing when neither.
std::optional<QString> whole_text_translation(const QString& text) {
    // A stored code and the display text of either language all show as the
    // current language's display text, in Greek as in English.
    const auto display = DISPLAY_TO_CANONICAL.constFind(text);
    const QString& code = display != DISPLAY_TO_CANONICAL.constEnd() ? *display : text;
    const auto& codes = canonical_by_code();
    if (const auto it = codes.constFind(code); it != codes.constEnd())
        return english() ? (*it)->en : (*it)->el;
    if (!english()) return std::nullopt;
    const auto& exact = exact_lookup();
    if (const auto it = exact.constFind(text); it != exact.constEnd()) return *it;
    return std::nullopt;
}
}  // namespace

namespace {
// Private-use characters around typed text in composed messages.
constexpr char16_t TYPED_START = 0xE000;
constexpr char16_t TYPED_END = 0xE001;

// Translates the parts outside the marks and keeps the marked parts.
QString translate_around_typed_text(const QString& text) {
    QString result;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype start = text.indexOf(QChar(TYPED_START), at);
        if (start < 0) {
            result += tr_text(text.mid(at));
            break;
        }
        result += tr_text(text.mid(at, start - at));
        qsizetype end = text.indexOf(QChar(TYPED_END), start + 1);
        if (end < 0) end = text.size();
        result += text.mid(start + 1, end - start - 1);
        at = end + 1;
    }
    return result;
}
}  // namespace

QString keep_as_typed(const QString& text) {
    QString clean = text;
    clean.remove(QChar(TYPED_START)).remove(QChar(TYPED_END));
    return QChar(TYPED_START) + clean + QChar(TYPED_END);
}

QString tr_text(const QString& text) {
    if (text.isEmpty()) return text;
    if (text.contains(QChar(TYPED_START))) return translate_around_typed_text(text);
    if (auto whole = whole_text_translation(text)) return *whole;
    if (!english()) return text;
    return replace_pieces(text);
}

QVariant tr_text(const QVariant& value) {
    if (value.typeId() != QMetaType::QString) return value;
    return QVariant(tr_text(value.toString()));
}

QString tr_stored_text(const QString& text) {
    if (text.isEmpty()) return text;
    return whole_text_translation(text).value_or(text);
}

QVariant stored_text(const QString& text) {
    static const bool registered = QMetaType::registerConverter<StoredText, QString>(
        [](const StoredText& stored) { return stored.text; });
    (void)registered;
    return QVariant::fromValue(StoredText{text});
}

bool is_stored_text(const QVariant& value) { return value.metaType() == QMetaType::fromType<StoredText>(); }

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
