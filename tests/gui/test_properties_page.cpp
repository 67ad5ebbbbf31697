// The properties page through its widgets: validation order, what a save
// stores, code uniqueness, the Greek-fields switch, the pending-file rules
// (copies only on save, dropped copies deleted only after the commit and only
// inside their folder) and the refusals of deletion.
#include "app/desktop_services.h"
#include "app/dialogs.h"
#include "app/table_look.h"
#include "core/translation.h"
#include "core/widgets/code_combo.h"
#include "database/connection.h"
#include "database/settings.h"
#include "languages/language.h"
#include "screens/properties_page.h"
#include "support/fixtures.h"
#include "support/page_test.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Drives a properties page as a user would, through its named widgets and its own methods, and
// then checks what it left behind in the dialogs, the SQLite rows and the attached files. A test
// opens the page, fills the form or loads a row, saves, updates or deletes, and reads the result
// back from the database and the folder instead of trusting the form. Dialog answers and picked
// files are queued in DialogScript before the call that uses them. Calling new_messages() before
// an action lets the size checks count that action's dialogs alone. Table names are joined into
// the SQL as they are, so db_count is for literal names.
qint64 db_count(const QString& table) {
    return db_value("SELECT COUNT(*) FROM " + table).toLongLong();
}

// Sorted by name, so two listings can be compared as whole lists, as the test of attached files
// does before and after clearing the form. Sub-folders are left out, and a folder that does not
// exist gives an empty list.
QStringList folder_content(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// The folder of `path` must exist already, since opening a QFile does not create it. The ASSERT
// ends this helper alone: the calling test is marked as failed but runs on. The file is flushed
// and closed when `file` goes out of scope, so callers can use it at once.
void properties_write_file(const QString& path, const QByteArray& content = "data") {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// Shared ground for the page tests: a page built on demand, a recorder for files handed to the
// desktop and a temporary source folder. Tests reach the widgets by object name, so renaming a
// widget on the page breaks them here.
class PropertiesPageTest : public PageTest {
protected:
    // A further call points page_ at the newly built page, as in the loop over stored statuses, so
    // pointers to widgets taken before it should not be used after it.
    PropertiesPage* open_page() {
        page_ = build_page<PropertiesPage>(show_properties);
        return page_;
    }
    // The rows inserted by the tests store relative paths that begin with "properties_files/", so
    // this folder name and those paths have to change together.
    QString files_folder() const { return QDir(data_dir()).filePath("properties_files"); }
    // Fills the two fields a save insists on and leaves the rest of the form as it was. The
    // default address lets a test vary the code alone.
    void fill_required(const QString& code, const QString& address = "Ερμού 5") {
        edit("code")->setText(code);
        edit("address")->setText(address);
    }

    // Collects the calls that open files, with their targets, so a test can check which path was
    // opened or that nothing was.
    ScopedRecordingDesktop desktop_;
    // Null until open_page() has run, so a test opens the page before it uses this.
    PropertiesPage* page_ = nullptr;
    QTemporaryDir sources_;  // files the user "picks", outside the data folder
};

// ---- Validation --------------------------------------------------------------

class PropertiesValidation : public PropertiesPageTest, public ::testing::WithParamInterface<const char*> {};

// Most rows break more than one rule on purpose, because the order of the checks shows in which
// message wins. The second row has a blank code, the area "abc" and the date "x", yet the single
// dialog is about the code.
TEST_P(PropertiesValidation, FirstFailureShowsItsMessageFocusesItsFieldAndStoresNothing) {
    set_language(GetParam());
    const bool en = QString(GetParam()) == "en";
    open_page();
    struct Case {
        const char *code, *address, *area, *issue, *expiry;
        DialogKind kind;
        const char *title_el, *text_el, *title_en, *text_en;
        const char* focus;
    };
    // These texts serve several rows of the table. The Greek ones are compared in the "el" run and
    // the English ones in the "en" run.
    const char* code_title = "Λείπει ο κωδικός";
    const char* code_text = "Γράψε έναν κωδικό για το ακίνητο.";
    const char* area_title = "Λανθασμένα τετραγωνικά";
    const char* area_text = "Τα τετραγωνικά πρέπει να είναι θετικός αριθμός.";
    const char* date_title = "Λάθος ημερομηνία";
    const char* date_text = "Η ημερομηνία ΠΕΑ πρέπει να έχει μορφή ΗΗ/ΜΜ/ΕΕΕΕ.";
    const char* date_text_en = "The energy certificate dates must use DD/MM/YYYY format.";
    // The rows follow the order of the checks: code, address, area, issue date, expiry date. With
    // "abc" and "2025-02-01" the area is reported, so it is checked before the dates. With "85,5"
    // the area passes and the same date is reported. In the last row the empty area and "1/2/2025"
    // pass, which leaves 31/02/2026, a day that does not exist.
    const Case cases[] = {
        {"", "", "", "", "", DialogKind::Warning, code_title, code_text, "Code missing",
         "Enter a code for the property.", "code"},
        {"   ", "Ερμού 5", "abc", "x", "", DialogKind::Warning, code_title, code_text, "Code missing",
         "Enter a code for the property.", "code"},
        {"Α1", "  ", "abc", "", "", DialogKind::Warning, "Λείπει η διεύθυνση", "Γράψε τη διεύθυνση του ακινήτου.",
         "Address missing", "Enter the property address.", "address"},
        {"Α1", "Ερμού 5", "0", "", "", DialogKind::Error, area_title, area_text, "Invalid area",
         "The area must be a positive number.", "square_meters"},
        {"Α1", "Ερμού 5", "-3", "", "", DialogKind::Error, area_title, area_text, "Invalid area",
         "The area must be a positive number.", "square_meters"},
        {"Α1", "Ερμού 5", "abc", "2025-02-01", "", DialogKind::Error, area_title, area_text, "Invalid area",
         "The area must be a positive number.", "square_meters"},
        {"Α1", "Ερμού 5", "85,5", "2025-02-01", "", DialogKind::Error, date_title, date_text, "Invalid date",
         date_text_en, "certificate_issue_date"},
        {"Α1", "Ερμού 5", "", "1/2/2025", "31/02/2026", DialogKind::Error, date_title, date_text, "Invalid date",
         date_text_en, "certificate_expiry_date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " | " + c.address + " | " + c.area + " | " + c.issue + " | " + c.expiry);
        // One page serves the whole table, so the form is emptied to keep one case from leaking
        // into the next.
        page_->clear_form();
        edit("code")->setText(c.code);
        edit("address")->setText(c.address);
        edit("square_meters")->setText(c.area);
        edit("certificate_issue_date")->setText(c.issue);
        edit("certificate_expiry_date")->setText(c.expiry);
        new_messages();
        area_->findChild<QPushButton*>("save_button")->click();
        const auto shown = DialogScript::messages();
        // Exactly one dialog, because checking stops at the first failure. The ASSERT also guards
        // the shown[0] below.
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].kind, c.kind);
        EXPECT_EQ(shown[0].title, en ? c.title_en : c.title_el);
        EXPECT_EQ(shown[0].text, en ? c.text_en : c.text_el);
        // Asks the area for its own focus child, which does not depend on the window being active
        // on the desktop. The null check must come first because the next line dereferences the
        // result.
        ASSERT_NE(area_->focusWidget(), nullptr);
        EXPECT_EQ(area_->focusWidget()->objectName(), c.focus);
        // No case passes validation, so the table stays empty through the whole loop and a row
        // stored by mistake would show up here.
        EXPECT_EQ(db_count("properties"), 0);
    }
}

// Runs the whole table once per language. The value reaches the test through GetParam() and goes
// straight to set_language.
INSTANTIATE_TEST_SUITE_P(Languages, PropertiesValidation, ::testing::Values("el", "en"));

// Tests the reading functions directly, without a page. An AreaReading has two parts because an
// empty field is valid but has no value, which differs from a text that cannot be read.
TEST(PropertiesFormReading, AreaAndCertificateDates) {
    struct AreaCase {
        const char* text;
        bool valid;
        std::optional<double> value;
    };
    // A decimal comma is read as a point, so "85,5" gives 85.5, while "1,2,3" is refused. Zero
    // fails because the area must be positive, and the words inf and nan must not pass as numbers.
    const AreaCase areas[] = {{"85,5", true, 85.5}, {" 120 ", true, 120.0}, {"", true, std::nullopt},
                              {"   ", true, std::nullopt}, {"0", false, {}}, {"-3", false, {}},
                              {"abc", false, {}}, {"1,2,3", false, {}}, {"inf", false, {}}, {"nan", false, {}}};
    for (const auto& c : areas) {
        const AreaReading reading = read_area(c.text);
        EXPECT_EQ(reading.valid, c.valid) << c.text;
        // For the refused texts the expected value is empty too, so an invalid reading must not
        // carry a leftover number.
        EXPECT_EQ(reading.value, c.value) << c.text;
    }
    // The way back to text uses a point and keeps one decimal for whole numbers: an area typed as
    // "85,5" comes back as "85.5", and 120 as "120.0".
    EXPECT_EQ(area_text(85.5), "85.5");
    EXPECT_EQ(area_text(120.0), "120.0");
    EXPECT_EQ(area_text(std::nullopt), "");

    // Days and months may have one digit, surrounding blanks are ignored and an empty date is
    // allowed. 29/02/2024 passes because 2024 is a leap year.
    for (const char* ok : {"", "1/2/2025", "01/02/2025", "29/02/2024", " 31/12/2030 "})
        EXPECT_TRUE(certificate_date_ok(ok)) << ok;
    // 29/02/2025 has the right shape but is not a real day, so the calendar is checked as well as
    // the pattern. A two-digit year, dashes and year-first order are refused.
    for (const char* bad : {"2025-02-01", "29/02/2025", "1/2/25", "01-02-2025", "32/01/2025", "abc"})
        EXPECT_FALSE(certificate_date_ok(bad)) << bad;
}

// ---- Saving and loading ----------------------------------------------------------

TEST_F(PropertiesPageTest, SaveStoresEveryFieldAndTheListShowsItNewestFirst) {
    // An older row, so that the order of the list can be checked at the end. It has no area, which
    // gives the empty cell.
    insert_property("Π0");
    open_page();
    // The blanks around this and later values must be gone in the stored row: "  Α1  " is looked
    // up below as 'Α1'.
    fill_required("  Α1  ", " Ερμού 5 ");
    // Chosen by code and not by the shown text. The database gets "shop", while the list shows the
    // Greek name for it.
    set_combo_code(field<QComboBox>("property_type"), "shop");
    set_combo_code(field<QComboBox>("status"), "rented");
    edit("floor")->setText(" 2ος ");
    edit("square_meters")->setText("85,5");
    // The leading zero must survive, so this number has to be kept as text.
    edit("atak_code")->setText(" 0123456789 ");
    edit("kaek_code")->setText("050681726008");
    edit("certificate_issue_date")->setText("1/2/2025");
    edit("certificate_expiry_date")->setText("01/02/2035");
    field<QComboBox>("certificate_class")->setCurrentText("B+");
    field<QPlainTextEdit>("notes")->setPlainText("  Με θέα\n");
    page_->save_clicked();

    const auto shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, DialogKind::Information);
    EXPECT_EQ(shown[0].text, "Το ακίνητο αποθηκεύτηκε επιτυχώς.");
    // The connection is declared before the statement so that it outlives it: locals are destroyed
    // in reverse order, and a statement needs its open database.
    SQLite::Database db = get_connection();
    SQLite::Statement q(db,
                        "SELECT code, property_type, address, floor, square_meters, status, notes, "
                        "energy_certificate_path, atak_code, kaek_code, energy_certificate_issue_date, "
                        "energy_certificate_expiry_date, energy_certificate_class, typeof(square_meters) "
                        "FROM properties WHERE code = 'Α1'");
    ASSERT_TRUE(q.executeStep());
    // In the order of the SELECT's columns. The issue date stays "1/2/2025" as typed and is not
    // padded to two digits. The last entry, "real", shows that the area was stored as a number,
    // although it was typed with a comma.
    const QStringList expected = {"Α1",         "shop",         "Ερμού 5",    "2ος",      "85.5",
                                  "rented",     "Με θέα",       "",           "0123456789", "050681726008",
                                  "1/2/2025",   "01/02/2035",   "B+",         "real"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(column_text(q.getColumn(i)), expected[i]) << i;

    // Cleared after the save; the list reloaded, newest first.
    EXPECT_EQ(edit("code")->text(), "");
    DataTable* table = page_->table();
    // Column 1 holds the code, 2 the type as display text and 5 the area. The ASSERT keeps
    // topLevelItem(1) from being null below.
    ASSERT_EQ(table->topLevelItemCount(), 2);
    EXPECT_EQ(table->topLevelItem(0)->text(1), "Α1");
    EXPECT_EQ(table->topLevelItem(0)->text(2), "Κατάστημα");
    EXPECT_EQ(table->topLevelItem(0)->text(5), "85.5");
    EXPECT_EQ(table->topLevelItem(1)->text(1), "Π0");
    EXPECT_EQ(table->topLevelItem(1)->text(5), "");  // no area: an empty cell
}

// A property without an area is stored with NULL, not with 0, which the form itself would refuse
// as an area.
TEST_F(PropertiesPageTest, EmptyAreaIsStoredAsNoValue) {
    open_page();
    fill_required("Α1");
    page_->save_clicked();
    EXPECT_TRUE(db_value("SELECT square_meters FROM properties").isNull());
    EXPECT_EQ(db_value("SELECT energy_certificate_path FROM properties").toString(), "");
}

// Β-12 and β-12 count as two different codes. Saving a new property and updating a loaded one each
// have their own check and their own message, so both are tried.
TEST_F(PropertiesPageTest, CodeUniquenessIsExactOnSaveAndOnUpdate) {
    const qint64 upper = insert_property("Β-12");
    open_page();
    fill_required("β-12");  // differs only by case: accepted
    page_->save_clicked();
    EXPECT_EQ(db_count("properties"), 2);

    new_messages();
    // The same code as the first row, letter for letter. The new address makes it possible to see
    // that the form was not cleared after the refusal.
    fill_required("Β-12", "Άλλη οδός");
    page_->save_clicked();
    auto shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, DialogKind::Error);
    EXPECT_EQ(shown[0].title, "Υπάρχει ήδη");
    EXPECT_EQ(shown[0].text, "Υπάρχει ήδη ακίνητο με αυτόν τον κωδικό.");
    EXPECT_EQ(db_count("properties"), 2);
    EXPECT_EQ(edit("code")->text(), "Β-12");  // the form keeps what was typed
    EXPECT_EQ(edit("address")->text(), "Άλλη οδός");

    // SQLite's comparison does not fold the case of Greek letters, so this finds the second row
    // and not the first.
    const qint64 lower = db_value("SELECT id FROM properties WHERE code = 'β-12'").toLongLong();
    page_->load_property(lower);
    edit("code")->setText("Β-12");
    new_messages();
    // The page was built in Greek. The message must follow the language in force when it is shown.
    set_language("en");
    page_->save_clicked();
    shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, "Already exists");
    EXPECT_EQ(shown[0].text, "Another property already uses this code.");
    // Neither row may have changed: the refused update must not rename the loaded property or
    // touch the one that owns the code.
    EXPECT_EQ(db_value(QString("SELECT code FROM properties WHERE id = %1").arg(lower)).toString(), "β-12");
    EXPECT_EQ(db_value(QString("SELECT code FROM properties WHERE id = %1").arg(upper)).toString(), "Β-12");
    EXPECT_EQ(page_->selected_id(), lower);  // still editing
}

