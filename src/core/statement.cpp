/*
 * Turns contracts, charges and recorded payments into month by month statements with a running
 * balance. compute_statement() does the arithmetic on data handed to it; the two load functions
 * fetch that data, call it or tenancy_statements_above(), and add the deposit from the ledger.
 * Payments are grouped by contract and month index, become one row per month and contract, and are
 * then walked in month order to build the running figures. Balances are rounded month by month, so
 * the summary agrees with the rows. A positive balance is money still owed by the tenant.
 */
#include "core/statement.h"

#include "core/deposit_ledger.h"
#include "database/connection.h"
#include "database/contract_months.h"
#include "database/dates.h"
#include "database/money.h"
#include "database/payments.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace {

// Months are handled as plain integers so that they can be compared and stepped through: 07/2026
// gives 2026 * 12 + 6 = 24318. The function below reverses it: 24318 / 12 = 2026 and 24318 % 12 +
// 1 = 7.
int statement_month_index(const QDate& date) { return date.year() * 12 + (date.month() - 1); }
QDate statement_month_of_index(int index) { return QDate(index / 12, index % 12 + 1, 1); }

const ContractTerms* find_contract(const Portfolio& portfolio, qint64 contract_id) {
    // The binary search relies on contracts in ascending id. The returned pointer goes into the
    // portfolio's own vector, so it lasts only as long as that portfolio stays alive and
    // unchanged.
    const auto it = std::lower_bound(portfolio.contracts.begin(), portfolio.contracts.end(), contract_id,
                                     [](const ContractTerms& c, qint64 id) { return c.id < id; });
    if (it != portfolio.contracts.end() && it->id == contract_id) return &*it;
    // Not sorted after all (a portfolio put together by hand): look at each.
    for (const ContractTerms& c : portfolio.contracts)
        if (c.id == contract_id) return &c;
    return nullptr;
}

// Both forms of the month are kept: the raw text for display, and the parsed date, whose validity
// decides in compute_statement() whether the payment counts at all.
StatementPayment statement_payment(const PaymentRecord& record) {
    StatementPayment p;
    p.id = record.id;
    p.contract_id = record.contract_id;
    p.stored_month = record.payment_month;
    p.month = parse_month(record.payment_month);
    p.date = record.payment_date;
    p.amount = record.amount;
    p.payment_type = record.payment_type;
    p.method = record.payment_method;
    p.reference = record.reference_number;
    return p;
}

}  // namespace

std::vector<qint64> tenancy_contract_ids(const Portfolio& portfolio, qint64 contract_id) {
    const ContractTerms* contract = find_contract(portfolio, contract_id);
    if (!contract) return {};
    std::vector<std::pair<QDate, qint64>> chain;
    for (const ContractTerms& other : portfolio.contracts)
        if (other.property_id == contract->property_id && other.tenant_id == contract->tenant_id)
            chain.emplace_back(parse_stored_date(other.start_date), other.id);
    // Validity is compared before the dates, so contracts with an unreadable start go to the end.
    // The id settles equal starts, which keeps the order the same on each run.
    std::sort(chain.begin(), chain.end(), [](const auto& a, const auto& b) {
        if (a.first.isValid() != b.first.isValid()) return a.first.isValid();
        if (a.first != b.first) return a.first < b.first;
        return a.second < b.second;
    });
    std::vector<qint64> ids;
    ids.reserve(chain.size());
    for (const auto& entry : chain) ids.push_back(entry.second);
    return ids;
}

