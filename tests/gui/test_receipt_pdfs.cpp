// The simple receipt and the printed list of expenses, read back from the
// written files with poppler's tools.
#include "app/expenses_pdf.h"
#include "app/simple_receipt_pdf.h"
#include "database/clock.h"
#include "database/paths.h"
#include "database/settings.h"
#include "languages/language.h"
#include "support/pdf_reading.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Writes PDFs at a frozen time and reads their text, page size, fonts and word positions back with
// external tools. MADE_AT drives the expected names: 2026-03-07 09:05:03 becomes the reference
// RC-20260307090503 and the stamp in the expenses file name. Receipt tests pass the content to the
// builder and follow the path it returns, while the expenses tests choose the path first and hand
// it over with the rows. Language and owner details are shared settings, so they must be set
// before a document is built.
const QDateTime MADE_AT(QDate(2026, 3, 7), QTime(9, 5, 3));

class ReceiptPdfTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        // GTEST_SKIP() returns from SetUp() and the test body does not run, but TearDown() still
        // does. The base SetUp() therefore comes first, so that there is something to tear down.
        if (!have_poppler_tools()) GTEST_SKIP() << "poppler-utils are needed to read the PDFs back";
        set_clock(MADE_AT);
    }
    void TearDown() override {
        // The language is not part of the fixture object and would carry over into the next test,
        // so Greek is put back.
        set_language("el");
        DataStoreTest::TearDown();
    }
};

// One receipt to build and what its page must and must not say. The char fields hold UTF-8 and go
// through QString::fromUtf8() where they may be Greek.
struct ReceiptCase {
    const char* name;
    const char* language;
    const char* owner_name;
    const char* tax_number;
    const char* address;
    const char* property_label;
    QStringList present;  // texts the page holds
    QStringList absent;   // texts it must not hold
};

TEST_F(ReceiptPdfTest, SimpleReceiptTextsFollowLanguageOwnerAndProperty) {
    // The cases cover how the owner line is joined: tax number and address give "099999999 — 5
    // Ermou St", an address alone gives no dash, and neither leaves a lone "—". An empty property
    // label drops the whole property row, heading included. The amount 1234.5 prints as "1,234.50
    // €" in both languages. The absent "&amp;" and "&lt;" show that special characters are printed
    // as typed, not as their escapes.
    const ReceiptCase cases[] = {
        {"english with every detail", "en", "Smith & Sons <Ltd>", "099999999", "5 Ermou St", "A1 - Ermou 5",
         {"Smith & Sons <Ltd>", "099999999 — 5 Ermou St", "RECEIPT", "Reference", "RC-20260307090503", "Date",
          "07/03/2026 09:05", "Received from", "Maria K. - K. Ltd", "Property", "A1 - Ermou 5", "Description",
          "Electricity recharge", "Notes", "Amount: 1,234.50 €", "Signature", "_________________________"},
         {"ΑΠΟΔΕΙΞΗ", "&amp;", "&lt;"}},
        {"greek without owner details or property", "el", "", "", "", "",
         {"—", "ΑΠΟΔΕΙΞΗ", "Κωδικός απόδειξης", "Παραλήφθηκε από", "Περιγραφή", "Σημειώσεις", "Ποσό: 1,234.50 €",
          "Υπογραφή"},
         {"Ακίνητο", "RECEIPT", " — "}},
        {"address only: no dash", "el", "Γ. Παππάς", "", "Οδός Ερμού 5", "A1",
         {"Γ. Παππάς", "Οδός Ερμού 5", "Ακίνητο"},
         {"— Οδός", "Οδός Ερμού 5 —"}},
    };
    for (const ReceiptCase& c : cases) {
        SCOPED_TRACE(c.name);
        set_language(c.language);
        set_setting("owner_name", QString::fromUtf8(c.owner_name));
        set_setting("owner_tax_number", QString::fromUtf8(c.tax_number));
        set_setting("owner_address", QString::fromUtf8(c.address));
        // The name joins the language and five letters of the case name, giving enengli.pdf,
        // elgreek.pdf and eladdre.pdf, so no case overwrites another. The test does not create the
        // "out" folder itself.
        const QString destination = QDir(data_dir()).filePath(QString("out/%1.pdf").arg(c.language + QString(c.name).left(5)));
        const DocumentResult result = build_simple_receipt_pdf({.description = "Electricity recharge",
                                                                .amount = 1234.5,
                                                                .receipt_date = "01/03/2026",
                                                                .tenant_name = "Maria K. - K. Ltd",
                                                                .property_label = QString::fromUtf8(c.property_label),
                                                                .notes = "",
                                                                .destination = destination});
        ASSERT_TRUE(result) << result.error.toStdString();
        EXPECT_EQ(result.path, QFileInfo(destination).absoluteFilePath());
        EXPECT_EQ(pdf_info(result.path, "Pages"), "1");
        // pdfinfo prints the width first, in points. A4 is about 595 by 842, so a leading 595
        // means portrait.
        EXPECT_TRUE(pdf_info(result.path, "Page size").startsWith("595")) << "A4 portrait";
        EXPECT_TRUE(pdf_fonts(result.path).contains("DejaVuSans")) << pdf_fonts(result.path).toStdString();
        const QString text = pdf_file_text(result.path);
        for (const QString& expected : c.present) EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        for (const QString& unexpected : c.absent) EXPECT_FALSE(text.contains(unexpected)) << unexpected.toStdString() << "\n" << text.toStdString();
    }
}

