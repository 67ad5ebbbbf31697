// A tenancy's deposit ledger and the move-out settlement: the figures, the
// store's refusals, the settlement's single transaction and the headless views.
#include "core/deposit_ledger.h"
#include "core/reminders.h"
#include "core/stored_files.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/paths.h"
#include "support/fixtures.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// Checks a tenancy's deposit as one running ledger over its successive contracts, and the
// settlement that sets the held amount against open rent and deductions. DepositChain stores a
// tenancy that holds 605 and has two unpaid months of 605 each, and its tests start from those
// figures. They add payments or movements, or record a settlement, and read the outcome back
// through the ledger, the settlement or plain SQL. The reading helpers open a connection of their
// own for each call, so they see what has been committed. DepositChainDump puts the same chain
// through the outside dump tool.
QString scalar(const QString& sql) {
    SQLite::Database db = get_connection();
    SQLite::Statement q(db, sql.toStdString());
    return q.executeStep() ? column_text(q.getColumn(0)) : QString("<no row>");
}

// Any contract of the chain may be given and leads to the same ledger. An unknown id gives a
// ledger without contract ids, not an error.
DepositLedger ledger_of(qint64 contract_id) {
    SQLite::Database db = get_connection();
    return load_deposit_ledger(db, contract_id);
}

// new_deductions are those not stored yet; recorded ones already lower the held amount, and
// passing them again would count them twice.
Settlement settlement_of(qint64 contract_id, const QDate& today, double new_deductions = 0.0) {
    SQLite::Database db = get_connection();
    const std::optional<SettlementData> data = load_settlement_data(db, contract_id);
    EXPECT_TRUE(data.has_value());
    // EXPECT does not stop the function, so missing data has to be caught here before the optional
    // is dereferenced.
    return data ? compute_settlement(*data, today, new_deductions) : Settlement{};
}

// Writes one movement in its own transaction. When the store refuses it the exception leaves
// before commit, and StoreRefusesMovementsItCannotRead checks that no row remains.
void add_movement(qint64 contract_id, const char* type, const QString& date, double amount,
                  const QString& reason = {}) {
    SQLite::Database db = get_connection();
    WriteTransaction tx(db);
    StoredDepositMovement m;
    m.contract_id = contract_id;
    m.movement_type = type;
    m.movement_date = date;
    m.amount = amount;
    m.reason = reason;
    add_deposit_movement(db, m);
    tx.commit();
}

// A tenancy of three contracts (2020-2025) of 500 rising 10% at each renewal (2022, 2024) with the
// deposit following the rent: 500 paid at signing, topped up after each
// renewal's increase. Another tenant's contract on the same property and a
// renewal stored with its own deposit_paid keep out of / join the chain.
class DepositChain : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        property_ = insert_property("D1");
        tenant_ = insert_tenant("Ελένη");
        // The three contracts share these terms, so the rent follows from the date: 500 in
        // 2020-2021, 550 from 01/01/2022 and 605 from 01/01/2024. The base rent stays 500 in each
        // of them, and the increases are counted from first_increase_date, not from the contract's
        // own start.
        const QVariantMap terms{{"monthly_rent", 500.0}, {"deposit_months", 1.0}, {"deposit_adjusts_with_rent", 1},
                                {"increase_type", "percentage"}, {"increase_value", 10.0},
                                {"first_increase_date", "01/01/2022"}, {"increase_frequency_months", 24}};
        // Values in extra replace those of the shared terms, and terms itself stays unchanged for
        // the next contract.
        auto with = [&](QVariantMap extra) {
            QVariantMap all = terms;
            for (auto it = extra.begin(); it != extra.end(); ++it) all[it.key()] = it.value();
            return all;
        };
        // Stored out of date order on purpose: the chain is read by start date.
        third_ = insert_contract(property_, tenant_, with({{"start_date", "01/01/2024"}, {"end_date", "31/12/2025"}}));
        first_ = insert_contract(property_, tenant_, with({{"start_date", "01/01/2020"}, {"end_date", "31/12/2021"},
                                                           {"deposit_paid", 500.0}}));
        second_ = insert_contract(property_, tenant_, with({{"start_date", "01/01/2022"}, {"end_date", "31/12/2023"}}));
        // Same property but another tenant, so its 900 must not appear in the chain's ledger.
        other_ = insert_contract(property_, insert_tenant("Άλλος"), {{"deposit_paid", 900.0}});
        // The two top-ups are the rent differences, 550 - 500 and 605 - 550, which brings the held
        // deposit to 605.
        add_movement(second_, MOVEMENT_TOP_UP, "10/01/2022", 50.0);
        add_movement(third_, MOVEMENT_TOP_UP, "10/01/2024", 55.0);
        // Every month paid but the given ones.
        for (const qint64 id : {first_, second_, third_}) {
            SQLite::Database db = get_connection();
            const auto terms_of = load_contract_terms(db, id);
            const ChargeSchedule schedule(*terms_of, {});
            const QDate start = parse_date(terms_of->start_date);
            // Each contract lasts exactly 24 months, so the loop covers it from its first month to
            // its last.
            for (int i = 0; i < 24; ++i) {
                const QDate month = start.addMonths(i);
                if (unpaid_.contains(month_text(month))) continue;
                // Paying the schedule's own total leaves a zero balance in each paid month
                // whatever the rent is by then. What stays open is the months in unpaid_, 2 x 605
                // = 1210.
                insert_payment(id, month_text(month), schedule.charge(month).total);
            }
        }
    }
    // SetUp reads this list, so a test body comes too late to change it. The entries must have the
    // form that month_text gives.
    QStringList unpaid_ = {"11/2025", "12/2025"};
    qint64 property_ = 0, tenant_ = 0, first_ = 0, second_ = 0, third_ = 0, other_ = 0;
};