// The type is stored here as a display name and the status as one outside the form's usual
// choices, so one record covers both kinds of unusual stored values.
TEST_F(PropertiesPageTest, EditModeShowsItsButtonsAndClearingGoesBackToNew) {
    const qint64 id = insert_property("Α1", {{"property_type", "Κατάστημα"}, {"status", "maintenance"}});
    open_page();
    auto* save = field<QPushButton>("save_button");
    auto* cancel = field<QPushButton>("cancel_button");
    auto* remove = field<QPushButton>("delete_button");
    EXPECT_EQ(save->text(), "Αποθήκευση ακινήτου");
    // isHidden() reads the widget's own flag, so the result does not depend on whether its parents
    // are on screen.
    EXPECT_TRUE(cancel->isHidden());
    EXPECT_TRUE(remove->isHidden());

    DataTable* table = page_->table();
    // Selects the row and sends the signal directly, standing in for a real double click. The
    // selection also matters at the end, where cancelling must remove it.
    table->setCurrentItem(table->topLevelItem(0));
    emit table->itemDoubleClicked(table->topLevelItem(0), 0);
    EXPECT_EQ(page_->selected_id(), id);
    EXPECT_EQ(field<QLabel>("form_title")->text(), QString("Επεξεργασία ακινήτου #%1").arg(id));
    EXPECT_EQ(save->text(), "Ενημέρωση ακινήτου");
    EXPECT_FALSE(cancel->isHidden());
    EXPECT_FALSE(remove->isHidden());
    // A display name stored as the type is understood as its code; a status
    // the form does not offer keeps showing and goes back unchanged.
    EXPECT_EQ(combo_code(field<QComboBox>("property_type")), "shop");
    EXPECT_EQ(field<QComboBox>("status")->currentText(), "Υπό συντήρηση");
    // Saving without a change still rewrites the type from its display name to "shop", while the
    // unusual status must come out as it went in.
    page_->save_clicked();
    EXPECT_EQ(db_value("SELECT property_type FROM properties").toString(), "shop");
    EXPECT_EQ(db_value("SELECT status FROM properties").toString(), "maintenance");

    // Loads the record again so that the cancel button has an edit to leave.
    page_->load_property(id);
    cancel->click();
    // An empty selected_id() means that the form is for a new property.
    EXPECT_FALSE(page_->selected_id());
    EXPECT_EQ(field<QLabel>("form_title")->text(), "Νέο ακίνητο");
    EXPECT_EQ(save->text(), "Αποθήκευση ακινήτου");
    EXPECT_TRUE(cancel->isHidden());
    EXPECT_EQ(combo_code(field<QComboBox>("status")), "available");
    // Back to the three regular choices. The status "maintenance" may show while its record is
    // loaded but must not remain as a choice for a new property.
    EXPECT_EQ(field<QComboBox>("status")->count(), 3);
    EXPECT_EQ(table->selectedItems().size(), 0);
}

