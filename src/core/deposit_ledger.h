#pragma once
// A tenancy's deposit, movement by movement, and the move-out settlement.
//
// The tenancy is the renewal chain the deposit status already follows (the
// contracts of the same property and tenant). Its deposit moves as:
// received at signing (each contract's stored deposit_paid, never changed
// here), top-ups, uses against rent (the payments of type "deposit"),
// deductions and the refund. Held now = received + top-ups - uses -
// deductions - refunds; a negative figure is what the tenant owes beyond it.
//
// The computations are pure functions of the records; the load_* readers
// read them on the caller's connection.
#include "core/owed_months.h"
#include "database/charges.h"
#include "database/contract_months.h"
#include "database/dates.h"
#include "database/deposit_movements.h"
#include "database/payment_totals.h"

#include <QDate>
#include <QString>
#include <optional>
#include <unordered_map>
#include <vector>

inline constexpr const char* LEDGER_RECEIVED = "received";
inline constexpr const char* LEDGER_USE = "use";
// and MOVEMENT_TOP_UP, MOVEMENT_DEDUCTION, MOVEMENT_REFUND

struct LedgerEntry {
    QDate date;          // invalid when the stored date cannot be read
    QString date_text;   // as stored
    QString kind;        // LEDGER_RECEIVED, MOVEMENT_TOP_UP, LEDGER_USE, MOVEMENT_DEDUCTION, MOVEMENT_REFUND
    double amount = 0.0;  // as recorded, positive
    double change = 0.0;  // + for money in, - for money out
    double held_after = 0.0;
    qint64 contract_id = 0;
    qint64 record_id = 0;  // the movement's or the payment's id; 0 for what was received at signing
    QString month;          // uses: the month covered, as stored
    QString reason;         // deductions: the reason code
    QString payment_method;
    QString reference_number;
    QString notes;
    QString file_path;
};

struct DepositLedger {
    std::vector<qint64> contract_ids;  // the chain, by start date
    std::vector<LedgerEntry> entries;  // by date, then received/top-up/use/deduction/refund, then id
    double received = 0.0;
    double top_ups = 0.0;
    double uses = 0.0;
    double deductions = 0.0;
    double refunds = 0.0;
    double held = 0.0;
    bool has_refund = false;
};

// Whether a ledger entry adds to the deposit held.
bool ledger_kind_adds(const QString& kind);
// The Greek source text of a ledger kind.
QString ledger_kind_text(const QString& kind);

// The details of an entry as the ledger window and the settlement PDF show
// them, in the interface language: the month covered, the reason, the method
// and the reference, the notes (typed texts as typed), joined by " · ".
QString ledger_entry_details(const LedgerEntry& entry);

DepositLedger compute_deposit_ledger(const std::vector<ChainContract>& chain,
                                     const std::vector<StoredDepositMovement>& movements,
                                     const std::vector<DepositUse>& uses);
// Empty ledger (no contract ids) when the contract does not exist.
DepositLedger load_deposit_ledger(SQLite::Database& db, qint64 contract_id);

// ---- Settlement --------------------------------------------------------------

struct OpenMonth {
    qint64 contract_id = 0;
    QDate month;  // first day
    double expected = 0.0;
    double paid = 0.0;
    double balance = 0.0;
};

// Everything the settlement of one tenancy is computed from, read once.
struct SettlementData {
    std::vector<ChainContract> chain;
    std::vector<ContractTerms> terms;  // same order as chain
    std::unordered_map<qint64, std::vector<RentPeriod>> periods;
    PaymentTotals payments;
    DepositLedger ledger;
};

struct Settlement {
    qint64 contract_id = 0;  // the tenancy's latest contract
    std::vector<qint64> contract_ids;
    QDate start;  // the tenancy's first start
    QDate end;    // the latest contract's end (invalid: none)
    bool ended = false;  // the end lies before today
    double held = 0.0;
    std::vector<OpenMonth> open_months;  // oldest first
    double rent_owed = 0.0;
    double deductions = 0.0;  // the new deductions entered for this settlement
    double result = 0.0;      // held - rent owed - deductions
    double refund_due = 0.0;  // result when above zero
    double tenant_owes = 0.0;  // -result when below zero
};

