// Writing a 10,000-row report as a spreadsheet and as a landscape PDF. The
// rows are those of the digital-duty report of the generated 1,000-contract
// portfolio (money, the rate and Greek texts in every row), cut to 10,000.
//   QT_QPA_PLATFORM=offscreen zelvanor_bench_export
#include "app/report_pdf.h"
#include "core/report_files.h"
#include "database/connection.h"
#include "generated_portfolio.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int ROWS = 10000;

const ReportResult& ten_thousand_rows() {
    static const ReportResult report = [] {
        const GeneratedPortfolioFile& file = generated_portfolio();
        SQLite::Database db = get_connection();
        ReportResult r = compute_report(ReportKind::DigitalDuty, load_report_data(db, ReportKind::DigitalDuty), {},
                                        QDate(file.today.year() - 15, 1, 1), QDate(file.today.year(), 12, 31),
                                        file.today);
        // Too few rows: repeat them; too many: the first 10,000.
        const QList<QVariantList> source = r.rows;
        while (!source.isEmpty() && r.rows.size() < ROWS) r.rows += source;
        r.rows = r.rows.mid(0, ROWS);
        return r;
    }();
    return report;
}

QTemporaryDir& out_folder() {
    static QTemporaryDir folder;
    return folder;
}

void BM_ExportXlsx10000Rows(benchmark::State& state) {
    const ReportResult& report = ten_thousand_rows();
    const QString path = out_folder().filePath("report.xlsx");
    for (auto _ : state)
        if (!write_report_xlsx(report, path)) state.SkipWithError("the spreadsheet was not written");
    state.counters["rows"] = static_cast<double>(report.rows.size());
}
BENCHMARK(BM_ExportXlsx10000Rows)->Unit(benchmark::kMillisecond);

// Also at fewer rows, to show how the time grows with the length.
void BM_ExportPdf(benchmark::State& state) {
    ReportResult report = ten_thousand_rows();
    report.rows = report.rows.mid(0, static_cast<int>(state.range(0)));
    const QString path = out_folder().filePath("report.pdf");
    int pages = 0;
    for (auto _ : state)
        if (!create_report_pdf(report, "01/01/2011", "31/12/2026", path, &pages))
            state.SkipWithError("the PDF was not written");
    state.counters["rows"] = static_cast<double>(report.rows.size());
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ExportPdf)->Arg(1000)->Arg(2500)->Arg(ROWS)->ArgName("rows")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