// Covers rows whose status column holds a shown text instead of a code. " Μη διαθέσιμο " is
// matched without its blanks and becomes "unavailable", and an English text is understood although
// the page runs in Greek.
TEST_F(PropertiesPageTest, AStatusStoredAsItsDisplayTextIsWrittenBackAsItsCode) {
    const struct {
        const char* stored;
        const char* written;
    } cases[] = {
        {"Υπό συντήρηση", "maintenance"},
        {" Μη διαθέσιμο ", "unavailable"},
        {"Under maintenance", "maintenance"},
        {"Ενοικιασμένο", "rented"},
        {"maintenance", "maintenance"},
        {"κάτι άλλο", "κάτι άλλο"},  // not a status text: kept as it was
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Leaves one row per round, so the code Α1 is free again and the SELECT without a WHERE
        // reads the row under test.
        exec("DELETE FROM properties");
        const qint64 id = insert_property("Α1", {{"status", QString::fromUtf8(c.stored)}});
        open_page();
        page_->load_property(id);
        page_->save_clicked();
        EXPECT_EQ(db_value("SELECT status FROM properties").toString(), QString::fromUtf8(c.written));
    }
}

// update_loaded() is called directly because save_clicked() would store a new property when none
// is loaded. Two dialogs for two calls also show that deletion warns at once and does not first
// ask for confirmation.
TEST_F(PropertiesPageTest, WithoutALoadedPropertyUpdateAndDeleteWarn) {
    open_page();
    page_->update_loaded();
    page_->delete_loaded();
    const auto shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 2);
    for (const auto& record : shown) {
        EXPECT_EQ(record.title, "Δεν έχει επιλεγεί ακίνητο");
        EXPECT_EQ(record.text, "Επίλεξε πρώτα ένα ακίνητο από τον πίνακα.");
    }
}

