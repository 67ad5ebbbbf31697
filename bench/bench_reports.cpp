// The seven reports on the generated portfolios (1,000 and 10,000 contracts)
// over one and over five years, each timed from the read of the database to the last row
// (what pressing "Δημιουργία αναφοράς" costs), and the monthly income report
// through the naive path for comparison: the public operations asked for
// every contract and month, each on a connection of its own. The naive run
// reports how many times slower it is than the batch report of the same
// range in the same run.
#include "core/report_rows.h"
#include "database/charges.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/money.h"
#include "database/payment_totals.h"
#include "database/queries.h"
#include "generated_portfolio.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>

namespace {

// The report ranges end at the portfolio's today's year.
// (Both portfolios share the generator's today.)
QDate range_start(int years) { return QDate(generated_portfolio().today.year() - years + 1, 1, 1); }
QDate range_end() { return QDate(generated_portfolio().today.year(), 12, 31); }

// Of the small portfolio, by years: the mean wall seconds and the summary of
// the batch monthly report.
std::map<int, double> batch_income_seconds;
std::map<int, ReportSummary> batch_income_summary;

void BM_Report(benchmark::State& state) {
    const auto kind = static_cast<ReportKind>(state.range(0));
    const int years = static_cast<int>(state.range(1));
    const int contracts = static_cast<int>(state.range(2));
    const QDate from = range_start(years);
    const QDate to = range_end();
    const QDate today = generated_portfolio(contracts).today;
    ReportResult result;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        SQLite::Database db = get_connection();
        result = compute_report(kind, load_report_data(db, kind), {}, from, to, today);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(report_definition(kind).key.toStdString() + " " + std::to_string(years) + "y");
    state.counters["rows"] = static_cast<double>(result.rows.size());
    if (kind == ReportKind::IncomeByMonth && contracts == SMALL_PORTFOLIO) {
        batch_income_seconds[years] = seconds / static_cast<double>(state.iterations());
        batch_income_summary[years] = result.summary;
    }
}
BENCHMARK(BM_Report)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {1, 5}, {SMALL_PORTFOLIO, LARGE_PORTFOLIO}})
    ->ArgNames({"report", "years", "contracts"})
    ->Unit(benchmark::kMillisecond);

// The monthly income report the naive way: the contract list, then for
// every report month and contract that covers it one charge and one payment
// sum through the public operations.
ReportSummary naive_income_by_month(const QDate& from, const QDate& to) {
    struct Listed {
        qint64 id;
        QDate start, end;
    };
    std::vector<Listed> contracts;
    {
        SQLite::Database db = get_connection();
        SQLite::Statement q(db, "SELECT id, start_date, end_date FROM contracts ORDER BY id");
        while (q.executeStep())
            contracts.push_back({q.getColumn(0).getInt64(), parse_date(column_text(q.getColumn(1))),
                                 parse_date(column_text(q.getColumn(2)))});
    }
    ReportSummary summary;
    for (const QDate& month : report_months(from, to)) {
        const QString text = month_text(month);
        for (const Listed& c : contracts) {
            if (c.start.isValid() && month < QDate(c.start.year(), c.start.month(), 1)) continue;
            if (c.end.isValid() && month > QDate(c.end.year(), c.end.month(), 1)) continue;
            const Charge charge = get_contract_charge_for_month(c.id, text);
            SQLite::Database db = get_connection();
            summary.expected += charge.total;
            summary.digital_duty += charge.digital_duty;
            summary.received += payment_total_for_month(db, c.id, text);
        }
    }
    summary.expected = round_money(summary.expected);
    summary.received = round_money(summary.received);
    summary.digital_duty = round_money(summary.digital_duty);
    return summary;
}

// One iteration is enough to see the difference (it takes seconds).
void BM_IncomeByMonthNaive(benchmark::State& state) {
    const int years = static_cast<int>(state.range(0));
    const QDate from = range_start(years);
    generated_portfolio(SMALL_PORTFOLIO);
    ReportSummary summary;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        summary = naive_income_by_month(from, range_end());
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        benchmark::DoNotOptimize(summary);
    }
    const auto batch = batch_income_summary.find(years);
    if (batch != batch_income_summary.end() &&
        (std::abs(batch->second.expected - summary.expected) > 0.005 ||
         std::abs(batch->second.received - summary.received) > 0.005)) {
        state.SkipWithError("the naive and the batch report disagree");
        return;
    }
    if (const auto t = batch_income_seconds.find(years); t != batch_income_seconds.end() && t->second > 0)
        state.counters["naive_over_batch"] = seconds / t->second;
}
BENCHMARK(BM_IncomeByMonthNaive)->Arg(1)->ArgName("years")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

namespace {
// The parts of the one read, to see where a report's time goes.
void BM_ReportReadParts(benchmark::State& state) {
    generated_portfolio(static_cast<int>(state.range(1)));
    const int part = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SQLite::Database db = get_connection();
        if (part == 0) benchmark::DoNotOptimize(load_portfolio(db));
        if (part == 1) benchmark::DoNotOptimize(load_payment_totals(db));
        if (part == 2) benchmark::DoNotOptimize(load_report_data(db));
    }
    state.SetLabel(part == 0 ? "portfolio" : part == 1 ? "payment totals" : "whole read");
}
BENCHMARK(BM_ReportReadParts)
    ->ArgsProduct({{0, 1, 2}, {SMALL_PORTFOLIO, LARGE_PORTFOLIO}})
    ->ArgNames({"part", "contracts"})
    ->Unit(benchmark::kMillisecond);
}  // namespace
