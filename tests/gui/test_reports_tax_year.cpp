// The year-end figures on the reports page and in their two files, over the
// golden portfolio of the tax-year view (five properties in 2026, a renewal,
// a tenant without a tax number, unreadable dates): what the page shows, the
// spreadsheet read back by a real reader, the PDF's text, and the exports'
// dialogs, names and failures.
#include "app/desktop_services.h"
#include "app/table_look.h"
#include "app/tax_year_pdf.h"
#include "core/tax_year_files.h"
#include "core/translation.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/paths.h"
#include "database/schema.h"
#include "languages/language.h"
#include "screens/reports_page.h"
#include "screens/reports_tax_year.h"
#include "support/page_test.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>

namespace {

// Checks one set of yearly figures in three places: the page's cards, list and tree, the
// spreadsheet, and the PDF. Each test starts from the golden rows loaded into a fresh database,
// with the clock in March 2027 so that 2026 is the year offered. Most tests go through the reports
// page with scripted dialogs; the ones on cancelling and on many pages take a summary from
// summary_of() and hand it straight to the file writers. The files are read back by pdftotext and
// by a short Python script, and tests that need a tool that is not installed are skipped.
QString tax_year_pdf_text(const QString& path) {
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    return p.waitForFinished(60000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

// The workbook as openpyxl reads it: per sheet its name, frozen cell, filter
// range and rows (numbers as JSON numbers, texts as strings, empty as null).
QJsonObject read_xlsx(const QString& path) {
    // The script prints one JSON object: the sheet names in workbook order, and each sheet's
    // details under its name. The order is kept apart because a JSON object does not preserve it
    // for the reader.
    const char* script = R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = {}
for ws in wb:
    out[ws.title] = {"freeze": ws.freeze_panes, "filter": ws.auto_filter.ref,
                     "rows": [list(r) for r in ws.iter_rows(values_only=True)]}
print(json.dumps({"order": wb.sheetnames, "sheets": out}))
)";
    QProcess p;
    // With -c, Python puts the argument after the script in sys.argv[1], so the path needs no
    // quoting, even with spaces or Greek letters.
    p.start("/usr/bin/python3", {"-c", script, path});
    // A reader that fails gives an empty object, which the caller must test for before it looks at
    // cells.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Tries the import itself, with the same interpreter that read_xlsx() uses. A missing interpreter
// and a missing module both give false.
bool has_openpyxl() {
    QProcess p;
    p.start("/usr/bin/python3", {"-c", "import openpyxl"});
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

// Gives an empty array when the file cannot be opened, so a destination that vanished does not
// compare equal to its old content.
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TaxYearPageTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        // The date decides which year the page offers first, the time ends up in the printed
        // file's name.
        set_clock(QDateTime(QDate(2027, 3, 15), QTime(9, 30, 5)));
        SQLite::Database db = get_connection();
        // The side tables have to be in place before the golden script runs.
        create_contract_side_tables(db);
        db.exec(read(QString(ZELVANOR_SOURCE_DIR) + "/tests/golden/tax_year.sql").toStdString());
    }
    // Opens the page on its usual report and then switches, as a user would. The title is
    // translated for the search, so this works in both languages.
    ReportsPage* open_tax_year() {
        page_ = build_page<ReportsPage>(show_reports);
        auto* combo = field<QComboBox>("report_choice");
        combo->setCurrentIndex(combo->findText(tr_text(TAX_YEAR_TITLE)));
        return page_;
    }
    // Computes the figures straight from the database without a page, for the tests of the file
    // writers.
    TaxYearSummary summary_of(int year) {
        SQLite::Database db = get_connection();
        return compute_tax_year(load_tax_year_data(db), year);
    }
    QList<DialogRecord> messages() const { return DialogScript::messages(); }

    ReportsPage* page_ = nullptr;
    ScopedRecordingDesktop desktop_;
};

TEST_F(TaxYearPageTest, ChoosingItShowsLastYearsFiguresInPlaceOfTheRangeReport) {
    ReportsPage* page = open_tax_year();
    ASSERT_TRUE(page->showing_tax_year());
    // The year before the clock's: March 2027 offers 2026.
    EXPECT_EQ(field<QSpinBox>("tax_year_choice")->value(), 2026);
    EXPECT_TRUE(field<QSpinBox>("tax_year_choice")->isVisible());
    // The widgets are looked up and used at once, so they must still exist; they are hidden, not
    // removed.
    for (const char* hidden : {"date_from", "date_to", "property_choice", "tenant_choice", "report_table"})
        EXPECT_FALSE(area_->findChild<QWidget*>(hidden)->isVisible()) << hidden;

    TaxYearView* view = page->tax_year();
    // Computed by the choice alone, with no call of build_report().
    ASSERT_TRUE(view->computed());
    EXPECT_EQ(view->summary().year, 2026);
    EXPECT_EQ(field<QLabel>("tax_charged_card_value")->text(), "26.730,90 €");
    EXPECT_EQ(field<QLabel>("tax_received_card_value")->text(), "25.227,38 €");
    EXPECT_EQ(field<QLabel>("tax_expenses_card_value")->text(), "2.276,08 €");
    // Net is what was received less the expenses: 25.227,38 - 2.276,08 = 22.951,30. The charged
    // amount plays no part in it.
    EXPECT_EQ(field<QLabel>("tax_net_card_value")->text(), "22.951,30 €");
    EXPECT_EQ(field<QLabel>("tax_year_count")->text(), "5 ακίνητα, 30 μήνες μίσθωσης");

    // The attention list above the table, one line per item.
    EXPECT_EQ(field<QLabel>("tax_attention_title")->text(), "Προς έλεγχο πριν την υποβολή: 8");
    auto* attention = field<QListWidget>("tax_attention_list");
    ASSERT_EQ(attention->count(), 8);
    EXPECT_EQ(attention->item(0)->text(), "Χωρίς ΑΦΜ ενοικιαστή: Γιώργος Νικολάου (συμφωνητικό #3, S1 - Οδός Αθηνάς 3)");

    // One row per property by code, then the totals; A1's renewal gives it
    // two tenancies under its row.
    DataTable* table = view->table();
    // Five properties and the totals row, which comes last at index 5.
    ASSERT_EQ(table->topLevelItemCount(), 6);
    EXPECT_EQ(table->topLevelItem(0)->text(0), "A1 - Οδός Ερμού 10");
    EXPECT_EQ(table->topLevelItem(0)->text(1), "Διαμέρισμα");
    ASSERT_EQ(table->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(table->topLevelItem(0)->child(1)->text(0), "Μαρία Παππά (#2)");
    // The renewal starts in March, so it covers ten months, and the cell gives the count with the
    // first and last month.
    EXPECT_EQ(table->topLevelItem(0)->child(1)->text(5), "10 (03/2026 - 12/2026)");
    // The tenant without a tax number says so where the number would be.
    QTreeWidgetItem* shop = table->topLevelItem(3);
    EXPECT_EQ(shop->text(0), "S1 - Οδός Αθηνάς 3");
    ASSERT_EQ(shop->childCount(), 1);
    EXPECT_EQ(shop->child(0)->text(0), "Γιώργος Νικολάου · Αφοί Νικολάου Ο.Ε. (#3)");
    EXPECT_EQ(shop->child(0)->text(1), "Χωρίς ΑΦΜ");
    // An overpaid property shows its negative open amount.
    EXPECT_EQ(table->topLevelItem(4)->text(13), "-300,00 €");
    QTreeWidgetItem* totals = table->topLevelItem(5);
    EXPECT_EQ(totals->text(0), "Σύνολα");
    // The same 30 months as in the line above the table.
    EXPECT_EQ(totals->text(5), "30");
    EXPECT_EQ(totals->text(8), "26.730,90 €");
    EXPECT_TRUE(table->rootIsDecorated());

    // Back to a range report: its own fields and table again.
    auto* combo = field<QComboBox>("report_choice");
    // Switching back must undo the hiding in both directions: range fields return, the year box
    // goes.
    combo->setCurrentIndex(combo->findText(tr_text("Έσοδα ανά μήνα")));
    EXPECT_FALSE(page->showing_tax_year());
    EXPECT_TRUE(field<QWidget>("date_from")->isVisible());
    EXPECT_FALSE(field<QSpinBox>("tax_year_choice")->isVisible());
}

TEST_F(TaxYearPageTest, AnotherYearIsComputedOnGenerateAndTheGreekFieldsSettingIsHeard) {
    // Changed before the page opens, so the view is built with the setting off.
    exec("UPDATE app_settings SET setting_value = '0' WHERE setting_key = 'greek_fields_enabled'");
    ReportsPage* page = open_tax_year();
    // The new year in the box changes nothing by itself; the figures follow with build_report().
    field<QSpinBox>("tax_year_choice")->setValue(2027);
    ASSERT_TRUE(page->build_report());
    EXPECT_EQ(page->tax_year()->summary().year, 2027);
    DataTable* table = page->tax_year()->table();
    ASSERT_EQ(table->topLevelItemCount(), 3);  // A1, O1, totals
    // Without the Greek fields: no ATAK or KAEK column, no ATAK item.
    QStringList headings;
    for (int c = 0; c < table->columnCount(); ++c) headings << table->headerItem()->text(c);
    EXPECT_FALSE(headings.contains("ΑΤΑΚ"));
    EXPECT_FALSE(headings.contains("ΚΑΕΚ"));
    // With the two registry columns gone, the square metres come right after the type.
    EXPECT_EQ(headings.at(2), "Τ.μ.");
    for (const TaxYearAttention& item : page->tax_year()->summary().attention)
        EXPECT_NE(item.kind, TaxYearAttentionKind::MissingAtak);
    // A year with nothing in it: no property rows, the totals row alone.
    field<QSpinBox>("tax_year_choice")->setValue(2001);
    ASSERT_TRUE(page->build_report());
    // The table pointer is the one taken for 2027: another year refills the same widget.
    EXPECT_EQ(table->topLevelItemCount(), 1);
    EXPECT_EQ(field<QLabel>("tax_net_card_value")->text(), "0,00 €");
}

TEST_F(TaxYearPageTest, EnglishShowsNoGreekBesideWhatTheUserTyped) {
    set_language("en");
    ReportsPage* page = open_tax_year();
    ASSERT_TRUE(page->tax_year()->computed());
    // Covers the basic Greek block and the extended one with the older accents, so any Greek
    // letter left on the screen is found.
    static const QRegularExpression greek(QStringLiteral("[\\x{0370}-\\x{03FF}\\x{1F00}-\\x{1FFF}]"));
    DataTable* table = page->tax_year()->table();
    // Headings keep their Greek source and are translated as they are drawn.
    for (int c = 0; c < table->columnCount(); ++c) {
        // The header item holds the source text, so the test translates it the way the drawing
        // does.
        const QString heading = tr_text(table->headerItem()->text(c));
        EXPECT_FALSE(heading.contains(greek)) << heading.toStdString();
    }
    for (const char* name : {"tax_year_count", "tax_attention_title", "tax_charged_card", "tax_received_card",
                             "tax_expenses_card", "tax_net_card"}) {
        // Some of these names belong to a label, others to a card with labels inside. This loop
        // reads the labels of that name, the next one the labels within a card.
        for (QLabel* label : area_->findChildren<QLabel*>(name)) {
            EXPECT_FALSE(label->text().contains(greek)) << label->text().toStdString();
        }
        if (QWidget* card = area_->findChild<QWidget*>(name)) {
            for (QLabel* label : card->findChildren<QLabel*>()) {
                EXPECT_FALSE(label->text().contains(greek)) << label->text().toStdString();
            }
        }
    }
    EXPECT_EQ(field<QLabel>("tax_year_count")->text(), "5 properties, 30 months let");
    EXPECT_EQ(table->topLevelItem(5)->text(0), "Totals");
    EXPECT_EQ(table->topLevelItem(3)->child(0)->text(1), "No tax ID");
    // The attention sentences: English around the names and stored texts.
    auto* attention = field<QListWidget>("tax_attention_list");
    ASSERT_EQ(attention->count(), 8);
    EXPECT_EQ(attention->item(0)->text(), "No tenant tax ID: Γιώργος Νικολάου (contract #3, S1 - Οδός Αθηνάς 3)");
    // The stored category is quoted as it was typed, while the category it is counted under is
    // translated.
    EXPECT_EQ(attention->item(7)->text(),
              "Unknown expense category «Insurance», counted as Other (expense #10, S1 - Οδός Αθηνάς 3)");
    for (int i = 0; i < attention->count(); ++i) {
        // Works on a copy, so the failure message below can still show the whole sentence.
        QString text = attention->item(i)->text();
        // Strip what the user typed: the property labels, names and stored texts.
        for (const char* typed : {"Γιώργος Νικολάου", "Οδός Αθηνάς 3", "Οδός Λιοσίων 200", "Λεωφόρος Συγγρού 120",
                                  "ΧΧ/03/2025", "Μάρτιος"})
            text.remove(QString::fromUtf8(typed));
        // Whatever Greek is left after the user's own texts are taken out must be a sentence or
        // word that was not translated.
        EXPECT_FALSE(text.contains(greek)) << attention->item(i)->text().toStdString();
    }
}

TEST_F(TaxYearPageTest, ExcelExportIsNamedWithTheYearAndReadsBackAsTwoSheets) {
    if (!has_openpyxl()) GTEST_SKIP() << "python3-openpyxl is needed";
    open_tax_year();
    const QString path = data_dir() + "/out/tax.xlsx";
    DialogScript::push_file(path);
    page_->export_excel();
    // The question for the file, then the message that it was saved.
    ASSERT_EQ(DialogScript::shown().size(), 2);
    const FileDialogOptions& asked = DialogScript::shown()[0].options;
    EXPECT_EQ(asked.suggested_name, "Στοιχεία φορολογικής δήλωσης 2026.xlsx");
    // Unlike the spreadsheet of a range report, this one starts in the reports folder.
    EXPECT_EQ(QDir(asked.folder), QDir(get_reports_folder()));
    EXPECT_EQ(asked.default_suffix, ".xlsx");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].text, "Το Excel αποθηκεύτηκε:\n" + QDir::toNativeSeparators(path));

    const QJsonObject book = read_xlsx(path);
    ASSERT_FALSE(book.isEmpty());
    // The sheet names are English although the headings inside are Greek.
    EXPECT_EQ(book["order"].toArray(), QJsonArray({"per property", "per tenancy"}));
    const QJsonObject properties = book["sheets"]["per property"].toObject();
    EXPECT_EQ(properties["freeze"].toString(), "A2");
    // V is the 22nd column, index 21 in the rows below. Row 1 is the header and rows 2 to 6 are
    // the properties, so sorting or filtering leaves the totals in row 8 alone.
    EXPECT_EQ(properties["filter"].toString(), "A1:V6");  // the header and five properties, not the totals
    const QJsonArray rows = properties["rows"].toArray();
    ASSERT_EQ(rows.size(), 8);  // header, five properties, an empty row, the totals
    const QJsonArray header = rows[0].toArray();
    EXPECT_EQ(header[0].toString(), "Κωδικός");
    EXPECT_EQ(header[3].toString(), "ΑΤΑΚ");
    EXPECT_EQ(header[12].toString(), "Επισκευές / Συντήρηση");
    EXPECT_EQ(header[21].toString(), "Ανοιχτό στο τέλος έτους");
    const QJsonArray a1 = rows[1].toArray();
    EXPECT_EQ(a1[0].toString(), "A1");
    EXPECT_EQ(a1[2].toString(), "Διαμέρισμα");
    // Read back as a string; as a number the cell could lose leading zeros or be shown in exponent
    // form.
    EXPECT_EQ(a1[3].toString(), "12345678901");  // a registry number stays text
    // Numbers as numbers, to the cent.
    EXPECT_TRUE(a1[6].isDouble());
    EXPECT_EQ(a1[6].toDouble(), 12);
    EXPECT_EQ(a1[9].toDouble(), 6862.5);
    EXPECT_EQ(a1[10].toDouble(), 6002.18);
    EXPECT_EQ(a1[11].toDouble(), 6582.34);
    // An unknown area stays an empty cell, since a 0 would read as a measured value.
    EXPECT_TRUE(rows[2].toArray()[5].isNull());  // O1 has no square metres
    EXPECT_EQ(rows[5].toArray()[21].toDouble(), -300);  // W1 overpaid
    const QJsonArray totals = rows[7].toArray();
    EXPECT_EQ(totals[0].toString(), "Σύνολα");
    // Expenses and net, the same amounts as on the page's cards, here as plain numbers without the
    // currency sign.
    EXPECT_EQ(totals[19].toDouble(), 2276.08);
    EXPECT_EQ(totals[20].toDouble(), 22951.3);

    const QJsonObject tenancies = book["sheets"]["per tenancy"].toObject();
    EXPECT_EQ(tenancies["freeze"].toString(), "A2");
    // Nine columns, and the header with four tenancies; this sheet has no totals row.
    EXPECT_EQ(tenancies["filter"].toString(), "A1:I5");
    const QJsonArray t = tenancies["rows"].toArray();
    ASSERT_EQ(t.size(), 5);
    EXPECT_EQ(t[0].toArray(), QJsonArray({"Κωδικός", "Διεύθυνση", "Συμφωνητικό", "Ενοικιαστής", "Εταιρεία", "ΑΦΜ",
                                          "Πρώτος μήνας", "Τελευταίος μήνας", "Μήνες"}));
    // The second tenancy of A1. The contract number is a number, the tax number a text, and the
    // missing company an empty cell.
    EXPECT_EQ(t[2].toArray(), QJsonArray({"A1", "Οδός Ερμού 10", 2, "Μαρία Παππά", QJsonValue(), "123456789",
                                          "03/2026", "12/2026", 10}));
}

TEST_F(TaxYearPageTest, PdfExportHasABlockPerPropertyThenTotalsAndOpensTheFile) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is needed";
    // Set before the page opens, so Greek in the file cannot come from the screen.
    set_language("en");  // the file keeps its Greek texts
    open_tax_year();
    const QString path = data_dir() + "/Reports/tax.pdf";
    DialogScript::push_file(path);
    page_->export_pdf();
    const FileDialogOptions& asked = DialogScript::shown()[0].options;
    EXPECT_EQ(asked.suggested_name, "Στοιχεία φορολογικής δήλωσης 2026.pdf");
    ASSERT_EQ(desktop_->calls.size(), 1);
    EXPECT_EQ(desktop_->calls[0].operation, "open");
    const QString text = tax_year_pdf_text(path);
    EXPECT_TRUE(text.contains("Στοιχεία φορολογικής δήλωσης 2026"));
    // Each part has to start after the one before it. A missing part gives -1 and fails as well,
    // and starting from 0 means that something, the title, must come before the first block.
    qsizetype previous = 0;
    // Blocks in code order, the totals after them, then what to check.
    for (const char* part : {"A1 - Οδός Ερμού 10", "O1 - Λεωφόρος Συγγρού 120", "P1 - Οδός Πειραιώς 50",
                             "S1 - Οδός Αθηνάς 3", "W1 - Οδός Λιοσίων 200", "Σύνολα (5 ακίνητα)",
                             "Προς έλεγχο πριν την υποβολή"}) {
        const qsizetype at = text.indexOf(QString::fromUtf8(part));
        EXPECT_GT(at, previous) << part;
        previous = at;
    }
    for (const char* figure : {"6.862,50 €", "-300,00 €", "22.951,30 €", "Τόκοι δανείου: 1.200,33 €",
                               "Αφοί Νικολάου", "123456789", "Χωρίς ΑΦΜ ενοικιαστή"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(figure))) << figure;
    }
    // The word the English screen uses for the last row must not slip into the file.
    EXPECT_FALSE(text.contains("Totals"));
}