// The page keeps the id of a loaded record, so the row can disappear between loading and saving.
// Both ways of meeting the lost row are tried, and they have different messages.
TEST_F(PropertiesPageTest, APropertyGoneSinceTheListWasLoadedIsReportedAndTheFormCleared) {
    const qint64 id = insert_property("Α1");
    open_page();
    page_->load_property(id);
    // Deletes the row behind the page's back, which still holds its id.
    exec(QString("DELETE FROM properties WHERE id = %1").arg(id));
    new_messages();
    page_->save_clicked();
    auto shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, "Το ακίνητο δεν βρέθηκε στη βάση.");
    EXPECT_FALSE(page_->selected_id());
    // The list was reloaded as well, so the lost row can no longer be picked.
    EXPECT_EQ(page_->table()->topLevelItemCount(), 0);

    new_messages();
    // This time the load itself finds no row, so the form must stay on a new property.
    page_->load_property(id);
    shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, "Το ακίνητο δεν υπάρχει πλέον στη βάση.");
    EXPECT_FALSE(page_->selected_id());
}

// ---- The Greek fields switch ------------------------------------------------------

TEST_F(PropertiesPageTest, GreekFieldsOffHidesTheirRowsAndAnUpdateKeepsTheirValues) {
    // Set before open_page() so that the page is built with the switch off.
    set_setting("greek_fields_enabled", "0");
    // An older row whose issue date is not DD/MM/YYYY: hidden, it cannot be
    // fixed, so it must not block the update either.
    const qint64 id = insert_property("Α1", {{"atak_code", "0123456789"},
                                             {"kaek_code", "050681726008"},
                                             {"energy_certificate_issue_date", "2025-02-01"},
                                             {"energy_certificate_expiry_date", "01/02/2035"},
                                             {"energy_certificate_class", "C"}});
    open_page();
    for (const char* row : {"atak_row", "kaek_row", "certificate_details_row"})
        EXPECT_TRUE(field<QWidget>(row)->isHidden()) << row;
    // isVisible() also needs the parents to be shown, which makes this a stronger check than the
    // isHidden() above.
    EXPECT_TRUE(field<QLabel>("certificate_label")->isVisible());  // the certificate file stays

    page_->load_property(id);
    edit("address")->setText("Νέα διεύθυνση 1");
    page_->save_clicked();
    const auto shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, DialogKind::Information);
    SQLite::Database db = get_connection();
    SQLite::Statement q(db,
                        "SELECT address, atak_code, kaek_code, energy_certificate_issue_date, "
                        "energy_certificate_expiry_date, energy_certificate_class FROM properties");
    ASSERT_TRUE(q.executeStep());
    // The address alone has changed. "2025-02-01" comes back untouched, although the date check
    // would refuse it if the field were showing.
    const QStringList expected = {"Νέα διεύθυνση 1", "0123456789", "050681726008", "2025-02-01", "01/02/2035", "C"};
    for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(column_text(q.getColumn(i)), expected[i]) << i;
}