TEST_F(ReceiptPdfTest, ReceiptsOfTheSameSecondAreAllKept) {
    QStringList paths;
    for (const char* description : {"First receipt", "Second receipt", "Third receipt"}) {
        // Without a destination the builder picks the name itself, from the clock and the files
        // already in the Receipts folder. The clock stands still, so all three calls want the same
        // name and the later ones get -2 and -3.
        const DocumentResult result = build_simple_receipt_pdf({.description = description, .amount = 45.8});
        ASSERT_TRUE(result) << result.error.toStdString();
        paths << result.path;
    }
    const QDir receipts(get_receipts_folder());
    EXPECT_EQ(paths, (QStringList{receipts.absoluteFilePath("receipt_RC-20260307090503.pdf"),
                                  receipts.absoluteFilePath("receipt_RC-20260307090503-2.pdf"),
                                  receipts.absoluteFilePath("receipt_RC-20260307090503-3.pdf")}));
    // Each file keeps its own receipt, and prints the reference of its name.
    const QStringList descriptions = {"First receipt", "Second receipt", "Third receipt"};
    for (int i = 0; i < 3; ++i) {
        const QString text = pdf_file_text(paths[i]);
        // Cuts the prefix off the base name: "receipt_RC-20260307090503-2" leaves
        // "RC-20260307090503-2".
        const QString reference = QFileInfo(paths[i]).completeBaseName().mid(QString("receipt_").size());
        // The lookahead refuses a match followed by a hyphen or digit. Without it the first
        // reference would also be found inside "RC-20260307090503-2", and a receipt printing the
        // wrong number would pass.
        const QRegularExpression printed(QRegularExpression::escape(reference) + "(?![-\\d])");
        EXPECT_TRUE(text.contains(printed)) << reference.toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(descriptions[i])) << text.toStdString();
        EXPECT_TRUE(text.contains("45.80 €"));
    }
}

TEST_F(ReceiptPdfTest, FolderThatCannotBeWrittenFailsWithTheSystemsReasonAndLeavesNothing) {
    // A file where the Receipts folder should be: nothing can be made inside.
    const QString receipts = QDir(data_dir()).filePath("Receipts");
    // The folder has to go first, as a file cannot take the name of an existing folder.
    ASSERT_TRUE(QDir(receipts).removeRecursively());
    QFile blocker(receipts);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const DocumentResult result = build_simple_receipt_pdf({.description = "x", .amount = 1});
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.path.isEmpty());
    EXPECT_TRUE(result.error.contains("receipt_RC-20260307090503.pdf")) << result.error.toStdString();
    // The opening words are 22 characters and the bare file name is 29, together 51. Asking for
    // more than 62 leaves room that only further text can fill.
    EXPECT_GT(result.error.size(), QString("Cannot write the file ").size() + 40) << "the system's reason follows";

    // The same obstacle with a destination given by the caller: "inner" would have to be made
    // below a plain file.
    const DocumentResult nested = build_simple_receipt_pdf(
        {.description = "x", .amount = 1, .destination = QDir(receipts).filePath("inner/receipt.pdf")});
    EXPECT_FALSE(nested);
    EXPECT_FALSE(nested.error.isEmpty());
}