Statement compute_statement(const Portfolio& portfolio, const std::vector<PaymentRecord>& payments, qint64 contract_id, const QDate& from,
                            const QDate& to, bool tenancy) {
    Statement statement;
    statement.from = QDate(from.year(), from.month(), 1);
    statement.to = QDate(to.year(), to.month(), 1);
    const ContractTerms* chosen = find_contract(portfolio, contract_id);
    // The early return leaves contract_ids empty. load_statement() uses that emptiness to tell
    // that nothing was computed and that no deposit should be read.
    if (!chosen || !from.isValid() || !to.isValid()) return statement;
    statement.contract_ids = tenancy ? tenancy_contract_ids(portfolio, contract_id) : std::vector<qint64>{contract_id};
    const int from_index = statement_month_index(statement.from);
    const int to_index = statement_month_index(statement.to);

    // The payments of the statement's contracts, each under the month it
    // names; the rest of the list belongs to other contracts.
    std::unordered_map<qint64, std::map<int, std::vector<StatementPayment>>> by_contract;
    // Creating an empty entry per contract turns the map into the filter used below: a payment
    // whose contract has no entry is skipped.
    for (const qint64 id : statement.contract_ids) by_contract[id];
    for (const PaymentRecord& record : payments) {
        const auto found = by_contract.find(record.contract_id);
        if (found == by_contract.end()) continue;
        StatementPayment payment = statement_payment(record);
        // An unreadable month is listed whatever the range. Payments for months after `to` are
        // dropped, while those before `from` are kept because they feed the opening balance.
        if (!payment.month.isValid())
            statement.unassigned.push_back(std::move(payment));
        else if (statement_month_index(payment.month) <= to_index)
            found->second[statement_month_index(payment.month)].push_back(std::move(payment));
    }
    std::sort(statement.unassigned.begin(), statement.unassigned.end(),
              [](const StatementPayment& a, const StatementPayment& b) { return a.id < b.id; });

    // Every (month, contract) that the statement walks: the contract's own
    // months up to `to`, and every month up to `to` that holds a payment.
    std::map<std::pair<int, qint64>, StatementMonth> rows;
    double opening = 0.0;
    for (const qint64 id : statement.contract_ids) {
        const ContractTerms* terms = find_contract(portfolio, id);
        // Dereferencing `terms` relies on the ids in contract_ids having been found in this same
        // portfolio.
        const ChargeSchedule schedule(*terms, portfolio.periods_of(id));
        const ContractMonths owed =
            contract_months(parse_stored_date(terms->start_date), parse_stored_date(terms->end_date));
        auto& paid_months = by_contract[id];
        std::vector<int> indexes;
        if (const QDate last = owed.last_until(statement.to); last.isValid())
            for (int index = statement_month_index(owed.first); index <= statement_month_index(last); ++index) indexes.push_back(index);
        // Only paid months outside the contract's own are added here, since the others came from
        // the loop above. A month listed twice would find its payments already moved away and
        // count its charge twice.
        for (const auto& entry : paid_months)
            if (!owed.contains(statement_month_of_index(entry.first))) indexes.push_back(entry.first);
        for (const int index : indexes) {
            StatementMonth row;
            row.contract_id = id;
            row.month = statement_month_of_index(index);
            row.owed = owed.contains(row.month);
            // A month that is not owed keeps the default zero charge, so a payment of 300 for it
            // gives a balance of -300 and lowers what the tenant owes.
            if (row.owed) row.charge = schedule.charge(row.month);
            if (const auto listed = paid_months.find(index); listed != paid_months.end())
                row.payments = std::move(listed->second);
            double paid = 0.0;
            for (const StatementPayment& p : row.payments) paid += p.amount;
            // Paid is rounded before the balance is taken from it, so charge minus paid as shown
            // gives the balance as shown.
            row.paid = round_money(paid);
            row.balance = round_money(row.charge.total - row.paid);
            // Months before the range leave only their balance behind, as part of the opening
            // figure. The others go into a map keyed by month and then contract, which puts the
            // renewals of a tenancy in one timeline.
            if (index < from_index)
                opening += row.balance;
            else
                rows.emplace(std::make_pair(index, id), std::move(row));
        }
    }

    StatementSummary& summary = statement.summary;
    summary.opening = round_money(opening);
    // The running figure starts from the opening balance. With an opening of 100, a month charged
    // 500 and paid 400 brings it to 200, and one charged 500 and paid 600 brings it back to 100.
    double running = summary.opening, charged = 0.0, paid = 0.0;
    statement.months.reserve(rows.size());
    for (auto& entry : rows) {
        StatementMonth& row = entry.second;
        running += row.balance;
        row.running = round_money(running);
        charged += row.charge.total;
        paid += row.paid;
        statement.months.push_back(std::move(row));
    }
    summary.charged = round_money(charged);
    summary.paid = round_money(paid);
    // Closing is worked out from the three rounded figures, so the sum shown in the summary holds
    // to the cent.
    summary.closing = round_money(summary.opening + summary.charged - summary.paid);
    return statement;
}

