// zelvanor-io: a landlord's records in and out, and bank statements matched
// to the rents, without the window.
//
//   zelvanor-io export DB OUT.xlsx|OUT_FOLDER --format xlsx|csv
//   zelvanor-io import DB FILE [--kind K] [--dry-run]
//   zelvanor-io match DB STATEMENT [--format csv|ofx|camt] [--mapping NAME] [--apply]
#include "io_commands.h"

#include <QCoreApplication>
#include <cstdio>

static int usage() {
    std::fputs(
        "usage: zelvanor-io export DB OUT.xlsx|OUT_FOLDER --format xlsx|csv\n"
        "       zelvanor-io import DB FILE [--kind K] [--dry-run]\n"
        "       zelvanor-io match DB STATEMENT [--format csv|ofx|camt] [--mapping NAME] [--apply]\n",
        stderr);
    return 2;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) return usage();
    const QString command = args.takeFirst();
    if (command == "export") return run_export_command(args);
    if (command == "import") return run_import_command(args);
    if (command == "match") return run_match_command(args);
    return usage();
}
