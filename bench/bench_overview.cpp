// The dashboard figures and the reminder lists on the generated portfolios
// (1,000 and 10,000 contracts; the naive runs on 1,000 only):
//  - batch: what the pages do, one read (portfolio, payments summed by
//    contract and month, properties, tenants) and pure computation;
//  - naive: the same figures the literal way, the charge of every month
//    through get_contract_charge_for_month and its payments through
//    payment_total_for_month, each on a connection of its own, the counts
//    and chart months through safe_value, the deposit through
//    get_contract_deposit_status.
// Both runs must agree on the totals; the naive run reports how many times
// slower it is (about a minute each: filter it out when measuring something
// else).
#include "core/dashboard_figures.h"
#include "core/reminders.h"
#include "database/charges.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/money.h"
#include "database/queries.h"
#include "database/settings.h"
#include "generated_portfolio.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

// Dates stay as the stored text; walk_months and naive_reminders parse them and decide what an
// unreadable one means.
struct Listed {
    qint64 id;
    QString start, end;
};

// With the flag set, contracts whose property or tenant record is gone stay in the list; without
// it the inner joins drop them. The reminders ask for the first, the dashboard for the second, and
// the totals depend on that choice.
std::vector<Listed> contracts_newest_first(bool with_missing_records) {
    SQLite::Database db = get_connection();
    const char* join = with_missing_records ? "LEFT JOIN" : "JOIN";
    // A single arg call fills both %1 places, so the two joins are always of the same kind.
    SQLite::Statement q(db, QStringLiteral("SELECT c.id, c.start_date, c.end_date FROM contracts c "
                                           "%1 properties p ON p.id = c.property_id %1 tenants t ON t.id = c.tenant_id "
                                           "ORDER BY c.id DESC")
                                .arg(join)
                                .toStdString());
    std::vector<Listed> out;
    while (q.executeStep())
        out.push_back({q.getColumn(0).getInt64(), column_text(q.getColumn(1)), column_text(q.getColumn(2))});
    return out;
}

// Running sums that naive_month adds to, one contract month at a time; the counts are of months,
// not of contracts.
struct Owed {
    double outstanding = 0.0;
    int partial = 0;
    int unpaid = 0;
    double expected_now = 0.0;
};

// One month the literal way: the charge and the payments, a connection each.
void naive_month(qint64 id, const QDate& month, const QDate& current, Owed& owed) {
    const QString text = month_text(month);
    const double expected = get_contract_charge_for_month(id, text).total;
    double paid = 0.0;
    {
        // The inner block closes this connection before the figures are worked out, so each month
        // pays for opening its own.
        SQLite::Database db = get_connection();
        paid = payment_total_for_month(db, id, text);
    }
    // Rounded before the comparison with zero: a charge summed as 0.1 + 0.2 less a payment of 0.3
    // leaves about 5.5e-17, which would otherwise count as a partly paid month.
    const double balance = round_money(expected - paid);
    // Added before the early return, so a current month that is fully paid still counts as
    // expected.
    if (month == current) owed.expected_now += expected;
    // An overpaid month also ends here, so its surplus does not reduce what another month owes.
    if (balance <= 0.0) return;
    owed.outstanding += balance;
    // With a charge of 800, no payment adds 800 and one unpaid month; a payment of 300 adds 500
    // and one partial month.
    if (paid <= 0.0)
        ++owed.unpaid;
    else
        ++owed.partial;
}

// Adds a contract's months up to the current one to the sums. With active_only, a contract that
// has ended adds nothing, even if old months are still owed; without it those months count.
void walk_months(const Listed& c, const QDate& today, bool active_only, Owed& owed) {
    const QDate current(today.year(), today.month(), 1);
    const QDate start = parse_date(c.start);
    const QDate end = parse_date(c.end);
    // A missing or unreadable date leaves that side open, and a contract that starts or ends today
    // is still active.
    const bool active = (!start.isValid() || start <= today) && (!end.isValid() || end >= today);
    if (active_only && !active) return;
    // The walk needs a real first month, so a contract with no readable start passes the active
    // test but adds no months.
    if (!start.isValid() || start > today) return;
    QDate last = current;
    // The earlier of the contract's end and the current month closes the walk: with an end in
    // April and today in June, nothing after April is visited.
    if (end.isValid()) last = std::min(last, add_months(end, 0));
    for (QDate m = add_months(start, 0); m <= last; m = add_months(m, 1)) naive_month(c.id, m, current, owed);
}

