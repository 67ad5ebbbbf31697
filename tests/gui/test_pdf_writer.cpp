// The PDF writer checked through what a reader of the file gets: poppler's
// pdfinfo and pdftotext read the written file back.
#include <gtest/gtest.h>

#include "app/pdf_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <ctime>

namespace {

// The one real font file the registration test uses, as the candidate that must succeed after two
// that fail. That test needs this exact path to exist on the machine.
const char* DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Runs a program to its end and returns its standard output. A program that cannot start, takes
// longer than 30 seconds or exits with a non-zero code gives an empty string, so callers cannot
// tell failure from empty output and must treat empty as "nothing found".
QString run_tool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    // pdftotext writes UTF-8 by default, so the Greek words survive the round trip and can be
    // compared with the literals below.
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Both tools must be on the PATH: pdfinfo supplies page counts and sizes, pdftotext supplies texts
// and word positions.
bool have_poppler() {
    return !QStandardPaths::findExecutable("pdfinfo").isEmpty() &&
           !QStandardPaths::findExecutable("pdftotext").isEmpty();
}

// Takes the number from pdfinfo's "Pages:" line. Returns -1 when that line is absent, also after a
// failed run, so a tool failure cannot pass for a page count.
int pdf_pages(const QString& path) {
    const QString info = run_tool("pdfinfo", {path});
    const auto match = QRegularExpression(R"(Pages:\s+(\d+))").match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Takes the rest of the "Page size:" line, which carries a unit and perhaps a paper name after the
// numbers. Callers therefore compare only its start, such as "842 x 595".
QString pdf_page_size(const QString& path) {
    const QString info = run_tool("pdfinfo", {path});
    const auto match = QRegularExpression(R"(Page size:\s+([^\n]+))").match(info);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

// The text of one page (1-based), or of the whole file with page 0.
QString pdf_text(const QString& path, int page = 0) {
    // With -layout the text keeps its place on the page, so cells of one row stay side by side
    // instead of being read column by column.
    QStringList arguments = {"-layout"};
    // Page 2 gives "-f 2 -l 2", the same first and last page. With page 0 no range is passed and
    // pdftotext reads the whole file.
    if (page > 0)
        arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    // The final "-" sends the text to standard output, where run_tool collects it, instead of to a
    // file beside the PDF.
    arguments << path << "-";
    return run_tool("pdftotext", arguments);
}

// Gives each test its own temporary folder, removed with the fixture, so a file left by one test
// cannot satisfy or disturb another.
class PdfWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so missing tools are reported as
        // a skip and not as failures of the writer.
        if (!have_poppler())
            GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext) are needed to read the PDFs back";
        ASSERT_TRUE(dir_.isValid());
    }
    // Only forms a name inside the temporary folder and creates nothing, which lets tests use it
    // for files that must not exist.
    QString path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

// A report-like table: 120 rows under a Greek header, styled as the report
// export styles its table.
PdfTable report_table(const QString& font, int data_rows) {
    PdfTable table;
    table.rows.append({"Ημερομηνία", "Ακίνητο", "Κατηγορία", "Ποσό", "Παρατηρήσεις"});
    // The header holds index 0, so data row i sits at rows[i]. Days stay within 1 to 28: i = 27
    // gives 28/03/2026 and i = 28 starts again at 01/03/2026. The four-digit padding matters to
    // the counts in the tests: "ROW-1" would also be found inside "ROW-10", while "ROW-0001" is
    // not part of "ROW-0010".
    for (int i = 1; i <= data_rows; ++i)
        table.rows.append({QString("%1/03/2026").arg(i % 28 + 1, 2, 10, QChar('0')),
                           QString("ROW-%1").arg(i, 4, 10, QChar('0')), "Επισκευές", "1.234,50 €",
                           "Σημείωση για τη γραμμή"});
    table.repeat_rows = 1;
    // The header colours apply to row 0 and the alternating backgrounds start at row 1, so the two
    // ranges do not overlap.
    table.style = {
        pdf_font(PdfCellRange::all(), font, 7),
        pdf_valign(PdfCellRange::all(), Qt::AlignTop),
        pdf_left_padding(PdfCellRange::all(), 4),
        pdf_right_padding(PdfCellRange::all(), 4),
        pdf_background(PdfCellRange::row(0), QColor("#2563EB")),
        pdf_text_color(PdfCellRange::row(0), Qt::white),
        pdf_grid(PdfCellRange::all(), 0.25, QColor("#CBD5E1")),
        pdf_row_backgrounds(PdfCellRange::rows_from(1), {Qt::white, QColor("#F8FAFC")}),
    };
    return table;
}

TEST_F(PdfWriterTest, LongLandscapeTableRepeatsItsHeaderOnEveryPageAndLosesNoRow) {
    const QString font = register_greek_pdf_font();
    // Stops the test if another font name came back, since the Greek words searched for later need
    // a font that has those letters.
    ASSERT_EQ(font, QString(PDF_GREEK_FONT_NAME));
    const QString file = path("report.pdf");
    const int rows = 120;

    PdfDocument document(file, PdfOrientation::Landscape, PdfMargins::all(10));
    const PdfResult result = document.build({
        PdfParagraph{"Έσοδα ανά μήνα", pdf_title_style(font)},
        PdfSpacer{6},
        PdfParagraph{"Περίοδος: 01/01/2026 - 31/12/2026", pdf_body_style(font)},
        PdfSpacer{4},
        report_table(font, rows),
    });
    ASSERT_TRUE(result.ok) << result.error.toStdString();

    // If pdfinfo fails, pages is -1: the next check reports it and the loop over the pages does
    // not run at all.
    const int pages = pdf_pages(file);
    EXPECT_GE(pages, 3) << "120 rows at 7 pt should need several pages";
    EXPECT_EQ(pages, result.page_count);
    EXPECT_TRUE(pdf_page_size(file).startsWith("842 x 595")) << pdf_page_size(file).toStdString();

    for (int page = 1; page <= pages; ++page) {
        const QString text = pdf_text(file, page);
        EXPECT_TRUE(text.contains("Ημερομηνία") && text.contains("Παρατηρήσεις"))
            << "header missing on page " << page << ":\n" << text.left(400).toStdString();
        // The word stands only in the header row, so a count of one shows that the header was
        // repeated on the page and not printed twice.
        EXPECT_EQ(text.count("Ημερομηνία"), 1) << "page " << page;
        // Comparing two booleans checks both directions: the title must be on page 1 and must be
        // absent from the others.
        EXPECT_EQ(text.contains("Έσοδα ανά μήνα"), page == 1) << "the title belongs to the first page only";
    }

    const QString all = pdf_text(file);
    // Counting over the whole file catches a row dropped at a page break as well as one printed on
    // both sides of it.
    for (int i = 1; i <= rows; ++i) {
        const QString id = QString("ROW-%1").arg(i, 4, 10, QChar('0'));
        EXPECT_EQ(all.count(id), 1) << id.toStdString() << " should appear exactly once";
    }
}

// Thousands of rows must not take minutes: the table is painted row by row
// on the page, header repeated, each row once, with and without cells that
// wrap in narrow given columns.
TEST_F(PdfWriterTest, ThousandsOfRowsBuildInSecondsWithTheHeaderOnEveryPage) {
    const QString font = register_greek_pdf_font();
    ASSERT_EQ(font, QString(PDF_GREEK_FONT_NAME));
    const int rows = 2000;
    const QString long_note = "Αντικατάσταση θερμοσίφωνα και επισκευή σωληνώσεων στο μπάνιο του δεύτερου ορόφου";
    struct Case {
        const char* name;
        QList<double> widths_mm;
        bool long_notes;
    };
    // An empty width list leaves the columns to be fitted to the content. The given widths add up
    // to 155 mm and leave the notes column 40 mm, too narrow for the long note on one line.
    const Case cases[] = {
        {"widths fitted to the content", {}, false},
        {"narrow given widths, every tenth note wraps", {30, 30, 30, 25, 40}, true},
    };
    for (const Case& c : cases) {
        PdfTable table = report_table(font, rows);
        table.column_widths_mm = c.widths_mm;
        // Changes rows 10, 20 and so on up to 2000, which makes 200 long notes. The index needs no
        // offset because the header takes row 0.
        if (c.long_notes)
            for (int i = 10; i <= rows; i += 10)
                table.rows[i][4] = long_note;
        // The flag becomes 0 or 1 in the name, so the two cases write long-0.pdf and long-1.pdf
        // and neither reads the other's output.
        const QString file = path(QString("long-%1.pdf").arg(c.long_notes));

        // std::clock counts processor time of this process, so waiting for a busy machine adds
        // little. Filling the table and reading the PDF back lie outside the measured span.
        const std::clock_t started = std::clock();
        const PdfResult result = PdfDocument(file, PdfOrientation::Landscape, PdfMargins::all(10))
                                     .build({PdfParagraph{"Έσοδα ανά μήνα", pdf_title_style(font)}, PdfSpacer{6},
                                             std::move(table)});
        const double seconds = double(std::clock() - started) / CLOCKS_PER_SEC;
        ASSERT_TRUE(result.ok) << c.name << ": " << result.error.toStdString();
        EXPECT_LT(seconds, 3.0) << c.name << ": CPU seconds for " << rows << " rows";

        const int pages = pdf_pages(file);
        EXPECT_EQ(pages, result.page_count) << c.name;
        // At least 40 pages for 2,000 rows means an average of no more than 50 rows on a page.
        EXPECT_GE(pages, 40) << c.name << ": 2,000 rows at 7 pt fill dozens of landscape pages";
        // pdftotext ends every page with a form feed.
        const QString all = pdf_text(file);
        // The form feed after the last page would leave an empty part at the end; skipping empty
        // parts makes the list size equal the page count.
        const QStringList page_texts = all.split('\f', Qt::SkipEmptyParts);
        EXPECT_EQ(page_texts.size(), pages) << c.name;
        for (int page = 0; page < page_texts.size(); ++page) {
            EXPECT_EQ(page_texts.at(page).count("Ημερομηνία"), 1) << c.name << ", page " << page + 1;
            EXPECT_TRUE(page_texts.at(page).contains("Παρατηρήσεις")) << c.name << ", page " << page + 1;
        }
        for (int i = 1; i <= rows; ++i) {
            const QString id = QString("ROW-%1").arg(i, 4, 10, QChar('0'));
            EXPECT_EQ(all.count(id), 1) << c.name << ": " << id.toStdString();
        }
        if (c.long_notes) {
            // Every word of a wrapped note is printed, none cut off.
            const QString words = all.simplified();
            // A wrapped note is broken over several lines, so its words are counted one by one and
            // not as a whole sentence. Each must occur at least 2000 / 10 = 200 times; it is a
            // minimum because count also matches inside longer words.
            for (const QString& word : long_note.split(' '))
                EXPECT_GE(words.count(word), rows / 10) << c.name << ": " << word.toStdString();
        }
    }
}

// The name labels failures and also fills the first table cell as "cell" plus the name, so it must
// not contain any of the tested texts, or the counts would rise.
struct TextCase {
    const char* name;
    const char* text;
};

// Greek and English side by side, and texts typed by users that look like
// markup: all must come back exactly as given.
TEST_F(PdfWriterTest, ParagraphAndCellTextsComeBackLiterally) {
    const QString font = register_greek_pdf_font();
    ASSERT_EQ(font, QString(PDF_GREEK_FONT_NAME));
    const TextCase cases[] = {
        {"greek title", "ΑΠΟΔΕΙΞΗ ΠΛΗΡΩΜΗΣ"},
        {"english title", "PAYMENT RECEIPT"},
        {"greek amount", "Ποσό είσπραξης: 1,234.50 €"},
        {"english amount", "Amount received: 1,234.50 €"},
        {"greek accents", "Παραλήφθηκε από Ιωάννης Παπαδόπουλος"},
        {"markup in owner name", "<b>Owner & Sons</b> <br/> &amp;"},
    };
    std::vector<PdfElement> elements;
    // Each text goes in twice, here as a paragraph and below as a table cell, because both paths
    // must keep it literally.
    for (const TextCase& c : cases)
        elements.push_back(PdfParagraph{c.text, pdf_body_style(font)});
    PdfTable table;
    for (const TextCase& c : cases)
        table.rows.append({QString("cell %1").arg(c.name), QString::fromUtf8(c.text)});
    // 45 + 125 = 170 mm, the width an A4 portrait page leaves between 20 mm margins. The text
    // column has to be wide enough for one line: a wrapped text would not be found as one string.
    table.column_widths_mm = {45, 125};
    table.style = {pdf_font(PdfCellRange::all(), font, 10)};
    elements.push_back(table);

    const QString file = path("texts.pdf");
    const PdfResult result = PdfDocument(file, PdfOrientation::Portrait, PdfMargins::all(20)).build(elements);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.page_count, 1);
    EXPECT_TRUE(pdf_page_size(file).startsWith("595 x 842")) << pdf_page_size(file).toStdString();

