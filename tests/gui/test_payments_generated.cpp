// The payments page on a generated portfolio, in both languages: every
// payment listed, the grid of every running contract built, the search, and
// no message box on the way. The disabled test takes screenshots of the page
// on the 1,000-contract portfolio and prints how long its steps take:
//   zelvanor_gui_tests --gtest_also_run_disabled_tests --gtest_filter='*PaymentsPageShots*'
// The PNG files land in the shots folder of the source tree.
#include "app/dialogs.h"
#include "app/table_view.h"
#include "core/receipt_documents.h"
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
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QLineEdit>

#include <cstdio>
#include <ctime>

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

TEST_F(PaymentsGenerated, DISABLED_PaymentsPageShots) {
    use_generated_portfolio(data_dir(), 1000);
    set_clock(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    const QString folder = QDir(ZELVANOR_SOURCE_DIR).filePath("shots");
    QDir().mkpath(folder);
    area_->resize(1366, 900);
    for (const QString language : {"el", "en"}) {
        set_language(language);
        new_messages();
        QElapsedTimer timer;
        timer.start();
        const std::clock_t cpu_start = std::clock();
        PaymentsPage* page = open_page();
        const qint64 build_ms = timer.elapsed();
        const double build_cpu_ms = (std::clock() - cpu_start) * 1000.0 / CLOCKS_PER_SEC;
        ASSERT_TRUE(page);
        QApplication::processEvents();

        timer.restart();
        page->findChild<QLineEdit*>("payments_search")->setText("b");
        const qint64 keystroke_ms = timer.elapsed();
        page->findChild<QLineEdit*>("payments_search")->clear();

        choose_grid_entry(page, 0);
        timer.restart();
        page->refresh_grid();
        const qint64 grid_ms = timer.elapsed();
        std::printf("%s: page built in %lld ms (%.0f ms processor, %d rows), one keystroke %lld ms, "
                    "refresh_grid %lld ms\n",
                    qPrintable(language), build_ms, build_cpu_ms, page->table()->row_count(), keystroke_ms, grid_ms);

        QApplication::processEvents();
        area_->grab().save(QDir(folder).filePath("payments_page_" + language + ".png"));
        // The whole page with a payment loaded into the form.
        area_->resize(1366, 1500);
        page->load_payment(page->table()->row(0).row_data.toLongLong());
        QApplication::processEvents();
        area_->grab().save(QDir(folder).filePath("payments_page_full_" + language + ".png"));
        area_->resize(1366, 900);
        for (int index = 0; index < 12; ++index) {
            if (page->squares()[index].state == SquareState::Paid) {
                page->on_square_click(index);
                break;
            }
        }
        if (page->detail_dialog()) {
            QApplication::processEvents();
            page->detail_dialog()->grab().save(QDir(folder).filePath("payments_month_" + language + ".png"));
            page->detail_dialog()->close();
        }
        // The receipt of the loaded payment, as the text engine draws it (a
        // browser honours more of its styles; this shows content and order).
        {
            const QString html_path = build_receipt_html(page->table()->row(0).row_data.toLongLong(),
                                                         QDir(folder).filePath("payment_receipt_" + language + ".html"));
            QFile file(html_path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            QTextDocument document;
            document.setHtml(QString::fromUtf8(file.readAll()));
            document.setTextWidth(800);
            QImage image(QSize(800, static_cast<int>(document.size().height()) + 10), QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            document.drawContents(&painter);
            painter.end();
            image.save(QDir(folder).filePath("payment_receipt_" + language + ".png"));
        }
        page->open_bulk_payment_dialog();
        if (BulkPaymentDialog* bulk = page->bulk_dialog()) {
            bulk->contract_combo()->setCurrentIndex(0);
            bulk->on_contract_chosen();
            bulk->run_preview();
            QApplication::processEvents();
            bulk->grab().save(QDir(folder).filePath("payments_bulk_" + language + ".png"));
            bulk->close();
        }
    }
}

}  // namespace
