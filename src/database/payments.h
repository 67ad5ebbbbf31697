#pragma once
// Reading and writing payment rows. Every function works on the connection
// it is given; the writers run inside the caller's transaction. Database
// errors come back as SQLite::Exception.
#include "database/payment_records.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

// The values a payment is written with.
struct PaymentValues {
    qint64 contract_id = 0;
    QString payment_month;
    QString payment_date;
    double amount = 0.0;
    QString payment_method;  // stored code
    QString reference_number;
    QString notes;
    QString payment_type = QStringLiteral("rent");  // only new rows take it
};

// Every contract with its property and tenant, newest (highest id) first.
std::vector<ContractChoiceSource> load_contract_choice_sources(SQLite::Database& db);

// Every payment with its contract's property and tenant, newest first. A
// payment whose contract, property or tenant is gone keeps empty texts.
std::vector<PaymentRecord> load_payment_records(SQLite::Database& db);
// The same for the payments whose id lies from `from_id` to `to_id`
// (included): the list read in parts, side by side, on a large portfolio.
std::vector<PaymentRecord> load_payment_records(SQLite::Database& db, qint64 from_id, qint64 to_id);
// The same, read in as many parts as the caller likes: the property and
// tenant texts are read once, when the reader is made, and shared by the
// payments of every part.
class PaymentRecordReader {
public:
    // `with_notes` false leaves every record's reference number and notes
    // empty, unread: the payments list shows neither.
    explicit PaymentRecordReader(SQLite::Database& db, bool with_notes = true);
    // The payments from `from_id` to `to_id`, newest first; with `at_most`,
    // only the newest that many (the next slice then ends below the last id
    // read: slices by count, whatever gaps the ids have).
    std::vector<PaymentRecord> read(qint64 from_id, qint64 to_id, std::optional<int> at_most = std::nullopt);
    // The same into `records` (emptied first): slices read one after another
    // reuse its room instead of taking new memory for each.
    void read_into(std::vector<PaymentRecord>& records, qint64 from_id, qint64 to_id,
                   std::optional<int> at_most = std::nullopt);

private:
    struct Parties {
        QString code, address, tenant, company;
    };
    SQLite::Database& db_;
    bool with_notes_;
    QHash<qint64, Parties> parties_;
};
// The lowest and the highest payment id; nothing when there is no payment.
std::optional<std::pair<qint64, qint64>> payment_id_span(SQLite::Database& db);
// How many payments have an id from `from_id` to `to_id` (included).
qint64 count_payments(SQLite::Database& db, qint64 from_id, qint64 to_id);
// How many ids lie from `from_id` to `to_id` (0 when `to_id` is before
// `from_id`), for any two ids: the difference of two far-apart ids would
// overflow (every id: 2^64, given as the largest quint64).
quint64 id_count(qint64 from_id, qint64 to_id);
std::optional<PaymentRecord> load_payment_record(SQLite::Database& db, qint64 payment_id);

// The payments of the given contracts (a tenancy's chain), in id order,
// without the property and tenant texts.
std::vector<PaymentRecord> load_contracts_payments(SQLite::Database& db, const std::vector<qint64>& contract_ids);

// The payments of one contract for the month `month` names, in id order:
// every payment whose stored month text reads as that month.
std::vector<PaymentRecord> load_month_payments(SQLite::Database& db, qint64 contract_id, const QString& month);
// Paid total and count per month of one contract (keyed MM/YYYY, as the
// month totals of payment_totals.h), both payment types.
QHash<QString, std::pair<double, int>> load_contract_month_totals(SQLite::Database& db, qint64 contract_id);
// The months (MM/YYYY) that hold any payment of the contract; a month text
// that cannot be read names none.
QSet<QString> load_paid_months(SQLite::Database& db, qint64 contract_id);

// Count and sum of all payments, and the sum of those for the month
// `current_month` names.
PaymentSummary load_payment_summary(SQLite::Database& db, const QString& current_month);

qint64 add_payment(SQLite::Database& db, const PaymentValues& values);
// Changes the form's seven fields; the payment type stays as stored. False
// when the payment is gone.
bool update_payment(SQLite::Database& db, qint64 payment_id, const PaymentValues& values);
// Whether a row was deleted.
bool remove_payment(SQLite::Database& db, qint64 payment_id);
