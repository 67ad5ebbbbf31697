// A timing log of the record pages on a large portfolio: each page is
// opened the way the sidebar opens it and painted once, and the time of both
// is printed. Disabled in the ordinary run (timings on a shared machine are
// no pass/fail matter); run it with
//   zelvanor_gui_tests --gtest_also_run_disabled_tests --gtest_filter='RecordPageTiming*'
// The portfolio is 1,000 properties, 1,000 tenants and 1,000 contracts with
// Greek names and addresses, a fifth of them with pre-agreed years.
#include "core/clock.h"
#include "database/connection.h"
#include "database/paths.h"
#include "database/schema.h"
#include "languages/language.h"
#include "screens/contracts_page.h"
#include "screens/properties_page.h"
#include "screens/tenants_page.h"
#include "support/test_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

namespace {

void fill_large_portfolio() {
    SQLite::Database db = get_connection();
    create_contract_side_tables(db);
    WriteTransaction tx(db);
    db.exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
        "INSERT INTO properties (id, code, property_type, address, floor, square_meters, status) "
        "SELECT i, 'ΑΚ-' || printf('%04d', i), "
        "  CASE i % 4 WHEN 0 THEN 'apartment' WHEN 1 THEN 'shop' WHEN 2 THEN 'office' ELSE 'parking' END, "
        "  'Λεωφόρος Βασιλίσσης Σοφίας ' || i || ', Αθήνα', (i % 7) || 'ος', 40 + i % 90, "
        "  CASE i % 3 WHEN 0 THEN 'rented' WHEN 1 THEN 'available' ELSE 'renovation' END FROM n");
    db.exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
        "INSERT INTO tenants (id, full_name, company_name, tax_number, phone, email, address) "
        "SELECT i, 'Ενοικιαστής Παπαδόπουλος ' || i, CASE WHEN i % 5 = 0 THEN 'Εταιρεία ' || i ELSE '' END, "
        "  printf('%09d', i * 7919), '69' || printf('%08d', i), 'tenant' || i || '@example.com', "
        "  'Οδός Ερμού ' || i FROM n");
    db.exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
        "INSERT INTO contracts (id, property_id, tenant_id, start_date, end_date, monthly_rent, deposit_months, "
        "  deposit_paid, increase_type, increase_value, increase_frequency_months, digital_duty_enabled) "
        "SELECT i, i, 1 + (i * 37) % 1000, printf('01/%02d/%04d', 1 + i % 12, 2020 + i % 6), "
        "  printf('28/%02d/%04d', 1 + i % 12, 2023 + i % 6), 300 + i % 700, 2, 600 + i % 700, "
        "  CASE i % 5 WHEN 0 THEN 'fixed_schedule' WHEN 1 THEN 'percentage' WHEN 2 THEN 'fixed' ELSE 'none' END, "
        "  CASE i % 5 WHEN 1 THEN 3 WHEN 2 THEN 20 ELSE 0 END, 12, i % 2 FROM n");
    db.exec(
        "INSERT INTO contract_rent_periods (contract_id, period_number, start_date, end_date, monthly_rent) "
        "SELECT id, 1, start_date, end_date, monthly_rent FROM contracts WHERE increase_type = 'fixed_schedule'");
    tx.commit();
}

class RecordPageTiming : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        set_clock(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
        fill_large_portfolio();
    }
    void TearDown() override {
        set_language("el");
        DataStoreTest::TearDown();
    }
};

TEST_F(RecordPageTiming, DISABLED_EachRecordPageBuildsAndPaints) {
    const struct {
        const char* name;
        void (*show)(QWidget*);
    } pages[] = {{"properties", show_properties}, {"tenants", show_tenants}, {"contracts", show_contracts}};
    for (const char* language : {"el", "en"}) {
        set_language(language);
        for (const auto& page : pages) {
            for (int run = 0; run < 3; ++run) {
                QWidget area;
                area.resize(1366 - 285, 768);
                QElapsedTimer timer;
                timer.start();
                page.show(&area);
                const qint64 built = timer.elapsed();
                area.show();
                QApplication::processEvents();
                const QPixmap painted = area.grab();
                const qint64 total = timer.elapsed();
                EXPECT_FALSE(painted.isNull());
                std::printf("%s %-10s run %d: build %4lld ms, build + paint %4lld ms\n", language, page.name, run + 1,
                            static_cast<long long>(built), static_cast<long long>(total));
            }
        }
    }
}

}  // namespace
