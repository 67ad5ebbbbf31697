/*
 * Starts Qt first, since the program folder is read through it, then runs startup.
 */
#include "app/startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    StartupOptions options;
    options.program_folder = QCoreApplication::applicationDirPath();
    return run_zelvanor(app, options);
}
