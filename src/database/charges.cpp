/*
 * Turns a contract's stored terms, its rent periods and a month into a rounded charge, and into
 * the state of its deposit. Readers fill ContractTerms and RentPeriod from rows, and the
 * ChargeSchedule constructor reduces their dates to month numbers. For each month rent_of() picks
 * the unrounded rent, details_of() rounds it and charge_of() adds the duty. ChargeWalk and the
 * compute_* functions go through that same path, so their figures agree. The functions that take a
 * contract id and a month text open a connection, load the contract first and only then compute.
 */
#include "database/charges.h"

#include "database/clock.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/money.h"
#include "database/schema.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {
// Puts months on one scale, so that subtracting two gives the months between them across years:
// March 2024 is 2024 * 12 + 2 = 24290. An invalid date would give -1, so callers test the date
// first.
int charge_month_index(const QDate& date) {
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);  // the calendar worked out once, not for year and month apart
    return year * 12 + (month - 1);
}

// read_terms() reads these columns by position: a column added or moved here must be matched by
// the numbers there.
constexpr const char* CONTRACT_COLUMNS =
    "SELECT id, property_id, tenant_id, start_date, end_date, monthly_rent, increase_type, "
    "increase_value, increase_frequency_months, first_increase_date, digital_duty_enabled, "
    "digital_duty_rate, deposit, deposit_months, deposit_paid, deposit_adjusts_with_rent "
    "FROM contracts";

// The column list with its condition or order. Appended rather than
// concatenated with operator+, which GCC 12 misreads as writing past the
// string (a false -Warray-bounds).
std::string contract_query(const char* tail) {
    std::string sql(CONTRACT_COLUMNS);
    sql.append(tail);
    return sql;
}

// Expects q to stand on a row. Numbers go through column_double() because SQLite may hold them as
// text or NULL; a property or tenant id that cannot be read becomes 0.
ContractTerms read_terms(SQLite::Statement& q) {
    ContractTerms t;
    t.id = q.getColumn(0).getInt64();
    t.property_id = static_cast<qint64>(column_double(q.getColumn(1)));
    t.tenant_id = static_cast<qint64>(column_double(q.getColumn(2)));
    t.start_date = column_text(q.getColumn(3));
    t.end_date = column_text(q.getColumn(4));
    t.monthly_rent = column_double(q.getColumn(5));
    t.increase_type = column_text(q.getColumn(6));
    t.increase_value = column_double(q.getColumn(7));
    // Kept optional, so that effective_increase_frequency() decides what a missing value means.
    t.increase_frequency_months = column_number(q.getColumn(8));
    t.first_increase_date = column_text(q.getColumn(9));
    t.digital_duty_enabled = column_double(q.getColumn(10));
    // The fallback covers only a NULL or unreadable rate. A stored 0 stays 0 and yields no duty.
    t.digital_duty_rate = column_double(q.getColumn(11), 3.6);
    t.deposit = column_double(q.getColumn(12));
    t.deposit_months = column_double(q.getColumn(13));
    t.deposit_paid = column_double(q.getColumn(14));
    t.deposit_adjusts_with_rent = column_double(q.getColumn(15)) != 0.0;
    return t;
}

// Serves both period queries, so their first five columns must keep the same order; the contract
// id is selected after them for that reason.
RentPeriod read_period(SQLite::Statement& q) {
    RentPeriod p;
    p.id = q.getColumn(0).getInt64();
    p.period_number = static_cast<qint64>(column_double(q.getColumn(1)));
    p.start_date = column_text(q.getColumn(2));
    p.end_date = column_text(q.getColumn(3));
    p.monthly_rent = column_number(q.getColumn(4));
    return p;
}
}  // namespace

// An empty or unknown type ends as None, which leaves the base rent unchanged in every month.
IncreaseKind increase_kind(const QString& stored_type) {
    const QString type = stored_type.trimmed().toLower();
    if (type == QLatin1String("percentage")) return IncreaseKind::Percentage;
    if (type == QLatin1String("fixed") || type == QLatin1String("fixed_amount")) return IncreaseKind::FixedAmount;
    if (type == QLatin1String("fixed_schedule") || type == QLatin1String("scheduled")) return IncreaseKind::Scheduled;
    return IncreaseKind::None;
}

// Fractions are cut before the tests: 6.9 gives 6, 0.5 becomes 0 and so gives 12, and -3 gives 1.
// The result is at least 1, which the divisions in rent_of() and next_increase_date() rely on.
int effective_increase_frequency(const std::optional<double>& stored) {
    if (!stored || !std::isfinite(*stored)) return 12;
    const double whole = std::trunc(*stored);
    if (whole == 0.0) return 12;
    if (whole < 1.0) return 1;
    if (whole > 1e6) return 1000000;  // far beyond any contract; keeps the int sane
    return static_cast<int>(whole);
}