// The counterpart of the test above: the same three rows must not be hidden when the switch has
// not been turned off.
TEST_F(PropertiesPageTest, GreekFieldsOnShowTheirRows) {
    open_page();
    for (const char* row : {"atak_row", "kaek_row", "certificate_details_row"})
        EXPECT_FALSE(field<QWidget>(row)->isHidden()) << row;
}

// ---- Attached files ------------------------------------------------------------------

TEST_F(PropertiesPageTest, FilesAreCopiedOnlyOnSaveAndDroppedCopiesDeletedOnlyAfterTheUpdate) {
    // The names mix Greek letters, blanks and capital extensions because the stored copies are
    // renamed. "Σαλόνι 1.JPG" becomes photo_Σαλόνι_1_, ten hexadecimal digits and .jpg.
    const QString cert1 = sources_.filePath("Πιστοποιητικό 2025.PDF");
    const QString cert2 = sources_.filePath("cert-new.pdf");
    const QString photo1 = sources_.filePath("Σαλόνι 1.JPG");
    const QString photo2 = sources_.filePath("κουζίνα.png");
    for (const QString& path : {cert1, cert2, photo1, photo2}) properties_write_file(path);
    // A stored copy's name shows whichever separators it was stored with.
    const qint64 older = insert_property("Ζ9", {{"energy_certificate_path", "properties_files\\energy_a_b_0123456789.pdf"}});
    open_page();
    page_->load_property(older);
    // The label may contain zero-width spaces (U+200B), which are removed so that the bare file
    // name can be compared.
    EXPECT_EQ(field<QLabel>("certificate_label")->text().remove(QChar(0x200B)), "energy_a_b_0123456789.pdf");
    // Removes the helper row, because later queries have no WHERE and must find Α1 alone.
    exec(QString("DELETE FROM properties WHERE id = %1").arg(older));
    page_->clear_form();

    // The file must be queued before choose_certificate(), which takes it as the user's pick.
    DialogScript::push_file(cert1);
    page_->choose_certificate();
    DialogScript::push_files({photo1, photo2});
    page_->add_photos();
    EXPECT_EQ(field<QLabel>("certificate_label")->text(), "Πιστοποιητικό 2025.PDF");
    EXPECT_EQ(field<QListWidget>("photo_list")->count(), 2);
    EXPECT_TRUE(folder_content(files_folder()).isEmpty());  // nothing copied while pending

    fill_required("Α1");
    page_->save_clicked();
    const QStringList saved = folder_content(files_folder());
    ASSERT_EQ(saved.size(), 3);
    const QRegularExpression energy("^energy_Πιστοποιητικό_2025_[0-9a-f]{10}\\.pdf$");
    const QRegularExpression salon("^photo_Σαλόνι_1_[0-9a-f]{10}\\.jpg$");
    const QRegularExpression kitchen("^photo_κουζίνα_[0-9a-f]{10}\\.png$");
    for (const auto& pattern : {energy, salon, kitchen})
        EXPECT_EQ(saved.filter(pattern).size(), 1) << pattern.pattern().toStdString();
    const qint64 id = db_value("SELECT id FROM properties").toLongLong();
    const QString stored_cert = db_value("SELECT energy_certificate_path FROM properties").toString();
    // The stored path is relative to the data folder. Its separators are unified first, since they
    // depend on the platform.
    EXPECT_TRUE(QDir::fromNativeSeparators(stored_cert).startsWith("properties_files/")) << stored_cert.toStdString();
    // The photo picked first has the lowest id, so pick order is kept in the table. db_value reads
    // the first row of the result.
    EXPECT_TRUE(salon.match(QFileInfo(db_value("SELECT file_path FROM property_photos ORDER BY id").toString())
                                .fileName())
                    .hasMatch());

    // Choosing a new certificate and removing a photo, then clearing,
    // changes nothing.
    page_->load_property(id);
    // Thirteen characters: "photo_" has 6, "Σαλόνι" has 6 and the closing underscore is one more.
    EXPECT_EQ(field<QListWidget>("photo_list")->item(0)->text().left(13), "photo_Σαλόνι_");
    DialogScript::push_file(cert2);
    page_->choose_certificate();
    // remove_photo() works on the current row, so one has to be selected first.
    field<QListWidget>("photo_list")->setCurrentRow(0);
    page_->remove_photo();
    // The removal is just noted by id at this point. The row and the file must still be there
    // after the form is cleared.
    EXPECT_EQ(page_->removed_photo_ids().size(), 1);
    field<QPushButton>("clear_button")->click();
    EXPECT_EQ(folder_content(files_folder()), saved);
    EXPECT_EQ(db_count("property_photos"), 2);
    EXPECT_EQ(db_value("SELECT energy_certificate_path FROM properties").toString(), stored_cert);

    // The same, updated: the old certificate copy and the removed photo's
    // copy are gone, the new certificate copy is there.
    page_->load_property(id);
    DialogScript::push_file(cert2);
    page_->choose_certificate();
    field<QListWidget>("photo_list")->setCurrentRow(0);
    page_->remove_photo();
    new_messages();
    page_->save_clicked();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages()[0].text, "Τα στοιχεία του ακινήτου ενημερώθηκαν επιτυχώς.");
    const QStringList after = folder_content(files_folder());
    // Of the three copies the old certificate and one photo are gone, and the new certificate has
    // been added: 3 - 2 + 1 = 2.
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after.filter(energy).size(), 0);
    EXPECT_EQ(after.filter(salon).size(), 0);
    EXPECT_EQ(after.filter(kitchen).size(), 1);
    EXPECT_EQ(after.filter(QRegularExpression("^energy_cert-new_[0-9a-f]{10}\\.pdf$")).size(), 1);
    EXPECT_EQ(db_count("property_photos"), 1);
    // The row must name the very copy that lies in the folder. value(0) gives an empty text
    // instead of failing when the filter finds nothing.
    EXPECT_EQ(shown_file_name(db_value("SELECT energy_certificate_path FROM properties").toString()),
              after.filter(QRegularExpression("^energy_")).value(0));

    // Removing the certificate and updating empties the path and deletes the copy.
    page_->load_property(id);
    // This empties the form's choice. The stored path and the copy go with the save that follows.
    page_->remove_certificate();
    EXPECT_EQ(field<QLabel>("certificate_label")->text(), "Δεν έχει επιλεγεί αρχείο");
    page_->save_clicked();
    EXPECT_EQ(db_value("SELECT energy_certificate_path FROM properties").toString(), "");
    // What is left is the photo κουζίνα, which no step has removed.
    EXPECT_EQ(folder_content(files_folder()).size(), 1);
}