Statement load_statement(qint64 contract_id, const QDate& from, const QDate& to, bool tenancy) {
    SQLite::Database db = get_connection();
    const Portfolio portfolio = load_portfolio(db);
    // The chain is worked out before the computation so that just its payments are read, not the
    // whole table.
    const std::vector<qint64> ids =
        tenancy ? tenancy_contract_ids(portfolio, contract_id) : std::vector<qint64>{contract_id};
    Statement statement = compute_statement(portfolio, load_contracts_payments(db, ids), contract_id, from, to, tenancy);
    if (!statement.contract_ids.empty()) statement.deposit_held = load_deposit_ledger(db, contract_id).held;
    return statement;
}

std::pair<QDate, QDate> default_statement_range(const Portfolio& portfolio, qint64 contract_id, bool tenancy,
                                                const QDate& today) {
    const QDate current(today.year(), today.month(), 1);
    QDate from;
    const std::vector<qint64> ids =
        tenancy ? tenancy_contract_ids(portfolio, contract_id) : std::vector<qint64>{contract_id};
    for (const qint64 id : ids) {
        const ContractTerms* terms = find_contract(portfolio, id);
        if (!terms) continue;
        const QDate start = parse_stored_date(terms->start_date);
        // `from` is kept as the first of a month, so a later contract starting within that same
        // month does not move it.
        if (start.isValid() && (!from.isValid() || start < from)) from = QDate(start.year(), start.month(), 1);
    }
    if (!from.isValid()) from = current;
    // A contract that starts in the future would give a range running backwards. With a start of
    // 15/09/2026 and today in July, both ends become 01/09/2026.
    return {from, std::max(from, current)};
}

std::vector<Statement> tenancy_statements_above(const Portfolio& portfolio, const std::vector<PaymentRecord>& payments,
                                                double threshold,
                                                const QDate& today) {
    // Each chain's payments picked out once, not the whole list per chain.
    std::unordered_map<qint64, std::vector<const PaymentRecord*>> by_contract;
    // The pointers go into `payments`, which must not change while this function runs.
    for (const PaymentRecord& p : payments) by_contract[p.contract_id].push_back(&p);
    std::map<std::pair<qint64, qint64>, qint64> latest;  // (property, tenant) -> the chain's latest contract
    for (const ContractTerms& c : portfolio.contracts) {
        const auto key = std::make_pair(c.property_id, c.tenant_id);
        const auto found = latest.find(key);
        if (found == latest.end()) {
            latest.emplace(key, c.id);
            continue;
        }
        const ContractTerms* held = find_contract(portfolio, found->second);
        const QDate held_start = parse_stored_date(held->start_date);
        const QDate start = parse_stored_date(c.start_date);
        // The later readable start wins, and the higher id on the same day. A readable start
        // replaces an unreadable one, but an unreadable start never replaces the contract already
        // held.
        if (start.isValid() && (!held_start.isValid() || start > held_start || (start == held_start && c.id > held->id)))
            found->second = c.id;
    }
    std::vector<qint64> chosen;
    for (const auto& entry : latest) chosen.push_back(entry.second);
    std::sort(chosen.begin(), chosen.end());

    std::vector<Statement> statements;
    for (const qint64 id : chosen) {
        const std::vector<qint64> chain = tenancy_contract_ids(portfolio, id);
        std::vector<PaymentRecord> chain_payments;
        for (const qint64 member : chain)
            if (const auto found = by_contract.find(member); found != by_contract.end())
                for (const PaymentRecord* p : found->second) chain_payments.push_back(*p);
        // Payments were gathered contract by contract. Sorting them by id restores the order in
        // which compute_statement() then lists them under each month.
        std::sort(chain_payments.begin(), chain_payments.end(),
                  [](const PaymentRecord& a, const PaymentRecord& b) { return a.id < b.id; });
        const auto [from, to] = default_statement_range(portfolio, id, true, today);
        Statement statement = compute_statement(portfolio, chain_payments, id, from, to, true);
        // The comparison is strict: a tenancy that closes exactly at the threshold is left out.
        if (statement.summary.closing > threshold) statements.push_back(std::move(statement));
    }
    return statements;
}

std::vector<Statement> load_tenancy_statements_above(double threshold, const QDate& today) {
    SQLite::Database db = get_connection();
    const Portfolio portfolio = load_portfolio(db);
    std::vector<Statement> statements = tenancy_statements_above(portfolio, load_payment_records(db), threshold, today);
    // back() is valid because each of these statements was computed for a contract found in the
    // portfolio, so its chain holds at least that one.
    for (Statement& statement : statements)
        statement.deposit_held = load_deposit_ledger(db, statement.contract_ids.back()).held;
    return statements;
}
