// The dashboard and the reminders page built into a page area, the chart
// geometry, the start-up notice and the desktop notification on a private
// session bus.
#include "app/desktop_services.h"
#include "app/expiry_notifications.h"
#include "app/freedesktop_notification.h"
#include "app/page_area.h"
#include "app/page_work.h"
#include "app/table_look.h"
#include "app/table_view.h"
#include "core/translation.h"
#include "database/clock.h"
#include "database/dates.h"
#include "database/settings.h"
#include "languages/language.h"
#include "screens/dashboard_charts.h"
#include "screens/dashboard_page.h"
#include "screens/reminders_page.h"
#include "support/fixtures.h"
#include "support/page_test.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>
#include <QThreadPool>
#include <QTime>
#include <QTimer>

#if defined(ZELVANOR_HAVE_DBUS)
#include <QDBusConnection>
#endif

namespace {

// Pumps the event loop until `done` holds; false when `ceiling_ms` passes
// first. The ceiling only stops a wait for something that never comes: a
// busy machine fires timers late, so no test measures with it.
template <typename Condition>
bool wait_until(Condition done, int ceiling_ms) {
    // The condition is tested before the deadline on each round, so one that came true during the
    // last wait still counts, and one that holds from the start returns without waiting.
    const QDeadlineTimer deadline(ceiling_ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        // qWait() runs the event loop while it waits, which lets timers, queued calls and D-Bus
        // messages arrive on this thread.
        QTest::qWait(10);
    }
    return true;
}

QStringList label_texts(const QWidget* root) {
    QStringList texts;
    // The search is recursive and does not ask whether a label is visible, so labels of a replaced
    // page count until they are deleted.
    for (const QLabel* label : root->findChildren<QLabel*>()) texts << label->text();
    return texts;
}

// Cards are told apart by their "figure" property, not by object name, and the first match wins.
// When none matches, the placeholder text makes the caller's comparison fail with a readable
// reason.
QString card_value(const QWidget* root, const char* figure) {
    for (const QWidget* card : root->findChildren<QWidget*>())
        if (card->property("figure").toString() == figure) return card->findChild<QLabel*>("card_value")->text();
    return "<no card>";
}

// Same lookup as card_value(), but for the smaller line of text on the card.
QString card_description(const QWidget* root, const char* figure) {
    for (const QWidget* card : root->findChildren<QWidget*>())
        if (card->property("figure").toString() == figure) return card->findChild<QLabel*>("card_description")->text();
    return "<no card>";
}

// Every text the page shows: labels, buttons, table headings and cells.
QStringList shown_texts(const QWidget* root) {
    QStringList texts = label_texts(root);
    for (const QPushButton* b : root->findChildren<QPushButton*>()) texts << b->text();
    // Cells belong to the model and are not child widgets, so they are read from there; this
    // covers the dashboard's and the reminders' tables alike. Rows are taken from the top level,
    // without descending into children.
    for (const QAbstractItemView* view : root->findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* m = view->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            texts << tr_text(m->headerData(c, Qt::Horizontal).toString());  // as the heading draws it
            for (int r = 0; r < m->rowCount(); ++r) texts << m->index(r, c).data().toString();
        }
    }
    if (const auto* ring = root->findChild<OccupancyChart*>()) texts << ring->caption();
    return texts;
}

// Runs each test at a fixed moment, 10 March 2026 at 09:00, because overdue months, days left and
// expiry windows all depend on today. The open_ helpers return once the background read is over,
// so a test can look at finished figures. An ASSERT inside a helper ends that helper alone; the
// test itself carries on.
class OverviewPageTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        set_clock(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    }
    void TearDown() override {
        // The clock is shared by the whole program, so it goes back before the next test can see
        // March 2026.
        reset_clock();
        PageTest::TearDown();
    }
    void open_dashboard() {
        // The callback notes the requested page and opens nothing, so the dashboard stays in place
        // however many of its buttons are clicked.
        show_dashboard(area_.get(), [this](const QString& page) { opened_ << page; });
        area_->show();
        QApplication::processEvents();
        ASSERT_TRUE(wait_for_page_work());  // the figures are read off the interface thread
    }
    // The lists are read on a worker; the page is shown once they are in.
    void open_reminders() {
        show_reminders(area_.get());
        area_->show();
        QApplication::processEvents();
        ASSERT_TRUE(wait_for_page_work());
    }
    // Lets the widgets of the page that was left go, as the event loop would.
    static void settle() {
        // processEvents() by itself does not carry out deleteLater() here, as no outer event loop
        // is running, so these deletions are sent explicitly. Without them a lookup by name could
        // still find widgets of the old page.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        ASSERT_TRUE(wait_for_page_work());
    }
    QStringList opened_;
};

