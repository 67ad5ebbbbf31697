// Screenshots of the expenses and receipts pages and their PDFs for a visual
// check, in the opt-in screenshot build:
//   zelvanor_gui_shots --gtest_also_run_disabled_tests --gtest_filter='ExpensesReceiptsShots.*'
// and the files land in the shots folder of the source tree (or in the
// folder named by ZELVANOR_SHOTS_DIR).
#include "app/dialogs.h"
#include "app/desktop_services.h"
#include "app/main_window.h"
#include "app/sidebar_row.h"
#include "database/clock.h"
#include "core/translation.h"
#include "database/paths.h"
#include "database/settings.h"
#include "languages/language.h"
#include "screens/expenses_page.h"
#include "screens/receipts_page.h"
#include "support/fixtures.h"
#include "support/test_support.h"
#include "shots_folder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Fills the test data store with one owner, three let properties and forty expenses, then goes
// through the same steps once in Greek and once in English. Each pass builds a main window, drives
// the expenses and receipts pages through their widgets, grabs the window as PNG and copies the
// PDF that the page has just handed to the desktop. The recording desktop links the two halves:
// its last call names the document, so it has to be read before a page opens another one.
class ExpensesReceiptsShots : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        install_translation_hooks();
    }
    void TearDown() override {
        // The language outlives a test, and the loop below ends in English, so Greek is put back
        // here even when an ASSERT leaves the test early.
        set_language("el");
        DataStoreTest::TearDown();
    }
    static QString folder() { return shots_folder(); }
    static void save(QWidget* widget, const QString& name) {
        // Handles pending layout and paint events first, so that the grab shows the widget after
        // its latest changes.
        QApplication::processEvents();
        widget->grab().save(QDir(folder()).filePath(name + ".png"));
    }
    ScopedDialogScript script_;
    ScopedRecordingDesktop desktop_;
};

TEST_F(ExpensesReceiptsShots, DISABLED_PagesAndDocuments) {
    set_clock(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3)));
    // The "&" and "<ΟΕ>" make it visible in the pictures if a text is taken for markup or a
    // shortcut mark.
    set_setting("owner_name", "Γεώργιος Παππάς & Υιοί <ΟΕ>");
    set_setting("owner_tax_number", "099999999");
    set_setting("owner_address", "Ερμού 12, Αθήνα");
    const qint64 a1 = insert_property("A1", {{"address", "Ερμού 12, Αθήνα"}});
    const qint64 b7 = insert_property("B7", {{"address", "Τσιμισκή 40, Θεσσαλονίκη"}});
    // An empty address, to show how a property without one looks.
    const qint64 p3 = insert_property("P3", {{"address", ""}});
    insert_contract(a1, insert_tenant("Μαρία Παπαδάκη"));
    insert_contract(b7, insert_tenant("John Doe", {{"company_name", "Doe Ltd"}}));
    insert_contract(p3, insert_tenant("Νίκος Γεωργίου"));
    const char* categories[] = {"Επισκευές / Συντήρηση", "Ασφάλιστρα", "Αμοιβές διαχείρισης / μεσιτικά",
                                "Τόκοι δανείου", "Ενεργειακό Πιστοποιητικό / Έλεγχοι", "Κοινόχρηστα", "Λοιπά"};
    const qint64 properties[] = {a1, b7, p3};
    // The remainders spread the rows over properties, dates and categories; days stop at 28, so
    // every date exists in every month. For i = 13 the row is B7, 14/02/2026, "Λοιπά", 497.0 and
    // no notes, since only every fourth row has them.
    for (int i = 0; i < 40; ++i)
        insert_row("expenses", {{"property_id", properties[i % 3]},
                                {"expense_date", QString("%1/%2/2026").arg(i % 28 + 1, 2, 10, QChar('0')).arg(i % 12 + 1, 2, 10, QChar('0'))},
                                {"category", categories[i % 7]},
                                {"amount", 35.5 * (i + 1)},
                                {"notes", i % 4 == 0 ? "Υδραυλικός, αλλαγή βάνας" : ""}});

    for (const QString language : {"el", "en"}) {
        set_language(language);
        // Built after the language is set and dropped at the end of the pass, so no widget carries
        // over texts from the other language.
        MainWindow window;
        window.resize(1366, 768);
        window.show();
        window.open_named_page("expenses");
        save(&window, "expenses_" + language);
        auto* expenses = window.findChild<ExpensesPage*>("expenses_page");
        ASSERT_TRUE(expenses);
        expenses->print_expenses_pdf();
        const QString pdf = desktop_->calls.last().target;
        // The recorded target may be a file URL or a plain path, and QFile needs a plain path.
        QFile::copy(pdf.startsWith("file://") ? QUrl(pdf).toLocalFile() : pdf,
                    QDir(folder()).filePath("expenses_" + language + ".pdf"));

        window.open_named_page("receipts");
        auto* receipts = window.findChild<ReceiptsPage*>("receipts_page");
        ASSERT_TRUE(receipts);
        auto* contract = receipts->findChild<QComboBox*>("contract");
        contract->setCurrentIndex(1);
        receipts->findChild<QLineEdit*>("description")->setText(language == "en" ? "Electricity recharge Jan-Feb"
                                                                                : "Αναδρομή ρεύματος Ιαν-Φεβ");
        // A dot for thousands and a comma for decimals, typed the same way in the English pass.
        receipts->findChild<QLineEdit*>("amount")->setText("1.234,50");
        receipts->findChild<QPlainTextEdit*>("notes")->setPlainText(language == "en" ? "Paid in cash" : "Πληρώθηκε μετρητοίς");
        receipts->generate_receipt();
        save(&window, "receipts_" + language);
        QFile::copy(desktop_->calls.last().target, QDir(folder()).filePath("receipt_" + language + ".pdf"));
    }
}

}  // namespace
