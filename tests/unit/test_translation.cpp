// The translation layer: stored codes, whole texts and piece-by-piece
// replacement in both interface languages, reading values back, and the
// shape of the Greek-to-English table.
#include "core/translation.h"
#include "core/translation_table.h"
#include "languages/language.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QRandomGenerator>
#include <QSet>
#include <QVariant>

#include <algorithm>

namespace {

class TranslationTest : public ::testing::Test {
protected:
    void TearDown() override { set_language("el"); }
};

// One text with what it shows in Greek and in English.
struct Shown {
    const char* text;
    const char* el;
    const char* en;
};

const Shown SHOWN[] = {
    // Stored codes and the display texts of either language show as the
    // current language's display text.
    {"apartment", "Διαμέρισμα", "Apartment"},
    {"Apartment", "Διαμέρισμα", "Apartment"},
    {"Διαμέρισμα", "Διαμέρισμα", "Apartment"},
    {"other", "Άλλο", "Other"},
    {"Other", "Άλλο", "Other"},
    {"bank_transfer", "Έμβασμα", "Bank transfer"},
    {"Under renovation", "Υπό ανακαίνιση", "Under renovation"},
    // A whole "Οικόπεδο" is the stored code's text; inside a longer text the
    // table's own row applies.
    {"Οικόπεδο", "Οικόπεδο", "Plot"},
    {"Τύπος: Οικόπεδο", "Τύπος: Οικόπεδο", "Type: Land plot"},
    {"Προσυμφωνημένα ποσά ανά έτος", "Προσυμφωνημένα ποσά ανά έτος", "Agreed amounts per year"},
    {"Τύπος: Προσυμφωνημένα ποσά ανά έτος", "Τύπος: Προσυμφωνημένα ποσά ανά έτος",
     "Type: Pre-agreed annual amounts"},
    // Whole texts with an exact row.
    {"Ακίνητα", "Ακίνητα", "Properties"},
    {"Λήξεις 30 ημερών", "Λήξεις 30 ημερών", "Expirations within 30 days"},
    {"Ακίνητο *", "Ακίνητο *", "Property *"},
    {"Σφάλμα βάσης δεδομένων", "Σφάλμα βάσης δεδομένων", "Database error"},
    {"Το ακίνητο χρησιμοποιείται σε ένα ή περισσότερα συμφωνητικά.\n\nΠρέπει πρώτα να διαγραφούν τα σχετικά "
     "συμφωνητικά.",
     "Το ακίνητο χρησιμοποιείται σε ένα ή περισσότερα συμφωνητικά.\n\nΠρέπει πρώτα να διαγραφούν τα σχετικά "
     "συμφωνητικά.",
     "The property is used in one or more contracts.\n\nThe related contracts must be deleted first."},
    // Composed texts, translated piece by piece; filled-in values stay.
    {"3 από 5 ακίνητα", "3 από 5 ακίνητα", "3 from 5 properties"},
    {"Ακίνητο:", "Ακίνητο:", "Property:"},
    {"Σφάλμα βάσης δεδομένων: database is locked", "Σφάλμα βάσης δεδομένων: database is locked",
     "Database error: database is locked"},
    {"Περίοδος: 01/01/2025 - 31/12/2025", "Περίοδος: 01/01/2025 - 31/12/2025", "Period: 01/01/2025 - 31/12/2025"},
    {"Θέλεις να διαγράψεις την πληρωμή #12;\n\nΗ ενέργεια δεν μπορεί να αναιρεθεί.",
     "Θέλεις να διαγράψεις την πληρωμή #12;\n\nΗ ενέργεια δεν μπορεί να αναιρεθεί.",
     "Delete payment #12;\n\nThis action cannot be undone."},
    {"Ιστορικό εγγύησης — Απαιτούμενη: 1.200,00 €  ·  Καταβεβλημένη: 1.200,00 €  ·  Πλήρως καλυμμένη",
     "Ιστορικό εγγύησης — Απαιτούμενη: 1.200,00 €  ·  Καταβεβλημένη: 1.200,00 €  ·  Πλήρως καλυμμένη",
     "Deposit history — Required: 1.200,00 €  ·  Paid: 1.200,00 €  ·  Fully covered"},
    {"Θα δημιουργηθούν 4 πληρωμές (μία ανά μήνα). Συνέχεια;", "Θα δημιουργηθούν 4 πληρωμές (μία ανά μήνα). Συνέχεια;",
     "Will create 4 payments (one per month). Continue?"},
    {"EUR (€) — Ευρώ", "EUR (€) — Ευρώ", "EUR (€) — Euro"},
    // A phrase row longer than an exact key it contains applies first, so
    // the caption comes out whole in English.
    {"Ημερομηνία πληρωμής *", "Ημερομηνία πληρωμής *", "Payment date *"},
    {"Καταβληθείσα εγγύηση (€)", "Καταβληθείσα εγγύηση (€)", "Deposit paid (€)"},
    {"Τύπος ακινήτου:", "Τύπος ακινήτου:", "Property type:"},
    // Parts that no key covers stay as they are.
    {"Καλημέρα κόσμε", "Καλημέρα κόσμε", "Καλημέρα κόσμε"},
    {"Ιωάννης Παπαδόπουλος", "Ιωάννης Παπαδόπουλος", "Ιωάννης Παπαδόπουλος"},
    {"12/2025", "12/2025", "12/2025"},
    {"", "", ""},
};

TEST_F(TranslationTest, TextsShowInEachLanguage) {
    for (const auto& s : SHOWN) {
        set_language("el");
        EXPECT_EQ(tr_text(QString(s.text)), QString(s.el)) << "el: " << s.text;
        set_language("en");
        EXPECT_EQ(tr_text(QString(s.text)), QString(s.en)) << "en: " << s.text;
    }
}

TEST_F(TranslationTest, UnknownLanguageShowsGreek) {
    set_language("fr");
    EXPECT_EQ(translation_language(), "el");
    EXPECT_EQ(tr_text("Ακίνητα"), "Ακίνητα");
    EXPECT_EQ(tr_text("cash"), "Μετρητά");
}

TEST_F(TranslationTest, LongerKeyReplacesBeforeTheShorterKeyItContains) {
    // "Σφάλμα βάσης" is itself a key; replacing it first would leave the
    // Greek "δεδομένων" behind.
    set_language("en");
    const QString shown = tr_text("Σφάλμα βάσης δεδομένων\n\nΔεν ήταν δυνατή η αποθήκευση: disk full");
    EXPECT_EQ(shown, "Database error\n\nUnable to save: disk full");
    EXPECT_FALSE(shown.contains("δεδομένων"));
}

TEST_F(TranslationTest, ValuesThatAreNotTextPassUnchanged) {
    for (const char* language : {"el", "en"}) {
        set_language(language);
        EXPECT_EQ(tr_text(QVariant(42)), QVariant(42));
        EXPECT_EQ(tr_text(QVariant(1234.5)), QVariant(1234.5));
        EXPECT_EQ(tr_text(QVariant(QDate(2026, 7, 25))), QVariant(QDate(2026, 7, 25)));
        EXPECT_FALSE(tr_text(QVariant()).isValid());
        EXPECT_EQ(tr_text(QVariant(QString())), QVariant(QString()));
        EXPECT_EQ(original_value(QVariant(7)), QVariant(7));
        EXPECT_FALSE(original_value(QVariant()).isValid());
    }
    set_language("en");
    EXPECT_EQ(tr_text(QVariant(QString("rented"))), QVariant(QString("Rented")));
    EXPECT_EQ(original_value(QVariant(QString("Rented"))), QVariant(QString("rented")));
}

TEST_F(TranslationTest, OriginalValues) {
    struct Case {
        const char* shown;
        const char* stored;
    };
    const Case cases[] = {
        {"All", "Όλοι"},                  // the later of "Όλα" and "Όλοι"
        {"Other", "other"},               // a stored code's text comes before the table
        {"Greek", "Ελληνικά"},
        {"Receipts", "Αποδείξεις"},
        {"May", "Μάι"},
        {"Select a contract.", "Επίλεξε συμφωνητικό."},
        {"Rented", "rented"},
        {"Ενοικιασμένο", "rented"},        // either language's display text
        {"Agreed amounts per year", "scheduled"},
        {"Ακίνητα", "Ακίνητα"},            // Greek texts are stored values already
        {"rented", "rented"},
        {"3 from 5 properties", "3 from 5 properties"},  // replaced texts are not reversed
        {"", ""},
    };
    for (const char* language : {"el", "en"}) {
        set_language(language);
        for (const auto& c : cases) EXPECT_EQ(original_value(QString(c.shown)), QString(c.stored)) << c.shown;
    }

    // A currency label is shown by replacement; reading it back gives it as is.
    set_language("en");
    const QString label = tr_text("EUR (€) — Ευρώ");
    ASSERT_EQ(label, "EUR (€) — Euro");
    EXPECT_EQ(original_value(label), label);
}

TEST_F(TranslationTest, CanonicalValuesCoverEveryDisplayTextOnce) {
    EXPECT_EQ(CANONICAL_VALUES.size(), 22);
    EXPECT_EQ(DISPLAY_TO_CANONICAL.size(), 44);  // no display text belongs to two codes
    for (const auto& value : CANONICAL_VALUES) {
        EXPECT_EQ(DISPLAY_TO_CANONICAL.value(value.el), value.code);
        EXPECT_EQ(DISPLAY_TO_CANONICAL.value(value.en), value.code);
    }
}

TEST_F(TranslationTest, TableShape) {
    // The first table as listed; rows added later come after it.
    const auto listed = translation_rows();
    EXPECT_EQ(std::count_if(listed.begin(), listed.end(),
                            [](const TranslationRow& row) { return row.kind == TranslationRowKind::Exact; }),
              522);
    EXPECT_EQ(std::count_if(listed.begin(), listed.end(),
                            [](const TranslationRow& row) { return row.kind == TranslationRowKind::Phrase; }),
              51);

    QSet<QString> exact_keys, phrase_keys;
    for (const auto& entry : EXACT) {
        EXPECT_FALSE(entry.greek.isEmpty());
        EXPECT_FALSE(entry.english.isEmpty()) << entry.greek.toStdString();
        EXPECT_FALSE(exact_keys.contains(entry.greek)) << "twice: " << entry.greek.toStdString();
        exact_keys.insert(entry.greek);
    }
    for (const auto& entry : PHRASES) {
        EXPECT_FALSE(entry.english.isEmpty()) << entry.greek.toStdString();
        EXPECT_FALSE(phrase_keys.contains(entry.greek)) << "twice: " << entry.greek.toStdString();
        phrase_keys.insert(entry.greek);
    }
    const QSet<QString> in_both = {
        "Δεν βρέθηκε", "Δεν μπορεί να διαγραφεί", "Διαγραφή", "Επιβεβαίωση διαγραφής", "Επωνυμία εταιρείας",
        "Η ενέργεια αυτή δεν μπορεί να αναιρεθεί.", "Ημερομηνία πρώτης αύξησης", "Ονοματεπώνυμο", "Παρατηρήσεις",
        "Προσυμφωνημένα ποσά", "Σφάλμα βάσης", "Σφάλμα βάσης δεδομένων", "Τετραγωνικά μέτρα",
        "Ψηφιακό Τέλος Συναλλαγής"};
    EXPECT_EQ(QSet<QString>(exact_keys).intersect(phrase_keys), in_both);

    // Line breaks in keys are real line breaks, not a backslash and an n.
    EXPECT_TRUE(exact_keys.contains(";\n\nΗ ενέργεια δεν μπορεί να αναιρεθεί."));
    for (const auto& key : exact_keys) EXPECT_FALSE(key.contains("\\n")) << key.toStdString();

    // English texts that several Greek texts share, and the Greek text each
    // reads back to.
    QHash<QString, int> uses;
    for (const auto& row : listed)
        if (row.kind == TranslationRowKind::Exact) ++uses[QString::fromUtf8(row.english)];
    const QHash<QString, QString> shared = {
        {"Other", "Λοιπά"},
        {"All", "Όλοι"},
        {"Receipts", "Αποδείξεις"},
        {"Rent", "Μίσθωμα"},
        {"Rent for", "Μίσθωμα για"},
        {"Select a contract.", "Επίλεξε συμφωνητικό."},
        {"Paid", "Πληρωμένο"},
        {"May", "Μάι"},
        {"Partial", "Μερικό"},
        {"Dates must use DD/MM/YYYY format.", "Οι ημερομηνίες πρέπει να είναι στη μορφή ΗΗ/ΜΜ/ΕΕΕΕ."},
        {"Database error", "Σφάλμα βάσης δεδομένων"},
        {"Payment method", "Μέθοδος πληρωμής"},
    };
    QSet<QString> shared_found;
    for (auto it = uses.cbegin(); it != uses.cend(); ++it)
        if (it.value() > 1) shared_found.insert(it.key());
    EXPECT_EQ(shared_found, QSet<QString>(shared.keyBegin(), shared.keyEnd()));
    for (auto it = shared.cbegin(); it != shared.cend(); ++it)
        EXPECT_EQ(REVERSE_EXACT.value(it.key()), it.value()) << it.key().toStdString();

    // Every other English text of the first table reads back to its only
    // Greek text, whatever rows were added since.
    for (const auto& row : listed) {
        const QString english = QString::fromUtf8(row.english);
        if (row.kind == TranslationRowKind::Exact && uses.value(english) == 1) {
            EXPECT_EQ(REVERSE_EXACT.value(english), QString::fromUtf8(row.greek));
        }
    }
    // Added rows: keys new to their kind, English given, and an English text
    // of their own reads back to them.
    QHash<QString, int> added_uses;
    for (const auto& row : added_translation_rows())
        if (row.kind == TranslationRowKind::Exact) ++added_uses[QString::fromUtf8(row.english)];
    for (const auto& row : added_translation_rows()) {
        const QString greek = QString::fromUtf8(row.greek), english = QString::fromUtf8(row.english);
        EXPECT_FALSE(english.isEmpty()) << row.greek;
        const bool exact = row.kind == TranslationRowKind::Exact;
        EXPECT_EQ(std::count_if(EXACT.begin(), EXACT.end(), [&](const TextEntry& e) { return exact && e.greek == greek; }) +
                      std::count_if(PHRASES.begin(), PHRASES.end(),
                                    [&](const TextEntry& e) { return !exact && e.greek == greek; }),
                  1)
            << "twice: " << row.greek;
        if (exact && !uses.contains(english) && added_uses.value(english) == 1) {
            EXPECT_EQ(REVERSE_EXACT.value(english), greek);
        }
    }
}

TEST_F(TranslationTest, EveryExactRowTranslatesItsWholeText) {
    set_language("en");
    for (const auto& entry : EXACT) {
        if (DISPLAY_TO_CANONICAL.contains(entry.greek)) continue;  // shown as the code's text
        EXPECT_EQ(tr_text(entry.greek), entry.english) << entry.greek.toStdString();
    }
}

// The translation as plainly written: every key of both tables in turn,
// longest first (EXACT before PHRASES at equal length).
// tr_text skips keys it can tell are absent; the results must not differ.
QString plain_replacement(const QString& text) {
    static const QList<TextEntry> steps = [] {
        auto by_length = [](QList<TextEntry> entries) {
            std::stable_sort(entries.begin(), entries.end(), [](const TextEntry& a, const TextEntry& b) {
                return a.greek.toUcs4().size() > b.greek.toUcs4().size();
            });
            return entries;
        };
        return by_length(EXACT + PHRASES);  // stable: EXACT first at equal length
    }();
    QString result = text;
    for (const auto& entry : steps)
        if (result.contains(entry.greek)) result.replace(entry.greek, entry.english);
    return result;
}

TEST_F(TranslationTest, ReplacementMatchesThePlainAlgorithm) {
    set_language("en");
    QStringList pieces;
    for (const auto& entry : EXACT) pieces << entry.greek;
    for (const auto& entry : PHRASES) pieces << entry.greek;
    // Values and single letters between keys make near misses and new
    // neighbours where a replaced piece meets the rest of the text.
    pieces << " " << ": " << "12,50 €" << "#7" << "Ιωάννης" << "\n" << "(" << ")" << "—" << "α" << "ς" << "Ε"
           << "ή" << "ο" << ";";

    QRandomGenerator random(20260725);  // fixed seed: the same texts every run
    for (int i = 0; i < 3000; ++i) {
        QString text = "x ";  // never an exact or canonical whole text
        const int count = 1 + int(random.bounded(6));
        for (int p = 0; p < count; ++p) text += pieces.at(int(random.bounded(int(pieces.size()))));
        ASSERT_EQ(tr_text(text), plain_replacement(text)) << text.toStdString();
    }
}

TEST_F(TranslationTest, TranslatorAnswersQtAndPageTexts) {
    TextTranslator translator;
    set_language("el");
    EXPECT_EQ(translator.translate("QPlatformTheme", "&Yes"), "&Ναι");
    EXPECT_EQ(translator.translate("QPlatformTheme", "&No"), "&Όχι");
    EXPECT_EQ(translator.translate("QPlatformTheme", "Cancel"), "Άκυρο");
    EXPECT_EQ(translator.translate("QPlatformTheme", "OK"), "OK");
    EXPECT_EQ(translator.translate("Page", "Ακίνητα"), "Ακίνητα");
    EXPECT_EQ(translator.translate("Page", "cash"), "Μετρητά");

    set_language("en");
    EXPECT_EQ(translator.translate("QPlatformTheme", "&Yes"), "&Yes");
    EXPECT_EQ(translator.translate("QPlatformTheme", "Cancel"), "Cancel");
    EXPECT_EQ(translator.translate("Page", "Ακίνητα"), "Properties");
    EXPECT_EQ(translator.translate("Page", "Επιβεβαίωση διαγραφής"), "Confirm deletion");
}

TEST_F(TranslationTest, InstalledHooksTranslateEveryTranslateCall) {
    install_translation_hooks();
    install_translation_hooks();  // later calls change nothing
    set_language("en");
    EXPECT_EQ(QCoreApplication::translate("Page", "Ρυθμίσεις"), "Settings");
    EXPECT_EQ(QCoreApplication::translate("Page", "%n μήνες", nullptr, 3), "3 months");
    set_language("el");
    EXPECT_EQ(QCoreApplication::translate("Page", "Ρυθμίσεις"), "Ρυθμίσεις");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No"), "&Όχι");
}

}  // namespace