TEST_F(OverviewPageTest, EmptyDatabaseShowsTheZeroState) {
    open_dashboard();
    for (const char* money : {"card_expected", "card_received", "card_outstanding"})
        EXPECT_EQ(card_value(area_.get(), money), "0,00 €") << money;
    for (const char* count : {"card_active", "card_partial", "card_unpaid", "card_expiring"})
        EXPECT_EQ(card_value(area_.get(), count), "0") << count;
    // Nothing expected and nothing received must give 0.0%, not the result of a division by zero.
    EXPECT_EQ(card_description(area_.get(), "card_received"), "Ποσοστό είσπραξης 0.0%");
    EXPECT_EQ(area_->findChild<DataTable*>("overdue_table")->topLevelItemCount(), 0);
    const QStringList texts = label_texts(area_.get());
    EXPECT_TRUE(texts.contains("Δεν υπάρχουν λήξεις στις επόμενες 30 ημέρες."));
    EXPECT_TRUE(texts.contains("Δεν υπάρχουν ακόμη δεδομένα."));
    const auto* bars = area_->findChild<BarChart*>();
    // The six months keep their places with zero values; the list does not become empty.
    EXPECT_EQ(bars->values(), std::vector<double>(6, 0.0));
    const auto* ring = area_->findChild<OccupancyChart*>();
    EXPECT_EQ(ring->caption(), "0 από 0 ακίνητα");

    open_reminders();
    EXPECT_EQ(card_value(area_.get(), "card_rent"), "0,00 €");
    EXPECT_EQ(card_description(area_.get(), "card_rent"), "0 ανοικτές μηνιαίες χρεώσεις");
    for (const char* name : {"rent_table", "deposit_table", "expiry_table", "increase_table"})
        EXPECT_EQ(area_->findChild<DataTableView*>(name)->row_count(), 0) << name;
}

// From 05/2025 to 03/2026 is eleven months due on the fixed date. The 300 paid towards the first
// leaves it partial and the other ten unpaid.
TEST_F(OverviewPageTest, DashboardShowsTenOldestOfElevenOverdueMonths) {
    const qint64 property = insert_property("A1", {{"status", "rented"}});
    const qint64 tenant = insert_tenant("Μαρία");
    const qint64 id = insert_contract(property, tenant, {{"start_date", "01/05/2025"}, {"end_date", "30/04/2028"}});
    insert_payment(id, "05/2025", 300);
    open_dashboard();
    const auto* table = area_->findChild<DataTable*>("overdue_table");
    // The table stops at ten rows, oldest first, so it runs from 05/2025 to 02/2026.
    ASSERT_EQ(table->topLevelItemCount(), 10);
    EXPECT_EQ(table->row_values(table->topLevelItem(0)).mid(0, 1), QStringList{"05/2025"});
    EXPECT_EQ(table->row_values(table->topLevelItem(9)).mid(0, 1), QStringList{"02/2026"});
    EXPECT_EQ(DataTable::row_tags(table->topLevelItem(0)), QStringList{"partial"});
    // The partly paid month has an amber background and the wholly unpaid one after it a red one.
    EXPECT_EQ(table->row_background(table->topLevelItem(0)), QColor("#fffbeb"));
    EXPECT_EQ(table->row_background(table->topLevelItem(1)), QColor("#fef2f2"));
    // The eleventh month (03/2026) is not in the table but in the balance.
    EXPECT_EQ(card_value(area_.get(), "card_outstanding"), "5.200,00 €");
    // The cards count all eleven months, one partial and ten unpaid, although the table lists ten.
    EXPECT_EQ(card_value(area_.get(), "card_partial"), "1");
    EXPECT_EQ(card_value(area_.get(), "card_unpaid"), "10");
}

