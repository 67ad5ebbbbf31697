// Walking every month of every contract of the generated portfolios
// (batch: 1,000 and 10,000 contracts; naive: 1,000) (from the start month to the end month, not past today's month)
// and adding up what was charged, what was paid and what is owed, the way the
// dashboard, the reminders and the reports do:
//  - batch: the portfolio read once, each contract's ChargeSchedule, and the
//    payments summed by contract and month in one grouped query;
//  - naive: what a page does when it asks the public operations for every
//    month, get_contract_charge_for_month and payment_total_for_month, each
//    on a connection of its own.
// Both give the same sums; the naive run reports how many times slower it is
// (it takes a minute or more: filter it out when measuring something else).
#include "database/charges.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/payment_totals.h"
#include "database/queries.h"
#include "generated_portfolio.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cmath>
#include <vector>

namespace {

struct WalkSums {
    long months = 0;
    double charged = 0.0;
    double paid = 0.0;
    double owed = 0.0;
    void add(double charge, double payments) {
        ++months;
        charged += charge;
        paid += payments;
        if (charge - payments > 0) owed += charge - payments;
    }
};

// The first and last month that the walk visits for a contract; an
// unreadable start gives no months, an unreadable end runs to today's month.
bool walk_bounds(const QString& start_text, const QString& end_text, const QDate& today, QDate& first,
                 QDate& last) {
    const QDate start = parse_stored_date(start_text);
    if (!start.isValid()) return false;
    first = QDate(start.year(), start.month(), 1);
    last = QDate(today.year(), today.month(), 1);
    const QDate end = parse_stored_date(end_text);
    if (end.isValid()) last = std::min(last, QDate(end.year(), end.month(), 1));
    return first <= last;
}

WalkSums batch_walk(const QDate& today) {
    SQLite::Database db = get_connection();
    const Portfolio portfolio = load_portfolio(db);
    const PaymentTotals payments = load_payment_totals(db);
    WalkSums sums;
    for (const ContractTerms& terms : portfolio.contracts) {
        QDate first, last;
        if (!walk_bounds(terms.start_date, terms.end_date, today, first, last)) continue;
        const ChargeSchedule schedule(terms, portfolio.periods_of(terms.id));
        for (QDate month = first; month <= last; month = add_months(month, 1))
            sums.add(schedule.charge(month).total, payments.total(terms.id, month_text(month)));
    }
    return sums;
}

WalkSums naive_walk(const QDate& today) {
    struct Listed {
        qint64 id;
        QString start, end;
    };
    std::vector<Listed> contracts;
    {
        SQLite::Database db = get_connection();
        SQLite::Statement q(db, "SELECT id, start_date, end_date FROM contracts ORDER BY id");
        while (q.executeStep())
            contracts.push_back({q.getColumn(0).getInt64(), column_text(q.getColumn(1)), column_text(q.getColumn(2))});
    }
    WalkSums sums;
    for (const Listed& contract : contracts) {
        QDate first, last;
        if (!walk_bounds(contract.start, contract.end, today, first, last)) continue;
        for (QDate month = first; month <= last; month = add_months(month, 1)) {
            const QString text = month_text(month);
            const double charge = get_contract_charge_for_month(contract.id, text).total;
            SQLite::Database db = get_connection();
            sums.add(charge, payment_total_for_month(db, contract.id, text));
        }
    }
    return sums;
}

// Wall-clock and processor seconds of one walk; the machine may be shared,
// so the ratio is given both ways.
struct Timing {
    double wall = 0.0;
    double cpu = 0.0;
};

template <class Walk>
Timing timed(Walk&& walk) {
    const auto wall_start = std::chrono::steady_clock::now();
    const std::clock_t cpu_start = std::clock();
    walk();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count(),
            static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC};
}

Timing batch_timing;  // mean of the small portfolio's batch walks, for the ratio
WalkSums batch_result;

void report(benchmark::State& state, const WalkSums& sums) {
    state.counters["months"] = static_cast<double>(sums.months);
    state.counters["owed"] = std::round(sums.owed);
}

void BM_MonthWalkBatch(benchmark::State& state) {
    const int contracts = static_cast<int>(state.range(0));
    const QDate today = generated_portfolio(contracts).today;
    Timing total;
    WalkSums sums;
    for (auto _ : state) {
        const Timing t = timed([&] { sums = batch_walk(today); });
        total.wall += t.wall;
        total.cpu += t.cpu;
        benchmark::DoNotOptimize(sums);
    }
    const double n = static_cast<double>(state.iterations());
    if (contracts == SMALL_PORTFOLIO) {
        batch_timing = {total.wall / n, total.cpu / n};
        batch_result = sums;
    }
    report(state, sums);
}
BENCHMARK(BM_MonthWalkBatch)->Arg(SMALL_PORTFOLIO)->Arg(LARGE_PORTFOLIO)->ArgName("contracts")->Unit(benchmark::kMillisecond);

// Seconds per walk; one iteration is enough to see the difference.
void BM_MonthWalkNaive(benchmark::State& state) {
    const QDate today = generated_portfolio(SMALL_PORTFOLIO).today;
    WalkSums sums;
    Timing t;
    for (auto _ : state) {
        t = timed([&] { sums = naive_walk(today); });
        benchmark::DoNotOptimize(sums);
    }
    if (batch_result.months > 0 &&
        (sums.months != batch_result.months || std::abs(sums.charged - batch_result.charged) > 0.005 ||
         std::abs(sums.paid - batch_result.paid) > 0.005)) {
        state.SkipWithError("the naive and the batch walk disagree");
        return;
    }
    report(state, sums);
    if (batch_timing.wall > 0) state.counters["naive_over_batch"] = t.wall / batch_timing.wall;
    if (batch_timing.cpu > 0) state.counters["naive_over_batch_cpu"] = t.cpu / batch_timing.cpu;
}
BENCHMARK(BM_MonthWalkNaive)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
