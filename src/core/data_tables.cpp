/*
 * Describes the tables an export or import file can hold, as one constant list built on first use.
 * Two lookups search that list, by kind and by file code, and both hand out entries of the same
 * list, so a reference or pointer from either stays usable while the program runs. A separate test
 * says which kinds may come back in through an import. Nothing here touches the database: the
 * entries are plain descriptions that a reader or writer of files follows.
 */
#include "core/data_tables.h"

namespace {
using T = ValueType;

// The order of the tables is the sheet order and the order inside each is the column order, so
// moving an entry changes the layout of exported files. The codes identify columns when a file is
// read back, while the Greek headings are only for display. A code need be unique only within its
// own table: "notes" and "property_code" occur in several. Rent periods and charges carry no id of
// their own and start with contract_id.
std::vector<RecordTable> make_tables() {
    return {
        {DataKind::Properties, "properties", "Ακίνητα",
         {{"id", "Α/Α", T::Integer},
          {"code", "Κωδικός", T::Text},
          {"property_type", "Τύπος", T::Text},
          {"address", "Διεύθυνση", T::Text},
          {"floor", "Όροφος", T::Text},
          {"square_meters", "Τετραγωνικά μέτρα", T::Number},
          {"status", "Κατάσταση", T::Text},
          {"atak_code", "ΑΤΑΚ", T::Text},
          {"kaek_code", "ΚΑΕΚ", T::Text},
          {"energy_certificate_class", "Κλάση ΠΕΑ", T::Text},
          {"energy_certificate_issue_date", "Έκδοση ΠΕΑ", T::Date},
          {"energy_certificate_expiry_date", "Λήξη ΠΕΑ", T::Date},
          {"energy_certificate_path", "Αρχείο ΠΕΑ", T::Text},
          {"notes", "Σημειώσεις", T::Text}}},
        {DataKind::Tenants, "tenants", "Ενοικιαστές",
         {{"id", "Α/Α", T::Integer},
          {"full_name", "Ονοματεπώνυμο", T::Text},
          {"company_name", "Εταιρεία", T::Text},
          {"tax_number", "ΑΦΜ", T::Text},
          {"phone", "Τηλέφωνο", T::Text},
          {"email", "Email", T::Text},
          {"address", "Διεύθυνση", T::Text},
          {"notes", "Σημειώσεις", T::Text}}},
        {DataKind::Contracts, "contracts", "Συμβόλαια",
         {{"id", "Α/Α", T::Integer},
          {"property_id", "Α/Α ακινήτου", T::Integer},
          {"property_code", "Ακίνητο", T::Text},
          {"tenant_id", "Α/Α ενοικιαστή", T::Integer},
          {"tenant_name", "Ενοικιαστής", T::Text},
          {"start_date", "Έναρξη", T::Date},
          {"end_date", "Λήξη", T::Date},
          {"monthly_rent", "Μίσθωμα", T::Money},
          {"deposit", "Εγγύηση", T::Money},
          {"deposit_months", "Μήνες εγγύησης", T::Number},
          {"deposit_paid", "Εγγύηση που δόθηκε", T::Money},
          {"deposit_adjusts_with_rent", "Η εγγύηση αναπροσαρμόζεται", T::Integer},
          {"increase_type", "Τύπος αύξησης", T::Text},
          {"increase_value", "Τιμή αύξησης", T::Number},
          {"increase_frequency_months", "Συχνότητα αύξησης (μήνες)", T::Integer},
          {"first_increase_date", "Πρώτη αύξηση", T::Date},
          {"digital_duty_enabled", "Ψηφιακό τέλος", T::Integer},
          {"digital_duty_rate", "Συντελεστής τέλους", T::Number},
          {"attachment_path", "Συνημμένο", T::Text},
          {"notes", "Σημειώσεις", T::Text}}},
        {DataKind::RentPeriods, "rent_periods", "Περίοδοι μισθώματος",
         {{"contract_id", "Α/Α συμβολαίου", T::Integer},
          {"period_number", "Περίοδος", T::Integer},
          {"start_date", "Έναρξη", T::Date},
          {"end_date", "Λήξη", T::Date},
          {"monthly_rent", "Μίσθωμα", T::Money}}},
        {DataKind::Payments, "payments", "Πληρωμές",
         {{"id", "Α/Α", T::Integer},
          {"contract_id", "Α/Α συμβολαίου", T::Integer},
          {"property_code", "Ακίνητο", T::Text},
          {"tenant_name", "Ενοικιαστής", T::Text},
          {"payment_date", "Ημερομηνία", T::Date},
          {"payment_month", "Μήνας", T::Month},
          {"amount", "Ποσό", T::Money},
          {"payment_type", "Είδος πληρωμής", T::Text},
          {"payment_method", "Τρόπος πληρωμής", T::Text},
          {"reference_number", "Αριθμός αναφοράς", T::Text},
          {"notes", "Σημειώσεις", T::Text}}},
        {DataKind::Expenses, "expenses", "Έξοδα",
         {{"id", "Α/Α", T::Integer},
          {"property_id", "Α/Α ακινήτου", T::Integer},
          {"property_code", "Ακίνητο", T::Text},
          {"expense_date", "Ημερομηνία", T::Date},
          {"category", "Κατηγορία", T::Text},
          {"amount", "Ποσό", T::Money},
          {"notes", "Σημειώσεις", T::Text}}},
        {DataKind::BankLinks, "bank_links", "Τραπεζικοί σύνδεσμοι",
         {{"id", "Α/Α", T::Integer}, {"name", "Όνομα τράπεζας", T::Text}, {"url", "Σύνδεσμος (URL)", T::Text}}},
        {DataKind::Charges, "charges", "Χρεώσεις",
         {{"contract_id", "Α/Α συμβολαίου", T::Integer},
          {"property_code", "Ακίνητο", T::Text},
          {"tenant_name", "Ενοικιαστής", T::Text},
          {"month", "Μήνας", T::Month},
          {"base_rent", "Βασικό μίσθωμα", T::Money},
          {"increase_amount", "Αύξηση", T::Money},
          {"digital_duty", "Ψηφιακό τέλος", T::Money},
          {"total", "Σύνολο", T::Money},
          {"paid", "Πληρώθηκε", T::Money},
          {"balance", "Υπόλοιπο", T::Money}}},
    };
}
}  // namespace

