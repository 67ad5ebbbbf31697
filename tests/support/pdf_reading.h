#pragma once
// Reading written PDFs back the way a reader of the file would, through
// poppler's command-line tools (pdftotext, pdfinfo, pdffonts).
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

inline bool have_poppler_tools() {
    for (const char* tool : {"pdftotext", "pdfinfo", "pdffonts"})
        if (QStandardPaths::findExecutable(tool).isEmpty()) return false;
    return true;
}

// Standard output of a tool; empty when it fails.
inline QString run_pdf_tool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of one page (1-based) in reading layout, or of the whole file.
inline QString pdf_file_text(const QString& path, int page = 0) {
    QStringList arguments = {"-layout"};
    if (page > 0) arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    arguments << path << "-";
    return run_pdf_tool("pdftotext", arguments);
}

// One of pdfinfo's lines: "Pages", "Page size" ...
inline QString pdf_info(const QString& path, const QString& field) {
    const QString info = run_pdf_tool("pdfinfo", {path});
    const auto match = QRegularExpression(QRegularExpression::escape(field) + R"(:\s+([^\n]+))").match(info);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

// pdffonts' table of the fonts the file uses.
inline QString pdf_fonts(const QString& path) { return run_pdf_tool("pdffonts", {path}); }