TEST_F(TaxYearPageTest, PrintWritesTheStampedPdfInTheReportsFolder) {
    open_tax_year();
    page_->print_current_report();
    // The year belongs to the title and the stamp follows it: 2026 is the year reported,
    // 2027-03-15 the day of printing.
    const QString path =
        QDir(get_reports_folder()).filePath("Στοιχεία φορολογικής δήλωσης 2026_2027-03-15_09-30-05.pdf");
    EXPECT_TRUE(QFile::exists(path));
    ASSERT_EQ(desktop_->calls.size(), 1);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].title, "Εκτύπωση");
}

// A cancel from the progress bar or a destination that cannot be written
// leaves the older file of that name as it was.
TEST_F(TaxYearPageTest, CancelledOrFailedFilesLeaveTheDestinationAsItWas) {
    const TaxYearSummary summary = summary_of(2026);
    const QString xlsx = data_dir() + "/kept.xlsx";
    const QString pdf = data_dir() + "/kept.pdf";
    // Both destinations start with known content, so an early truncation would show up as well as
    // a replaced file.
    for (const QString& path : {xlsx, pdf}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("older");
    }
    // Returning false asks the writer to stop, here at the first report of progress.
    const auto cancel = [](int, int) { return false; };
    ReportFileResult written = write_tax_year_xlsx(summary, xlsx, cancel);
    EXPECT_FALSE(written);
    // A cancel comes back as a failed result with this fixed text, which tells it from a failure
    // to write.
    EXPECT_EQ(written.error, TAX_YEAR_CANCELLED_TEXT);
    written = create_tax_year_pdf(summary, pdf, cancel);
    EXPECT_FALSE(written);
    EXPECT_EQ(written.error, TAX_YEAR_CANCELLED_TEXT);
    EXPECT_EQ(read(xlsx), "older");
    EXPECT_EQ(read(pdf), "older");

    // A folder in the file's place: refused with a reason, nothing opened.
    ASSERT_TRUE(QDir(data_dir()).mkdir("taken.pdf"));
    open_tax_year();
    DialogScript::push_file(data_dir() + "/taken.pdf");
    page_->export_pdf();
    // One box only: no success message may come beside the error.
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].kind, DialogKind::Error);
    EXPECT_FALSE(messages()[0].text.isEmpty());
    EXPECT_TRUE(desktop_->calls.isEmpty());

    // The progress runs to its end when the writer is left alone.
    int last = -1, total = -1;
    ASSERT_TRUE(write_tax_year_xlsx(summary, data_dir() + "/done.xlsx", [&](int d, int t) {
        last = d;
        total = t;
        return true;
    }));
    EXPECT_EQ(last, total);
    // Each property row and each tenancy row counts as one step; header and totals do not.
    EXPECT_EQ(total, 5 + 4);  // properties and tenancies
}

