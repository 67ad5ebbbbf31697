// The charges and deposits views of zelvanor-dump.
#include "core/clock.h"
#include "core/dates.h"
#include "database/charges.h"
#include "database/connection.h"
#include "dump_json.h"
#include "dump_views.h"

#include <cstdio>
#include <map>

namespace {
QString option(const QStringList& args, const QString& name) {
    const int at = args.indexOf(name);
    return (at >= 0 && at + 1 < args.size()) ? args.at(at + 1) : QString();
}

int fail(const char* message) {
    std::fprintf(stderr, "zelvanor-dump: %s\n", message);
    return 2;
}
}  // namespace

int run_charges_view(const QStringList& args) {
    const QDate from = parse_month(option(args, "--from"));
    const QDate to = parse_month(option(args, "--to"));
    if (!from.isValid() || !to.isValid()) return fail("charges needs --from MM/YYYY and --to MM/YYYY");
    try {
        SQLite::Database db = get_connection();
        const auto contracts = load_all_contract_terms(db);
        const auto periods = load_all_rent_periods(db);
        static const std::vector<RentPeriod> none;
        for (const ContractTerms& terms : contracts) {
            const auto it = periods.find(terms.id);
            const ChargeSchedule schedule(terms, it == periods.end() ? none : it->second);
            for (QDate month = from; month <= to; month = add_months(month, 1)) {
                const Charge c = schedule.charge(month);
                JsonLine()
                    .integer("contract_id", terms.id)
                    .text("month", month_text(month))
                    .number("base_rent", c.base_rent)
                    .number("increase_amount", c.increase_amount)
                    .number("rent", c.rent)
                    .number("digital_duty", c.digital_duty)
                    .number("digital_duty_rate", c.digital_duty_rate)
                    .number("total", c.total)
                    .print();
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelvanor-dump: %s\n", e.what());
        return 1;
    }
    return 0;
}

int run_deposits_view(const QStringList& args) {
    const QString month_arg = option(args, "--month");
    const QDate month = month_arg.isEmpty() ? QDate() : parse_month(month_arg);
    if (!month_arg.isEmpty() && !month.isValid()) return fail("deposits needs --month MM/YYYY");
    try {
        SQLite::Database db = get_connection();
        const auto contracts = load_all_contract_terms(db);
        const auto periods = load_all_rent_periods(db);
        std::map<std::pair<qint64, qint64>, double> chain;
        for (const ContractTerms& t : contracts) chain[{t.property_id, t.tenant_id}] += t.deposit_paid;
        static const std::vector<RentPeriod> none;
        for (const ContractTerms& terms : contracts) {
            const auto it = periods.find(terms.id);
            const QDate target = month.isValid() ? month : clock_current_month();
            const DepositStatus s = compute_deposit_status(terms, it == periods.end() ? none : it->second,
                                                           target, chain[{terms.property_id, terms.tenant_id}]);
            JsonLine()
                .integer("contract_id", terms.id)
                .number("rent", s.rent)
                .number("months", s.months)
                .number("required", s.required)
                .number("paid", s.paid)
                .number("difference", s.difference)
                .boolean("adjusts", s.adjusts)
                .text("status", s.status)
                .print();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelvanor-dump: %s\n", e.what());
        return 1;
    }
    return 0;
}
