// The settlement window and the ledger window on a tenancy that ended on
// 31/12/2025 with December unpaid and 1000 held; the settlement PDF read back
// with poppler's tools; the held amount on the contract form.
#include "app/dialogs.h"
#include "database/clock.h"
#include "database/money.h"
#include "database/paths.h"
#include "database/settings.h"
#include "languages/language.h"
#include "screens/contracts_page.h"
#include "screens/deposit_windows.h"
#include "support/fixtures.h"
#include "support/page_test.h"
#include "support/pdf_reading.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Each test opens its own window on the one contract made here, works it through its fields, and
// then checks both what the window shows and what reached the database. Dialog answers are queued
// beforehand through DialogScript.
class SettlementWindowTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        // Today for every test here: the limit of 60 days and the date in the PDF's file name are
        // both counted from 20/01/2026.
        set_clock(QDateTime(QDate(2026, 1, 20), QTime(9, 30)));
        property_ = insert_property("S1", {{"address", "Ermou 5"}});
        tenant_ = insert_tenant("Maria K.", {{"tax_number", "123456789"}});
        // No monthly_rent is given, so the 500 the tests expect for December rests on the default
        // of insert_contract.
        contract_ = insert_contract(property_, tenant_, {{"start_date", "01/01/2025"}, {"end_date", "31/12/2025"},
                                                         {"deposit_paid", 1000.0}, {"deposit_months", 2.0}});
        // Pays 01/2025 to 11/2025, which leaves 12/2025 as the one open month.
        for (int m = 1; m <= 11; ++m) insert_payment(contract_, QString("%1/2025").arg(m, 2, 10, QChar('0')), 500.0);
    }
    void TearDown() override {
        set_language("el");
        reset_clock();
        PageTest::TearDown();
    }
    // The caller owns the window, although area_ is its parent; as a local of the test it is gone
    // before TearDown. Change the contract's rows before calling this, as the test of the end
    // dates does.
    std::unique_ptr<SettlementWindow> window() {
        return std::make_unique<SettlementWindow>(contract_, area_.get());
    }
    // Fills the fields as a user would. It reports nothing back, so a caller that expects a
    // refusal has to look at deductions() and the messages.
    static void add_deduction(SettlementWindow* w, const char* code, const QString& amount, const QString& notes) {
        w->reason_combo()->setCurrentIndex(w->reason_combo()->findData(QString::fromUtf8(code)));
        w->deduction_amount()->setText(amount);
        w->deduction_notes()->setText(notes);
        w->add_deduction();
    }
    qint64 property_ = 0, tenant_ = 0, contract_ = 0;
};

// Follows one settlement to its end: 1000 held, 500 for December, 150.50 for a repair and the rest
// refunded, then a second try that must record nothing.
TEST_F(SettlementWindowTest, ConfirmingRecordsCoverDeductionAndRefundInOneGoAndOnlyOnce) {
    auto w = window();
    EXPECT_DOUBLE_EQ(w->settlement().held, 1000.0);
    EXPECT_DOUBLE_EQ(w->settlement().rent_owed, 500.0);
    EXPECT_TRUE(w->cover_rent_check()->isChecked());  // offered when the deposit can pay open months

    // A typed amount that is not money is refused; one with a comma reads.
    add_deduction(w.get(), DEDUCTION_REPAIRS, "abc", "");
    EXPECT_TRUE(w->deductions().empty());
    ASSERT_EQ(DialogScript::messages().size(), 1);
    add_deduction(w.get(), DEDUCTION_REPAIRS, "150,50", "Broken door");
    ASSERT_EQ(w->deductions().size(), 1u);
    // 1000 held - 500 for December - 150.50 for the door = 349.50, with the cover of the rent
    // still ticked.
    EXPECT_DOUBLE_EQ(w->settlement().refund_due, 349.5);
    EXPECT_TRUE(w->result_text().endsWith(format_money(349.5))) << w->result_text().toStdString();

    // Ticking the box fills in the refund due; the test types no amount itself.
    w->refund_check()->setChecked(true);
    EXPECT_EQ(w->refund_amount()->text(), "349.50");
    w->refund_method()->setCurrentIndex(w->refund_method()->findData("bank_transfer"));
    w->refund_reference()->setText("TX-77");
    new_messages();
    DialogScript::push_yes();  // record
    DialogScript::push_no();   // no PDF now
    ASSERT_TRUE(w->confirm());
    // Zero means that both questions were really asked, the one about recording and the one about
    // the PDF.
    EXPECT_EQ(DialogScript::pending_answers(), 0);

    // Covering the rent is stored as a payment of type 'deposit' and not as a deposit movement, so
    // it is looked for here and is absent from the list below.
    EXPECT_EQ(db_value("SELECT group_concat(payment_month || '=' || amount) FROM payments"
                       " WHERE payment_type = 'deposit'").toString(), "12/2025=500.0");
    // The inner ORDER BY puts the deduction ahead of the refund, in the order they were recorded.
    // ifnull is needed because joining a NULL with || makes the whole text NULL, and group_concat
    // would then drop that row.
    EXPECT_EQ(db_value("SELECT group_concat(movement_type || ':' || amount || ':' || ifnull(reason, '') || ':' ||"
                       " ifnull(payment_method, '') || ':' || ifnull(reference_number, ''), ',') FROM"
                       " (SELECT * FROM deposit_movements ORDER BY id)").toString(),
              "deduction:150.5:repairs::,refund:349.5::bank_transfer:TX-77");

    // After it: nothing held, nothing owed, and no second refund offered.
    EXPECT_DOUBLE_EQ(w->settlement().held, 0.0);
    EXPECT_DOUBLE_EQ(w->settlement().rent_owed, 0.0);
    EXPECT_TRUE(w->deductions().empty());
    EXPECT_FALSE(w->refund_check()->isEnabled());
    EXPECT_FALSE(w->cover_rent_check()->isEnabled());
    new_messages();
    EXPECT_FALSE(w->confirm());  // nothing left to record
    ASSERT_EQ(DialogScript::messages().size(), 1);
    // Still the deduction and the refund from the first confirm(), so the second one added no row.
    EXPECT_EQ(db_value("SELECT COUNT(*) FROM deposit_movements").toInt(), 2);
}

