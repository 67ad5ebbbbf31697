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
    {"Απόδειξη", "Receipt", Exact},
    {"Επίλεξε πρώτα μια πληρωμή.", "Select a payment first.", Exact},
    {"Η πληρωμή δεν βρέθηκε.", "Payment not found.", Exact},


    // Dashboard, reminders page and expiry notices
    {"%1 από %2 ακίνητα", "%1 of %2 properties", Exact},


    // Reports page and export
    {"Η αναφορά δημιουργήθηκε ως PDF και άνοιξε για εκτύπωση.", "The report was created as a PDF and opened for printing.", Exact},
    {"Το αρχείο Excel δεν αποθηκεύτηκε.", "The Excel file could not be saved.", Exact},
    {"Δεν δημιουργήθηκε ο φάκελος:", "The folder could not be created:", Exact},
    {"Η αναφορά αποθηκεύτηκε ως PDF, αλλά δεν άνοιξε για εκτύπωση.", "The report was saved as a PDF, but it could not be opened for printing.", Exact},


    // Expenses page, receipts page and simple receipt
    {"Το PDF αποθηκεύτηκε, αλλά δεν άνοιξε για εκτύπωση.", "The PDF was saved, but it could not be opened for printing.", Exact},


    // Settings page
    {"Γλώσσα, νόμισμα, στοιχεία ιδιοκτήτη, ειδοποιήσεις, backup και τραπεζικοί σύνδεσμοι.", "Language, currency, owner details, notifications, backup and bank links.", Exact},
    {"Οι ημέρες ειδοποίησης πρέπει να είναι αριθμός.", "The notification days must be a whole number.", Exact},
    {"Δεν ήταν δυνατή η ανάγνωση των ρυθμίσεων.", "The settings could not be read.", Exact},
    {"Δεν ήταν δυνατή η αποθήκευση των ρυθμίσεων.", "The settings could not be saved.", Exact},
    {"Οι ρυθμίσεις δεν διαβάστηκαν, γι' αυτό δεν αποθηκεύονται: τα πεδία δεν δείχνουν τις αποθηκευμένες τιμές. Άνοιξε ξανά τη σελίδα.", "The settings could not be read, so they are not saved: the fields do not show the stored values. Open the page again.", Exact},
    {"Δεν ήταν δυνατή η φόρτωση των συνδέσμων.", "The bank links could not be loaded.", Exact},
    {"Δεν ήταν δυνατή η προσθήκη του συνδέσμου.", "The bank link could not be added.", Exact},
    {"Δεν ήταν δυνατή η διαγραφή του συνδέσμου.", "The bank link could not be deleted.", Exact},
    {"Δεν ήταν δυνατό να ανοίξει ο σύνδεσμος:", "Could not open the link:", Exact},
    {"Δεν ήταν δυνατό να ανοίξει ο φάκελος:", "Could not open the folder:", Exact},
    {"Η βάση επαναφέρθηκε, αλλά δεν ήταν δυνατή η ενημέρωσή της.", "The database was restored, but it could not be brought up to date.", Exact},
    {"Ολοκληρώθηκε.", "Completed.", Exact},
    {"Backup ασφαλείας:", "Safety backup:", Exact},
    {"Τελευταίο backup: κανένα ακόμα", "Last backup: none yet", Exact},
    {"Τελευταίο backup:", "Last backup:", Exact},

    // Messages of backups, restores, written files and the desktop (the
    // paths and the system's own reasons after them stay as they come)
    {"Δεν ήταν δυνατή η ανάγνωση ή η εγγραφή του αρχείου:", "Could not read or write the file:", Exact},
    {"Δεν ήταν δυνατό να ανοίξει το αρχείο:", "Could not open the file:", Exact},
    {"Δεν ήταν δυνατή η αντιγραφή του αρχείου:", "Could not copy the file:", Exact},
    {"Το αρχείο δεν είναι βάση δεδομένων SQLite:", "The file is not an SQLite database:", Exact},
    {"Η βάση δεν περιέχει δεδομένα αυτού του προγράμματος (λείπει ο πίνακας", "The database does not hold this program's data (missing table", Exact},
    {"Η βάση δεδομένων είναι κατεστραμμένη:", "The database is damaged:", Exact},
    {"Δεν ήταν δυνατή η ανάγνωση της βάσης:", "Could not read the database:", Exact},
    {"Δεν ήταν δυνατή η δημιουργία του φακέλου:", "Could not create the folder:", Exact},
    {"Το αρχείο δεν βρέθηκε:", "File not found:", Exact},
    {"Το αρχείο που επιλέχθηκε είναι η βάση που χρησιμοποιείται:", "The chosen file is the database in use:", Exact},
    {"Η βάση χρησιμοποιεί αρχείο καταγραφής εγγραφών (αρχείο \"-wal\") και δεν μπορεί να επαναφερθεί όπως είναι:", "The database uses a write-ahead log (a \"-wal\" file) and cannot be restored as it is:", Exact},
    {"Δεν ήταν δυνατή η εγγραφή του αρχείου:", "Could not write the file:", Exact},
    {"Δεν ήταν δυνατή η ολοκλήρωση του PDF:", "Could not finish the PDF:", Exact},
    {"Δεν δόθηκε αρχείο ή φάκελος.", "No file or folder was given.", Exact},
    {"Το αρχείο ή ο φάκελος δεν υπάρχει:", "The file or folder does not exist:", Exact},
    {"Το σύστημα δεν έχει αρκετή μνήμη.", "The system is out of memory.", Exact},
    {"Δεν επιτρέπεται η πρόσβαση.", "Access was denied.", Exact},
    {"Κανένα πρόγραμμα δεν είναι ορισμένο για την εκτύπωση αυτού του τύπου αρχείου.", "No program is associated with printing this type of file.", Exact},
    {"Το αρχείο χρησιμοποιείται από άλλο πρόγραμμα.", "The file is in use by another program.", Exact},
    {"Η εκτύπωση απέτυχε (κωδικός", "The print action failed (code", Exact},
    {"Δεν έχει οριστεί πρόγραμμα περιήγησης για διευθύνσεις ιστού.", "No web browser is registered for web addresses.", Exact},
    {"Δεν υπάρχει πρόγραμμα για να ανοίξει αυτό το αρχείο ή ο φάκελος:", "The desktop has no program to open this file or folder:", Exact},
    {"Δεν ήταν δυνατή η εκκίνηση του προγράμματος.", "The program could not be started.", Exact},
    {"Δεν ήταν δυνατό να ανοίξει το πρόγραμμα περιήγησης για:", "The web browser could not be opened for:", Exact},
    {"Δεν ήταν δυνατή η εκκίνηση του προγράμματος περιήγησης:", "The web browser could not be started:", Exact},
    {"Δεν δόθηκε διεύθυνση ιστού.", "No web address was given.", Exact},
    {"Δεν είναι διεύθυνση ιστού:", "Not a web address:", Exact},
    {"Αυτό το σύστημα δεν έχει ενέργεια εκτύπωσης για αρχεία.", "This system has no print action for files.", Exact},

    // Bank statement matching window and its CSV column mapping
    {"Κίνηση Τράπεζας", "Bank Statement", Exact},
    {"Αντιστοίχιση κίνησης λογαριασμού", "Bank statement matching", Exact},
    {"Αντιστοίχιση στηλών CSV", "CSV column mapping", Exact},
    {"Άνοιξε το αρχείο κινήσεων που κατέβασες από την τράπεζα (CSV, OFX/QFX ή camt XML). Κάθε πίστωση συγκρίνεται με τους απλήρωτους μήνες των συμφωνητικών· έλεγξε τις προτάσεις, άλλαξε ή παράλειψε όσες δεν ισχύουν και καταχώρησε τις αποδεκτές ως πληρωμές με έμβασμα.", "Open the statement file you downloaded from your bank (CSV, OFX/QFX or camt XML). Every credit is compared with the unpaid months of the contracts; check the proposals, change or skip those that do not apply, and record the accepted ones as bank transfer payments.", Exact},
    {"Άνοιγμα αρχείου…", "Open file…", Exact},
    {"Κανένα αρχείο", "No file", Exact},
    {"Στήλες CSV…", "CSV columns…", Exact},
    {"Γρ.", "Line", Exact},
    {"Κείμενο", "Text", Exact},
    {"Πρόταση", "Proposal", Exact},
    {"Μήνες", "Months", Exact},
    {"Αιτίες", "Reasons", Exact},
    {"Απόφαση", "Decision", Exact},
    {"Επίλεξε μια γραμμή του πίνακα.", "Select a line of the table.", Exact},
    {"π.χ. 12/2026=450,00; 01/2027=450,00", "e.g. 12/2026=450,00; 01/2027=450,00", Exact},
    {"Μήνες (ΜΜ/ΕΕΕΕ=ποσό)", "Months (MM/YYYY=amount)", Exact},
    {"Αποδοχή", "Accept", Exact},
    {"Αποδοχή με αλλαγή", "Accept with change", Exact},
    {"Παράλειψη", "Skip", Exact},
    {"Αποδοχή όλων των βέβαιων", "Accept all certain", Exact},
    {"Καταχώρηση αποδεκτών", "Record accepted", Exact},
    {"Άνοιγμα αρχείου κινήσεων", "Open statement file", Exact},
    {"Κινήσεις τράπεζας", "Bank statements", Exact},
    {"Για αρχείο CSV όρισε πρώτα ποια στήλη έχει την ημερομηνία, το ποσό και την περιγραφή (κουμπί «Στήλες CSV…»).", "For a CSV file, first set which column holds the date, the amount and the description (button “CSV columns…”).", Exact},
    {"Το αρχείο δεν διαβάζεται", "The file cannot be read", Exact},
    {"γραμμή", "line", Exact},
    {"Γραμμές", "Lines", Exact},
    {"Αποδεκτές", "Accepted", Exact},
    {"Εκκρεμούν", "Open", Exact},
    {"Ήδη καταχωρημένες", "Already recorded", Exact},
    {"Γραμμή", "Line", Exact},
    {"Η γραμμή δεν έχει πρόταση· διάλεξε συμφωνητικό και μήνες.", "The line has no proposal; choose a contract and months.", Exact},
    {"Δεν υπάρχουν αποδεκτές γραμμές για καταχώρηση.", "There are no accepted lines to record.", Exact},
    {"Κινήσεις που θα καταχωρηθούν ως πληρωμές:", "Statement lines to be recorded as payments:", Exact},
    {"Συνέχεια;", "Continue?", Exact},
    {"Δεν καταχωρήθηκε καμία πληρωμή.", "No payment was recorded.", Exact},
    {"Καταχωρήθηκαν κινήσεις:", "Statement lines recorded:", Exact},
    {"πληρωμές:", "payments:", Exact},
    {"Βέβαιη", "Certain", Exact},
    {"Πιθανή", "Likely", Exact},
    {"Ενδεχόμενη", "Possible", Exact},
    {"Καμία", "None", Exact},
    {"Εξαιρείται", "Excluded", Exact},
    {"Παραλείπεται", "Skipped", Exact},
    {"Εκκρεμεί", "Open", Exact},
    {"Αποδεκτή", "Accepted", Exact},
    {"Καταχωρημένη", "Recorded", Exact},
    {"αριθμός συμφωνητικού", "contract number", Exact},
    {"κωδικός ακινήτου", "property code", Exact},
    {"όνομα ενοικιαστή", "tenant name", Exact},
    {"μέρος ονόματος", "part of the name", Exact},
    {"επωνυμία εταιρείας", "company name", Exact},
    {"όνομα εντολέα", "payer name", Exact},
    {"γνωστή αιτιολογία", "known reference", Exact},
    {"γνωστό IBAN εντολέα", "known payer IBAN", Exact},
    {"ακριβές ποσό", "exact amount", Exact},
    {"ποσό διαδοχικών μηνών", "amount of consecutive months", Exact},
    {"μερική πληρωμή", "partial payment", Exact},
    {"ποσό σε περισσότερους μήνες", "amount over several months", Exact},
    {"ίδιο ποσό σε άλλα συμφωνητικά", "same amount on other contracts", Exact},
    {"χωρίς οφειλή, επόμενος μήνας", "nothing owed, next month", Exact},
    {"χρέωση, όχι ενοίκιο", "debit, not a rent", Exact},
    {"άλλο νόμισμα", "other currency", Exact},
    {"καταχωρήθηκε από προηγούμενο αρχείο", "recorded from an earlier file", Exact},
    {"Κάθε ποσό μήνα πρέπει να είναι θετικός αριθμός.", "Each month's amount must be a positive number.", Exact},
    {"Ο ίδιος μήνας δόθηκε δύο φορές.", "The same month was given twice.", Exact},
    {"Δώσε τουλάχιστον έναν μήνα.", "Give at least one month.", Exact},
    {"Τα ποσά των μηνών πρέπει να δίνουν ακριβώς το ποσό της κίνησης.", "The months' amounts must add up exactly to the amount of the statement line.", Exact},
    {"Γράψε κάθε στήλη με την επικεφαλίδα της όπως είναι στο αρχείο ή με τον αριθμό της (1 η πρώτη). Δώσε είτε στήλη ποσού με πρόσημο είτε στήλες πίστωσης και χρέωσης.", "Write each column with its heading as it is in the file, or with its number (1 for the first). Give either a signed amount column or credit and debit columns.", Exact},
    {"Όνομα (π.χ. η τράπεζα)", "Name (e.g. the bank)", Exact},
    {"Στήλη ημερομηνίας", "Date column", Exact},
    {"Στήλη περιγραφής", "Description column", Exact},
    {"Στήλη ποσού (με πρόσημο)", "Amount column (signed)", Exact},
    {"Στήλη πίστωσης", "Credit column", Exact},
    {"Στήλη χρέωσης", "Debit column", Exact},
    {"Στήλη αιτιολογίας/αναφοράς", "Reference column", Exact},
    {"Στήλη υπολοίπου", "Balance column", Exact},
    {"Στήλη νομίσματος", "Currency column", Exact},
    {"Στήλη ονόματος εντολέα", "Payer name column", Exact},
    {"Στήλη IBAN εντολέα", "Payer IBAN column", Exact},
    {"Λογαριασμός (IBAN)", "Account (IBAN)", Exact},
    {"Αυτόματα", "Automatic", Exact},
    {"Κόμμα (1.234,56)", "Comma (1.234,56)", Exact},
    {"Τελεία (1,234.56)", "Point (1,234.56)", Exact},
    {"ΗΗ/ΜΜ/ΕΕΕΕ", "DD/MM/YYYY", Exact},
    {"ΜΜ/ΗΗ/ΕΕΕΕ", "MM/DD/YYYY", Exact},
    {"ΕΕΕΕ-ΜΜ-ΗΗ", "YYYY-MM-DD", Exact},
    {"Διαχωριστικό", "Separator", Exact},
    {"Υποδιαστολή", "Decimal mark", Exact},
    {"Μορφή ημερομηνίας", "Date format", Exact},
    {"Κωδικοποίηση", "Encoding", Exact},
    {"Γραμμές πριν τον πίνακα", "Lines before the table", Exact},
    {"Άκυρο", "Cancel", Exact},
    {"Δώσε ένα όνομα στην αντιστοίχιση.", "Give the mapping a name.", Exact},
    {"Γράψε τη στήλη της ημερομηνίας.", "Write the date column.", Exact},
    {"Γράψε τη στήλη του ποσού ή της πίστωσης.", "Write the amount or the credit column.", Exact},


};
// clang-format on

}  // namespace

std::span<const TranslationRow> added_translation_rows() { return ADDED_ROWS; }
