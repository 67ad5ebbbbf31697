// What the settings page makes of typed notification days and bank-link
// addresses before anything is stored.
#include "core/settings_rules.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Feeds typed texts to two rules that need no database. parse_notification_days returns a number
// from 1 to 365 or nothing, and bank_link_address returns the address to store.
TEST(NotificationDays, WholeNumbersAreClampedAndEverythingElseRefused) {
    struct Case {
        const char* typed;
        std::optional<int> days;
    };
    // An empty optional means refused. Whole numbers too long for an int are still clamped by
    // their sign, to 365 or 1, while decimals, exponents, hex and digits from other scripts are
    // refused.
    const Case cases[] = {
        {"30", 30},        {" 45 ", 45},      {"\t7\n", 7},      {"+12", 12},        {"0", 1},
        {"-3", 1},         {"-0", 1},         {"1", 1},          {"365", 365},       {"366", 365},
        {"1000", 365},     {"007", 7},        {"99999999999999999999999", 365},     {"-99999999999999999999", 1},
        {"12.5", {}},      {"12,5", {}},      {"", {}},          {"   ", {}},        {"τριάντα", {}},
        {"thirty", {}},    {"+", {}},         {"-", {}},         {"1 2", {}},       {"+-3", {}},
        {"3e2", {}},       {"0x1f", {}},      {"٣٠", {}},        {"３０", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(parse_notification_days(QString::fromUtf8(c.typed)), c.days);
    }
}

TEST(BankLinkAddress, HttpsIsPutInFrontOfAnAddressWithoutAWebScheme) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    // Only a web scheme counts, and capitals are recognised too. The name httpbank.example lacks
    // "://" and gets the prefix, and so do ftp and file addresses, which therefore cannot be
    // stored under their own scheme.
    const Case cases[] = {
        {"www.bank.example", "https://www.bank.example"},
        {"http://bank.example/login", "http://bank.example/login"},
        {"https://bank.example", "https://bank.example"},
        {"HTTPS://Bank.example", "HTTPS://Bank.example"},
        {"httpbank.example", "https://httpbank.example"},
        {"ftp://bank.example", "https://ftp://bank.example"},
        {"file:///C:/Windows/system32/calc.exe", "https://file:///C:/Windows/system32/calc.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(bank_link_address(QString::fromUtf8(c.typed)), QString::fromUtf8(c.stored));
    }
}

}  // namespace
