// Month totals read with one grouped query must be the very totals the
// one-month query gives, to the last bit, or an exact comparison with a
// charge would say "paid" on one page and "partial" on another.
#include "database/connection.h"
#include "database/payment_totals.h"
#include "database/payments.h"
#include "database/queries.h"
#include "support/fixtures.h"
#include "support/test_support.h"

#include <cstring>

namespace {

class PaymentTotalsTest : public DataStoreTest {};

bool same_double_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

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
        EXPECT_TRUE(same_double_bits(totals.total(c.contract, c.month), one_month))
            << totals.total(c.contract, c.month) << " vs " << one_month;
        EXPECT_EQ(totals.count(c.contract, c.month), c.count);
    }
    EXPECT_EQ(totals.months_of(999), nullptr);
    ASSERT_NE(totals.months_of(first), nullptr);
    EXPECT_EQ(totals.months_of(first)->size(), 3);

    // Made with the summary in the same pass, the totals are the same to the
    // bit; the summary also counts and sums a payment of no month, which no
    // total holds.
    exec("INSERT INTO payments (contract_id, payment_month, amount, payment_date) VALUES (" + QString::number(first) +
         ", NULL, 11, '')");
    PaymentSummary summary;
    const PaymentTotals with_summary = load_payment_totals(db, "3/2026", summary);
    for (const Case& c : {Case{first, "03/2026", 6}, Case{first, "04/2026", 2}, Case{first, "07/2026", 2},
                          Case{second, "03/2026", 1}, Case{second, "05/2026", 1}}) {
        SCOPED_TRACE(c.month);
        EXPECT_TRUE(same_double_bits(with_summary.total(c.contract, c.month), totals.total(c.contract, c.month)));
        EXPECT_EQ(with_summary.count(c.contract, c.month), c.count);
    }
    EXPECT_EQ(summary.count, 13);  // the twelve above and the one of no month
    double all = 0.0;
    for (double amount : {0.1, 0.2, 0.3, 1e16, -1e16, 300.07, 500.0, 120.5, 10.0, 20.0, 99.99, 11.0}) all += amount;
    EXPECT_TRUE(same_double_bits(summary.total, all)) << summary.total << " vs " << all;
    double march = 0.0;
    for (double amount : {0.1, 0.2, 0.3, 1e16, -1e16, 300.07, 99.99}) march += amount;
    EXPECT_TRUE(same_double_bits(summary.current_month_total, march)) << summary.current_month_total;
    EXPECT_TRUE(same_double_bits(load_payment_summary(db, "03/2026").total, all));
}

// Payments of several contracts entered in turn, the same month text
// following itself across contracts and one month stored in both forms:
// each contract's months hold exactly its own payments.
TEST_F(PaymentTotalsTest, InterleavedContractsKeepTheirOwnMonths) {
    const qint64 tenant = insert_tenant("Μαρία Παππά");
    const qint64 a = insert_contract(insert_property("A1"), tenant);
    const qint64 b = insert_contract(insert_property("B2"), tenant);
    insert_payment(a, "03/2026", 0.1);
    insert_payment(b, "03/2026", 0.2);
    insert_payment(a, "03/2026", 0.2);
    insert_payment(a, "3/2026", 0.3);
    insert_payment(b, "abc", 5);
    insert_payment(b, "03/2026", 0.1);
    insert_payment(a, "abc", 7);
    insert_payment(a, "04/2026", 1);
    insert_payment(a, "03/2026", 1e16);

    SQLite::Database db = get_connection();
    const PaymentTotals totals = load_payment_totals(db);
    struct Case { qint64 contract; const char* month; int count; };
    for (const Case& c : {Case{a, "03/2026", 4}, Case{a, "04/2026", 1}, Case{b, "03/2026", 2}, Case{b, "04/2026", 0}}) {
        SCOPED_TRACE(c.month);
        EXPECT_TRUE(same_bits(totals.total(c.contract, c.month), payment_total_for_month(db, c.contract, c.month)));
        EXPECT_EQ(totals.count(c.contract, c.month), c.count);
    }
    EXPECT_TRUE(same_bits(totals.total(a, "03/2026"), ((0.1 + 0.2) + 0.3) + 1e16));
    EXPECT_TRUE(same_bits(totals.total(b, "03/2026"), 0.2 + 0.1));
    ASSERT_TRUE(totals.without_month.count(a) && totals.without_month.count(b));
    EXPECT_EQ(totals.without_month.at(a).total, 7);
    EXPECT_EQ(totals.without_month.at(b).total, 5);
    EXPECT_EQ(totals.months_of(a)->keys(), (QStringList{"03/2026", "04/2026"}));
}

// A stored amount is read by the one stored-number reader wherever it is
// shown or added up: its row, the month's total and the page's summary give
// the same figure for every form it may have been stored in.
TEST_F(PaymentTotalsTest, AStoredAmountReadsTheSameInRowTotalAndSummary) {
    const qint64 contract = insert_contract(insert_property("A1"), insert_tenant("Μαρία Παππά"));
    const struct {
        const char* stored;  // SQL literal
        double read;
    } cases[] = {
        {"12.5", 12.5},  {"'12.5'", 12.5}, {"' 7 '", 7.0}, {"'12,5'", 0.0},  // not a number in the C form
        {"'abc'", 0.0},  {"''", 0.0},      {"'1e999'", 0.0},  // no finite amount
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        exec("DELETE FROM payments");
        exec(QString("INSERT INTO payments (contract_id, payment_month, amount, payment_date) VALUES (%1, '03/2026', "
                     "%2, '05/03/2026')")
                 .arg(contract)
                 .arg(c.stored));
        SQLite::Database db = get_connection();
        const std::vector<PaymentRecord> rows = load_payment_records(db);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].amount, c.read);
        EXPECT_EQ(load_payment_totals(db).total(contract, "03/2026"), c.read);
        EXPECT_EQ(payment_total_for_month(db, contract, "03/2026"), c.read);
        const PaymentSummary summary = load_payment_summary(db, "03/2026");
        EXPECT_EQ(summary.count, 1);
        EXPECT_EQ(summary.total, c.read);
        EXPECT_EQ(summary.current_month_total, c.read);
    }
}

}  // namespace
