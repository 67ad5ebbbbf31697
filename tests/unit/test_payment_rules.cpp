// Payment rules without widgets: month and date checks, contract choices,
// the history rows and their status, the month grid and the bulk range.
#include "core/payment_grid.h"
#include "core/payment_rules.h"
#include "database/charges.h"
#include "database/connection.h"
#include "database/payment_totals.h"
#include "database/payments.h"
#include "support/fixtures.h"
#include "support/test_support.h"

namespace {

// These tests give the payment rules small inputs and compare exact answers, mostly as tables of
// cases. The checks on typed text, contract choices, coverage and deposits work on plain values,
// and the history and writing tests store rows and read them back through the loaders. The grid
// and bulk tests build a ChargeSchedule from ContractTerms in memory, which supplies what is owed,
// while the paid months come in from the test. Today is passed in as an argument wherever a rule
// depends on it, so the results do not move with the calendar.
TEST(PaymentInput, MonthAndDateNeedTheFullStoredForm) {
    // Typed months are held to a stricter form than stored ones: "7/2026" and " 07/2026" are
    // refused here, though the readers of stored payments accept a missing zero or a leading
    // space.
    const struct {
        const char* text;
        bool month;
    } months[] = {{"07/2026", true}, {"12/2026", true}, {"7/2026", false}, {"13/2026", false},
                  {"00/2026", false}, {"07/26", false}, {" 07/2026", false}, {"07-2026", false}};
    for (const auto& c : months) EXPECT_EQ(valid_month(c.text), c.month) << c.text;

    // The shape alone is not enough, the day must exist: 29/02/2024 passes because 2024 is a leap
    // year, and the same day in 2026 fails.
    const struct {
        const char* text;
        bool date;
    } dates[] = {{"25/07/2026", true},  {"29/02/2024", true},  {"29/02/2026", false}, {"31/02/2026", false},
                 {"5/7/2026", false},   {"05/07/26", false},   {"2026-07-05", false}, {"", false}};
    for (const auto& c : dates) EXPECT_EQ(valid_date(c.text), c.date) << c.text;
}

// The id is read back out of the text that contract_choice builds, such as "#3 | A1 - ...". A
// later hash in the property code must not win, so "#7 | B #9" gives 7. A hash without a digit
// right after it is passed over, so "# 5 then #44" gives 44.
TEST(PaymentInput, ContractIdComesFromTheFirstHashAndDigits) {
    EXPECT_EQ(resolve_contract_id("[Τρέχον] #12 | A1 - Οδός 3 | Μαρία"), 12);
    EXPECT_EQ(resolve_contract_id("[Current] #7 | B #9 | x"), 7);
    EXPECT_EQ(resolve_contract_id("# 5 then #44"), 44);
    EXPECT_EQ(resolve_contract_id("no id here"), std::nullopt);
    EXPECT_EQ(resolve_contract_id(""), std::nullopt);
}

// Both bounds belong to the contract: one ending on 15/03/2026 is still current on that day and
// expired the day after. A missing bound sets no limit. "1/1/2020" would be long past if it were
// read, so the current label shows that the one-digit form is not read here.
TEST(ContractChoices, StatusByDatesAndActiveList) {
    const QDate today(2026, 3, 15);
    const struct {
        const char* start;
        const char* end;
        const char* label;
    } cases[] = {
        {"01/01/2025", "15/03/2026", "[Τρέχον]"},     // ends today
        {"01/01/2025", "14/03/2026", "[Ληγμένο]"},    // ended yesterday
        {"16/03/2026", "", "[Μελλοντικό]"},
        {"", "", "[Τρέχον]"},
        {"not a date", "1/1/2020", "[Τρέχον]"},       // unreadable dates take no part
    };
    for (const auto& c : cases)
        EXPECT_EQ(contract_status_label(c.start, c.end, today).label, QString::fromUtf8(c.label)) << c.start << c.end;

    // The source lists id, start, end, property code, address, contact name and company. When both
    // names are there, they are joined by " - ".
    ContractChoiceSource source{3, "01/01/2025", "14/03/2026", "A1", "Οδός 1", "Μαρία", "Μάρκετ ΑΕ"};
    const ContractChoice expired = contract_choice(source, today);
    EXPECT_EQ(expired.text, "[Ληγμένο] #3 | A1 - Οδός 1 | Μαρία - Μάρκετ ΑΕ");
    EXPECT_EQ(expired.color, QColor("#94a3b8"));
    // The same variable is filled again for each case. With no code and no address the separator
    // between them stays, which gives the "|  -  |" in the expected text.
    source = {4, "16/03/2026", "", "", "", "Νίκος", ""};
    const ContractChoice future = contract_choice(source, today);
    EXPECT_EQ(future.text, "[Μελλοντικό] #4 |  -  | Νίκος");

    source = {5, "01/01/2026", "", "B2", "Οδός 2", "", "Μάρκετ ΑΕ"};  // a company with no contact name
    EXPECT_EQ(contract_choice(source, today).text, "[Τρέχον] #5 | B2 - Οδός 2 | Μάρκετ ΑΕ");
    // A company made of spaces counts as no company, so no " - " trails after the contact name.
    source = {6, "01/01/2026", "", "B2", "Οδός 2", "Νίκος", "   "};
    EXPECT_EQ(contract_choice(source, today).text, "[Τρέχον] #6 | B2 - Οδός 2 | Νίκος");

    // Active means not yet expired: contract 4 starts tomorrow and stays in the list, so a payment
    // can be entered ahead, while contract 3, which ended yesterday, drops out.
    const std::vector<ContractChoice> active = active_contract_choices({expired, future}, today);
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0].id, 4);
}

