// The switch: drawn pill and knob, a click that flips the state before the
// command runs, and a change from the program that only redraws.
#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "core/widgets/toggle_switch.h"

namespace {

const QColor ON("#2563eb");
const QColor OFF("#cbd5e1");

// The track colour left and right of the middle, and whether the knob is
// white at the off (12) and on (32) knob centres.
struct Drawn {
    QColor left_track, right_track;
    bool knob_left_white, knob_right_white;
};

Drawn drawn(ToggleSwitch& sw) {
    const QImage image = sw.grab().toImage();
    return {image.pixelColor(8, 12), image.pixelColor(36, 12), image.pixelColor(12, 12) == Qt::white,
            image.pixelColor(32, 12) == Qt::white};
}

TEST(ToggleSwitchTest, DrawsTheKnobOnTheSideOfTheState) {
    ToggleSwitch sw;
    EXPECT_EQ(sw.size(), QSize(44, 24));
    EXPECT_EQ(sw.knob_left(false), 2);
    EXPECT_EQ(sw.knob_left(true), 22);

    Drawn off = drawn(sw);
    EXPECT_TRUE(off.knob_left_white);
    EXPECT_FALSE(off.knob_right_white);
    EXPECT_EQ(off.right_track, OFF);

    sw.set(true);
    Drawn on = drawn(sw);
    EXPECT_FALSE(on.knob_left_white);
    EXPECT_TRUE(on.knob_right_white);
    EXPECT_EQ(on.left_track, ON);
}

TEST(ToggleSwitchTest, AChangeFromTheProgramRedrawsWithoutTheCommand) {
    int commands = 0;
    ToggleSwitch sw(nullptr, false, [&] { ++commands; });
    QSignalSpy changed(&sw, &ToggleSwitch::value_changed);
    sw.set(true);
    EXPECT_TRUE(sw.get());
    EXPECT_EQ(commands, 0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(drawn(sw).knob_right_white);
    sw.set(true);  // no change, no signal
    EXPECT_EQ(changed.count(), 1);
}

TEST(ToggleSwitchTest, AClickFlipsTheStateThenRunsTheCommand) {
    bool seen_by_command = false;
    int commands = 0;
    ToggleSwitch* sw_ptr = nullptr;
    ToggleSwitch sw(nullptr, false, [&] {
        ++commands;
        seen_by_command = sw_ptr->get();
    });
    sw_ptr = &sw;
    QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(sw.get());
    EXPECT_EQ(commands, 1);
    EXPECT_TRUE(seen_by_command);  // the command sees the new state
    EXPECT_EQ(drawn(sw).left_track, ON);

    QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(40, 20));
    EXPECT_FALSE(sw.get());
    EXPECT_EQ(commands, 2);
}

TEST(ToggleSwitchTest, OwnColoursAndSize) {
    ToggleSwitch sw(nullptr, true, {}, QColor("#059669"), QColor("#e2e8f0"), 60, 30);
    EXPECT_EQ(sw.size(), QSize(60, 30));
    EXPECT_EQ(sw.knob_left(true), 60 - 26 - 2);
    const QImage image = sw.grab().toImage();
    EXPECT_EQ(image.pixelColor(10, 15), QColor("#059669"));
    EXPECT_EQ(image.pixelColor(45, 15), Qt::white);
}

}  // namespace