TEST_F(ReceiptPdfTest, ExpensesListIsLandscapeWithGreekHeadingsOnEveryPage) {
    set_language("en");
    QList<QStringList> rows;
    // Ninety rows are enough to run past one landscape page. The number is padded to three digits,
    // so row 7 is "P-007 - Main St", and only row 1 has a note, with characters that markup would
    // treat specially.
    for (int i = 1; i <= 90; ++i)
        rows.append({"05/03/2026", QString("P-%1 - Main St").arg(i, 3, 10, QChar('0')), "Insurance", "1.234,50 €",
                     i == 1 ? "Tom & Jerry <tap>" : ""});
    const QString path = expenses_pdf_path(clock_now());
    EXPECT_EQ(QFileInfo(path).fileName(), "Εξοδα_2026-03-07_09-05-03.pdf");
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(get_reports_folder()).absoluteFilePath());

    const PdfResult result = create_expenses_pdf(path, rows);
    ASSERT_TRUE(result) << result.error.toStdString();
    EXPECT_TRUE(pdf_info(path, "Page size").startsWith("842 x 595")) << "A4 landscape";
    const int pages = pdf_info(path, "Pages").toInt();
    EXPECT_GE(pages, 2);
    for (int page = 1; page <= pages; ++page) {
        const QString text = pdf_file_text(path, page);
        for (const char* heading : {"Ημερομηνία", "Ακίνητο", "Κατηγορία", "Ποσό", "Παρατηρήσεις"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(heading))) << "page " << page << ": " << heading;
        // The title belongs to the first page only, unlike the column headings, which repeat.
        EXPECT_EQ(text.contains("Έξοδα"), page == 1);
        EXPECT_FALSE(text.contains("Date")) << "headings stay Greek in English";
    }
    const QString all = pdf_file_text(path);
    // A count of exactly one catches both a row lost at a page break and a row printed twice.
    for (int i = 1; i <= 90; ++i) EXPECT_EQ(all.count(QString("P-%1 ").arg(i, 3, 10, QChar('0'))), 1) << i;
    EXPECT_EQ(all.count("Insurance"), 90);
    EXPECT_TRUE(all.contains("Tom & Jerry <tap>"));
}

// An unbroken 88-letter note is broken inside its cell: every word stays on
// the page inside the table's padding, and the short columns keep their
// words whole instead of being squeezed.
TEST_F(ReceiptPdfTest, ExpensesTableBreaksALongWordInsideItsCell) {
    // Wide capitals: on its own the note is wider than what the page leaves
    // beside the other columns.
    QString note;
    while (note.size() < 88) note += QStringLiteral("MWΩΜ");
    // Four letters are added at a time, so the loop stops at exactly 88 after 22 rounds. The cut
    // keeps the length fixed if the repeated piece is changed to another size.
    note.truncate(88);
    const QList<QStringList> rows = {
        {"05/03/2026", "Διαμέρισμα Κηφισιάς - Λεωφόρος Κηφισίας 123", "Επισκευές", "1.234,50 €", note},
        {"06/03/2026", "A1 - Ερμού 10", "Ασφάλιστρα", "80,00 €", "Σύντομη σημείωση"},
    };
    const QString path = QDir(get_reports_folder()).filePath("long_note.pdf");
    ASSERT_TRUE(QDir().mkpath(get_reports_folder()));
    const PdfResult result = create_expenses_pdf(path, rows);
    ASSERT_TRUE(result) << result.error.toStdString();

    // With -bbox the tool writes one element per word with its edges in points, which plain text
    // output cannot give.
    const QString boxes = run_pdf_tool("pdftotext", {"-f", "1", "-l", "1", "-bbox", path, "-"});
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    // 10 mm is 28.35 points. With 4 points of padding and half a point of tolerance, words must
    // lie between about 31.85 and 810.15 on the 842-point page.
    const double margin = 10 * 72 / 25.4, padding = 4;
    QString note_pieces;
    QStringList words;
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const auto m = it.next();
        const QString text = m.captured(5);
        words << text;
        if (text == "Έξοδα") continue;  // the title, above the table at the margin
        const double x_min = m.captured(1).toDouble(), x_max = m.captured(3).toDouble();
        EXPECT_GE(x_min, margin + padding - 0.5) << text.toStdString();
        EXPECT_LE(x_max, 842 - margin - padding + 0.5) << text.toStdString();
        // Pieces of the note are joined in the order the tool lists them. Words of three letters
        // or fewer are left out, so a short word from another cell cannot slip in. A lost or
        // repeated letter, or a hyphen added at a break, makes the joined text differ from the
        // note.
        if (note.contains(text) && text.size() > 3) note_pieces += text;
    }
    EXPECT_EQ(note_pieces, note) << "the note comes back whole, broken over lines of its cell";
    // A word broken over two lines would be listed as two words, so finding it whole proves its
    // column was wide enough.
    for (const char* whole : {"05/03/2026", "Κηφισιάς", "Λεωφόρος", "Επισκευές", "Ασφάλιστρα", "1.234,50"})
        EXPECT_TRUE(words.contains(QString::fromUtf8(whole))) << whole;
}

}  // namespace
