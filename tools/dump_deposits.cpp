// The deposit-ledger and settlement views of zelvanor-dump.
#include "core/deposit_ledger.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/dates.h"
#include "dump_json.h"
#include "dump_views.h"

#include <cstdio>

namespace {
// Prints JSON lines for one contract's deposit ledger or its settlement. Both views accept exactly
// one option, load their data through a fresh connection, print the detail lines first and close
// with one summary line whose fixed "kind" names it. Bad arguments return 2 before the database is
// opened. An unknown contract or an exception returns 1, with the message on stderr.
int deposits_fail(const QString& message) {
    std::fprintf(stderr, "zelvanor-dump: %s\n", qPrintable(message));
    return 2;
}

// Exactly "--contract ID" with a positive whole id.
bool read_contract_option(const QStringList& args, qint64& id) {
    // The size is tested first because at(0) and at(1) are valid only when both elements exist. An
    // extra argument is refused too.
    if (args.size() != 2 || args.at(0) != QLatin1String("--contract")) return false;
    bool ok = false;
    // A failed conversion stores 0 and clears ok, so id is overwritten even when the function
    // returns false and may be used only after true. "12a" fails on ok, while "0" converts but
    // fails the test for a positive id.
    id = args.at(1).toLongLong(&ok);
    return ok && id > 0;
}

// The ids become bare JSON numbers, so 3 and 7 give [3, 7]. The result is meant for raw(), since
// text() would turn the array into a string.
std::string ids_json(const std::vector<qint64>& ids) {
    std::vector<std::string> items;
    for (const qint64 id : ids) items.push_back(std::to_string(id));
    return json_array(items);
}

// An invalid date becomes an empty string, which keeps the key in the output line whether or not
// the date is set.
QString date_or_empty(const QDate& date) { return date.isValid() ? date_text(date) : QString(); }
}  // namespace

int run_deposit_ledger_view(const QStringList& args) {
    qint64 id = 0;
    if (!read_contract_option(args, id)) return deposits_fail("deposit-ledger needs --contract ID");
    try {
        SQLite::Database db = get_connection();
        const DepositLedger ledger = load_deposit_ledger(db, id);
        // An empty id list is what marks an unknown contract, not an empty entry list. A known
        // contract without entries passes this test and still gets its summary line.
        if (ledger.contract_ids.empty()) {
            std::fprintf(stderr, "zelvanor-dump: no contract with id %lld\n", static_cast<long long>(id));
            return 1;
        }
        // Keys in alphabetical order.
        for (const LedgerEntry& e : ledger.entries)
            JsonLine()
                .number("amount", e.amount)
                .number("change", e.change)
                .integer("contract_id", e.contract_id)
                .text("date", e.date_text)
                .text("file_path", e.file_path)
                .number("held_after", e.held_after)
                .text("kind", e.kind)
                .text("month", e.month)
                .text("notes", e.notes)
                .text("payment_method", e.payment_method)
                .text("reason", e.reason)
                .integer("record_id", e.record_id)
                .text("reference_number", e.reference_number)
                .print();
        // The totals come ready-made from the ledger and are not summed from the lines above. This
        // line carries the array contract_ids, where an entry line has a single contract_id.
        JsonLine()
            .raw("contract_ids", ids_json(ledger.contract_ids))
            .number("deductions", ledger.deductions)
            .boolean("has_refund", ledger.has_refund)
            .number("held", ledger.held)
            .text("kind", "held")
            .number("received", ledger.received)
            .number("refunds", ledger.refunds)
            .number("top_ups", ledger.top_ups)
            .number("uses", ledger.uses)
            .print();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelvanor-dump: %s\n", e.what());
        return 1;
    }
    return 0;
}

int run_settlement_view(const QStringList& args) {
    qint64 id = 0;
    if (!read_contract_option(args, id)) return deposits_fail("settlement needs --contract ID");
    try {
        SQLite::Database db = get_connection();
        const std::optional<SettlementData> data = load_settlement_data(db, id);
        // The optional has to be tested before it is dereferenced below; an empty one means that
        // the id was not found.
        if (!data) {
            std::fprintf(stderr, "zelvanor-dump: no contract with id %lld\n", static_cast<long long>(id));
            return 1;
        }
        const Settlement s = compute_settlement(*data, clock_today(), 0.0);
        // Each open month names its own contract_id, taken from the month and not from the option,
        // because a settlement can list several contract ids. A settlement without open months
        // prints just the summary.
        for (const OpenMonth& m : s.open_months)
            JsonLine()
                .number("balance", m.balance)
                .integer("contract_id", m.contract_id)
                .number("expected", m.expected)
                .text("kind", "open_month")
                .text("month", month_text(m.month))
                .number("paid", m.paid)
                .print();
        // Keys are added in alphabetical order, as in the ledger view; keep that order when adding
        // one, since JsonLine writes keys in the order of the calls.
        JsonLine()
            .integer("contract_id", s.contract_id)
            .raw("contract_ids", ids_json(s.contract_ids))
            .text("end", date_or_empty(s.end))
            .boolean("ended", s.ended)
            .number("held", s.held)
            .text("kind", "settlement")
            .number("refund_due", s.refund_due)
            .number("rent_owed", s.rent_owed)
            .number("result", s.result)
            .text("start", date_or_empty(s.start))
            .number("tenant_owes", s.tenant_owes)
            .print();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelvanor-dump: %s\n", e.what());
        return 1;
    }
    return 0;
}
