// The charges and deposits views of zelvanor-dump.
#include "database/charges.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/dates.h"
#include "dump_json.h"
#include "dump_views.h"

#include <QMap>

#include <cstdio>
#include <functional>

namespace {
// Turns command-line options into printed JSON lines: one for each contract and month in the
// charges view, one for each contract in the deposits view. Both entry points take the same path:
// read_options checks the arguments, the months are parsed and checked, and with_portfolio then
// loads the data and passes it to a lambda that calculates and prints. Arguments are judged before
// the database is opened, and a bad one ends the run with 2. An exception from loading,
// calculating or printing gives 1, and a finished view gives 0.
int charges_fail(const QString& message) {
    std::fprintf(stderr, "zelvanor-dump: %s\n", qPrintable(message));
    return 2;
}

// Reads "--name value" pairs, every name one of `allowed` and given once.
// Anything else (an unknown option, a stray word, a misplaced --today, a
// name without its value) is an error: a silently ignored option would
// print numbers for something other than what was asked.
bool read_options(const QStringList& args, const QStringList& allowed, QMap<QString, QString>& values,
                  QString& error) {
    // The step of two keeps i on a name and i + 1 on its value. With "--from 01/2024 --to", the
    // second round has i = 2 and i + 1 = 3, which equals the size, so --to is reported as lacking
    // a value.
    for (qsizetype i = 0; i < args.size(); i += 2) {
        const QString& name = args.at(i);
        // Tested ahead of the allowed names, so a misplaced --today gets the hint about its
        // position instead of the general "unknown option" message.
        if (name == QLatin1String("--today")) {
            error = QStringLiteral("--today must come right after the database file");
            return false;
        }
        if (!allowed.contains(name)) {
            error = QStringLiteral("unknown option: %1").arg(name);
            return false;
        }
        if (values.contains(name)) {
            error = QStringLiteral("option given twice: %1").arg(name);
            return false;
        }
        if (i + 1 >= args.size()) {
            error = QStringLiteral("%1 needs a value").arg(name);
            return false;
        }
        values.insert(name, args.at(i + 1));
    }
    return true;
}

// Reads the whole portfolio once and hands it over; database errors end the
// view with the database's text.
int with_portfolio(const std::function<void(const Portfolio&)>& view) {
    // The callback runs inside the try block as well, so an exception halfway through a view also
    // returns 1. Lines printed before it are not taken back.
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
    QMap<QString, QString> options;
    QString error;
    if (!read_options(args, {"--from", "--to"}, options, error)) return charges_fail(error);
    // read_options does not insist that either option is present. For an absent one, value() gives
    // an empty string, and the validity test below decides on the parsed result.
    const QDate from = parse_month(options.value("--from"));
    const QDate to = parse_month(options.value("--to"));
    if (!from.isValid() || !to.isValid()) return charges_fail("charges needs --from MM/YYYY and --to MM/YYYY");
    if (from > to) return charges_fail("the --from month lies after the --to month");
    return with_portfolio([&](const Portfolio& portfolio) {
        for (const ContractTerms& terms : portfolio.contracts) {
            // Built once per contract, outside the month loop, so all months of a contract are
            // charged from the same terms and periods.
            const ChargeSchedule schedule(terms, portfolio.periods_of(terms.id));
            // Both ends are included: 11/2024 to 01/2025 prints three lines per contract, and
            // equal months print one.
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
    QMap<QString, QString> options;
    QString error;
    if (!read_options(args, {"--month"}, options, error)) return charges_fail(error);
    const QString month_arg = options.value("--month");
    // An absent --month and one given as an empty string both select the current month. Other text
    // has to parse, or the view stops with 2.
    const QDate month = month_arg.isEmpty() ? clock_current_month() : parse_month(month_arg);
    if (!month.isValid()) return charges_fail("deposits needs --month MM/YYYY");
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
