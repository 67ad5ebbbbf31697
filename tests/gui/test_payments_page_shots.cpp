// Screenshots of the payments page on the 1,000-contract generated portfolio
// in both languages (the list, the whole form, a month's details, the
// receipt and the bulk dialog), with how long its steps take:
//   zelvanor_gui_shots --gtest_also_run_disabled_tests --gtest_filter='*PaymentsPageShots*'
// The PNG files land in the shots folder of the source tree.
#include "app/page_work.h"
#include "app/dialogs.h"
#include "app/table_view.h"
#include "database/clock.h"
#include "core/receipt_documents.h"
#include "core/translation.h"
#include "core/widgets/color_dropdown.h"
#include "languages/language.h"
#include "screens/payments_page.h"
#include "support/fixtures.h"
#include "support/page_test.h"
#include "shots_folder.h"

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

class PaymentsPageShots : public PageTest {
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

TEST_F(PaymentsPageShots, DISABLED_PaymentsPageShots) {
    use_generated_portfolio(data_dir(), 1000);
    set_clock(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    const QString folder = shots_folder();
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
