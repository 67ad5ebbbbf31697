// The colour drop-down: list size and placement, entries in their colours,
// choosing by mouse and keyboard, and new entries that drop the shown text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "core/translation.h"
#include "core/widgets/color_dropdown.h"

namespace {

class ColorDropdownTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
        dropdown = new ColorDropdown(window.get());
        dropdown->setGeometry(20, 20, 260, 30);
        window->show();
    }
    void TearDown() override {
        dropdown->close_list();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QStringList entries(int n) {
        QStringList out;
        for (int i = 1; i <= n; ++i) out << QString("#%1 Συμβόλαιο").arg(i);
        return out;
    }

    std::unique_ptr<QWidget> window;
    ColorDropdown* dropdown = nullptr;
};

TEST_F(ColorDropdownTest, ListHeightIs24PerEntryPlus4UpTo240) {
    const std::pair<int, int> cases[] = {{1, 28}, {3, 76}, {9, 220}, {10, 240}, {30, 240}};
    for (const auto& [count, height] : cases) {
        SCOPED_TRACE(count);
        EXPECT_EQ(ColorDropdown::list_height(count), height);
        dropdown->set_values(entries(count));
        dropdown->open_list();
        ASSERT_TRUE(dropdown->is_open());
        QWidget* popup = dropdown->popup();
        EXPECT_EQ(popup->height(), height);
        EXPECT_EQ(popup->width(), dropdown->width());
        EXPECT_EQ(popup->pos(), dropdown->mapToGlobal(QPoint(0, dropdown->height())));
        EXPECT_EQ(dropdown->list()->count(), count);
        // Ten or more entries do not fit: the list scrolls.
        EXPECT_EQ(dropdown->list()->verticalScrollBar()->maximum() > 0, count >= 10);
        dropdown->close_list();
    }
}

TEST_F(ColorDropdownTest, AnEmptyListDoesNotOpen) {
    QTest::mouseClick(dropdown, Qt::LeftButton);
    EXPECT_FALSE(dropdown->is_open());
    EXPECT_EQ(dropdown->popup(), nullptr);

    dropdown->set_values(entries(2));
    QTest::mouseClick(dropdown, Qt::LeftButton);
    EXPECT_TRUE(dropdown->is_open());
    dropdown->set_values({});  // entries replaced while open: the old list goes
    EXPECT_FALSE(dropdown->is_open());
}

TEST_F(ColorDropdownTest, EntriesShowTheirColoursAndBeyondTheListTheDefault) {
    dropdown->set_values(entries(3));
    dropdown->set_colors({QColor("#dc2626"), QColor()});
    dropdown->open_list();
    QListWidget* list = dropdown->list();
    EXPECT_EQ(list->item(0)->foreground().color(), QColor("#dc2626"));
    EXPECT_EQ(list->item(1)->foreground().color(), QColor("#0f172a"));  // no colour given
    EXPECT_EQ(list->item(2)->foreground().color(), QColor("#0f172a"));  // beyond the colours
    EXPECT_EQ(list->item(0)->sizeHint().height(), 24);
}

TEST_F(ColorDropdownTest, NewEntriesWithoutTheShownTextEmptyIt) {
    QSignalSpy changed(dropdown, &ColorDropdown::currentTextChanged);
    dropdown->set_values({"#1 Α", "#2 Β"});
    dropdown->set("#2 Β");
    EXPECT_EQ(dropdown->get(), tr_text("#2 Β"));

    dropdown->set_values({"#2 Β", "#3 Γ"});  // still there: kept
    EXPECT_EQ(dropdown->get(), tr_text("#2 Β"));

    dropdown->set_values({"#3 Γ", "#4 Δ"});  // gone: emptied
    EXPECT_EQ(dropdown->get(), QString());
    EXPECT_EQ(dropdown->findChild<QLabel*>("shown_text")->text(), QString());
    EXPECT_EQ(changed.count(), 2);

    // Entries and the shown text go through the translation layer.
    dropdown->set_values({"rented", "available"});
    EXPECT_EQ(dropdown->values(), (QStringList{tr_text("rented"), tr_text("available")}));
}

