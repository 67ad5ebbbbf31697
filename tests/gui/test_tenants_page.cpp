// The tenants page through its widgets: validation, saving and updating,
// the refusal to delete a tenant named in any contract, and the company-name
// column of older databases.
#include "app/dialogs.h"
#include "app/table_look.h"
#include "core/translation.h"
#include "database/connection.h"
#include "database/paths.h"
#include "languages/language.h"
#include "screens/tenants_page.h"
#include "support/fixtures.h"
#include "support/page_test.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// page_ is found inside the widget tree under area_ and is not owned here: it is null until
// open_page() runs, and it dangles once TearDown() has destroyed area_.
class TenantsPageTest : public PageTest {
protected:
    // Building the page already reads the database and may show messages, so a test inserts its
    // rows, alters the schema and picks the language before this call.
    TenantsPage* open_page() {
        page_ = build_page<TenantsPage>(show_tenants);
        return page_;
    }

    TenantsPage* page_ = nullptr;
};

// The parameter is the interface language code, so the same cases run once in Greek and once in
// English.
class TenantsValidation : public TenantsPageTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TenantsValidation, NameFirstThenAnAtSignInAGivenEmail) {
    set_language(GetParam());
    const bool en = QString(GetParam()) == "en";
    open_page();
    struct Case {
        const char *name, *email;
        const char *title_el, *text_el, *title_en, *text_en;
        const char* focus;  // empty: accepted
    };
    // The first case breaks both rules, a missing name and an e-mail without the sign, yet expects
    // only the name message: the name is checked first and the check stops there. A name of three
    // spaces counts as missing.
    const Case cases[] = {
        {"", "no-at-sign", "Λείπει το ονοματεπώνυμο", "Γράψε το ονοματεπώνυμο του ενοικιαστή.", "Full name missing",
         "Enter the tenant’s full name.", "full_name"},
        {"   ", "", "Λείπει το ονοματεπώνυμο", "Γράψε το ονοματεπώνυμο του ενοικιαστή.", "Full name missing",
         "Enter the tenant’s full name.", "full_name"},
        {"Μαρία", "maria.example.com", "Λανθασμένο email", "Το email πρέπει να περιέχει το σύμβολο @.",
         "Invalid email", "The email address must contain @.", "email"},
        {"Μαρία", "a@", nullptr, nullptr, nullptr, nullptr, ""},  // only the sign matters
        {"Μαρία", "  ", nullptr, nullptr, nullptr, nullptr, ""},  // no e-mail given
    };
    // Counts the accepted cases so far. It must match the table after each case, which also proves
    // that a refused save writes nothing: the count stays 0, 0, 0 and then goes to 1 and 2.
    int stored = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " | " + c.email);
        // The form and the message record are both emptied for each case; otherwise text or
        // messages left by the case before would break the check for exactly one message.
        page_->clear_form();
        edit("full_name")->setText(c.name);
        edit("email")->setText(c.email);
        new_messages();
        area_->findChild<QPushButton*>("save_button")->click();
        const auto shown = DialogScript::messages();
        ASSERT_EQ(shown.size(), 1);
        if (!c.focus[0]) {
            EXPECT_EQ(shown[0].kind, DialogKind::Information);
            EXPECT_EQ(shown[0].text, en ? "The tenant was saved successfully." : "Ο ενοικιαστής αποθηκεύτηκε επιτυχώς.");
            ++stored;
        } else {
            EXPECT_EQ(shown[0].kind, DialogKind::Warning);
            EXPECT_EQ(shown[0].title, en ? c.title_en : c.title_el);
            EXPECT_EQ(shown[0].text, en ? c.text_en : c.text_el);
            // The refusal must also put the cursor in the faulty field. The null check is an
            // ASSERT because the next line dereferences the pointer.
            ASSERT_NE(area_->focusWidget(), nullptr);
            EXPECT_EQ(area_->focusWidget()->objectName(), c.focus);
        }
        EXPECT_EQ(db_value("SELECT COUNT(*) FROM tenants").toInt(), stored);
    }
    // Two tenants with the same name are both kept.
    EXPECT_EQ(db_value("SELECT COUNT(*) FROM tenants WHERE full_name = 'Μαρία'").toInt(), 2);
}

INSTANTIATE_TEST_SUITE_P(Languages, TenantsValidation, ::testing::Values("el", "en"));