ChargeSchedule::ChargeSchedule(const ContractTerms& terms, const std::vector<RentPeriod>& periods)
    : terms_(terms), kind_(increase_kind(terms.increase_type)) {
    // Worked out before the early return below, because charge() hands it out even when the start
    // date is unreadable.
    base_charge_ = charge_of(details_of(terms.monthly_rent));
    const QDate start = parse_stored_date(terms.start_date);
    start_readable_ = start.isValid();
    if (!start_readable_) return;
    QDate first = parse_stored_date(terms.first_increase_date);
    // Without a readable first increase date, a contract starting in May 2023 has its first
    // increase in May 2024.
    if (!first.isValid()) first = add_years(start, 1);
    first_increase_index_ = charge_month_index(first);
    frequency_ = effective_increase_frequency(terms.increase_frequency_months);
    if (kind_ == IncreaseKind::Scheduled) {
        std::vector<RentPeriod> ordered = periods;
        // The order matters where periods overlap, as rent_of() takes the first one that covers
        // the month. The id settles equal period numbers.
        std::stable_sort(ordered.begin(), ordered.end(), [](const RentPeriod& a, const RentPeriod& b) {
            return a.period_number != b.period_number ? a.period_number < b.period_number : a.id < b.id;
        });
        for (const RentPeriod& p : ordered) {
            const QDate from = parse_stored_date(p.start_date);
            const QDate to = parse_stored_date(p.end_date);
            // A period with an unreadable end on either side is left out, and its months fall to
            // another period or the base rent.
            if (!from.isValid() || !to.isValid()) continue;
            periods_.push_back({charge_month_index(from), charge_month_index(to), p.monthly_rent});
        }
    }
}

double ChargeSchedule::rent_of(int target) const {
    const double base = terms_.monthly_rent;
    if (!start_readable_) return base;
    if (kind_ == IncreaseKind::Scheduled) {
        for (const Period& p : periods_) {
            // Both end months belong to the period. A missing or zero rent means the base rent,
            // and later overlapping periods are then not tried.
            if (p.first <= target && target <= p.last) return p.rent && *p.rent != 0.0 ? *p.rent : base;
        }
    } else if ((kind_ == IncreaseKind::Percentage || kind_ == IncreaseKind::FixedAmount) &&
               terms_.increase_value > 0.0 && target >= first_increase_index_) {
        const int since = target - first_increase_index_;
        // The + 1 counts the first increase in its own month. With a frequency of 12, months 0 to
        // 11 after it have one increase and month 12 has two.
        const int increases = since / frequency_ + 1;
        // Percentages compound while fixed amounts add up: on a base of 500, two increases of 10%
        // give 605, and two of 50 give 600.
        if (kind_ == IncreaseKind::Percentage) return base * std::pow(1.0 + terms_.increase_value / 100.0, increases);
        return base + terms_.increase_value * increases;
    }
    return base;
}

// Each figure is rounded from the unrounded rent, not from the other rounded ones. The increase is
// negative when a scheduled rent lies below the base.
RentDetails ChargeSchedule::details_of(double rent) const {
    const double base = terms_.monthly_rent;
    return {round_money(base), round_money(rent - base), round_money(rent)};
}

// The duty is taken on the rounded rent: 500 at 3.6% gives 18 and a total of 518. With the duty
// off, the rate is reported as 0 too.
Charge ChargeSchedule::charge_of(const RentDetails& details) const {
    const bool on = terms_.digital_duty_enabled != 0.0;
    const double rate = on ? terms_.digital_duty_rate : 0.0;
    const double duty = compute_digital_duty(details.rent, rate, on);
    return {details.base_rent, details.increase_amount, details.rent, duty, rate,
            round_money(details.rent + duty)};
}

RentDetails ChargeSchedule::rent_details(int month_index) const { return details_of(rent_of(month_index)); }

RentDetails ChargeSchedule::rent_details(const QDate& month) const {
    if (!month.isValid()) return details_of(terms_.monthly_rent);
    return rent_details(charge_month_index(month));
}

Charge ChargeSchedule::charge(int month_index) const {
    const double rent = rent_of(month_index);
    // The same double in, the same charge out: the month's own sums are
    // only made when something changed its rent.
    if (std::bit_cast<std::uint64_t>(rent) == std::bit_cast<std::uint64_t>(terms_.monthly_rent)) return base_charge_;
    return charge_of(details_of(rent));
}