TEST_F(DepositChain, LedgerFollowsTheChainWithTopUpsInDateOrder) {
    // Asked through the middle contract on purpose: the chain has to reach back to the first and
    // forward to the third.
    const DepositLedger ledger = ledger_of(second_);
    EXPECT_EQ(ledger.contract_ids, (std::vector<qint64>{first_, second_, third_}));
    // change is the movement's effect on the deposit and held_after the running total, so each
    // held_after is the one before it plus the change.
    struct Row { const char* kind; const char* date; double change; double held_after; };
    // The first row comes from the contract's deposit_paid and carries its start date; no movement
    // was stored for it. The other two are the movements from SetUp.
    const std::vector<Row> expected = {
        {LEDGER_RECEIVED, "01/01/2020", 500.0, 500.0},
        {MOVEMENT_TOP_UP, "10/01/2022", 50.0, 550.0},
        {MOVEMENT_TOP_UP, "10/01/2024", 55.0, 605.0},
    };
    ASSERT_EQ(ledger.entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ledger.entries[i].kind, expected[i].kind);
        EXPECT_EQ(ledger.entries[i].date_text, expected[i].date);
        EXPECT_DOUBLE_EQ(ledger.entries[i].change, expected[i].change);
        EXPECT_DOUBLE_EQ(ledger.entries[i].held_after, expected[i].held_after);
    }
    // Received and top-ups are summed apart and together give the held amount: 500 + 105 = 605.
    EXPECT_DOUBLE_EQ(ledger.received, 500.0);
    EXPECT_DOUBLE_EQ(ledger.top_ups, 105.0);
    EXPECT_DOUBLE_EQ(ledger.held, 605.0);  // the rent in force in 2024: 500 * 1.1^2
    EXPECT_FALSE(ledger.has_refund);
    // Every contract of the chain sees the same ledger; the other tenant's does not.
    EXPECT_EQ(ledger_of(first_).held, 605.0);
    EXPECT_EQ(ledger_of(third_).entries.size(), 3u);
    EXPECT_EQ(ledger_of(other_).held, 900.0);
    EXPECT_TRUE(ledger_of(9999).contract_ids.empty());
}

TEST_F(DepositChain, DepositUsedForTheLastMonthsRent) {
    // December 2025 paid from the deposit, as the grid records it.
    insert_payment(third_, "12/2025", 605.0, "deposit");
    // The payment made with the deposit is not a stored movement, yet the ledger shows it as a use
    // and takes it off: 605 - 605 leaves 0.
    const DepositLedger ledger = ledger_of(third_);
    ASSERT_FALSE(ledger.entries.empty());
    EXPECT_EQ(ledger.entries.back().kind, LEDGER_USE);
    EXPECT_EQ(ledger.entries.back().month, "12/2025");
    EXPECT_DOUBLE_EQ(ledger.uses, 605.0);
    EXPECT_DOUBLE_EQ(ledger.held, 0.0);

    // Asked through the first contract, the settlement names the last one and spans the tenancy,
    // from the first contract's start to the last one's end.
    const Settlement s = settlement_of(first_, QDate(2026, 1, 20));
    EXPECT_EQ(s.contract_id, third_);
    EXPECT_TRUE(s.ended);
    EXPECT_EQ(s.start, QDate(2020, 1, 1));
    EXPECT_EQ(s.end, QDate(2025, 12, 31));
    ASSERT_EQ(s.open_months.size(), 1u);  // November only
    EXPECT_EQ(s.open_months[0].month, QDate(2025, 11, 1));
    EXPECT_DOUBLE_EQ(s.rent_owed, 605.0);
    EXPECT_DOUBLE_EQ(s.tenant_owes, 605.0);
    EXPECT_DOUBLE_EQ(s.refund_due, 0.0);
}

