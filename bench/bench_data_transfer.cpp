// Everything out and back in on the generated 1,000-contract portfolio
// (about 60,000 payments): the workbook written, then read, previewed and
// written into an empty database, each step timed. The round trip must give
// the same tables (bank links aside: no kind of the import), the charge of
// every contract month included; a difference fails the run.
#include "core/data_export.h"
#include "core/data_import.h"
#include "core/sheet_reader.h"
#include "database/connection.h"
#include "database/paths.h"
#include "database/schema.h"
#include "generated_portfolio.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes no path: it reads whichever data store is current. The benchmark therefore calls it once
// on the generated portfolio and once after init_data_store has moved on to the target, and
// compares the two results.
std::vector<ExportTable> everything() {
    SQLite::Database db = get_connection();
    return collect_export_data(db);
}

// Tables are paired by position, so both lists must come from the same collect_export_data order.
// The comparison stops at the first table that differs and prints what is needed to find the
// cause.
bool same_tables(const std::vector<ExportTable>& a, const std::vector<ExportTable>& b) {
    if (a.size() != b.size()) return false;
    // Bank links leave in the export but are no kind of the import.
    for (size_t t = 0; t < a.size(); ++t)
        if (a[t].table->kind != DataKind::BankLinks && a[t].rows != b[t].rows) {
            // Looks for the first differing row within the length both tables share. If one table
            // is just longer, say 5 rows against 7 with the first 5 equal, no row is printed and
            // the counts below tell the story.
            for (size_t r = 0; r < std::min(a[t].rows.size(), b[t].rows.size()); ++r)
                if (a[t].rows[r] != b[t].rows[r]) {
                    std::fprintf(stderr, "%s row %zu differs\n", a[t].table->code, r);
                    // value(c) yields an empty variant when the second row is shorter, where
                    // indexing would run past its end.
                    for (qsizetype c = 0; c < a[t].rows[r].size(); ++c)
                        if (a[t].rows[r][c] != b[t].rows[r].value(c))
                            std::fprintf(stderr, "  column %s: %s / %s\n", a[t].table->columns[c].code,
                                         qPrintable(a[t].rows[r][c].toString()), qPrintable(b[t].rows[r].value(c).toString()));
                    break;
                }
            std::fprintf(stderr, "%s: %zu / %zu rows\n", a[t].table->code, a[t].rows.size(), b[t].rows.size());
            return false;
        }
    return true;
}

void BM_ExportImportRoundTrip(benchmark::State& state) {
    double export_seconds = 0, read_seconds = 0, preview_seconds = 0, write_seconds = 0;
    int written = 0;
    for (auto _ : state) {
        generated_portfolio();
        const std::vector<ExportTable> before = everything();
        // Deletes its folder when it goes out of scope, so it has to outlive read_sheet_file
        // further down.
        QTemporaryDir out;
        const QString workbook = out.filePath("all.xlsx");
        auto started = std::chrono::steady_clock::now();
        if (!export_all_xlsx(workbook).ok) {
            state.SkipWithError("export failed");
            return;
        }
        export_seconds += seconds_since(started);

        QTemporaryDir target;
        // The store must point at the empty folder, and the folders and database must exist,
        // before anything is imported. The clock restarts after this setup, so none of it counts
        // as reading time.
        init_data_store(target.path());
        ensure_user_folders();
        create_database();
        started = std::chrono::steady_clock::now();
        const SheetFile file = read_sheet_file(workbook);
        const auto tables = plan_import_tables(file);
        read_seconds += seconds_since(started);
        started = std::chrono::steady_clock::now();
        // Nothing is written yet: apply_import takes this preview as its input, which is why the
        // two steps can be timed apart.
        const ImportPreview preview = preview_import(tables);
        preview_seconds += seconds_since(started);
        started = std::chrono::steady_clock::now();
        written = apply_import(preview).written;
        write_seconds += seconds_since(started);
        // Refused or conflicting rows fail the run before the tables are compared. The comparison
        // sits outside the four step timers, though the benchmark's own time includes it, as it
        // does generating the portfolio.
        if (preview.refused_rows || preview.conflicting_rows || !same_tables(before, everything())) {
            state.SkipWithError("the imported database differs from the exported one");
            return;
        }
    }
    const auto n = static_cast<double>(state.iterations());
    // The count of the last pass, while the seconds below are means over the passes.
    state.counters["records"] = written;
    state.counters["export_s"] = export_seconds / n;
    state.counters["read_s"] = read_seconds / n;
    state.counters["preview_s"] = preview_seconds / n;
    state.counters["write_s"] = write_seconds / n;
}
BENCHMARK(BM_ExportImportRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
