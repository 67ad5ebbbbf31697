// The contents of a simple receipt: owner line, reference, rows, money form,
// and the contracts offered for it.
#include "core/receipt_documents.h"
#include "core/simple_receipt.h"
#include "database/connection.h"
#include "database/settings.h"
#include "support/fixtures.h"
#include "support/test_support.h"

namespace {

using SimpleReceiptTest = DataStoreTest;

// The em dash appears only when both the tax number and the address are filled in, so a lone value
// never has a separator hanging before or after it. The name passed first stays out of every
// expected subtitle.
TEST(SimpleReceipt, OwnerSubtitleJoinsOnlyWhatIsFilledIn) {
    const struct {
        QString tax, address, subtitle;
    } cases[] = {
        {"", "", ""},
        {"123456789", "", "123456789"},
        {"", "Οδός Ερμού 5, Αθήνα", "Οδός Ερμού 5, Αθήνα"},
        {"123456789", "Οδός Ερμού 5", "123456789 — Οδός Ερμού 5"},
    };
    for (const auto& c : cases) EXPECT_EQ(owner_subtitle({"Owner", c.tax, c.address}), c.subtitle);
}

// Amounts are rounded to two decimals, so 1234567.891 ends in .89 and 45.8 is padded to 45.80. The
// minus sign stands before the digits and the currency symbol follows after a space.
TEST(SimpleReceipt, MoneyUsesCommaThousandsAndPointDecimals) {
    const struct {
        double amount;
        QString text;
    } cases[] = {
        {1234.5, "1,234.50 €"}, {45.8, "45.80 €"}, {0, "0.00 €"}, {1234567.891, "1,234,567.89 €"}, {-12.5, "-12.50 €"},
    };
    for (const auto& c : cases) EXPECT_EQ(receipt_money(c.amount, "€"), c.text) << c.amount;
}

// Every date and time part is zero-padded: 7 March 2026 at 09:05:03 gives 20260307090503. The
// optional number is appended unpadded, and it keeps apart receipts made within the same second,
// which would otherwise share a reference.
TEST(SimpleReceipt, ReferenceIsTheSecondOfMakingWithASuffixWhenTaken) {
    const QDateTime at(QDate(2026, 3, 7), QTime(9, 5, 3));
    EXPECT_EQ(simple_receipt_reference(at), "RC-20260307090503");
    EXPECT_EQ(simple_receipt_reference(at, 2), "RC-20260307090503-2");
    EXPECT_EQ(simple_receipt_reference(at, 11), "RC-20260307090503-11");
}

TEST(SimpleReceipt, RowsInOrderWithDashesAndWithoutAnEmptyProperty) {
    const SimpleReceiptTexts& en = simple_receipt_texts("en");
    // The fields are positional: reference, date, received from, property, description, notes.
    // With the last four empty, the property row is dropped and the other three show a dash, which
    // leaves five rows.
    SimpleReceiptContent content{"RC-1", "01/03/2026", "", "", "", ""};
    EXPECT_EQ(simple_receipt_rows(content, en),
              (QList<ReceiptRow>{{"Reference", "RC-1"},
                                 {"Date", "01/03/2026"},
                                 {"Received from", "—"},
                                 {"Description", "—"},
                                 {"Notes", "—"}}));
    // All six rows appear once the property is filled in. The empty date stays an empty value here
    // and does not turn into a dash.
    content = {"RC-2", "", "Μαρία Κ.", "A1", "Ρεύμα", "Φεβ"};
    EXPECT_EQ(simple_receipt_rows(content, simple_receipt_texts("el")),
              (QList<ReceiptRow>{{"Κωδικός απόδειξης", "RC-2"},
                                 {"Ημερομηνία", ""},
                                 {"Παραλήφθηκε από", "Μαρία Κ."},
                                 {"Ακίνητο", "A1"},
                                 {"Περιγραφή", "Ρεύμα"},
                                 {"Σημειώσεις", "Φεβ"}}));
    EXPECT_EQ(simple_receipt_texts("el").title, "ΑΠΟΔΕΙΞΗ");
    // A language code without texts of its own falls back to Greek.
    EXPECT_EQ(simple_receipt_texts("fr").title, "ΑΠΟΔΕΙΞΗ");
    EXPECT_EQ(en.title, "RECEIPT");
}

TEST_F(SimpleReceiptTest, OwnerInfoComesFromTheSettings) {
    // Before any setting is stored, the name reads as empty text.
    EXPECT_EQ(get_owner_receipt_info().name, "");
    // The ampersand and angle brackets must come back exactly as typed, so reading the settings
    // may not escape them.
    set_setting("owner_name", "Γ. Παππάς & Υιοί <ΑΕ>");
    set_setting("owner_tax_number", "099999999");
    set_setting("owner_address", "Αθήνα");
    const OwnerReceiptInfo owner = get_owner_receipt_info();
    EXPECT_EQ(owner.name, "Γ. Παππάς & Υιοί <ΑΕ>");
    EXPECT_EQ(owner.tax_number, "099999999");
    EXPECT_EQ(owner.address, "Αθήνα");
}

TEST_F(SimpleReceiptTest, ContractChoicesNewestFirstWithCompanyAndBareCode) {
    // An empty address leaves the bare code "A1" as the label, without a trailing " - ".
    const qint64 p1 = insert_property("A1", {{"address", ""}});
    const qint64 p2 = insert_property("B2", {{"address", "Οδός 2"}});
    const qint64 t1 = insert_tenant("Μαρία Κ.");
    const qint64 t2 = insert_tenant("Νίκος Λ.", {{"company_name", "Λ. ΟΕ"}});
    const qint64 c1 = insert_contract(p1, t1);
    const qint64 c2 = insert_contract(p2, t2);
    SQLite::Database db = get_connection();
    const std::vector<ReceiptContractChoice> choices = load_receipt_contract_choices(db);
    ASSERT_EQ(choices.size(), 2u);
    // The contract inserted last comes first, so index 0 is c2 and index 1 is c1.
    EXPECT_EQ(choices[0].text(), QString("#%1 | B2 - Οδός 2 | Νίκος Λ. - Λ. ΟΕ").arg(c2));
    EXPECT_EQ(choices[1].text(), QString("#%1 | A1 | Μαρία Κ.").arg(c1));
    EXPECT_EQ(choices[1].property_label, "A1");
    EXPECT_EQ(choices[1].tenant, "Μαρία Κ.");
}

TEST_F(SimpleReceiptTest, ATenantWithOnlyACompanyIsNamedByTheCompanyAlone) {
    const qint64 property = insert_property("A1", {{"address", "Οδός 1"}});
    // With an empty name the company stands alone, without the " - " that joins the two when both
    // are given.
    const qint64 tenant = insert_tenant("", {{"company_name", "Μάρκετ ΑΕ"}});
    const qint64 contract = insert_contract(property, tenant);
    SQLite::Database db = get_connection();
    const std::vector<ReceiptContractChoice> choices = load_receipt_contract_choices(db);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].tenant, "Μάρκετ ΑΕ");  // what the PDF writes after "received from"
    EXPECT_EQ(choices[0].text(), QString("#%1 | A1 - Οδός 1 | Μάρκετ ΑΕ").arg(contract));
}

}  // namespace