// There is no tolerance of a cent: 849.999 against 850 is Partial and 850.001 is Overpaid. Sums
// such as 283.33 + 283.33 + 283.34 may miss 850 in the last bits and still have to be Full.
// Nothing paid against a charge of 0 is Full too, unlike in the month grid.
TEST(PaymentStatus, ExactComparisonIgnoringOnlyBinaryNoise) {
    const struct {
        double paid;
        double charge;
        PaymentCoverage coverage;
    } cases[] = {
        {850.0, 850.0, PaymentCoverage::Full},
        {400.0 + 450.0, 850.0, PaymentCoverage::Full},
        {283.33 + 283.33 + 283.34, 850.0, PaymentCoverage::Full},
        {849.999, 850.0, PaymentCoverage::Partial},
        {850.001, 850.0, PaymentCoverage::Overpaid},
        {860.0, 850.0, PaymentCoverage::Overpaid},
        {0.0, 0.0, PaymentCoverage::Full},
    };
    for (const auto& c : cases) EXPECT_EQ(payment_coverage(c.paid, c.charge), c.coverage) << c.paid;
    EXPECT_EQ(payment_status_text(PaymentCoverage::Partial), "Μερική");
    EXPECT_EQ(payment_status_tag(PaymentCoverage::Overpaid), "overpaid");
    EXPECT_EQ(payment_status_tag(PaymentCoverage::Full), "paid");
}

class PaymentHistory : public DataStoreTest {};

