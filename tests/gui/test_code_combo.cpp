// Drop-down lists of stored codes, and Qt's own dialog texts through the
// application's translator, in both interface languages.
#include "core/translation.h"
#include "core/widgets/code_combo.h"
#include "languages/language.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QMessageBox>

namespace {

const QStringList INCREASE_TYPES = {"none", "percentage", "fixed_amount", "scheduled"};

class CodeComboTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { set_language(GetParam()); }
    void TearDown() override { set_language("el"); }
    bool english() const { return QString(GetParam()) == "en"; }
};

TEST_P(CodeComboTest, IncreaseTypesShowTheLanguageAndReadBackCodes) {
    QComboBox combo;
    set_combo_codes(&combo, INCREASE_TYPES);
    ASSERT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.itemText(0), english() ? "No increase" : "Χωρίς αύξηση");
    EXPECT_EQ(combo.itemText(3), english() ? "Agreed amounts per year" : "Προσυμφωνημένα ποσά ανά έτος");

    EXPECT_EQ(combo_code(&combo), "none");  // the first item is chosen by default
    for (int i = 0; i < combo.count(); ++i) {
        combo.setCurrentIndex(i);  // as the user picking the row
        EXPECT_EQ(combo_code(&combo), INCREASE_TYPES.at(i));
    }
}

TEST_P(CodeComboTest, StoredCodesAndDisplayTextsOfEitherLanguageSelectTheirItem) {
    QComboBox combo;
    set_combo_codes(&combo, INCREASE_TYPES);
    struct Case {
        const char* stored;
        const char* code;
    };
    const Case cases[] = {
        {"scheduled", "scheduled"},
        {"Ποσοστιαία αύξηση", "percentage"},  // older rows hold the Greek words
        {"Fixed amount increase", "fixed_amount"},
        {"Χωρίς αύξηση", "none"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(set_combo_code(&combo, c.stored)) << c.stored;
        EXPECT_EQ(combo_code(&combo), c.code) << c.stored;
        EXPECT_EQ(combo.currentText(), tr_text(QString(c.code))) << c.stored;
    }
    // A value the list does not hold leaves a read-only list's choice alone.
    EXPECT_FALSE(set_combo_code(&combo, "fixed"));
    EXPECT_EQ(combo_code(&combo), "none");
}

TEST_P(CodeComboTest, PlainGreekItemsReadBackAsGiven) {
    // "Όλα" and "Όλοι" share the English "All": each list must still give
    // back the entry it was filled with.
    QComboBox properties;
    set_combo_codes(&properties, {"Όλα", "#3 | Α1 - Ερμού 5"});
    EXPECT_EQ(properties.itemText(0), english() ? "All" : "Όλα");
    EXPECT_EQ(combo_code(&properties), "Όλα");
    properties.setCurrentIndex(1);
    EXPECT_EQ(combo_code(&properties), "#3 | Α1 - Ερμού 5");

    QComboBox tenants;
    set_combo_codes(&tenants, {"Όλοι"});
    EXPECT_EQ(combo_code(&tenants), "Όλοι");
}

TEST_P(CodeComboTest, ItemsWithoutCodeAndTypedTextReadBackTheirOriginal) {
    QComboBox combo;
    combo.addItem(tr_text("Ενοικιασμένο"));  // added by hand, no code kept
    EXPECT_EQ(combo_code(&combo), "rented");

    QComboBox editable;
    editable.setEditable(true);
    set_combo_codes(&editable, {"cash", "card"});
    editable.setEditText(english() ? "Bank transfer" : "Έμβασμα");
    EXPECT_EQ(combo_code(&editable), "bank_transfer");
    editable.setEditText("");
    EXPECT_EQ(combo_code(&editable), "");
    // Setting a code that is not listed shows its words as the typed text.
    EXPECT_FALSE(set_combo_code(&editable, "standing_order"));
    EXPECT_EQ(editable.currentText(), english() ? "Standing order" : "Πάγια εντολή");
    EXPECT_EQ(combo_code(&editable), "standing_order");
}

TEST_P(CodeComboTest, MessageBoxButtonsAndTitlesFollowTheLanguage) {
    // The translator that start-up installs, here only for this test so
    // that other tests see Qt's texts untouched.
    TextTranslator translator;
    QCoreApplication::installTranslator(&translator);
    struct Remove {
        TextTranslator* t;
        ~Remove() { QCoreApplication::removeTranslator(t); }
    } remove{&translator};

    QMessageBox box(QMessageBox::Question, QCoreApplication::translate("Page", "Επιβεβαίωση διαγραφής"),
                    QCoreApplication::translate("Page", "Θέλεις να διαγράψεις αυτό το έξοδο;"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    const QString yes = box.button(QMessageBox::Yes)->text().remove('&');
    const QString no = box.button(QMessageBox::No)->text().remove('&');
    const QString cancel = box.button(QMessageBox::Cancel)->text().remove('&');
    EXPECT_EQ(yes, english() ? "Yes" : "Ναι");
    EXPECT_EQ(no, english() ? "No" : "Όχι");
    EXPECT_EQ(cancel, english() ? "Cancel" : "Άκυρο");
    EXPECT_EQ(box.windowTitle(), english() ? "Confirm deletion" : "Επιβεβαίωση διαγραφής");
    EXPECT_EQ(box.text(), english() ? "Do you want to delete this expense?" : "Θέλεις να διαγράψεις αυτό το έξοδο;");

    QMessageBox ok_box(QMessageBox::Information, "", "", QMessageBox::Ok);
    EXPECT_EQ(ok_box.button(QMessageBox::Ok)->text().remove('&'), "OK");
}

INSTANTIATE_TEST_SUITE_P(Languages, CodeComboTest, ::testing::Values("el", "en"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