// Covers a failed copy for a new property and for a loaded one. In both cases the database must
// stay as it was and the pending choices must remain in the form, so the user can correct them and
// save again.
TEST_F(PropertiesPageTest, AFileThatCannotBeCopiedEndsTheSaveAndStoresNothing) {
    const QString photo = sources_.filePath("photo.jpg");
    const QString vanished = sources_.filePath("gone.png");
    properties_write_file(photo);
    properties_write_file(vanished);
    open_page();
    DialogScript::push_files({photo, vanished});
    page_->add_photos();
    QFile::remove(vanished);  // moved away after being picked
    fill_required("Α1");
    page_->save_clicked();
    auto shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, DialogKind::Error);
    EXPECT_EQ(shown[0].title, "Αρχείο");
    EXPECT_TRUE(shown[0].text.startsWith("Δεν ήταν δυνατή η αποθήκευση:\n")) << shown[0].text.toStdString();
    EXPECT_EQ(db_count("properties"), 0);
    EXPECT_EQ(db_count("property_photos"), 0);
    EXPECT_EQ(edit("code")->text(), "Α1");  // the form keeps its pending files
    EXPECT_EQ(page_->photos().size(), 2);

    // On update: the record, its photos and the removed photo stay as they were.
    const qint64 id = insert_property("Β2");
    const QString kept = QDir(files_folder()).filePath("photo_kept_0123456789.jpg");
    // Puts a real file where the inserted row points, so its survival can be checked after the
    // failed update.
    properties_write_file(kept);
    insert_row("property_photos", {{"property_id", id}, {"file_path", "properties_files/photo_kept_0123456789.jpg"}});
    page_->load_property(id);
    field<QListWidget>("photo_list")->setCurrentRow(0);
    page_->remove_photo();
    // This file does not exist, so copying the certificate has to fail. The photo removal and the
    // address change queued beside it must then have no effect.
    DialogScript::push_file(sources_.filePath("missing.pdf"));
    page_->choose_certificate();
    edit("address")->setText("Αλλαγή");
    new_messages();
    page_->save_clicked();
    shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.startsWith("Δεν ήταν δυνατή η ενημέρωση:\n")) << shown[0].text.toStdString();
    // "Οδός Β2" is the address insert_property gave the row, so the typed "Αλλαγή" was not stored.
    EXPECT_EQ(db_value("SELECT address FROM properties WHERE code = 'Β2'").toString(), "Οδός Β2");
    EXPECT_EQ(db_count("property_photos"), 1);
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_EQ(page_->removed_photo_ids().size(), 1);  // still pending
}

