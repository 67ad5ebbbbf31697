// The date field and its month calendar, with "today" pinned to
// Saturday 7 March 2026.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include "core/translation.h"
#include "core/widgets/date_entry.h"
#include "database/clock.h"
#include "languages/language.h"

namespace {

// Exercises a DateEntry inside a small shown window, from reading typed text to opening, paging
// and closing its calendar. The fixture pins the clock before the field exists and finds calendar
// widgets by object name, so renaming one in the widget breaks these tests. Control goes from
// setText to open_calendar, then through press on named buttons, and the results are read back
// from the field, the displayed month and the pop-up. A redraw replaces the calendar, so the
// helpers look it up afresh on each call and no test should hold on to a button across a press.
class DateEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_clock(QDateTime(QDate(2026, 3, 7), QTime(10, 0)));
        window = std::make_unique<QWidget>();
        window->resize(400, 200);
        // The window owns the field as its child; this raw pointer is valid only until TearDown
        // resets the window.
        field = new DateEntry(window.get());
        field->setGeometry(20, 30, 200, 32);
        window->show();
    }
    void TearDown() override {
        // The pop-up is closed while the field still exists. After the window is gone, the posted
        // deletions are carried out by hand, since no event loop runs between tests to do it.
        field->close_popup();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        reset_clock();
    }

    // The calendar as drawn now (a redraw leaves the old one to be deleted).
    QWidget* calendar() {
        // Deletions asked for with deleteLater wait for an event loop. Sending them now removes
        // the replaced calendar, which findChild could otherwise return in place of the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return field->popup() ? field->popup()->findChild<QWidget*>("calendar_frame") : nullptr;
    }
    QPushButton* button(const QString& name) {
        QWidget* frame = calendar();
        return frame ? frame->findChild<QPushButton*>(name) : nullptr;
    }
    QString month_label() {
        QWidget* frame = calendar();
        auto* label = frame ? frame->findChild<QLabel*>("month_label") : nullptr;
        return label ? label->text() : QString();
    }
    void press(const QString& name) {
        QPushButton* b = button(name);
        // A fatal assertion inside a helper leaves the helper, not the test that called it; the
        // test goes on with its next line after the failure is recorded.
        ASSERT_NE(b, nullptr) << name.toStdString();
        b->click();
    }
    // How many week rows the calendar shows.
    int week_rows() {
        QWidget* frame = calendar();
        auto* grid = qobject_cast<QGridLayout*>(frame->layout());
        // Several days share a row, so the set keeps each row number once and its size is the
        // number of weeks. The name pattern leaves out the navigation buttons and the captions.
        QSet<int> rows;
        for (QPushButton* b : frame->findChildren<QPushButton*>(QRegularExpression("^day_\\d+$"))) {
            int row, column, row_span, column_span;
            grid->getItemPosition(grid->indexOf(b), &row, &column, &row_span, &column_span);
            rows.insert(row);
        }
        return rows.size();
    }
    QString field_date_button() {
        // Needs an open calendar. The result is the name of the button marked as the field's date,
        // or an empty string when the month on show does not contain that date.
        QWidget* frame = calendar();
        for (QPushButton* b : frame->findChildren<QPushButton*>())
            if (b->property("field_date").toBool()) return b->objectName();
        return {};
    }

    std::unique_ptr<QWidget> window;
    DateEntry* field = nullptr;
};

struct FieldText {
    const char* text;
    QDate expected;  // invalid: not a date, the calendar opens on today
};

