// The receipts page through its widgets: the checks in their order, the
// receipt written from the chosen contract, the status line, several
// receipts in a row, and a Receipts folder that cannot be written.
#include "app/desktop_services.h"
#include "app/dialogs.h"
#include "core/widgets/date_entry.h"
#include "database/clock.h"
#include "database/paths.h"
#include "database/settings.h"
#include "languages/language.h"
#include "screens/receipts_page.h"
#include "support/fixtures.h"
#include "support/greek_letters.h"
#include "support/page_test.h"
#include "support/pdf_reading.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Drives the receipts page through its widgets and judges it by messages, focus, the status label,
// files on disk, recorded desktop calls and text read back from the PDF. The fixture fixes the
// clock and stores two contracts; tests then open the page, choose a contract, fill the form and
// press the button. The fixed second shows up in file names: 7 March 2026, 09:05:03 gives
// RC-20260307090503.
const QDateTime RECEIPTS_NOW(QDate(2026, 3, 7), QTime(9, 5, 3));

// The two contracts cover both label shapes: one has neither address nor company, the other has
// both. Tests must call open_page() before the helpers that look up fields.
class ReceiptsPageTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        set_clock(RECEIPTS_NOW);
        const qint64 bare = insert_property("A1", {{"address", ""}});
        const qint64 full = insert_property("B2", {{"address", "Ermou 5"}});
        // Inserted before the full contract, so it is the older one and comes second in the page's
        // list.
        bare_contract_ = insert_contract(bare, insert_tenant("Maria K."));
        full_contract_ = insert_contract(full, insert_tenant("Nikos L.", {{"company_name", "L. Ltd"}}));
    }
    ReceiptsPage* open_page() { return build_page<ReceiptsPage>(show_receipts); }
    // Finds the entry by the start of its text. The " |" after the number keeps #1 from matching
    // #12. With no match the selection stays as it was.
    void choose_contract(qint64 id) {
        auto* contract = field<QComboBox>("contract");
        for (int i = 0; i < contract->count(); ++i)
            if (contract->itemText(i).startsWith(QString("#%1 |").arg(id))) contract->setCurrentIndex(i);
    }
    // Leaving out notes empties that field, so text from an earlier fill cannot remain.
    void fill(const QString& description, const QString& amount, const QString& notes = {}) {
        edit("description")->setText(description);
        edit("amount")->setText(amount);
        field<QPlainTextEdit>("notes")->setPlainText(notes);
    }
    void generate() { field<QPushButton>("generate_button")->click(); }
    static QStringList receipt_files() {
        return QDir(get_receipts_folder()).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    }
    QString status() const { return field<QLabel>("status")->text(); }

    // Lives as long as the fixture; its calls list keeps the operation and target of each desktop
    // request, in order.
    ScopedRecordingDesktop desktop_;
    qint64 bare_contract_ = 0;
    qint64 full_contract_ = 0;
};

TEST_F(ReceiptsPageTest, ContractsNewestFirstWithTheirTenantAndLabel) {
    open_page();
    auto* contract = field<QComboBox>("contract");
    ASSERT_EQ(contract->count(), 2);
    // Empty parts take their hyphen with them: "B2 - Ermou 5" with an address, plain "A1" without
    // one.
    EXPECT_EQ(contract->itemText(0), QString("#%1 | B2 - Ermou 5 | Nikos L. - L. Ltd").arg(full_contract_));
    EXPECT_EQ(contract->itemText(1), QString("#%1 | A1 | Maria K.").arg(bare_contract_));
    EXPECT_EQ(contract->currentIndex(), -1) << "the user picks the tenant; none is assumed";
    EXPECT_EQ(field<DateEntry>("date")->text(), "07/03/2026");
}

