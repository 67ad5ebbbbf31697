// The shared table: stripes fixed at insertion, page tags kept, the hover
// row following the pointer, and cells and headings centred whatever the
// page asks. Colours are checked on the rendered table, as a user sees them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/table_look.h"
#include "core/translation.h"

namespace {

const QColor EVEN("#ffffff");
const QColor ODD("#f5f8fc");
const QColor HOVER("#e8f1ff");
const QColor SELECTED("#dbeafe");

class TableLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        table = std::make_unique<DataTable>(QStringList{"Ακίνητο", "Ενοίκιο", "Κατάσταση"});
        table->resize(600, 320);
        table->show();
    }

    // Sends a pointer move over the given row (its second column).
    void move_over(QTreeWidgetItem* row) {
        const QPoint pos = table->visualItemRect(row).center();
        move_to(pos);
    }
    void move_to(const QPoint& pos) {
        QMouseEvent move(QEvent::MouseMove, pos, table->viewport()->mapToGlobal(pos), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &move);
    }
    void leave() {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(table->viewport(), &leave);
    }
    // The colour the user sees near the left end of a row (off any text).
    QColor shown_color(QTreeWidgetItem* row) {
        const QImage image = table->viewport()->grab().toImage();
        const QRect rect = table->visualItemRect(row);
        return image.pixelColor(4, rect.center().y());
    }
    static QStringList tags(QTreeWidgetItem* row) { return DataTable::row_tags(row); }

    std::unique_ptr<DataTable> table;
};

TEST_F(TableLookTest, StripesAreFixedByTheCountAtInsertion) {
    QTreeWidgetItem* a = table->insert_row({"Α", "100", "x"});
    QTreeWidgetItem* b = table->insert_row({"Β", "200", "x"});
    QTreeWidgetItem* c = table->insert_row({"Γ", "300", "x"});
    // Three rows existed when this one came in at the top: odd, though it is first.
    QTreeWidgetItem* top = table->insert_row_at(nullptr, 0, {"Δ", "400", "x"});

    EXPECT_EQ(tags(a), QStringList{"row_even"});
    EXPECT_EQ(tags(b), QStringList{"row_odd"});
    EXPECT_EQ(tags(c), QStringList{"row_even"});
    EXPECT_EQ(tags(top), QStringList{"row_odd"});
    EXPECT_EQ(table->topLevelItem(0), top);

    // Deleting a row re-stripes nothing.
    delete b;
    EXPECT_EQ(tags(a), QStringList{"row_even"});
    EXPECT_EQ(tags(c), QStringList{"row_even"});

    EXPECT_EQ(shown_color(a), EVEN);
    EXPECT_EQ(shown_color(top), ODD);
}

TEST_F(TableLookTest, StripesCountRowsUnderTheSameParent) {
    QTreeWidgetItem* parent = table->insert_row({"Α", "1", "x"});
    table->insert_row({"Β", "2", "x"});
    QTreeWidgetItem* child0 = table->insert_row_at(parent, -1, {"α", "1", "x"});
    QTreeWidgetItem* child1 = table->insert_row_at(parent, -1, {"β", "2", "x"});
    EXPECT_EQ(tags(child0), QStringList{"row_even"});
    EXPECT_EQ(tags(child1), QStringList{"row_odd"});

    // Rows that a page builds by hand get their stripe all the same.
    auto* by_hand = new QTreeWidgetItem(QStringList{"Γ", "3", "x"});
    table->addTopLevelItem(by_hand);
    EXPECT_EQ(tags(by_hand), QStringList{"row_even"});
}

TEST_F(TableLookTest, PageTagsAreKeptAndHoverShowsOverThem) {
    table->tag_configure("overdue", QColor("#fef2f2"), QColor("#dc2626"));
    QTreeWidgetItem* plain = table->insert_row({"Α", "1", "x"});
    QTreeWidgetItem* overdue = table->insert_row({"Β", "2", "Ληξιπρόθεσμο"}, {"overdue"}, 42);

    EXPECT_EQ(tags(overdue), QStringList{"overdue"});  // no stripe added
    EXPECT_EQ(DataTable::row_data(overdue), QVariant(42));
    EXPECT_EQ(shown_color(overdue), QColor("#fef2f2"));
    EXPECT_EQ(table->row_foreground(overdue), QColor("#dc2626"));

    move_over(overdue);
    EXPECT_EQ(tags(overdue), (QStringList{"overdue", "row_hover"}));
    EXPECT_EQ(shown_color(overdue), HOVER);
    EXPECT_EQ(table->row_foreground(overdue), QColor("#dc2626"));  // the page's text colour stays

    // The selection shows over everything, hover included.
    overdue->setSelected(true);
    EXPECT_EQ(shown_color(overdue), SELECTED);
    EXPECT_EQ(shown_color(plain), EVEN);
    EXPECT_EQ(table->selected_row_data(), QVariant(42));
}

TEST_F(TableLookTest, HoverFollowsThePointerAndClearsOnLeave) {
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < 4; ++i) rows << table->insert_row({QString::number(i), "x", "y"});

    move_over(rows[1]);
    EXPECT_EQ(table->hover_row(), rows[1]);
    EXPECT_EQ(tags(rows[1]), (QStringList{"row_odd", "row_hover"}));
    EXPECT_EQ(shown_color(rows[1]), HOVER);

    move_over(rows[1]);  // moving within the row adds nothing twice
    EXPECT_EQ(tags(rows[1]), (QStringList{"row_odd", "row_hover"}));

    move_over(rows[2]);
    EXPECT_EQ(tags(rows[1]), QStringList{"row_odd"});
    EXPECT_EQ(tags(rows[2]), (QStringList{"row_even", "row_hover"}));
    EXPECT_EQ(shown_color(rows[1]), ODD);
    EXPECT_EQ(shown_color(rows[2]), HOVER);

    // Below the last row there is no row: the highlight goes.
    move_to(QPoint(10, table->viewport()->height() - 3));
    EXPECT_EQ(table->hover_row(), nullptr);
    EXPECT_EQ(tags(rows[2]), QStringList{"row_even"});

    move_over(rows[3]);
    leave();
    EXPECT_EQ(table->hover_row(), nullptr);
    EXPECT_EQ(tags(rows[3]), QStringList{"row_odd"});
    EXPECT_EQ(shown_color(rows[3]), ODD);
}

