// Rows added after the first table, for interface texts that it lacked.
// Each page keeps its rows in its own group below; the same rules as the
// first table hold (keys exactly as the pages write them).
#include "core/translation_table.h"

namespace {

// An enum class keeps its names inside its own scope, so this constant lets a row end in plain
// Exact instead of TranslationRowKind::Exact. It has to stand above ADDED_ROWS, which uses it, and
// it has to be constexpr because that array is constexpr too: a value known only at run time would
// not compile there. The unnamed namespace keeps the short name private to this source file, so
// another table file can define its own Exact without a clash when the program is linked.
constexpr auto Exact = TranslationRowKind::Exact;
// The kind for a row whose Greek is a piece of a longer text rather than the whole of it. One row
// below uses it: "μήνες εκτός συμβολαίου δεν θα καταχωρηθούν." has no number in front, so the one
// row can serve a text that begins with 3 as well as one that begins with 12. The singular "1
// μήνας εκτός συμβολαίου δεν θα καταχωρηθεί." has a fixed number and is therefore a complete text,
// listed as Exact. The maybe_unused attribute keeps the compiler from warning about an unused
// constant if the table holds no row of this kind.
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
    {"Θα δημιουργηθεί 1 πληρωμή. Συνέχεια;", "1 payment will be created. Continue?", Exact},
    {"Καταχωρήθηκε 1 πληρωμή.", "Recorded 1 payment.", Exact},
    {"1 μήνας εκτός συμβολαίου δεν θα καταχωρηθεί.", "1 month outside the contract will not be recorded.", Exact},
    {"μήνες εκτός συμβολαίου δεν θα καταχωρηθούν.", "months outside the contract will not be recorded.", Phrase},
    {"Το εύρος μηνών δεν μπορεί να ξεπερνά τα 10 έτη (120 μήνες).", "The month range cannot exceed 10 years (120 months).", Exact},
    {"Δεν υπάρχει κάτι να καταχωρηθεί — οι μήνες του εύρους έχουν ήδη πληρωμή ή είναι εκτός συμβολαίου.", "There is nothing to record — the months of the range already have a payment or are outside the contract.", Exact},


    // Dashboard, reminders page and expiry notices
    {"%1 από %2 ακίνητα", "%1 of %2 properties", Exact},
    {"ανανεώθηκε", "renewed", Exact},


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