TEST_F(OverviewPageTest, ButtonsOpenPagesAndRefreshReadsAgain) {
    open_dashboard();
    // Each click reports its page name to opened_ and leaves the dashboard standing, so the next
    // button can be found in the same page.
    for (const char* name : {"record_payment_button", "open_properties_button", "open_contracts_button"})
        area_->findChild<QPushButton*>(name)->click();
    EXPECT_EQ(opened_, (QStringList{"payments", "properties", "contracts"}));
    EXPECT_EQ(area_->findChild<QPushButton*>("record_payment_button")->text(), "+  Καταχώρηση Πληρωμής");

    insert_property("B1", {{"status", "rented"}});
    area_->findChild<QPushButton*>("refresh_button")->click();
    // Refresh reads on a worker as well, so the new figures are there after settle(), not straight
    // after the click.
    settle();
    EXPECT_EQ(area_->findChild<OccupancyChart*>()->caption(), "1 από 1 ακίνητα");
    // Exactly one page must remain: a refresh replaces the old one and does not stack another
    // beside it.
    EXPECT_EQ(area_->findChildren<QScrollArea*>("dashboard_page").size(), 1);

    settle();
    open_reminders();
    settle();
    // The literal 1 is the row id of B1, the one property this test inserts. The end date is 41
    // days away, beyond the dashboard's 30 days but still within what the reminders list.
    insert_contract(1, insert_tenant("Νίκος"), {{"start_date", "01/03/2026"}, {"end_date", "20/04/2026"}});
    area_->findChild<QPushButton*>("refresh_button")->click();
    settle();
    EXPECT_EQ(area_->findChild<DataTableView*>("expiry_table")->row_count(), 1);
    EXPECT_EQ(area_->findChildren<QScrollArea*>("reminders_page").size(), 1);
}

// One contract is made to appear in all four lists: rent owed, deposit partly paid, end date near
// and an increase due on 01/04/2026.
TEST_F(OverviewPageTest, RemindersRowsColoursAndStatus) {
    const qint64 property = insert_property("A1", {{"address", "Main St 1"}});
    const qint64 tenant = insert_tenant("Mary Major", {{"company_name", "Major Ltd"}});
    const qint64 id = insert_contract(property, tenant, {{"start_date", "01/02/2026"}, {"end_date", "30/04/2026"},
                                                         {"deposit", 900.0}, {"deposit_paid", 400.0},
                                                         {"increase_type", "fixed"}, {"increase_value", 15.0},
                                                         {"first_increase_date", "01/04/2026"}});
    insert_payment(id, "02/2026", 200);
    open_reminders();
    const auto* rent = area_->findChild<DataTableView*>("rent_table");
    // The contract runs to the end of April, but on 10 March the months owed are February, with
    // 200 paid, and March, with nothing paid.
    ASSERT_EQ(rent->row_count(), 2);
    EXPECT_EQ(rent->table_model()->index(0, 6).data().toString(), "Μερικό");
    EXPECT_EQ(rent->table_model()->index(1, 6).data().toString(), "Απλήρωτο");
    EXPECT_EQ(rent->row_background(0), QColor("#fffbeb"));
    EXPECT_EQ(rent->row_background(1), QColor("#fef2f2"));
    EXPECT_EQ(rent->table_model()->index(0, 2).data().toString(), "Mary Major - Major Ltd");
    // A deposit with 400 of 900 paid gets the same amber as a partly paid rent.
    EXPECT_EQ(area_->findChild<DataTableView*>("deposit_table")->row_background(0), QColor("#fffbeb"));
    EXPECT_EQ(area_->findChild<DataTableView*>("expiry_table")->row_background(0), QColor("#eff6ff"));
    const auto* increases = area_->findChild<DataTableView*>("increase_table");
    ASSERT_EQ(increases->row_count(), 1);
    EXPECT_EQ(increases->row_background(0), QColor("#ecfdf5"));
    EXPECT_EQ(increases->table_model()->index(0, 1).data().toString(), "15,00 €");
    // Two months at 500 less the 200 paid leave 800.
    EXPECT_EQ(card_value(area_.get(), "card_rent"), "800,00 €");
    // 900 agreed less 400 paid leaves 500.
    EXPECT_EQ(card_value(area_.get(), "card_deposit"), "500,00 €");
}

