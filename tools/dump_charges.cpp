// The charges and deposits views of zelvanor-dump.
#include "core/clock.h"
#include "core/dates.h"
#include "database/charges.h"
#include "database/connection.h"
#include "dump_json.h"
#include "dump_views.h"

#include <cstdio>
#include <functional>

namespace {
QString option(const QStringList& args, const QString& name) {
    const int at = args.indexOf(name);
    return (at >= 0 && at + 1 < args.size()) ? args.at(at + 1) : QString();
}

int fail(const char* message) {
    std::fprintf(stderr, "zelvanor-dump: %s\n", message);
    return 2;
}

// Reads the whole portfolio once and hands it over; database errors end the
// view with the database's text.
int with_portfolio(const std::function<void(const Portfolio&)>& view) {
    try {
        SQLite::Database db = get_connection();
        view(load_portfolio(db));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelvanor-dump: %s\n", e.what());
        return 1;
    }
    return 0;
}
}  // namespace

int run_charges_view(const QStringList& args) {
    const QDate from = parse_month(option(args, "--from"));
    const QDate to = parse_month(option(args, "--to"));
    if (!from.isValid() || !to.isValid()) return fail("charges needs --from MM/YYYY and --to MM/YYYY");
    return with_portfolio([&](const Portfolio& portfolio) {
        for (const ContractTerms& terms : portfolio.contracts) {
            const ChargeSchedule schedule(terms, portfolio.periods_of(terms.id));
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
    });
}

int run_deposits_view(const QStringList& args) {
    const QString month_arg = option(args, "--month");
    const QDate month = month_arg.isEmpty() ? clock_current_month() : parse_month(month_arg);
    if (!month.isValid()) return fail("deposits needs --month MM/YYYY");
    return with_portfolio([&](const Portfolio& portfolio) {
        for (const ContractTerms& terms : portfolio.contracts) {
            const DepositStatus s = compute_deposit_status(terms, portfolio.periods_of(terms.id), month,
                                                           portfolio.deposit_paid_across_chain(terms));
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
    });
}