// The parameter is the language code, so the whole table of refusals runs once for "el" and once
// for "en".
class ReceiptsChecks : public ReceiptsPageTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ReceiptsChecks, EachRefusalNamesTheProblemAndWritesNoFile) {
    set_language(GetParam());
    const bool en = QString(GetParam()) == "en";
    open_page();
    // Both translations of the message sit in one row; focus is the object name of the widget that
    // must hold the keyboard focus after the refusal.
    struct Case {
        bool choose;
        const char *description, *amount, *notes;
        const char *text_el, *text_en, *focus;
    };
    // Each row breaks one rule and keeps the other fields valid, so the message can have one
    // cause. Spaces alone count as no description and an empty amount as not numeric, while "0,00"
    // and "-3" do parse and fail on their value.
    const Case cases[] = {
        {false, "Ρεύμα", "10", "", "Επίλεξε συμφωνητικό.", "Select a contract.", "contract"},
        {true, "   ", "10", "notes are not a description", "Συμπλήρωσε περιγραφή.", "Enter a description.",
         "description"},
        {true, "Ρεύμα", "δέκα", "", "Το ποσό πρέπει να είναι αριθμός.", "The amount must be numeric.", "amount"},
        {true, "Ρεύμα", "", "", "Το ποσό πρέπει να είναι αριθμός.", "The amount must be numeric.", "amount"},
        {true, "Ρεύμα", "0,00", "", "Το ποσό πρέπει να είναι μεγαλύτερο από μηδέν.",
         "The amount must be greater than zero.", "amount"},
        {true, "Ρεύμα", "-3", "", "Το ποσό πρέπει να είναι μεγαλύτερο από μηδέν.",
         "The amount must be greater than zero.", "amount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text_en);
        // All rows share one page, so the selection is cleared first; otherwise a row without a
        // contract could inherit the previous choice.
        field<QComboBox>("contract")->setCurrentIndex(-1);
        if (c.choose) choose_contract(full_contract_);
        fill(c.description, c.amount, c.notes);
        new_messages();
        generate();
        const auto shown = DialogScript::messages();
        // Stops the test here if the count is off, because shown[0] is read next.
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].kind, DialogKind::Warning);
        EXPECT_EQ(shown[0].title, en ? "Receipts" : "Αποδείξεις");
        EXPECT_EQ(shown[0].text, en ? c.text_en : c.text_el);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus);
    }
    // Checked once after the loop: a file, status text or desktop call left by any of the rows
    // would still be there.
    EXPECT_TRUE(receipt_files().isEmpty());
    EXPECT_TRUE(status().isEmpty());
    EXPECT_TRUE(desktop_->calls.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Languages, ReceiptsChecks, ::testing::Values("el", "en"));

