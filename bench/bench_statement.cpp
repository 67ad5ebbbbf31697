// The statement and the contract form's rent schedule on their worst cases:
//  - the rent schedule recomputed for one keystroke of a 10-year contract
//    with yearly increases and the duty, edited against its saved terms
//    (processor time; the form asks for it on every keystroke);
//  - the statement of the busiest tenancy (most payments) of the generated
//    1,000-contract portfolio from its first start to today's month: the
//    data read (portfolio, the chain's payments and its deposit ledger) and
//    computed.
#include "core/rent_schedule.h"
#include "core/statement.h"
#include "database/connection.h"
#include "database/payments.h"
#include "generated_portfolio.h"

#include <benchmark/benchmark.h>

#include <map>
#include <tuple>

namespace {

ContractFormInput ten_year_terms(const char* rent) {
    ContractFormInput input;
    input.property_id = 1;
    input.tenant_id = 1;
    input.start_date = "15/03/2026";
    input.end_date = "14/03/2036";
    input.monthly_rent = rent;
    input.deposit_months = "2";
    input.digital_duty_enabled = true;
    input.digital_duty_rate = "3.6";
    input.increase_code = INCREASE_PERCENTAGE;
    input.increase_value = "2,5";
    input.increase_frequency = "12";
    return input;
}

void BM_RentScheduleKeystrokeTenYears(benchmark::State& state) {
    const bool editing = state.range(0) != 0;
    const ContractValidation saved_form = validate_contract_form(ten_year_terms("800"), "€");
    const SavedContractTerms saved{contract_terms_of(*saved_form.record), {}};
    const ContractFormInput typed = ten_year_terms("850,5");
    size_t months = 0;
    for (auto _ : state) {
        const RentSchedulePreview preview =
            preview_rent_schedule(typed, "€", editing ? &saved : nullptr, QDate(2029, 7, 1));
        months = preview.months.size();
        benchmark::DoNotOptimize(preview.total);
    }
    state.counters["months"] = static_cast<double>(months);
}
BENCHMARK(BM_RentScheduleKeystrokeTenYears)->Arg(0)->Arg(1)->ArgName("editing")->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

void BM_StatementOfTheBusiestTenancy(benchmark::State& state) {
    const GeneratedPortfolioFile& file = generated_portfolio();
    // The tenancy with the most payments, found once outside the measure.
    qint64 busiest = 0;
    {
        SQLite::Database db = get_connection();
        const Portfolio portfolio = load_portfolio(db);
        std::map<qint64, int> per_contract;
        for (const PaymentRecord& p : load_payment_records(db)) ++per_contract[p.contract_id];
        int most = -1;
        for (const ContractTerms& c : portfolio.contracts) {
            int count = 0;
            for (const qint64 id : tenancy_contract_ids(portfolio, c.id)) count += per_contract[id];
            if (count > most) {
                most = count;
                busiest = c.id;
            }
        }
        state.counters["payments"] = most;
    }
    QDate from, to;
    {
        SQLite::Database db = get_connection();
        std::tie(from, to) = default_statement_range(load_portfolio(db), busiest, true, file.today);
    }
    size_t lines = 0;
    for (auto _ : state) {
        // What the window does on opening: every read (the portfolio, the
        // chain's payments, the deposit ledger) and the computation.
        const Statement statement = load_statement(busiest, from, to, true);
        lines = statement.months.size();
        benchmark::DoNotOptimize(statement.summary.closing);
    }
    state.counters["months"] = static_cast<double>(lines);
}
BENCHMARK(BM_StatementOfTheBusiestTenancy)->Unit(benchmark::kMillisecond);

}  // namespace
