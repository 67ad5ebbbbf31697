// The amount shown beside a money field while the user types: what the
// field's reader makes of the text, to the cent, before anything is saved.
#include "core/widgets/money_preview.h"
#include "database/money.h"
#include "languages/language.h"
#include "screens/contracts_page.h"
#include "screens/expenses_page.h"
#include "screens/payments_page.h"
#include "screens/receipts_page.h"
#include "support/greek_letters.h"
#include "support/page_test.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Checks the label that echoes, as a euro amount, the text typed into a money field. The first
// test pairs a bare field with its preview and feeds it a table of texts, then keystrokes, a
// replaced reader and another language. The other tests open real pages in the fixture's area_ and
// look both widgets up by object name, the label's being the field's plus "_preview". When one
// page replaces another there, deferred deletions are flushed before the new page's widgets are
// looked up.
class MoneyPreviewTest : public PageTest {};

TEST_F(MoneyPreviewTest, FollowsTheFieldWithItsReader) {
    auto* field = new QLineEdit;
    field->setObjectName("price");
    MoneyPreview* preview = nullptr;
    std::unique_ptr<QWidget> row(with_money_preview(field, "€", {}, FontFamily::Page, &preview));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->objectName(), "price_preview");
    EXPECT_EQ(row->findChild<QLabel*>("price_preview"), preview);
    const struct {
        const char *typed, *shown;
    } cases[] = {
        {"1.200", "= 1.200,00 €"},  {"1,200", "= 1.200,00 €"},      {"12.345", "= 12.345,00 €"},
        {"1,20", "= 1,20 €"},       {"0,125", "= 0,12 €"},          {"1.234,567", "= 1.234,57 €"},
        {"-5", "= -5,00 €"},        {" 850,5 € ", "= 850,50 €"},   {"1e5", "Λάθος ποσό"},
        {"abc", "Λάθος ποσό"},      {"", ""},                       {"   ", ""},
    };
    // A lone dot or comma before three digits groups thousands ("1,200" is 1200) unless a zero
    // leads ("0,125" is 0,12). With both present the last one marks the decimals, so "1.234,567"
    // is 1.234,57. Blank text empties the preview instead of counting as wrong.
    for (const auto& c : cases) {
        field->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(preview->text(), QString::fromUtf8(c.shown)) << c.typed;
    }
    field->clear();
    QTest::keyClicks(field, "1.2");  // each keystroke shows its reading
    EXPECT_EQ(preview->text(), "= 1,20 €");
    // The same dot changes meaning as digits arrive: "1.2" was one euro twenty, "1.200" is twelve
    // hundred.
    QTest::keyClicks(field, "00");
    EXPECT_EQ(preview->text(), "= 1.200,00 €");
    // A form with its own reader (the symbol taken off first) is previewed alike.
    preview->set_reader([](const QString& text) { return parse_money(QString(text).remove("CHF")); });
    // Removing CHF leaves " 1.200" with its leading blank, which still reads as twelve hundred.
    field->setText("CHF 1.200");
    EXPECT_EQ(preview->text(), "= 1.200,00 €");
    set_language("en");
    field->setText("twelve");
    EXPECT_EQ(preview->text(), "Invalid amount");
}

TEST_F(MoneyPreviewTest, TheExpensesAndReceiptsAmountsShowIt) {
    for (const char* language : {"el", "en"}) {
        set_language(language);
        for (void (*show)(QWidget*) : {&show_expenses, &show_receipts}) {
            show(area_.get());
            // Both pages name their field "amount", so the widgets of the page just replaced must
            // be gone before the lookup, or it could return the old ones.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            area_->show();
            QLineEdit* amount = edit("amount");
            QLabel* preview = field<QLabel>("amount_preview");
            ASSERT_TRUE(amount && preview);
            amount->setText("2.500");
            EXPECT_EQ(preview->text(), "= 2.500,00 €");
            amount->setText("2,5e3");
            EXPECT_EQ(preview->text(), QString(language) == "en" ? "Invalid amount" : "Λάθος ποσό");
            if (QString(language) == "en") {
                EXPECT_EQ(greek_interface_texts(area_.get()), QStringList());
            }
        }
    }
}

TEST_F(MoneyPreviewTest, TheContractsFormAndThePaymentsFormReadALoneSeparatorEachTheirOwnWay) {
    // On purpose: the payments amount reads "1.200" as twelve hundred, the
    // contract form's rent as one euro twenty (its amounts keep a lone
    // separator as the decimals). Each preview shows its own field's reading.
    const struct {
        const char *typed, *rent_shown, *payment_shown;
    } cases[] = {
        {"1.200", "= 1,20 €", "= 1.200,00 €"},
        {"1,234", "= 1,23 €", "= 1.234,00 €"},
        {"600.005", "= 600,00 €", "= 600.005,00 €"},
        {"1,234.50", "= 1.234,50 €", "= 1.234,50 €"},
        {"1.234,50 €", "= 1.234,50 €", "= 1.234,50 €"},
        {"850,5", "= 850,50 €", "= 850,50 €"},
        {"1e5", "Λάθος ποσό", "Λάθος ποσό"},
    };
    show_contracts(area_.get());
    QLineEdit* rent = edit("rent_entry");
    QLabel* rent_preview = field<QLabel>("rent_entry_preview");
    ASSERT_TRUE(rent && rent_preview);
    QStringList rent_shown;
    for (const auto& c : cases) {
        rent->setText(QString::fromUtf8(c.typed));
        // Kept as text because show_payments() puts another page into the same area, after which
        // rent and rent_preview must not be used.
        rent_shown << rent_preview->text();
    }
    show_payments(area_.get());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QLineEdit* amount = edit("payments_amount");
    QLabel* amount_preview = field<QLabel>("payments_amount_preview");
    ASSERT_TRUE(amount && amount_preview);
    // Indexed so that each rent reading taken earlier meets the case that produced it.
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        const auto& c = cases[i];
        amount->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(rent_shown[i], QString::fromUtf8(c.rent_shown)) << c.typed;
        EXPECT_EQ(amount_preview->text(), QString::fromUtf8(c.payment_shown)) << c.typed;
    }
}

}  // namespace
