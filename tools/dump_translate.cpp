// The translate and original views: texts on standard input, one a line, and
// the shown text (or the stored value behind it) of each on standard output,
// one a line. A backslash followed by n inside a line stands for a line
// break, in both directions, so that messages of several lines fit a line.
#include "core/translation.h"
#include "dump_views.h"
#include "languages/language.h"

#include <QString>

#include <cstdio>
#include <functional>
#include <string>

namespace {

QString unescape_line(const QString& line) { return QString(line).replace(QStringLiteral("\\n"), QStringLiteral("\n")); }

QString escape_line(const QString& text) { return QString(text).replace(QLatin1Char('\n'), QStringLiteral("\\n")); }

// "--language el|en"; returns false on anything else.
bool apply_language_argument(const QStringList& args) {
    QString language = QStringLiteral("el");
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--language") && i + 1 < args.size()) {
            language = args.at(++i);
        } else {
            return false;
        }
    }
    if (language != QLatin1String("el") && language != QLatin1String("en")) return false;
    set_language(language);
    return true;
}

// Lines are read as raw bytes and decoded as UTF-8 so that the output does
// not depend on the locale of the shell that runs the tool.
int run_text_view(const char* name, const QStringList& args, const std::function<QString(const QString&)>& map) {
    if (!apply_language_argument(args)) {
        std::fprintf(stderr, "usage: zelvanor-dump %s --language el|en  (texts on standard input)\n", name);
        return 2;
    }
    std::string line;
    int c = 0;
    bool pending = false;
    auto flush_line = [&] {
        QString text = QString::fromUtf8(line.data(), qsizetype(line.size()));
        if (text.endsWith(QLatin1Char('\r'))) text.chop(1);
        const QByteArray out = escape_line(map(unescape_line(text))).toUtf8();
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
        std::fputc('\n', stdout);
        line.clear();
        pending = false;
    };
    while ((c = std::fgetc(stdin)) != EOF) {
        if (c == '\n') {
            flush_line();
        } else {
            line.push_back(char(c));
            pending = true;
        }
    }
    if (pending) flush_line();
    std::fflush(stdout);
    return 0;
}

}  // namespace

int run_translate_view(const QStringList& args) {
    return run_text_view("translate", args, [](const QString& text) { return tr_text(text); });
}

int run_original_view(const QStringList& args) {
    return run_text_view("original", args, [](const QString& text) { return original_value(text); });
}
