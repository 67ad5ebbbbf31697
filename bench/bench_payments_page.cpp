// The payments page's computations on the generated portfolios (1,000 and
// 10,000 contracts, about 58,000 and 580,000 payments; the naive runs on
// 1,000 only), each next to the naive way of doing the same work:
//  - page data: every history row with its month's charge and month total,
//    the summary figures and the grid of one contract. Batch: the payments,
//    the portfolio and the month totals read once each (three queries), each
//    charge computed once per contract and month. Naive: the charge and the
//    month total asked of the public operations for every payment, each on a
//    connection of its own.
//  - one search keystroke: the rows in memory filtered by their search text,
//    against loading and computing the list again for every keystroke.
//  - refresh_grid: the grid of the contract with the most payments, from one
//    connection and one query of its month totals, against twelve charges and
//    twelve month totals asked one by one.
// The naive runs take long: filter them out when measuring something else.
#include "core/payment_grid.h"
#include "core/payment_rules.h"
#include "database/charges.h"
#include "database/connection.h"
#include "database/paths.h"
#include "database/payment_totals.h"
#include "database/payments.h"
#include "database/queries.h"
#include "generated_portfolio.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>

namespace {

using Clock = std::chrono::steady_clock;

double payments_seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct PageData {
    std::vector<PaymentHistoryRow> rows;
    PaymentSummary summary;
    std::array<GridSquare, 12> grid;
    double checksum() const {
        double sum = 0.0;
        for (const PaymentHistoryRow& row : rows) sum += row.total_rent + row.total_month;
        return sum;
    }
};

// The contract with the most payments of the portfolio in use: the heaviest grid.
qint64 busiest_contract() {
    static std::map<QString, qint64> by_file;
    const QString file = DATABASE_FILE();
    const auto found = by_file.find(file);
    if (found != by_file.end()) return found->second;
    SQLite::Database db = get_connection();
    SQLite::Statement q(db, "SELECT contract_id FROM payments GROUP BY contract_id ORDER BY COUNT(*) DESC, "
                            "contract_id LIMIT 1");
    return by_file[file] = q.executeStep() ? q.getColumn(0).getInt64() : qint64(1);
}

std::array<GridSquare, 12> batch_grid(qint64 contract_id, int year, const QDate& today) {
    SQLite::Database db = get_connection();
    const std::optional<ContractTerms> terms = load_contract_terms(db, contract_id);
    const ChargeSchedule schedule(*terms, load_rent_periods(db, contract_id));
    const double deposit_paid = deposit_paid_across_chain(db, terms->property_id, terms->tenant_id);
    const auto totals = load_contract_month_totals(db, contract_id);
    return build_payment_grid(
        GridContract{&*terms, &schedule, deposit_paid}, year, today,
        [&totals](const QString& month) {
            const auto found = totals.constFind(month);
            return found == totals.constEnd() ? MonthPaid{} : MonthPaid{found->first, found->second};
        },
        "€");
}

std::array<GridSquare, 12> naive_grid(qint64 contract_id, int year, const QDate& today) {
    std::optional<ContractTerms> terms;
    std::vector<RentPeriod> periods;
    {
        SQLite::Database db = get_connection();
        terms = load_contract_terms(db, contract_id);
        periods = load_rent_periods(db, contract_id);
    }
    const ChargeSchedule schedule(*terms, periods);
    const double deposit_paid = get_contract_deposit_status(contract_id).paid;
    std::array<GridSquare, 12> grid{};
    for (int i = 0; i < 12; ++i) {
        const QString month = month_text(QDate(year, i + 1, 1));
        const double expected = get_contract_charge_for_month(contract_id, month).total;
        SQLite::Database db = get_connection();
        const double paid = payment_total_for_month(db, contract_id, month);
        const int count = static_cast<int>(load_month_payments(db, contract_id, month).size());
        // The same square rules, fed one month at a time.
        const auto one = build_payment_grid(
            GridContract{&*terms, &schedule, deposit_paid}, year, today,
            [&](const QString&) { return MonthPaid{paid, count}; }, "€");
        grid[i] = one[i];
        grid[i].expected = expected;
    }
    return grid;
}

PageData batch_page_data(const QDate& today) {
    PageData data;
    SQLite::Database db = get_connection();
    data.rows = build_payment_history(load_payment_records(db), load_portfolio(db), load_payment_totals(db));
    data.summary = load_payment_summary(db, month_text(today));
    data.grid = batch_grid(busiest_contract(), today.year(), today);
    return data;
}

PageData naive_page_data(const QDate& today) {
    PageData data;
    std::vector<PaymentRecord> records;
    {
        SQLite::Database db = get_connection();
        records = load_payment_records(db);
        data.summary = load_payment_summary(db, month_text(today));
    }
    data.rows.reserve(records.size());
    for (const PaymentRecord& record : records) {
        const Charge charge = get_contract_charge_for_month(record.contract_id, record.payment_month);
        SQLite::Database db = get_connection();
        PaymentHistoryRow row;
        row.id = record.id;
        row.total_rent = charge.total;
        row.total_month = payment_total_for_month(db, record.contract_id, record.payment_month);
        row.coverage = payment_coverage(row.total_month, charge.total);
        data.rows.push_back(row);
    }
    data.grid = naive_grid(busiest_contract(), today.year(), today);
    return data;
}

double batch_page_seconds = 0.0;
double batch_page_checksum = 0.0;

void BM_PaymentsPageDataBatch(benchmark::State& state) {
    const int contracts = static_cast<int>(state.range(0));
    const QDate today = generated_portfolio(contracts).today;
    double total = 0.0;
    PageData data;
    for (auto _ : state) {
        const auto start = Clock::now();
        data = batch_page_data(today);
        total += payments_seconds_since(start);
        benchmark::DoNotOptimize(data);
    }
    if (contracts == SMALL_PORTFOLIO) {
        batch_page_seconds = total / static_cast<double>(state.iterations());
        batch_page_checksum = data.checksum();
    }
    state.counters["rows"] = static_cast<double>(data.rows.size());
}
BENCHMARK(BM_PaymentsPageDataBatch)->Arg(SMALL_PORTFOLIO)->Arg(LARGE_PORTFOLIO)->ArgName("contracts")->Unit(benchmark::kMillisecond);

void BM_PaymentsPageDataNaive(benchmark::State& state) {
    const QDate today = generated_portfolio().today;
    PageData data;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        data = naive_page_data(today);
        seconds = payments_seconds_since(start);
        benchmark::DoNotOptimize(data);
    }
    if (batch_page_checksum != 0.0 && std::abs(data.checksum() - batch_page_checksum) > 0.01) {
        state.SkipWithError("the naive and the batch page data disagree");
        return;
    }
    state.counters["rows"] = static_cast<double>(data.rows.size());
    if (batch_page_seconds > 0) state.counters["naive_over_batch"] = seconds / batch_page_seconds;
}
BENCHMARK(BM_PaymentsPageDataNaive)->Unit(benchmark::kMillisecond)->Iterations(1);