// March is paid in two parts, 400 + 450 = 850, and April falls short by 0.001. The status belongs
// to the month, so both March rows show the month's total and its status, not their own amounts.
TEST_F(PaymentHistory, MonthSumsStatusAndSearchText) {
    const qint64 property = insert_property("A1", {{"address", "Οδός Ερμού 10"}});
    const qint64 tenant = insert_tenant("Μαρία Παππά");
    const qint64 contract = insert_contract(property, tenant, {{"monthly_rent", 850}});
    insert_payment(contract, "03/2026", 400);
    insert_row("payments", {{"contract_id", contract}, {"payment_date", "06/03/2026"}, {"amount", 450},
                            {"payment_month", "03/2026"}, {"payment_method", "bank_transfer"}});
    insert_payment(contract, "04/2026", 849.999);

    // Each call opens a new connection and loads everything again, so the second call sees the
    // payment inserted in between.
    auto history = [] {
        SQLite::Database db = get_connection();
        return build_payment_history(load_payment_records(db), load_portfolio(db), load_payment_totals(db));
    };
    std::vector<PaymentHistoryRow> rows = history();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_GT(rows[0].id, rows[1].id);  // newest first
    EXPECT_EQ(rows[0].coverage, PaymentCoverage::Partial);
    for (int i : {1, 2}) {
        EXPECT_EQ(rows[i].total_month, 850.0);
        EXPECT_EQ(rows[i].balance, 0.0);
        EXPECT_EQ(rows[i].coverage, PaymentCoverage::Full);
    }
    EXPECT_EQ(rows[1].property, "A1 - Οδός Ερμού 10");
    // The needle is trimmed and compared without regard to case, and it is looked for in the
    // stored method "bank_transfer".
    EXPECT_TRUE(history_row_matches(rows[1], "  BANK "));
    EXPECT_FALSE(history_row_matches(rows[2], "bank"));  // the fixture stores no method
    EXPECT_FALSE(history_row_matches(rows[1], "Έμβασμα"));  // display names are not searched

    // March now holds 400 + 450 + 10 = 860 against 850, a balance of -10. The older March rows
    // change as well, because the totals are loaded anew. Index 1 is skipped below since it is
    // April's row.
    insert_payment(contract, "03/2026", 10);
    rows = history();  // the new payment first, then the April one, then March's two
    for (int i : {0, 2, 3}) {
        EXPECT_EQ(rows[i].coverage, PaymentCoverage::Overpaid);
        EXPECT_EQ(rows[i].balance, -10.0);
    }
}

// The search looks for the needle in each part of a row's text alone when
// it cannot run across two; every piece of the whole text, the ones across
// the spaces between the parts included, must still find the row, and
// nothing else may.
TEST_F(PaymentHistory, SearchFindsEveryPieceOfTheRowsTextAndNothingElse) {
    // Mixed case in the code, the address and the method, and Greek beside Latin letters, make the
    // lowering of the text matter.
    const qint64 property = insert_property("Ab1", {{"address", "Οδός ΕΡΜΟΥ 10"}});
    const qint64 contract = insert_contract(property, insert_tenant("Μαρία Παππά"), {{"monthly_rent", 500}});
    const qint64 mixed = insert_row("payments", {{"contract_id", contract}, {"payment_date", "05/02/2026"},
                                                 {"amount", 500}, {"payment_month", "2/2026"},
                                                 {"payment_method", "Bank_Transfer"}});
    const qint64 odd = insert_row("payments", {{"contract_id", contract}, {"payment_date", "Χθες"}, {"amount", 5},
                                               {"payment_month", "Μάρτιος"}, {"payment_method", "cash"}});
    SQLite::Database db = get_connection();
    const auto rows = build_payment_history(load_payment_records(db), load_portfolio(db), load_payment_totals(db));
    ASSERT_EQ(rows.size(), 2u);
    for (const PaymentHistoryRow& row : rows) {
        // The whole text is put together here independently of the search: id, month, date,
        // property, tenant and method with one space between. The five texts go into a single arg
        // call, which replaces them at once, so a percent sign in one of them would not be taken
        // for a placeholder.
        const QString text = QStringLiteral("%1 %2 %3 %4 %5 %6")
                                 .arg(row.id)
                                 .arg(row.month.text(), row.date.text(), row.property.text(), row.tenant.text(), row.method.text())
                                 .toLower();
        SCOPED_TRACE(text.toStdString());
        ASSERT_TRUE(row.id == mixed || row.id == odd);
        int pieces = 0;
        // The two loops go through every start and every length. A text of n characters has
        // n(n+1)/2 pieces, so 50 characters give 1275 before the blank ones are skipped, which is
        // why more than 1000 are expected below.
        for (qsizetype from = 0; from < text.size(); ++from)
            for (qsizetype length = 1; from + length <= text.size(); ++length) {
                const QString piece = text.mid(from, length);
                // A piece of spaces alone has nothing to look for once trimmed. Pieces with spaces
                // at an end or in the middle are kept, since those are the ones that touch or
                // cross two parts.
                if (piece.trimmed().isEmpty()) continue;
                ++pieces;
                ASSERT_TRUE(HistorySearch(piece).matches(row)) << piece.toStdString();
                // Typed in capitals: lowered as typed ("Σ" lowers to "σ", not to a final "ς").
                const QString typed = piece.toUpper();
                // The expected answer is worked out, not taken as true: "χθες" in capitals is
                // "ΧΘΕΣ", which lowers to "χθεσ" and is not in the text, so the search must miss
                // it as well.
                ASSERT_EQ(HistorySearch(typed).matches(row), text.contains(typed.toLower())) << piece.toStdString();
            }
        EXPECT_GT(pieces, 1000);
        // The answer is again taken from the text, as not every entry is missing from it: "ερμου
        // 10 μαρία" runs from the address into the tenant and has to be found. The others try a
        // double space, parts in the wrong order and near misses.
        for (const char* absent : {"bank-transfer", "2/2026  05", "ερμου 10 μαρία", "cash bank", "0 1", "πληρωμή"})
            EXPECT_EQ(HistorySearch(QString::fromUtf8(absent)).matches(row), text.contains(QString::fromUtf8(absent)))
                << absent;
    }
}