    // Deposit ledger, settlement window and PDF, ended tenancies on the reminders page
    {"PDF εκκαθάρισης", "Settlement PDF", Exact},
    {"Άγνωστη αιτία παρακράτησης.", "Unknown deduction reason.", Exact},
    {"Άγνωστη κίνηση εγγύησης.", "Unknown deposit movement.", Exact},
    {"ΑΦΜ:", "Tax number:", Exact},
    {"Αιτία", "Reason", Exact},
    {"Ανοικτοί μήνες", "Open months", Exact},
    {"Απλήρωτο ενοίκιο", "Unpaid rent", Exact},
    {"Αποτέλεσμα", "Result", Exact},
    {"Αρχείο…", "File…", Exact},
    {"Δεν υπάρχει τίποτα για καταχώρηση.", "There is nothing to record.", Exact},
    {"Δεν υπάρχουν ανοικτοί μήνες.", "There are no open months.", Exact},
    {"Εγγύηση σε κατοχή", "Deposit held", Exact},
    {"Εγγύηση σε κατοχή:", "Deposit held:", Exact},
    {"Εκκαθάριση εγγύησης", "Deposit settlement", Exact},
    {"Εκκαθάριση", "Settlement", Exact},
    {"Επίλεξε πρώτα μια μίσθωση από τη λίστα.", "Select a tenancy from the list first.", Exact},
    {"Επιβεβαίωση εκκαθάρισης", "Confirm settlement", Exact},
    {"Επισκευές", "Repairs", Exact},
    {"Επιστράφηκε", "Refunded", Exact},
    {"Επιστρέφεται στον ενοικιαστή", "Refund due to the tenant", Exact},
    {"Επιστρέφεται στον ενοικιαστή:", "Refund due to the tenant:", Exact},
    {"Επιστροφές:", "Refunds:", Exact},
    {"Επιστροφή εγγύησης", "Deposit refund", Exact},
    {"Η εγγύηση καλύπτει τους ανοικτούς μήνες (καταχωρούνται ως χρήση εγγύησης)", "The deposit covers the open months (recorded as deposit use)", Exact},
    {"Η εγγύηση σε κατοχή θα γίνει αρνητική:", "The deposit held will become negative:", Exact},
    {"Η εκκαθάριση καταχωρήθηκε. Να δημιουργηθεί το PDF της εκκαθάρισης για τον ενοικιαστή;", "The settlement was recorded. Create the settlement PDF for the tenant?", Exact},
    {"Η επιστροφή της εγγύησης έχει ήδη καταχωρηθεί.", "The deposit refund has already been recorded.", Exact},
    {"Η ημερομηνία πρέπει να είναι ΗΗ/ΜΜ/ΕΕΕΕ.", "The date must be DD/MM/YYYY.", Exact},
    {"Ημερομηνία:", "Date:", Exact},
    {"Κάλυψη από εγγύηση (εκκαθάριση)", "Covered by the deposit (settlement)", Exact},
    {"Κίνηση", "Movement", Exact},
    {"Καθαρισμός", "Cleaning", Exact},
    {"Καταβλήθηκε:", "Received:", Exact},
    {"Καταβολή εγγύησης", "Deposit received", Exact},
    {"Καταχώρηση επιστροφής", "Record refund", Exact},
    {"Καταχώρηση συμπλήρωσης", "Record top-up", Exact},
    {"Κινήσεις εγγύησης", "Deposit movements", Exact},
    {"Κινήσεις", "Movements", Exact},
    {"Κλείσιμο", "Close", Exact},
    {"Ληγμένες μισθώσεις προς εκκαθάριση", "Ended tenancies to settle", Exact},
    {"Λογαριασμοί κοινής ωφέλειας", "Utilities", Exact},
    {"Μη έγκυρη ημερομηνία.", "Invalid date.", Exact},
    {"Να καταχωρηθεί η εκκαθάριση;", "Record the settlement?", Exact},
    {"Ο εκμισθωτής", "The landlord", Exact},
    {"Ο ενοικιαστής", "The tenant", Exact},
    {"Οι κινήσεις ξεπερνούν την εγγύηση: ο ενοικιαστής οφείλει", "The movements exceed the deposit: the tenant owes", Exact},
    {"Οφείλει ακόμα ο ενοικιαστής", "Amount still owed by the tenant", Exact},
    {"Οφείλει ακόμα ο ενοικιαστής:", "Amount still owed by the tenant:", Exact},
    {"Οφειλόμενο ενοίκιο", "Rent owed", Exact},
    {"Οφειλόμενο ενοίκιο:", "Rent owed:", Exact},
    {"Παρακράτηση", "Deduction", Exact},
    {"Παρακρατήσεις", "Deductions", Exact},
    {"Παρακρατήσεις:", "Deductions:", Exact},
    {"Περίοδος μίσθωσης", "Tenancy period", Exact},
    {"Σημειώσεις", "Notes", Exact},
    {"Στοιχεία", "Details", Exact},
    {"Συμπλήρωση εγγύησης", "Deposit top-up", Exact},
    {"Συμπληρώσεις:", "Top-ups:", Exact},
    {"Συνημμένο παρακράτησης", "Deduction attachment", Exact},
    {"Το ποσό της επιστροφής πρέπει να είναι μεγαλύτερο από μηδέν.", "The refund amount must be greater than zero.", Exact},
    {"Το συμβόλαιο δεν υπάρχει πλέον.", "The contract no longer exists.", Exact},
    {"Το συμφωνητικό δεν έχει λήξει ακόμα.", "The contract has not ended yet.", Exact},
    {"Χρήσεις:", "Uses:", Exact},
    {"Χρήση για ενοίκιο", "Used for rent", Exact},
    {"Η εκκαθάριση γίνεται όταν το συμφωνητικό έχει λήξει ή λήγει μέσα σε 60 ημέρες.", "A tenancy is settled once its contract has ended or ends within 60 days.", Exact},


