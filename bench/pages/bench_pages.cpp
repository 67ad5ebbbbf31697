// The pages as the user meets them, on the generated portfolios: the main
// window started on the portfolio's folder (no splash), then
//  - every page opened from the sidebar, timed from the click until its data
//    are shown and painted (wall time and the processor time of the whole
//    program, worker threads included);
//  - one search keystroke on the payments page, until the list is painted;
//  - on the reports page, a switch to each of the seven reports (chosen and
//    "Δημιουργία αναφοράς" pressed), until its table is painted;
//  - every page visited in turn, and the program's peak resident set after.
// Run a size alone for its memory figure (the peak is the process's):
//   QT_QPA_PLATFORM=offscreen zelvanor_bench_pages --benchmark_filter='/contracts:10000'
#include "app/main_window.h"
#include "app/page_work.h"
#include "app/startup.h"
#include "core/report_rows.h"
#include "core/translation.h"
#include "database/clock.h"
#include "generated_portfolio.h"
#include "screens/reports_page.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <map>
#include <memory>

namespace {

const char* const PAGES[] = {"dashboard", "properties", "tenants", "contracts", "payments",
                             "reminders", "reports",    "expenses", "receipts",  "settings"};

double process_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1.0e9;
}

double peak_resident_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

// Until the page's data are in: posted events (the old page's deletion),
// the work of the page off the interface thread, then one paint.
void settle(MainWindow& window) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    wait_for_page_work();
    QCoreApplication::processEvents();
    window.repaint();
}

// One window per portfolio, kept for the whole run and closed before the
// application goes.
std::map<int, std::unique_ptr<MainWindow>> windows;

MainWindow& window_on(int contracts) {
    const GeneratedPortfolioFile& file = generated_portfolio(contracts);
    auto found = windows.find(contracts);
    if (found == windows.end()) {
        StartupOptions options;
        options.program_folder = QFileInfo(file.database_file).absolutePath();
        options.show_splash = false;
        options.maximise = false;
        QString error;
        std::unique_ptr<MainWindow> window = start_zelvanor(*qApp, options, &error);
        if (!window) std::abort();
        window->resize(1366, 768);
        found = windows.emplace(contracts, std::move(window)).first;
    } else {
        generated_portfolio(contracts);  // points the data store back at this file
    }
    set_clock(QDateTime(file.today, QTime(12, 0)));
    settle(*found->second);
    return *found->second;
}

void BM_OpenPage(benchmark::State& state) {
    const char* page = PAGES[state.range(0)];
    MainWindow& window = window_on(static_cast<int>(state.range(1)));
    double cpu = 0.0;
    double frame = 0.0;
    for (auto _ : state) {
        window.open_named_page("settings");  // from another page, as a click would be
        settle(window);
        const auto started = std::chrono::steady_clock::now();
        const double cpu_started = process_cpu_seconds();
        window.open_named_page(page);
        // The page's frame painted, before the data of its work off the
        // interface thread are in: how long the window is held.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.repaint();
        frame += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        settle(window);
        cpu += process_cpu_seconds() - cpu_started;
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
    state.SetLabel(page);
    state.counters["cpu_ms"] = cpu * 1000.0 / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frame * 1000.0 / static_cast<double>(state.iterations());
    state.counters["peak_rss_mb"] = peak_resident_mb();  // of the run so far
}
BENCHMARK(BM_OpenPage)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 9, 1), {SMALL_PORTFOLIO, LARGE_PORTFOLIO}})
    ->ArgNames({"page", "contracts"})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The needle grows by a letter per keystroke, then starts again.
void BM_PaymentsSearchKeystroke(benchmark::State& state) {
    MainWindow& window = window_on(static_cast<int>(state.range(0)));
    window.open_named_page("payments");
    settle(window);
    auto* search = window.content_area()->findChild<QLineEdit*>("payments_search");
    if (!search) {
        state.SkipWithError("no search field");
        return;
    }
    const QStringList needles = {"", "b", "ba", "ban", "bank", "bank_", "bank_t"};
    int next = 0;
    double cpu = 0.0;
    for (auto _ : state) {
        const QString needle = needles.at(next++ % needles.size());
        const auto started = std::chrono::steady_clock::now();
        const double cpu_started = process_cpu_seconds();
        search->setText(needle);
        QCoreApplication::processEvents();
        window.repaint();
        cpu += process_cpu_seconds() - cpu_started;
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
    state.counters["cpu_ms"] = cpu * 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PaymentsSearchKeystroke)
    ->Arg(SMALL_PORTFOLIO)
    ->Arg(LARGE_PORTFOLIO)
    ->ArgName("contracts")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// From another report to the one measured: it is chosen and the button
// pressed, and the report is read, computed and shown on the interface
// thread, as the button does.
void BM_ReportSwitch(benchmark::State& state) {
    const std::vector<ReportDefinition>& reports = report_definitions();
    const ReportDefinition& report = reports.at(static_cast<size_t>(state.range(0)));
    const ReportDefinition& before = reports.at(state.range(0) == 0 ? 1 : 0);
    MainWindow& window = window_on(static_cast<int>(state.range(1)));
    window.open_named_page("reports");
    settle(window);
    auto* page = window.content_area()->findChild<ReportsPage*>();
    auto* choice = page ? page->findChild<QComboBox*>("report_choice") : nullptr;
    auto* generate = page ? page->findChild<QPushButton*>("generate_button") : nullptr;
    if (!choice || !generate) {
        state.SkipWithError("no reports page");
        return;
    }
    const auto show = [&](const ReportDefinition& shown) {
        choice->setCurrentIndex(choice->findText(tr_text(shown.title)));
        generate->click();
        QCoreApplication::processEvents();
        window.repaint();
    };
    double cpu = 0.0;
    for (auto _ : state) {
        show(before);
        const auto started = std::chrono::steady_clock::now();
        const double cpu_started = process_cpu_seconds();
        show(report);
        cpu += process_cpu_seconds() - cpu_started;
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
    if (page->report().title != report.title) state.SkipWithError("the report was not shown");
    state.SetLabel(report.key.toStdString());
    state.counters["cpu_ms"] = cpu * 1000.0 / static_cast<double>(state.iterations());
    state.counters["rows"] = static_cast<double>(page->report().rows.size());
}
BENCHMARK(BM_ReportSwitch)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 6, 1), {SMALL_PORTFOLIO, LARGE_PORTFOLIO}})
    ->ArgNames({"report", "contracts"})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_VisitEveryPage(benchmark::State& state) {
    MainWindow& window = window_on(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (const char* page : PAGES) {
            window.open_named_page(page);
            settle(window);
        }
    state.counters["peak_rss_mb"] = peak_resident_mb();
}
BENCHMARK(BM_VisitEveryPage)
    ->Arg(SMALL_PORTFOLIO)
    ->Arg(LARGE_PORTFOLIO)
    ->ArgName("contracts")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wait_for_page_work();
    windows.clear();
    return 0;
}