// Rows built in slices by one builder are the rows built in one go.
TEST_F(PaymentHistory, RowsBuiltInSlicesAreTheRowsBuiltAtOnce) {
    // Two contracts with payments in turn put rows of both into the slices, so a builder that
    // carried one contract's values over to the next would give itself away.
    const qint64 first = insert_contract(insert_property("A1"), insert_tenant("Μαρία"), {{"monthly_rent", 500}});
    const qint64 second = insert_contract(insert_property("B2"), insert_tenant("Νίκος"), {{"monthly_rent", 300}});
    for (const char* month : {"01/2026", "02/2026", "03/2026"}) {
        insert_payment(first, month, 250);
        insert_payment(second, month, 300);
        insert_payment(first, month, 250);
    }
    SQLite::Database db = get_connection();
    const Portfolio portfolio = load_portfolio(db);
    const PaymentTotals totals = load_payment_totals(db);
    const auto whole = build_payment_history(load_payment_records(db), portfolio, totals);
    const auto span = payment_id_span(db);
    ASSERT_TRUE(span);
    ASSERT_EQ(count_payments(db, span->first, span->second), 9);
    // The bounds are inclusive, so the range begins one past the highest id in order to be empty.
    ASSERT_EQ(count_payments(db, span->second + 1, span->second + 9), 0);
    std::vector<PaymentHistoryRow> sliced;
    PaymentHistoryBuilder builder(portfolio, totals);
    // The slices go from the highest id downwards, since the history lists the newest first and
    // the rows are appended. Each covers four ids, both ends included: with ids 1 to 9 they are 6
    // to 9, 2 to 5 and -2 to 1. A low end under the first id matches no extra rows.
    for (qint64 high = span->second; high >= span->first; high -= 4)
        builder.append(load_payment_records(db, high - 3, high), sliced);
    // The sizes must agree before the loop, which indexes both lists by the length of the whole
    // one.
    ASSERT_EQ(sliced.size(), whole.size());
    for (size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(sliced[i].id, whole[i].id);
        EXPECT_EQ(sliced[i].property, whole[i].property);
        EXPECT_EQ(sliced[i].tenant, whole[i].tenant);
        EXPECT_EQ(sliced[i].total_month, whole[i].total_month);
        EXPECT_EQ(sliced[i].total_rent, whole[i].total_rent);
        EXPECT_EQ(sliced[i].coverage, whole[i].coverage);
    }
}

class PaymentWriting : public DataStoreTest {};