    const QString text = pdf_text(file);
    // Had the markup been interpreted, the tags would be gone and "&amp;" would read "&", so the
    // literal search would find nothing.
    for (const TextCase& c : cases)
        EXPECT_EQ(text.count(QString::fromUtf8(c.text)), 2) << c.name << ": once as paragraph, once in the table\n"
                                                            << text.toStdString();
}

TEST_F(PdfWriterTest, LineBreakMarkStartsANewLineWithinTheParagraph) {
    const QString font = register_greek_pdf_font();
    const QString file = path("signature.pdf");
    const PdfResult result = PdfDocument(file, PdfOrientation::Portrait, PdfMargins::all(20))
                                 .build({PdfParagraph{"_________________________\nΥπογραφή", pdf_body_style(font)}});
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // Blank lines are dropped so that the two printed lines come first. The closing form feed may
    // form a further part, hence the check for at least two.
    const QStringList lines = pdf_text(file).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.at(0).trimmed(), "_________________________");
    EXPECT_EQ(lines.at(1).trimmed(), "Υπογραφή");
}

// The -1 defaults mean "not found". The pattern in word_box accepts only digits and dots, so a
// found word cannot have a negative coordinate.
struct WordBox {
    double x_min = -1, y_min = -1, x_max = -1, y_max = -1;
};