double keystroke_seconds = 0.0;  // of the small portfolio

// One keystroke: the needle grows by a letter, every row is tested again.
void BM_PaymentsSearchKeystroke(benchmark::State& state) {
    const int contracts = static_cast<int>(state.range(0));
    const QDate today = generated_portfolio(contracts).today;
    const std::vector<PaymentHistoryRow> rows = batch_page_data(today).rows;
    const QStringList needles = {"b", "ba", "ban", "bank", "bank_", "bank_t"};
    int next = 0;
    size_t kept = 0;
    double total = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const QString& needle = needles.at(next++ % needles.size());
        kept = 0;
        for (const PaymentHistoryRow& row : rows) kept += history_row_matches(row, needle) ? 1 : 0;
        total += payments_seconds_since(start);
        benchmark::DoNotOptimize(kept);
    }
    if (contracts == SMALL_PORTFOLIO) keystroke_seconds = total / static_cast<double>(state.iterations());
    state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_PaymentsSearchKeystroke)->Arg(SMALL_PORTFOLIO)->Arg(LARGE_PORTFOLIO)->ArgName("contracts")->Unit(benchmark::kMillisecond);

// The same keystroke when every change of the search text loads the list
// again (even with the batch reading).
void BM_PaymentsSearchKeystrokeReload(benchmark::State& state) {
    const QDate today = generated_portfolio().today;
    size_t kept = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        SQLite::Database db = get_connection();
        const auto rows = build_payment_history(load_payment_records(db), load_portfolio(db), load_payment_totals(db));
        kept = 0;
        for (const PaymentHistoryRow& row : rows) kept += history_row_matches(row, "bank") ? 1 : 0;
        seconds = payments_seconds_since(start);
        benchmark::DoNotOptimize(kept);
    }
    if (keystroke_seconds > 0) state.counters["reload_over_memory"] = seconds / keystroke_seconds;
    (void)today;
}
BENCHMARK(BM_PaymentsSearchKeystrokeReload)->Unit(benchmark::kMillisecond)->Iterations(3);