TEST_F(DateEntryTest, AcceptedDateFormsOpenOnTheirMonth) {
    // Day first takes slashes or dashes, with one or two digits for the day and month; year first
    // takes dashes. Surrounding spaces are ignored. Impossible days such as 29/02/2025, two-digit
    // years, year-first slashes and a stray minus sign are all refused instead of being bent into
    // some other date.
    const FieldText cases[] = {
        {"15/03/2025", QDate(2025, 3, 15)}, {"2025-03-15", QDate(2025, 3, 15)},
        {"15-03-2025", QDate(2025, 3, 15)}, {"  15/03/2025 ", QDate(2025, 3, 15)},
        {"5/3/2025", QDate(2025, 3, 5)},    {"29/02/2024", QDate(2024, 2, 29)},
        {"", QDate()},                      {"31/02/2025", QDate()},
        {"29/02/2025", QDate()},            {"15/03/25", QDate()},
        {"2025/03/15", QDate()},            {"σήμερα", QDate()},
        {"5-2--2034", QDate()},             {"15/03/-2025", QDate()},
    };
    for (const FieldText& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DateEntry::parse_field_date(c.text), c.expected);

        field->setText(c.text);
        field->open_calendar();
        // Refused or empty text falls back to the pinned day, so the calendar opens on March 2026
        // with day_7 marked.
        const QDate shown = c.expected.isValid() ? c.expected : QDate(2026, 3, 7);
        EXPECT_EQ(field->display_year(), shown.year());
        EXPECT_EQ(field->display_month(), shown.month());
        EXPECT_EQ(field_date_button(), QString("day_%1").arg(shown.day()));
        field->close_popup();
        EXPECT_EQ(field->text(), QString(c.text));  // opening never rewrites the text
    }
}

TEST_F(DateEntryTest, EmptyFieldShowsTodayWithItsBulletAndCaptions) {
    field->open_calendar();
    ASSERT_NE(field->popup(), nullptr);
    EXPECT_EQ(field->popup()->windowTitle(), tr_text("Επιλογή ημερομηνίας"));
    EXPECT_EQ(month_label(), tr_text("Μάρτιος 2026"));
    EXPECT_EQ(button("day_7")->text(), QString("•7"));
    EXPECT_EQ(button("day_8")->text(), QString("8"));
    EXPECT_EQ(field_date_button(), QString("day_7"));
    EXPECT_EQ(button("today_button")->text(), tr_text("Σήμερα"));

    QStringList weekdays;
    for (QLabel* label : calendar()->findChildren<QLabel*>("weekday")) weekdays << label->text();
    QStringList expected;
    for (const char* d : {"Δε", "Τρ", "Τε", "Πε", "Πα", "Σα", "Κυ"}) expected << tr_text(d);
    EXPECT_EQ(weekdays, expected);
    // weekday_caption answers in the current language, so the Greek captions are compared before
    // this switch. Index 0 is Monday.
    set_language("en");
    QStringList english;
    for (int d = 0; d < 7; ++d) english << DateEntry::weekday_caption(d);
    EXPECT_EQ(english, (QStringList{"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"}));
    set_language("el");

    // The pop-up sits 2 px under the field and holds the application.
    EXPECT_EQ(field->popup()->pos(), field->mapToGlobal(QPoint(0, field->height() + 2)));
    EXPECT_EQ(QApplication::activeModalWidget(), field->popup());
}

TEST_F(DateEntryTest, MonthsSpanFourToSixWeekRows) {
    // The row count follows from the blanks before the 1st plus the days. March 2026 needs 6 + 31
    // = 37 cells, so six rows; February 2027 starts on a Monday and fills exactly 28 cells, so
    // four; April 2026 needs 2 + 30 = 32, so five.
    struct Month {
        const char* field;
        int weeks;
    } months[] = {{"01/03/2026", 6}, {"01/02/2027", 4}, {"01/02/2021", 4}, {"01/02/2026", 5}, {"01/04/2026", 5}};
    for (const Month& m : months) {
        SCOPED_TRACE(m.field);
        field->setText(m.field);
        field->open_calendar();
        EXPECT_EQ(week_rows(), m.weeks);
        field->close_popup();
    }
    // March 2026 begins on a Sunday: six blanks before the 1st.
    field->setText("01/03/2026");
    field->open_calendar();
    auto* grid = qobject_cast<QGridLayout*>(calendar()->layout());
    int row, column, rs, cs;
    grid->getItemPosition(grid->indexOf(button("day_1")), &row, &column, &rs, &cs);
    EXPECT_EQ(column, 6);
    grid->getItemPosition(grid->indexOf(button("day_31")), &row, &column, &rs, &cs);
    // Counting from zero, the 31st sits in cell 6 + 30 = 36, which is week row 5, column 1, a
    // Tuesday. The 2 stands for the two grid rows above the first week.
    EXPECT_EQ(row, 2 + 5);
    EXPECT_EQ(column, 1);
}