TEST_F(DepositChain, SettlementResultForDeductionsBelowAndAboveTheDeposit) {
    // held_extra is added to the 605 of the fixture. The result is held minus rent owed minus
    // deductions; a positive one is the refund, a negative one is what the tenant owes.
    struct Case { double held_extra; double deductions; double result; double refund; double owes; };
    // Held 605, two open months of 605 each.
    const std::vector<Case> cases = {
        {1300.0, 0.0, 695.0, 695.0, 0.0},
        {1300.0, 695.0, 0.0, 0.0, 0.0},
        {1300.0, 700.01, -5.01, 0.0, 5.01},
        {0.0, 400.0, -1005.0, 0.0, 1005.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deductions);
        // A fresh store for each case, because otherwise the top-ups of earlier cases would add
        // up. gtest still runs its own SetUp and TearDown around the test, so these calls have to
        // stay a matching pair.
        DataStoreTest::TearDown();
        SetUp();
        // The store refuses a movement of zero, so the case without extra skips the call.
        if (c.held_extra > 0) add_movement(third_, MOVEMENT_TOP_UP, "01/12/2025", c.held_extra);
        const Settlement s = settlement_of(third_, QDate(2026, 1, 5), c.deductions);
        EXPECT_DOUBLE_EQ(s.rent_owed, 1210.0);
        EXPECT_DOUBLE_EQ(s.result, c.result);
        EXPECT_DOUBLE_EQ(s.refund_due, c.refund);
        EXPECT_DOUBLE_EQ(s.tenant_owes, c.owes);
    }
}

TEST_F(DepositChain, DeductionsLargerThanTheDepositLeaveTheTenantOwing) {
    SettlementEntry entry;
    entry.contract_id = first_;
    entry.date = QDate(2026, 1, 10);
    // Lets the deposit pay the open months. It holds 605, which is exactly November, so December
    // gets no payment at all.
    entry.cover_rent = true;
    entry.deductions = {{DEDUCTION_REPAIRS, 300.0, "Πόρτα", {}}, {DEDUCTION_CLEANING, 120.0, {}, {}}};
    record_settlement(entry);

    // The deposit paid November's rent in full, nothing of December's.
    EXPECT_EQ(scalar("SELECT group_concat(payment_month || '=' || amount, ',') FROM payments"
                     " WHERE payment_type = 'deposit'"), "11/2025=605.0");
    // 605 held, less 605 for November and 420 of deductions, gives -420: the ledger may go below
    // zero.
    const DepositLedger ledger = ledger_of(second_);
    EXPECT_DOUBLE_EQ(ledger.uses, 605.0);
    EXPECT_DOUBLE_EQ(ledger.deductions, 420.0);
    EXPECT_DOUBLE_EQ(ledger.held, -420.0);  // what the tenant owes beyond the deposit
    EXPECT_EQ(scalar("SELECT group_concat(contract_id || ':' || reason, ',') FROM deposit_movements"
                     " WHERE movement_type = 'deduction'"),
              QString("%1:repairs,%1:cleaning").arg(third_));
    // The entry named the first contract, but its deductions were stored on the last one, the
    // contract the settlement belongs to. Recording moves amounts without changing the debt:
    // before it was 605 - 1210 - 420 = -1025, and now 605 of rent and 420 beyond the deposit make
    // the same 1025.
    const Settlement after = settlement_of(first_, QDate(2026, 1, 10));
    EXPECT_DOUBLE_EQ(after.rent_owed, 605.0);
    EXPECT_DOUBLE_EQ(after.tenant_owes, 1025.0);  // the same total as before confirming
}

