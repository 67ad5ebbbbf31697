// Texts that a page sizes for itself stay whole in both languages: a wrapped
// hint shows every line, and id columns are wide enough for long-kept files.
#include "app/page_work.h"
#include "app/table_look.h"
#include "app/table_view.h"
#include "core/translation.h"
#include "database/clock.h"
#include "languages/language.h"
#include "screens/contracts_page.h"
#include "screens/payments_page.h"
#include "screens/properties_page.h"
#include "support/fixtures.h"
#include "support/page_test.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Measures pages after layout against Qt's own text metrics, so a label or column too small for
// its text fails the test. Each test prepares the language, clock or database rows, builds a page
// into the shared area_, calls settle(), and only then reads heights and widths. Reading them
// before settle() would compare sizes that may still change.
class ReadableCells : public PageTest {
protected:
    // Runs after each test, also those that never set the clock, so a fixed date cannot leak into
    // the next test.
    void TearDown() override {
        reset_clock();
        PageTest::TearDown();
    }
    // Lays the page out as shown, so heights and column widths are final.
    void settle() {
        // Widgets released with deleteLater() go first. processEvents() alone need not deliver
        // that event outside an event loop, and findChild() could then return a widget of an
        // earlier build.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        area_->show();
        QApplication::processEvents();
        wait_for_page_work();
    }
};

TEST_F(ReadableCells, PropertyTaxIdHintShowsAllItsLinesInEitherLanguage) {
    for (const QString language : {"el", "en"}) {
        set_language(language);
        build_page<PropertiesPage>(show_properties);
        settle();
        auto* hint = area_->findChild<QLabel*>("atak_hint");
        ASSERT_TRUE(hint) << language.toStdString();
        // heightForWidth() gives the height the wrapped text needs at the width the label really
        // got. If the text needs 45 px there and the label is 30 px high, a line is cut and the
        // check fails.
        EXPECT_GE(hint->height(), hint->heightForWidth(hint->width())) << language.toStdString();
    }
}

TEST_F(ReadableCells, IdColumnsFitLongIds) {
    set_clock(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    const qint64 contract = insert_contract(insert_property("A1"), insert_tenant("Μαρία Παππά"));
    // Raising the id of a single row gives a long id without inserting thousands. The payment
    // comes after this step because it refers to the contract as 9999.
    db_value(QStringLiteral("UPDATE contracts SET id = 9999 WHERE id = %1").arg(contract));
    const qint64 payment = insert_payment(9999, "03/2024", 500);
    db_value(QStringLiteral("UPDATE payments SET id = 123456 WHERE id = %1").arg(payment));

    struct Case {
        const char* page;
        QString shown_id;
    };
    // The contracts cell carries a mark before the number, so its column has to fit "● 9999" and
    // not just the digits.
    for (const Case& c : {Case{"contracts", QStringLiteral("● 9999")}, Case{"payments", QStringLiteral("123456")}}) {
        QAbstractItemView* table = nullptr;
        QString cell;
        if (QString(c.page) == "contracts") {
            build_page<ContractsPage>(show_contracts);
            settle();
            auto* list = area_->findChild<DataTable*>("contracts_table");
            ASSERT_TRUE(list);
            ASSERT_EQ(list->topLevelItemCount(), 1);
            cell = list->topLevelItem(0)->text(0);
            table = list;
        } else {
            show_payments(area_.get());
            settle();
            auto* page = area_->findChild<PaymentsPage*>();
            ASSERT_TRUE(page);
            ASSERT_EQ(page->table()->row_count(), 1);
            cell = page->table()->model()->index(0, 0).data().toString();
            table = page->table();
        }
        EXPECT_EQ(cell, c.shown_id) << c.page;
        // columnWidth() belongs to QTreeView, not to QAbstractItemView. The cast is unchecked, so
        // both tables must really be tree views.
        const int width = static_cast<QTreeView*>(table)->columnWidth(0);
        // The 8 px are room beyond the bare text: a cell 50 px wide needs a column of at least 58.
        EXPECT_GE(width, table->fontMetrics().horizontalAdvance(cell) + 8) << c.page;
    }
}

TEST_F(ReadableCells, PaymentHistoryHeadingsAreWholeInEitherLanguage) {
    // The font is set here rather than read from the header, so it has to match the one the
    // headings are drawn with. Bold matters because it usually runs wider than the regular face.
    QFont heading_font("Segoe UI", 9);
    heading_font.setBold(true);
    const QFontMetrics metrics(heading_font);
    for (const QString language : {"el", "en"}) {
        set_language(language);
        show_payments(area_.get());
        settle();
        auto* page = area_->findChild<PaymentsPage*>();
        ASSERT_TRUE(page);
        QAbstractItemModel* model = page->table()->model();
        for (int column = 0; column < model->columnCount(); ++column) {
            // Headings are stored in Greek and translated as they are drawn.
            const QString heading = tr_text(model->headerData(column, Qt::Horizontal).toString());
            // 7 px of heading padding on either side.
            EXPECT_GE(page->table()->columnWidth(column), metrics.horizontalAdvance(heading) + 14)
                << language.toStdString() << ": " << heading.toStdString();
        }
    }
}

}  // namespace