// A stored path may point anywhere, but a save deletes files inside properties_files alone. Three
// paths outside it are tried: two absolute ones and one that climbs out with "..".
TEST_F(PropertiesPageTest, StoredPathsOutsideTheFolderAreOpenedButNeverDeleted) {
    QTemporaryDir elsewhere;
    const QString outside_cert = elsewhere.filePath("old certificate.pdf");
    const QString outside_photo = elsewhere.filePath("old photo.jpg");
    const QString escaping = QDir(data_dir()).filePath("escape.jpg");  // the data folder, not its sub-folder
    for (const QString& path : {outside_cert, outside_photo, escaping}) properties_write_file(path);
    const qint64 id = insert_property("Α1", {{"energy_certificate_path", outside_cert}});
    insert_row("property_photos", {{"property_id", id}, {"file_path", outside_photo}});
    // The text begins with the right folder, yet it resolves to escape.jpg in the data folder.
    // Comparing the start of the text would take it for a stored copy, so the path must be
    // resolved before it is judged.
    insert_row("property_photos", {{"property_id", id}, {"file_path", "properties_files/../escape.jpg"}});
    open_page();
    page_->load_property(id);

    page_->open_certificate();
    field<QListWidget>("photo_list")->setCurrentRow(1);
    page_->open_photo();
    ASSERT_EQ(desktop_->calls.size(), 2);
    EXPECT_EQ(desktop_->calls[0].target, outside_cert);
    // The target is the resolved path, without the "..".
    EXPECT_EQ(desktop_->calls[1].target, escaping);

    page_->remove_certificate();
    // Row 0 is removed twice because the second photo moves up once the first is gone.
    field<QListWidget>("photo_list")->setCurrentRow(0);
    page_->remove_photo();
    field<QListWidget>("photo_list")->setCurrentRow(0);
    page_->remove_photo();
    page_->save_clicked();
    // The rows and the stored path are gone, while the three files below must still exist.
    EXPECT_EQ(db_count("property_photos"), 0);
    EXPECT_EQ(db_value("SELECT energy_certificate_path FROM properties").toString(), "");
    for (const QString& path : {outside_cert, outside_photo, escaping})
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
}

// Three different reasons for having nothing to open. Each gives one warning, and the desktop must
// not be asked to open a file.
TEST_F(PropertiesPageTest, OpeningMissingFilesAndNoSelectionWarn) {
    const qint64 id = insert_property("Α1", {{"energy_certificate_path", "properties_files/energy_gone_0123456789.pdf"}});
    open_page();
    page_->open_certificate();  // nothing chosen, nothing stored
    page_->load_property(id);
    page_->open_certificate();  // stored, but not on disk
    page_->open_photo();        // no photo selected
    const auto shown = DialogScript::messages();
    // The messages come in the order of the three calls. The first two share one text, whether no
    // certificate is stored or its file is missing.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].title, "Αρχείο");
    EXPECT_EQ(shown[0].text, "Το αρχείο δεν βρέθηκε.");
    EXPECT_EQ(shown[1].text, "Το αρχείο δεν βρέθηκε.");
    EXPECT_EQ(shown[2].title, "Φωτογραφία");
    EXPECT_EQ(shown[2].text, "Επίλεξε πρώτα μια φωτογραφία από τη λίστα.");
    EXPECT_TRUE(desktop_->calls.isEmpty());
}

// ---- Deletion ------------------------------------------------------------------