// Follows one tenant through the whole cycle: saved from padded input, loaded back by a double
// click, updated with one field emptied, and the form returned to its state for a new tenant.
TEST_F(TenantsPageTest, SaveTrimsEveryFieldAndUpdateRewritesThemByEditMode) {
    open_page();
    edit("full_name")->setText("  Μαρία Παπαδοπούλου ");
    edit("company_name")->setText(" Π. ΑΕ ");
    edit("tax_number")->setText(" 123456789 ");
    edit("phone")->setText(" 6900000000 ");
    edit("email")->setText(" maria@example.com ");
    edit("address")->setText(" Ερμού 5 ");
    // Line breaks at the ends are trimmed as well as spaces, so only the word in the middle is
    // stored.
    area_->findChild<QPlainTextEdit*>("notes")->setPlainText("\n Σημείωση \n");
    page_->save_clicked();
    SQLite::Database db = get_connection();
    {
        // The inner block ends this SELECT before the page writes again. It is stepped only once,
        // and an unfinished statement keeps its read lock, which could hold up the later update.
        SQLite::Statement q(db, "SELECT full_name, company_name, tax_number, phone, email, address, notes, id FROM tenants");
        ASSERT_TRUE(q.executeStep());
        const QStringList expected = {"Μαρία Παπαδοπούλου", "Π. ΑΕ",    "123456789", "6900000000",
                                      "maria@example.com",  "Ερμού 5", "Σημείωση"};
        // The expected list has seven entries, so the loop covers columns 0 to 6 in SELECT order
        // and leaves out the id at the end. A failure prints the column number.
        for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(column_text(q.getColumn(i)), expected[i]) << i;
    }
    const qint64 id = db_value("SELECT id FROM tenants").toLongLong();
    DataTable* table = page_->table();
    ASSERT_EQ(table->topLevelItemCount(), 1);
    table->setCurrentItem(table->topLevelItem(0));
    // The signal is emitted directly, so no mouse position is needed; the row is made current
    // first, as a real double click would do.
    emit table->itemDoubleClicked(table->topLevelItem(0), 0);
    EXPECT_EQ(area_->findChild<QLabel*>("form_title")->text(), QString("Επεξεργασία ενοικιαστή #%1").arg(id));
    auto* save = area_->findChild<QPushButton*>("save_button");
    EXPECT_EQ(save->text(), "Ενημέρωση ενοικιαστή");
    // isHidden() reads the button's own hidden flag, so the result does not depend on whether its
    // parents are on screen.
    EXPECT_FALSE(area_->findChild<QPushButton*>("delete_button")->isHidden());
    EXPECT_EQ(edit("company_name")->text(), "Π. ΑΕ");

    // An emptied optional field must overwrite the stored company name, not be skipped as if
    // nothing had been typed.
    edit("company_name")->clear();
    new_messages();
    save->click();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages()[0].text, "Τα στοιχεία του ενοικιαστή ενημερώθηκαν επιτυχώς.");
    EXPECT_EQ(db_value("SELECT company_name FROM tenants").toString(), "");
    // A successful update leaves edit mode: no id is selected, the button saves a new tenant again
    // and the cancel button is gone. A second click would therefore not update the same tenant.
    EXPECT_FALSE(page_->selected_id());
    EXPECT_EQ(save->text(), "Αποθήκευση ενοικιαστή");
    EXPECT_TRUE(area_->findChild<QPushButton*>("cancel_button")->isHidden());
}