// The deposit covers the open months oldest first, each in full while it
// lasts, the last one it reaches in part; nothing when nothing is held.
TEST(DepositCover, PaysTheOpenMonthsInOrderWhileTheDepositLasts) {
    // The last three figures of a month are its charge, what was paid and what is open, as in 650
    // - 100.1 = 549.9. The three open amounts add up to 1899.9.
    const std::vector<OpenMonth> open = {{1, QDate(2024, 1, 1), 650.0, 0.0, 650.0},
                                         {1, QDate(2024, 2, 1), 650.0, 100.1, 549.9},
                                         {2, QDate(2024, 3, 1), 700.0, 0.0, 700.0}};
    // From 1200 the first two months take 650 and 549.9 and leave 0.1 for the third. In binary
    // that remainder is slightly off, so it has to be rounded to cents to match. With exactly 650
    // the list ends after one month: a month that gets nothing has no entry, not a zero.
    const struct {
        double held;
        std::vector<double> amounts;
    } cases[] = {
        {2000.0, {650.0, 549.9, 700.0}},
        {1899.9, {650.0, 549.9, 700.0}},
        {1200.0, {650.0, 549.9, 0.1}},
        {700.05, {650.0, 50.05}},
        {650.0, {650.0}},
        {0.0, {}},
        {-120.0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        const std::vector<double> amounts = deposit_cover_amounts(c.held, open);
        ASSERT_EQ(amounts.size(), c.amounts.size());
        for (size_t i = 0; i < amounts.size(); ++i) EXPECT_DOUBLE_EQ(amounts[i], c.amounts[i]);
    }
}

TEST_F(DepositChain, ARefundRecordedTwiceIsRefusedAndLeavesNothingBehind) {
    add_movement(third_, MOVEMENT_TOP_UP, "01/12/2025", 1300.0);
    QTemporaryDir source_dir;
    const QString photo = QDir(source_dir.path()).filePath("damage.jpg");
    {
        // The inner block closes the file, so its bytes are on disk before the settlement stores a
        // copy.
        QFile f(photo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("jpeg");
    }
    SettlementEntry entry;
    entry.contract_id = third_;
    entry.date = QDate(2026, 1, 10);
    entry.cover_rent = true;
    entry.deductions = {{DEDUCTION_REPAIRS, 95.0, {}, photo}};
    // The full deposit is used up: 1905 held, less 1210 of rent, 95 of deductions and this 600,
    // leaves 0.
    entry.refund = SettlementRefund{600.0, "bank_transfer", "TX-1"};
    record_settlement(entry);
    const DepositLedger ledger = ledger_of(first_);
    EXPECT_TRUE(ledger.has_refund);
    EXPECT_DOUBLE_EQ(ledger.held, 0.0);
    // The stored path is relative to the data folder and has to be joined to it before use, as the
    // next check does.
    const QString stored = scalar("SELECT file_path FROM deposit_movements WHERE movement_type = 'deduction'");
    EXPECT_TRUE(stored.startsWith("contracts_files/deposit_"));
    EXPECT_TRUE(QFile::exists(QDir(data_dir()).filePath(stored)));

    // Taken after the first settlement and before the refused one, to compare rows and files with
    // afterwards.
    const QString movements = scalar("SELECT COUNT(*) FROM deposit_movements");
    const QString payments = scalar("SELECT COUNT(*) FROM payments");
    const QStringList files = QDir(QDir(data_dir()).filePath(CONTRACTS_FILES_FOLDER)).entryList(QDir::Files);
    // The deduction with its photo and the rent cover are still in the entry, so the refusal must
    // also leave no second deduction, payment or copied file behind.
    entry.refund = SettlementRefund{10.0, "cash", {}};
    EXPECT_THROW(record_settlement(entry), DepositError);
    {   // The store refuses it also outside the settlement.
        // This refund goes to the first contract while the settlement was entered for the third,
        // so the rule of one refund holds for the chain and not just for a single contract.
        SQLite::Database db = get_connection();
        StoredDepositMovement m;
        m.contract_id = first_;
        m.movement_type = MOVEMENT_REFUND;
        m.movement_date = "11/01/2026";
        m.amount = 1.0;
        EXPECT_THROW(add_deposit_movement(db, m), DepositError);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM deposit_movements"), movements);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM payments"), payments);
    EXPECT_EQ(QDir(QDir(data_dir()).filePath(CONTRACTS_FILES_FOLDER)).entryList(QDir::Files), files);
}

TEST_F(DepositChain, StoreRefusesMovementsItCannotRead) {
    struct Case { const char* type; const char* date; double amount; const char* reason; };
    // 0.004 is refused because it rounds to zero cents. The date must exist in the calendar, the
    // type must be a known one, and a deduction needs a known reason, so an empty one is refused
    // too.
    const std::vector<Case> refused = {
        {MOVEMENT_TOP_UP, "10/01/2024", 0.0, ""},
        {MOVEMENT_TOP_UP, "10/01/2024", -5.0, ""},
        {MOVEMENT_TOP_UP, "10/01/2024", 0.004, ""},
        {MOVEMENT_TOP_UP, "31/02/2024", 5.0, ""},
        {MOVEMENT_TOP_UP, "", 5.0, ""},
        {"gift", "10/01/2024", 5.0, ""},
        {MOVEMENT_DEDUCTION, "10/01/2024", 5.0, "party"},
        {MOVEMENT_DEDUCTION, "10/01/2024", 5.0, ""},
    };
    const QString before = scalar("SELECT COUNT(*) FROM deposit_movements");
    for (const Case& c : refused) {
        SCOPED_TRACE(std::string(c.type) + " " + c.date + " " + std::to_string(c.amount) + " " + c.reason);
        EXPECT_THROW(add_movement(first_, c.type, c.date, c.amount, c.reason), DepositError);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM deposit_movements"), before);
    // Stored rounded to the cent, with the date written as DD/MM/YYYY.
    add_movement(first_, MOVEMENT_DEDUCTION, "5/3/2021", 12.345, DEDUCTION_UTILITIES);
    EXPECT_EQ(scalar("SELECT movement_date || ' ' || amount FROM deposit_movements ORDER BY id DESC LIMIT 1"),
              "05/03/2021 12.35");
}

// The reminders' "ended tenancies to settle": the chain ended 31/12/2025 with
// November and December open and 605 held; the other tenant's contract runs
// to 2027 and stays out. A renewal, a refund with the rent paid, or an older
// tenancy change the list as the landlord would expect.
TEST_F(DepositChain, RemindersListEndedTenanciesToSettleOldestFirst) {
    // The date is set to after the chain's end, and the clock is put back before returning so that
    // later code does not run on the fixed day.
    const auto settle_items = [] {
        set_clock(QDateTime(QDate(2026, 1, 20), QTime(10, 0)));
        const ReminderLists r = load_reminders_data();
        reset_clock();
        return r.settle_items;
    };
    std::vector<SettleReminder> items = settle_items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].contract_id, third_);
    EXPECT_EQ(items[0].end, QDate(2025, 12, 31));
    EXPECT_EQ(items[0].tenant, "Ελένη");
    // Deposit and open rent are reported side by side, with the result 605 - 1210 = -605.
    EXPECT_DOUBLE_EQ(items[0].held, 605.0);
    EXPECT_DOUBLE_EQ(items[0].rent_owed, 1210.0);
    EXPECT_DOUBLE_EQ(items[0].result, -605.0);

    // An older ended tenancy with only its deposit held comes first; one with
    // nothing held and nothing owed is not listed.
    const qint64 old_property = insert_property("D0");
    // The six payments of 500 below cover this contract's months, so just its 300 deposit keeps it
    // on the list.
    const qint64 older = insert_contract(old_property, insert_tenant("Πέτρος"),
                                         {{"start_date", "01/01/2025"}, {"end_date", "30/06/2025"},
                                          {"deposit_paid", 300.0}});
    const qint64 settled = insert_contract(old_property, insert_tenant("Σοφία"),
                                           {{"start_date", "01/07/2025"}, {"end_date", "30/09/2025"}});
    for (const char* month : {"01/2025", "02/2025", "03/2025", "04/2025", "05/2025", "06/2025"})
        insert_payment(older, month, 500.0);
    for (const char* month : {"07/2025", "08/2025", "09/2025"}) insert_payment(settled, month, 500.0);
    items = settle_items();
    // Ordered by the tenancy's end: 30/06/2025 comes before 31/12/2025, although the older tenancy
    // was stored later.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].contract_id, older);
    EXPECT_DOUBLE_EQ(items[0].held, 300.0);
    EXPECT_DOUBLE_EQ(items[0].rent_owed, 0.0);
    EXPECT_EQ(items[1].contract_id, third_);

    // The refund of the older deposit settles it.
    add_movement(older, MOVEMENT_REFUND, "05/07/2025", 300.0);
    // With 300 refunded and no rent open nothing is left to settle, so the tenancy drops out.
    items = settle_items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].contract_id, third_);

    // A renewal running on keeps the tenancy out, whatever it owes.
    insert_contract(property_, tenant_, {{"start_date", "01/01/2026"}, {"end_date", "31/12/2027"}});
    // The renewal has the same property and tenant and joins the chain, whose end moves to
    // 31/12/2027. It no longer counts as ended, even with 1210 still unpaid.
    EXPECT_TRUE(settle_items().empty());
}

