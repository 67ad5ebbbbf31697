#include "io_commands.h"

#include <cstdio>

int run_match_command(const QStringList&) {
    std::fputs("zelvanor-io: match is not available yet\n", stderr);
    return 2;
}
