// The start-up notice of expiring contracts and energy certificates: the
// window setting, the items and their order, the composed texts and the
// once-a-day rule.
#include "core/expiry_notices.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/settings.h"
#include "support/fixtures.h"
#include "support/test_support.h"

#include <QTime>

namespace {

// Checks the expiry notice on a clock fixed at 10/02/2026, 9:00, so that days left and the
// once-a-day rule do not depend on the real date. SetUp() inserts one property and one tenant, and
// ending() adds a contract between them with a given end date. The tests go from the parts to the
// whole: the window setting, the two lists, the composed text, and then run_expiry_check(), which
// depends on the settings and records the day it ran.
class ExpiryNoticeTest : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        set_clock(QDateTime(QDate(2026, 2, 10), QTime(9, 0)));
        property_ = insert_property("A1");
        tenant_ = insert_tenant("Μαρία Παππά");
    }
    void TearDown() override {
        // The fixed clock is shared by code outside this fixture, so it is reset here to keep the
        // date from reaching later tests.
        reset_clock();
        DataStoreTest::TearDown();
    }
    qint64 ending(const QString& end) { return insert_contract(property_, tenant_, {{"end_date", end}}); }
    qint64 property_ = 0;
    qint64 tenant_ = 0;
};

// Text that is not a whole number gives the default of 30, and that includes "12.5", which is not
// cut to 12. Whole numbers are then limited to 1 to 365, so "0" and "-4" give 1 and "900" gives
// 365.
TEST(ExpiryWindow, WholeNumbersLimitedToAYear) {
    const std::pair<const char*, int> cases[] = {{"30", 30}, {"abc", 30}, {"", 30},  {"12.5", 30}, {"0", 1},
                                                 {"-4", 1},  {"900", 365}, {" 45 ", 45}, {"365", 365}};
    for (const auto& [setting, days] : cases) EXPECT_EQ(expiry_window_days(setting), days) << setting;
}

TEST_F(ExpiryNoticeTest, ContractsFromTodayToTheLastDayOfTheWindow) {
    const qint64 today = ending("10/02/2026");
    // 18 days remain in February 2026 after the 10th, and 12 more in March make 30, so the last
    // day of the window is included.
    const qint64 last_day = ending("2026-03-12");  // 30 days, written the other way
    ending("13/03/2026");                           // a day later
    ending("09/02/2026");                           // ended yesterday
    ending("12-03-2026");                           // a form the notice does not read
    // Inserted last but expected second: the items are ordered by end date, not by id.
    const qint64 middle = ending("15/02/2026");
    const auto items = get_expiring_contracts(30);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].contract_id, today);
    EXPECT_EQ(items[0].days_left, 0);
    EXPECT_EQ(items[1].contract_id, middle);
    EXPECT_EQ(items[2].contract_id, last_day);
    EXPECT_EQ(items[2].days_left, 30);
    EXPECT_EQ(items[0].property, "A1 · Οδός A1");
    EXPECT_EQ(items[0].tenant, "Μαρία Παππά");
    EXPECT_EQ(get_expiring_contracts(0).size(), 1u);  // below 1 counts as 1: today and tomorrow
}

TEST_F(ExpiryNoticeTest, CertificatesReadInBothDateForms) {
    insert_property("B1", {{"energy_certificate_expiry_date", "2026-02-20"}});
    insert_property("B2", {{"energy_certificate_expiry_date", " 11/02/2026 "}});
    insert_property("B3", {{"energy_certificate_expiry_date", "   "}});
    // 01/07/2026 is 141 days away: outside the 30 days asked for first, inside the 365 asked for
    // at the end. The blank date of B3 is left out both times.
    insert_property("B4", {{"energy_certificate_expiry_date", "01/07/2026"}});
    const auto items = get_expiring_energy_certificates(30);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].property, "B2 · Οδός B2");
    EXPECT_EQ(date_text(items[1].expiry), "20/02/2026");
    EXPECT_EQ(get_expiring_energy_certificates(365).size(), 3u);
}