TEST_F(ColorDropdownTest, ClickingAnEntryChoosesItAndRaisesTheSelectionSignals) {
    QSignalSpy activated(dropdown, &ColorDropdown::activated);
    QSignalSpy text_activated(dropdown, &ColorDropdown::textActivated);
    dropdown->set_values(entries(5));
    dropdown->set(entries(5).at(1));
    dropdown->open_list();
    QListWidget* list = dropdown->list();
    // The shown entry is the selected one, and choosing it again is allowed.
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(activated.count(), 0);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(3)).center());
    EXPECT_FALSE(dropdown->is_open());
    EXPECT_EQ(dropdown->get(), entries(5).at(3));
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 3);
    ASSERT_EQ(text_activated.count(), 1);
    EXPECT_EQ(text_activated.at(0).at(0).toString(), entries(5).at(3));
}

TEST_F(ColorDropdownTest, KeyboardChoosesAndEscapeCloses) {
    QSignalSpy activated(dropdown, &ColorDropdown::activated);
    dropdown->set_values(entries(4));
    dropdown->set(entries(4).at(0));

    dropdown->open_list();
    QTest::keyClick(dropdown->list(), Qt::Key_Escape);
    EXPECT_FALSE(dropdown->is_open());
    EXPECT_EQ(dropdown->get(), entries(4).at(0));
    EXPECT_EQ(activated.count(), 0);

    // An arrow key moving the selection chooses at once.
    dropdown->open_list();
    QTest::keyClick(dropdown->list(), Qt::Key_Down);
    EXPECT_FALSE(dropdown->is_open());
    EXPECT_EQ(dropdown->get(), entries(4).at(1));
    EXPECT_EQ(activated.count(), 1);

    // Return chooses the selected entry, here the one already shown.
    dropdown->open_list();
    QTest::keyClick(dropdown->list(), Qt::Key_Return);
    EXPECT_FALSE(dropdown->is_open());
    EXPECT_EQ(dropdown->get(), entries(4).at(1));
    EXPECT_EQ(activated.count(), 2);

    // The drop-down opens from the keyboard too.
    QTest::keyClick(dropdown, Qt::Key_Space);
    EXPECT_TRUE(dropdown->is_open());
}

TEST_F(ColorDropdownTest, ASecondClickOnTheDropdownOrAClickElsewhereCloses) {
    dropdown->set_values(entries(3));
    QTest::mouseClick(dropdown, Qt::LeftButton);
    ASSERT_TRUE(dropdown->is_open());
    QTest::mouseClick(dropdown, Qt::LeftButton);
    EXPECT_FALSE(dropdown->is_open());

    // While the list is open the system hands every click to it; a click
    // over the drop-down closes the list and is not passed on to reopen it.
    dropdown->open_list();
    QPointer<QWidget> popup = dropdown->popup();  // deleted only once the event loop runs
    const QPoint over_dropdown = popup->mapFromGlobal(dropdown->mapToGlobal(QPoint(10, 10)));
    QTest::mousePress(popup, Qt::LeftButton, {}, over_dropdown);
    EXPECT_FALSE(dropdown->is_open());
    ASSERT_FALSE(popup.isNull());
    EXPECT_TRUE(popup->testAttribute(Qt::WA_NoMouseReplay));

    // A click anywhere else closes it without choosing.
    dropdown->open_list();
    popup = dropdown->popup();
    QTest::mousePress(popup, Qt::LeftButton, {}, popup->mapFromGlobal(window->mapToGlobal(QPoint(390, 290))));
    EXPECT_FALSE(dropdown->is_open());
    ASSERT_FALSE(popup.isNull());
    EXPECT_FALSE(popup->testAttribute(Qt::WA_NoMouseReplay));
    EXPECT_EQ(dropdown->get(), QString());
}

}  // namespace