TEST_F(SettlementWindowTest, ARefundThatLeavesTheDepositBelowZeroIsAskedAboutFirst) {
    auto w = window();
    // With the cover off the whole 1000 is there to refund, and 1000 - 1200 gives the -200 that
    // the question must name.
    w->cover_rent_check()->setChecked(false);
    w->refund_check()->setChecked(true);
    // Typed after the box is ticked, because ticking writes its own amount into this field.
    w->refund_amount()->setText("1200");
    new_messages();
    DialogScript::push_no();
    EXPECT_FALSE(w->confirm());
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages()[0].text.contains(format_money(-200.0)))
        << DialogScript::messages()[0].text.toStdString();
    // Answering no must leave the database as it was.
    EXPECT_EQ(db_value("SELECT COUNT(*) FROM deposit_movements").toInt(), 0);
}

TEST_F(SettlementWindowTest, ATenancyRunningOnIsNotSettledYet) {
    // Ending 60 days from today is near enough; 61 days is not.
    for (const auto& [end, allowed] : std::vector<std::pair<QString, bool>>{{"21/03/2026", true},
                                                                             {"22/03/2026", false}}) {
        SCOPED_TRACE(end.toStdString());
        // Written before the window is built, so that the window opens on the new end date.
        exec(QString("UPDATE contracts SET end_date = '%1' WHERE id = %2").arg(end).arg(contract_));
        auto w = window();
        // The button and confirm() are checked separately: confirm() is called directly below and
        // must refuse on its own, even with the button disabled.
        EXPECT_EQ(w->findChild<QPushButton*>("confirm_settlement_button")->isEnabled(), allowed);
        add_deduction(w.get(), DEDUCTION_CLEANING, "50", "");
        new_messages();
        DialogScript::push_yes();
        DialogScript::push_no();
        EXPECT_EQ(w->confirm(), allowed);
        // A refused confirm() may leave the two queued answers unused. They are cleared so that
        // they can't answer a later question, and the script is then switched on again.
        DialogScript::reset();
        DialogScript::set_active(true);
    }
    // The one row is the deduction of 50 from the allowed pass; the refused pass added none.
    EXPECT_EQ(db_value("SELECT COUNT(*) FROM deposit_movements").toInt(), 1);
}

