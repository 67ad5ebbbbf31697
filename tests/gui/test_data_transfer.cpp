// The import dialog and the export buttons of the settings page: a landlord's
// sheet brought in through the button with its preview, the user's own
// correction of a column's match, the English dialog, and the workbook
// written from the button.
#include "app/dialogs.h"
#include "app/table_view.h"
#include "core/sheet_reader.h"
#include "database/paths.h"
#include "languages/language.h"
#include "screens/data_transfer.h"
#include "screens/settings_page.h"
#include "support/fixtures.h"
#include "support/greek_letters.h"
#include "support/page_test.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Takes sheet files from the fixtures folder through reading and planning to an ImportDialog,
// which moves from matching columns to a preview and then, on a further choice, to rows in the
// payments table. The tests reach it either by pressing the buttons of the settings page, with the
// file choice queued in DialogScript beforehand, or by building the dialog directly from the
// planned tables. What was written is checked by querying the database, against the properties,
// tenants and contracts the fixture class inserts.
QString fixture(const QString& name) { return QString(ZELVANOR_SOURCE_DIR) + "/tests/fixtures/" + name; }

class DataTransferTest : public PageTest {
protected:
    // No payment is inserted here, so payments() can be compared with plain totals: 0 before an
    // import, 5 after it.
    void SetUp() override {
        PageTest::SetUp();
        const qint64 a1 = insert_property("Α1", {{"address", "Σταδίου 10, Αθήνα"}});
        const qint64 b2 = insert_property("Β2", {{"address", "Ερμού 5, Αθήνα"}});
        const qint64 george = insert_tenant("Γιώργος Παπαδόπουλος", {{"tax_number", "123456789"}});
        const qint64 eleni = insert_tenant("Ελένη Νικολάου", {{"tax_number", "987654321"}});
        insert_contract(a1, george, {{"start_date", "01/01/2024"}, {"end_date", "31/12/2026"}});
        insert_contract(b2, eleni, {{"start_date", "01/03/2024"}, {"end_date", "28/02/2027"}});
    }
    static std::vector<ImportTable> tables_of(const QString& path) {
        return plan_import_tables(read_sheet_file(path));
    }
    // Counts the stored rows afresh on each call, so it shows what reached the database and not
    // what the dialog reports.
    static int payments() { return db_value("SELECT COUNT(*) FROM payments").toInt(); }
};

}  // namespace

TEST_F(DataTransferTest, TheSettingsButtonLeadsThroughMappingAndPreviewToTheGoodRows) {
    show_settings(area_.get(), {}, QString());
    area_->show();
    // Queued before the click, because the click does not return until the import dialog has
    // closed.
    DialogScript::push_file(fixture("landlord_payments.xlsx"));
    bool driven = false;
    // The dialog is modal: it is driven from inside its own event loop, once
    // the file has been read and it shows.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The cast gives null both when no modal window is open and when it is of another type;
        // the timer then tries again 10 ms later.
        auto* dialog = qobject_cast<ImportDialog*>(QApplication::activeModalWidget());
        if (!dialog || driven) return;
        driven = true;
        // Stopped before the clicks below, so that an event loop run by one of them cannot enter
        // this handler again.
        poll.stop();
        EXPECT_FALSE(dialog->on_preview_step());
        // Indexes count from zero: the first table, fifth column.
        EXPECT_EQ(dialog->field_combo(0, 4)->currentData().toString(), "amount");
        dialog->findChild<QPushButton*>("import_preview_button")->click();
        EXPECT_TRUE(dialog->on_preview_step());
        EXPECT_EQ(dialog->preview_table()->row_count(), 10);
        EXPECT_EQ(dialog->preview_table()->row(4).tags, QStringList{"refused"});
        EXPECT_EQ(payments(), 0);  // nothing written before the choice
        dialog->import_button()->click();
    });
    poll.start();
    field<QPushButton>("import_data_button")->click();
    EXPECT_TRUE(driven);
    // Of the ten rows in the preview only five are stored; refused rows such as the fifth stay
    // out.
    EXPECT_EQ(payments(), 5);
    const auto messages = DialogScript::messages();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().text.startsWith("Εισήχθησαν εγγραφές: 5")) << messages.last().text.toStdString();
    // One backup for the whole import, not one for each of the five rows.
    EXPECT_EQ(QDir(get_backups_folder()).entryList({"*.db"}, QDir::Files).size(), 1);
}

