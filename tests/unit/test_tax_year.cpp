// The year-end figures on hand-made records: what the golden portfolio does
// not show on its own (overlapping leases, sums of cents, the stored-number
// reader, the default year, the attention texts in English).
#include "core/tax_year.h"
#include "core/translation.h"
#include "database/connection.h"
#include "languages/language.h"
#include "support/fixtures.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

bool has_greek_letters(const QString& text) {
    static const QRegularExpression greek(QStringLiteral("[\\x{0370}-\\x{03FF}\\x{1F00}-\\x{1FFF}]"));
    return text.contains(greek);
}

ContractTerms contract(qint64 id, qint64 property, qint64 tenant, const char* start, const char* end, double rent) {
    ContractTerms c;
    c.id = id;
    c.property_id = property;
    c.tenant_id = tenant;
    c.start_date = QString::fromLatin1(start);
    c.end_date = QString::fromLatin1(end);
    c.monthly_rent = rent;
    c.increase_type = QStringLiteral("none");
    return c;
}

TaxYearData one_property() {
    TaxYearData data;
    data.properties.push_back({1, "A1", "Ερμού 10", "apartment", "12345678901", "", 60.0});
    data.tenants.push_back({1, "Μαρία Παππά", "", "123456789"});
    data.tenants.push_back({2, "", "Παππάς Α.Ε.", ""});
    return data;
}

}  // namespace

// Two leases let the same months of one property (a room each): the months
// let are the distinct months, the charges those of both.
TEST(TaxYear, OverlappingLeasesCountEachMonthOnceAndChargeBoth) {
    TaxYearData data = one_property();
    data.portfolio.contracts.push_back(contract(1, 1, 1, "01/01/2026", "31/12/2026", 300));
    data.portfolio.contracts.push_back(contract(2, 1, 2, "15/06/2026", "14/06/2027", 200));
    const TaxYearSummary s = compute_tax_year(data, 2026);
    ASSERT_EQ(s.properties.size(), 1u);
    const TaxYearProperty& p = s.properties.front();
    EXPECT_EQ(p.figures.months_let, 12);
    EXPECT_EQ(p.figures.rent_charged, 12 * 300.0 + 7 * 200.0);
    ASSERT_EQ(p.tenancies.size(), 2u);
    EXPECT_EQ(p.tenancies[1].first_month, QDate(2026, 6, 1));
    EXPECT_EQ(p.tenancies[1].last_month, QDate(2026, 12, 1));
    EXPECT_EQ(p.tenancies[1].months, 7);
    // A tenant known only by a company is named by it.
    EXPECT_EQ(tax_year_tenant_text(p.tenancies[1]), "Παππάς Α.Ε.");
    EXPECT_EQ(s.totals.months_let, 12);
}

// Amounts of cents added in binary (0.1 + 0.2) come out as the cents a
// person adds up, every sum rounded once.
TEST(TaxYear, SumsOfCentsAreRoundedOnce) {
    TaxYearData data = one_property();
    data.portfolio.contracts.push_back(contract(1, 1, 1, "01/01/2026", "31/12/2026", 100.1));
    data.payments.push_back({1, 1, "05/01/2026", "01/2026", 0.1});
    data.payments.push_back({2, 1, "05/01/2026", "01/2026", 0.2});
    data.expenses.push_back({1, 1, "01/02/2026", "Λοιπά", 0.1});
    data.expenses.push_back({2, 1, "01/03/2026", "Λοιπά", 0.2});
    const TaxYearFigures f = compute_tax_year(data, 2026).properties.at(0).figures;
    EXPECT_EQ(f.rent_charged, 1201.2);
    EXPECT_EQ(f.received_in_year, 0.3);
    EXPECT_EQ(f.received_for_year, 0.3);
    EXPECT_EQ(f.expenses[6], 0.3);
    EXPECT_EQ(f.net_cash, 0.0);
    EXPECT_EQ(f.open_at_year_end, 1200.9);
}

