// The model/view table must look and behave like the item table: stripes by
// what is on screen (also after a search), page tags, hover and selection,
// translated headings and texts, typed text as typed, and the row the user
// activates handed back with its hidden data.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include "app/table_view.h"
#include "core/translation.h"
#include "languages/language.h"

namespace {

const QColor VIEW_WHITE("#ffffff");
const QColor VIEW_ODD("#f5f8fc");
const QColor VIEW_HOVER("#e8f1ff");
const QColor VIEW_SELECTED("#dbeafe");
const QColor LATE("#fee2e2");

class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_language("el");
        table = std::make_unique<DataTableView>(QStringList{"Ακίνητο", "Ενοίκιο", "Κατάσταση"});
        table->resize(600, 360);
        table->tag_configure("late", LATE);
        QVector<TableRow> rows;
        for (int i = 0; i < 8; ++i)
            rows.append({{stored_text(QString("Μαρία %1").arg(i)), 100.0 * i, i == 3 ? "Απλήρωτο" : "Πληρωμένο"},
                         i == 3 ? QStringList{"late"} : QStringList{},
                         qint64(1000 + i)});
        table->set_rows(rows);
        table->show();
    }
    void TearDown() override { set_language("el"); }

    QPoint row_point(int row) { return table->visualRect(table->table_model()->index(row, 1)).center(); }
    QColor shown_color(int row) {
        const QImage image = table->viewport()->grab().toImage();
        return image.pixelColor(4, row_point(row).y());
    }
    void move_to(const QPoint& pos) {
        QMouseEvent move(QEvent::MouseMove, pos, table->viewport()->mapToGlobal(pos), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &move);
    }
    QString cell(int row, int column) {
        return table->table_model()->index(row, column).data().toString();
    }

    std::unique_ptr<DataTableView> table;
};

TEST_F(TableViewTest, StripesFollowTheVisibleRowsAndPageTagsStay) {
    EXPECT_EQ(shown_color(0), VIEW_WHITE);
    EXPECT_EQ(shown_color(1), VIEW_ODD);
    EXPECT_EQ(shown_color(3), LATE);

    // Keep the even-numbered tenants: rows 0, 2, 4, 6 now stand one under the
    // other and are striped white, blue-grey, white, blue-grey.
    table->set_filter([](const TableRow& row) { return row.row_data.toLongLong() % 2 == 0; });
    ASSERT_EQ(table->row_count(), 4);
    EXPECT_EQ(table->row(1).row_data.toLongLong(), 1002);
    EXPECT_EQ(shown_color(0), VIEW_WHITE);
    EXPECT_EQ(shown_color(1), VIEW_ODD);
    EXPECT_EQ(shown_color(2), VIEW_WHITE);

    table->set_filter({});
    EXPECT_EQ(table->row_count(), 8);
    EXPECT_EQ(shown_color(3), LATE);
}

TEST_F(TableViewTest, HoverFollowsThePointerUnderTheSelection) {
    move_to(row_point(2));
    EXPECT_EQ(table->hover_row(), 2);
    EXPECT_EQ(shown_color(2), VIEW_HOVER);
    move_to(row_point(3));  // a page-tagged row shows the hover colour too
    EXPECT_EQ(shown_color(3), VIEW_HOVER);
    EXPECT_EQ(shown_color(2), VIEW_WHITE);

    table->selectionModel()->select(table->table_model()->index(5, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    move_to(row_point(5));
    EXPECT_EQ(shown_color(5), VIEW_SELECTED);
    EXPECT_EQ(table->selected_row(), 5);
    EXPECT_EQ(table->selected_row_data().toLongLong(), 1005);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(table->viewport(), &leave);
    EXPECT_EQ(table->hover_row(), -1);

    // New rows drop the hover and the selection.
    move_to(row_point(1));
    table->set_rows({{{"x", 1.0, "y"}, {}, 1}});
    EXPECT_EQ(table->hover_row(), -1);
    EXPECT_EQ(table->selected_row(), -1);
    EXPECT_FALSE(table->selected_row_data().isValid());
}

TEST_F(TableViewTest, TextsTranslateAsDrawnAndTypedTextStays) {
    EXPECT_EQ(cell(0, 2), "Πληρωμένο");
    set_language("en");
    EXPECT_EQ(cell(0, 2), "Paid");
    EXPECT_EQ(cell(3, 2), "Unpaid");
    EXPECT_EQ(cell(0, 0), "Μαρία 0");  // a typed name keeps its letters
    EXPECT_EQ(table->table_model()->index(2, 1).data().typeId(), QMetaType::Double);
    // The heading keeps the Greek captions; the shared heading class
    // translates them as it draws them.
    EXPECT_EQ(table->table_model()->headerData(0, Qt::Horizontal).toString(), "Ακίνητο");
    EXPECT_NE(dynamic_cast<CenteredHeader*>(table->header()), nullptr);
}

TEST_F(TableViewTest, ActivationHandsBackTheVisibleRow) {
    QList<int> activated;
    QObject::connect(table.get(), &DataTableView::row_activated, [&](int row) { activated.append(row); });
    const QPoint at = row_point(4);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, table->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &event);
    }
    table->setCurrentIndex(table->table_model()->index(6, 0));
    QTest::keyClick(table.get(), Qt::Key_Return);
    EXPECT_EQ(activated, (QList<int>{4, 6}));
    EXPECT_EQ(table->row(activated.first()).row_data.toLongLong(), 1004);
}

}  // namespace