// Only the month walk feeds the returned sums. The other queries are run for their cost, and
// DoNotOptimize keeps their results from being discarded.
Owed naive_dashboard(const QDate& today) {
    benchmark::DoNotOptimize(safe_value("SELECT COUNT(*) FROM properties"));
    benchmark::DoNotOptimize(safe_value("SELECT COUNT(*) FROM properties WHERE status = 'rented'"));
    Owed owed;
    for (const Listed& c : contracts_newest_first(false)) walk_months(c, today, false, owed);
    const QDate current(today.year(), today.month(), 1);
    // Six chart months, oldest first: in June, back runs from 5 (January) to 0 (June), with one
    // query each.
    for (int back = 5; back >= 0; --back)
        benchmark::DoNotOptimize(safe_value("SELECT COALESCE(SUM(amount), 0) FROM payments WHERE payment_month = ?",
                                            {month_text(add_months(current, -back))}));
    // The left joins keep properties without contracts or payments, and COALESCE ranks them as
    // zero instead of NULL.
    benchmark::DoNotOptimize(safe_value("SELECT p.id FROM properties p LEFT JOIN contracts c ON c.property_id = p.id "
                                        "LEFT JOIN payments y ON y.contract_id = c.id GROUP BY p.id "
                                        "ORDER BY COALESCE(SUM(y.amount), 0) DESC LIMIT 5"));
    return owed;
}

// Returns the rent owed on active contracts and puts the deposits still due in deposit_total,
// which is reset first so that a repeated call does not add up.
Owed naive_reminders(const QDate& today, double* deposit_total) {
    Owed owed;
    *deposit_total = 0.0;
    for (const Listed& c : contracts_newest_first(true)) {
        walk_months(c, today, true, owed);
        const QDate start = parse_date(c.start);
        const QDate end = parse_date(c.end);
        // The same test as in walk_months, repeated because the deposit check also covers active
        // contracts without a readable start, for which no months were walked.
        const bool active = (!start.isValid() || start <= today) && (!end.isValid() || end >= today);
        if (!active) continue;
        const QVariant months = safe_value("SELECT deposit_months FROM contracts WHERE id = ?", {c.id}, QVariant());
        // The number of months before the end from which the deposit is no longer held back. No
        // value means 1, and fractions are cut: 2.9 gives 2, and 0.5 gives 0, which turns the
        // waiting off.
        const int n = months.isValid() ? static_cast<int>(std::trunc(months.toDouble())) : 1;
        // With 2 months and a known end, the contract is skipped until today reaches the date two
        // months before that end. Without an end, or with fewer than 1 month, the deposit is
        // checked at once.
        if (end.isValid() && n >= 1 && today < add_months(end, -n)) continue;
        const DepositStatus s = get_contract_deposit_status(c.id, month_text(today));
        // Negative differences are left out so that one contract cannot cancel what is due on
        // another.
        if (s.difference > 0.0) *deposit_total += s.difference;
    }
    return owed;
}

double overview_seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The batch figures of the small portfolio, for the naive runs to agree with.
double dashboard_seconds = 0.0;
DashboardFigures dashboard_result;
double reminders_seconds = 0.0;
ReminderLists reminders_result;

void BM_DashboardFigures(benchmark::State& state) {
    const int contracts = static_cast<int>(state.range(0));
    // Prepared before the loop, so building the portfolio is not measured.
    generated_portfolio(contracts);
    double total = 0.0;
    DashboardFigures figures;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        figures = load_dashboard_data();
        total += overview_seconds_since(started);
        benchmark::DoNotOptimize(figures);
    }
    // Only the small run is kept, because the naive run uses that portfolio; storing the large one
    // would make both the check and the ratio meaningless.
    if (contracts == SMALL_PORTFOLIO) {
        dashboard_seconds = total / static_cast<double>(state.iterations());
        dashboard_result = figures;
    }
    state.counters["overdue_items"] = static_cast<double>(figures.overdue_items.size());
    state.counters["outstanding"] = std::round(figures.outstanding_total);
}
BENCHMARK(BM_DashboardFigures)->Arg(SMALL_PORTFOLIO)->Arg(LARGE_PORTFOLIO)->ArgName("contracts")->Unit(benchmark::kMillisecond);

