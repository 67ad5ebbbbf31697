// Screenshots of the messages about backups, restores, printing and written
// files, in Greek and English, for a visual check. Not part of the normal
// run: start it with
//   zelvanor_gui_tests --gtest_also_run_disabled_tests --gtest_filter='*MessageShots*'
// and the PNG files land in the shots folder of the source tree (or in the
// folder named by ZELVANOR_SHOTS_DIR).
#include "app/desktop_services.h"
#include "app/dialogs.h"
#include "app/expenses_pdf.h"
#include "core/translation.h"
#include "database/clock.h"
#include "database/paths.h"
#include "database/settings.h"
#include "languages/language.h"
#include "screens/expenses_page.h"
#include "screens/reports_page.h"
#include "screens/settings_page.h"
#include "support/fixtures.h"
#include "support/page_test.h"
#include "shots_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTime>

namespace {


// The last message the page asked for, drawn as the real box draws it.
void save_last_message(const QString& name) {
    // A failed ASSERT here leaves only this helper; the calling test goes on to its next picture.
    const auto shown = DialogScript::messages();
    ASSERT_FALSE(shown.isEmpty()) << name.toStdString();
    const DialogRecord& message = shown.back();
    // Information is the default icon, and only warnings and errors replace it, so a message of
    // another kind is drawn with the information sign.
    QMessageBox::Icon icon = QMessageBox::Information;
    if (message.kind == DialogKind::Warning) icon = QMessageBox::Warning;
    if (message.kind == DialogKind::Error) icon = QMessageBox::Critical;
    QMessageBox box(icon, message.title, message.text, QMessageBox::Ok);
    // show() returns at once where exec() would wait for a click. The events then run so that the
    // box is laid out before it is grabbed.
    box.show();
    QApplication::processEvents();
    box.grab().save(QDir(shots_folder()).filePath(name + ".png"));
}

// Fixture with one property, tenant, contract, January payment and expense, under a fixed clock
// and with a desktop that only records, so that repeated runs draw the same data.
class MessageShots : public PageTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the inserts below need the store it prepares.
        PageTest::SetUp();
        // Matches the time in the report's file name used further down, "2026-12-15_10-30-00".
        set_clock(QDateTime(QDate(2026, 12, 15), QTime(10, 30, 0)));
        const qint64 property = insert_property("A1", {{"address", "Ερμού 10"}});
        const qint64 tenant = insert_tenant("Μαρία Παππά");
        const qint64 contract =
            insert_contract(property, tenant, {{"start_date", "01/01/2026"}, {"end_date", "31/12/2026"}});
        insert_payment(contract, "01/2026", 500.0);
        // The note is placed inside the quotes of the SQL text as it is. That works because
        // long_note() contains letters only; a note with an apostrophe would end the string early.
        exec(QStringLiteral("INSERT INTO expenses (property_id, expense_date, category, amount, notes) "
                            "VALUES (%1, '14/12/2026', 'Επισκευές', 120.5, '%2')")
                 .arg(property)
                 .arg(long_note()));
    }
    static QString long_note() {
        QString note;
        while (note.size() < 88) note += QStringLiteral("MWΩΜ");
        // The loop adds four letters at a time and stops at 88 after 22 rounds, so nothing is cut
        // now. The cut keeps the length exact if the repeated piece changes to a size that does
        // not divide 88. Having no spaces, the note offers no place to break a line between words.
        note.truncate(88);
        return note;
    }
    void TearDown() override {
        // Clock and language are shared by the process, so both are put back for the tests that
        // follow.
        reset_clock();
        set_language("el");
        PageTest::TearDown();
    }
    // Takes the pages whose show function needs only the parent widget. The settings page takes
    // further arguments and is opened by hand in the test.
    void open(void (*show_page)(QWidget*)) {
        show_page(area_.get());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        area_->show();
    }
    // A member, so it is in place before SetUp() and until after TearDown(), and printing during a
    // test reaches the recorder.
    ScopedRecordingDesktop desktop_;
};

// The expenses list with an unbroken 88-letter note, for pdftoppm.
TEST_F(MessageShots, DISABLED_ExpensesPdfWithALongNote) {
    // Cells are given as finished text, in the order date, property, category, amount and note.
    // The second row has a short note, so both cases can be compared on one page.
    const QList<QStringList> rows = {
        {"14/12/2026", "Διαμέρισμα Κηφισιάς - Λεωφόρος Κηφισίας 123", "Επισκευές", "120,50 €", long_note()},
        {"15/12/2026", "A1 - Ερμού 10", "Ασφάλιστρα", "80,00 €", "Σύντομη σημείωση"},
    };
    const PdfResult result = create_expenses_pdf(QDir(shots_folder()).filePath("expenses_long_note.pdf"), rows);
    ASSERT_TRUE(result) << result.error.toStdString();
}

TEST_F(MessageShots, DISABLED_BackupPrintAndSettingsMessagesInBothLanguages) {
    // Has the ending of a database but holds a line of plain text, so the restore has something to
    // refuse.
    const QString not_database = QDir(data_dir()).filePath("σημειώσεις.db");
    QFile file(not_database);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Not a database.\n");
    file.close();
    // Stays in force for the whole test, so both print attempts below end in their failure
    // message.
    desktop_->failing_operations = {"open", "url"};

    for (const char* language : {"el", "en"}) {
        set_language(language);
        const QString suffix = QStringLiteral("_%1").arg(language);

        // Restore of a file that is not a database.
        show_settings(area_.get(), [] {}, "Orvel");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        area_->show();
        new_messages();
        // Answers are queued before the click, because the handler asks for them while the click
        // is still running. First comes the file, then the yes to the question.
        DialogScript::push_file(not_database);
        DialogScript::push_yes();
        area_->findChild<QPushButton*>("restore_backup_button")->click();
        save_last_message("restore_refused" + suffix);

        // The backup tab with the last backup's date.
        new_messages();
        area_->findChild<QPushButton*>("create_backup_button")->click();
        save_last_message("backup_made" + suffix);
        show_settings(area_.get(), [] {}, "Orvel");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Looked up after the flush, so the tabs of the rebuilt page are found and not those of
        // the page it replaced.
        auto* tabs = area_->findChild<QTabWidget*>("settings_tabs");
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == "Backup") tabs->setCurrentIndex(i);
        // A smaller area suits this one tab. The events must run before the grab, or the picture
        // would show the old layout.
        area_->resize(1000, 520);
        QApplication::processEvents();
        area_->grab().save(QDir(shots_folder()).filePath("backup_tab" + suffix + ".png"));

        // Printing where the desktop opens nothing: the report, then expenses.
        desktop_->failure_text =
            "Δεν υπάρχει πρόγραμμα για να ανοίξει αυτό το αρχείο ή ο φάκελος:\n" +
            keep_as_typed(QDir::toNativeSeparators(
                QDir(get_reports_folder()).filePath("Έσοδα ανά μήνα_2026-12-15_10-30-00.pdf")));
        open(show_reports);
        new_messages();
        area_->findChild<ReportsPage*>()->print_current_report();
        save_last_message("report_print_failed" + suffix);

        // Replaces the text used for the report, so the two failure pictures show different
        // reasons.
        desktop_->failure_text = "Δεν έχει οριστεί πρόγραμμα περιήγησης για διευθύνσεις ιστού.";
        open(show_expenses);
        new_messages();
        area_->findChild<ExpensesPage*>()->print_expenses_pdf();
        save_last_message("expenses_print_failed" + suffix);
    }
}

}  // namespace
