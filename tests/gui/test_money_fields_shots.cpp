// Screenshots of the payment grid's month window over the page and of the
// amount shown beside the money fields, in Greek and English at 1366x768:
//   zelvanor_gui_shots --gtest_also_run_disabled_tests --gtest_filter='*MoneyFieldsShots*'
// The PNG files land in the shots folder of the source tree.
#include "core/widgets/color_dropdown.h"
#include "database/clock.h"
#include "languages/language.h"
#include "screens/contracts_page.h"
#include "screens/expenses_page.h"
#include "screens/payments_page.h"
#include "support/fixtures.h"
#include "support/page_test.h"
#include "shots_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

namespace {

// Draws the payments, expenses and contracts pages with sample data and saves them as pictures,
// once per language. The fixture's helpers open a page, let its events settle and save it, with or
// without a dialog on top. The test adds two contracts and one payment, then goes through the
// grid's two dialogs, the typed amounts and the bulk payment window. Each dialog is closed before
// the next step, and fields are looked up again after a page change because the old page is
// deleted.
class MoneyFieldsShots : public PageTest {
protected:
    QString folder() const { return shots_folder(); }
    void show_page(void (*show)(QWidget*)) {
        show(area_.get());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        area_->show();
        QApplication::processEvents();
    }
    // The page with `dialog` drawn over its centre, as the user sees it.
    void save_with_dialog(QDialog* dialog, const QString& name) {
        QApplication::processEvents();
        // A dialog is a window of its own and does not appear in a grab of the page, so the two
        // pictures are taken separately and joined.
        QImage page = area_->grab().toImage();
        const QImage over = dialog->grab().toImage();
        QPainter painter(&page);
        // Centres the dialog: on a page 1366 wide, a dialog 400 wide starts at (1366 - 400) / 2 =
        // 483.
        painter.drawImage((page.width() - over.width()) / 2, (page.height() - over.height()) / 2, over);
        // The painter has to finish with the image before it is saved.
        painter.end();
        page.save(QDir(folder()).filePath(name));
    }
    void save(const QString& name) {
        // Lets the amount shown beside a field follow the text just typed before the picture is
        // taken.
        QApplication::processEvents();
        area_->grab().save(QDir(folder()).filePath(name));
    }
};

TEST_F(MoneyFieldsShots, DISABLED_GridWindowAndMoneyPreviews) {
    // Falls inside both contracts, with January paid and February still open on the first one.
    set_clock(QDateTime(QDate(2026, 2, 10), QTime(10, 0)));
    const qint64 property = insert_property("A1", {{"address", "Οδός Ερμού 10"}});
    // Two months of deposit at a rent of 1200 make 2400, the same as the amount paid.
    const qint64 contract =
        insert_contract(property, insert_tenant("Μαρία Παππά"),
                        {{"start_date", "15/03/2025"}, {"end_date", "14/03/2026"}, {"monthly_rent", 1200},
                         {"deposit_months", 2}, {"deposit_paid", 2400}});
    // A second contract, so the grid's list has more than one entry to choose from. Its tenant has
    // a company name and no personal name.
    insert_contract(insert_property("B2", {{"address", "Οδός Αθηνάς 3"}}),
                    insert_tenant("", {{"company_name", "Μάρκετ ΑΕ"}}),
                    {{"start_date", "01/01/2026"}, {"end_date", "31/12/2026"}, {"monthly_rent", 700}});
    insert_payment(contract, "01/2026", 1200);
    area_->resize(1366, 768);
    for (const QString language : {"el", "en"}) {
        set_language(language);
        new_messages();
        show_page(show_payments);
        auto* page = area_->findChild<PaymentsPage*>();
        ASSERT_TRUE(page);
        ColorDropdown* dropdown = page->grid_contract();
        for (int i = 0; i < dropdown->count(); ++i) {
            // The list holds display texts, so each is turned back into a contract id to find the
            // wanted entry whatever its wording or position.
            if (resolve_contract_id(dropdown->values().at(i)) != contract) continue;
            dropdown->set(dropdown->values().at(i));
            // Sent by hand to stand for the user's pick, so the page reacts to the new choice.
            emit dropdown->activated(i);
        }
        // Squares count from 0, so 1 is February. It has no payment and brings up the choice,
        // while square 0 has the payment for 01/2026 and opens its details.
        page->on_square_click(1);  // February: rent or the deposit
        ASSERT_TRUE(page->choice_dialog());
        save_with_dialog(page->choice_dialog(), "grid_choice_" + language + ".png");
        page->choice_dialog()->close();
        page->on_square_click(0);  // January: its payment
        ASSERT_TRUE(page->detail_dialog());
        save_with_dialog(page->detail_dialog(), "grid_month_" + language + ".png");
        page->detail_dialog()->close();

        QLineEdit* amount = area_->findChild<QLineEdit*>("payments_amount");
        amount->setText("1.200");
        // The form lies below the grid: every scroll area around it brings it into view.
        QApplication::processEvents();
        // Climbs from the field to the top, since scroll areas may lie inside one another and each
        // has to move. The vertical margin of 300 keeps some of the form around the field in view.
        for (QWidget* up = amount->parentWidget(); up; up = up->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(up)) scroll->ensureWidgetVisible(amount, 0, 300);
        save("money_payments_" + language + ".png");
        page->open_bulk_payment_dialog();
        BulkPaymentDialog* bulk = page->bulk_dialog();
        ASSERT_TRUE(bulk);
        bulk->contract_combo()->setCurrentIndex(bulk->contract_combo()->findData(contract));
        // Called directly, because setting the index from code is not a user's pick. The entry
        // itself is found by its id, so the language of its text does not matter.
        bulk->on_contract_chosen();
        // The contract covers 03/2025 to 03/2026. Of the 17 months asked for, 01 and 02/2025 and
        // 04 and 05/2026 fall outside, which leaves 13 inside.
        bulk->from_edit()->setText("01/2025");  // two months before the contract, two after
        bulk->to_edit()->setText("05/2026");
        bulk->run_preview();
        QApplication::processEvents();
        bulk->grab().save(QDir(folder()).filePath("bulk_outside_" + language + ".png"));
        bulk->close();

        show_page(show_expenses);
        // A comma here against the dot on the payments page, so the pictures show how each way of
        // writing is read.
        area_->findChild<QLineEdit*>("amount")->setText("1,200");
        save("money_expenses_" + language + ".png");

        show_page(show_contracts);
        area_->findChild<QLineEdit*>("rent_entry")->setText("1.200");
        area_->findChild<QLineEdit*>("deposit_paid_entry")->setText("2.400,5");
        auto* type = area_->findChild<QComboBox*>("increase_type_combo");
        // Chosen by its stored key, which stays the same in both languages, unlike the visible
        // text.
        type->setCurrentIndex(type->findData("fixed_amount"));
        // Ordinary number parsing would take this as 100000, so the picture shows what the field
        // makes of such input.
        area_->findChild<QLineEdit*>("increase_value_entry")->setText("1e5");
        save("money_contracts_" + language + ".png");
    }
}

}  // namespace
