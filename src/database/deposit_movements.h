#pragma once
// The stored movements of a tenancy's deposit and the deposit's uses against
// rent, read and written for one renewal chain (the contracts of the same
// property and tenant, as the deposit status sums them).
#include <SQLiteCpp/SQLiteCpp.h>

#include <QString>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

inline constexpr const char* MOVEMENT_TOP_UP = "top_up";
inline constexpr const char* MOVEMENT_DEDUCTION = "deduction";
inline constexpr const char* MOVEMENT_REFUND = "refund";

// The stored reason codes of a deduction.
inline constexpr const char* DEDUCTION_UNPAID_RENT = "unpaid_rent";
inline constexpr const char* DEDUCTION_REPAIRS = "repairs";
inline constexpr const char* DEDUCTION_CLEANING = "cleaning";
inline constexpr const char* DEDUCTION_UTILITIES = "utilities";
inline constexpr const char* DEDUCTION_OTHER = "other";
// In the order the settlement offers them.
const std::vector<QString>& deduction_reason_codes();
// The Greek source text of a reason code (the code itself when unknown).
QString deduction_reason_text(const QString& code);

// A refused write whose text is a Greek source text for the user.
class DepositError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct StoredDepositMovement {
    qint64 id = 0;
    qint64 contract_id = 0;
    QString movement_type;  // MOVEMENT_*
    QString movement_date;  // DD/MM/YYYY as stored
    double amount = 0.0;
    QString reason;          // deductions: a reason code
    QString payment_method;  // refunds: a payment method code
    QString reference_number;
    QString notes;
    QString file_path;  // relative to the data folder; empty when none
};

// A payment of type "deposit": the deposit covering a month's rent.
struct DepositUse {
    qint64 payment_id = 0;
    qint64 contract_id = 0;
    QString payment_date;
    QString payment_month;
    double amount = 0.0;
    QString notes;
};

// One contract of a chain as the ledger reads it.
struct ChainContract {
    qint64 id = 0;
    qint64 property_id = 0;
    qint64 tenant_id = 0;
    QString start_date;
    QString end_date;
    double deposit_paid = 0.0;
};

// The contracts of the chain that `contract_id` belongs to, by start date
// (unreadable dates last) then id; empty when the contract does not exist.
std::vector<ChainContract> load_deposit_chain(SQLite::Database& db, qint64 contract_id);
// Movements and uses of the given contracts, in id order.
std::vector<StoredDepositMovement> load_deposit_movements(SQLite::Database& db, const std::vector<qint64>& contract_ids);
std::vector<DepositUse> load_deposit_uses(SQLite::Database& db, const std::vector<qint64>& contract_ids);

// Inserts one movement (the amount rounded to the cent) inside the caller's
// transaction and returns its id. Refuses (DepositError) an amount that is not
// above zero, an unreadable date, an unknown type or reason, and a second
// refund for the same chain.
qint64 add_deposit_movement(SQLite::Database& db, const StoredDepositMovement& movement);
// Whether a refund is already recorded for any of the given contracts.
bool chain_has_refund(SQLite::Database& db, const std::vector<qint64>& contract_ids);

// What the movements and the uses of one contract add up to, for pages that
// look at every tenancy at once.
struct DepositSums {
    double top_ups = 0.0;
    double uses = 0.0;
    double deductions = 0.0;
    double refunds = 0.0;
};
// Every contract with a movement or a use, in two grouped queries. An older
// file without the movements table gives the uses alone.
std::unordered_map<qint64, DepositSums> load_deposit_sums(SQLite::Database& db);