// Amounts stored as text are read by the stored-number reader, the same
// reader every other page uses; payments of a contract whose dates cannot
// be read still count as cash.
class TaxYearStore : public DataStoreTest {};

TEST_F(TaxYearStore, ReadsStoredAmountsAndCountsCashOfAContractLeftOut) {
    const qint64 property = insert_property("A1");
    const qint64 tenant = insert_tenant("Μαρία Παππά");
    const qint64 c = insert_contract(property, tenant, {{"start_date", "1η Μαρτίου"}, {"end_date", "28/02/2027"}});
    exec(QStringLiteral("INSERT INTO payments (contract_id, payment_date, amount, payment_month) VALUES "
                              "(%1, '05/03/2026', '250.5', '3/2026'), (%1, '05/04/2026', '', '04/2026')")
                   .arg(c));
    exec(QStringLiteral("INSERT INTO expenses (property_id, expense_date, category, amount) VALUES "
                              "(%1, '01/05/2026', 'Ασφάλιστρα', '99.5')")
                   .arg(property));
    TaxYearSummary s;
    {
        SQLite::Database db = get_connection();
        s = compute_tax_year(load_tax_year_data(db), 2026);
    }
    ASSERT_EQ(s.properties.size(), 1u);
    const TaxYearFigures& f = s.properties.front().figures;
    EXPECT_EQ(f.months_let, 0);
    EXPECT_EQ(f.received_in_year, 250.5);
    EXPECT_EQ(f.received_for_year, 250.5);  // "3/2026" is March
    EXPECT_EQ(f.expenses[1], 99.5);
    EXPECT_EQ(f.open_at_year_end, -250.5);
    ASSERT_FALSE(s.attention.empty());
    EXPECT_EQ(s.attention.back().kind, TaxYearAttentionKind::UnreadableDate);
    EXPECT_EQ(s.attention.back().contract_id, c);
}

TEST(TaxYear, DefaultYearIsTheOneBeforeToday) {
    EXPECT_EQ(default_tax_year(QDate(2027, 1, 1)), 2026);
    EXPECT_EQ(default_tax_year(QDate(2026, 12, 31)), 2025);
}

// Each kind of attention item reads in English without a Greek letter,
// while the names and stored texts inside it stay exactly as typed.
TEST(TaxYear, AttentionTextsInBothLanguages) {
    TaxYearData data = one_property();
    data.properties.front().atak_code.clear();
    data.portfolio.contracts.push_back(contract(1, 1, 2, "01/01/2026", "31/12/2026", 300));
    data.portfolio.contracts.push_back(contract(2, 1, 1, "01/01/2026", "31-12-2026x", 300));
    data.payments.push_back({7, 1, "31/02/2026", "02/2026", 300});
    data.payments.push_back({8, 1, "05/03/2026", "Μάρτιος", 300});
    data.expenses.push_back({3, 1, "πέρσι", "Λοιπά", 10});
    data.expenses.push_back({4, 1, "01/05/2026", "Κλειδαράς", 10});
    const TaxYearSummary s = compute_tax_year(data, 2026);
    ASSERT_EQ(s.attention.size(), 7u);
    const QStringList typed = {"Παππάς Α.Ε.", "A1 - Ερμού 10", "31-12-2026x", "Μάρτιος", "πέρσι", "Κλειδαράς"};
    set_language("en");
    for (const TaxYearAttention& item : s.attention) {
        const QString greek = tax_year_attention_plain_text(item);
        QString english = tr_text(tax_year_attention_text(item));
        SCOPED_TRACE(greek.toStdString() + " / " + english.toStdString());
        EXPECT_TRUE(greek.contains("A1 - Ερμού 10"));
        for (const QString& t : typed) english.remove(t);
        EXPECT_FALSE(has_greek_letters(english));
    }
    set_language("el");
    EXPECT_EQ(tr_text(tax_year_attention_text(s.attention.front())),
              "Χωρίς ΑΦΜ ενοικιαστή: Παππάς Α.Ε. (συμφωνητικό #1, A1 - Ερμού 10)");
}