void BM_RemindersData(benchmark::State& state) {
    const int contracts = static_cast<int>(state.range(0));
    generated_portfolio(contracts);
    double total = 0.0;
    ReminderLists lists;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        lists = load_reminders_data();
        total += overview_seconds_since(started);
        benchmark::DoNotOptimize(lists);
    }
    // Kept for BM_RemindersNaive, on the same terms as the dashboard result.
    if (contracts == SMALL_PORTFOLIO) {
        reminders_seconds = total / static_cast<double>(state.iterations());
        reminders_result = lists;
    }
    state.counters["rent_items"] = static_cast<double>(lists.rent_items.size());
    state.counters["rent_total"] = std::round(lists.rent_total);
}
BENCHMARK(BM_RemindersData)->Arg(SMALL_PORTFOLIO)->Arg(LARGE_PORTFOLIO)->ArgName("contracts")->Unit(benchmark::kMillisecond);

// Needs BM_DashboardFigures to have run on the small portfolio earlier in the same process, since
// it checks against the stored result. Registration order provides this; a filter that selects
// only the naive run does not.
void BM_DashboardNaive(benchmark::State& state) {
    const QDate today = generated_portfolio().today;
    Owed owed;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        owed = naive_dashboard(today);
        seconds = overview_seconds_since(started);
    }
    // The amounts may differ by a cent, as sums of doubles can vary with the order of adding; the
    // month counts must match exactly.
    if (std::abs(owed.outstanding - dashboard_result.outstanding_total) > 0.01 ||
        owed.unpaid != dashboard_result.unpaid_count || owed.partial != dashboard_result.partial_count) {
        state.SkipWithError("the naive and the batch dashboard disagree");
        return;
    }
    state.counters["outstanding"] = std::round(owed.outstanding);
    if (dashboard_seconds > 0) state.counters["naive_over_batch"] = seconds / dashboard_seconds;
}
BENCHMARK(BM_DashboardNaive)->Unit(benchmark::kMillisecond)->Iterations(1);

// Depends on an earlier small run of BM_RemindersData in the same way, and checks the rent and
// deposit totals separately so that an error in one cannot hide in the other.
void BM_RemindersNaive(benchmark::State& state) {
    const QDate today = generated_portfolio().today;
    Owed owed;
    double deposits = 0.0;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        owed = naive_reminders(today, &deposits);
        seconds = overview_seconds_since(started);
    }
    if (std::abs(owed.outstanding - reminders_result.rent_total) > 0.01 ||
        std::abs(deposits - reminders_result.deposit_total) > 0.01) {
        state.SkipWithError("the naive and the batch reminders disagree");
        return;
    }
    state.counters["rent_total"] = std::round(owed.outstanding);
    if (reminders_seconds > 0) state.counters["naive_over_batch"] = seconds / reminders_seconds;
}
BENCHMARK(BM_RemindersNaive)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// Where the batch time goes: the one read, and the computation alone.
namespace {
// The connection is opened inside the loop, so its cost is part of the measured read.
void BM_OverviewRead(benchmark::State& state) {
    generated_portfolio(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SQLite::Database db = get_connection();
        benchmark::DoNotOptimize(load_overview_data(db));
    }
}
BENCHMARK(BM_OverviewRead)->Arg(SMALL_PORTFOLIO)->Arg(LARGE_PORTFOLIO)->ArgName("contracts")->Unit(benchmark::kMillisecond);

// The data is read once before the loop, so this time and that of BM_OverviewRead roughly add up
// to the full batch figure.
void BM_DashboardCompute(benchmark::State& state) {
    const QDate today = generated_portfolio(static_cast<int>(state.range(0))).today;
    SQLite::Database db = get_connection();
    const OverviewData data = load_overview_data(db);
    for (auto _ : state) benchmark::DoNotOptimize(compute_dashboard_figures(data, today));
}
BENCHMARK(BM_DashboardCompute)->Arg(SMALL_PORTFOLIO)->Arg(LARGE_PORTFOLIO)->ArgName("contracts")->Unit(benchmark::kMillisecond);
// Shares the read with the dashboard but measures just the building of the lists, again from data
// already in memory.
void BM_RemindersCompute(benchmark::State& state) {
    const QDate today = generated_portfolio(static_cast<int>(state.range(0))).today;
    SQLite::Database db = get_connection();
    const OverviewData data = load_overview_data(db);
    for (auto _ : state) benchmark::DoNotOptimize(compute_reminders(data, today, "€"));
}
BENCHMARK(BM_RemindersCompute)->Arg(SMALL_PORTFOLIO)->Arg(LARGE_PORTFOLIO)->ArgName("contracts")->Unit(benchmark::kMillisecond);
}  // namespace
