// The payments and grid views of zelvanor-dump: the payment history rows and
// the month grid exactly as the payments page computes them.
#include "core/payment_grid.h"
#include "core/payment_rules.h"
#include "database/charges.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/payment_totals.h"
#include "database/payments.h"
#include "database/settings.h"
#include "dump_json.h"
#include "dump_views.h"

#include <cstdio>

namespace {
// Prints the payment history, one JSON line per payment row, and the month grid, one line per
// contract with its squares as a nested array. Both views load the portfolio and the payment
// totals once and let the shared build functions calculate from them. The grid can be narrowed to
// one contract, and each of its squares passes through square_json. Bad arguments return 2 before
// the database is opened; an exception or an unmatched contract returns 1.
QString payments_option(const QStringList& args, const QString& name) {
    const int at = args.indexOf(name);
    return (at >= 0 && at + 1 < args.size()) ? args.at(at + 1) : QString();
}

// The default code stands for wrong arguments. Callers pass 1 for failures that show up after the
// arguments were accepted.
int payments_fail(const char* message, int code = 2) {
    std::fprintf(stderr, "zelvanor-dump: %s\n", message);
    return code;
}

// Keys are written in alphabetical order, which is why the test for inside comes twice:
// deposit_info and expected sort before fill, paid and payments after month. A square that is not
// inside lacks these four keys altogether.
std::string square_json(const GridSquare& s) {
    JsonLine line;
    line.text("amount_line", s.amount_line).integer("border", s.border_width).boolean("clickable", s.clickable);
    if (s.inside) {
        // Inside the contract, a square without a deposit gets an explicit null. A missing
        // deposit_info key therefore means that the square is outside, not that it has no deposit.
        if (s.deposit) {
            line.raw("deposit_info", JsonLine()
                                         .number("amount", s.deposit->amount)
                                         .number("gap", s.deposit->gap)
                                         .integer("index", s.deposit->index)
                                         .integer("total", s.deposit->total)
                                         .str());
        } else {
            line.null("deposit_info");
        }
        line.number("expected", s.expected);
    }
    line.text("fill", s.fill.name()).integer("index", s.index).boolean("inside", s.inside).text("month", s.month);
    if (s.inside) line.number("paid", s.paid).integer("payments", s.payments);
    line.text("state", square_state_name(s.state));
    return line.str();
}
}  // namespace

int run_payments_view(const QStringList& args) {
    if (!args.isEmpty()) return payments_fail("payments takes no options");
    try {
        SQLite::Database db = get_connection();
        const Portfolio portfolio = load_portfolio(db);
        const PaymentTotals totals = load_payment_totals(db);
        // The history is built from the payment records together with the portfolio and totals
        // loaded above. Status and tag of a row both derive from the same coverage value, so they
        // have to agree.
        for (const PaymentHistoryRow& row : build_payment_history(load_payment_records(db), portfolio, totals)) {
            JsonLine()
                .number("amount", row.amount)
                .number("balance", row.balance)
                .integer("contract_id", row.contract_id)
                .text("date", row.date)
                .number("digital_duty", row.digital_duty)
                .integer("id", row.id)
                .text("kind", "payment")
                .text("method", row.method)
                .text("month", row.month)
                .text("payment_type", row.payment_type)
                .text("property", row.property)
                .number("rent", row.rent)
                .text("status", payment_status_text(row.coverage))
                .text("tag", payment_status_tag(row.coverage))
                .text("tenant", row.tenant)
                .number("total_month", row.total_month)
                .number("total_rent", row.total_rent)
                .print();
        }
    } catch (const std::exception& e) {
        return payments_fail(e.what(), 1);
    }
    return 0;
}

int run_grid_view(const QStringList& args) {
    bool year_ok = false;
    // An absent --year gives an empty string, which fails the conversion and ends in the same
    // message as text that is not a number. A 0 converts but falls to the range check.
    const int year = payments_option(args, "--year").toInt(&year_ok);
    if (!year_ok || year < 1 || year > 9999) return payments_fail("grid needs --year YYYY");
    // Left empty, this selects every contract.
    std::optional<qint64> only;
    // Presence is tested apart from the value. A trailing --contract without an id gives an empty
    // string and is refused, where it would otherwise look like no filter and print all contracts.
    if (args.contains("--contract")) {
        bool ok = false;
        only = payments_option(args, "--contract").toLongLong(&ok);
        if (!ok) return payments_fail("grid --contract needs a contract id");
    }
    try {
        SQLite::Database db = get_connection();
        const Portfolio portfolio = load_portfolio(db);
        const PaymentTotals totals = load_payment_totals(db);
        const QString symbol = get_currency_symbol();
        bool found = false;
        for (const ContractTerms& terms : portfolio.contracts) {
            if (only && terms.id != *only) continue;
            found = true;
            const ChargeSchedule schedule(terms, portfolio.periods_of(terms.id));
            // Holds pointers to the terms and the schedule, not copies. Both live until the end of
            // this round of the loop, so contract must not be kept beyond it.
            const GridContract contract{&terms, &schedule, portfolio.deposit_paid_across_chain(terms)};
            const auto squares = build_payment_grid(
                contract, year, clock_today(),
                [&](const QString& month) {
                    // Answers from the totals already in memory, so asking for a month costs no
                    // further database query here.
                    return MonthPaid{totals.total(terms.id, month), totals.count(terms.id, month)};
                },
                symbol);
            std::string list = "[";
            for (const GridSquare& square : squares) {
                // The list starts as "[" with length 1, so a greater length means that a square is
                // already there and a comma is due. Without squares the result is [].
                if (list.size() > 1) list += ", ";
                list += square_json(square);
            }
            list += "]";
            JsonLine().integer("contract_id", terms.id).text("kind", "grid").raw("squares", list).integer("year", year).print();
        }
        // An error only when an id was asked for. A portfolio without contracts and no filter
        // prints nothing and returns 0.
        if (only && !found) return payments_fail("no such contract", 1);
    } catch (const std::exception& e) {
        return payments_fail(e.what(), 1);
    }
    return 0;
}
