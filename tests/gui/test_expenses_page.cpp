// The expenses page through its widgets: the checks of the form, what is
// stored, the list's order, deletion and the printed list, and the database
// and file failures the user must be told about.
#include "app/desktop_services.h"
#include "app/dialogs.h"
#include "app/table_view.h"
#include "core/widgets/date_entry.h"
#include "database/clock.h"
#include "database/paths.h"
#include "languages/language.h"
#include "screens/expenses_page.h"
#include "support/fixtures.h"
#include "support/greek_letters.h"
#include "support/page_test.h"
#include "support/pdf_reading.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The fixed moment that the expected values are derived from: the form's default date 07/03/2026
// and the PDF name ending in 2026-03-07_09-05-03. Its single-digit month, day, hour, minute and
// second also show that the file name pads with zeros.
const QDateTime NOW(QDate(2026, 3, 7), QTime(9, 5, 3));

// Tests put rows straight into the database, open the page and then work its widgets by object
// name. Results are read back from the database, the table, the recorded dialogs and the recorded
// desktop calls, so a test can tell what was stored from what was merely shown.
class ExpensesPageTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        set_clock(NOW);
    }
    // Called by each test after it has set the language and, where the form needs one, inserted
    // the property. Rows inserted later need reload_list() before the page shows them. page_ stays
    // null until this runs.
    ExpensesPage* open_page() {
        page_ = build_page<ExpensesPage>(show_expenses);
        return page_;
    }
    QComboBox* combo(const char* name) const { return field<QComboBox>(name); }
    DataTableView* table() const { return field<DataTableView>("expenses_table"); }
    // Items begin with the id, as in "#1 | ...". The space and bar after the number are part of
    // the match, so id 1 does not also pick "#12 | ...". If no item matches, the selection stays
    // as it was.
    void choose_property(qint64 id) {
        QComboBox* property = combo("property");
        for (int i = 0; i < property->count(); ++i)
            if (property->itemText(i).startsWith(QString("#%1 |").arg(id))) property->setCurrentIndex(i);
    }
    // Replaces the current selection with the whole row.
    void select_row(int row) {
        table()->selectionModel()->select(table()->model()->index(row, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    void click(const char* button) { field<QPushButton>(button)->click(); }
    // Counts in the database rather than in the table, so a refused save or deletion is judged by
    // what is stored.
    static int expense_count() { return db_value("SELECT COUNT(*) FROM expenses").toInt(); }
    qint64 add_expense(qint64 property, const QString& date, const QString& category, double amount,
                       const QString& notes = {}) {
        return insert_row("expenses", {{"property_id", property},
                                       {"expense_date", date},
                                       {"category", category},
                                       {"amount", amount},
                                       {"notes", notes}});
    }

    ScopedRecordingDesktop desktop_;
    ExpensesPage* page_ = nullptr;
};

class ExpensesChecks : public ExpensesPageTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ExpensesChecks, PropertyThenAmountEachRefusalWritesNothing) {
    set_language(GetParam());
    const bool en = QString(GetParam()) == "en";
    const qint64 property = insert_property("A1");
    open_page();
    // One attempt to save. A null text_el means the amount is accepted and must be stored as the
    // given value; otherwise one warning with the text of the current language is expected, and
    // focus names the field that must receive the keyboard focus.
    struct Case {
        bool choose;
        const char* amount;
        const char *text_el, *text_en;  // nullptr: saved
        const char* focus;
        double stored;
    };
    // The first case has a valid amount, so its warning can come only from the missing property.
    // The comma is the decimal sign, and points before it group thousands: "1.234,50" is 1234.5. A
    // lone point before two digits is a decimal point, so "850.50" is 850.5. Amounts are rounded
    // to the cent before the comparison with zero: "0,004" becomes 0.00 and is refused although it
    // is a positive number.
    const Case cases[] = {
        {false, "10", "Επίλεξε ακίνητο.", "Select a property.", "property", 0},
        {true, "", "Το ποσό πρέπει να είναι αριθμός.", "The amount must be numeric.", "amount", 0},
        {true, "12 ευρώ", "Το ποσό πρέπει να είναι αριθμός.", "The amount must be numeric.", "amount", 0},
        {true, "1,2,3", "Το ποσό πρέπει να είναι αριθμός.", "The amount must be numeric.", "amount", 0},
        {true, "0", "Το ποσό πρέπει να είναι μεγαλύτερο από μηδέν.", "The amount must be greater than zero.", "amount", 0},
        {true, "-5,00", "Το ποσό πρέπει να είναι μεγαλύτερο από μηδέν.", "The amount must be greater than zero.", "amount", 0},
        {true, " 12,5 ", nullptr, nullptr, "", 12.5},
        {true, "1.234,50", nullptr, nullptr, "", 1234.5},
        {true, "850.50", nullptr, nullptr, "", 850.5},
        {true, "1.200", nullptr, nullptr, "", 1200.0},  // a lone point before three digits groups thousands
        {true, "12,3456", nullptr, nullptr, "", 12.35},  // stored to the cent
        {true, "1e5", "Το ποσό πρέπει να είναι αριθμός.", "The amount must be numeric.", "amount", 0},
        {true, "0,004", "Το ποσό πρέπει να είναι μεγαλύτερο από μηδέν.", "The amount must be greater than zero.", "amount", 0},
    };
    // Running total of accepted cases, compared with the table after each attempt. A refusal must
    // leave it unchanged; the five accepted amounts bring it to 5.
    int stored = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        // A refused case leaves its text and property in the form, so each case starts from an
        // emptied one. Without this, a property chosen earlier could carry over into a case that
        // needs none.
        page_->clear_form();
        if (c.choose) choose_property(property);
        field<QLineEdit>("amount")->setText(c.amount);
        new_messages();
        click("save_button");
        const auto shown = DialogScript::messages();
        if (!c.text_el) {
            EXPECT_TRUE(shown.isEmpty()) << "saving asks nothing and confirms nothing";
            ++stored;
            EXPECT_EQ(db_value("SELECT amount FROM expenses ORDER BY id DESC LIMIT 1").toDouble(), c.stored);
            EXPECT_TRUE(field<QLineEdit>("amount")->text().isEmpty()) << "the form is emptied";
        } else {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0].kind, DialogKind::Warning);
            EXPECT_EQ(shown[0].title, en ? "Expenses" : "Έξοδα");
            EXPECT_EQ(shown[0].text, en ? c.text_en : c.text_el);
            // Checked before the next line dereferences it: focusWidget() is null when no widget
            // of the application has the focus.
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus);
            EXPECT_EQ(field<QLineEdit>("amount")->text(), c.amount) << "a refusal keeps what was typed";
        }
        EXPECT_EQ(expense_count(), stored);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ExpensesChecks, ::testing::Values("el", "en"));