TEST_F(PaymentWriting, NewAndEditedPaymentsNameTheirMonthInFullAndKeepCents) {
    const qint64 contract = insert_contract(insert_property("A1"), insert_tenant("Μαρία"), {{"monthly_rent", 500}});
    // Rows of an older version, with one-digit months: left as they are.
    const qint64 old_july = insert_payment(contract, "7/2026", 500);
    const qint64 old_feb = insert_payment(contract, "2/2026", 500);
    SQLite::Database db = get_connection();
    // Month and amount come back as one text, so a case checks both at once. SQLite writes a real
    // number with its decimal point, hence "500.0".
    auto stored = [&db](qint64 id) {
        SQLite::Statement q(db, "SELECT payment_month || '|' || amount FROM payments WHERE id = ?");
        // qint64 and int64_t can be different types of the same width, and without the cast the
        // choice between the bind overloads could be ambiguous.
        q.bind(1, static_cast<int64_t>(id));
        return q.executeStep() ? QString::fromStdString(q.getColumn(0).getString()) : QString();
    };
    // The contract and date stay the same through the test; the cases and the later edit replace
    // just the month and the amount.
    PaymentValues values;
    values.contract_id = contract;
    values.payment_date = "05/03/2026";
    const struct {
        const char* month;
        double amount;
        const char* written;
    } cases[] = {
        {"3/2026", 100.126, "03/2026|100.13"},
        {"03/2026", 12.3456, "03/2026|12.35"},
        {"12/2026", 0.004, "12/2026|0.0"},
        {"not a month", 5, "not a month|5.0"},  // the pages refuse it before; kept as given
    };
    // Amounts are rounded to cents on the way in: 100.126 is stored as 100.13, 12.3456 as 12.35,
    // and 0.004 becomes 0.0 without being refused.
    for (const auto& c : cases) {
        values.payment_month = c.month;
        values.amount = c.amount;
        EXPECT_EQ(stored(add_payment(db, values)), c.written) << c.month;
    }
    values.payment_month = "2/2026";
    values.amount = 499.999;
    // Editing an old row brings its month to the full form and rounds 499.999 to 500.0. The July
    // row, which nobody edited, keeps "7/2026".
    ASSERT_TRUE(update_payment(db, old_feb, values));
    EXPECT_EQ(stored(old_feb), "02/2026|500.0");
    EXPECT_EQ(stored(old_july), "7/2026|500.0");
}

// With the contact name empty, the company stands in the tenant column, and the search has to find
// it there in lower case.
TEST_F(PaymentHistory, ATenantWithOnlyACompanyIsNamedByTheCompany) {
    const qint64 property = insert_property("A1", {{"address", "Οδός 1"}});
    const qint64 contract = insert_contract(property, insert_tenant("", {{"company_name", "Μάρκετ ΑΕ"}}));
    insert_payment(contract, "03/2026", 400);
    SQLite::Database db = get_connection();
    const auto rows = build_payment_history(load_payment_records(db), load_portfolio(db), load_payment_totals(db));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].tenant, "Μάρκετ ΑΕ");
    EXPECT_TRUE(history_row_matches(rows[0], "μάρκετ"));
}

TEST(DepositWindow, LengthRoundsHalvesToEvenAndCountsBackFromTheEnd) {
    // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4, and half a month gives no
    // window at all. A negative length is passed through as it is.
    const struct {
        double months;
        int length;
    } lengths[] = {{2.0, 2}, {2.5, 2}, {3.5, 4}, {0.5, 0}, {1.5, 2}, {0.0, 0}, {-3.0, -3}, {2.6, 3}};
    for (const auto& c : lengths) EXPECT_EQ(deposit_window_length(c.months), c.length) << c.months;

    const QDate end(2026, 3, 14);
    // A window of two months ending in March 2026 covers February and March, so January has no
    // instalment.
    EXPECT_FALSE(deposit_window_info(end, 2, QDate(2026, 1, 1), 1000, 520));
    const auto first = deposit_window_info(end, 2, QDate(2026, 2, 1), 1000, 520);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->index, 1);
    EXPECT_EQ(first->total, 2);
    // The deposit is split evenly, 1000 / 2 = 500, and the gap is what the charge of 520 leaves
    // uncovered.
    EXPECT_EQ(first->amount, 500.0);
    EXPECT_EQ(first->gap, 20.0);
    const auto last = deposit_window_info(end, 2, QDate(2026, 3, 1), 1000, 480);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->index, 2);
    // A charge of 480 is below the instalment of 500. The gap stops at 0 and does not become -20.
    EXPECT_EQ(last->gap, 0.0);
    EXPECT_FALSE(deposit_window_info(QDate(), 2, QDate(2026, 3, 1), 1000, 480));
    // 0.4 rounds to a length of 0, which gives no window, just as an invalid end date does.
    EXPECT_FALSE(deposit_window_info(end, 0.4, QDate(2026, 3, 1), 1000, 480));
    // Three months back from March begin in January, and 1000 / 3 is rounded to cents.
    EXPECT_EQ(deposit_window_info(end, 3, QDate(2026, 1, 1), 1000, 0)->amount, 333.33);
}

