#pragma once
// The move-out settlement as a PDF for the tenant: the owner's details, the
// tenant, the property and the period, the deposit's movements (those
// recorded and those of this settlement), the open months, the result and
// two signature lines. Its texts follow the interface language; typed data
// prints exactly as typed.
#include "app/simple_receipt_pdf.h"
#include "core/deposit_ledger.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

struct SettlementPdfRequest {
    SettlementParties parties;
    DepositLedger ledger;   // as recorded before this settlement
    Settlement settlement;  // computed with this settlement's deductions
    QDate date;             // the settlement's date
    std::vector<SettlementDeduction> deductions;  // entered for this settlement
    bool cover_rent = false;                      // the deposit pays the open months
    std::optional<SettlementRefund> refund;
    // Where to write. Empty: "settlement_{contract id}_{YYYYMMDD}.pdf" in the
    // Receipts folder, never over an earlier file: a taken name gets "-2",
    // "-3" ... A given path is written as given.
    QString destination;
};

// The written file in `path`, or the reason in `error`.
DocumentResult build_settlement_pdf(const SettlementPdfRequest& request);
