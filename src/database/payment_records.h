#pragma once
// The plain records that the payment store reads and the payment rules
// compute with. They live beside the store so that reading a payment needs
// nothing above the data layer; the rules (core/payment_rules.h) build on them.
#include <QString>

// The parts of a contract's line as read from the database.
struct ContractChoiceSource {
    qint64 id = 0;
    QString start_date;
    QString end_date;
    QString property_code;
    QString property_address;
    QString tenant_name;
    QString company_name;
};

// A stored payment joined with its contract's property and tenant.
struct PaymentRecord {
    qint64 id = 0;
    qint64 contract_id = 0;
    QString payment_month;
    QString payment_date;
    double amount = 0.0;
    QString payment_method;  // stored code
    QString payment_type;    // "rent" or "deposit"
    QString reference_number;
    QString notes;
    QString property_code;
    QString property_address;
    QString tenant_name;
    QString company_name;
};

// The three figures of the summary cards.
struct PaymentSummary {
    qint64 count = 0;
    double total = 0.0;
    double current_month_total = 0.0;
};