// Names and addresses are entered in Latin letters, so a Greek letter found on a page must come
// from the interface's own texts.
TEST_F(OverviewPageTest, EnglishPagesShowNoGreekLetters) {
    const qint64 property = insert_property("A1", {{"address", "Main St 1"}, {"status", "rented"}});
    const qint64 tenant = insert_tenant("Mary Major");
    const qint64 id = insert_contract(property, tenant, {{"start_date", "01/01/2026"}, {"end_date", "30/03/2026"},
                                                         {"deposit", 900.0}, {"increase_type", "percentage"},
                                                         {"increase_value", 2.0}, {"first_increase_date", "01/04/2026"}});
    insert_payment(id, "01/2026", 100);
    set_language("en");
    // The two ranges are the Unicode blocks for Greek and for Greek Extended, the latter holding
    // the accented polytonic letters.
    const QRegularExpression greek("[\\x{0370}-\\x{03FF}\\x{1F00}-\\x{1FFF}]");
    // Two lambdas have two different types; wrapping both in std::function gives the braced list a
    // single element type to loop over.
    for (const auto& open : {std::function<void()>([this] { open_dashboard(); }),
                             std::function<void()>([this] { open_reminders(); })}) {
        open();
        const QStringList texts = shown_texts(area_.get());
        // Guards the loop below, which would pass without checking anything if the page came up
        // empty.
        EXPECT_GT(texts.size(), 20);
        for (const QString& text : texts) EXPECT_FALSE(text.contains(greek)) << text.toStdString();
    }
    // The reminders were opened last, so this heading is looked for on that page. It shows that
    // the text was really translated and not merely left out.
    EXPECT_TRUE(shown_texts(area_.get()).contains("Unpaid and partially paid rents"));
}

// A contract already followed by its renewal stays in the expiry lists of
// both pages, marked, in the interface's language.
TEST_F(OverviewPageTest, RenewedContractIsMarkedOnBothPages) {
    const qint64 property = insert_property("A1", {{"address", "Main St 1"}, {"status", "rented"}});
    const qint64 tenant = insert_tenant("Mary Major");
    insert_contract(property, tenant, {{"start_date", "01/04/2023"}, {"end_date", "31/03/2026"}});
    // This contract starts the day after the first one ends, for the same property and tenant,
    // which makes it a renewal. Its own end in 2029 is too far off to be listed.
    insert_contract(property, tenant, {{"start_date", "01/04/2026"}, {"end_date", "31/03/2029"}});
    // The contrast case: it ends in ten days with nothing following it, so it must appear without
    // the mark.
    insert_contract(insert_property("B2"), insert_tenant("John Doe"),
                    {{"start_date", "01/04/2025"}, {"end_date", "20/03/2026"}});
    for (const auto& [language, mark] : {std::pair{"el", "ανανεώθηκε"}, std::pair{"en", "renewed"}}) {
        SCOPED_TRACE(language);
        set_language(language);
        open_dashboard();
        const QStringList labels = label_texts(area_.get());
        EXPECT_TRUE(labels.contains(QString("Mary Major • 31/03/2026 • ") + QString::fromUtf8(mark)))
            << labels.join(" | ").toStdString();
        // contains() compares whole strings, so this also proves that no mark was added after the
        // date.
        EXPECT_TRUE(labels.contains("John Doe • 20/03/2026"));
        // Removes the dashboard before the reminders are opened, so that the lookups that follow
        // meet one page.
        settle();
        open_reminders();
        const auto* expiries = area_->findChild<DataTableView*>("expiry_table");
        // The order is by end date: 20/03/2026 comes before 31/03/2026, which puts the renewed
        // contract second.
        ASSERT_EQ(expiries->row_count(), 2);
        EXPECT_EQ(expiries->table_model()->index(0, 3).data().toString(), "John Doe");
        EXPECT_EQ(expiries->table_model()->index(1, 3).data().toString(),
                  QString("Mary Major • ") + QString::fromUtf8(mark));
        EXPECT_EQ(expiries->row_background(0), QColor("#eff6ff"));
        EXPECT_EQ(expiries->row_background(1), QColor("#ecfdf5"));  // a renewed one stands out
        settle();
    }
}