TEST_F(DateEntryTest, NavigationCrossesYearEnds) {
    struct Step {
        const char* field;
        const char* button;
        int year, month;
    } steps[] = {
        {"15/01/2026", "previous_month", 2025, 12}, {"15/12/2025", "next_month", 2026, 1},
        {"15/03/2026", "next_year", 2027, 3},       {"15/03/2026", "previous_year", 2025, 3},
        {"15/01/2000", "previous_year", 1999, 1},   {"15/06/2026", "next_month", 2026, 7},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.field) + " " + s.button);
        field->setText(s.field);
        field->open_calendar();
        press(s.button);
        EXPECT_EQ(field->display_year(), s.year);
        EXPECT_EQ(field->display_month(), s.month);
        // month_names counts from 0 while the displayed month counts from 1, so December, month
        // 12, is entry 11.
        EXPECT_EQ(month_label(), tr_text(QString("%1 %2")
                                             .arg(DateEntry::month_names().at(s.month - 1))
                                             .arg(s.year)));
        EXPECT_EQ(field->text(), QString(s.field));  // navigation leaves the field alone
        field->close_popup();
    }
    // Twelve single steps back from January land on January a year earlier.
    field->setText("10/01/2026");
    field->open_calendar();
    // Each press looks the button up again, because the step before it redrew the calendar.
    for (int i = 0; i < 12; ++i) press("previous_month");
    EXPECT_EQ(field->display_year(), 2025);
    EXPECT_EQ(field->display_month(), 1);
}

TEST_F(DateEntryTest, ChoosingADayInAnotherMonthWritesThatDay) {
    // The spy has to be connected before the day is pressed, as it records only signals sent after
    // its creation.
    QSignalSpy chosen(field, &DateEntry::date_chosen);
    field->setText("2026-03-15");
    field->open_calendar();
    press("next_month");
    press("next_month");
    EXPECT_EQ(field_date_button(), QString());  // the field's day is not in May
    press("day_7");
    EXPECT_EQ(field->text(), QString("07/05/2026"));
    // The written date has ten characters, so position 10 puts the cursor at its end.
    EXPECT_EQ(field->entry()->cursorPosition(), 10);
    EXPECT_EQ(field->popup(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toDate(), QDate(2026, 5, 7));

    // A typed form is rewritten in the field's own form when a day is chosen.
    field->setText("15-03-2025");
    field->open_calendar();
    press("day_15");
    EXPECT_EQ(field->text(), QString("15/03/2025"));

    // "Today" writes the clock's date, whatever month is on show.
    field->open_calendar();
    // The field holds 15/03/2025, so this step shows March 2024; the today button must still write
    // 07/03/2026.
    press("previous_year");
    press("today_button");
    EXPECT_EQ(field->text(), QString("07/03/2026"));
}

TEST_F(DateEntryTest, ClosingWithoutChoosingLeavesTheField) {
    field->setText("12/08/2025");
    field->open_calendar();
    QWidget* popup = field->popup();
    press("next_month");
    field->open_calendar();  // a second opening only raises the first
    EXPECT_EQ(field->popup(), popup);
    // August plus one step is September. Still seeing 9 proves that the second opening did not go
    // back to the field's month.
    EXPECT_EQ(field->display_month(), 9);

    popup->close();  // the window frame's close button
    EXPECT_EQ(field->popup(), nullptr);
    EXPECT_EQ(field->text(), QString("12/08/2025"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Each opening starts again from the field's month.
    field->open_calendar();
    EXPECT_EQ(field->display_month(), 8);
}

TEST_F(DateEntryTest, TheCalendarButtonIsOutOfTheTabOrder) {
    EXPECT_EQ(field->calendar_button()->focusPolicy(), Qt::NoFocus);
    // Having no keyboard focus must not stop the mouse: the click still opens the calendar.
    QTest::mouseClick(field->calendar_button(), Qt::LeftButton);
    ASSERT_NE(field->popup(), nullptr);
    EXPECT_TRUE(field->popup()->isVisible());
}

}  // namespace
