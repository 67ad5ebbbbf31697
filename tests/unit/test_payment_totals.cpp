// Month totals read with one grouped query must be the very totals the
// one-month query gives, to the last bit, or an exact comparison with a
// charge would say "paid" on one page and "partial" on another.
#include "database/connection.h"
#include "database/payment_totals.h"
#include "database/queries.h"
#include "support/fixtures.h"
#include "support/test_support.h"

#include <cstring>

namespace {

class PaymentTotalsTest : public DataStoreTest {};

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(PaymentTotalsTest, AgreeBitForBitWithTheOneMonthQuery) {
    const qint64 property = insert_property("A1");
    const qint64 tenant = insert_tenant("Μαρία Παππά");
    const qint64 first = insert_contract(property, tenant);
    const qint64 second = insert_contract(insert_property("B2"), tenant);
    // Amounts whose sum depends on the order of addition in binary.
    for (double amount : {0.1, 0.2, 0.3, 1e16, -1e16, 300.07})
        insert_payment(first, "03/2026", amount);
    insert_payment(first, "04/2026", 500, "deposit");
    insert_payment(first, "04/2026", 120.5);
    insert_payment(first, "7/2026", 10);  // a stored one-digit month is the same month
    insert_payment(first, "07/2026", 20);
    insert_payment(second, "03/2026", 99.99);
    // An unreadable stored amount counts as a payment of nothing, as SUM() has it.
    exec("INSERT INTO payments (contract_id, payment_month, amount, payment_date) "
         "VALUES (" + QString::number(second) + ", '05/2026', 'abc', '01/05/2026')");

    SQLite::Database db = get_connection();
    const PaymentTotals totals = load_payment_totals(db);
    struct Case { qint64 contract; const char* month; int count; };
    for (const Case& c : {Case{first, "03/2026", 6}, Case{first, "04/2026", 2}, Case{first, "7/2026", 2},
                          Case{first, "07/2026", 2}, Case{second, "03/2026", 1}, Case{second, "05/2026", 1},
                          Case{second, "04/2026", 0}, Case{999, "03/2026", 0}}) {
        SCOPED_TRACE(c.month);
        const double one_month = payment_total_for_month(db, c.contract, c.month);
        EXPECT_TRUE(same_bits(totals.total(c.contract, c.month), one_month))
            << totals.total(c.contract, c.month) << " vs " << one_month;
        EXPECT_EQ(totals.count(c.contract, c.month), c.count);
    }
    EXPECT_EQ(totals.months_of(999), nullptr);
    ASSERT_NE(totals.months_of(first), nullptr);
    EXPECT_EQ(totals.months_of(first)->size(), 3);
}

}  // namespace