// The lists are read on a worker. An empty area shows the page's title and
// a busy bar meanwhile; a page shown stays until the new lists are in (a
// refresh does not blank it); a page opened before they arrive drops them.
TEST_F(OverviewPageTest, RemindersAreReadOnAWorkerAndDroppedWhenThePageIsLeft) {
    insert_contract(insert_property("A1"), insert_tenant("Μαρία"), {{"start_date", "01/01/2026"}, {"end_date", "20/04/2026"}});
    // Called directly and not through open_reminders(), which would wait for the read and miss the
    // loading state checked next.
    show_reminders(area_.get());
    EXPECT_NE(area_->findChild<QScrollArea*>("reminders_loading"), nullptr);
    EXPECT_NE(area_->findChild<QProgressBar*>("reminders_busy"), nullptr);
    EXPECT_EQ(area_->findChild<QScrollArea*>("reminders_page"), nullptr);
    settle();
    EXPECT_EQ(area_->findChild<QScrollArea*>("reminders_loading"), nullptr);
    ASSERT_NE(area_->findChild<QScrollArea*>("reminders_page"), nullptr);
    EXPECT_EQ(area_->findChild<DataTableView*>("expiry_table")->row_count(), 1);

    insert_contract(1, insert_tenant("Νίκος"), {{"start_date", "01/03/2026"}, {"end_date", "25/04/2026"}});
    area_->findChild<QPushButton*>("refresh_button")->click();
    // No events have been pumped since the click, so the row count is still the old one although
    // the second contract is already stored.
    EXPECT_EQ(area_->findChild<DataTableView*>("expiry_table")->row_count(), 1);  // still the page shown
    settle();
    EXPECT_EQ(area_->findChildren<QScrollArea*>("reminders_page").size(), 1);
    EXPECT_EQ(area_->findChild<DataTableView*>("expiry_table")->row_count(), 2);

    // Left for the dashboard before the lists are handed over (the read
    // done or not): they are dropped.
    for (const bool read_done : {false, true}) {
        SCOPED_TRACE(read_done ? "read done" : "read running");
        // Starting from an empty area puts the loading view up again, so the checks at the end
        // also show that it goes away.
        clear_page_area(area_.get());
        show_reminders(area_.get());
        // Blocks until the worker has finished without running this thread's event loop, so the
        // lists are ready but not yet handed over when the dashboard opens.
        if (read_done) page_work_detail::pool()->waitForDone();
        open_dashboard();
        // Gives a late result its chance to arrive; a reminders page that was not dropped would
        // show up in the checks below.
        settle();
        EXPECT_NE(area_->findChild<QScrollArea*>("dashboard_page"), nullptr);
        EXPECT_EQ(area_->findChild<QScrollArea*>("reminders_page"), nullptr);
        EXPECT_EQ(area_->findChild<QScrollArea*>("reminders_loading"), nullptr);
    }
}

TEST_F(OverviewPageTest, RemindersDatabaseFailureLeavesThePageAreaAsItWas) {
    // Opened while the table still exists, so that the area holds a complete page which the failed
    // load could damage.
    open_dashboard();
    // With the table renamed, the queries on contracts fail, while the database itself stays open
    // and the rest of it readable.
    exec("ALTER TABLE contracts RENAME TO contracts_gone");
    new_messages();
    show_reminders(area_.get());
    ASSERT_TRUE(wait_for_page_work());
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages()[0].title, "Σφάλμα βάσης");
    EXPECT_TRUE(DialogScript::messages()[0].text.startsWith("Δεν φορτώθηκαν οι υπενθυμίσεις.\n\n"));
    EXPECT_NE(area_->findChild<QScrollArea*>("dashboard_page"), nullptr);
    EXPECT_EQ(area_->findChild<QScrollArea*>("reminders_page"), nullptr);
    // The dashboard never shows an error box: it falls back to zeros.
    open_dashboard();
    // The count is still the one box from the reminders, so opening the dashboard on the broken
    // table added none.
    EXPECT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(card_value(area_.get(), "card_active"), "0");
}

