// The application-wide wheel: the area under the pointer moves one step per
// event, an area whose content fits stays, and a chart passes the wheel on
// to the page around it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/table_look.h"
#include "app/wheel_scrolling.h"

namespace {

// Turns the wheel over a widget; true when someone consumed the event.
bool turn_wheel(QWidget* over, int delta) {
    const QPointF pos(over->width() / 2.0, over->height() / 2.0);
    QWheelEvent wheel(pos, over->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &wheel);
    return wheel.isAccepted();
}

// A page as the pages build it: a scroll area holding a form field, a chart
// (a plain drawn widget) and a table.
class WheelTest : public ::testing::Test {
protected:
    void SetUp() override {
        install_smart_mousewheel(*qApp);
        install_smart_mousewheel(*qApp);  // a second call adds nothing
        page = std::make_unique<QScrollArea>();
        page->setWidgetResizable(true);
        page->resize(500, 500);
        content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        field = new QLineEdit;
        chart = new QWidget;
        chart->setFixedHeight(150);
        table = new DataTable(QStringList{"Α", "Β"});
        table->setFixedHeight(200);
        for (int i = 0; i < 40; ++i) table->insert_row({QString::number(i), "x"});
        layout->addWidget(field);
        layout->addWidget(chart);
        layout->addWidget(table);
        page->setWidget(content);
    }
    void make_long() { content->setMinimumHeight(1500); }
    QScrollBar* page_bar() { return page->verticalScrollBar(); }
    QScrollBar* table_bar() { return table->verticalScrollBar(); }
    void show() {
        page->show();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QScrollArea> page;
    QWidget* content = nullptr;
    QLineEdit* field = nullptr;
    QWidget* chart = nullptr;
    DataTable* table = nullptr;
};

TEST_F(WheelTest, AShortPageDoesNotMove) {
    show();
    ASSERT_EQ(page_bar()->maximum(), 0);
    EXPECT_TRUE(turn_wheel(field, -120));
    EXPECT_TRUE(turn_wheel(chart, -120));
    EXPECT_EQ(page_bar()->value(), 0);
}

TEST_F(WheelTest, AFormFieldOrAChartScrollsThePageOneStepPerEvent) {
    make_long();
    show();
    ASSERT_GT(page_bar()->maximum(), 0);
    const int step = page_bar()->singleStep();

    EXPECT_TRUE(turn_wheel(field, -120));
    EXPECT_EQ(page_bar()->value(), step);
    EXPECT_TRUE(turn_wheel(chart, -960));  // the size of the turn does not matter
    EXPECT_EQ(page_bar()->value(), 2 * step);
    EXPECT_TRUE(turn_wheel(field, 15));
    EXPECT_EQ(page_bar()->value(), step);
    EXPECT_EQ(table_bar()->value(), 0);
}

TEST_F(WheelTest, ATableInsideThePageScrollsItselfByOneRow) {
    make_long();
    show();
    ASSERT_GT(table_bar()->maximum(), 0);
    EXPECT_TRUE(turn_wheel(table->viewport(), -120));
    EXPECT_EQ(table_bar()->value(), 1);  // one row
    EXPECT_EQ(page_bar()->value(), 0);
    EXPECT_TRUE(turn_wheel(table->header(), -120));  // the heading belongs to the table
    EXPECT_EQ(table_bar()->value(), 2);
    EXPECT_TRUE(turn_wheel(table->viewport(), 120));
    EXPECT_EQ(table_bar()->value(), 1);
}

TEST(WheelTargetTest, WidgetsOutsideAnyScrollAreaKeepTheirOwnWheel) {
    install_smart_mousewheel(*qApp);
    QWidget window;
    auto* field = new QLineEdit(&window);
    EXPECT_EQ(wheel_scroll_target(field), nullptr);

    // A dialog over a scrolling page does not reach through to the page.
    QScrollArea page;
    auto* holder = new QWidget;
    page.setWidget(holder);
    QWidget dialog(holder, Qt::Dialog);
    auto* dialog_field = new QLineEdit(&dialog);
    EXPECT_EQ(wheel_scroll_target(dialog_field), nullptr);
    EXPECT_EQ(wheel_scroll_target(holder), &page);
}

}  // namespace