TEST_F(TaxYearPageTest, ManyPropertiesSpreadOverPagesWithTheTotalsAtTheEnd) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is needed";
    TaxYearSummary summary = summary_of(2026);
    // A copy, because push_back() below may move the summary's own list while it grows.
    const std::vector<TaxYearProperty> five = summary.properties;
    for (int i = 0; i < 60; ++i) {
        // Goes round the five real properties, so Z00 and Z05 both carry the figures of A1.
        TaxYearProperty copy = five[i % five.size()];
        // Two digits keep the codes in order, from Z00 to Z59, the last one added.
        copy.property.code = QStringLiteral("Z%1").arg(i, 2, 10, QLatin1Char('0'));
        summary.properties.push_back(copy);
    }
    const QString path = data_dir() + "/many.pdf";
    int pages = 0;
    // No progress callback is given, so the writer runs through; the page count comes back through
    // the last argument.
    ASSERT_TRUE(create_tax_year_pdf(summary, path, {}, &pages));
    EXPECT_GT(pages, 5);
    const QString text = tax_year_pdf_text(path);
    EXPECT_TRUE(text.contains("Z59 - "));
    // The heading counts the listed properties, 5 + 60 = 65, and must come after the last block.
    EXPECT_GT(text.indexOf("Σύνολα (65 ακίνητα)"), text.indexOf("Z59 - "));
}

}  // namespace