// Holds a contract, its charges and its paid months without a database. The grid receives pointers
// to the terms and the schedule kept here, so the fixture has to outlive the call that uses them.
struct GridFixture {
    ContractTerms terms;
    std::unique_ptr<ChargeSchedule> schedule;
    QHash<QString, MonthPaid> paid;

    explicit GridFixture(double rent, const QString& start, const QString& end, double deposit_months,
                         double deposit_paid = 0.0)
        : deposit_paid_(deposit_paid) {
        terms.id = 1;
        terms.monthly_rent = rent;
        terms.start_date = start;
        terms.end_date = end;
        terms.increase_type = "none";
        terms.deposit_months = deposit_months;
        // Made last, because the schedule takes its dates, rent and increase type from the terms
        // filled in above.
        schedule = std::make_unique<ChargeSchedule>(terms, std::vector<RentPeriod>{});
    }
    // Payments are looked up by month text such as "01/2026". A month that a test did not insert
    // yields a default MonthPaid, so tests list just the months with money in them.
    std::array<GridSquare, 12> grid(int year, const QDate& today) const {
        return build_payment_grid(GridContract{&terms, schedule.get(), deposit_paid_}, year, today,
                                  [this](const QString& m) { return paid.value(m); }, "€");
    }
    double deposit_paid_;
};

// A lease from 15/03/2025 to 14/03/2026 owes up to February: its March
// square lies outside, while the deposit window still counts back from the
// end's month (February is its first instalment of two).
TEST(MonthGrid, InsideOutsideAndDepositWindow) {
    // A deposit of 1000 over two months gives 500 for February, and the rent of 520 leaves the 20
    // shown after the plus sign. Today is 20 January, so February has not begun.
    GridFixture f(520, "15/03/2025", "14/03/2026", 2, 1000);
    f.paid.insert("01/2026", {520, 1});
    const auto squares = f.grid(2026, QDate(2026, 1, 20));
    const struct {
        SquareState state;
        int border;
        const char* line;
    } expected[] = {
        {SquareState::Paid, 1, "520,00 €"},
        {SquareState::Deposit, 3, "Εγγύηση 1/2\n500,00 € +20,00 €"},  // violet even in the future
    };
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(squares[i].inside && squares[i].clickable) << i;
        EXPECT_EQ(squares[i].state, expected[i].state) << i;
        EXPECT_EQ(squares[i].border_width, expected[i].border) << i;
        EXPECT_EQ(squares[i].amount_line, QString::fromUtf8(expected[i].line)) << i;
    }
    EXPECT_EQ(squares[1].fill, QColor("#7c3aed"));
    for (int i = 2; i < 12; ++i) {
        EXPECT_FALSE(squares[i].inside || squares[i].clickable) << i;
        EXPECT_EQ(squares[i].state, SquareState::Outside);
        EXPECT_EQ(squares[i].amount_line, "—");
        EXPECT_EQ(squares[i].fill, QColor("#e5e7eb"));
    }
}

