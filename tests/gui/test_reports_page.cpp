// The reports page driven as a user would: the default report at once, the
// error box that keeps the previous result, and the three exports with their
// messages, files and the desktop calls they make.
#include "app/page_area.h"
#include "app/page_work.h"
#include "app/desktop_services.h"
#include "app/table_view.h"
#include "core/translation.h"
#include "core/widgets/date_entry.h"
#include "database/clock.h"
#include "database/paths.h"
#include "languages/language.h"
#include "screens/reports_page.h"
#include "support/fixtures.h"
#include "support/page_test.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QStandardPaths>

namespace {

// Runs the reports page against a small database of one property, one tenant, one contract and one
// payment, under a clock set to 10 March 2026, 14:05:09. The tests find widgets by object name,
// call the page's own build, export and print methods, and queue the answers to file dialogs in
// DialogScript beforehand. What the page did is then read from the recorded dialogs, the recorded
// desktop calls and the files on disk. The clock matters throughout: it sets the default period,
// the months that are counted and the stamp in printed file names.
QString reports_page_pdf_text(const QString& path) {
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    return p.waitForFinished(60000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

class ReportsPageTest : public PageTest {
protected:
    // The base set-up comes first because the inserts need its database. The clock is set before a
    // page exists, since the page takes its default dates from it. The contract runs all year but
    // only January is paid, which gives the cards an open balance.
    void SetUp() override {
        PageTest::SetUp();
        set_clock(QDateTime(QDate(2026, 3, 10), QTime(14, 5, 9)));
        property_ = insert_property("A1", {{"address", "Ερμού 10"}});
        tenant_ = insert_tenant("Μαρία Παππά");
        contract_ = insert_contract(property_, tenant_, {{"start_date", "01/01/2026"}, {"end_date", "31/12/2026"}});
        insert_payment(contract_, "01/2026", 500.0);
    }
    // Remembers the page in page_, so a test that opens the page again works on the newest one.
    // The other tests read the first report right after this call, without waiting for it
    // themselves.
    ReportsPage* open_page() {
        page_ = build_page<ReportsPage>(show_reports);
        return page_;
    }
    // Looks the entry up by its translated title, so the Greek title works on an English screen
    // too. It only selects the entry; a range report is computed when build_report() is called.
    void choose_report(const QString& title) {
        auto* combo = field<QComboBox>("report_choice");
        combo->setCurrentIndex(combo->findText(tr_text(title)));
    }
    QString label_text(const char* name) const { return field<QLabel>(name)->text(); }
    QList<DialogRecord> messages() const { return DialogScript::messages(); }

    ReportsPage* page_ = nullptr;
    qint64 property_ = 0, tenant_ = 0, contract_ = 0;
    // Stands in for the desktop during each test: calls to open a file are recorded in order, and
    // a test can name operations that must fail.
    ScopedRecordingDesktop desktop_;
};

TEST_F(ReportsPageTest, OpensWithIncomeByMonthOfTheYearSoFar) {
    ReportsPage* page = open_page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(field<DateEntry>("date_from")->text(), "01/01/2026");
    // The period ends on the clock's day, not at the end of the year or of the month.
    EXPECT_EQ(field<DateEntry>("date_to")->text(), "10/03/2026");
    EXPECT_EQ(page->report().title, "Έσοδα ανά μήνα");
    EXPECT_EQ(label_text("count_label"), "3 εγγραφές");
    // January to March at 500,00 a month makes 1.500,00 expected; the single payment of 500,00
    // leaves a balance of 1.000,00. March counts in full although the period ends on the 10th.
    EXPECT_EQ(label_text("expected_card_value"), "1.500,00 €");
    EXPECT_EQ(label_text("received_card_value"), "500,00 €");
    EXPECT_EQ(label_text("balance_card_value"), "1.000,00 €");
    EXPECT_EQ(label_text("duty_card_value"), "0,00 €");
    DataTableView* table = page->table();
    ASSERT_EQ(table->row_count(), 3);
    EXPECT_EQ(table->row(0).values.at(0).toString(), "01/2026");
    EXPECT_EQ(table->row(0).values.at(1).toString(), "500,00 €");
    EXPECT_TRUE(messages().isEmpty());
}

// The opening report is computed off the interface thread behind a busy
// bar; a report asked for with the button before it arrives is the one
// that stays.
TEST_F(ReportsPageTest, OpeningReportArrivesLaterAndYieldsToTheButtons) {
    // Opened without open_page(), so that the state before the first report arrives can be seen.
    show_reports(area_.get());
    area_->show();
    page_ = area_->findChild<ReportsPage*>();
    ASSERT_NE(page_, nullptr);
    EXPECT_TRUE(page_->first_report_pending());
    // isVisibleTo() asks whether the bar would show inside its page, whatever the state of the
    // windows around it.
    EXPECT_TRUE(field<QProgressBar>("report_busy")->isVisibleTo(page_));
    ASSERT_TRUE(wait_for_page_work());
    EXPECT_FALSE(page_->first_report_pending());
    EXPECT_FALSE(field<QProgressBar>("report_busy")->isVisibleTo(page_));
    EXPECT_EQ(page_->report().title, "Έσοδα ανά μήνα");
    EXPECT_EQ(label_text("count_label"), "3 εγγραφές");

    clear_page_area(area_.get());
    // Runs the deletions that deleteLater() has put off. Otherwise an old page could still be a
    // child of the area and findChild() below might return that one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    show_reports(area_.get());
    page_ = area_->findChild<ReportsPage*>();
    choose_report("Εγγυήσεις");
    // Built while the opening report is still on its way. The wait that follows gives the late
    // result its chance to arrive, and the title must not change back.
    ASSERT_TRUE(page_->build_report());
    ASSERT_TRUE(wait_for_page_work());
    EXPECT_EQ(page_->report().title, "Εγγυήσεις");
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ReportsPageTest, RefusedDatesKeepThePreviousResult) {
    ReportsPage* page = open_page();
    // Another report is chosen but not yet built, so the title check below also shows that a
    // refused build does not take over the new choice.
    choose_report("Συμφωνητικά");
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    };
    // The first pair is readable but in the wrong order, the second has a start date that cannot
    // be read; each has its own message.
    const Case cases[] = {
        {"31/12/2026", "01/01/2026", "Η ημερομηνία Από δεν μπορεί να είναι μετά την Έως."},
        {"1η Ιανουαρίου", "31/12/2026", "Οι ημερομηνίες πρέπει να είναι στη μορφή ΗΗ/ΜΜ/ΕΕΕΕ."},
    };
    for (const Case& c : cases) {
        // Starts the record afresh, so the count of one below belongs to this round alone.
        new_messages();
        field<DateEntry>("date_from")->setText(c.from);
        field<DateEntry>("date_to")->setText(c.to);
        EXPECT_FALSE(page->build_report());
        ASSERT_EQ(messages().size(), 1);
        EXPECT_EQ(messages()[0].kind, DialogKind::Error);
        EXPECT_EQ(messages()[0].title, "Σφάλμα αναφοράς");
        EXPECT_EQ(messages()[0].text, c.message);
        EXPECT_EQ(page->report().title, "Έσοδα ανά μήνα");
        EXPECT_EQ(page->table()->row_count(), 3);
        EXPECT_EQ(label_text("count_label"), "3 εγγραφές");
    }
}

TEST_F(ReportsPageTest, DatabaseFailureLeavesNoReportToExport) {
    // Dropped before the page opens, so the very first report fails and there is no earlier result
    // to fall back on.
    exec("DROP TABLE payments");
    open_page();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].title, "Σφάλμα αναφοράς");
    // The database's own reason, which names the table, has to reach the user.
    EXPECT_TRUE(messages()[0].text.contains("payments")) << messages()[0].text.toStdString();
    EXPECT_TRUE(page_->report().empty());