// The headless views on the chain: JSON lines with sorted keys, and the exit
// codes of bad arguments (2) and an unknown contract (1).
class DepositChainDump : public DepositChain {
protected:
    // Checks the exit code itself and returns standard output, so a test of bad arguments can also
    // require that nothing was printed. The fixed --today lies after the chain's end.
    QByteArray dump(const QStringList& args, int expected_exit) {
        QProcess p;
        p.start(ZELVANOR_DUMP_TOOL, QStringList{DATABASE_FILE(), "--today", "20/01/2026"} + args);
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), expected_exit) << p.readAllStandardError().toStdString();
        return p.readAllStandardOutput();
    }
    std::vector<QJsonObject> lines(const QByteArray& output) {
        std::vector<QJsonObject> objects;
        for (const QByteArray& line : output.split('\n')) {
            if (line.isEmpty()) continue;
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            EXPECT_FALSE(object.isEmpty()) << line.toStdString();
            // QJsonObject sorts its keys itself: check the text's own order.
            int at = 0;
            // keys() comes sorted, and each key is searched for from the place of the one before
            // it. A key written too early in the line is not found from there, gives -1 and fails
            // the check.
            for (const QString& key : object.keys()) {
                const int found = line.indexOf("\"" + key.toUtf8() + "\":", at);
                EXPECT_GE(found, at) << "key out of order: " << key.toStdString();
                at = found;
            }
            objects.push_back(object);
        }
        return objects;
    }
};

