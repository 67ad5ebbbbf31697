// The payments page on a generated portfolio, in both languages: every
// payment listed, the grid of every running contract built, the search, and
// no message box on the way; on an agency's portfolio, a window that keeps
// answering while the history is read.
#include "app/dialogs.h"
#include "app/page_area.h"
#include "app/page_work.h"
#include "app/table_view.h"
#include "core/receipt_documents.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/payment_totals.h"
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
#include <QProgressBar>
#include <QTimer>
#include <QLineEdit>

#include <vector>

namespace {

class PaymentsGenerated : public PageTest {
protected:
    PaymentsPage* open_page() {
        show_payments(area_.get());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        area_->show();
        wait_for_page_work();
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
        auto* search = page->findChild<QLineEdit*>("payments_search");
        search->setText("cash");
        const int cash_rows = page->table()->row_count();
        EXPECT_GT(cash_rows, 0);
        EXPECT_LT(cash_rows, payments);
        // Typed letter by letter the list narrows on what it shows: the same
        // rows in the same order; a letter taken back searches every row.
        std::vector<qint64> cash_ids;
        for (int row = 0; row < cash_rows; ++row) cash_ids.push_back(page->table()->row(row).row_data.toLongLong());
        search->clear();
        for (const char* typed : {"c", "ca", "cas", "cash"}) search->setText(typed);
        ASSERT_EQ(page->table()->row_count(), cash_rows);
        for (int row = 0; row < cash_rows; ++row)
            ASSERT_EQ(page->table()->row(row).row_data.toLongLong(), cash_ids[static_cast<size_t>(row)]) << row;
        search->setText("cas");
        EXPECT_GE(page->table()->row_count(), cash_rows);
        search->setText("cash");
        EXPECT_EQ(page->table()->row_count(), cash_rows);

        // Reminders of expiring contracts are the only boxes the grid may show.
        QStringList shown;
        for (const DialogRecord& record : DialogScript::messages())
            if (record.title != tr_text("Υπενθύμιση Λήξης Συμφωνητικού")) shown << record.title + ": " + record.text;
        EXPECT_TRUE(shown.isEmpty()) << language.toStdString() << ": " << shown.join('\n').toStdString();
        EXPECT_TRUE(DialogScript::problems().isEmpty());
    }
}

// The page reads its list in parts by payment id, side by side: joined, they
// are the rows the one builder makes of every payment, in its order,
// wherever the ids have gaps or lie, however few payments there are to
// share out.
TEST_F(PaymentsGenerated, TheListIsTheHistoryBuiltInOneGoWhateverTheIds) {
    use_generated_portfolio(data_dir(), 40);
    set_clock(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    const struct {
        const char* removes;  // the payments deleted before the page opens
        const char* what;
    } cases[] = {
        {"", "every payment"},
        {"DELETE FROM payments WHERE id % 3 = 0 OR id BETWEEN 200 AND 700", "gaps in the ids"},
        {"DELETE FROM payments WHERE id < (SELECT MAX(id) - 3 FROM payments)", "four payments"},
        {"DELETE FROM payments WHERE id < (SELECT MAX(id) - 1 FROM payments)", "two payments"},
        {"DELETE FROM payments WHERE id < (SELECT MAX(id) FROM payments)", "one payment"},
        // Ids at the ends of their range: the parts' bounds must not
        // overflow.
        {"UPDATE payments SET id = 9223372036854775807", "one payment at the highest id"},
        {"INSERT INTO payments (id, contract_id, payment_month, payment_date, amount, payment_method, payment_type) "
         "SELECT -9223372036854775807 - 1, contract_id, payment_month, payment_date, amount, payment_method, "
         "payment_type FROM payments",
         "the lowest id and the highest"},
        {"DELETE FROM payments", "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.removes) exec(QString::fromUtf8(c.removes));
        std::vector<PaymentHistoryRow> whole;
        {
            SQLite::Database db = get_connection();
            whole = build_payment_history(load_payment_records(db), load_portfolio(db), load_payment_totals(db));
        }
        PaymentsPage* page = open_page();
        ASSERT_TRUE(page);
        ASSERT_EQ(page->history().size(), whole.size());
        ASSERT_EQ(page->table()->row_count(), static_cast<int>(whole.size()));
        for (size_t i = 0; i < whole.size(); ++i) {
            const PaymentHistoryRow& shown = page->history()[i];
            ASSERT_EQ(shown.id, whole[i].id) << i;
            EXPECT_EQ(page->table()->row(static_cast<int>(i)).row_data.toLongLong(), whole[i].id) << i;
            EXPECT_EQ(shown.month, whole[i].month) << i;
            EXPECT_EQ(shown.date, whole[i].date) << i;
            EXPECT_EQ(shown.property, whole[i].property) << i;
            EXPECT_EQ(shown.tenant, whole[i].tenant) << i;
            EXPECT_EQ(shown.method, whole[i].method) << i;
            EXPECT_EQ(shown.amount, whole[i].amount) << i;
            EXPECT_EQ(shown.total_rent, whole[i].total_rent) << i;
            EXPECT_EQ(shown.total_month, whole[i].total_month) << i;
            EXPECT_EQ(shown.balance, whole[i].balance) << i;
            EXPECT_EQ(shown.coverage, whole[i].coverage) << i;
        }
    }
}

// 10,000 contracts, over half a million payments: the page shows its frame
// with the busy bar at once, a timer of the window keeps firing while the
// history is read, and the whole list arrives. A page left before then
// drops its result without harm.
TEST_F(PaymentsGenerated, WindowAnswersWhileAnAgencysHistoryLoads) {
    use_generated_portfolio(data_dir(), 10000);
    set_clock(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    const int payments = db_value("SELECT COUNT(*) FROM payments").toInt();
    ASSERT_GT(payments, 500000);

    int ticks_while_loading = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (page_work_pending()) ++ticks_while_loading;
    });
    timer.start();

    show_payments(area_.get());
    area_->show();
    auto* page = area_->findChild<PaymentsPage*>();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page_work_pending());
    EXPECT_TRUE(page->busy_bar()->isVisibleTo(page));
    EXPECT_EQ(page->table()->row_count(), 0);
    ASSERT_TRUE(wait_for_page_work());
    EXPECT_GE(ticks_while_loading, 3);
    EXPECT_EQ(page->table()->row_count(), payments);
    EXPECT_EQ(page->history().size(), static_cast<size_t>(payments));
    EXPECT_FALSE(page->busy_bar()->isVisibleTo(page));

    // Left at once: the page goes, its reading still running.
    show_payments(area_.get());
    ASSERT_TRUE(page_work_pending());
    clear_page_area(area_.get());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(area_->findChild<PaymentsPage*>());
    EXPECT_TRUE(wait_for_page_work());
    EXPECT_TRUE(DialogScript::problems().isEmpty());
}

}  // namespace