// The returned reference points into this walk and a later call may overwrite it, so copy a charge
// that must be kept. The schedule is held by reference and must outlive the walk.
const Charge& ChargeWalk::charge(int month_index) {
    const double rent = schedule_.rent_of(month_index);
    // known_ is needed because rent_ starts at 0.0, which may also be a real first rent. Comparing
    // bits reuses the charge only for the identical double.
    if (!known_ || std::bit_cast<std::uint64_t>(rent) != std::bit_cast<std::uint64_t>(rent_)) {
        charge_ = schedule_.charge(month_index);
        rent_ = rent;
        known_ = true;
    }
    return charge_;
}

Charge ChargeSchedule::charge(const QDate& month) const {
    if (!month.isValid()) return base_charge_;
    return charge(charge_month_index(month));
}

QDate next_increase_date(const ContractTerms& terms, const QDate& on_or_after) {
    const IncreaseKind kind = increase_kind(terms.increase_type);
    // Scheduled contracts stop here too: their rent changes come from the periods, not from a
    // repeating step.
    if (kind != IncreaseKind::Percentage && kind != IncreaseKind::FixedAmount) return QDate();
    if (!(terms.increase_value > 0.0) || !on_or_after.isValid()) return QDate();
    const QDate start = parse_stored_date(terms.start_date);
    if (!start.isValid()) return QDate();
    QDate date = parse_stored_date(terms.first_increase_date);
    if (!date.isValid()) date = add_years(start, 1);
    if (date >= on_or_after) return date;
    // Jump straight to the step that reaches the day instead of walking
    // every step: the dates are the first days of months first + k*frequency.
    const int frequency = effective_increase_frequency(terms.increase_frequency_months);
    const int first = charge_month_index(date);
    const int target = charge_month_index(on_or_after);
    // First increase 15 March 2023, every 12 months, asked from 1 June 2025: 27 / 12 gives 2
    // steps, to 1 March 2025, and the loop adds one more to reach 1 March 2026. If both dates
    // share a month the division gives 0, yet that increase has passed, so one step is the least.
    int steps = (target - first) / frequency;
    if (steps < 1) steps = 1;
    date = add_months(date, steps * frequency);
    while (date < on_or_after) date = add_months(date, frequency);
    return date;
}

double compute_digital_duty(double rent, std::optional<double> rate, bool enabled) {
    if (!enabled || !rate || *rate == 0.0) return 0.0;
    return round_money(rent * *rate / 100.0);
}

RentDetails compute_rent_details(const ContractTerms& terms, const std::vector<RentPeriod>& periods,
                                 const QDate& month) {
    return ChargeSchedule(terms, periods).rent_details(month);
}

Charge compute_charge(const ContractTerms& terms, const std::vector<RentPeriod>& periods,
                      const QDate& month) {
    return ChargeSchedule(terms, periods).charge(month);
}

DepositStatus compute_deposit_status(const ContractTerms& terms, const std::vector<RentPeriod>& periods,
                                     const QDate& month, double paid_across_chain) {
    DepositStatus s;
    s.rent = compute_rent_details(terms, periods, month).rent;
    s.months = terms.deposit_months;
    s.adjusts = terms.deposit_adjusts_with_rent;
    // A positive number of months takes precedence over the stored deposit amount. Two months on a
    // base of 500 require 1000, or 1100 if the deposit follows a rent now at 550.
    if (s.months > 0.0)
        s.required = round_money(s.months * (s.adjusts ? s.rent : terms.monthly_rent));
    else
        s.required = round_money(terms.deposit);
    s.paid = round_money(paid_across_chain);
    // Overpayment counts as no difference. Rounding removes floating-point remainders, so the
    // comparison with 0.0 below can be exact.
    s.difference = round_money(std::max(s.required - s.paid, 0.0));
    s.status = QString::fromUtf8(s.difference == 0.0 ? DEPOSIT_FULLY_COVERED : DEPOSIT_PENDING);
    return s;
}

DepositStatus missing_contract_deposit_status() {
    DepositStatus s;
    s.status = QString::fromUtf8(DEPOSIT_NO_CONTRACT);
    return s;
}

std::optional<ContractTerms> load_contract_terms(SQLite::Database& db, qint64 contract_id) {
    SQLite::Statement q(db, contract_query(" WHERE id = ?"));
    // The cast selects bind()'s 64-bit overload, since qint64 and int64_t can be distinct types of
    // the same width.
    q.bind(1, static_cast<int64_t>(contract_id));
    if (!q.executeStep()) return std::nullopt;
    return read_terms(q);
}

