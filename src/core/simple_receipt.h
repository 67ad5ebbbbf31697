#pragma once
// What a simple receipt says: the owner's details, the reference, the rows
// and the fixed texts in the receipt's language. A simple receipt is a
// one-page PDF for a sum a tenant paid outside the rent (an electricity or
// common-charges recharge); it is not linked to any payment and nothing is
// stored about it. The PDF itself is laid out in app/simple_receipt_pdf.h.
//
// Receipts are handed to tenants, so their texts are chosen here by the
// interface language (English for "en", Greek otherwise) and never pass
// through the interface translation.
#include <SQLiteCpp/SQLiteCpp.h>

#include <QDateTime>
#include <QList>
#include <QString>
#include <vector>

struct OwnerReceiptInfo {
    QString name;
    QString tax_number;
    QString address;
};

// The owner's name, tax number and address from the settings; each empty
// when not set.
OwnerReceiptInfo get_owner_receipt_info();

// The tax number and the address, those that are not empty, joined by " — ".
QString owner_subtitle(const OwnerReceiptInfo& owner);

// Money on receipts is receipt_money() of database/money.h.

// "RC-" and the local time of making as YYYYMMDDHHMMSS; a number above 1
// adds "-2", "-3" ... for a receipt whose reference is already taken.
QString simple_receipt_reference(const QDateTime& made_at, int number = 1);

// The fixed texts of a simple receipt in one language.
struct SimpleReceiptTexts {
    QString title;
    QString reference_label;
    QString date_label;
    QString received_from_label;
    QString property_label;
    QString description_label;
    QString notes_label;
    QString amount_label;
    QString signature_label;
};
// English for "en", Greek for anything else.
const SimpleReceiptTexts& simple_receipt_texts(const QString& language);

struct SimpleReceiptContent {
    QString reference;
    QString receipt_date;    // as typed, not checked
    QString tenant_name;     // received from
    QString property_label;  // empty: no property row
    QString description;
    QString notes;
};

struct ReceiptRow {
    QString label;
    QString value;
    bool operator==(const ReceiptRow&) const = default;
};

// The rows in print order: reference, date, received from ("—" when empty),
// property (only when given), description ("—" when empty), notes ("—" when
// empty).
QList<ReceiptRow> simple_receipt_rows(const SimpleReceiptContent& content, const SimpleReceiptTexts& texts);

// A contract as the receipts page offers it.
struct ReceiptContractChoice {
    qint64 id = 0;
    QString property_label;  // "{code} - {address}", trimmed of spaces and hyphens
    QString tenant;          // full name, then " - {company}" when there is one
    QString text() const;    // "#{id} | {property label} | {tenant}"
};

// Every contract with its property and tenant, newest (highest id) first.
std::vector<ReceiptContractChoice> load_receipt_contract_choices(SQLite::Database& db);
