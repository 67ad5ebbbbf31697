// The payments page on a generated portfolio, in both languages: every
// payment listed, the grid of every running contract built, the search, and
// no message box on the way.
#include "app/dialogs.h"
#include "app/table_view.h"
#include "core/receipt_documents.h"
#include "database/clock.h"
#include "core/translation.h"
#include "core/widgets/color_dropdown.h"
#include "database/clock.h"
#include "languages/language.h"
#include "screens/payments_page.h"
#include "support/fixtures.h"
#include "support/page_test.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

namespace {

class PaymentsGenerated : public PageTest {
protected:
    PaymentsPage* open_page() {
        show_payments(area_.get());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        area_->show();
        return area_->findChild<PaymentsPage*>();
    }
    // Chooses the grid's entry `index` as the user would.
    static void choose_grid_entry(PaymentsPage* page, int index) {
        ColorDropdown* dropdown = page->grid_contract();
        dropdown->set(dropdown->values().at(index));
        emit dropdown->activated(index);
    }
};

TEST_F(PaymentsGenerated, EveryPaymentListedAndEveryGridBuiltWithoutAMessage) {
    use_generated_portfolio(data_dir(), 40);
    set_clock(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    const int payments = db_value("SELECT COUNT(*) FROM payments").toInt();
    ASSERT_GT(payments, 0);
    for (const QString language : {"el", "en"}) {
        set_language(language);
        new_messages();
        PaymentsPage* page = open_page();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->table()->row_count(), payments);
        const int offered = page->grid_contract()->count();
        EXPECT_GT(offered, 0);
        for (int i = 0; i < offered; ++i) {
            choose_grid_entry(page, i);
            EXPECT_TRUE(page->grid_contract_id()) << i;  // the id survives the translated text
            EXPECT_EQ(page->grid_year(), 2026);
        }
        page->findChild<QLineEdit*>("payments_search")->setText("cash");
        EXPECT_GT(page->table()->row_count(), 0);
        EXPECT_LT(page->table()->row_count(), payments);

        // Reminders of expiring contracts are the only boxes the grid may show.
        QStringList shown;
        for (const DialogRecord& record : DialogScript::messages())
            if (record.title != tr_text("Υπενθύμιση Λήξης Συμφωνητικού")) shown << record.title + ": " + record.text;
        EXPECT_TRUE(shown.isEmpty()) << language.toStdString() << ": " << shown.join('\n').toStdString();
        EXPECT_TRUE(DialogScript::problems().isEmpty());
    }
}

}  // namespace