// The clock stands still, so both clicks ask for the same receipt number. The second must get the
// suffix -2 and leave the first file in place.
TEST_F(ReceiptsPageTest, ReceiptsOfTheSameSecondAreAllKeptAndTheFormStays) {
    if (!have_poppler_tools()) GTEST_SKIP() << "poppler-utils are needed to read the PDFs back";
    // The & and <> must reach the PDF as plain characters; read as markup, part of the name would
    // vanish.
    set_setting("owner_name", "Owner & Co <SA>");
    open_page();
    choose_contract(bare_contract_);
    fill("  Electricity recharge ", "45,80", " Jan-Feb ");
    // The date field is taken as typed: this text is no date, yet it is expected on the receipt.
    field<DateEntry>("date")->setText("not checked");
    new_messages();
    generate();
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    generate();  // same second: a second copy, not a replacement
    EXPECT_TRUE(DialogScript::messages().isEmpty());

    // Sorted by name, the second receipt comes first, because "-" has a lower character code than
    // ".".
    EXPECT_EQ(receipt_files(),
              (QStringList{"receipt_RC-20260307090503-2.pdf", "receipt_RC-20260307090503.pdf"}));
    const QString second = QDir(get_receipts_folder()).absoluteFilePath("receipt_RC-20260307090503-2.pdf");
    EXPECT_EQ(status(), "Η απόδειξη (PDF) δημιουργήθηκε: " + QDir::toNativeSeparators(second));
    // One call for each receipt, so calls[1] belongs to the second file.
    ASSERT_EQ(desktop_->calls.size(), 2);
    EXPECT_EQ(desktop_->calls[1].operation, "open");
    EXPECT_EQ(desktop_->calls[1].target, second);

    // The form keeps its values for the next variant.
    EXPECT_EQ(edit("description")->text(), "  Electricity recharge ");
    EXPECT_EQ(edit("amount")->text(), "45,80");
    EXPECT_NE(field<QComboBox>("contract")->currentIndex(), -1);

    const QString text = pdf_file_text(second);
    for (const char* expected : {"Owner & Co <SA>", "ΑΠΟΔΕΙΞΗ", "RC-20260307090503-2", "not checked", "Maria K.",
                                 "Electricity recharge", "Jan-Feb", "Ποσό: 45.80 €"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // Only whitespace may follow A1 up to the line end, so a hyphen left over from the empty
    // address would fail.
    EXPECT_TRUE(text.contains(QRegularExpression("Ακίνητο\\s+A1\\s*\\n"))) << "the code alone, no hyphen\n"
                                                                            << text.toStdString();
}

// The tenant has a company but no personal name, so the company must stand without a leading
// hyphen. In "1.200,004" the dot groups thousands and the comma starts the decimals; to the cent
// that is 1200.00.
TEST_F(ReceiptsPageTest, ACompanyAloneAndAnAmountReadInThousandsToTheCent) {
    const qint64 company = insert_contract(insert_property("C3", {{"address", "Stadiou 7"}}),
                                           insert_tenant("", {{"company_name", "Market SA"}}));
    open_page();
    choose_contract(company);
    fill("Common charges", "1.200,004");
    // The preview uses Greek separators, whereas the receipt below prints the same amount as
    // 1,200.00.
    EXPECT_EQ(field<QLabel>("amount_preview")->text(), "= 1.200,00 €");
    new_messages();
    generate();
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    // The form checks above need no PDF tools, so without them the test ends here as passed
    // instead of being skipped.
    if (!have_poppler_tools()) return;
    const QString text = pdf_file_text(QDir(get_receipts_folder()).absoluteFilePath("receipt_RC-20260307090503.pdf"));
    EXPECT_TRUE(text.contains("Ποσό: 1,200.00 €")) << text.toStdString();
    EXPECT_TRUE(text.contains("Market SA")) << text.toStdString();
    EXPECT_FALSE(text.contains("- Market SA")) << text.toStdString();
}

TEST_F(ReceiptsPageTest, EnglishReceiptAndAFolderThatCannotBeWritten) {
    set_language("en");
    open_page();
    EXPECT_EQ(greek_interface_texts(area_.get()), QStringList());

    choose_contract(full_contract_);
    fill("Common charges", "1.234,50");
    const QString receipts = QDir(data_dir()).filePath("Receipts");
    // The folder has to go first, since a file cannot take its name while it exists.
    ASSERT_TRUE(QDir(receipts).removeRecursively());
    QFile blocker(receipts);  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    new_messages();
    generate();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages()[0].kind, DialogKind::Error);
    EXPECT_EQ(DialogScript::messages()[0].title, "Receipts");
    EXPECT_TRUE(DialogScript::messages()[0].text.contains("receipt_RC-20260307090503.pdf"));
    // A failed write must leave no trace of success: neither status text nor a request to open a
    // file.
    EXPECT_TRUE(status().isEmpty());
    EXPECT_TRUE(desktop_->calls.isEmpty());

    // Only the blocking file is removed. The next click uses the form as it stands and has to
    // succeed although the folder itself is still gone.
    ASSERT_TRUE(QFile::remove(receipts));
    new_messages();
    generate();
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    EXPECT_TRUE(status().startsWith("The receipt (PDF) was created: ")) << status().toStdString();
    if (!have_poppler_tools()) return;
    // The name has no -2, because the failed attempt left no file holding the number.
    const QString text = pdf_file_text(QDir(get_receipts_folder()).absoluteFilePath("receipt_RC-20260307090503.pdf"));
    for (const char* expected : {"RECEIPT", "Received from", "Nikos L. - L. Ltd", "Property", "B2 - Ermou 5",
                                 "Amount: 1,234.50 €", "Signature"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
}

}  // namespace
