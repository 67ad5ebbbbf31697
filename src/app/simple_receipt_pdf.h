#pragma once
// The simple receipt as a one-page A4 PDF: the owner's name and details at
// the top, the title, the time of making, the rows, the amount in a box and
// a line to sign on. Its texts follow the interface language (see
// core/simple_receipt.h); every text is printed as plain text.
#include <QString>

struct SimpleReceiptRequest {
    QString description{};
    double amount = 0.0;
    QString receipt_date{};    // printed as given
    QString tenant_name{};     // "received from"
    QString property_label{};  // empty: the property row is left out
    QString notes{};
    // Where to write. Empty: "receipt_{reference}.pdf" in the Receipts
    // folder, never over an earlier receipt: when that name is taken the
    // reference and the name get "-2", "-3" ... A given path is written as
    // given (its folder is made when missing).
    QString destination{};
};

struct DocumentResult {
    QString path;    // the written file, absolute; empty on failure
    QString error;   // the reason (the system's text where it has one); empty on success
    QString reference;
    explicit operator bool() const { return error.isEmpty(); }
};

// Builds the receipt, e.g.
//   build_simple_receipt_pdf({.description = "Electricity", .amount = 45.8,
//                             .receipt_date = "01/03/2026", .tenant_name = "..."});
DocumentResult build_simple_receipt_pdf(const SimpleReceiptRequest& request);