TEST_F(TenantsPageTest, DeletionAsksWithTheTypedNameAndIsRefusedForAnyContract) {
    const qint64 old_tenant = insert_tenant("Νίκος");
    // The contract ended in 2011, so this shows that a long finished contract blocks the deletion
    // just as a running one does.
    insert_contract(insert_property("Α1"), old_tenant, {{"start_date", "01/01/2010"}, {"end_date", "31/12/2011"}});
    const qint64 free_tenant = insert_tenant("Ελένη");
    open_page();

    page_->load_tenant(old_tenant);
    // The answer is queued before the call because the question is asked inside delete_loaded().
    // Two messages follow, the question at index 0 and the refusal at index 1.
    DialogScript::push_yes();
    page_->delete_loaded();
    auto shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].title, "Δεν μπορεί να διαγραφεί");
    EXPECT_EQ(shown[1].text, "Ο ενοικιαστής χρησιμοποιείται σε ένα ή περισσότερα συμφωνητικά.\n\n"
                             "Πρέπει πρώτα να διαγραφούν τα σχετικά συμφωνητικά.");
    EXPECT_EQ(db_value("SELECT COUNT(*) FROM tenants").toInt(), 2);

    page_->load_tenant(free_tenant);
    // These edits are never saved. The question must show them all the same, which proves that it
    // is built from the form fields and not from the stored row.
    edit("full_name")->setText("Ελένη Κ.");
    edit("company_name")->setText("Κ. ΟΕ");
    new_messages();
    DialogScript::push_no();
    page_->delete_loaded();
    shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, "Επιβεβαίωση διαγραφής");
    EXPECT_EQ(shown[0].text, "Θέλεις σίγουρα να διαγράψεις τον ενοικιαστή:\n\nΕλένη Κ. - Κ. ΟΕ\n\n"
                             "Η ενέργεια αυτή δεν μπορεί να αναιρεθεί.");
    EXPECT_EQ(db_value("SELECT COUNT(*) FROM tenants").toInt(), 2);

    // The tenant is not loaded again: answering No must leave it loaded, so that this second
    // attempt can delete it. The count then drops from 2 to 1, with the tenant under contract left
    // over.
    new_messages();
    DialogScript::push_yes();
    page_->delete_loaded();
    shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].text, "Ο ενοικιαστής διαγράφηκε επιτυχώς.");
    EXPECT_EQ(db_value("SELECT COUNT(*) FROM tenants").toInt(), 1);
    EXPECT_FALSE(page_->selected_id());
}

TEST_F(TenantsPageTest, AGoneTenantIsReportedOnLoadUpdateAndDelete) {
    const qint64 id = insert_tenant("Νίκος");
    open_page();
    page_->load_tenant(id);
    // The row is removed behind the page's back while the page still holds its id. The messages
    // are not reset between the following calls, so they pile up and are checked in call order.
    exec(QString("DELETE FROM tenants WHERE id = %1").arg(id));
    page_->update_loaded();
    page_->load_tenant(id);
    page_->update_loaded();  // nothing loaded any more
    const auto shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].text, "Ο ενοικιαστής δεν βρέθηκε στη βάση.");
    EXPECT_EQ(shown[1].text, "Ο ενοικιαστής δεν υπάρχει πλέον στη βάση.");
    EXPECT_EQ(shown[2].title, "Δεν έχει επιλεγεί ενοικιαστής");
    EXPECT_EQ(shown[2].text, "Επίλεξε πρώτα έναν ενοικιαστή από τον πίνακα.");
}

TEST_F(TenantsPageTest, AnOlderDatabaseGetsTheCompanyColumnAndShowsItEmpty) {
    exec("ALTER TABLE tenants DROP COLUMN company_name");
    // This works without the dropped column because the INSERT names only the columns it is given.
    // The row exists before the page opens, so it must survive the step that adds the column.
    const qint64 id = insert_tenant("Παλιός", {{"tax_number", "999"}});
    open_page();
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    DataTable* table = page_->table();
    ASSERT_EQ(table->topLevelItemCount(), 1);
    EXPECT_EQ(table->topLevelItem(0)->text(1), "Παλιός");
    EXPECT_EQ(table->topLevelItem(0)->text(2), "");
    EXPECT_EQ(table->topLevelItem(0)->text(3), "999");
    page_->load_tenant(id);
    EXPECT_EQ(edit("company_name")->text(), "");
}

TEST_F(TenantsPageTest, AFailedColumnStepIsReportedAndThePageStillBuilt) {
    // The column has to be dropped while the file can still be written, before the switch to
    // read-only on the next line.
    exec("ALTER TABLE tenants DROP COLUMN company_name");
    use_database_file(DATABASE_FILE(), true);  // read-only: the column cannot be added
    set_language("en");
    open_page();
    ASSERT_NE(page_, nullptr);
    const auto shown = DialogScript::messages();
    // Guards the access to shown[0]; the exact number is checked further down. Only the beginning
    // of each text is compared, up to the blank line, which leaves the detail after it open.
    ASSERT_GE(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, DialogKind::Error);
    EXPECT_EQ(shown[0].title, "Database error");
    EXPECT_TRUE(shown[0].text.startsWith("The company-name field could not be added.\n\n")) << shown[0].text.toStdString();
    // The list cannot be read without the column either; that is reported too.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].text.startsWith("Unable to load tenants.\n\n")) << shown[1].text.toStdString();
}

}  // namespace
