// The statement view of zelvanor-dump: a contract's (or a tenancy's) months
// with their charge, payments and running balance, as the statement window
// computes them.
//
//   statement --contract ID --from MM/YYYY --to MM/YYYY [--tenancy]
#include "core/statement.h"
#include "database/dates.h"
#include "dump_json.h"
#include "dump_views.h"

#include <QMap>
#include <cstdio>

namespace {

// Returns the code it is given, so that a check can print and leave in one statement. The default
// 2 marks bad arguments; the calls that pass 1 are for a contract that is not found and for an
// exception while loading or printing.
int statement_fail(const QString& message, int code = 2) {
    std::fprintf(stderr, "zelvanor-dump: %s\n", qPrintable(message));
    return code;
}

// The caller hands over the month as text because the two groups of payments differ: those under a
// month pass the formatted month, the unassigned ones the text as it was stored.
void print_payment(const char* kind, const StatementPayment& p, const QString& month) {
    JsonLine()
        .number("amount", p.amount)
        .integer("contract_id", p.contract_id)
        .text("date", p.date)
        .integer("id", p.id)
        .text("kind", kind)
        .text("method", p.method)
        .text("month", month)
        .text("payment_type", p.payment_type)
        .text("reference", p.reference)
        .print();
}

}  // namespace

// All argument checks come before load_statement, and the first line is printed only after it has
// returned. A failed load therefore leaves standard output empty and reports on standard error
// alone.
int run_statement_view(const QStringList& args) {
    QMap<QString, QString> values;
    bool tenancy = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& name = args.at(i);
        if (name == QLatin1String("--tenancy")) {
            if (tenancy) return statement_fail("option given twice: --tenancy");
            tenancy = true;
            continue;
        }
        if (name == QLatin1String("--today")) return statement_fail("--today must come right after the database file");
        if (name != QLatin1String("--contract") && name != QLatin1String("--from") && name != QLatin1String("--to"))
            return statement_fail(QStringLiteral("unknown option: %1").arg(name));
        if (values.contains(name)) return statement_fail(QStringLiteral("option given twice: %1").arg(name));
        if (i + 1 >= args.size()) return statement_fail(QStringLiteral("%1 needs a value").arg(name));
        // The increment steps over the value, so the loop does not read it as an option of its
        // own. The check above has made sure that i + 1 is still inside the list.
        values.insert(name, args.at(++i));
    }
    bool id_ok = false;
    // A missing --contract gives an empty string here, which does not convert, so id_ok covers
    // both the absent and the non-numeric case.
    const qint64 contract_id = values.value("--contract").toLongLong(&id_ok);
    if (!id_ok) return statement_fail("statement needs --contract ID");
    // A month option that was not given arrives as an empty string, so the validity check below
    // has to serve for both missing and unreadable months.
    const QDate from = parse_month(values.value("--from"));
    const QDate to = parse_month(values.value("--to"));
    if (!from.isValid() || !to.isValid()) return statement_fail("statement needs --from MM/YYYY and --to MM/YYYY");
    // Equal months are allowed and ask for a statement of that single month.
    if (from > to) return statement_fail("the --from month lies after the --to month");
    try {
        const Statement statement = load_statement(contract_id, from, to, tenancy);
        // An id that reads well but matches nothing ends with 1 and not 2, so a script can tell a
        // missing contract from a wrong command line.
        if (statement.contract_ids.empty()) return statement_fail("no such contract", 1);
        for (const StatementMonth& m : statement.months) {
            JsonLine()
                .number("balance", m.balance)
                .number("charge", m.charge.total)
                .integer("contract_id", m.contract_id)
                .number("duty", m.charge.digital_duty)
                .number("increase", m.charge.increase_amount)
                .text("kind", "month")
                .text("month", month_text(m.month))
                .number("paid", m.paid)
                .number("rent", m.charge.base_rent)
                .number("running", m.running)
                .print();
            for (const StatementPayment& p : m.payments) print_payment("payment", p, month_text(p.month));
        }
        // These payments belong to no month of the statement, so they follow all the months and
        // carry stored_month, the raw text, in place of a formatted month.
        for (const StatementPayment& p : statement.unassigned) print_payment("unassigned", p, p.stored_month);
        JsonLine()
            .number("charged", statement.summary.charged)
            .number("closing", statement.summary.closing)
            .text("kind", "summary")
            .number("opening", statement.summary.opening)
            .number("paid", statement.summary.paid)
            .print();
    } catch (const std::exception& e) {
        return statement_fail(QString::fromUtf8(e.what()), 1);
    }
    return 0;
}