    // The three actions share the same refusal but not its title: both exports say Εξαγωγή,
    // printing says Εκτύπωση.
    const std::pair<void (ReportsPage::*)(), const char*> actions[] = {
        {&ReportsPage::export_excel, "Εξαγωγή"},
        {&ReportsPage::export_pdf, "Εξαγωγή"},
        {&ReportsPage::print_current_report, "Εκτύπωση"},
    };
    for (const auto& [action, title] : actions) {
        new_messages();
        (page_->*action)();
        // shown() counts file dialogs as well as message boxes, while messages() holds the boxes
        // alone.
        ASSERT_EQ(DialogScript::shown().size(), 1);  // no file dialog either
        EXPECT_EQ(messages()[0].kind, DialogKind::Warning);
        EXPECT_EQ(messages()[0].title, title);
        EXPECT_EQ(messages()[0].text, "Δημιούργησε πρώτα μία αναφορά.");
    }
    EXPECT_TRUE(desktop_->calls.isEmpty());
}

TEST_F(ReportsPageTest, ExcelExportAsksForTheFileAndSavesIt) {
    open_page();
    // The test does not make the folder "elsewhere"; the export has to.
    const QString path = data_dir() + "/elsewhere/Έσοδα.xlsx";
    DialogScript::push_file(path);
    page_->export_excel();
    // The file dialog comes first, the success message second.
    ASSERT_EQ(DialogScript::shown().size(), 2);
    const FileDialogOptions& asked = DialogScript::shown()[0].options;
    EXPECT_EQ(asked.suggested_name, "Έσοδα ανά μήνα.xlsx");
    EXPECT_EQ(asked.default_suffix, ".xlsx");
    // The spreadsheet of a range report proposes no folder, unlike the PDF export, which starts in
    // the reports folder.
    EXPECT_TRUE(asked.folder.isEmpty());
    ASSERT_EQ(asked.filters.size(), 1);
    EXPECT_EQ(asked.filters[0].name, "Excel");
    EXPECT_EQ(asked.filters[0].patterns, "*.xlsx");
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(messages()[0].title, "Εξαγωγή");
    EXPECT_EQ(messages()[0].text, "Το Excel αποθηκεύτηκε:\n" + QDir::toNativeSeparators(path));

    // A destination that cannot be written: the error with the reason,
    // nothing left in its place.
    new_messages();
    // A folder with the chosen name cannot be replaced by a file, which makes the write fail on
    // any machine, whatever the user's rights.
    ASSERT_TRUE(QDir(data_dir()).mkdir("taken.xlsx"));
    DialogScript::push_file(data_dir() + "/taken.xlsx");
    page_->export_excel();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].kind, DialogKind::Error);
    EXPECT_TRUE(messages()[0].text.startsWith("Το αρχείο Excel δεν αποθηκεύτηκε.\n\n"));
    // Longer than the fixed sentence means that a reason follows it.
    EXPECT_GT(messages()[0].text.size(), QString("Το αρχείο Excel δεν αποθηκεύτηκε.\n\n").size());

    // Cancelling writes nothing and says nothing.
    new_messages();
    DialogScript::push_cancel();
    page_->export_excel();
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ReportsPageTest, PdfExportTakesTheDateFieldsOfTheMomentAndOpensTheFile) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is needed";
    open_page();
    // Only the period line follows the field as it stands now. The table was computed up to 10
    // March and is not computed again by the export, so the line says 31/12/2026 while the months
    // stop at 03/2026.
    field<DateEntry>("date_to")->setText("31/12/2026");  // changed after computing
    const QString path = data_dir() + "/Reports/out.pdf";
    DialogScript::push_file(path);
    page_->export_pdf();
    const FileDialogOptions& asked = DialogScript::shown()[0].options;
    EXPECT_EQ(asked.suggested_name, "Έσοδα ανά μήνα.pdf");
    // Compared as QDir, so a different spelling of the same folder does not matter.
    EXPECT_EQ(QDir(asked.folder), QDir(get_reports_folder()));
    EXPECT_EQ(asked.filters[0].name, "PDF");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].title, "Εξαγωγή PDF");
    EXPECT_EQ(messages()[0].text, "Το PDF αποθηκεύτηκε:\n" + QDir::toNativeSeparators(path));
    ASSERT_EQ(desktop_->calls.size(), 1);
    EXPECT_EQ(desktop_->calls[0].operation, "open");
    // Canonical paths take out symbolic links and redundant parts before the two are compared.
    EXPECT_EQ(QFileInfo(desktop_->calls[0].target).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
    const QString text = reports_page_pdf_text(path);
    EXPECT_TRUE(text.contains("Περίοδος: 01/01/2026 - 31/12/2026"));
    EXPECT_TRUE(text.contains("03/2026"));
    EXPECT_FALSE(text.contains("04/2026"));  // the rows are still those computed

    // A file that cannot be written: the error box, nothing opened.
    new_messages();
    desktop_->calls.clear();
    // The PDF just written stands where a folder would be needed, so the second export must fail.
    DialogScript::push_file(path + "/inner.pdf");
    page_->export_pdf();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].kind, DialogKind::Error);
    EXPECT_EQ(messages()[0].title, "Εξαγωγή PDF");
    EXPECT_TRUE(desktop_->calls.isEmpty());
}

