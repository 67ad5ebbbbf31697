#pragma once
// What a contract charges for a month and the deposit it requires. This is
// the only place where rent, increases and the digital duty are computed.
//
// The computation is a pure function of the contract's stored values, its
// rent periods and the month (ChargeSchedule and the compute_* functions);
// the get_* functions are thin readers around it for pages that need a
// single value. Pages that walk many months load the contracts once and use
// ChargeSchedule directly.
#include "database/dates.h"

#include <QDate>
#include <QString>
#include <optional>
#include <unordered_map>
#include <vector>

namespace SQLite { class Database; }

inline constexpr const char* DEPOSIT_FULLY_COVERED = "Πλήρως καλυμμένη";
inline constexpr const char* DEPOSIT_PENDING = "Εκκρεμεί συμπλήρωση";
inline constexpr const char* DEPOSIT_NO_CONTRACT = "Δεν υπάρχει";

// The stored values of a contract that the computations read.
struct ContractTerms {
    qint64 id = 0;
    qint64 property_id = 0;
    qint64 tenant_id = 0;
    QString start_date;
    QString end_date;
    double monthly_rent = 0.0;
    QString increase_type;
    double increase_value = 0.0;
    std::optional<double> increase_frequency_months;  // empty or unreadable: none
    QString first_increase_date;
    double digital_duty_enabled = 0.0;
    double digital_duty_rate = 3.6;
    double deposit = 0.0;
    double deposit_months = 0.0;
    double deposit_paid = 0.0;
    bool deposit_adjusts_with_rent = false;
};

struct RentPeriod {
    qint64 id = 0;
    qint64 period_number = 0;
    QString start_date;
    QString end_date;
    std::optional<double> monthly_rent;
};

struct RentDetails {
    double base_rent = 0.0;
    double increase_amount = 0.0;
    double rent = 0.0;
};

struct Charge {
    double base_rent = 0.0;
    double increase_amount = 0.0;
    double rent = 0.0;
    double digital_duty = 0.0;
    double digital_duty_rate = 0.0;
    double total = 0.0;
};

struct DepositStatus {
    double rent = 0.0;
    double months = 0.0;
    double required = 0.0;
    double paid = 0.0;
    double difference = 0.0;
    bool adjusts = false;
    QString status;
};

enum class IncreaseKind { None, Percentage, FixedAmount, Scheduled };
// Trimmed, case-insensitive; both stored forms of the fixed and scheduled types.
IncreaseKind increase_kind(const QString& stored_type);

// The frequency rule: whole months, empty/zero/unreadable -> 12, below 1 -> 1.
int effective_increase_frequency(const std::optional<double>& stored);

// A contract prepared once (dates parsed, periods sorted) so that walking
// many months costs only arithmetic.
class ChargeSchedule {
public:
    ChargeSchedule(const ContractTerms& terms, const std::vector<RentPeriod>& periods);
    // `month` is any day of the month; an invalid date means an unreadable
    // month and gives the base rent.
    RentDetails rent_details(const QDate& month) const;
    Charge charge(const QDate& month) const;
    // The same for a month given as year * 12 + month - 1 (month_index() of
    // the month totals), for walks that count months rather than dates.
    RentDetails rent_details(int month_index) const;
    Charge charge(int month_index) const;
    const ContractTerms& terms() const { return terms_; }

private:
    friend class ChargeWalk;
    // The rent of the month, before rounding; `base` when nothing changes it.
    double rent_of(int month_index) const;
    RentDetails details_of(double rent) const;
    Charge charge_of(const RentDetails& details) const;

    struct Period {
        int first;  // months counted as year*12 + month-1
        int last;
        std::optional<double> rent;
    };
    ContractTerms terms_;
    IncreaseKind kind_;
    bool start_readable_;
    int first_increase_index_ = 0;
    int frequency_ = 12;
    std::vector<Period> periods_;
    // The charge of a month that nothing changes (most months of most
    // contracts), worked out once.
    Charge base_charge_;
};

// The charges of one contract's months asked one after another (a walk
// over its months): a month whose rent is the one before's gets the charge
// worked out for that rent, not worked out again. The same charges as
// ChargeSchedule::charge.
class ChargeWalk {
public:
    explicit ChargeWalk(const ChargeSchedule& schedule) : schedule_(schedule) {}
    const Charge& charge(int month_index);

private:
    const ChargeSchedule& schedule_;
    bool known_ = false;
    double rent_ = 0.0;
    Charge charge_;
};

// The day of the next rent increase that the charge applies on or after
// `on_or_after`, or an invalid date when the contract has none (no increase
// type of percentage or fixed amount, no positive value, or a start date the
// charge cannot read). Read the way the charge reads the contract: the first
// increase is first_increase_date, else the start one year later; later ones
// fall on the first day of the month every effective_increase_frequency()
// months after it. A first increase still ahead keeps its own day.
QDate next_increase_date(const ContractTerms& terms, const QDate& on_or_after);

double compute_digital_duty(double rent, std::optional<double> rate, bool enabled = true);

RentDetails compute_rent_details(const ContractTerms& terms, const std::vector<RentPeriod>& periods,
                                 const QDate& month);
Charge compute_charge(const ContractTerms& terms, const std::vector<RentPeriod>& periods,
                      const QDate& month);
// `paid_across_chain`: deposit_paid summed over the contracts with the same
// property and tenant, this one included.
DepositStatus compute_deposit_status(const ContractTerms& terms, const std::vector<RentPeriod>& periods,
                                     const QDate& month, double paid_across_chain);
DepositStatus missing_contract_deposit_status();

// Database readers (each takes an open connection).
std::optional<ContractTerms> load_contract_terms(SQLite::Database& db, qint64 contract_id);
std::vector<ContractTerms> load_all_contract_terms(SQLite::Database& db);
// A missing rent-periods table holds no periods.
std::vector<RentPeriod> load_rent_periods(SQLite::Database& db, qint64 contract_id);
std::unordered_map<qint64, std::vector<RentPeriod>> load_all_rent_periods(SQLite::Database& db);
double deposit_paid_across_chain(SQLite::Database& db, qint64 property_id, qint64 tenant_id);

// Every contract with its rent periods, read once for pages and tools that
// walk many contracts and months.
struct Portfolio {
    std::vector<ContractTerms> contracts;  // by id
    std::unordered_map<qint64, std::vector<RentPeriod>> periods;
    const std::vector<RentPeriod>& periods_of(qint64 contract_id) const;
    // deposit_paid summed over the contracts of the same property and tenant
    double deposit_paid_across_chain(const ContractTerms& contract) const;
};
Portfolio load_portfolio(SQLite::Database& db);

// The public operations, one connection each.
RentDetails contract_rent_details_for_month(qint64 contract_id, const QString& payment_month);
double get_contract_rent_for_month(qint64 contract_id, const QString& payment_month);
Charge get_contract_charge_for_month(qint64 contract_id, const QString& payment_month);
Charge calculate_monthly_charge(qint64 contract_id, const QString& payment_month);
// An empty month means the current month.
DepositStatus get_contract_deposit_status(qint64 contract_id, const QString& payment_month = QString());