TEST_F(SettlementWindowTest, PdfInBothLanguagesNeverWritesOverAnEarlierOne) {
    if (!have_poppler_tools()) GTEST_SKIP() << "poppler-utils are needed to read the PDFs back";
    set_setting("owner_name", "G. Pappas");
    struct Case {
        const char* language;
        QStringList present;
        QStringList absent;
    };
    // The English case lists no absent texts, because the search for Greek letters further down
    // covers them all.
    const Case cases[] = {
        {"el", {"Εκκαθάριση εγγύησης", "Καταβολή εγγύησης", "Παρακράτηση", "Επισκευές", "Ανοικτοί μήνες", "12/2025",
                "Οφείλει ακόμα ο ενοικιαστής", "Ο εκμισθωτής", "Ο ενοικιαστής", "Maria K.", "S1 - Ermou 5",
                "01/01/2025 — 31/12/2025", "G. Pappas"},
         {"Deposit settlement"}},
        {"en", {"Deposit settlement", "Deposit received", "Deduction", "Repairs", "Open months", "12/2025",
                "Amount still owed by the tenant", "The landlord", "The tenant", "Tax number: 123456789"},
         {}},
    };
    // Kept across both languages, since the file names are compared only after the second PDF
    // exists.
    QStringList paths;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        set_language(c.language);
        auto w = window();
        // December stays open and the deduction of 1200 is more than the 1000 held, so the PDF has
        // to show an amount the tenant still owes.
        w->cover_rent_check()->setChecked(false);
        add_deduction(w.get(), DEDUCTION_REPAIRS, "1200", "Walls & <paint>");
        const QString path = w->make_pdf();
        ASSERT_FALSE(path.isEmpty());
        paths << path;
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(get_receipts_folder()).absoluteFilePath());
        const QString text = pdf_file_text(path);
        for (const QString& expected : c.present)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        for (const QString& unexpected : c.absent) EXPECT_FALSE(text.contains(unexpected)) << unexpected.toStdString();
        // Characters with a meaning in markup must reach the page exactly as they were typed.
        EXPECT_TRUE(text.contains("Walls & <paint>"));
        // The range is the Unicode block for Greek. The check works only because the names and the
        // address in this test are in Latin letters.
        if (QString(c.language) == "en") {
            EXPECT_FALSE(text.contains(QRegularExpression("[\\x{0370}-\\x{03FF}]"))) << text.toStdString();
        }
    }
    // Same contract, same day: the second file took the next name.
    EXPECT_EQ(QFileInfo(paths[0]).fileName(), QString("settlement_%1_20260120.pdf").arg(contract_));
    EXPECT_EQ(QFileInfo(paths[1]).fileName(), QString("settlement_%1_20260120-2.pdf").arg(contract_));
}

TEST_F(SettlementWindowTest, ContractFormShowsTheHeldAmountAndWarnsBelowZero) {
    ContractsPage* page = build_page<ContractsPage>(show_contracts);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->load_contract(contract_));
    EXPECT_EQ(page->held_line(), "Εγγύηση σε κατοχή: " + format_money(1000.0, get_currency_symbol()));
    EXPECT_TRUE(field<QPushButton>("settlement_button")->isEnabled());

    // The ledger window records a top-up, and the form follows it.
    DepositLedgerWindow ledger(contract_, page);
    // The test makes this connection itself, so the form reloads when the ledger window reports a
    // change. With page as the context object, Qt drops the connection if the page goes away.
    QObject::connect(&ledger, &DepositLedgerWindow::changed, page, [page, this] { page->load_contract(contract_); });
    ledger.top_up_amount()->setText("25");
    ASSERT_TRUE(ledger.add_top_up());
    EXPECT_DOUBLE_EQ(ledger.ledger().held, 1025.0);
    EXPECT_TRUE(page->held_line().endsWith(format_money(1025.0, get_currency_symbol())));

    // Inserted straight into the table, past the windows, so no changed signal is sent and the
    // form has to be reloaded by hand.
    exec(QString("INSERT INTO deposit_movements (contract_id, movement_type, movement_date, amount, reason)"
                 " VALUES (%1, 'deduction', '10/01/2026', 1100, 'repairs')").arg(contract_));
    page->load_contract(contract_);
    EXPECT_TRUE(page->held_line().contains("Οι κινήσεις ξεπερνούν την εγγύηση")) << page->held_line().toStdString();
    // 1025 - 1100 = -75. The expected ending is built from 75, and the words checked above say
    // that the movements exceed the deposit.
    EXPECT_TRUE(page->held_line().endsWith(format_money(75.0, get_currency_symbol())));

    // With no contract in the form there is no held amount to show, so the line must be empty and
    // not keep the last one.
    page->clear_form();
    EXPECT_TRUE(page->held_line().isEmpty());
}

}  // namespace
