// Settings semantics, currencies and bank links.
#include "database/connection.h"
#include "database/settings.h"
#include "support/test_support.h"

namespace {

using SettingsTest = DataStoreTest;

// Writes settings and bank links to the test database and reads them back through the same
// functions the program uses. A stored empty value wins over the caller's default, a changed
// currency code shows in the next symbol, and bank links come back trimmed and in a fixed order.
TEST_F(SettingsTest, AbsentKeyGivesDefaultPresentEmptyKeyGivesEmpty) {
    EXPECT_EQ(get_setting("owner_name", "fallback"), "");  // seeded empty
    EXPECT_EQ(get_setting("currency", "EUR"), "EUR");       // not seeded
    EXPECT_EQ(get_setting("no_such_key"), "");
    set_setting("expiry_notification_days", 30);
    EXPECT_EQ(get_setting("expiry_notification_days"), "30");
    set_setting("owner_name", "Γιώργος Π.");
    EXPECT_EQ(get_all_settings().value("owner_name"), "Γιώργος Π.");
}

TEST_F(SettingsTest, CurrencySymbolFollowsTheStoredCodeWithoutRestart) {
    // No currency is seeded, so this is the answer for an absent key.
    EXPECT_EQ(get_currency_symbol(), "€");
    set_setting("currency", "GBP");
    EXPECT_EQ(get_currency_symbol(), "£");
    set_setting("currency", "PHP");
    EXPECT_EQ(get_currency_symbol(), "₱");
    set_setting("currency", "eur");  // codes are exact
    EXPECT_EQ(get_currency_symbol(), "€");
    EXPECT_EQ(CURRENCIES.size(), 9u);
    EXPECT_EQ(CURRENCIES.front().code, "EUR");
    EXPECT_EQ(LABEL_TO_CODE().value("CHF (Fr.) — Ελβετικό Φράγκο"), "CHF");
    EXPECT_EQ(CURRENCY_LABELS().value("JPY"), "JPY (¥) — Γιεν Ιαπωνίας");
}

TEST_F(SettingsTest, BankLinksTrimmedAndSortedByteWise) {
    add_bank_link("  Εθνική ", " https://example.gr/a ");
    add_bank_link("alpha", "https://example.com/b");
    const qint64 zeta = add_bank_link("Zeta", "https://example.com/c");
    add_bank_link("Alpha", "https://example.com/d");
    QStringList names;
    for (const BankLink& link : get_bank_links()) names << link.name;
    // Byte order puts capitals before small letters, and Greek comes last because its UTF-8 bytes
    // start above the ASCII range.
    EXPECT_EQ(names, QStringList({"Alpha", "Zeta", "alpha", "Εθνική"}));
    // Εθνική was added first but sorts last, so back() is the link whose address was typed with
    // spaces around it.
    EXPECT_EQ(get_bank_links().back().url, "https://example.gr/a");
    delete_bank_link(zeta);
    EXPECT_EQ(get_bank_links().size(), 3u);
}

}  // namespace
