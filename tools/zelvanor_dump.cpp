// zelvanor-dump: prints what the program computes, one JSON object (or one
// text) per line, so golden files can check the computations from outside.
//
//   zelvanor-dump DB_FILE --today DD/MM/YYYY charges --from MM/YYYY --to MM/YYYY
//   zelvanor-dump DB_FILE --today DD/MM/YYYY deposits --month MM/YYYY
//   zelvanor-dump DB_FILE --today DD/MM/YYYY dashboard
//   zelvanor-dump DB_FILE --today DD/MM/YYYY reminders
//   zelvanor-dump DB_FILE --today DD/MM/YYYY payments
//   zelvanor-dump DB_FILE --today DD/MM/YYYY grid --year YYYY [--contract ID]
//   zelvanor-dump DB_FILE --today DD/MM/YYYY reports --report KEY|all
//                 --from DD/MM/YYYY --to DD/MM/YYYY [--property ID] [--tenant ID]
//   zelvanor-dump DB_FILE --today DD/MM/YYYY statement --contract ID --from MM/YYYY
//                 --to MM/YYYY [--tenancy]
//   zelvanor-dump DB_FILE --today DD/MM/YYYY deposit-ledger --contract ID
//   zelvanor-dump DB_FILE --today DD/MM/YYYY settlement --contract ID
//   zelvanor-dump DB_FILE --today DD/MM/YYYY tax-year --year YYYY
//   zelvanor-dump translate --language el|en     (texts on standard input)
//   zelvanor-dump original --language el|en
//
// The database is opened read-only and never changed.
#include "database/clock.h"
#include "database/dates.h"
#include "database/paths.h"
#include "dump_views.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTime>
#include <cstdio>

static int usage() {
    std::fputs(
        "usage: zelvanor-dump DB_FILE [--today DD/MM/YYYY] charges --from MM/YYYY --to MM/YYYY\n"
        "       zelvanor-dump DB_FILE [--today DD/MM/YYYY] deposits --month MM/YYYY\n"
        "       zelvanor-dump DB_FILE [--today DD/MM/YYYY] dashboard|reminders\n"
        "       zelvanor-dump DB_FILE [--today DD/MM/YYYY] payments\n"
        "       zelvanor-dump DB_FILE [--today DD/MM/YYYY] grid --year YYYY [--contract ID]\n"
        "       zelvanor-dump DB_FILE [--today DD/MM/YYYY] reports --report KEY|all --from DD/MM/YYYY\n"
        "                     --to DD/MM/YYYY [--property ID] [--tenant ID]\n"
        "       zelvanor-dump DB_FILE [--today DD/MM/YYYY] statement --contract ID --from MM/YYYY\n"
        "                     --to MM/YYYY [--tenancy]\n"
        "       zelvanor-dump DB_FILE [--today DD/MM/YYYY] deposit-ledger|settlement --contract ID\n"
        "       zelvanor-dump DB_FILE [--today DD/MM/YYYY] tax-year --year YYYY\n"
        "       zelvanor-dump translate|original --language el|en\n",
        stderr);
    return 2;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) return usage();

    if (args.front() == "translate") return run_translate_view(args.mid(1));
    if (args.front() == "original") return run_original_view(args.mid(1));

    const QString file = args.takeFirst();
    if (!QFileInfo(file).isFile()) {
        std::fprintf(stderr, "zelvanor-dump: no such database file: %s\n", qPrintable(file));
        return 1;
    }
    use_database_file(file, /*read_only=*/true);

    if (args.size() >= 2 && args.front() == "--today") {
        const QDate today = parse_date(args.at(1));
        if (!today.isValid()) {
            std::fprintf(stderr, "zelvanor-dump: unreadable --today date\n");
            return 2;
        }
        set_clock(QDateTime(today, QTime(12, 0)));
        args = args.mid(2);
    }
    if (args.isEmpty()) return usage();
    const QString view = args.takeFirst();
    if (view == "charges") return run_charges_view(args);
    if (view == "deposits") return run_deposits_view(args);
    if (view == "dashboard") return run_dashboard_view(args);
    if (view == "reminders") return run_reminders_view(args);
    if (view == "payments") return run_payments_view(args);
    if (view == "grid") return run_grid_view(args);
    if (view == "reports") return run_reports_view(args);
    if (view == "statement") return run_statement_view(args);
    if (view == "deposit-ledger") return run_deposit_ledger_view(args);
    if (view == "settlement") return run_settlement_view(args);
    if (view == "tax-year") return run_tax_year_view(args);
    return usage();
}

