// The cost of one contract's charge for 120 consecutive months: through the
// public functions (a connection per call) and through the pure schedule.
#include "database/charges.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/paths.h"
#include "database/schema.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// Builds one temporary data store holding a single ten-year contract, then times the sum of its
// charges from March 2024 to February 2034. Both benchmarks take the contract id from the same
// shared fixture. The public one passes id and month text for each charge, while the pure one
// loads the terms before its timed loop and works from memory.
struct Fixture {
    QTemporaryDir dir;
    qint64 contract_id = 0;
    Fixture() {
        init_data_store(dir.path());
        create_database();
        SQLite::Database db = get_connection();
        db.exec("INSERT INTO properties (code, property_type, address) VALUES ('A1', 'apartment', 'x')");
        db.exec("INSERT INTO tenants (full_name) VALUES ('t')");
        db.exec("INSERT INTO contracts (property_id, tenant_id, start_date, end_date, monthly_rent, "
                "increase_type, increase_value, digital_duty_enabled, digital_duty_rate) "
                "VALUES (1, 1, '01/03/2024', '28/02/2034', 500, 'percentage', 3, 1, 3.6)");
        // Read on the inserting connection right after the contract's INSERT, since another insert
        // would change it.
        contract_id = db.getLastInsertRowid();
    }
};

Fixture& fixture() {
    // Built on the first call and kept until exit, so the folder outlasts the benchmarks.
    static Fixture f;
    return f;
}

void BM_PublicCharge120Months(benchmark::State& state) {
    const qint64 id = fixture().contract_id;
    for (auto _ : state) {
        double sum = 0;
        QDate month(2024, 3, 1);
        for (int i = 0; i < 120; ++i, month = add_months(month, 1))
            sum += get_contract_charge_for_month(id, month_text(month)).total;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PublicCharge120Months)->Unit(benchmark::kMillisecond);

void BM_PureCharge120Months(benchmark::State& state) {
    SQLite::Database db = get_connection();
    const ContractTerms terms = *load_contract_terms(db, fixture().contract_id);
    for (auto _ : state) {
        // Built inside the loop, so its construction is timed too.
        const ChargeSchedule schedule(terms, {});
        double sum = 0;
        QDate month(2024, 3, 1);
        for (int i = 0; i < 120; ++i, month = add_months(month, 1)) sum += schedule.charge(month).total;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PureCharge120Months)->Unit(benchmark::kMicrosecond);
}  // namespace