// Returns the one shared list, not a copy.
const std::vector<RecordTable>& data_tables() {
    // Built at the first call and kept for the life of the program. C++ guarantees that a local
    // static is initialised once even when threads arrive together, which matters because an
    // import may run off the interface thread.
    static const std::vector<RecordTable> tables = make_tables();
    return tables;
}

// A linear search by kind; with eight entries an index would gain nothing.
const RecordTable& data_table(DataKind kind) {
    for (const RecordTable& t : data_tables())
        if (t.kind == kind) return t;
    // Each value of DataKind has an entry, so this line is reached only by a number cast from
    // outside the enum, or by a new kind added without its table. The caller then gets the
    // properties table, because a reference cannot be empty.
    return data_tables().front();
}

// The comparison is exact and case-sensitive: "payments" finds its table, "Payments" does not. The
// pointer refers into the shared list, so the caller must not delete it.
const RecordTable* data_table_by_code(const QString& code) {
    for (const RecordTable& t : data_tables())
        if (code == QLatin1String(t.code)) return &t;
    // An unknown or empty code ends here, so callers have to test the result before using it.
    return nullptr;
}

// Written as exclusions: a kind added to the enum counts as importable until it is named here.
// Today six of the eight kinds pass.
bool importable_kind(DataKind kind) {
    return kind != DataKind::BankLinks && kind != DataKind::Charges;
}