// Where pdftotext finds a word on the first page (page units are points from
// the top-left corner).
WordBox word_box(const QString& file, const QString& word) {
    const QString boxes = run_tool("pdftotext", {"-f", "1", "-l", "1", "-bbox", file, "-"});
    // Matches the word element that -bbox prints for the whole word and returns the first hit, so
    // the words looked up should be single and unique on the page. The raw string needs its own
    // delimiter because the pattern itself contains a closing bracket followed by a quote.
    const auto match = QRegularExpression(QString(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">%1</word>)re")
                                              .arg(QRegularExpression::escape(word)))
                           .match(boxes);
    if (!match.hasMatch())
        return {};
    return {match.captured(1).toDouble(), match.captured(2).toDouble(), match.captured(3).toDouble(),
            match.captured(4).toDouble()};
}

// A point must be a point and a millimetre a millimetre: sizes, margins,
// spacers (also right after a table, where an empty block is swallowed by
// the layout) and column widths land where the numbers put them.
TEST_F(PdfWriterTest, GeometryFollowsPointsAndMillimetres) {
    const QString font = register_greek_pdf_font();
    const double mm = PDF_POINTS_PER_MM;
    PdfParagraphStyle left_title = pdf_title_style(font);
    left_title.alignment = Qt::AlignLeft;
    // A 12 pt line with no space after it, so the distances measured below consist of the line and
    // the spacer alone.
    PdfParagraphStyle plain = pdf_paragraph_style("Plain", font, 10, 12, Qt::black, 0);
    PdfTable table;
    table.rows = {{"LEFTCELL", "RIGHTCELL"}};
    // 155 mm in total, narrower than the 170 mm between the margins, so that the centring of the
    // table can be seen in the positions.
    table.column_widths_mm = {55, 100};
    table.style = {pdf_font(PdfCellRange::all(), font, 10), pdf_left_padding(PdfCellRange::all(), 8),
                   pdf_top_padding(PdfCellRange::all(), 6), pdf_bottom_padding(PdfCellRange::all(), 6)};

    const QString file = path("geometry.pdf");
    const PdfResult result = PdfDocument(file, PdfOrientation::Portrait, PdfMargins::all(20))
                                 .build({PdfParagraph{"ΑΠΟΔΕΙΞΗ", left_title}, PdfParagraph{"TOPLINE", plain},
                                         PdfSpacer{30}, PdfParagraph{"BELOW", plain}, table, PdfSpacer{30},
                                         PdfParagraph{"AFTERTABLE", plain}});
    ASSERT_TRUE(result.ok) << result.error.toStdString();

    const WordBox title = word_box(file, "ΑΠΟΔΕΙΞΗ");
    const WordBox top = word_box(file, "TOPLINE");
    const WordBox below = word_box(file, "BELOW");
    const WordBox left = word_box(file, "LEFTCELL");
    const WordBox right = word_box(file, "RIGHTCELL");
    const WordBox after = word_box(file, "AFTERTABLE");
    // Checked before any distance, because the -1 of a missing word would turn the later
    // comparisons into misleading numbers.
    for (const WordBox& box : {title, top, below, left, right, after})
        ASSERT_GE(box.x_min, 0) << "a word was not found";

    EXPECT_NEAR(title.x_min, 20 * mm, 2) << "left margin";
    EXPECT_NEAR(title.y_max - title.y_min, 18 * 1.16, 2.5) << "an 18 pt title, not a microscopic one";
    EXPECT_NEAR(top.y_min - title.y_min, 22 + 6, 2) << "22 pt line and 6 pt after the title";
    // 30 mm is about 85 pt, so the two lines should start about 97 pt apart.
    EXPECT_NEAR(below.y_min - top.y_min, 12 + 30 * mm, 2) << "a 12 pt line and a 30 mm spacer";
    // 155 mm is about 439.4 pt, so the table starts near (595 - 439.4) / 2 = 77.8 pt. The left
    // cell's text then begins near 85.8 pt and the right cell's near 241.7 pt.
    const double table_left = (595 - 155 * mm) / 2;  // centred between equal margins
    EXPECT_NEAR(left.x_min, table_left + 8, 2) << "centred table, 8 pt left padding";
    EXPECT_NEAR(right.x_min, table_left + 55 * mm + 8, 2) << "first column 55 mm wide";
    // one line of the cell, its 6 pt bottom padding, then the spacer
    EXPECT_NEAR(after.y_min - left.y_min, 12 + 6 + 30 * mm, 3) << "the spacer after the table kept its height";
}