TEST_F(ExpensesPageTest, EnglishChoiceIsStoredInGreekAndTheFormStartsOver) {
    set_language("en");
    const qint64 property = insert_property("A1", {{"address", "Main St 3"}});
    open_page();
    QComboBox* category = combo("category");
    ASSERT_EQ(category->count(), 7);
    EXPECT_EQ(category->currentText(), "Repairs / Maintenance");

    // "Other" is also the English word of a stored payment method; the
    // category must still be stored as its own Greek text.
    for (const auto& [shown, stored] : {std::pair{"Insurance", "Ασφάλιστρα"}, std::pair{"Other", "Λοιπά"}}) {
        // The save in the previous pass emptied the form, so the property and the other fields are
        // filled in again each time.
        choose_property(property);
        category->setCurrentIndex(category->findText(shown));
        field<QLineEdit>("amount")->setText("12,5");
        field<DateEntry>("date")->setText("01/02/2026");
        field<QPlainTextEdit>("notes")->setPlainText("  roof tiles \n");
        new_messages();
        click("save_button");
        EXPECT_TRUE(DialogScript::messages().isEmpty());
        EXPECT_EQ(db_value("SELECT category FROM expenses ORDER BY id DESC LIMIT 1").toString(), stored);
    }
    // Spaces and line breaks around the typed notes are removed before storing.
    EXPECT_EQ(db_value("SELECT notes FROM expenses LIMIT 1").toString(), "roof tiles");
    EXPECT_EQ(db_value("SELECT expense_date FROM expenses LIMIT 1").toString(), "01/02/2026");

    // After a save no property is selected, the category is back on its first entry and the date
    // is the clock's day, not the 01/02/2026 typed for the last expense.
    EXPECT_EQ(combo("property")->currentIndex(), -1);
    EXPECT_EQ(category->currentIndex(), 0);
    EXPECT_EQ(field<DateEntry>("date")->text(), "07/03/2026");
    EXPECT_TRUE(field<QPlainTextEdit>("notes")->toPlainText().isEmpty());

    // Both expenses carry the same date, and "Other", saved second, stands on top: equal dates
    // list the later entry first. The stored Greek categories are translated back for display.
    ASSERT_EQ(table()->row_count(), 2);
    const QAbstractItemModel* model = table()->model();
    EXPECT_EQ(model->index(0, 1).data().toString(), "A1 - Main St 3");
    EXPECT_EQ(model->index(0, 2).data().toString(), "Other");
    EXPECT_EQ(model->index(1, 2).data().toString(), "Insurance");
    EXPECT_EQ(model->index(0, 3).data().toString(), "12,50 €");
}

