// zelvanor-io export DB OUT.xlsx|OUT_FOLDER --format xlsx|csv
#include "core/data_export.h"
#include "database/paths.h"
#include "database/settings.h"
#include "io_commands.h"
#include "languages/language.h"

#include <QFileInfo>
#include <cstdio>

// Reads the arguments, points the data store at the database read-only, sets the language and
// hands the output path to the xlsx or csv exporter. Wrong arguments and a missing database return
// 2 before the data store is touched; an error reported by the exporter returns 1.
int run_export_command(const QStringList& args) {
    QString format;
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--format")) {
            // An empty format means none has been given yet, so a second --format is refused
            // instead of replacing the first.
            if (i + 1 >= args.size() || !format.isEmpty()) {
                std::fputs("zelvanor-io export: --format needs xlsx or csv, once\n", stderr);
                return 2;
            }
            format = args.at(++i);
        } else if (args.at(i).startsWith(QLatin1String("--"))) {
            std::fprintf(stderr, "zelvanor-io export: unknown option %s\n", qPrintable(args.at(i)));
            return 2;
        } else {
            positional << args.at(i);
        }
    }
    if (positional.size() != 2) {
        std::fputs("usage: zelvanor-io export DB OUT.xlsx|OUT_FOLDER --format xlsx|csv\n", stderr);
        return 2;
    }
    // Without --format the output name decides: "all.XLSX" gives xlsx, while "out" or "out.csv"
    // gives csv.
    if (format.isEmpty()) format = positional.at(1).endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)
                                       ? QStringLiteral("xlsx") : QStringLiteral("csv");
    if (format != QLatin1String("xlsx") && format != QLatin1String("csv")) {
        std::fputs("zelvanor-io export: --format must be xlsx or csv\n", stderr);
        return 2;
    }
    if (!QFileInfo(positional.at(0)).isFile()) {
        std::fprintf(stderr, "zelvanor-io export: no such database file: %s\n", qPrintable(positional.at(0)));
        return 2;
    }
    use_database_file(positional.at(0), /*read_only=*/true);
    // The language must be set before the export runs. If the setting cannot be read, Greek is
    // used and the export still goes ahead.
    try {
        set_language(get_setting("language", "el"));
    } catch (const std::exception&) {
        set_language("el");
    }
    const ReportFileResult result =
        format == QLatin1String("xlsx") ? export_all_xlsx(positional.at(1)) : export_all_csv(positional.at(1));
    if (!result) {
        std::fprintf(stderr, "zelvanor-io export: %s\n", qPrintable(result.error));
        return 1;
    }
    return 0;
}