// 14 contracts are cut to 12 lines and "+2", but the notification body counts all of them plus the
// certificate: 14 + 1 = 15.
TEST(ExpiryNoticeText, TwelveLinesThenTheRestCounted) {
    std::vector<ExpiringContractNotice> contracts;
    for (int i = 0; i < 14; ++i)
        contracts.push_back({i + 1, QDate(2026, 2, 15), QString("P%1 · Οδός").arg(i), "Μαρία", 5});
    const std::vector<ExpiringCertificateNotice> certificates = {{3, QDate(2026, 3, 1), "B1 · Οδός Β", 19}};
    const ExpiryNotice el = compose_expiry_notice(contracts, certificates, 30, "el");
    const QStringList sections = el.message.split("\n\n");
    ASSERT_EQ(sections.size(), 2);
    const QStringList lines = sections[0].split('\n');
    ASSERT_EQ(lines.size(), 14);  // title, 12 items, "+2"
    EXPECT_EQ(lines[0], "Λήξεις συμφωνητικών:");
    EXPECT_EQ(lines[1], "• P0 · Οδός — Μαρία — 15/02/2026 (5 ημέρες)");
    EXPECT_EQ(lines[13], "+2");
    EXPECT_EQ(sections[1], "Λήξεις Πιστοποιητικών Ενεργειακής Απόδοσης (ΠΕΑ):\n• B1 · Οδός Β — 01/03/2026 (19 ημέρες)");
    EXPECT_EQ(el.title, "Zelvanor — Επερχόμενες λήξεις");
    EXPECT_EQ(el.notification_body, "15 στοιχεία λήγουν μέσα σε 30 ημέρες.");

    // An empty list leaves out its whole section, title included. The certificate with 19 days
    // left still appears with a window of 7, because composing does not filter: the window is only
    // quoted in the text.
    const ExpiryNotice en = compose_expiry_notice({}, certificates, 7, "en");
    EXPECT_EQ(en.title, "Zelvanor — Upcoming expirations");
    EXPECT_EQ(en.message, "Energy certificates (EPC) expiring:\n• B1 · Οδός Β — 01/03/2026 (19 days)");
    EXPECT_EQ(en.notification_body, "1 item(s) expiring within 7 days.");
}

TEST_F(ExpiryNoticeTest, OnceADayAndOnlyWhenSwitchedOn) {
    ending("20/02/2026");
    set_setting("expiry_notifications_enabled", "0");
    EXPECT_FALSE(run_expiry_check("el"));
    // A check that is switched off does not record the day, so switching it on later the same day
    // still gives the notice.
    EXPECT_EQ(get_setting("last_expiry_notification_date"), "");

    set_setting("expiry_notifications_enabled", "1");
    const auto first = run_expiry_check("el");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->total, 1);
    EXPECT_EQ(get_setting("last_expiry_notification_date"), "2026-02-10");

    ending("21/02/2026");  // added after the first start-up of the day
    EXPECT_FALSE(run_expiry_check("el"));

    // Only 23 hours after the first check, but on the next calendar day, which is what counts. The
    // contract added yesterday after the first check is now included, so the total is 2.
    set_clock(QDateTime(QDate(2026, 2, 11), QTime(8, 0)));
    const auto next_day = run_expiry_check("en");
    ASSERT_TRUE(next_day);
    EXPECT_EQ(next_day->total, 2);
}

TEST_F(ExpiryNoticeTest, GreekFieldsDecideOnCertificatesAndNothingFoundIsRecorded) {
    insert_property("B1", {{"energy_certificate_expiry_date", "20/02/2026"}});
    set_setting("greek_fields_enabled", "0");
    EXPECT_FALSE(run_expiry_check("el"));
    // With the Greek fields off the certificate is not looked at and there is nothing to report,
    // yet the day counts as checked.
    EXPECT_EQ(get_setting("last_expiry_notification_date"), "2026-02-10");

    // Clearing the recorded day lets the check run again on the same date. The unreadable window
    // setting then falls back to 30 days, and the certificate, 10 days ahead, is found.
    set_setting("last_expiry_notification_date", "");
    set_setting("greek_fields_enabled", "1");
    set_setting("expiry_notification_days", "abc");
    const auto notice = run_expiry_check("el");
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->total, 1);
    EXPECT_TRUE(notice->notification_body.contains("30 ημέρες"));
}

TEST_F(ExpiryNoticeTest, ADatabaseFailureLeavesTheDayUnrecorded) {
    ending("20/02/2026");
    // Renaming the table makes the contract query fail. The day must stay unrecorded, or the next
    // start on the same day would skip the check and the notice would be lost until tomorrow.
    exec("ALTER TABLE tenants RENAME TO tenants_gone");
    EXPECT_ANY_THROW(run_expiry_check("el"));
    EXPECT_EQ(get_setting("last_expiry_notification_date"), "");
}

}  // namespace
