// The report PDF read back with poppler: landscape pages, the period line,
// the heading row on every page, values shown as on screen, Greek texts.
#include <gtest/gtest.h>

#include "app/report_pdf.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Builds reports in memory, has create_report_pdf write them under a temporary folder, and judges
// the result through two external programs: pdfinfo for the page count and size, pdftotext for the
// words of one page. The helpers give an empty string when a tool does not finish in time or exits
// with an error, so that case ends in a failed expectation. The fixture skips its tests when
// either program is not installed.
QString report_pdf_run_tool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Picks the value after the field's colon up to the end of that line: "Pages:   5" gives "5". A
// field that is not there gives an empty string, which toInt() turns into 0.
QString report_pdf_info(const QString& path, const char* field) {
    const auto match =
        QRegularExpression(QStringLiteral("%1:\\s+([^\\n]+)").arg(field)).match(report_pdf_run_tool("pdfinfo", {path}));
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

// The same number as first and last page limits the text to one page, counted from 1. The -layout
// option keeps the cells of a row on one line, which the heading check relies on, and "-" sends
// the text to standard output.
QString report_pdf_text(const QString& path, int page) {
    return report_pdf_run_tool("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page), path, "-"});
}

// The digital-duty report with `count` rows.
ReportResult duty_report(int count) {
    ReportResult report;
    report.title = "Ψηφιακό τέλος";
    report.columns = {"Μήνας", "Ακίνητο", "Ενοικιαστής", "Μίσθωμα", "Συντελεστής", "Ψηφιακό τέλος"};
    report.currency_symbol = "€";
    // Months wrap after twelve rows, so rows 0 and 12 both say 01/2026. The rate is 44.44 / 1234.5
    // * 100 = 3.5998, which the page must show as 3.60%.
    for (int i = 0; i < count; ++i)
        report.rows.append(QVariantList{QStringLiteral("%1/2026").arg(i % 12 + 1, 2, 10, QChar('0')),
                                        QStringLiteral("A%1 - Οδός Ερμού %1").arg(i + 1), "Μαρία Παππά", 1234.5,
                                        44.44 / 1234.5 * 100.0, 44.44});
    return report;
}

class ReportPdfTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("pdfinfo").isEmpty() ||
            QStandardPaths::findExecutable("pdftotext").isEmpty())
            GTEST_SKIP() << "poppler-utils are needed to read the PDFs back";
        ASSERT_TRUE(dir_.isValid());
    }
    QTemporaryDir dir_;
};

TEST_F(ReportPdfTest, LongReportRepeatsTheHeadingOnEveryLandscapePage) {
    const QString path = dir_.filePath("Reports/new folder/Ψηφιακό τέλος.pdf");  // folder made on the way
    int pages = 0;
    const ReportFileResult written = create_report_pdf(duty_report(150), "01/01/2026", "31/12/2026", path, &pages);
    ASSERT_TRUE(written) << written.error.toStdString();
    // With three pages or more there is at least one that is neither first nor last.
    ASSERT_GE(pages, 3);
    EXPECT_EQ(report_pdf_info(path, "Pages").toInt(), pages);
    // 842 x 595 points is A4 on its side.
    EXPECT_TRUE(report_pdf_info(path, "Page size").startsWith("842 x 595")) << report_pdf_info(path, "Page size").toStdString();

    const QString first = report_pdf_text(path, 1);
    EXPECT_TRUE(first.contains("Ψηφιακό τέλος"));
    EXPECT_TRUE(first.contains("Περίοδος: 01/01/2026 - 31/12/2026"));
    EXPECT_TRUE(first.contains("1.234,50 €"));
    EXPECT_TRUE(first.contains("3.60%"));
    EXPECT_TRUE(first.contains("44,44 €"));
    EXPECT_TRUE(first.contains("A1 - Οδός Ερμού 1 "));
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const QString text = report_pdf_text(path, page);
        const QRegularExpression heading("Μήνας\\s+Ακίνητο\\s+Ενοικιαστής\\s+Μίσθωμα\\s+Συντελεστής\\s+Ψηφιακό τέλος");
        EXPECT_TRUE(heading.match(text).hasMatch());
    }
    // Nothing lost between pages: the last row is on the last page.
    EXPECT_TRUE(report_pdf_text(path, pages).contains("A150 - Οδός Ερμού 150"));
}

TEST_F(ReportPdfTest, FailureKeepsThePreviousFile) {
    const QString path = dir_.filePath("taken.pdf");
    // This file is both what must survive and the obstacle: the first export below needs a folder
    // of the same name.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    // The destination's folder cannot be made: a file stands in its way.
    const ReportFileResult blocked = create_report_pdf(duty_report(3), "a", "b", path + "/inner.pdf");
    EXPECT_FALSE(blocked);
    EXPECT_FALSE(blocked.error.isEmpty());
    // A report without columns and rows is refused before the destination is touched.
    EXPECT_FALSE(create_report_pdf(ReportResult{}, "a", "b", path));

    QFile check(path);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "old");
    // Hidden files are listed too, so a half-written temporary file left beside the destination
    // would fail the test.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"taken.pdf"}));
}

}  // namespace