TEST(ChartLayout, BarsScaleToTheLargestValue) {
    const QStringList labels{"Oct", "Nov", "Dec", "Jan", "Feb", "Mar"};
    // The size asked for is 300 wide; the canvas widens to 500 and keeps the height of 250.
    BarChartLayout zero = bar_chart_layout(QSizeF(300, 250), labels, std::vector<double>(6, 0.0));
    EXPECT_EQ(zero.canvas, QSizeF(500, 250));  // never narrower than 500
    ASSERT_EQ(zero.bars.size(), 6u);
    for (const auto& bar : zero.bars) {
        EXPECT_EQ(bar.rect.height(), 0.0);
        EXPECT_TRUE(bar.value_text.isEmpty());
    }
    EXPECT_EQ(zero.grid.back().text, "1");  // scale of 1 when nothing was received

    const BarChartLayout l = bar_chart_layout(QSizeF(800, 250), labels, {0, 1500, 12345.6, 0, 6000, 3000});
    // On an 800 by 250 canvas the plot leaves 52 on the left, 20 on the right and at the top, and
    // 48 below: 800 - 52 - 20 = 728 and 250 - 20 - 48 = 182.
    EXPECT_EQ(l.plot, QRectF(52, 20, 728, 182));
    ASSERT_EQ(l.grid.size(), 5u);
    EXPECT_EQ(l.grid[0].text, "0");
    // Grid lines run from the bottom up, so the last one sits at the plot's top and carries the
    // largest value, 12345.6, rounded to a whole number.
    EXPECT_EQ(l.grid[4].text, "12,346");
    EXPECT_DOUBLE_EQ(l.grid[4].y, 20.0);
    EXPECT_DOUBLE_EQ(l.bars[2].rect.height(), 182.0);
    // Six bars share 728, so a slot is about 121.3 wide and 58% of it about 70.4; the cap of 42
    // applies.
    EXPECT_DOUBLE_EQ(l.bars[2].rect.width(), 42.0);  // 58% of the slot, at most 42
    EXPECT_DOUBLE_EQ(l.bars[2].value_anchor.y(), 11.0);  // 9 above the top, but at least 10 from the canvas top
    EXPECT_EQ(l.bars[1].value_text, "1,500");
    // Bars are centred in their slots, so the second one lies one and a half slots from the plot's
    // left edge, at 234.
    EXPECT_NEAR(l.bars[1].rect.center().x(), 52 + 728 / 6.0 * 1.5, 1e-9);
    EXPECT_TRUE(bar_chart_layout(QSizeF(800, 250), {}, {}).no_data);
}

TEST(ChartLayout, RingStartsAtTheTopAndRunsClockwise) {
    const RingChartLayout quarter = ring_chart_layout(QSizeF(400, 250), 2, 8);
    EXPECT_EQ(quarter.percent_text, "25.0%");
    // Qt measures arcs in sixteenths of a degree and counts anticlockwise as positive, so a
    // clockwise quarter is -90 * 16 = -1440.
    EXPECT_EQ(quarter.arc_span_16ths, -90 * 16);
    // Centred across the width, but 4 above the middle of the height: 125 - 4 = 121.
    EXPECT_EQ(quarter.centre, QPointF(200, 121));
    EXPECT_DOUBLE_EQ(quarter.radius, 250 * 0.31);
    // No properties at all must give an empty ring and 0.0% without dividing by zero. The 100 by
    // 100 request also shows the smallest canvas, 320 by 210.
    const RingChartLayout none = ring_chart_layout(QSizeF(100, 100), 0, 0);
    EXPECT_EQ(none.arc_span_16ths, 0);
    EXPECT_EQ(none.percent_text, "0.0%");
    EXPECT_EQ(none.canvas, QSizeF(320, 210));
    EXPECT_EQ(ring_chart_layout(QSizeF(400, 250), 3, 3).arc_span_16ths, -360 * 16);
}

TEST_F(OverviewPageTest, StartUpNoticePostsAtOnceAndWarnsHalfASecondLater) {
    // Desktop notifications are recorded in calls for the lifetime of this object, so the test can
    // read what was posted.
    ScopedRecordingDesktop desktop;
    const qint64 property = insert_property("A1");
    const qint64 tenant = insert_tenant("Μαρία");
    // Fourteen contracts are more than the box lists: twelve get a line and the rest become the
    // closing "+2". The end date is ten days after the fixed today.
    for (int i = 0; i < 14; ++i) insert_contract(property, tenant, {{"end_date", "20/03/2026"}});
    set_language("en");
    new_messages();
    show_startup_expiry_notifications(area_.get());
    // Checked before the event loop runs, so the notification must have been posted within the
    // call itself.
    ASSERT_EQ(desktop->calls.size(), 1);
    EXPECT_EQ(desktop->calls[0].target, "Zelvanor — Upcoming expirations");
    EXPECT_EQ(desktop->calls[0].detail, "14 item(s) expiring within 30 days.");
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    // Not before its delay (a timer never fires early), then the one box.
    QTest::qWait(EXPIRY_WARNING_DELAY_MS - 100);
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    ASSERT_TRUE(wait_until([] { return !DialogScript::messages().isEmpty(); }, 30000));
    ASSERT_EQ(DialogScript::messages().size(), 1);
    const QString text = DialogScript::messages()[0].text;
    EXPECT_TRUE(text.startsWith("Contract expirations:\n• A1 · Οδός A1 — Μαρία — 20/03/2026 (10 days)")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("\n+2"));

    // Same day again: nothing, not even for a new contract.
    insert_contract(property, tenant, {{"end_date", "21/03/2026"}});
    show_startup_expiry_notifications(area_.get());
    // Past the moment a box would show: a timer started after the call with
    // a longer delay fires after any the call started.
    QObject waiting;
    bool past = false;
    QTimer::singleShot(EXPIRY_WARNING_DELAY_MS + 100, &waiting, [&past] { past = true; });
    ASSERT_TRUE(wait_until([&past] { return past; }, 30000));
    // One more round of events, so that a box due at about the same moment as the timer would be
    // counted too.
    QCoreApplication::processEvents();
    EXPECT_EQ(desktop->calls.size(), 1);
    EXPECT_EQ(DialogScript::messages().size(), 1);
}