TEST(MonthGrid, StateRulesInOrder) {
    // With today on 10 May, April and May are due and unpaid, and June is the first future month.
    // The 900 paid for March is more than the rent and still shows as Paid, as the grid tells no
    // overpayment apart. The grid allows a shortfall under a cent, which payment_coverage does
    // not.
    GridFixture f(850, "01/01/2026", "31/12/2027", 0);
    f.paid.insert("01/2026", {849.995, 2});  // short by less than 0.01: paid
    f.paid.insert("02/2026", {849.98, 1});   // short by 0.02: partial
    f.paid.insert("03/2026", {900, 1});
    const auto squares = f.grid(2026, QDate(2026, 5, 10));
    const SquareState states[] = {SquareState::Paid,   SquareState::Partial, SquareState::Paid,
                                  SquareState::Unpaid, SquareState::Unpaid,  SquareState::Future};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(squares[i].state, states[i]) << i;
    EXPECT_EQ(squares[1].payments, 1);
    EXPECT_EQ(squares[5].fill, QColor("#dbeafe"));
    EXPECT_EQ(squares[4].fill, QColor("#fecaca"));

    // The empty end leaves the contract open. February, with nothing paid and nothing charged, is
    // Unpaid here, while payment_coverage calls 0 against 0 Full.
    GridFixture zero(0, "01/01/2026", "", 0);
    zero.paid.insert("01/2026", {5, 1});
    const auto free_months = zero.grid(2026, QDate(2026, 5, 10));
    EXPECT_EQ(free_months[0].state, SquareState::Partial);  // a charge of 0 is never paid
    EXPECT_EQ(free_months[1].state, SquareState::Unpaid);
}

TEST(MonthGrid, NoContractOrUnreadableDates) {
    // Without a contract there are no payments to look up, so the callback is left empty.
    const auto none = build_payment_grid(std::nullopt, 2026, QDate(2026, 5, 1), {}, "€");
    for (const GridSquare& s : none) EXPECT_EQ(s.state, SquareState::Outside);

    // Two deposit months and 1000 paid are given on purpose: the missing window then comes from
    // the unreadable end date and not from a missing deposit.
    GridFixture unreadable(500, "not a date", "31/31/2026", 2, 1000);
    const auto squares = unreadable.grid(2026, QDate(2026, 5, 1));
    for (const GridSquare& s : squares) {
        EXPECT_TRUE(s.inside);  // unreadable bounds do not limit
        EXPECT_FALSE(s.deposit);  // and give no deposit window
    }
}

TEST(BulkEntry, RangeAndPreview) {
    // Both ends are part of the range, and it carries over the new year. A start after the end
    // gives an empty list, and equal ends give one month.
    EXPECT_EQ(bulk_month_range("11/2025", "02/2026"), QStringList({"11/2025", "12/2025", "01/2026", "02/2026"}));
    EXPECT_TRUE(bulk_month_range("07/2025", "03/2025").isEmpty());
    EXPECT_EQ(bulk_month_range("03/2025", "03/2025"), QStringList({"03/2025"}));

    ContractTerms terms;
    terms.monthly_rent = 500;
    terms.start_date = "15/01/2025";
    terms.end_date = "14/01/2026";
    terms.increase_type = "none";
    const ChargeSchedule schedule(terms, {});
    // The last argument holds the months that already have a payment. They stay in the preview
    // with a mark, so the rows still match the range one to one.
    const auto rows = bulk_preview(schedule, bulk_month_range("01/2025", "03/2025"), {"02/2025"});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FALSE(rows[0].already_recorded);
    EXPECT_TRUE(rows[1].already_recorded);
    EXPECT_EQ(rows[2].amount, 500.0);
    // A bulk payment is dated the fifth of its month.
    EXPECT_EQ(payment_date_for_month("03/2025"), "05/03/2025");
}