TEST_F(DepositChainDump, LedgerAndSettlementViews) {
    insert_payment(third_, "12/2025", 605.0, "deposit");
    const auto ledger = lines(dump({"deposit-ledger", "--contract", QString::number(second_)}, 0));
    // The received deposit, two top-ups and the use, then a closing line with the totals.
    ASSERT_EQ(ledger.size(), 5u);
    EXPECT_EQ(ledger[3]["kind"].toString(), "use");
    EXPECT_EQ(ledger[3]["month"].toString(), "12/2025");
    EXPECT_EQ(ledger[3]["change"].toDouble(), -605.0);
    EXPECT_EQ(ledger[4]["kind"].toString(), "held");
    EXPECT_TRUE(ledger[4]["held"].isDouble());
    EXPECT_EQ(ledger[4]["held"].toDouble(), 0.0);
    EXPECT_EQ(ledger[4]["top_ups"].toDouble(), 105.0);
    EXPECT_EQ(ledger[4]["contract_ids"].toArray().size(), 3);

    const auto settlement = lines(dump({"settlement", "--contract", QString::number(first_)}, 0));
    // One line for the month still open and one with the result. December is absent because the
    // deposit paid it.
    ASSERT_EQ(settlement.size(), 2u);
    EXPECT_EQ(settlement[0]["month"].toString(), "11/2025");
    EXPECT_EQ(settlement[0]["balance"].toDouble(), 605.0);
    EXPECT_EQ(settlement[1]["kind"].toString(), "settlement");
    EXPECT_EQ(settlement[1]["contract_id"].toInt(), third_);
    EXPECT_TRUE(settlement[1]["ended"].toBool());
    EXPECT_EQ(settlement[1]["rent_owed"].toDouble(), 605.0);
    EXPECT_EQ(settlement[1]["tenant_owes"].toDouble(), 605.0);
    EXPECT_EQ(settlement[1]["end"].toString(), "31/12/2025");

    for (const char* view : {"deposit-ledger", "settlement"}) {
        SCOPED_TRACE(view);
        // No contract given, an option without its value, text or zero as the id, an option these
        // views do not take, and the same option twice. Each must end with code 2 and print no
        // data.
        for (const QStringList& bad : std::vector<QStringList>{{}, {"--contract"}, {"--contract", "x"},
                                                               {"--contract", "0"}, {"--month", "1"},
                                                               {"--contract", "1", "--contract", "2"}})
            EXPECT_TRUE(dump(QStringList{view} + bad, 2).isEmpty());
        // Well formed but not in the database, which is told apart from a bad command by code 1.
        EXPECT_TRUE(dump({view, "--contract", "9999"}, 1).isEmpty());
    }
}

}  // namespace
