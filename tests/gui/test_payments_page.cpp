// The payments page through its widgets: the form's checks, saving, editing
// and deleting, the history's status and search, the month grid with its
// dialogs, bulk entry, the receipt and the bank link. Message boxes are
// answered by script; nothing reaches the real desktop.
#include "app/page_work.h"
#include "app/desktop_services.h"
#include "app/dialogs.h"
#include "app/table_look.h"
#include "app/table_view.h"
#include "core/receipt_documents.h"
#include "core/translation.h"
#include "core/widgets/color_dropdown.h"
#include "core/widgets/date_entry.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/settings.h"
#include "languages/language.h"
#include "screens/payments_page.h"
#include "support/fixtures.h"
#include "support/page_test.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// Drives the payments page the way a user does: fills widgets by object name, emits the signals Qt
// sends for user input, and then reads back widgets, recorded dialogs and database rows. Every
// test starts on 10/02/2026 with one property, one tenant and one contract, and calls open_page()
// once its own rows are stored. Saving, deleting and dialogs finish within the click, so their
// messages and rows can be checked at once, while the list and the summary arrive from a worker
// and need settle() first.
class PaymentsPageTest : public PageTest {
protected:
    // The base fixture comes first, since the rows go into the database it prepares. The clock is
    // fixed before any page opens: the default month, the summary's current month, the grid's year
    // and the expiry reminder all follow from February 2026. The deposit of 1000 over two months
    // makes each use worth 500, which is 20 less than the rent of 520; the deposit tests rest on
    // that gap.
    void SetUp() override {
        PageTest::SetUp();
        set_clock(QDateTime(QDate(2026, 2, 10), QTime(10, 0)));
        property_ = insert_property("A1", {{"address", "Οδός Ερμού 10"}});
        tenant_ = insert_tenant("Μαρία Παππά");
        // 15/03/2025 - 14/03/2026, 520 a month, a deposit of two months (1000 paid).
        contract_ = insert_contract(property_, tenant_,
                                    {{"start_date", "15/03/2025"}, {"end_date", "14/03/2026"}, {"monthly_rent", 520},
                                     {"deposit_months", 2}, {"deposit_paid", 1000}});
    }
    // Undoes SetUp in reverse order, so the fixed date does not reach the next test.
    void TearDown() override {
        reset_clock();
        PageTest::TearDown();
    }
    // Builds a fresh page in the area and returns it with its data loaded. May be called again
    // within a test, for instance after a language change or new settings; page_ then points to
    // the new page, and pointers to widgets of the old one must not be used any more.
    PaymentsPage* open_page() {
        show_payments(area_.get());
        // The previous page's widgets go with the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Showing comes after the old page is deleted and before the lookup, so findChild can find
        // only the new page and visibility checks on its windows mean something.
        area_->show();
        QApplication::setActiveWindow(area_.get());
        page_ = area_->findChild<PaymentsPage*>();
        // A failed wait is recorded by settle(), but its ASSERT leaves only settle() itself, so
        // the caller carries on.
        settle();
        return page_;
    }
    // The list and the summary are read off the interface thread: until
    // they are in, as the user would wait for them.
    static void settle() { ASSERT_TRUE(wait_for_page_work()); }
    QComboBox* combo(const char* name) const { return field<QComboBox>(name); }
    QPushButton* button(const char* name) const { return field<QPushButton>(name); }
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so it is emitted by hand; the page fills the charge and the info text in answer to it.
    // Choose the contract before typing an amount, because the choice overwrites the amount field.
    void choose_form_contract(qint64 id) {
        QComboBox* contracts = combo("payments_contract");
        contracts->setCurrentIndex(contracts->findData(id));
        emit contracts->activated(contracts->currentIndex());
    }
    // Entries are texts, not ids, so each is set in turn and resolved back to a contract until the
    // wanted one turns up. Setting an entry does not tell the page anything; only the activated()
    // for the match does. If no entry matches, the test is marked failed and the last entry stays
    // set, without a signal.
    void choose_grid_contract(qint64 id) {
        ColorDropdown* dropdown = page_->grid_contract();
        for (int i = 0; i < dropdown->count(); ++i) {
            dropdown->set(dropdown->values().at(i));
            if (resolve_contract_id(dropdown->get()) == id) {
                emit dropdown->activated(i);
                return;
            }
        }
        ADD_FAILURE() << "contract " << id << " not offered";
    }
    // Reads the text as displayed, with its formatting and translation. The columns used below are
    // 1 for the month, 7 for the rent, 9 for what the month received, 10 for the balance, 11 for
    // the coverage and 12 for the method.
    QString cell(int row, int column) const {
        return page_->table()->table_model()->index(row, column).data().toString();
    }
    // Puts the row in the state a real double click leaves, current and selected as a whole row,
    // before emitting the signal that loads the payment into the form.
    void double_click_row(int row) {
        DataTableView* table = page_->table();
        table->setCurrentIndex(table->table_model()->index(row, 0));
        table->selectionModel()->select(table->table_model()->index(row, 0),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        emit table->row_activated(row);
    }
    // Flattens the recorded boxes to "title | text", in the order shown, so one comparison checks
    // wording, number and order. Call new_messages() before the action under test, or earlier
    // boxes are counted too.
    static QStringList message_texts() {
        QStringList texts;
        for (const DialogRecord& r : DialogScript::messages()) texts << r.title + " | " + r.text;
        return texts;
    }

    // Belongs to the page area and is replaced by each open_page(); null until the first call.
    PaymentsPage* page_ = nullptr;
    qint64 property_ = 0, tenant_ = 0, contract_ = 0;
    // Stands in for the desktop during the test: links and files the page would open are recorded
    // in its calls instead.
    ScopedRecordingDesktop desktop_;
};

// The same fixture run once per language; the parameter is the language code.
class PaymentsFormChecks : public PaymentsPageTest, public ::testing::WithParamInterface<const char*> {};

// Each case breaks one field and keeps the others valid, so the single warning can come only from
// that field. The language is set before the page opens, so the page is built in it.
TEST_P(PaymentsFormChecks, EachCheckWarnsFocusesAndStoresNothing) {
    set_language(GetParam());
    const bool en = QString(GetParam()) == "en";
    open_page();
    // With contract false, no contract is chosen. An empty focus means the case makes no claim
    // about where the cursor goes, as for the two date cases.
    struct Case {
        bool contract;
        const char *month, *date, *amount;
        const char *title_el, *text_el, *title_en, *text_en, *focus;
    };
    // The bad values differ in kind: "7/2026" and "5/7/2026" lack leading zeros, while
    // "31/02/2026" has the right shape but names a day that does not exist. "abc" is no number at
    // all, whereas 0 and -5 are numbers and get the other message about being greater than zero.
    const Case cases[] = {
        {false, "02/2026", "10/02/2026", "520", "Λείπει συμφωνητικό", "Επίλεξε ένα συμφωνητικό.", "Contract missing",
         "Select a contract.", "payments_contract"},
        {true, "7/2026", "10/02/2026", "520", "Λάθος μήνας", "Ο μήνας πρέπει να έχει μορφή ΜΜ/ΕΕΕΕ.", "Invalid month",
         "The month must use MM/YYYY format.", "payments_month"},
        {true, "02/2026", "5/7/2026", "520", "Λάθος ημερομηνία", "Η ημερομηνία πρέπει να έχει μορφή ΗΗ/ΜΜ/ΕΕΕΕ.",
         "Invalid date", "The date must use DD/MM/YYYY format.", ""},
        {true, "02/2026", "31/02/2026", "520", "Λάθος ημερομηνία", "Η ημερομηνία πρέπει να έχει μορφή ΗΗ/ΜΜ/ΕΕΕΕ.",
         "Invalid date", "The date must use DD/MM/YYYY format.", ""},
        {true, "02/2026", "10/02/2026", "abc", "Λάθος ποσό", "Το ποσό πρέπει να είναι αριθμός.", "Invalid amount",
         "The amount must be numeric.", "payments_amount"},
        {true, "02/2026", "10/02/2026", "0", "Λάθος ποσό", "Το ποσό πρέπει να είναι μεγαλύτερο από μηδέν.",
         "Invalid amount", "The amount must be greater than zero.", "payments_amount"},
        {true, "02/2026", "10/02/2026", "-5", "Λάθος ποσό", "Το ποσό πρέπει να είναι μεγαλύτερο από μηδέν.",
         "Invalid amount", "The amount must be greater than zero.", "payments_amount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.month) + " " + c.date + " " + c.amount);
        // A refused save leaves the typed values in place, so the form is emptied between cases;
        // otherwise the contract of one case would carry over to the next.
        page_->clear_form();
        // Comes before the amount is typed, since choosing a contract writes the charge into that
        // field.
        if (c.contract) choose_form_contract(contract_);
        edit("payments_month")->setText(c.month);
        field<DateEntry>("payments_date")->setText(c.date);
        edit("payments_amount")->setText(c.amount);
        new_messages();
        button("payments_save")->click();
        const auto shown = DialogScript::messages();
        // Fatal, because shown[0] is read next and an empty list has no such entry.
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].kind, DialogKind::Warning);
        EXPECT_EQ(shown[0].title, en ? c.title_en : c.title_el);
        EXPECT_EQ(shown[0].text, en ? c.text_en : c.text_el);
        if (c.focus[0]) {
            ASSERT_NE(area_->focusWidget(), nullptr);
            // focusWidget() of the area names the child that last asked for focus, so the check
            // does not depend on the window really being active on the test machine.
            EXPECT_EQ(area_->focusWidget()->objectName(), c.focus);
        }
        EXPECT_EQ(edit("payments_amount")->text(), c.amount);  // what was typed stays
        EXPECT_EQ(db_value("SELECT COUNT(*) FROM payments").toInt(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, PaymentsFormChecks, ::testing::Values("el", "en"));

// Four spellings of the same amount. In "1.234,50" the comma comes last, so it is the decimal mark
// and the dot is dropped as a thousands mark; in "1,234.50" the roles swap. Both give 1234.5, and
// a trailing euro sign is ignored.
TEST_F(PaymentsPageTest, TypedAmountsReadWithTheLastSeparatorAsDecimal) {
    open_page();
    const struct {
        const char* typed;
        double stored;
    } cases[] = {{"1.234,50", 1234.5}, {"1,234.50", 1234.5}, {"1234,5", 1234.5}, {"1234.50 €", 1234.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        choose_form_contract(contract_);
        edit("payments_amount")->setText(c.typed);
        new_messages();
        button("payments_save")->click();
        EXPECT_EQ(message_texts(), QStringList({"Επιτυχία | Η πληρωμή αποθηκεύτηκε επιτυχώς."}));
        // Payments pile up over the loop; db_value() takes the first row, so the descending order
        // picks the one just saved.
        EXPECT_EQ(db_value("SELECT amount FROM payments ORDER BY id DESC").toDouble(), c.stored);
    }
}

// With a duty of 3.6% the charge is 520 + 18.72 = 538.72, and choosing the contract proposes it as
// the amount. A new payment follows the charge, but a stored payment opened for editing keeps its
// own amount when the month changes.
TEST_F(PaymentsPageTest, ContractFillsTheChargeAndEditingKeepsTheTypedAmount) {
    exec("UPDATE contracts SET digital_duty_enabled = 1, digital_duty_rate = 3.6");
    open_page();
    QLabel* info = field<QLabel>("payments_info");
    EXPECT_EQ(info->text(), "Επίλεξε συμφωνητικό.");
    choose_form_contract(contract_);
    EXPECT_EQ(edit("payments_amount")->text(), "538.72");
    EXPECT_EQ(info->text(), "Μίσθωμα για 02/2026: 520,00 €\nΨηφιακό τέλος 3.60%: 18,72 €\nΣυνολικό πληρωτέο: 538,72 €");
    edit("payments_month")->setText("13/2026");
    // setText() does not emit editingFinished(), the signal sent when a user leaves the field, so
    // the recalculation for the month has to be triggered by hand.
    emit edit("payments_month")->editingFinished();
    EXPECT_EQ(edit("payments_amount")->text(), "538.72");  // an invalid month changes nothing

    edit("payments_month")->setText("02/2026");
    edit("payments_amount")->setText("500");
    new_messages();
    button("payments_save")->click();
    settle();
    ASSERT_EQ(page_->table()->row_count(), 1);
    // 500 paid against 538.72 due: the duty counts towards what the month owes, so the payment is
    // partial.
    EXPECT_EQ(cell(0, 11), "Μερική");

    double_click_row(0);
    ASSERT_TRUE(page_->selected_payment_id());
    EXPECT_EQ(field<QLabel>("payments_form_heading")->text(),
              QString("Επεξεργασία πληρωμής #%1").arg(*page_->selected_payment_id()));
    EXPECT_EQ(button("payments_save")->text(), "Ενημέρωση πληρωμής");
    // isHidden() tells whether the button itself was hidden, whatever its parents do, which suits
    // a button that appears only in edit mode.
    EXPECT_FALSE(button("payments_delete")->isHidden());
    EXPECT_EQ(edit("payments_amount")->text(), "500.00");
    edit("payments_month")->setText("03/2026");
    emit edit("payments_month")->editingFinished();
    EXPECT_EQ(edit("payments_amount")->text(), "500.00");  // kept while editing
    // The info text moves on to the new month although the amount stays: only the field is
    // protected while editing, not the explanation beside it.
    EXPECT_TRUE(info->text().startsWith("Μίσθωμα για 03/2026"));
    new_messages();
    button("payments_save")->click();
    EXPECT_EQ(message_texts(), QStringList({"Επιτυχία | Η πληρωμή ενημερώθηκε επιτυχώς."}));
    EXPECT_EQ(db_value("SELECT payment_month || ' ' || payment_type FROM payments").toString(), "03/2026 rent");
    // A successful update also ends edit mode: no payment is selected and the delete button is
    // hidden again, so the next save records a new payment.
    EXPECT_FALSE(page_->selected_payment_id());
    EXPECT_TRUE(button("payments_delete")->isHidden());
}

// Covers deletion without a selection, refused by the user and confirmed, then an update whose row
// has disappeared.
TEST_F(PaymentsPageTest, DeleteAsksAndAnUpdateOfAVanishedPaymentSavesNothing) {
    insert_payment(contract_, "02/2026", 520);
    insert_payment(contract_, "01/2026", 520);
    open_page();
    new_messages();
    // click() works on a hidden button, which is how the handler's own check for a selection is
    // reached.
    button("payments_delete")->click();  // hidden in the form, still refused without a payment
    EXPECT_EQ(message_texts(), QStringList({"Δεν έχει επιλεγεί πληρωμή | Κάνε διπλό κλικ σε μία πληρωμή."}));

    double_click_row(0);
    const qint64 id = *page_->selected_payment_id();
    new_messages();
    // Answers are queued before the click, because the question is asked and answered inside it.
    // After "no" the payment stays loaded, so the second click asks about the same one.
    DialogScript::push_no();
    button("payments_delete")->click();
    EXPECT_EQ(DialogScript::messages().at(0).text,
              QString("Θέλεις να διαγράψεις την πληρωμή #%1;\n\nΗ ενέργεια δεν μπορεί να αναιρεθεί.").arg(id));
    EXPECT_EQ(db_value("SELECT COUNT(*) FROM payments").toInt(), 2);
    DialogScript::push_yes();
    button("payments_delete")->click();
    settle();
    EXPECT_EQ(db_value("SELECT COUNT(*) FROM payments").toInt(), 1);
    EXPECT_EQ(page_->table()->row_count(), 1);

    double_click_row(0);
    exec("DELETE FROM payments");  // gone meanwhile, from elsewhere
    new_messages();
    button("payments_save")->click();
    EXPECT_EQ(message_texts(), QStringList({"Δεν βρέθηκε | Η πληρωμή δεν υπάρχει πλέον."}));
    // Zero rows shows that an update that finds nothing does not fall back to inserting the
    // payment anew.
    EXPECT_EQ(db_value("SELECT COUNT(*) FROM payments").toInt(), 0);
}

// A trigger makes SQLite refuse the insert, and its message must reach the user word for word. The
// form has to keep the amount as typed, "123,45" and not a reformatted number, so that saving can
// be tried again.
TEST_F(PaymentsPageTest, FailedSaveRollsBackAndKeepsTheForm) {
    open_page();
    exec("CREATE TRIGGER refuse BEFORE INSERT ON payments BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    choose_form_contract(contract_);
    edit("payments_amount")->setText("123,45");
    edit("payments_reference")->setText("REF-1");
    new_messages();
    button("payments_save")->click();
    EXPECT_EQ(message_texts(), QStringList({"Σφάλμα βάσης | Δεν αποθηκεύτηκε η πληρωμή.\n\ndisk is full"}));
    EXPECT_EQ(edit("payments_amount")->text(), "123,45");
    EXPECT_EQ(edit("payments_reference")->text(), "REF-1");
    EXPECT_EQ(db_value("SELECT COUNT(*) FROM payments").toInt(), 0);
}

// Coverage belongs to the month and not to the single payment: 400 + 450 meets January's rent of
// 850, so both rows read as paid in full. February's 849.999 is partial, since the comparison is
// made on the stored value and not on the rounded text, which would read 850,00.
TEST_F(PaymentsPageTest, HistoryStatusIsExactAndSearchStaysInMemory) {
    exec("UPDATE contracts SET monthly_rent = 850");
    const qint64 first = insert_payment(contract_, "01/2026", 400);
    insert_row("payments", {{"contract_id", contract_}, {"payment_date", "06/01/2026"}, {"amount", 450},
                            {"payment_month", "01/2026"}, {"payment_method", "bank_transfer"}});
    // Gives the first payment a bank method as well, so the search for "BANK" below has two
    // different stored codes to find.
    exec(QString("UPDATE payments SET payment_method = 'bank_deposit' WHERE id = %1").arg(first));
    insert_row("payments", {{"contract_id", contract_}, {"payment_date", "06/02/2026"}, {"amount", 849.999},
                            {"payment_month", "02/2026"}, {"payment_method", "cash"}});
    open_page();
    ASSERT_EQ(page_->table()->row_count(), 3);
    EXPECT_EQ(cell(0, 11), "Μερική");  // 0.001 short
    for (int row : {1, 2}) {
        EXPECT_EQ(cell(row, 9), "850,00 €");
        EXPECT_EQ(cell(row, 10), "0,00 €");
        EXPECT_EQ(cell(row, 11), "Πλήρης");
        // The tag drives the look of the row and has to agree with the coverage text.
        EXPECT_EQ(page_->table()->row(row).tags, QStringList({"paid"}));
    }
    EXPECT_EQ(cell(2, 12), "Τραπεζική κατάθεση");

    // Ten more for January makes 860 against 850, so the balance turns to -10 on its three rows.
    // The new payment takes row 0 and moves February's to row 1, which is why row 1 is left out
    // below.
    insert_payment(contract_, "01/2026", 10);
    page_->load_payments();
    settle();
    for (int row : {0, 2, 3}) {
        EXPECT_EQ(cell(row, 10), "-10,00 €");
        EXPECT_EQ(cell(row, 11), "Επιπλέον");
    }

    // The search works on what is in memory: a change in the database
    // meanwhile does not show until the list is loaded again.
    exec("DELETE FROM payments WHERE payment_method = 'cash'");
    for (const char* language : {"el", "en"}) {
        set_language(language);
        // Matches the stored codes bank_deposit and bank_transfer without regard to case. The same
        // codes are searched in both languages, so the results do not change with the language.
        edit("payments_search")->setText("BANK");
        EXPECT_EQ(page_->table()->row_count(), 2) << language;
        edit("payments_search")->setText("Bank transfer");
        EXPECT_EQ(page_->table()->row_count(), 0) << language;  // display names are not searched
        // Blanks around the text are trimmed; with them, nothing would match.
        edit("payments_search")->setText("  02/2026 ");
        EXPECT_EQ(page_->table()->row_count(), 1) << language;
        edit("payments_search")->clear();
        // Four rows, although the cash payment is already gone from the database: clearing the
        // search brings back the list in memory and does not read again.
        EXPECT_EQ(page_->table()->row_count(), 4) << language;
    }
}

// Unreadable dates, a payment whose contract does not exist and a one-digit month must still give
// a page with its rows and totals, and without a message box.
TEST_F(PaymentsPageTest, PageOpensWithBrokenStoredData) {
    exec("PRAGMA foreign_keys = OFF");
    insert_contract(property_, tenant_, {{"start_date", "not a date"}, {"end_date", "31/31/2026"}});
    {
        // SQLite keeps the foreign key setting per connection, so it is switched off on the very
        // connection that inserts the payment of contract 999.
        SQLite::Database db = get_connection();
        db.exec("PRAGMA foreign_keys = OFF");
        db.exec("INSERT INTO payments (contract_id, payment_date, amount, payment_month) VALUES "
                "(999, '05/01/2026', 100, '01/2026'), (1, '05/07/2026', 520, '7/2026')");
    }
    open_page();
    EXPECT_TRUE(DialogScript::messages().isEmpty()) << message_texts().join("\n").toStdString();
    ASSERT_EQ(page_->table()->row_count(), 2);
    EXPECT_EQ(cell(0, 1), "7/2026");
    EXPECT_EQ(cell(0, 7), "520,00 €");  // read as July
    EXPECT_EQ(cell(1, 7), "0,00 €");    // the contract is gone
    // With no contract the rent is 0, so the 100 paid counts as an overpayment.
    EXPECT_EQ(cell(1, 11), "Επιπλέον");
    EXPECT_EQ(field<QLabel>("summary_count")->text(), "2");
    // 100 + 520: the payment without a contract is part of the total too.
    EXPECT_EQ(field<QLabel>("summary_total")->text(), "620,00 €");
}

// The total is 300 + 200 + 1234.50 = 1734.50. The monthly figure takes the 300 and the 200
// recorded for 02/2026, the month of the fixed clock; the deposit use counts in both figures just
// as rent does.
TEST_F(PaymentsPageTest, SummaryCountsEveryPaymentAndTheCurrentMonth) {
    insert_payment(contract_, "02/2026", 300);
    insert_payment(contract_, "02/2026", 200, "deposit");
    insert_payment(contract_, "01/2026", 1234.5);
    open_page();
    EXPECT_EQ(field<QLabel>("summary_count")->text(), "3");
    EXPECT_EQ(field<QLabel>("summary_total")->text(), "1.734,50 €");
    EXPECT_EQ(field<QLabel>("summary_month")->text(), "500,00 €");
}

// Follows one contract through the grid, where the state of a month decides what a click does: a
// plain question, the choice between rent and deposit, the month's list of payments, or a refusal.
// Squares are numbered from 0, so index 1 is February. The steps build on each other and cannot be
// reordered.
TEST_F(PaymentsPageTest, GridClicksRecordRentDepositUseAndOpenTheMonth) {
    insert_row("properties", {{"code", "B2"}, {"property_type", "shop"}, {"address", "x"}});
    open_page();
    new_messages();
    page_->on_square_click(0);
    EXPECT_EQ(message_texts(), QStringList({"Καταχώρηση Πληρωμής | Επίλεξε πρώτα συμφωνητικό."}));

    new_messages();
    choose_grid_contract(contract_);  // today (02/2026) lies in the deposit window
    EXPECT_EQ(message_texts(), QStringList({"Υπενθύμιση Λήξης Συμφωνητικού | Αυτό το συμφωνητικό πλησιάζει στη λήξη "
                                            "του — σκέψου να κάνεις επέκταση."}));
    // Choosing the contract shows the year of the fixed clock, although the contract began in
    // 2025.
    EXPECT_EQ(page_->grid_year(), 2026);
    const auto& squares = page_->squares();
    // February holds the last monthly period (15/02 to 14/03): March is
    // outside the contract although its end date falls in it.
    EXPECT_TRUE(squares[1].clickable);
    EXPECT_FALSE(squares[2].clickable);
    EXPECT_FALSE(squares[3].clickable);
    EXPECT_EQ(squares[1].state, SquareState::Deposit);

    new_messages();
    // Index 5 is June 2026, after the contract's end. The handler is called directly and has to
    // check the period itself, without relying on the square being unclickable.
    page_->on_square_click(5);
    EXPECT_EQ(message_texts(), QStringList({"Εκτός συμβολαίου | Αυτός ο μήνας είναι εκτός της περιόδου του συμφωνητικού."}));

    // January: no deposit window, one question records the rent.
    combo("grid_method")->setCurrentIndex(1);  // cash
    new_messages();
    DialogScript::push_yes();
    // Goes through a real mouse event on the square, so the link from the widget to the page's
    // handler is tested as well.
    QTest::mouseClick(area_->findChild<MonthSquare*>("grid_square_0"), Qt::LeftButton);
    settle();
    EXPECT_EQ(message_texts(), QStringList({"Ιαν 2026 | Καταχώρηση πληρωμής 520,00 € για Ιαν 2026;"}));
    // A payment from the grid is dated the 5th of its month, not the day of the click, and its
    // reference is stored as an empty string: COALESCE would have turned a NULL into 'null'.
    EXPECT_EQ(db_value("SELECT payment_date || '|' || amount || '|' || payment_method || '|' || "
                       "COALESCE(reference_number, 'null') || '|' || payment_type FROM payments")
                  .toString(),
              "05/01/2026|520.0|cash||rent");
    EXPECT_EQ(page_->squares()[0].state, SquareState::Paid);
    EXPECT_EQ(page_->table()->row_count(), 1);

    // February: the choice window; the deposit use leaves 20 to top up.
    page_->on_square_click(1);
    // The choice window does not block: the click returns while it is open, so the test can fetch
    // it and press its buttons.
    ASSERT_TRUE(page_->choice_dialog());
    new_messages();
    DialogScript::push_yes();
    page_->choice_dialog()->findChild<QPushButton*>("choice_deposit")->click();
    EXPECT_EQ(message_texts(),
              QStringList({"Φεβ 2026 | Χρήση εγγύησης (1/2): 500,00 € για Φεβ 2026.",
                           "Χρήση Εγγύησης | Η δόση εγγύησης (500,00 €) δεν καλύπτει πλήρως το τρέχον ενοίκιο. "
                           "Χρειάζεται ακόμα συμπλήρωση 20,00 €."}));
    EXPECT_EQ(db_value("SELECT amount || '|' || payment_type || '|' || notes FROM payments WHERE payment_month = "
                       "'02/2026'")
                  .toString(),
              "500.0|deposit|Χρήση εγγύησης 1/2");
    // 500 of 520 leaves February partial even though the deposit was used.
    EXPECT_EQ(page_->squares()[1].state, SquareState::Partial);
    EXPECT_EQ(page_->squares()[1].border_width, 3);

    // February again: the month's window lists it, shows the balance and deletes.
    page_->on_square_click(1);
    ASSERT_TRUE(page_->detail_dialog());
    EXPECT_EQ(page_->detail_dialog()->findChild<QLabel*>("detail_summary")->text(),
              "Αναμενόμενο: 520,00 €   •   Πληρωμένο: 500,00 €   •   Υπόλοιπο: 20,00 €");
    // The delete button of each listed payment carries the payment's id in its object name, so the
    // id is looked up first.
    const qint64 deposit_id = db_value("SELECT id FROM payments WHERE payment_type = 'deposit'").toLongLong();
    new_messages();
    DialogScript::push_yes();
    page_->detail_dialog()->findChild<QPushButton*>(QString("detail_delete_%1").arg(deposit_id))->click();
    EXPECT_EQ(message_texts(), QStringList({"Διαγραφή πληρωμής | Θέλεις να διαγράψεις αυτή την πληρωμή;"}));
    EXPECT_EQ(db_value("SELECT COUNT(*) FROM payments").toInt(), 1);
    // Without its payment February falls back to the deposit state rather than to plain unpaid,
    // because it still lies in the deposit window.
    EXPECT_EQ(page_->squares()[1].state, SquareState::Deposit);

    // A failed insert changes nothing and says why.
    exec("CREATE TRIGGER refuse BEFORE INSERT ON payments BEGIN SELECT RAISE(ABORT, 'locked'); END");
    page_->on_square_click(2);
    ASSERT_TRUE(page_->choice_dialog());
    new_messages();
    DialogScript::push_yes();
    page_->choice_dialog()->findChild<QPushButton*>("choice_normal")->click();
    EXPECT_EQ(message_texts().value(1), "Σφάλμα βάσης | locked");
    EXPECT_EQ(db_value("SELECT COUNT(*) FROM payments").toInt(), 1);
}

// A window opened from a square must not record for another contract or month. The page closes
// such windows when the contract or the year changes or the page is left, and a window that is
// still open uses the values it was opened with.
TEST_F(PaymentsPageTest, GridDialogsBelongToTheMonthTheyWereOpenedFor) {
    // A second running contract, 700 a month, with February 2026 unpaid.
    const qint64 other = insert_contract(property_, insert_tenant("Νίκος"),
                                         {{"start_date", "01/01/2026"}, {"end_date", "31/12/2026"}, {"monthly_rent", 700}});
    insert_payment(contract_, "01/2026", 520);
    open_page();
    new_messages();
    choose_grid_contract(contract_);
    // Closed windows are deleted later, by the event loop, which does not run inside a test.
    // Sending those deletions by hand lets the QPointers below turn null.
    auto deleted = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };

    // Opened on February of the first contract; the panel then switched to
    // the other contract: the window is gone and nothing was recorded.
    page_->on_square_click(1);
    QPointer<QDialog> choice = page_->choice_dialog();
    ASSERT_TRUE(choice);
    page_->on_square_click(0);  // January holds a payment: its window opens beside
    QPointer<QDialog> detail = page_->detail_dialog();
    ASSERT_TRUE(detail);
    choose_grid_contract(other);
    deleted();
    EXPECT_FALSE(choice);
    EXPECT_FALSE(detail);
    // The page has to forget the window too; a pointer kept here would lead to a deleted dialog.
    EXPECT_FALSE(page_->choice_dialog());

    // Changing the year closes it as well.
    choose_grid_contract(contract_);
    page_->on_square_click(1);
    choice = page_->choice_dialog();
    ASSERT_TRUE(choice);
    field<QPushButton>("grid_next")->click();
    deleted();
    EXPECT_FALSE(choice);
    // Back to 2026, so that index 1 means February 2026 again in the next step.
    field<QPushButton>("grid_prev")->click();
    // Still just the January payment stored at the start: closing a window records nothing.
    EXPECT_EQ(db_value("SELECT COUNT(*) FROM payments").toInt(), 1);

    // Whatever the panel shows by the time its button is pressed, the window
    // records the contract, month, charge and method it was opened for.
    combo("grid_method")->setCurrentIndex(1);  // cash
    // The method is set to cash before this click, as the window takes it over when it opens.
    page_->on_square_click(1);
    choice = page_->choice_dialog();
    ASSERT_TRUE(choice);
    // Sets the other contract without emitting activated(), so the page does not get the signal
    // that would close the window. This leaves the window of the first contract open over a panel
    // that has moved on.
    ColorDropdown* dropdown = page_->grid_contract();
    for (const QString& text : dropdown->values())
        if (resolve_contract_id(text) == other) dropdown->set(text);
    combo("grid_method")->setCurrentIndex(2);
    page_->refresh_grid();  // the panel now shows the other contract's squares
    // Proves that the panel really shows the other contract, at 700 a month; without it the 520
    // recorded below would prove little.
    ASSERT_EQ(page_->squares()[1].expected, 700.0);
    new_messages();
    DialogScript::push_yes();
    choice->findChild<QPushButton*>("choice_normal")->click();
    EXPECT_EQ(message_texts(), QStringList({"Φεβ 2026 | Καταχώρηση πληρωμής 520,00 € για Φεβ 2026;"}));
    EXPECT_EQ(db_value("SELECT contract_id || '|' || payment_month || '|' || amount || '|' || payment_method FROM "
                       "payments ORDER BY id DESC")
                  .toString(),
              QString("%1|02/2026|520.0|cash").arg(contract_));
    EXPECT_EQ(db_value(QString("SELECT COUNT(*) FROM payments WHERE contract_id = %1").arg(other)).toInt(), 0);

    // Leaving the page closes its windows too.
    deleted();
    choose_grid_contract(contract_);
    page_->on_square_click(0);  // January holds a payment: its window opens
    detail = page_->detail_dialog();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->isVisible());
    // Opens a new page in the same area, which takes the old page away together with its window.
    open_page();
    deleted();
    EXPECT_FALSE(detail);
}

// The question is still asked, since the page learns that the payment is gone only when it tries
// to delete it. Then both the list and the grid must drop the stale payment.
TEST_F(PaymentsPageTest, DeletingAPaymentAlreadyGoneSaysItNoLongerExists) {
    insert_payment(contract_, "01/2026", 520);
    open_page();
    // From the form: the payment was deleted meanwhile from elsewhere.
    double_click_row(0);
    exec("DELETE FROM payments");
    new_messages();
    DialogScript::push_yes();
    button("payments_delete")->click();
    // Entry 0 is the confirmation, answered with yes; entry 1 is the result.
    EXPECT_EQ(message_texts().value(1), "Δεν βρέθηκε | Η πληρωμή δεν υπάρχει πλέον.");
    EXPECT_EQ(message_texts().size(), 2);
    settle();
    EXPECT_EQ(page_->table()->row_count(), 0);

    // From the month's window of the grid.
    const qint64 id = insert_payment(contract_, "01/2026", 520);
    choose_grid_contract(contract_);
    page_->on_square_click(0);
    ASSERT_TRUE(page_->detail_dialog());
    exec("DELETE FROM payments");
    // The language changes while the window is open, so the message must be translated when it is
    // shown and not when the window was built.
    set_language("en");
    new_messages();
    DialogScript::push_yes();
    page_->detail_dialog()->findChild<QPushButton*>(QString("detail_delete_%1").arg(id))->click();
    EXPECT_EQ(message_texts().value(1), "Not found | The payment no longer exists.");
    // The grid was read again after the failed deletion: January had a payment when the window
    // opened and is now unpaid.
    EXPECT_EQ(page_->squares()[0].state, SquareState::Unpaid);
}

// A stored "2/2026" appears in the form as "02/2026", the form in which the month check accepts
// it, and is saved that way. The neighbour "1/2026" shows that saving touches the edited row
// alone.
TEST_F(PaymentsPageTest, AnOldOneDigitMonthIsSavedInFullWhenEdited) {
    const qint64 id = insert_row("payments", {{"contract_id", contract_}, {"payment_date", "05/02/2026"},
                                              {"amount", 500}, {"payment_month", "2/2026"}});
    insert_payment(contract_, "1/2026", 520);  // not edited: stays as stored
    open_page();
    // Looks the payment up by the id kept in its row, so the test does not depend on the order of
    // the list.
    for (int row = 0; row < page_->table()->row_count(); ++row)
        if (page_->table()->row(row).row_data.toLongLong() == id) double_click_row(row);
    ASSERT_EQ(page_->selected_payment_id(), id);
    EXPECT_EQ(edit("payments_month")->text(), "02/2026");
    edit("payments_amount")->setText("520");
    new_messages();
    button("payments_save")->click();
    EXPECT_EQ(message_texts(), QStringList({"Επιτυχία | Η πληρωμή ενημερώθηκε επιτυχώς."}));
    EXPECT_EQ(db_value("SELECT group_concat(payment_month || ' ' || amount, ', ') FROM (SELECT * FROM payments "
                       "ORDER BY id)")
                  .toString(),
              "02/2026 520.0, 1/2026 520.0");
}

// A typed "12.346" would be read as 12346, because three digits after a lone separator mean
// thousands. The form therefore writes the stored value with four decimals, "12.3460", which reads
// back as 12.346.
TEST_F(PaymentsPageTest, AnOldAmountOfThreeDecimalsIsEditedAsItselfNotAsThousands) {
    const qint64 id = insert_row("payments", {{"contract_id", contract_}, {"payment_date", "05/02/2026"},
                                              {"amount", 12.346}, {"payment_month", "02/2026"}});
    open_page();
    double_click_row(0);
    ASSERT_EQ(page_->selected_payment_id(), id);
    EXPECT_EQ(edit("payments_amount")->text(), "12.3460");
    EXPECT_EQ(field<QLabel>("payments_amount_preview")->text(), "= 12,35 €");
    new_messages();
    button("payments_save")->click();
    EXPECT_EQ(message_texts(), QStringList({"Επιτυχία | Η πληρωμή ενημερώθηκε επιτυχώς."}));
    // Saving rounds to the cent, so even an edit that changes nothing turns 12.346 into 12.35, as
    // the preview announced.
    EXPECT_EQ(db_value("SELECT amount FROM payments").toDouble(), 12.35);
}

// Exactly three digits after a lone separator mean thousands: "1.200" and "1,200" are both 1200.
// Two or four digits make it a decimal mark, so "1,20" is 1.2 and "100.1264" is rounded to 100.13.
// A leading zero also means decimals: "0,126" is 0.13 and not 126.
TEST_F(PaymentsPageTest, TypedAmountsReadThousandsAreStoredToTheCentAndShownAsRead) {
    open_page();
    QLabel* preview = field<QLabel>("payments_amount_preview");
    const struct {
        const char* typed;
        const char* shown;
        double stored;
    } cases[] = {{"1.200", "= 1.200,00 €", 1200.0},   {"1,200", "= 1.200,00 €", 1200.0},
                 {"12.345", "= 12.345,00 €", 12345.0}, {"1,20", "= 1,20 €", 1.2},
                 {"100.1264", "= 100,13 €", 100.13},   {"0,126", "= 0,13 €", 0.13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        choose_form_contract(contract_);
        // Keys are typed one by one so the preview is driven by real input; the extra letter is
        // removed again before the amount is typed.
        QTest::keyClicks(edit("payments_amount"), "x");  // the preview follows typing
        edit("payments_amount")->clear();
        QTest::keyClicks(edit("payments_amount"), c.typed);
        EXPECT_EQ(preview->text(), QString::fromUtf8(c.shown));
        new_messages();
        button("payments_save")->click();
        EXPECT_EQ(message_texts(), QStringList({"Επιτυχία | Η πληρωμή αποθηκεύτηκε επιτυχώς."}));
        EXPECT_EQ(db_value("SELECT amount FROM payments ORDER BY id DESC").toDouble(), c.stored);
    }
    // Scientific notation is refused, although a plain number parser would read it as 100000.
    edit("payments_amount")->setText("1e5");
    EXPECT_EQ(preview->text(), "Λάθος ποσό");
    edit("payments_amount")->clear();
    EXPECT_EQ(preview->text(), "");
    set_language("en");
    open_page();
    edit("payments_amount")->setText("1e5");
    EXPECT_EQ(field<QLabel>("payments_amount_preview")->text(), "Invalid amount");
    edit("payments_amount")->setText("2.500");
    // English changes the words of the preview but not the number format: the dot still groups
    // thousands and the comma marks the decimals.
    EXPECT_EQ(field<QLabel>("payments_amount_preview")->text(), "= 2.500,00 €");
}

// In 2025 February lies before the start on 15/03/2025 and March is the first month inside the
// contract. A month belongs to the contract when one of its monthly periods begins in it.
TEST_F(PaymentsPageTest, GridYearsAndHidingThePanel) {
    open_page();
    choose_grid_contract(contract_);
    field<QPushButton>("grid_prev")->click();
    EXPECT_EQ(page_->grid_year(), 2025);
    EXPECT_EQ(field<QLabel>("grid_year")->text(), "2025");
    EXPECT_FALSE(page_->squares()[1].inside);
    EXPECT_TRUE(page_->squares()[2].inside);
    choose_grid_contract(contract_);
    EXPECT_EQ(page_->grid_year(), 2026);  // choosing a contract goes back to this year

    QPushButton* toggle = button("grid_toggle");
    toggle->click();
    EXPECT_EQ(toggle->text(), "▼  Εμφάνιση");
    EXPECT_TRUE(field<QWidget>("grid_body")->isHidden());
    toggle->click();
    EXPECT_EQ(toggle->text(), "▲  Απόκρυψη");
    EXPECT_FALSE(field<QWidget>("grid_body")->isHidden());
}

// Opens the bulk dialog on a second contract of 600 a month that runs from 15/01/2025 to
// 14/01/2027. March and May 2025 already hold a payment, so every test here starts with two
// payments stored.
class BulkEntry : public PaymentsPageTest {
protected:
    void SetUp() override {
        PaymentsPageTest::SetUp();
        bulk_contract_ = insert_contract(property_, tenant_,
                                         {{"start_date", "15/01/2025"}, {"end_date", "14/01/2027"}, {"monthly_rent", 600}});
        insert_payment(bulk_contract_, "03/2025", 600);
        insert_payment(bulk_contract_, "05/2025", 300, "deposit");  // a deposit payment counts as recorded
        open_page();
        button("payments_bulk_button")->click();
        dialog_ = page_->bulk_dialog();
        ASSERT_NE(dialog_, nullptr);
        QComboBox* contracts = dialog_->contract_combo();
        // As in the form, the signal is emitted by hand; the dialog fills in the first and last
        // month in answer to it.
        contracts->setCurrentIndex(contracts->findData(bulk_contract_));
        emit contracts->activated(contracts->currentIndex());
    }
    // One string per previewed month, as "month | amount | status", so a whole preview can be
    // compared at once.
    QStringList preview_rows() const {
        QStringList rows;
        DataTable* table = dialog_->preview_table();
        for (int i = 0; i < table->topLevelItemCount(); ++i) rows << table->row_values(table->topLevelItem(i)).join(" | ");
        return rows;
    }
    qint64 bulk_contract_ = 0;
    // The dialog the page opened in SetUp; it stays open without blocking the test.
    BulkPaymentDialog* dialog_ = nullptr;
};

TEST_F(BulkEntry, PreviewAndCommitSkipRecordedMonths) {
    EXPECT_EQ(dialog_->from_edit()->text(), "01/2025");  // the start month of the contract
    // The range ends at the current month of the fixed clock, not at the end of the contract in
    // 2027.
    EXPECT_EQ(dialog_->to_edit()->text(), "02/2026");
    dialog_->to_edit()->setText("06/2025");
    dialog_->run_preview();
    // Six months are listed and two are already recorded, so four are left, the number the
    // confirmation must name.
    EXPECT_EQ(preview_rows(), QStringList({"01/2025 | 600,00 € | Θα δημιουργηθεί", "02/2025 | 600,00 € | Θα δημιουργηθεί",
                                           "03/2025 | 600,00 € | Ήδη καταχωρημένη", "04/2025 | 600,00 € | Θα δημιουργηθεί",
                                           "05/2025 | 600,00 € | Ήδη καταχωρημένη", "06/2025 | 600,00 € | Θα δημιουργηθεί"}));
    new_messages();
    DialogScript::push_yes();
    dialog_->commit_bulk();
    EXPECT_EQ(message_texts(), QStringList({"Επιβεβαίωση | Θα δημιουργηθούν 4 πληρωμές (μία ανά μήνα). Συνέχεια;",
                                            "Επιτυχία | Καταχωρήθηκαν 4 πληρωμές."}));
    // Leaves out the two payments made in SetUp, March by its month and May by its deposit type,
    // so what remains is what the commit created. Each payment is dated the 5th of its month.
    EXPECT_EQ(db_value(QString("SELECT group_concat(payment_date || ' ' || amount || ' ' || notes, ',') FROM "
                               "(SELECT * FROM payments WHERE contract_id = %1 AND payment_type = 'rent' AND "
                               "payment_month <> '03/2025' ORDER BY id)")
                           .arg(bulk_contract_))
                  .toString(),
              "05/01/2025 600.0 Μαζική καταχώρηση παλαιότερων μηνών,05/02/2025 600.0 Μαζική καταχώρηση παλαιότερων "
              "μηνών,05/04/2025 600.0 Μαζική καταχώρηση παλαιότερων μηνών,05/06/2025 600.0 Μαζική καταχώρηση "
              "παλαιότερων μηνών");
    settle();
    // The two payments from SetUp and the four new ones: the page behind the dialog has reloaded
    // its list and its summary.
    EXPECT_EQ(page_->table()->row_count(), 6);
    EXPECT_EQ(field<QLabel>("summary_count")->text(), "6");

    // The same range again: nothing left to record.
    button("payments_bulk_button")->click();
    BulkPaymentDialog* again = page_->bulk_dialog();
    again->contract_combo()->setCurrentIndex(again->contract_combo()->findData(bulk_contract_));
    again->from_edit()->setText("01/2025");
    again->to_edit()->setText("06/2025");
    new_messages();
    // Called without a preview first: the commit works out the months from the fields itself and
    // finds the ones it has just recorded.
    again->commit_bulk();
    EXPECT_EQ(message_texts(),
              QStringList({"Μαζική Καταχώρηση | Δεν υπάρχει κάτι να καταχωρηθεί — όλοι οι μήνες έχουν ήδη πληρωμή."}));
}

// A month without its leading zero and a month 13 are refused for their format. A range that runs
// backwards holds no months and ends in the message that there is nothing to record.
TEST_F(BulkEntry, BadMonthsAndReversedRange) {
    const struct {
        const char *from, *to, *message;
    } cases[] = {
        {"1/2025", "06/2025", "Μαζική Καταχώρηση | Οι μήνες πρέπει να είναι σε μορφή ΜΜ/ΕΕΕΕ."},
        {"01/2025", "13/2025", "Μαζική Καταχώρηση | Οι μήνες πρέπει να είναι σε μορφή ΜΜ/ΕΕΕΕ."},
        {"07/2025", "03/2025",
         "Μαζική Καταχώρηση | Δεν υπάρχει κάτι να καταχωρηθεί — όλοι οι μήνες έχουν ήδη πληρωμή."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        dialog_->from_edit()->setText(c.from);
        dialog_->to_edit()->setText(c.to);
        new_messages();
        dialog_->run_preview();
        dialog_->commit_bulk();
        QStringList shown = message_texts();
        // Preview and commit may each show the same box; duplicates are dropped so that the check
        // is about the wording, and any different message would still fail it.
        shown.removeDuplicates();
        EXPECT_EQ(shown, QStringList({c.message}));
        EXPECT_TRUE(preview_rows().isEmpty());
    }
    dialog_->contract_combo()->setCurrentIndex(-1);
    new_messages();
    dialog_->run_preview();
    EXPECT_EQ(message_texts(), QStringList({"Μαζική Καταχώρηση | Επίλεξε πρώτα συμφωνητικό."}));
    EXPECT_EQ(db_value("SELECT COUNT(*) FROM payments").toInt(), 2);
}

// Months outside the contract are listed without an amount and are named in the confirmation, so
// the user learns why fewer payments are created than the range suggests.
TEST_F(BulkEntry, MonthsOutsideTheContractAreMarkedAndNeverCreated) {
    // The contract runs from 15/01/2025: November and December 2024 are not its months.
    dialog_->from_edit()->setText("11/2024");
    dialog_->to_edit()->setText("02/2025");
    dialog_->run_preview();
    EXPECT_EQ(preview_rows(), QStringList({"11/2024 | — | Εκτός συμβολαίου", "12/2024 | — | Εκτός συμβολαίου",
                                           "01/2025 | 600,00 € | Θα δημιουργηθεί",
                                           "02/2025 | 600,00 € | Θα δημιουργηθεί"}));
    new_messages();
    DialogScript::push_yes();
    dialog_->commit_bulk();
    EXPECT_EQ(message_texts(), QStringList({"Επιβεβαίωση | Θα δημιουργηθούν 2 πληρωμές (μία ανά μήνα). Συνέχεια;\n\n"
                                            "2 μήνες εκτός συμβολαίου δεν θα καταχωρηθούν.",
                                            "Επιτυχία | Καταχωρήθηκαν 2 πληρωμές."}));
    // In order of id: the two payments from SetUp first, then January and February 2025; neither
    // month of 2024 is there.
    EXPECT_EQ(db_value(QString("SELECT group_concat(payment_month, ',') FROM (SELECT * FROM payments WHERE "
                               "contract_id = %1 ORDER BY id)")
                           .arg(bulk_contract_))
                  .toString(),
              "03/2025,05/2025,01/2025,02/2025");

    // One month: the singular, in both languages.
    for (const char* language : {"el", "en"}) {
        set_language(language);
        const bool en = QString(language) == "en";
        // Each language needs a month that is still free, since the first round records June; the
        // second therefore takes July.
        dialog_->from_edit()->setText(en ? "07/2025" : "06/2025");
        dialog_->to_edit()->setText(en ? "07/2025" : "06/2025");
        new_messages();
        DialogScript::push_yes();
        dialog_->commit_bulk();
        EXPECT_EQ(message_texts(),
                  en ? QStringList({"Confirmation | 1 payment will be created. Continue?", "Success | Recorded 1 payment."})
                     : QStringList({"Επιβεβαίωση | Θα δημιουργηθεί 1 πληρωμή. Συνέχεια;",
                                    "Επιτυχία | Καταχωρήθηκε 1 πληρωμή."}));
    }
    set_language("el");

    // Only months outside the contract: nothing to record, and why.
    dialog_->from_edit()->setText("02/2027");
    dialog_->to_edit()->setText("03/2027");
    new_messages();
    dialog_->commit_bulk();
    EXPECT_EQ(message_texts(), QStringList({"Μαζική Καταχώρηση | Δεν υπάρχει κάτι να καταχωρηθεί — οι μήνες του "
                                            "εύρους έχουν ήδη πληρωμή ή είναι εκτός συμβολαίου."}));
    // Two from SetUp, two from the first range and one for each language; the last attempt added
    // none.
    EXPECT_EQ(db_value(QString("SELECT COUNT(*) FROM payments WHERE contract_id = %1").arg(bulk_contract_)).toInt(), 6);
}

// The limit counts both ends: 01/2025 to 12/2034 is 10 × 12 = 120 months and passes, while 01/2035
// makes 121 and is refused. The commit applies the same limit as the preview, as it can be called
// on its own.
TEST_F(BulkEntry, ARangeOfMoreThanTenYearsIsRefused) {
    const struct {
        const char *from, *to;
        bool refused;
    } cases[] = {{"01/2025", "12/2034", false}, {"01/2025", "01/2035", true}, {"01/2025", "12/2205", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        dialog_->from_edit()->setText(c.from);
        dialog_->to_edit()->setText(c.to);
        new_messages();
        dialog_->run_preview();
        const QStringList refusal{"Μαζική Καταχώρηση | Το εύρος μηνών δεν μπορεί να ξεπερνά τα 10 έτη (120 μήνες)."};
        if (c.refused) {
            EXPECT_EQ(message_texts(), refusal);
            // The first case left 120 rows in the table, so a refusal also has to clear the
            // preview; old rows would seem to belong to the refused range.
            EXPECT_TRUE(preview_rows().isEmpty());
            new_messages();
            dialog_->commit_bulk();
            EXPECT_EQ(message_texts(), refusal);
        } else {
            EXPECT_TRUE(DialogScript::messages().isEmpty());
            // Every month of the range gets a row, also the many after the contract's end in
            // January 2027.
            EXPECT_EQ(preview_rows().size(), 120);
        }
    }
    EXPECT_EQ(db_value("SELECT COUNT(*) FROM payments").toInt(), 2);
}

// The trigger refuses April alone, after January and February have been inserted in the same run.
// The months are saved together or not at all, and the dialog stays open with its range so the
// user can try again.
TEST_F(BulkEntry, AFailedInsertRollsBackEveryMonth) {
    exec("CREATE TRIGGER refuse BEFORE INSERT ON payments WHEN NEW.payment_month = '04/2025' "
         "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
    dialog_->to_edit()->setText("06/2025");
    new_messages();
    DialogScript::push_yes();
    dialog_->commit_bulk();
    EXPECT_EQ(message_texts().value(1), "Σφάλμα βάσης | disk I/O error");
    EXPECT_EQ(db_value("SELECT COUNT(*) FROM payments").toInt(), 2);  // 01 and 02 rolled back too
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_EQ(dialog_->to_edit()->text(), "06/2025");
}

// The receipt is written as an HTML file and handed to the desktop. It needs a payment loaded in
// the form, and that payment must still exist in the database when the button is pressed.
TEST_F(PaymentsPageTest, ReceiptOfTheLoadedPaymentGoesToThePrinter) {
    open_page();
    new_messages();
    button("payments_receipt")->click();
    EXPECT_EQ(message_texts(), QStringList({"Απόδειξη | Επίλεξε πρώτα μια πληρωμή."}));

    // The fixed id shows the numbering: 42 becomes PM-000042, padded to six digits. The notes
    // contain markup and quotes, to check that they appear in the receipt as text.
    exec("INSERT INTO payments (id, contract_id, payment_date, amount, payment_month, notes) VALUES "
         "(42, 1, '05/02/2026', 520, '02/2026', '<script>x</script> & \"q\"')");
    page_->load_payments();
    settle();
    double_click_row(0);
    new_messages();
    button("payments_receipt")->click();
    button("payments_receipt")->click();  // twice: the same file, written again
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    const QString path = QDir(receipt_temp_folder()).filePath("receipt_PM-000042.html");
    // Two clicks give two calls to the desktop but a single file name; the fatal check comes
    // before calls[0] is read.
    ASSERT_EQ(desktop_->calls.size(), 2);
    EXPECT_EQ(desktop_->calls[0].operation, "url");  // no print action here: the browser
    EXPECT_TRUE(desktop_->calls[0].target.endsWith("receipt_PM-000042.html"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // The angle brackets, the ampersand and the quotes are all escaped, so the browser shows the
    // notes as typed and runs nothing from them.
    EXPECT_TRUE(html.contains("&lt;script&gt;x&lt;/script&gt; &amp; &quot;q&quot;"));
    file.close();
    // The receipt is a real file in the temporary folder, so the test removes it itself.
    QFile::remove(path);

    exec("DELETE FROM payments");
    new_messages();
    // The payment is still loaded in the form but its row is gone. The button looks it up again
    // instead of printing what the form holds.
    button("payments_receipt")->click();
    EXPECT_EQ(message_texts(), QStringList({"Απόδειξη | Η πληρωμή δεν βρέθηκε."}));
}

// Without any stored link the button explains where to add one and opens nothing. Otherwise it
// opens the link chosen in the list.
TEST_F(PaymentsPageTest, BankButtonOpensTheChosenLink) {
    open_page();
    new_messages();
    button("payments_bank_button")->click();
    EXPECT_EQ(message_texts(),
              QStringList({"Τραπεζικοί Σύνδεσμοι | Δεν έχεις προσθέσει ακόμα τραπεζικούς συνδέσμους. Πρόσθεσέ τους "
                           "από τις Ρυθμίσεις → Τραπεζικοί Σύνδεσμοι."}));
    EXPECT_TRUE(desktop_->calls.isEmpty());

    add_bank_link("Beta Bank", "beta.example.com");
    add_bank_link("Alpha Bank", "https://alpha.example.com/login");
    // The page is opened again so that its list takes in the links just added.
    open_page();
    QComboBox* banks = combo("payments_bank_combo");
    // The names are sorted: Alpha comes first although Beta was added before it, so index 1 below
    // is Beta.
    EXPECT_EQ(banks->currentText(), "Alpha Bank");
    banks->setCurrentIndex(1);
    button("payments_bank_button")->click();
    ASSERT_EQ(desktop_->calls.size(), 1);
    EXPECT_EQ(desktop_->calls[0].operation, "url");
    // Beta was stored without a scheme; by the time it is opened, https has been put in front.
    EXPECT_EQ(desktop_->calls[0].target, "https://beta.example.com");
}

}  // namespace