TEST_F(ReportsPageTest, PrintWritesAStampedPdfInTheReportsFolderAndOpensIt) {
    open_page();
    page_->print_current_report();
    // The name is the report's title, then the clock's date and time, with hyphens in place of the
    // colons: 14:05:09 becomes 14-05-09. No file dialog is scripted, as printing picks the place
    // itself.
    const QString path = QDir(get_reports_folder()).filePath("Έσοδα ανά μήνα_2026-03-10_14-05-09.pdf");
    EXPECT_TRUE(QFile::exists(path));
    ASSERT_EQ(desktop_->calls.size(), 1);
    EXPECT_EQ(desktop_->calls[0].operation, "open");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].kind, DialogKind::Information);
    EXPECT_EQ(messages()[0].title, "Εκτύπωση");
    EXPECT_EQ(messages()[0].text, "Η αναφορά δημιουργήθηκε ως PDF και άνοιξε για εκτύπωση.\n\nΑποθηκεύτηκε εδώ:\n" +
                                      QDir::toNativeSeparators(path));

    // The desktop refuses to open it: the error, no success message.
    new_messages();
    // Both operations fail, so the file cannot be opened by either of them.
    desktop_->failing_operations = {"open", "url"};
    page_->print_current_report();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].kind, DialogKind::Error);
    EXPECT_EQ(messages()[0].title, "Εκτύπωση");
}

