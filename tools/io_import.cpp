// zelvanor-io import DB FILE [--kind K] [--dry-run]
//
// Prints the preview, one JSON object a row ({"row","kind","outcome",
// "reason"}, the reason in the database's interface language), then one
// summary object. Without --dry-run the new rows are then written in one
// transaction after a backup. A database file that does not exist yet is
// made first (an empty database of this program). Exit 2 for bad arguments
// or an unreadable file, 1 when no row could be imported (every row refused
// or conflicting, or none at all), else 0.
#include "core/data_import.h"
#include "core/sheet_reader.h"
#include "core/translation.h"
#include "database/paths.h"
#include "database/schema.h"
#include "database/settings.h"
#include "io_commands.h"
#include "languages/language.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace {
void print_json(const QJsonObject& object) {
    std::fputs(QJsonDocument(object).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
}
}  // namespace

int run_import_command(const QStringList& args) {
    QStringList positional;
    std::optional<DataKind> kind;
    bool dry_run = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--dry-run")) {
            dry_run = true;
        } else if (a == QLatin1String("--kind")) {
            if (i + 1 >= args.size() || kind) {
                std::fputs("zelvanor-io import: --kind needs one of properties, tenants, contracts, "
                           "rent_periods, payments, expenses\n", stderr);
                return 2;
            }
            kind = import_kind_from_code(args.at(++i));
            if (!kind) {
                std::fprintf(stderr, "zelvanor-io import: unknown kind %s\n", qPrintable(args.at(i)));
                return 2;
            }
        } else if (a.startsWith(QLatin1String("--"))) {
            std::fprintf(stderr, "zelvanor-io import: unknown option %s\n", qPrintable(a));
            return 2;
        } else {
            positional << a;
        }
    }
    if (positional.size() != 2) {
        std::fputs("usage: zelvanor-io import DB FILE [--kind K] [--dry-run]\n", stderr);
        return 2;
    }
    const QString database = positional.at(0);
    const QString file = positional.at(1);
    if (!QFileInfo::exists(file)) {
        std::fprintf(stderr, "zelvanor-io import: no such file: %s\n", qPrintable(file));
        return 2;
    }
    const bool exists = QFileInfo(database).isFile();
    if (!exists && (dry_run || !QFileInfo(QFileInfo(database).absolutePath()).isDir())) {
        std::fprintf(stderr, "zelvanor-io import: no such database file: %s\n", qPrintable(database));
        return 2;
    }
    try {
        use_database_file(database, /*read_only=*/dry_run);
        if (!exists) create_database();
        set_language(get_setting("language", "el"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelvanor-io import: %s\n", e.what());
        return 2;
    }

    const SheetFile sheets = read_sheet_file(file);
    if (!sheets.ok) {
        std::fprintf(stderr, "zelvanor-io import: %s\n", qPrintable(tr_text(sheets.error)));
        return 2;
    }
    const std::vector<ImportTable> tables = plan_import_tables(sheets, kind);
    ImportPreview preview;
    try {
        preview = preview_import(tables);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelvanor-io import: %s\n", e.what());
        return 1;
    }
    for (const PreviewRow& row : preview.rows)
        print_json({{"row", row.row},
                    {"kind", QString::fromLatin1(data_table(row.kind).code)},
                    {"outcome", outcome_code(row.outcome)},
                    {"reason", preview_reason_text(row)}});
    int written = 0;
    QString failure;
    if (!dry_run) {
        try {
            written = apply_import(preview).written;
        } catch (const std::exception& e) {  // a failed backup too: nothing was written
            failure = QString::fromUtf8(e.what());
        }
    }
    QJsonObject summary{{"summary", true},
                        {"new", preview.new_rows},
                        {"same", preview.same_rows},
                        {"conflicting", preview.conflicting_rows},
                        {"refused", preview.refused_rows},
                        {"written", written},
                        {"dry_run", dry_run}};
    if (!failure.isEmpty()) summary.insert("error", tr_text(failure));
    print_json(summary);
    std::fflush(stdout);
    if (!failure.isEmpty()) return 1;
    return preview.new_rows + preview.same_rows == 0 ? 1 : 0;
}
