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
    {"Γλώσσα, νόμισμα, στοιχεία ιδιοκτήτη, ειδοποιήσεις, backup και τραπεζικοί σύνδεσμοι.", "Language, currency, owner details, notifications, backup and bank links.", Exact},
    {"Οι ημέρες ειδοποίησης πρέπει να είναι αριθμός.", "The notification days must be a whole number.", Exact},
    {"Δεν ήταν δυνατή η ανάγνωση των ρυθμίσεων.", "The settings could not be read.", Exact},
    {"Δεν ήταν δυνατή η αποθήκευση των ρυθμίσεων.", "The settings could not be saved.", Exact},
    {"Δεν ήταν δυνατή η φόρτωση των συνδέσμων.", "The bank links could not be loaded.", Exact},
    {"Δεν ήταν δυνατή η προσθήκη του συνδέσμου.", "The bank link could not be added.", Exact},
    {"Δεν ήταν δυνατή η διαγραφή του συνδέσμου.", "The bank link could not be deleted.", Exact},
    {"Δεν ήταν δυνατό να ανοίξει ο σύνδεσμος:", "Could not open the link:", Exact},
    {"Δεν ήταν δυνατό να ανοίξει ο φάκελος:", "Could not open the folder:", Exact},
    {"Η βάση επαναφέρθηκε, αλλά δεν ήταν δυνατή η ενημέρωσή της.", "The database was restored, but it could not be brought up to date.", Exact},
    {"Ολοκληρώθηκε.", "Completed.", Exact},
    {"Backup ασφαλείας:", "Safety backup:", Exact},


};
// clang-format on

}  // namespace

std::span<const TranslationRow> added_translation_rows() { return ADDED_ROWS; }
