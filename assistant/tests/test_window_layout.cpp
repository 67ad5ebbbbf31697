// Where the window puts things and what stays in place: the reminders' rows,
// the status line's height, the wheel over a closed drop-down.
#include "paths.h"
#include "support.h"
#include "window.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Layouts settle through posted requests; no waiting on a clock.
void lay_out() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

void show_at(QWidget& window, int width, int height) {
    window.resize(width, height);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    lay_out();
}

// One wheel notch at the centre of `widget`, sent as the system sends it:
// to the widget under the pointer.
void wheel_over(QWidget* widget, int delta) {
    const QPoint local = widget->rect().center();
    QWheelEvent event(local, widget->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

bool pointer_reaches(QWidget* widget) {
    return QApplication::widgetAt(widget->mapToGlobal(widget->rect().center())) == widget;
}

int tabs_top(const AssistantWindow& window) { return window.tabs()->mapTo(&window, QPoint(0, 0)).y(); }

class AssistantLayout : public ::testing::Test {
protected:
    MainFolder folder;
};

}  // namespace

TEST_F(AssistantLayout, ReminderTextsSitEightPixelsRightOfTheirBullets) {
    for (const auto& [country, language] : {std::pair{"GR", "el"}, {"PH", "en"}}) {
        save_local_settings(QJsonObject{{"country", country}});
        for (const int width : {780, 900, 1366}) {
            SCOPED_TRACE(QStringLiteral("%1 %2 px").arg(country).arg(width).toStdString());
            AssistantWindow window;
            window.build_ui();
            window.set_language(language);
            window.tabs()->setCurrentIndex(2);
            show_at(window, width, 768);
            QWidget* tab = window.tabs()->widget(2);
            // Each row is a bullet and its text, in this order.
            QList<QLabel*> bullets, texts;
            for (QLabel* label : tab->findChildren<QLabel*>())
                (label->text() == QStringLiteral("•") ? bullets : texts) << label;
            ASSERT_EQ(bullets.size(), pack_for(country).checklist.size());
            ASSERT_EQ(texts.size(), bullets.size());
            for (int row = 0; row < bullets.size(); ++row) {
                EXPECT_EQ(bullets[row]->x(), 20) << row;
                // Measured from the bullet's own width: a bullet label stretched
                // wider keeps its dot on the left, far from the text.
                EXPECT_EQ(texts[row]->x() - (bullets[row]->x() + bullets[row]->sizeHint().width()), 8) << row;
                EXPECT_EQ(texts[row]->y(), bullets[row]->y()) << row;
                EXPECT_LE(texts[row]->width(), 700) << row;
                // The whole text fits: its height is that of its wrapped lines.
                EXPECT_GE(texts[row]->height(), texts[row]->heightForWidth(texts[row]->width())) << row;
            }
        }
    }
}

TEST_F(AssistantLayout, StatusLineKeepsItsHeightWhateverItSays) {
    for (const auto& [language, width] : {std::pair{"el", 900}, {"en", 900}, {"el", 780}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2 px").arg(language).arg(width).toStdString());
        QFile::remove(folder.database());
        AssistantWindow window;
        window.build_ui();
        window.set_language(language);
        show_at(window, width, 768);
        ASSERT_TRUE(window.status_is_error());
        const int top = tabs_top(window);
        // The explanation under the red line shows whole at this width.
        int explanations = 0;
        for (QLabel* label : window.findChildren<QLabel*>())
            if (label->text() == t("not_found_detail", language)) {
                ++explanations;
                EXPECT_TRUE(label->isVisible());
                EXPECT_GE(label->height(), label->heightForWidth(label->width()));
                EXPECT_LE(label->mapTo(&window, QPoint(0, label->height())).y(), top);
            }
        EXPECT_EQ(explanations, 1);

        // Found after start-up: green, one line.
        make_fixture_database(folder.database());
        window.poll_for_changes();
        lay_out();
        EXPECT_FALSE(window.status_is_error());
        EXPECT_EQ(tabs_top(window), top);

        // A read error with a long text from SQLite.
        window.select_contract_row(1);
        ASSERT_EQ(window.state().selected_contract, 7);
        run_sql(folder.database(),
                "ALTER TABLE properties RENAME COLUMN energy_certificate_expiry_date TO expiry_of_the_certificate");
        window.poll_for_changes();
        lay_out();
        ASSERT_TRUE(window.status_is_error());
        EXPECT_TRUE(window.status_text().contains("energy_certificate_expiry_date")) << qPrintable(window.status_text());
        EXPECT_EQ(tabs_top(window), top);
        auto* line = window.findChild<QLabel*>("status_line");
        ASSERT_TRUE(line);
        EXPECT_EQ(line->toolTip(), window.status_text());

        // Repaired: green again, still in place.
        run_sql(folder.database(),
                "ALTER TABLE properties RENAME COLUMN expiry_of_the_certificate TO energy_certificate_expiry_date");
        window.poll_for_changes();
        lay_out();
        EXPECT_FALSE(window.status_is_error());
        EXPECT_EQ(tabs_top(window), top);
    }
}

TEST_F(AssistantLayout, WheelOverTheClosedCountryListChangesNothing) {
    AssistantWindow window;
    install_smart_mousewheel(&window);
    window.build_ui();
    show_at(window, 900, 880);
    auto* countries = window.findChild<QComboBox*>("country_list");
    ASSERT_TRUE(countries);
    if (!pointer_reaches(countries)) GTEST_SKIP() << "this platform cannot place the pointer";
    QTabWidget* tabs = window.tabs();
    for (const int delta : {-120, 120, -120, -360}) wheel_over(countries, delta);
    // No country chosen, no settings written, no rebuild.
    EXPECT_EQ(countries->currentIndex(), 0);
    EXPECT_EQ(window.state().country, "GR");
    EXPECT_FALSE(QFile::exists(get_local_settings_path()));
    EXPECT_EQ(window.tabs(), tabs);
}

TEST_F(AssistantLayout, WheelOverAClosedDropDownScrollsTheAreaAroundIt) {
    install_smart_mousewheel(nullptr);
    QScrollArea area;
    auto* page = new QWidget();
    page->setFixedSize(300, 2000);
    auto* choice = new QComboBox(page);
    choice->addItems({"one", "two", "three"});
    choice->move(10, 10);
    area.setWidget(page);
    area.resize(340, 300);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    if (!pointer_reaches(choice)) GTEST_SKIP() << "this platform cannot place the pointer";
    QScrollBar* bar = area.verticalScrollBar();
    wheel_over(choice, -120);
    EXPECT_EQ(bar->value(), bar->singleStep());
    EXPECT_EQ(choice->currentIndex(), 0);
    wheel_over(choice, 120);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(choice->currentIndex(), 0);
}

// Pictures of the reminders tab in Greek and English at 1366 x 768, and of
// the header while the database is missing, on a database given from outside:
//   ASSISTANT_SHOTS_DB=... ASSISTANT_SHOTS_DIR=... zelvanor_assistant_tests
//     --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_ReminderShots*'
TEST_F(AssistantLayout, DISABLED_ReminderShots) {
    const QString database = qEnvironmentVariable("ASSISTANT_SHOTS_DB");
    const QString target = qEnvironmentVariable("ASSISTANT_SHOTS_DIR");
    if (database.isEmpty() || target.isEmpty()) GTEST_SKIP() << "ASSISTANT_SHOTS_DB and ASSISTANT_SHOTS_DIR not set";
    ASSERT_TRUE(QFile::copy(database, folder.database()));
    AssistantWindow window;
    window.build_ui();
    show_at(window, 1366, 768);
    for (const char* language : {"el", "en"}) {
        window.set_language(language);
        window.tabs()->setCurrentIndex(2);
        lay_out();
        const QString name = QStringLiteral("%1/reminders-GR-%2.png").arg(target, language);
        EXPECT_TRUE(window.grab().save(name)) << qPrintable(name);
    }
    // The same tab with the database gone and then back: the tabs stay put.
    QFile::rename(folder.database(), folder.path("away.db"));
    window.set_language("el");
    window.tabs()->setCurrentIndex(2);
    lay_out();
    EXPECT_TRUE(window.grab().save(target + "/reminders-GR-el-not-found.png"));
    QFile::rename(folder.path("away.db"), folder.database());
    window.poll_for_changes();
    lay_out();
    EXPECT_TRUE(window.grab().save(target + "/reminders-GR-el-found-later.png"));
}
