#include "io_commands.h"

#include <cstdio>

int run_import_command(const QStringList&) {
    std::fputs("zelvanor-io: import is not available yet\n", stderr);
    return 2;
}