TEST_F(PdfWriterTest, UnwritableOutputFailsWithTheReason) {
    // An ordinary file with a folder-like name, so that a path beneath it can never be opened.
    QFile blocker(path("not_a_folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const struct {
        const char* name;
        QString output;
    } cases[] = {
        {"parent is a file", path("not_a_folder/out.pdf")},
        {"missing folder", path("missing/folder/out.pdf")},
        {"output is a folder", dir_.path()},
        {"no path", QString()},
    };
    for (const auto& c : cases) {
        // Uses the default body style, so the failure can come only from the output path and not
        // from a font that was not registered.
        const PdfResult result = PdfDocument(c.output, PdfOrientation::Portrait, PdfMargins::all(20))
                                     .build({PdfParagraph{"Zelvanor", pdf_body_style()}});
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_FALSE(result.error.isEmpty()) << c.name;
        EXPECT_EQ(result.page_count, 0) << c.name;
    }
    // The writer must report a missing folder, not create it.
    EXPECT_FALSE(QFileInfo::exists(path("missing")));
}

TEST_F(PdfWriterTest, InvalidDocumentsFailBeforeWritingAnything) {
    const QString file = path("never.pdf");
    // Three cells in the row against two widths, which the build must refuse.
    PdfTable mismatched;
    mismatched.rows = {{"a", "b", "c"}};
    mismatched.column_widths_mm = {55, 100};
    PdfTable unknown_font;
    unknown_font.rows = {{"a"}};
    unknown_font.style = {pdf_font(PdfCellRange::all(), "NoSuchRegisteredFont", 10)};
    PdfParagraphStyle unknown_style = pdf_body_style("NoSuchRegisteredFont");

    const struct {
        const char* name;
        PdfElement element;
        const char* reason;
    } cases[] = {
        {"widths do not match the columns", mismatched, "column widths"},
        {"unknown table font", unknown_font, "NoSuchRegisteredFont"},
        {"unknown paragraph font", PdfParagraph{"x", unknown_style}, "NoSuchRegisteredFont"},
    };
    // All cases share one output path. That works only because none may create the file: one left
    // behind would also fail the existence check of the cases after it.
    for (const auto& c : cases) {
        const PdfResult result = PdfDocument(file, PdfOrientation::Portrait, PdfMargins::all(20)).build({c.element});
        EXPECT_FALSE(result.ok) << c.name;
        // The reason must name the cause, such as the unknown font, so that a build failing for
        // some unrelated reason does not pass.
        EXPECT_TRUE(result.error.contains(c.reason)) << c.name << ": " << result.error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(file)) << c.name;
    }
}