TEST_F(ReportsPageTest, EnglishScreenGreekFiles) {
    // This tenant has no contract: the filter must list him, but the contracts report still counts
    // one record.
    insert_tenant("John Smith", {{"company_name", "Smith Ltd"}});
    // Set before the page is built, so its labels and choices are made in English.
    set_language("en");
    open_page();
    choose_report("Συμφωνητικά");
    ASSERT_TRUE(page_->build_report());
    EXPECT_EQ(label_text("count_label"), "1 records");
    auto* tenants = field<QComboBox>("tenant_choice");
    EXPECT_EQ(tenants->itemText(0), "All");
    EXPECT_EQ(tenants->itemText(1), "John Smith - Smith Ltd");
    EXPECT_EQ(tenants->itemText(2), "Μαρία Παππά");
    // Values and headings go through tr_text() before they are compared. The status comes out in
    // English, while the tenant's name is the user's own text and comes out unchanged.
    const TableRow& row = page_->table()->row(0);
    EXPECT_EQ(tr_text(row.values.at(6)).toString(), "Active");
    EXPECT_EQ(tr_text(row.values.at(2)).toString(), "Μαρία Παππά");
    EXPECT_EQ(tr_text(page_->table()->model()->headerData(6, Qt::Horizontal).toString()), "Status");

    // A plain return, not a skip: the checks of the screen have already run and should count even
    // without pdftotext.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) return;
    page_->print_current_report();
    const QString text = reports_page_pdf_text(QDir(get_reports_folder()).filePath("Συμφωνητικά_2026-03-10_14-05-09.pdf"));
    // The page is in English, yet the title, the column heading and the status in the file must be
    // Greek.
    EXPECT_TRUE(text.contains("Συμφωνητικά"));
    EXPECT_TRUE(text.contains("Κατάσταση"));
    EXPECT_TRUE(text.contains("Ενεργό"));
    EXPECT_TRUE(text.contains("Περίοδος:"));
}

