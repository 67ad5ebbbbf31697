// zelvanor-generate: writes a generated portfolio database for benchmarks,
// screenshots and scale tests.
//
//   zelvanor-generate OUT.db --seed N --contracts K [--today DD/MM/YYYY] [--force]
//
// Exit code 0 on success, 2 for bad input (nothing written), 1 for any other
// failure (nothing left behind either).
#include "generate/portfolio_generator.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return run_generate(app.arguments().mid(1));
}
