#pragma once
// A tenant's statement: for a contract (or a whole tenancy, the chain of
// renewals with the same property and tenant) and a range of months, each
// month's charge, the payments recorded for it, the month's balance and the
// running balance, with the opening and closing balances around the range.
//
// The computation is pure: it reads the portfolio and the chain's payment
// rows that the caller loaded once. A month's paid figure is the sum of the
// payments listed under it (every payment type, in id order, as the month
// totals add them), so the figure and the rows shown below it always agree,
// whichever way the month was written ("7/2026" or "07/2026").
#include "database/charges.h"
#include "database/payment_records.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

struct StatementPayment {
    qint64 id = 0;
    qint64 contract_id = 0;
    QString stored_month;  // as stored ("7/2026", or text no month reader takes)
    QDate month;           // the month it counts for; invalid when unreadable
    QString date;
    double amount = 0.0;
    QString payment_type;
    QString method;  // stored code
    QString reference;
};

struct StatementMonth {
    qint64 contract_id = 0;
    QDate month;         // first day
    bool owed = false;   // one of the contract's months (else only paid for)
    Charge charge;       // all zero for a month the contract does not owe
    double paid = 0.0;   // every payment type, to the cent
    double balance = 0.0;  // charge - paid
    double running = 0.0;  // opening + the balances up to this month
    std::vector<StatementPayment> payments;  // in id order
};

struct StatementSummary {
    double opening = 0.0;
    double charged = 0.0;
    double paid = 0.0;
    double closing = 0.0;  // opening + charged - paid
};

struct Statement {
    std::vector<qint64> contract_ids;  // the contract, or the tenancy's contracts by start
    QDate from;
    QDate to;
    std::vector<StatementMonth> months;  // by month, then contract id
    // Payments whose month reads as no month at all: listed, never counted.
    std::vector<StatementPayment> unassigned;
    StatementSummary summary;
    // The deposit held now across the tenancy, as its deposit ledger counts
    // it (what was received and topped up, less uses, deductions and
    // refunds). Filled by the loaders; 0 from compute_statement().
    double deposit_held = 0.0;
};

// The contracts of a tenancy: every contract with the same property and
// tenant as `contract_id`, earliest start first (unreadable starts last, then
// by id). Empty when there is no such contract.
std::vector<qint64> tenancy_contract_ids(const Portfolio& portfolio, qint64 contract_id);

// `payments`: at least every payment of the statement's contracts (others are
// skipped). `from` and `to` are months (any day of them), from <= to.
// Without a contract of that id the statement has no contracts and no rows.
Statement compute_statement(const Portfolio& portfolio, const std::vector<PaymentRecord>& payments, qint64 contract_id, const QDate& from,
                            const QDate& to, bool tenancy);

// Reads what a statement needs (the portfolio and the chain's payments,
// one query each) and computes it. Throws
// SQLite::Exception on database errors.
Statement load_statement(qint64 contract_id, const QDate& from, const QDate& to, bool tenancy);

// The default range of the statement window: the start month of the
// contract (the earliest of the tenancy) to the current month; a contract
// whose start cannot be read starts at the current month.
std::pair<QDate, QDate> default_statement_range(const Portfolio& portfolio, qint64 contract_id, bool tenancy,
                                                const QDate& today);

// The statements of every tenancy (each chain once, computed for its latest
// contract) from its start month to `today`'s month whose closing balance is
// above `threshold`, in the order of their latest contract's id.
// `payments`: every payment (any order).
std::vector<Statement> tenancy_statements_above(const Portfolio& portfolio, const std::vector<PaymentRecord>& payments,
                                                double threshold,
                                                const QDate& today);
// The same read from the database, one connection, each with its deposit
// held. Throws SQLite::Exception on database errors.
std::vector<Statement> load_tenancy_statements_above(double threshold, const QDate& today);
