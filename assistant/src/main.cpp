// Zelvanor Assistant: the companion program. Started by the main program
// without arguments; the arguments of headless.h serve checks from outside.
#include "headless.h"
#include "window.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (is_headless(arguments)) {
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