TEST_F(TableLookTest, DeletingTheHoveredRowThenMovingOn) {
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < 3; ++i) rows << table->insert_row({QString::number(i), "x", "y"});
    move_over(rows[1]);
    delete rows[1];
    EXPECT_EQ(table->hover_row(), nullptr);

    move_over(rows[2]);  // now in the second place
    EXPECT_EQ(table->hover_row(), rows[2]);
    EXPECT_EQ(tags(rows[2]), (QStringList{"row_even", "row_hover"}));
    leave();
    table->clear_rows();
    move_to(QPoint(10, 10));
    leave();
    EXPECT_EQ(table->hover_row(), nullptr);
}

// The horizontal centre of the dark pixels (text) in a strip of an image.
double ink_centre(const QImage& image, const QRect& strip) {
    double sum = 0;
    int count = 0;
    for (int y = strip.top(); y <= strip.bottom(); ++y)
        for (int x = strip.left(); x <= strip.right(); ++x)
            if (image.pixelColor(x, y).lightness() < 160) {
                sum += x;
                ++count;
            }
    return count ? sum / count : -1;
}

// Pages set style sheets on the frames around their tables, and the
// application has its own; the centring must hold with and without them.
TEST(TableCentringTest, RightAlignedRequestsStillShowCentred) {
    const QString app_style = qApp->styleSheet();
    struct Setting {
        const char* parent_style;
        bool app_look;
    } settings[] = {{"", false}, {"background: #f1f5f9;", false}, {"", true}};
    for (const Setting& setting : settings) {
        const char* parent_style = setting.parent_style;
        SCOPED_TRACE(std::string(parent_style) + (setting.app_look ? " with the application look" : ""));
        if (setting.app_look) apply_table_look(*qApp);
        QWidget page;
        page.setStyleSheet(parent_style);
        page.resize(600, 300);
        // Built first and laid out after, as pages do.
        auto* table = new DataTable(QStringList{"Ακίνητο", "Ενοίκιο", "Κατάσταση"});
        auto* layout = new QVBoxLayout(&page);
        layout->addWidget(table);
        page.show();
        QCoreApplication::processEvents();
        table->set_column(0, 100, false);
        table->set_column(1, 300, false, Qt::AlignRight);
        table->set_column(2, 100, false, Qt::AlignLeft);
        table->headerItem()->setTextAlignment(1, Qt::AlignRight);
        QTreeWidgetItem* row = table->insert_row({"Α", "1.234,50 €", "x"});
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);

        const QRect cell = table->visualRect(table->model()->index(0, 1));
        ASSERT_EQ(cell.width(), 300);
        const QImage rows = table->viewport()->grab().toImage();
        EXPECT_NEAR(ink_centre(rows, cell.adjusted(1, 1, -1, -1)), cell.center().x(), 4.0);

        QHeaderView* header = table->header();
        const int left = header->sectionViewportPosition(1);
        const QImage heading = header->grab().toImage();
        const QRect section(left + 1, 1, header->sectionSize(1) - 2, header->height() - 2);
        EXPECT_NEAR(ink_centre(heading, section), section.center().x(), 4.0);
        qApp->setStyleSheet(app_style);
    }
}

TEST_F(TableLookTest, RowsAre30PixelsAndSpareWidthGoesToStretchingColumns) {
    QTreeWidgetItem* row = table->insert_row({"Α", "1", "x"});
    EXPECT_EQ(table->visualItemRect(row).height(), DataTable::ROW_HEIGHT);

    table->set_column(0, 100, false);
    table->set_column(1, 100);
    table->set_column(2, 300);
    const int width = table->viewport()->width();
    EXPECT_EQ(table->header()->sectionSize(0), 100);
    const int spare = width - 500;
    EXPECT_NEAR(table->header()->sectionSize(1), 100 + spare / 4, 1);
    EXPECT_EQ(table->header()->sectionSize(0) + table->header()->sectionSize(1) +
                  table->header()->sectionSize(2),
              width);
}

TEST(TableColumnsTest, ASingleColumnFillsTheTable) {
    DataTable table(QStringList{"Σημειώσεις"});
    table.resize(300, 200);
    table.show();
    EXPECT_EQ(table.header()->sectionSize(0), table.viewport()->width());
}

TEST_F(TableLookTest, TextsAreTranslatedAndNumbersPassUnchanged) {
    QTreeWidgetItem* row = table->insert_row({"rented", 1234.5, "Ενοικιασμένο"});
    EXPECT_EQ(row->text(0), tr_text("rented"));
    EXPECT_EQ(row->text(2), tr_text("Ενοικιασμένο"));
    EXPECT_EQ(row->data(1, Qt::DisplayRole).typeId(), QMetaType::Double);
    EXPECT_EQ(row->data(1, Qt::DisplayRole).toDouble(), 1234.5);

    table->set_row_values(row, {"available", 7, "x"});
    EXPECT_EQ(row->text(0), tr_text("available"));
    EXPECT_EQ(row->data(1, Qt::DisplayRole).typeId(), QMetaType::Int);
    EXPECT_EQ(tags(row), QStringList{"row_even"});  // new values keep the tags
}

}  // namespace