TEST(BulkEntry, TheRangeKeepsToTheContractsMonths) {
    // The offered range: the contract's first month to its last owed month,
    // not past this month.
    const QDate today(2026, 2, 10);
    const struct {
        const char *start, *end, *from, *to;
    } ranges[] = {
        {"15/01/2025", "14/01/2027", "01/2025", "02/2026"},  // running: up to this month
        {"15/03/2023", "14/03/2025", "03/2023", "02/2025"},  // ended: up to its last period
        {"01/01/2024", "31/12/2024", "01/2024", "12/2024"},
        {"01/06/2026", "31/05/2027", "06/2026", "06/2026"},  // not begun: its first month alone
        {"01/01/2025", "", "01/2025", "02/2026"},            // no end
    };
    for (const auto& c : ranges) {
        // The last owed month is the one in which the last period begins: a contract to 14/03/2025
        // that started on a 15th has its last period from 15/02/2025, so the range stops at
        // 02/2025. A contract that has not begun would end before it starts if cut at this month,
        // so its end is its first month.
        const auto range = bulk_default_range(c.start, c.end, today);
        ASSERT_TRUE(range) << c.start;
        EXPECT_EQ(range->from, c.from) << c.start;
        EXPECT_EQ(range->to, c.to) << c.start;
    }
    EXPECT_FALSE(bulk_default_range("not a date", "31/12/2026", today));

    // Both ends are counted: ten full years are 120 months and one more January makes 121. A
    // reversed range and a month that does not exist both count as 0.
    EXPECT_EQ(bulk_range_months("01/2016", "12/2025"), 120);
    EXPECT_EQ(bulk_range_months("01/2016", "01/2026"), 121);
    EXPECT_EQ(bulk_range_months("03/2025", "03/2025"), 1);
    EXPECT_EQ(bulk_range_months("07/2025", "03/2025"), 0);
    EXPECT_EQ(bulk_range_months("01/2025", "13/2025"), 0);

    // Months before the start and after the last period are marked, never created.
    ContractTerms terms;
    terms.monthly_rent = 500;
    terms.start_date = "15/03/2025";
    terms.end_date = "14/06/2025";
    terms.increase_type = "none";
    const ChargeSchedule schedule(terms, {});
    // The last period begins on 15/05/2025, so June lies outside although the contract runs to 14
    // June. April is inside but already has its payment.
    const auto rows = bulk_preview(schedule, bulk_month_range("02/2025", "07/2025"), {"04/2025"});
    QStringList shown;
    // Each row becomes a short text with its state, and a plus where will_create() agrees, so one
    // comparison covers order, state and outcome.
    for (const BulkPreviewRow& row : rows)
        shown << row.month + (row.already_recorded ? " recorded" : row.outside ? " outside" : " create") +
                     (row.will_create() ? "+" : "");
    EXPECT_EQ(shown, QStringList({"02/2025 outside", "03/2025 create+", "04/2025 recorded", "05/2025 create+",
                                  "06/2025 outside", "07/2025 outside"}));
}

TEST(BulkEntry, OnePaymentIsSaidInTheSingular) {
    // The two counts, payments to create and months left out, choose singular or plural
    // separately. The second sentence appears just when months are left out, and "one per month"
    // is said for several payments alone.
    EXPECT_EQ(bulk_confirm_text(1, 0), "Θα δημιουργηθεί 1 πληρωμή. Συνέχεια;");
    EXPECT_EQ(bulk_confirm_text(4, 0), "Θα δημιουργηθούν 4 πληρωμές (μία ανά μήνα). Συνέχεια;");
    EXPECT_EQ(bulk_confirm_text(1, 1), "Θα δημιουργηθεί 1 πληρωμή. Συνέχεια;\n\n1 μήνας εκτός συμβολαίου δεν θα καταχωρηθεί.");
    EXPECT_EQ(bulk_confirm_text(2, 3),
              "Θα δημιουργηθούν 2 πληρωμές (μία ανά μήνα). Συνέχεια;\n\n3 μήνες εκτός συμβολαίου δεν θα καταχωρηθούν.");
    EXPECT_EQ(bulk_done_text(1), "Καταχωρήθηκε 1 πληρωμή.");
    EXPECT_EQ(bulk_done_text(12), "Καταχωρήθηκαν 12 πληρωμές.");
}

}  // namespace
