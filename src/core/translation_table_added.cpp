// Rows added after the first table, for interface texts that it lacked.
// Each page keeps its rows in its own group below; the same rules as the
// first table hold (keys exactly as the pages write them).
#include "core/translation_table.h"

namespace {

constexpr auto Exact = TranslationRowKind::Exact;
[[maybe_unused]] constexpr auto Phrase = TranslationRowKind::Phrase;

// clang-format off
constexpr TranslationRow ADDED_ROWS[] = {
    // Stored property statuses shown inside longer texts
    {"Υπό συντήρηση", "Under maintenance", Exact},
    {"Μη διαθέσιμο", "Unavailable", Exact},

    // Properties, tenants and contracts pages, contract history


    // Payments page, month grid, bulk entry and payment receipt


    // Dashboard, reminders page and expiry notices
    {"%1 από %2 ακίνητα", "%1 of %2 properties", Exact},


    // Reports page and export


    // Expenses page, receipts page and simple receipt


    // Settings page


};
// clang-format on

}  // namespace

std::span<const TranslationRow> added_translation_rows() { return ADDED_ROWS; }
