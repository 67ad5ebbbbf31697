// Zelvanor Assistant: the companion program. Started by the main program
// without arguments; the arguments of headless.h serve checks from outside.
#include "headless.h"
#include "paths.h"
#include "window.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

int main(int argc, char** argv) {
    set_program_names();
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (is_headless(arguments)) {
#ifdef Q_OS_WIN
        // A windowed program has no console of its own: print into the one
        // it was started from, unless the output already goes to a file or pipe.
        if (!GetStdHandle(STD_OUTPUT_HANDLE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
            std::freopen("CONOUT$", "w", stdout);
            std::freopen("CONOUT$", "w", stderr);
        }
#endif
        QCoreApplication app(argc, argv);
        QTextStream out(stdout), err(stderr);
        out.setEncoding(QStringConverter::Utf8);
        err.setEncoding(QStringConverter::Utf8);
        return run_headless(arguments, out, err);
    }
    QApplication app(argc, argv);
    apply_location_arguments(arguments);
    AssistantWindow window;
    install_smart_mousewheel(&window);
    window.build_ui();
    window.show();
    return app.exec();
}