#if defined(ZELVANOR_HAVE_DBUS)
// A notification service of our own on a private bus: it records what the
// program sends.
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList received;
public slots:
    // Qt matches an incoming call to a slot by name and argument types, so the unnamed arguments
    // must keep their types although their values are ignored. The returned number is the
    // notification's id.
    uint Notify(const QString& app_name, uint, const QString&, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap&, int) {
        received << app_name + "|" + summary + "|" + body;
        return 1;
    }
};

TEST(FreedesktopNotification, DeliveredWithoutWaitingAndSkippedWithoutAService) {
    QProcess daemon;
    // --nofork keeps the daemon as this process's own child, so kill() at the end reaches it, and
    // --print-address writes the address that is read below.
    daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
    // A machine without dbus-daemon skips the test instead of failing it.
    if (!daemon.waitForStarted(3000) || !daemon.waitForReadyRead(3000)) GTEST_SKIP() << "no dbus-daemon";
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
    {
        // Connecting by address under a name of its own keeps the test off the user's real session
        // bus.
        QDBusConnection sender = QDBusConnection::connectToBus(address, "zelvanor_sender");
        ASSERT_TRUE(sender.isConnected());
        // Nobody serves the name yet: the call goes out and is dropped. A
        // call that waited for its reply would sit out the bus's 25-second
        // timeout; the ceiling is far below that and far above a busy
        // machine's delays.
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(post_freedesktop_notification(sender, "Zelvanor — Upcoming expirations", "1 item"));
        EXPECT_LT(timer.elapsed(), 5000);

        // The service gets its own connection, so the message really travels through the bus from
        // one client to another.
        QDBusConnection service_bus = QDBusConnection::connectToBus(address, "zelvanor_service");
        FakeNotificationService service;
        ASSERT_TRUE(service_bus.registerService("org.freedesktop.Notifications"));
        ASSERT_TRUE(service_bus.registerObject("/org/freedesktop/Notifications", &service,
                                               QDBusConnection::ExportAllSlots));
        // The service answers on this thread's event loop, which a call
        // waiting for the reply would block until the bus gives up.
        timer.restart();
        EXPECT_TRUE(post_freedesktop_notification(sender, "Zelvanor — Επερχόμενες λήξεις",
                                                  "3 στοιχεία λήγουν μέσα σε 30 ημέρες."));
        EXPECT_LT(timer.elapsed(), 5000);
        // Waiting here runs the event loop, and that is when Notify() gets called.
        ASSERT_TRUE(wait_until([&service] { return !service.received.isEmpty(); }, 30000));
        // One entry, not two: the call made before the service existed was dropped and not kept
        // for later delivery.
        EXPECT_EQ(service.received.size(), 1);
        EXPECT_EQ(service.received[0], "Zelvanor|Zelvanor — Επερχόμενες λήξεις|3 στοιχεία λήγουν μέσα σε 30 ημέρες.");
    }
    // A named connection closes once its last QDBusConnection object is gone, which is why both
    // were held in the inner block that has just ended.
    QDBusConnection::disconnectFromBus("zelvanor_sender");
    QDBusConnection::disconnectFromBus("zelvanor_service");
    // No connection was ever made under this name, so posting must report failure through its
    // return value.
    EXPECT_FALSE(post_freedesktop_notification(QDBusConnection("not_connected"), "t", "b"));
    daemon.kill();
    // Waits for the killed process to end, so that the QProcess is not destroyed while its child
    // is still running.
    daemon.waitForFinished(3000);
}
#endif

}  // namespace

#include "test_overview_pages.moc"