// A PDF that the desktop cannot open: the box says so in the interface
// language and names the file as it is on disk (its name is Greek in both
// languages), so the user can find it.
TEST_F(ReportsPageTest, PrintThatCannotOpenNamesTheRealFile) {
    desktop_->failing_operations = {"open", "url"};
    // keep_as_typed() marks the path as text that is not to be translated. The English case
    // depends on it: the sentence before the path changes language, the path does not.
    desktop_->failure_text = "Το αρχείο ή ο φάκελος δεν υπάρχει:\n" + keep_as_typed("/tmp/Έσοδα ανά μήνα.pdf");
    // One path serves both rounds, because the clock does not move and the file name is Greek in
    // either language.
    const QString path = QDir::toNativeSeparators(
        QDir(get_reports_folder()).filePath("Έσοδα ανά μήνα_2026-03-10_14-05-09.pdf"));
    const struct {
        const char* language;
        QString expected;
    } cases[] = {
        {"el", "Η αναφορά αποθηκεύτηκε ως PDF, αλλά δεν άνοιξε για εκτύπωση.\n\nΤο αρχείο ή ο φάκελος δεν "
               "υπάρχει:\n/tmp/Έσοδα ανά μήνα.pdf\n\nΑποθηκεύτηκε εδώ:\n" + path},
        {"en", "The report was saved as a PDF, but it could not be opened for printing.\n\nThe file or folder "
               "does not exist:\n/tmp/Έσοδα ανά μήνα.pdf\n\nSaved here:\n" + path},
    };
    for (const auto& c : cases) {
        set_language(c.language);
        open_page();
        // Drops whatever opening the page recorded, so that only the print is counted.
        new_messages();
        page_->print_current_report();
        ASSERT_EQ(messages().size(), 1) << c.language;
        EXPECT_EQ(messages()[0].kind, DialogKind::Error);
        EXPECT_EQ(messages()[0].text, c.expected) << c.language;
        // The file has to be there although opening failed, since the message sends the user to
        // it.
        EXPECT_TRUE(QFile::exists(QDir::fromNativeSeparators(path)));
    }
    set_language("el");
}

TEST_F(ReportsPageTest, TenantFilterChoosesByRecordId) {
    // Two tenants with the same name: the entry chosen selects its own record.
    const qint64 twin = insert_tenant("Μαρία Παππά");
    insert_contract(property_, twin, {{"start_date", "01/01/2026"}, {"monthly_rent", 300}});
    open_page();
    auto* tenants = field<QComboBox>("tenant_choice");
    // The entry for all tenants and the two of the same name.
    ASSERT_EQ(tenants->count(), 3);
    // Found by the stored id, as a search by text would stop at the first of the two equal names.
    tenants->setCurrentIndex(tenants->findData(QVariant::fromValue<qint64>(twin)));
    ASSERT_TRUE(page_->build_report());
    // Three months at 300,00 make 900,00. The 500,00 paid on the other contract must not show up,
    // so nothing is received and all of it is open.
    EXPECT_EQ(label_text("expected_card_value"), "900,00 €");
    EXPECT_EQ(label_text("received_card_value"), "0,00 €");
    EXPECT_EQ(label_text("balance_card_value"), "900,00 €");
}

}  // namespace
