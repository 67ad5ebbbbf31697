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
    {"Μελλοντικό (δεν έχει ξεκινήσει ακόμα)", "Future (not started yet)", Exact},
    {"Φωτογραφία", "Photo", Exact},
    {"Επίλεξε πρώτα μια φωτογραφία από τη λίστα.", "Select a photo from the list first.", Exact},
    {"Δεν ήταν δυνατή η φόρτωση των φωτογραφιών:", "Unable to load the photos:", Exact},
    {"Η ημερομηνία ΠΕΑ πρέπει να έχει μορφή ΗΗ/ΜΜ/ΕΕΕΕ.", "The energy certificate dates must use DD/MM/YYYY format.", Exact},
    {"Επιλογή Πιστοποιητικού Ενεργειακής Απόδοσης", "Choose Energy Performance Certificate", Exact},
    {"Προσθήκη φωτογραφιών ακινήτου", "Add property photos", Exact},
    {"Εικόνες", "Images", Exact},
    {"Προσθήκη αρχείων συμφωνητικού", "Add contract files", Exact},
    {"Έγγραφα & Εικόνες", "Documents & Images", Exact},
    {"Αρχεία", "Files", Exact},
    {"💡 Οι γραμμές με ανοιχτό μπλε φόντο έχουν συνημμένο αρχείο — κάνε διπλό κλικ πάνω τους για να το ανοίξεις.",
     "💡 Rows with a light blue background have an attached file — double-click one to open it.", Exact},
    {"📎 = έχει συνημμένα αρχεία — διπλό κλικ για να τα ανοίξεις", "📎 = has attached files — double-click to open them", Exact},
    // Date entry calendar: its title, today's button and the whole day
    // names that the weekday captions are taken from
    {"Επιλογή ημερομηνίας", "Choose a date", Exact},
    {"Σήμερα", "Today", Exact},
    {"Δευτέρα", "Monday", Exact},
    {"Τρίτη", "Tuesday", Exact},
    {"Τετάρτη", "Wednesday", Exact},
    {"Πέμπτη", "Thursday", Exact},
    {"Παρασκευή", "Friday", Exact},
    {"Σάββατο", "Saturday", Exact},
    {"Κυριακή", "Sunday", Exact},
    // Sidebar actions (the folder message's row is in the settings group)
    {"Δεν βρέθηκε ο Assistant:", "The Assistant was not found:", Exact},
    {"Δεν ήταν δυνατό να ανοίξει ο Assistant:", "Could not open the Assistant:", Exact},


    // Payments page, month grid, bulk entry and payment receipt
    {"Εκτύπωση απόδειξης", "Print receipt", Exact},
    {"Σύνολο ενοικίου", "Rent total", Exact},
    {"Επεξεργασία πληρωμής", "Edit payment", Exact},


    // Dashboard, reminders page and expiry notices
    {"%1 από %2 ακίνητα", "%1 of %2 properties", Exact},


    // Reports page and export
    {"Η αναφορά δημιουργήθηκε ως PDF και άνοιξε για εκτύπωση.", "The report was created as a PDF and opened for printing.", Exact},
    {"Το αρχείο Excel δεν αποθηκεύτηκε.", "The Excel file could not be saved.", Exact},
    {"Δεν δημιουργήθηκε ο φάκελος:", "The folder could not be created:", Exact},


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
