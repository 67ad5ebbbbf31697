// A month's statement of 2,000 lines matched against the generated
// 1,000-contract portfolio: every contract's tenant pays once by name (some
// in Latin letters, some a few euros short), and as many lines again carry
// no name at all (shared amounts, fees, refunds, other currencies), the
// work that decides the time. Measured with and without reading the data
// the matching needs; both must stay under a second.
#include "core/statement_matching.h"
#include "core/statement_recording.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/overview_data.h"
#include "generated_portfolio.h"

#include <benchmark/benchmark.h>

namespace {

BankStatement two_thousand_lines(const OverviewData& data, const QDate& today) {
    BankStatement s;
    s.account = QStringLiteral("GR1601101250000000012300695");
    const std::vector<ContractTerms>& contracts = data.portfolio.contracts;
    for (int i = 0; i < 2000; ++i) {
        const ContractTerms& c = contracts[static_cast<size_t>(i) % contracts.size()];
        const TenantRecord* t = data.tenant(c.tenant_id);
        StatementLine l;
        l.line = i + 1;
        l.date = today.addDays(-(i % 28));
        l.reference = QStringLiteral("TRF-%1").arg(i, 6, 10, QLatin1Char('0'));
        l.currency = QStringLiteral("EUR");
        if (i < static_cast<int>(contracts.size())) {
            const QString name = t ? (t->full_name.isEmpty() ? t->company_name : t->full_name) : QString();
            l.text = (i % 3 == 0 ? QStringLiteral("ENOIKIO ") : QStringLiteral("ΜΕΤΑΦΟΡΑ ")) + name;
            l.amount = c.monthly_rent - (i % 7 == 0 ? 20.0 : 0.0);
        } else {
            switch (i % 5) {
            case 0: l.text = QStringLiteral("ΚΑΤΑΘΕΣΗ ΜΕΤΡΗΤΩΝ"), l.amount = c.monthly_rent; break;
            case 1: l.text = QStringLiteral("ΠΡΟΜΗΘΕΙΑ"), l.amount = -2.5; break;
            case 2: l.text = QStringLiteral("TRANSFER FROM ABROAD"), l.amount = 400, l.currency = "USD"; break;
            case 3: l.text = QStringLiteral("ΠΛΗΡΩΜΗ ΔΕΗ"), l.amount = -87.3; break;
            default: l.text = QStringLiteral("ΤΟΚΟΙ"), l.amount = 1.17; break;
            }
        }
        s.lines.push_back(l);
    }
    return s;
}

void BM_StatementMatching(benchmark::State& state) {
    const GeneratedPortfolioFile& file = generated_portfolio();
    SQLite::Database db = get_connection();
    const OverviewData data = load_overview_data(db);
    const MatchHistory history = load_match_history(db);
    const BankStatement statement = two_thousand_lines(data, file.today);
    MatchSettings settings;
    settings.today = clock_today();
    std::vector<LineProposal> proposals;
    for (auto _ : state) {
        proposals = match_statement(statement, data, history, settings);
        benchmark::DoNotOptimize(proposals.data());
    }
    int certain = 0, none = 0;
    for (const LineProposal& p : proposals) {
        certain += p.outcome == MatchOutcome::Certain;
        none += p.outcome == MatchOutcome::None;
    }
    state.counters["lines"] = static_cast<double>(proposals.size());
    state.counters["certain"] = certain;
    state.counters["none"] = none;
}
BENCHMARK(BM_StatementMatching)->Unit(benchmark::kMillisecond);

// The whole step as the review window and the headless command take it:
// one read of the data and of the match history, then the matching.
void BM_StatementMatchingWithRead(benchmark::State& state) {
    const GeneratedPortfolioFile& file = generated_portfolio();
    BankStatement statement;
    {
        SQLite::Database db = get_connection();
        statement = two_thousand_lines(load_overview_data(db), file.today);
    }
    for (auto _ : state) {
        SQLite::Database db = get_connection();
        const OverviewData data = load_overview_data(db);
        MatchSettings settings;
        settings.today = clock_today();
        settings.currency = portfolio_currency(db);
        const std::vector<LineProposal> proposals = match_statement(statement, data, load_match_history(db), settings);
        benchmark::DoNotOptimize(proposals.data());
    }
}
BENCHMARK(BM_StatementMatchingWithRead)->Unit(benchmark::kMillisecond);

}  // namespace