std::vector<ContractTerms> load_all_contract_terms(SQLite::Database& db) {
    SQLite::Statement q(db, contract_query(" ORDER BY id"));
    std::vector<ContractTerms> all;
    while (q.executeStep()) all.push_back(read_terms(q));
    return all;
}

std::vector<RentPeriod> load_rent_periods(SQLite::Database& db, qint64 contract_id) {
    std::vector<RentPeriod> periods;
    // Checked first because preparing a statement on a missing table throws.
    if (!table_exists(db, "contract_rent_periods")) return periods;
    SQLite::Statement q(db,
        "SELECT id, period_number, start_date, end_date, monthly_rent FROM contract_rent_periods "
        "WHERE contract_id = ? ORDER BY period_number, id");
    q.bind(1, static_cast<int64_t>(contract_id));
    while (q.executeStep()) periods.push_back(read_period(q));
    return periods;
}

// Contracts without periods get no entry in the map; read it through Portfolio::periods_of(),
// which covers that case.
std::unordered_map<qint64, std::vector<RentPeriod>> load_all_rent_periods(SQLite::Database& db) {
    std::unordered_map<qint64, std::vector<RentPeriod>> all;
    if (!table_exists(db, "contract_rent_periods")) return all;
    SQLite::Statement q(db,
        "SELECT id, period_number, start_date, end_date, monthly_rent, contract_id "
        "FROM contract_rent_periods ORDER BY contract_id, period_number, id");
    while (q.executeStep()) all[q.getColumn(5).getInt64()].push_back(read_period(q));
    return all;
}

double deposit_paid_across_chain(SQLite::Database& db, qint64 property_id, qint64 tenant_id) {
    SQLite::Statement q(db,
        "SELECT deposit_paid FROM contracts WHERE property_id = ? AND tenant_id = ?");
    q.bind(1, static_cast<int64_t>(property_id));
    q.bind(2, static_cast<int64_t>(tenant_id));
    double sum = 0.0;
    while (q.executeStep()) sum += column_double(q.getColumn(0));
    return sum;
}

const std::vector<RentPeriod>& Portfolio::periods_of(qint64 contract_id) const {
    // Static, so that the reference returned for a contract without periods stays valid after the
    // call.
    static const std::vector<RentPeriod> none;
    const auto it = periods.find(contract_id);
    return it == periods.end() ? none : it->second;
}

// Scans all the contracts on each call, so calling it for every contract costs the square of their
// number.
double Portfolio::deposit_paid_across_chain(const ContractTerms& contract) const {
    double sum = 0.0;
    for (const ContractTerms& other : contracts)
        if (other.property_id == contract.property_id && other.tenant_id == contract.tenant_id)
            sum += other.deposit_paid;
    return sum;
}

Portfolio load_portfolio(SQLite::Database& db) { return {load_all_contract_terms(db), load_all_rent_periods(db)}; }

RentDetails contract_rent_details_for_month(qint64 contract_id, const QString& payment_month) {
    SQLite::Database db = get_connection();
    const auto terms = load_contract_terms(db, contract_id);
    // An unknown contract gives all zeros, which a caller cannot tell from a contract with no
    // rent.
    if (!terms) return {};
    return compute_rent_details(*terms, load_rent_periods(db, contract_id), parse_month(payment_month));
}

double get_contract_rent_for_month(qint64 contract_id, const QString& payment_month) {
    return contract_rent_details_for_month(contract_id, payment_month).rent;
}

Charge get_contract_charge_for_month(qint64 contract_id, const QString& payment_month) {
    SQLite::Database db = get_connection();
    const auto terms = load_contract_terms(db, contract_id);
    if (!terms) return {};
    return compute_charge(*terms, load_rent_periods(db, contract_id), parse_month(payment_month));
}

Charge calculate_monthly_charge(qint64 contract_id, const QString& payment_month) {
    return get_contract_charge_for_month(contract_id, payment_month);
}

DepositStatus get_contract_deposit_status(qint64 contract_id, const QString& payment_month) {
    const QString month = payment_month.isEmpty() ? month_text(clock_today()) : payment_month;
    SQLite::Database db = get_connection();
    const auto terms = load_contract_terms(db, contract_id);
    if (!terms) return missing_contract_deposit_status();
    // The terms must be loaded before this, as they supply the property and tenant to sum over.
    const double paid = deposit_paid_across_chain(db, terms->property_id, terms->tenant_id);
    return compute_deposit_status(*terms, load_rent_periods(db, contract_id), parse_month(month), paid);
}