TEST_F(PdfWriterTest, FontRegistrationFailsForMissingOrBrokenFilesAndFallsThroughCandidates) {
    // This file exists but holds plain text, while missing.ttf is never created, so unreadable
    // content and an absent file are tested separately.
    const QString broken = path("broken.ttf");
    QFile garbage(broken);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("this is not a TrueType font");
    // Closing flushes the text to disk before the registration reads the file.
    garbage.close();

    QString error;
    EXPECT_FALSE(register_pdf_font("TestMissingFont", path("missing.ttf"), &error));
    EXPECT_TRUE(error.contains("missing.ttf")) << error.toStdString();
    EXPECT_FALSE(register_pdf_font("TestBrokenFont", broken, &error));
    EXPECT_TRUE(error.contains("broken.ttf")) << error.toStdString();
    // A failed registration must not leave its name behind, or later documents could select a font
    // that was never loaded.
    EXPECT_FALSE(is_pdf_font_registered("TestMissingFont"));
    EXPECT_FALSE(is_pdf_font_registered("TestBrokenFont"));
    EXPECT_FALSE(register_pdf_font(PDF_BUILTIN_FONT, DEJAVU, &error)) << "the built-in name is reserved";

    // With no usable candidate the call returns the built-in font's name, which a caller can still
    // put in a style, and the requested name stays unregistered.
    EXPECT_EQ(register_first_pdf_font("TestFallbackFont", {path("missing.ttf"), broken}), QString(PDF_BUILTIN_FONT));
    EXPECT_FALSE(is_pdf_font_registered("TestFallbackFont"));
    // Two bad candidates come first, so success shows that the search goes on after a failure
    // until the third file loads.
    EXPECT_EQ(register_first_pdf_font("TestCandidateFont", {path("missing.ttf"), broken, DEJAVU}),
              QString("TestCandidateFont"));
    EXPECT_TRUE(is_pdf_font_registered("TestCandidateFont"));
    // Registering the same name and file again is harmless.
    EXPECT_TRUE(register_pdf_font("TestCandidateFont", DEJAVU, &error)) << error.toStdString();
}

// Passes no font name and registers nothing, so the document has to be written with the default
// font. The text is plain ASCII and needs no Greek letters.
TEST_F(PdfWriterTest, BuiltInFontStillWritesTheDocument) {
    const QString file = path("helvetica.pdf");
    const PdfResult result = PdfDocument(file, PdfOrientation::Portrait, PdfMargins::all(20))
                                 .build({PdfParagraph{"Receipt 42", pdf_title_style()}});
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_TRUE(pdf_text(file).contains("Receipt 42"));
}

}  // namespace