TEST_F(PropertiesPageTest, DeletionIsRefusedForContractsAndExpensesAndOtherwiseRemovesFiles) {
    struct Case {
        const char* code;
        const char* blocker;  // "contract", "expense" or ""
    };
    // The cases share one page and one folder. The refused properties stay in the table, so later
    // checks look for the id and do not count the whole table.
    const Case cases[] = {{"ΜΕ-ΣΥΜΒΟΛΑΙΟ", "contract"}, {"ΜΕ-ΕΞΟΔΑ", "expense"}, {"ΕΛΕΥΘΕΡΟ", ""}};
    open_page();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // An empty blocker is replaced by "free", which gives each case its own files, such as
        // photo_contract_0123456789.jpg and photo_free_0123456789.jpg.
        const QString photo_name = QString("photo_%1_0123456789.jpg").arg(c.blocker[0] ? c.blocker : "free");
        const QString cert_name = QString("energy_%1_0123456789.pdf").arg(c.blocker[0] ? c.blocker : "free");
        properties_write_file(QDir(files_folder()).filePath(photo_name));
        properties_write_file(QDir(files_folder()).filePath(cert_name));
        const qint64 id = insert_property(c.code, {{"energy_certificate_path", "properties_files/" + cert_name}});
        insert_row("property_photos", {{"property_id", id}, {"file_path", "properties_files/" + photo_name}});
        // The contract ended in 2015 and still blocks the deletion: being referred to is enough,
        // whether or not it is running.
        if (QString(c.blocker) == "contract") insert_contract(id, insert_tenant("Μαρία"), {{"end_date", "31/12/2015"}});
        if (QString(c.blocker) == "expense")
            insert_row("expenses", {{"property_id", id}, {"expense_date", "01/01/2025"}, {"category", "Λοιπά"},
                                    {"amount", 10.0}});

        page_->load_property(id);
        edit("code")->setText("ΠΛΗΚΤΡΟΛΟΓΗΜΕΝΟ");  // the question names the code as typed now
        new_messages();
        // The answer is queued before the call that asks the question. Even the two refused cases
        // ask first.
        DialogScript::push_yes();
        page_->delete_loaded();
        const auto shown = DialogScript::messages();
        // The question and then the outcome, in this order.
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown[0].kind, DialogKind::YesNo);
        EXPECT_EQ(shown[0].title, "Επιβεβαίωση διαγραφής");
        EXPECT_EQ(shown[0].text, "Θέλεις σίγουρα να διαγράψεις το ακίνητο «ΠΛΗΚΤΡΟΛΟΓΗΜΕΝΟ»;\n\n"
                                 "Η ενέργεια αυτή δεν μπορεί να αναιρεθεί.");
        // A refusal must leave the property, its photo row and both files in place, and a deletion
        // must remove them together. The checks below expect 1 row and present files when blocked,
        // and 0 rows and no files otherwise.
        const bool blocked = c.blocker[0] != 0;
        const QString where = QString(" WHERE id = %1").arg(id);
        EXPECT_EQ(db_value("SELECT COUNT(*) FROM properties" + where).toLongLong(), blocked ? 1 : 0);
        EXPECT_EQ(db_value(QString("SELECT COUNT(*) FROM property_photos WHERE property_id = %1").arg(id)).toLongLong(),
                  blocked ? 1 : 0);
        EXPECT_EQ(QFile::exists(QDir(files_folder()).filePath(photo_name)), blocked);
        EXPECT_EQ(QFile::exists(QDir(files_folder()).filePath(cert_name)), blocked);
        if (QString(c.blocker) == "contract") {
            EXPECT_EQ(shown[1].kind, DialogKind::Warning);
            EXPECT_EQ(shown[1].title, "Δεν μπορεί να διαγραφεί");
            EXPECT_EQ(shown[1].text, "Το ακίνητο χρησιμοποιείται σε ένα ή περισσότερα συμφωνητικά.\n\n"
                                     "Πρέπει πρώτα να διαγραφούν τα σχετικά συμφωνητικά.");
        } else if (QString(c.blocker) == "expense") {
            EXPECT_EQ(shown[1].kind, DialogKind::Error);
            EXPECT_EQ(shown[1].title, "Σφάλμα βάσης δεδομένων");
            EXPECT_TRUE(shown[1].text.startsWith("Δεν ήταν δυνατή η διαγραφή:\n")) << shown[1].text.toStdString();
            // The words come from SQLite's own constraint error. A property with expenses is
            // refused by the database, while one with contracts gets the page's own explanation.
            EXPECT_TRUE(shown[1].text.contains("FOREIGN KEY")) << shown[1].text.toStdString();
        } else {
            EXPECT_EQ(shown[1].text, "Το ακίνητο διαγράφηκε επιτυχώς.");
            EXPECT_FALSE(page_->selected_id());
        }
    }
}

// After "no" the record must also stay loaded, so the user can go on editing it.
TEST_F(PropertiesPageTest, AnsweringNoDeletesNothing) {
    const qint64 id = insert_property("Α1");
    open_page();
    page_->load_property(id);
    DialogScript::push_no();
    page_->delete_loaded();
    EXPECT_EQ(db_count("properties"), 1);
    EXPECT_EQ(page_->selected_id(), id);
}

}  // namespace