// Visits the open months of one contract (charge less payments above zero)
// from its start month to the month its last period begins, an open-ended
// contract up to today's month: the walk the settlement and the reminders'
// ended tenancies share. `visit` takes an OwedMonth of core/owed_months.h.
template <class Visit>
void walk_open_months(const ContractTerms& terms, const std::vector<RentPeriod>& periods,
                      const PaymentTotals& payments, const QDate& today, MonthTexts& months, Visit&& visit);

// Open months: every month of every contract of the chain (its monthly
// periods, up to its end; an open-ended contract up to today's month) whose
// charge less its payments is above zero, walked as the reminders walk them.
Settlement compute_settlement(const SettlementData& data, const QDate& today, double new_deductions);
// What the deposit held pays of the open months when it covers the rent:
// the months oldest first, each in full while the deposit lasts. One amount
// for each of the first open months it reaches, in their order; both the
// settlement that records the uses and its PDF take them from here.
std::vector<double> deposit_cover_amounts(double held, const std::vector<OpenMonth>& open_months);
// std::nullopt when the contract does not exist.
std::optional<SettlementData> load_settlement_data(SQLite::Database& db, qint64 contract_id);

// A deduction or the refund entered in the settlement window. `file_source`
// is a file the user chose, copied into "contracts_files" on confirmation.
struct SettlementDeduction {
    QString reason;  // a reason code
    double amount = 0.0;
    QString notes;
    QString file_source;
};

struct SettlementRefund {
    double amount = 0.0;
    QString payment_method;
    QString reference_number;
};

struct SettlementEntry {
    qint64 contract_id = 0;
    QDate date;
    std::vector<SettlementDeduction> deductions;
    // The deposit held pays the open months (oldest first, as far as it
    // goes) as payments of type "deposit", so the months read as paid
    // everywhere and the ledger shows them as uses.
    bool cover_rent = false;
    std::optional<SettlementRefund> refund;
};

// Records the settlement in one transaction on its own connection: the
// deductions (their files copied first), the uses against rent when asked
// and the refund when given. Nothing is left behind on failure: copies made
// are deleted again. Throws DepositError (a refund already recorded, an
// amount not above zero), FileCopyError or SQLite::Exception.
void record_settlement(const SettlementEntry& entry);

// The tenancy's property and tenant as the settlement shows and prints them.
struct SettlementParties {
    QString property;  // "{code} - {address}"
    QString tenant;    // the reminders' tenant text (company alone when no name)
    QString tenant_tax_number;
};
SettlementParties load_settlement_parties(SQLite::Database& db, qint64 contract_id);

// Records a top-up of the deposit on its own connection (one transaction).
// Throws DepositError or SQLite::Exception.
void record_deposit_top_up(qint64 contract_id, const QDate& date, double amount, const QString& notes);

// The tenancy may be settled once its latest contract has ended or ends
// within this many days.
inline constexpr int SETTLEMENT_ENDING_DAYS = 60;
bool settlement_allowed(const Settlement& settlement, const QDate& today);

template <class Visit>
void walk_open_months(const ContractTerms& terms, const std::vector<RentPeriod>& periods,
                      const PaymentTotals& payments, const QDate& today, MonthTexts& months, Visit&& visit) {
    const ContractMonths range = contract_months(parse_date(terms.start_date), parse_date(terms.end_date));
    if (!range.valid()) return;
    const QDate last = range.open_ended() ? range.last_until(today) : range.last;
    if (!last.isValid()) return;
    const ChargeSchedule schedule(terms, periods);
    walk_owed_months(schedule, payments, terms.id, range.first, last, months, [&](const OwedMonth& m) {
        if (m.balance > 0.0) visit(m);
    });
}
