#include "io_commands.h"

#include <cstdio>

int run_export_command(const QStringList&) {
    std::fputs("zelvanor-io: export is not available yet\n", stderr);
    return 2;
}
