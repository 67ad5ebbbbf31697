// Text the user typed keeps its words in display-only places, while stored
// codes and known whole texts still show in the interface language.
#include "app/table_look.h"
#include "core/translation.h"
#include "languages/language.h"

#include <gtest/gtest.h>

namespace {

struct LanguageGuard {
    explicit LanguageGuard(const char* language) { set_language(language); }
    ~LanguageGuard() { set_language("el"); }
};

TEST(StoredText, TablesTranslateOnlyWholeTextsOfStoredValues) {
    struct Case {
        const char* language;
        const char* stored;
        const char* shown;
    };
    const Case cases[] = {
        {"en", "Μαρία Παπαδοπούλου", "Μαρία Παπαδοπούλου"},  // "Μαρ" is a month row
        {"en", "Οδός Μαΐου 5", "Οδός Μαΐου 5"},
        {"en", "apartment", "Apartment"},
        {"en", "Ενοικιασμένο", "Rented"},
        {"en", "Ακίνητα", "Properties"},
        {"el", "Rented", "Ενοικιασμένο"},
        {"el", "Μαρία Παπαδοπούλου", "Μαρία Παπαδοπούλου"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.stored);
        LanguageGuard language(c.language);
        DataTable table({"Όνομα", "Κείμενο"});
        QTreeWidgetItem* row = table.insert_row({stored_text(QString::fromUtf8(c.stored)), QString::fromUtf8(c.stored)});
        EXPECT_EQ(row->data(0, Qt::DisplayRole).toString(), QString::fromUtf8(c.shown));
        // The same text handed over plainly is translated piece by piece.
        EXPECT_EQ(row->data(1, Qt::DisplayRole).toString(), tr_text(QString::fromUtf8(c.stored)));
    }
}

}  // namespace

namespace {

TEST(StoredText, TypedTextInsideAComposedMessageKeepsItsWords) {
    for (const char* language : {"en", "el"}) {
        SCOPED_TRACE(language);
        LanguageGuard guard(language);
        const QString name = QString::fromUtf8("Μαρία Παπαδοπούλου");
        const QString message = QString::fromUtf8("Θέλεις σίγουρα να διαγράψεις τον ενοικιαστή:\n\n") +
                                keep_as_typed(name) + QString::fromUtf8("\n\nΗ ενέργεια αυτή δεν μπορεί να αναιρεθεί.");
        const QString shown = tr_text(message);
        EXPECT_TRUE(shown.contains(name)) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QChar(0xE000)));
        EXPECT_FALSE(shown.contains(QChar(0xE001)));
        // Around the name the message is translated as before.
        EXPECT_TRUE(shown.endsWith(tr_text(QString::fromUtf8("\n\nΗ ενέργεια αυτή δεν μπορεί να αναιρεθεί."))));
    }
}

}  // namespace