TEST_F(DataTransferTest, TheUserCorrectsAMatchAndNothingIsWrittenUntilTheyChoose) {
    ImportDialog dialog(tables_of(fixture("landlord_payments.csv")));
    // The amount column left out: every row lacks its amount.
    QComboBox* amount = dialog.field_combo(0, 4);
    amount->setCurrentIndex(0);
    ASSERT_TRUE(dialog.show_preview());
    EXPECT_EQ(dialog.preview().new_rows, 0);
    EXPECT_FALSE(dialog.import_button()->isEnabled());
    EXPECT_TRUE(dialog.summary_label()->text().contains("Νέες: 0"));
    // Put back, and the notes column read as the reference instead.
    dialog.back_to_mapping();
    // The same combo box is used after the return from the preview, so the dialog must keep its
    // mapping widgets. Looking the entry up by its field code keeps the test free of its position
    // and wording.
    amount->setCurrentIndex(amount->findData("amount"));
    QComboBox* notes = dialog.field_combo(0, 6);
    notes->setCurrentIndex(notes->findData("reference_number"));
    ASSERT_TRUE(dialog.show_preview());
    EXPECT_EQ(dialog.preview().new_rows, 5);
    EXPECT_EQ(payments(), 0);
    // The dialog was never run modally and lives on the stack, so it stays usable after this
    // button and the same preview can still be imported below.
    dialog.findChild<QPushButton*>("import_nothing_button")->click();
    EXPECT_EQ(payments(), 0);
    EXPECT_TRUE(dialog.import_good_rows());
    // The expected text contains a semicolon, which must survive the reading of the CSV file as
    // part of the value.
    EXPECT_EQ(db_value("SELECT reference_number FROM payments WHERE amount = 1234.5 AND payment_month = '03/2024'")
                  .toString(),
              "Μέρος; υπόλοιπο");
}

TEST_F(DataTransferTest, AnotherKindMatchesTheHeadingsAgain) {
    ImportDialog dialog(tables_of(fixture("landlord_payments.ods")));
    QComboBox* kind = dialog.kind_combo(0);
    // The signal of the changed index is handled within this call, so the new matches must be in
    // place by the next line, with no turn of the event loop.
    kind->setCurrentIndex(kind->findData(static_cast<int>(DataKind::Tenants)));
    // "ΑΦΜ" is now the tenant's tax number; "Ποσό" means nothing for a tenant.
    EXPECT_EQ(dialog.field_combo(0, 1)->currentData().toString(), "tax_number");
    EXPECT_EQ(dialog.field_combo(0, 4)->currentData().toString(), "");
}

TEST_F(DataTransferTest, TheEnglishDialogShowsNoGreekButTheFilesOwnData) {
    set_language("en");
    ImportDialog dialog(tables_of(fixture("landlord_payments.xlsx")));
    dialog.show();
    // The file's own headings and values show as they are in the file.
    const auto interface_greek = [&dialog] {
        // Collected anew on each call, since the preview step can show other labels than the
        // mapping step. Plain-text labels are taken to carry the file's data.
        QStringList file_data;
        for (QLabel* label : dialog.findChildren<QLabel*>())
            if (label->textFormat() == Qt::PlainText) file_data << label->text();
        QStringList found = greek_interface_texts(&dialog);
        // Only a whole text equal to a label is excused; Greek wording that merely contains a
        // value from the file is still reported.
        found.removeIf([&](const QString& t) { return file_data.contains(t); });
        return found;
    };
    EXPECT_EQ(interface_greek(), QStringList());
    ASSERT_TRUE(dialog.show_preview());
    EXPECT_EQ(interface_greek(), QStringList());
    // Sixth row, fifth column: February has no 31st day, so the row carries a reason that quotes
    // the date as the file has it.
    const QModelIndex reason = dialog.preview_table()->table_model()->index(5, 4);
    EXPECT_EQ(reason.data().toString(), "Date not read: 31/02/2024");
    EXPECT_EQ(dialog.preview_table()->table_model()->index(0, 3).data().toString(), "New");
    set_language("el");
}

TEST_F(DataTransferTest, ExportAllDataWritesTheWorkbookWhereTheUserChose) {
    QTemporaryDir out;
    show_settings(area_.get(), {}, QString());
    area_->show();
    const QString path = out.filePath("all.xlsx");
    DialogScript::push_file(path);
    field<QPushButton>("export_all_button")->click();
    EXPECT_TRUE(QFile::exists(path));
    // The test does not create this folder, so it must come into being during the export.
    DialogScript::push_folder(out.filePath("csv"));
    field<QPushButton>("export_csv_button")->click();
    EXPECT_TRUE(QFile::exists(out.filePath("csv/payments.csv")));
    const auto messages = DialogScript::messages();
    // Messages add up over both exports, one each in order; the size is asserted first because the
    // lines below index into the list.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].kind, DialogKind::Information);
    EXPECT_EQ(messages[1].kind, DialogKind::Information);
}