    // Tenant statement window, its files and the batch of statements
    {"Καρτέλα ενοικιαστή", "Tenant statement", Exact},
    {"Καρτέλα", "Statement", Exact},
    {"Από μήνα", "From month", Exact},
    {"Έως μήνα", "To month", Exact},
    {"Όλη η μίσθωση (και οι ανανεώσεις)", "Whole tenancy (with its renewals)", Exact},
    {"Εμφάνιση", "Show", Exact},
    {"Εξαγωγή PDF", "Export PDF", Exact},
    {"Εξαγωγή Excel", "Export Excel", Exact},
    {"Υπόλοιπο έναρξης", "Opening balance", Exact},
    {"Χρεώσεις", "Charges", Exact},
    {"Πληρώθηκε", "Paid", Exact},
    {"Υπόλοιπο λήξης", "Closing balance", Exact},
    {"Υπόλοιπο μήνα", "Month balance", Exact},
    {"Τρέχον υπόλοιπο", "Running balance", Exact},
    {"Εγγύηση που κρατείται", "Deposit held", Exact},
    {"εκτός συμφωνητικού", "outside the contract", Exact},
    {"Πληρωμές με μήνα που δεν διαβάζεται (δεν μετρούν στο υπόλοιπο)", "Payments with an unreadable month (not counted in the balance)", Exact},
    {"Καρτέλες όλων των μισθώσεων με υπόλοιπο πάνω από", "Statements of every tenancy with a balance above", Exact},
    {"Δημιουργία PDF σε φάκελο", "Create PDFs in a folder", Exact},
    {"Ακύρωση", "Cancel", Exact},
    {"Φάκελος για τις καρτέλες", "Folder for the statements", Exact},
    {"Οι μήνες γράφονται ΜΜ/ΕΕΕΕ.", "Months are written MM/YYYY.", Exact},
    {"Ο πρώτος μήνας είναι μετά τον τελευταίο.", "The first month comes after the last one.", Exact},
    {"Το συμφωνητικό δεν υπάρχει πια.", "The contract no longer exists.", Exact},
    {"Το ποσό δεν είναι αριθμός.", "The amount is not a number.", Exact},
    {"%1 καρτέλες γράφτηκαν στον φάκελο:", "%1 statements were written to the folder:", Exact},
    {"Ακυρώθηκε: καμία καρτέλα δεν γράφτηκε στον φάκελο.", "Cancelled: no statement was written to the folder.", Exact},
    {"Οι καρτέλες σταμάτησαν (%1 από %2 ήταν έτοιμες).", "The statements stopped (%1 of %2 were ready).", Exact},

    // Rent schedule panel of the contract form
    {"Πρόγραμμα ενοικίου", "Rent schedule", Exact},
    {"Βασικό ενοίκιο", "Base rent", Exact},
    {"Τέλος", "Duty", Exact},
    {"Σύνολο", "Total", Exact},
    {"Παλιό σύνολο", "Old total", Exact},
    {"Αλλαγή ενοικίου", "Rent change", Exact},
    {"αύξηση", "increase", Exact},
    {"προσυμφωνημένο έτος", "pre-agreed year", Exact},
    {"εκτός νέων όρων", "outside the new terms", Exact},
    {"Σύνολο συμφωνητικού (%1 μήνες): %2", "Contract total (%1 months): %2", Exact},
    {"Μεταβολή στους υπόλοιπους μήνες: %1", "Change over the remaining months: %1", Exact},
    {"Δεν υπάρχει ακόμα πρόγραμμα:", "No schedule yet:", Exact},

};
// clang-format on

}  // namespace

// The array converts to a span that carries its address and its length, so a row added to
// ADDED_ROWS is included without a count to update here. Nothing is copied: the rows and their
// string literals have static storage, so the span stays valid until the program ends, and because
// the array is constexpr it can be read even while other globals are still being initialised. Rows
// come out in the order listed, with repeated English texts left in: "Deposit held" appears for
// both "Εγγύηση σε κατοχή" and "Εγγύηση που κρατείται", so an English text alone does not identify
// one row.
std::span<const TranslationRow> added_translation_rows() { return ADDED_ROWS; }