TEST_F(ExpensesPageTest, ListIsNewestCalendarDateFirst) {
    const qint64 property = insert_property("A1");
    add_expense(property, "31/01/2026", "Λοιπά", 1);
    add_expense(property, "15/12/2026", "Λοιπά", 2);
    add_expense(property, "15/12/2025", "Λοιπά", 3);
    add_expense(property, "??", "Λοιπά", 4);
    open_page();
    QStringList dates;
    for (int row = 0; row < table()->row_count(); ++row) dates << table()->model()->index(row, 0).data().toString();
    EXPECT_EQ(dates, (QStringList{"15/12/2026", "31/01/2026", "15/12/2025", "??"}));
}

TEST_F(ExpensesPageTest, DatabaseFailureOnSaveKeepsTheFormAndWritesNothing) {
    const qint64 property = insert_property("A1");
    open_page();
    // The property goes away after the page listed it: the database refuses.
    exec(QString("DELETE FROM properties WHERE id = %1").arg(property));
    // The page has not been reloaded, so its drop-down still offers the deleted property. The
    // form's own checks therefore pass, and the refusal comes from the foreign key when the row is
    // inserted.
    choose_property(property);
    field<QLineEdit>("amount")->setText("40");
    field<QPlainTextEdit>("notes")->setPlainText("boiler");
    new_messages();
    click("save_button");
    const auto shown = DialogScript::messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, DialogKind::Error);
    EXPECT_EQ(shown[0].title, "Σφάλμα βάσης");
    EXPECT_TRUE(shown[0].text.contains("FOREIGN KEY constraint failed")) << shown[0].text.toStdString();
    EXPECT_EQ(expense_count(), 0);
    // The amount, notes and property stay in the form after the failure, so nothing has to be
    // typed again.
    EXPECT_EQ(field<QLineEdit>("amount")->text(), "40");
    EXPECT_EQ(field<QPlainTextEdit>("notes")->toPlainText(), "boiler");
    EXPECT_NE(combo("property")->currentIndex(), -1);
}

TEST_F(ExpensesPageTest, DeletionAsksFirstAndReportsTheDatabasesRefusal) {
    const qint64 property = insert_property("A1");
    const qint64 older = add_expense(property, "01/01/2026", "Λοιπά", 1);
    const qint64 newer = add_expense(property, "01/02/2026", "Λοιπά", 2);
    open_page();

    // No row is selected yet: the page shows a hint and does not reach the confirmation question.
    new_messages();
    click("delete_button");
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages()[0].text, "Επίλεξε πρώτα μία γραμμή από τον πίνακα.");

    // With the newest date first, 01/02/2026 is row 0 and 01/01/2026 is row 1.
    select_row(1);  // the older one
    new_messages();
    // The answer is queued before the click, because the question is asked and answered while the
    // click is still being handled.
    DialogScript::push_no();
    click("delete_button");
    EXPECT_EQ(DialogScript::messages()[0].kind, DialogKind::YesNo);
    EXPECT_EQ(DialogScript::messages()[0].title, "Επιβεβαίωση διαγραφής");
    EXPECT_EQ(DialogScript::messages()[0].text, "Θέλεις να διαγράψεις αυτό το έξοδο;");
    EXPECT_EQ(expense_count(), 2);

    // The trigger aborts the DELETE statement, so the user's yes is followed by a database error.
    // Two messages are expected, the question and then the error with the trigger's text, and both
    // rows remain.
    exec("CREATE TRIGGER keep_expenses BEFORE DELETE ON expenses BEGIN SELECT RAISE(ABORT, 'expenses are locked'); END");
    select_row(1);
    new_messages();
    DialogScript::push_yes();
    click("delete_button");
    ASSERT_EQ(DialogScript::messages().size(), 2);
    EXPECT_EQ(DialogScript::messages()[1].kind, DialogKind::Error);
    EXPECT_EQ(DialogScript::messages()[1].title, "Σφάλμα βάσης");
    EXPECT_TRUE(DialogScript::messages()[1].text.contains("expenses are locked"));
    EXPECT_EQ(expense_count(), 2);

    // With the trigger gone the same steps succeed. The rows are then checked by id, since a count
    // alone would not show that the selected one was deleted.
    exec("DROP TRIGGER keep_expenses");
    select_row(1);
    new_messages();
    DialogScript::push_yes();
    click("delete_button");
    EXPECT_EQ(DialogScript::messages().size(), 1) << "only the question";
    EXPECT_EQ(db_value(QString("SELECT COUNT(*) FROM expenses WHERE id = %1").arg(older)).toInt(), 0);
    EXPECT_EQ(db_value(QString("SELECT COUNT(*) FROM expenses WHERE id = %1").arg(newer)).toInt(), 1);
    EXPECT_EQ(table()->row_count(), 1);
}