double grid_seconds = 0.0;  // of the small portfolio

void BM_RefreshGridBatch(benchmark::State& state) {
    const int contracts = static_cast<int>(state.range(0));
    const QDate today = generated_portfolio(contracts).today;
    const qint64 id = busiest_contract();
    double total = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto grid = batch_grid(id, today.year(), today);
        total += payments_seconds_since(start);
        benchmark::DoNotOptimize(grid);
    }
    if (contracts == SMALL_PORTFOLIO) grid_seconds = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RefreshGridBatch)->Arg(SMALL_PORTFOLIO)->Arg(LARGE_PORTFOLIO)->ArgName("contracts")->Unit(benchmark::kMillisecond);

void BM_RefreshGridNaive(benchmark::State& state) {
    const QDate today = generated_portfolio().today;
    const qint64 id = busiest_contract();
    double total = 0.0;
    std::array<GridSquare, 12> naive{};
    for (auto _ : state) {
        const auto start = Clock::now();
        naive = naive_grid(id, today.year(), today);
        total += payments_seconds_since(start);
        benchmark::DoNotOptimize(naive);
    }
    const auto batch = batch_grid(id, today.year(), today);
    for (int i = 0; i < 12; ++i) {
        if (naive[i].state != batch[i].state || std::abs(naive[i].paid - batch[i].paid) > 0.005) {
            state.SkipWithError("the naive and the batch grid disagree");
            return;
        }
    }
    const double seconds = total / static_cast<double>(state.iterations());
    if (grid_seconds > 0) state.counters["naive_over_batch"] = seconds / grid_seconds;
}
BENCHMARK(BM_RefreshGridNaive)->Unit(benchmark::kMillisecond);

}  // namespace

// Where the list's time goes: the payments read, the portfolio, the month
// totals, and building the history rows from them.
namespace {
void BM_PaymentsListParts(benchmark::State& state) {
    const int part = static_cast<int>(state.range(0));
    generated_portfolio(static_cast<int>(state.range(1)));
    SQLite::Database db = get_connection();
    const std::vector<PaymentRecord> records = part == 3 ? load_payment_records(db) : std::vector<PaymentRecord>{};
    const Portfolio portfolio = part == 3 ? load_portfolio(db) : Portfolio{};
    const PaymentTotals totals = part == 3 ? load_payment_totals(db) : PaymentTotals{};
    for (auto _ : state) {
        switch (part) {
        case 0: benchmark::DoNotOptimize(load_payment_records(db)); break;
        case 1: benchmark::DoNotOptimize(load_portfolio(db)); break;
        case 2: benchmark::DoNotOptimize(load_payment_totals(db)); break;
        default: benchmark::DoNotOptimize(build_payment_history(records, portfolio, totals)); break;
        }
    }
    const char* const labels[] = {"payments read", "portfolio", "month totals", "history rows"};
    state.SetLabel(labels[part]);
}
BENCHMARK(BM_PaymentsListParts)
    ->ArgsProduct({{0, 1, 2, 3}, {SMALL_PORTFOLIO, LARGE_PORTFOLIO}})
    ->ArgNames({"part", "contracts"})
    ->Unit(benchmark::kMillisecond);
}  // namespace
