#pragma once
// Bank statement lines matched to the rents they pay. Every credit in the
// portfolio's currency is compared with the open months of every contract
// (charge not yet fully paid, walked the way the reminders walk them, plus
// the next month for payments in advance): by amount, by what the text says
// (contract id, property code, tenant or company name, a reference stored on
// an earlier payment), by the debtor's name and by a debtor IBAN already
// seen on a confirmed match. Each line gets one proposal with its reasons
// and a confidence; only "certain" may ever be recorded without a person
// looking at it, so "certain" needs a name or reference that points at one
// contract and an amount that fits it exactly: an amount alone never is.
//
// A pure function of one read of the data (OverviewData), the history of
// earlier matches and the day it runs on.
#include "core/bank_statement.h"
#include "database/overview_data.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

enum class MatchOutcome { Certain, Likely, Possible, None, Recorded, Skipped };

// "certain", "likely", "possible", "none", "recorded", "skipped".
QString outcome_code(MatchOutcome outcome);

// Why a proposal was made (or a line left alone). The codes are the ones
// the headless tool prints.
enum class MatchReason {
    ContractId,       // "contract_id": the text names the contract's id
    PropertyCode,     // "property_code"
    TenantName,       // "tenant_name": the tenant's full name in the text
    TenantSurname,    // "tenant_partial_name": part of the name, a rare word of it
    CompanyName,      // "company_name": the tenant's company in the text or as debtor
    DebtorName,       // "debtor_name": the debtor is the tenant
    StoredReference,  // "stored_reference": a reference of an earlier payment
    DebtorIban,       // "debtor_iban": the IBAN paid this tenant's rent before
    AmountExact,      // "amount_exact": the balance of one open month
    AmountMonths,     // "amount_months": the balances of consecutive open months
    AmountPartial,    // "amount_partial": less than the oldest open month
    AmountSpread,     // "amount_spread": more than fits; spread over the open months
    AmountShared,     // "amount_shared": other contracts owe the same amount
    NoOpenMonth,      // "no_open_month": the contract owes nothing now; the next month
    Debit,            // "debit": money out (a refund, a fee): not a rent
    OtherCurrency,    // "other_currency"
    RecordedBefore,   // "recorded_before": the same line is already recorded
};
QString reason_code(MatchReason reason);

struct MonthShare {
    QString month;  // MM/YYYY
    double amount = 0.0;
};

struct LineProposal {
    StatementLine line;
    QString fingerprint;
    MatchOutcome outcome = MatchOutcome::None;
    qint64 contract_id = 0;  // 0: none
    std::vector<MonthShare> months;
    std::vector<MatchReason> reasons;
};

// What earlier confirmed matches left behind.
struct MatchHistory {
    QSet<QString> recorded_fingerprints;
    QHash<QString, qint64> fingerprint_contract;  // recorded line -> its contract
    // A debtor IBAN and the contract it paid, once per confirmed match.
    std::vector<std::pair<QString, qint64>> debtor_ibans;
    // The reference numbers stored on payments, with their contract.
    std::vector<std::pair<QString, qint64>> payment_references;
};

struct MatchSettings {
    QDate today;
    QString currency = QStringLiteral("EUR");  // the portfolio's currency code
};

// The fingerprint of each line (account, date, amount, reference,
// description), in line order. The second line identical to an earlier one
// of the same statement is told apart by its place among them, so that
// loading an overlapping statement again finds each one once.
std::vector<QString> statement_fingerprints(const BankStatement& statement);

// One proposal per statement line, in the statement's order. Lines are
// matched oldest first, and each proposal takes its months' balances away
// before the next line is matched, so two payments of one tenant in the
// same statement go to two months.
std::vector<LineProposal> match_statement(const BankStatement& statement, const OverviewData& data,
                                          const MatchHistory& history, const MatchSettings& settings);

// The months a contract still owes up to the month after `today`'s, with
// what each still owes, oldest first (what the review window offers).
std::vector<MonthShare> open_months_of(const OverviewData& data, qint64 contract_id, const QDate& today);

// The months a person gives a line in the review window: "12/2026 01/2027"
// or with amounts, "12/2026=450,00; 01/2027=450,00" (separated by ";" or
// spaces; amounts read by the program's amount reader). Months without an
// amount share what the given amounts leave of the line: each takes what
// it still owes (from `open`), in the order typed, and the last one the
// rest. The shares must come to the line's amount to the cent, each above
// zero, no month twice. `error` (a Greek source text) says what is wrong.
struct MonthSharesResult {
    std::vector<MonthShare> months;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
MonthSharesResult read_month_shares(const QString& text, double amount, const std::vector<MonthShare>& open);
// "12/2026=450,00; 01/2027=450,00": the form read_month_shares() reads back.
QString month_shares_text(const std::vector<MonthShare>& months);