TEST_F(ExpensesPageTest, PrintedListMatchesTheScreenAndIsHandedToThePrinter) {
    if (!have_poppler_tools()) GTEST_SKIP() << "poppler-utils are needed to read the PDF back";
    set_language("en");
    open_page();
    // An empty list produces a message and no file is handed to the desktop.
    new_messages();
    click("print_button");
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages()[0].text, "There are no recorded expenses.");
    EXPECT_TRUE(desktop_->calls.isEmpty());

    // The empty address makes the property appear as "A1" alone, without the " - " that otherwise
    // joins code and address.
    const qint64 property = insert_property("A1", {{"address", ""}});
    add_expense(property, "31/01/2026", "Ασφάλιστρα", 1234.5, "yearly & <home>");
    add_expense(property, "15/12/2026", "Κοινόχρηστα", 80);
    // The two expenses were inserted behind the open page, so the list is read again before
    // printing.
    page_->reload_list();
    new_messages();
    click("print_button");
    // The file name stays Greek, without an accent, even in the English interface, and its stamp
    // comes from NOW.
    const QString path = QDir(get_reports_folder()).absoluteFilePath("Εξοδα_2026-03-07_09-05-03.pdf");
    ASSERT_TRUE(QFileInfo::exists(path));
    ASSERT_EQ(desktop_->calls.size(), 1);
    EXPECT_TRUE(desktop_->calls[0].target.contains("Εξοδα_2026-03-07_09-05-03.pdf")) << "printed, or opened to print";
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages()[0].kind, DialogKind::Information);
    EXPECT_EQ(DialogScript::messages()[0].title, "Print");
    EXPECT_EQ(DialogScript::messages()[0].text, "The PDF was created and opened for printing.\n\nSaved here:\n" +
                                                    QDir::toNativeSeparators(path));

    const QString text = pdf_file_text(path);
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    // The column headings of the PDF are expected in Greek although the interface is English,
    // while the category names below are expected in English.
    for (const char* heading : {"Ημερομηνία", "Ακίνητο", "Κατηγορία", "Ποσό", "Παρατηρήσεις"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(heading))) << heading;
    // indexOf gives -1 for missing text. Requiring first >= 0 and second > first therefore proves
    // that both dates are present as well as in order.
    const int first = text.indexOf("15/12/2026");
    const int second = text.indexOf("31/01/2026");
    EXPECT_TRUE(first >= 0 && second > first) << "the screen's order";
    EXPECT_TRUE(text.contains("Common Charges"));
    EXPECT_TRUE(text.contains("Insurance"));
    EXPECT_TRUE(text.contains("1.234,50 €"));
    // The ampersand and the angle brackets must come out as typed; notes read as markup would lose
    // "<home>".
    EXPECT_TRUE(text.contains("yearly & <home>"));
    EXPECT_FALSE(text.contains("A1 -")) << "a property without an address is its code alone";
}

TEST_F(ExpensesPageTest, PrintFailureShowsTheReason) {
    const qint64 property = insert_property("A1");
    add_expense(property, "31/01/2026", "Λοιπά", 5);
    open_page();
    // A file where the Reports folder should be.
    const QString reports = QDir(data_dir()).filePath("Reports");
    // The folder has to go first, or the file could not be created under the same name. With a
    // plain file there, the page cannot create the folder and the PDF has nowhere to be written.
    ASSERT_TRUE(QDir(reports).removeRecursively());
    QFile blocker(reports);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    new_messages();
    click("print_button");
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages()[0].kind, DialogKind::Error);
    EXPECT_EQ(DialogScript::messages()[0].title, "Εκτύπωση");
    // The message must name the path that failed, and no call may reach the desktop when there is
    // no PDF to print.
    EXPECT_TRUE(DialogScript::messages()[0].text.contains("Reports")) << DialogScript::messages()[0].text.toStdString();
    EXPECT_TRUE(desktop_->calls.isEmpty());
}

TEST_F(ExpensesPageTest, EnglishInterfaceShowsNoGreekLetters) {
    set_language("en");
    const qint64 property = insert_property("Β2", {{"address", "Οδός Ερμού"}});  // the user's own Greek
    add_expense(property, "31/01/2026", "Τόκοι δανείου", 5, "σημείωση");
    open_page();
    // The property drop-down is left out of the search because it shows the user's Greek code and
    // address.
    EXPECT_EQ(greek_interface_texts(area_.get(), {"property"}), QStringList());
    // Doubled, so the "&" shows instead of marking a shortcut key.
    EXPECT_EQ(field<QPushButton>("print_button")->text(), "Create && Print PDF");
    // A known category is translated for display, whereas the notes column shows the stored text
    // unchanged.
    EXPECT_EQ(table()->model()->index(0, 2).data().toString(), "Loan Interest");
    EXPECT_EQ(table()->model()->index(0, 4).data().toString(), "σημείωση") << "typed notes stay as typed";
}

}  // namespace
