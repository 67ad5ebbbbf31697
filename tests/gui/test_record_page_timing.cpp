// A timing log of the record pages on a large portfolio: each page is
// opened the way the sidebar opens it and painted once, and the time of both
// is printed. Disabled in the ordinary run (timings on a shared machine are
// no pass/fail matter); run it with
//   zelvanor_gui_shots --gtest_also_run_disabled_tests --gtest_filter='RecordPageTiming*'
// The portfolio is the generated one with 1,000 contracts (seed 1).
#include "database/clock.h"
#include "database/connection.h"
#include "database/paths.h"
#include "database/schema.h"
#include "generate/portfolio_generator.h"
#include "languages/language.h"
#include "screens/contracts_page.h"
#include "screens/contracts_page_store.h"
#include "screens/properties_page.h"
#include "screens/tenants_page.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// The CPU time of this thread: on a machine shared with other builds the
// wall-clock time mostly measures the others.
double thread_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1.0e6;
}

class RecordPageTiming : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        set_clock(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
        GenerateOptions portfolio;
        portfolio.out_file = QDir(data_dir()).filePath("portfolio.db");
        portfolio.seed = 1;
        portfolio.contracts = 1000;
        portfolio.today = QDate(2026, 12, 15);
        generate_portfolio(portfolio);  // the data store now uses this file
    }
    void TearDown() override {
        set_language("el");
        DataStoreTest::TearDown();
    }
};

TEST_F(RecordPageTiming, DISABLED_EachRecordPageBuildsAndPaints) {
    const struct {
        const char* name;
        void (*show)(QWidget*);
    } pages[] = {{"properties", show_properties}, {"tenants", show_tenants}, {"contracts", show_contracts}};
    for (const char* language : {"el", "en"}) {
        set_language(language);
        for (const auto& page : pages) {
            for (int run = 0; run < 3; ++run) {
                QWidget area;
                area.resize(1366 - 285, 768);
                QElapsedTimer timer;
                timer.start();
                const double cpu_start = thread_cpu_ms();
                page.show(&area);
                const qint64 built = timer.elapsed();
                const double built_cpu = thread_cpu_ms() - cpu_start;
                area.show();
                QApplication::processEvents();
                const QPixmap painted = area.grab();
                const qint64 total = timer.elapsed();
                const double total_cpu = thread_cpu_ms() - cpu_start;
                EXPECT_FALSE(painted.isNull());
                std::printf("%s %-10s run %d: build %4lld ms (cpu %4.0f), build + paint %4lld ms (cpu %4.0f)\n",
                            language, page.name, run + 1, static_cast<long long>(built), built_cpu,
                            static_cast<long long>(total), total_cpu);
                if (auto* contracts = area.findChild<ContractsPage*>()) {
                    // Where the contracts page spends its time.
                    const auto step = [&](const char* what, const std::function<void()>& work) {
                        timer.restart();
                        work();
                        std::printf("   %-22s %4lld ms\n", what, static_cast<long long>(timer.elapsed()));
                    };
                    step("schema step", [] { ensure_database(); });
                    step("property choices", [] { read_property_choices(); });
                    step("tenant choices", [] { read_tenant_choices(); });
                    step("contracts read", [] { read_contract_list(); });
                    step("list filled", [&] { contracts->refresh_list(); });
                }
            }
        }
    }
}

}  // namespace
