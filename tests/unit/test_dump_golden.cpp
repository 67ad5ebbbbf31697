// The dump tool's output against committed golden files: any change to the
// charge or deposit computation shows up here as a diff.
#include "database/connection.h"
#include "database/paths.h"
#include "database/schema.h"
#include "support/test_support.h"

#include <QFile>
#include <QProcess>

namespace {

// Runs the dump tool as a separate process on a database seeded from SQL files and compares what
// it prints with committed golden text. SetUp() fills the store from the file that fixture()
// names, dump() starts the tool on it with a fixed today and checks the exit code, and
// expect_golden() compares the output or rewrites the file. Derived fixtures change the seed file
// and the date through the two virtual functions, or add rows in a SetUp() of their own. The fixed
// date keeps the expected figures independent of the day of the run.
QByteArray read_file(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class DumpGolden : public DataStoreTest {
protected:
    // fixture() is called here rather than in a constructor, so the override of a derived class
    // decides which file is loaded. The side tables are created before the SQL file runs, so that
    // it can already fill them.
    void SetUp() override {
        DataStoreTest::SetUp();
        SQLite::Database db = get_connection();
        create_contract_side_tables(db);
        db.exec(read_file(QString(ZELVANOR_SOURCE_DIR) + "/tests/golden/" + fixture()).toStdString());
    }
    virtual QString fixture() const { return "portfolio.sql"; }
    virtual QString today() const { return "15/12/2026"; }
    // The database path and --today come before the caller's arguments. Only standard output is
    // returned; the error text appears in the message when the exit code is not the expected one.
    // A failed check does not stop the test, because these are EXPECT checks in a function that
    // returns a value.
    QByteArray dump(const QStringList& args, int expected_exit = 0) {
        QProcess p;
        p.start(ZELVANOR_DUMP_TOOL, QStringList{DATABASE_FILE(), "--today", today()} + args);
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), expected_exit) << p.readAllStandardError().toStdString();
        return p.readAllStandardOutput();
    }
    void expect_golden(const QByteArray& output, const QString& name) {
        const QString path = QString(ZELVANOR_SOURCE_DIR) + "/tests/golden/" + name;
        // With the variable set, the golden file is overwritten first, and the comparison below
        // reads back what was just written. Such a run accepts the new output, and the change is
        // then seen as a diff of the golden file. The inner block matters: f is closed at its end,
        // before read_file() opens the same path.
        if (qEnvironmentVariableIsSet("ZELVANOR_UPDATE_GOLDEN")) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(output);
        }
        EXPECT_EQ(output.toStdString(), read_file(path).toStdString()) << "golden file " << name.toStdString();
    }
};

// The range counts both end months: 36 months of 2024 to 2026 and 6 of 2027 make 42 for each
// contract.
TEST_F(DumpGolden, ChargesOfEveryContractAndMonth) {
    expect_golden(dump({"charges", "--from", "01/2024", "--to", "06/2027"}), "charges.jsonl");
}

TEST_F(DumpGolden, DepositStatusInAGivenMonth) {
    expect_golden(dump({"deposits", "--month", "03/2026"}), "deposits.jsonl");
}

// The seven reports of the reports page over a year with payments, then one
// filtered by property and one by tenant, and the refusal of reversed dates.
TEST_F(DumpGolden, ReportsOverAYear) {
    // The payments are added after SetUp(), so the other tests on this fixture run without them.
    // The outputs of the five runs below are joined into one golden file, so changing their order
    // changes the expected text.
    exec(QString::fromUtf8(read_file(QString(ZELVANOR_SOURCE_DIR) + "/tests/golden/report_payments.sql")));
    QByteArray out = dump({"reports", "--report", "all", "--from", "01/01/2026", "--to", "31/12/2026"});
    out += dump({"reports", "--report", "income_by_property", "--from", "01/11/2025", "--to", "31/03/2026",
                 "--property", "2"});
    out += dump({"reports", "--report", "outstanding", "--from", "01/01/2026", "--to", "31/12/2027", "--tenant", "1"});
    // Reversed dates and a date in the year-first form both end with exit code 1, and whatever the
    // tool prints for them is part of the golden text.
    out += dump({"reports", "--report", "contracts", "--from", "31/12/2026", "--to", "01/01/2026"}, 1);
    out += dump({"reports", "--report", "deposits", "--from", "2026-01-01", "--to", "31/12/2026"}, 1);
    expect_golden(out, "reports.jsonl");
    // An unknown report name and a tenant that is not a number end with 2 instead of 1. Only the
    // exit code is checked here; the output is dropped.
    dump({"reports", "--report", "nonsense", "--from", "01/01/2026", "--to", "31/12/2026"}, 2);
    dump({"reports", "--report", "all", "--from", "01/01/2026", "--to", "31/12/2026", "--tenant", "x"}, 2);
}

TEST_F(DumpGolden, ReadOnlyAndRefusesBadArguments) {
    const QByteArray before = read_file(DATABASE_FILE());
    // Each entry breaks one rule: month 13, reversed months, --today given twice (the loop already
    // passes it), an unknown option, a repeated option, an option without its value, a stray word,
    // an option of another command, and an unknown command.
    const QList<QStringList> refused = {
        {"charges", "--from", "13/2024", "--to", "06/2027"},
        {"charges", "--from", "07/2027", "--to", "06/2027"},
        {"charges", "--from", "01/2024", "--to", "06/2027", "--today", "01/01/2025"},
        {"charges", "--from", "01/2024", "--to", "06/2027", "--verbose", "yes"},
        {"charges", "--from", "01/2024", "--to", "06/2027", "--to", "07/2027"},
        {"charges", "--from", "01/2024", "--to"},
        {"deposits", "--month", "03/2026", "extra"},
        {"deposits", "--from", "03/2026"},
        {"nonsense"},
    };
    // The process is started here and not through dump(), because a refusal must also leave
    // standard output empty and say something on standard error.
    for (const QStringList& args : refused) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QProcess p;
        p.start(ZELVANOR_DUMP_TOOL, QStringList{DATABASE_FILE(), "--today", "15/12/2026"} + args);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 2);
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
        EXPECT_FALSE(p.readAllStandardError().trimmed().isEmpty());
    }
    EXPECT_EQ(read_file(DATABASE_FILE()), before);
}

// The overview pages' figures on a portfolio of paid, partly paid, unpaid,
// future, ended and broken contracts, read on 10/03/2026.
class OverviewDumpGolden : public DumpGolden {
protected:
    QString fixture() const override { return "overview.sql"; }
    QString today() const override { return "10/03/2026"; }
};

TEST_F(OverviewDumpGolden, DashboardFigures) { expect_golden(dump({"dashboard"}), "dashboard.jsonl"); }

TEST_F(OverviewDumpGolden, ReminderLists) { expect_golden(dump({"reminders"}), "reminders.jsonl"); }

TEST_F(OverviewDumpGolden, EmptyDatabaseGivesTheZeroState) {
    // Payments go first, then contracts, then the properties and tenants that the contracts refer
    // to, so no row is left pointing at a deleted one.
    exec("DELETE FROM payments");
    exec("DELETE FROM contracts");
    exec("DELETE FROM properties");
    exec("DELETE FROM tenants");
    const QByteArray dashboard = dump({"dashboard"});
    EXPECT_EQ(dashboard.count('\n'), 15);
    // The lines are matched in part, from the figure's name or its value on. The six month labels
    // end with the month of today(): on 10/03/2026 they run from October 2025 to March 2026.
    for (const char* line : {"\"figure\": \"outstanding_total\", \"kind\": \"dashboard\", \"value\": 0.0}",
                             "\"figure\": \"collection_rate\", \"kind\": \"dashboard\", \"value\": 0.0}",
                             "\"figure\": \"occupancy\", \"kind\": \"dashboard\", \"value\": 0.0}",
                             "\"figure\": \"overdue_items\", \"kind\": \"dashboard\", \"value\": []}",
                             "\"value\": [0.0, 0.0, 0.0, 0.0, 0.0, 0.0]}",
                             "\"value\": [\"Oct\", \"Nov\", \"Dec\", \"Jan\", \"Feb\", \"Mar\"]}"})
        EXPECT_TRUE(dashboard.contains(line)) << line;
    const QByteArray reminders = dump({"reminders"});
    EXPECT_EQ(reminders.count('\n'), 6);
    EXPECT_TRUE(reminders.contains("\"figure\": \"rent_items\", \"kind\": \"reminders\", \"value\": []}"));
    EXPECT_TRUE(reminders.contains("\"figure\": \"rent_total\", \"kind\": \"reminders\", \"value\": 0.0}"));
}

// The same portfolio with payments: the payment history and the month grid.
class PaymentDumpGolden : public DumpGolden {
protected:
    // The base SetUp() must run first: it loads the portfolio that these payments are added to.
    void SetUp() override {
        DumpGolden::SetUp();
        SQLite::Database db = get_connection();
        db.exec(read_file(QString(ZELVANOR_SOURCE_DIR) + "/tests/golden/payments.sql").toStdString());
    }
};

TEST_F(PaymentDumpGolden, PaymentHistoryNewestFirst) {
    expect_golden(dump({"payments"}), "payments.jsonl");
}

TEST_F(PaymentDumpGolden, MonthGridOfEveryContractAndOfOne) {
    expect_golden(dump({"grid", "--year", "2026"}), "grid_2026.jsonl");
    expect_golden(dump({"grid", "--year", "2027", "--contract", "2"}), "grid_2027_contract_2.jsonl");
}

TEST_F(PaymentDumpGolden, GridRefusesBadArguments) {
    dump({"grid"}, 2);
    dump({"grid", "--year", "20x6"}, 2);
    dump({"grid", "--year", "2026", "--contract", "abc"}, 2);
    // 404 is a well-formed number, so it is refused with 1, unlike the malformed values above,
    // which give 2.
    dump({"grid", "--year", "2026", "--contract", "404"}, 1);
}

// The statement of a contract and of a tenancy over the renewal chain, on
// payments that cover every kind of month: full, partial, over-paid, in
// advance, after the contract's end and under a month text that names none.
class StatementDumpGolden : public DumpGolden {
protected:
    void SetUp() override {
        DumpGolden::SetUp();
        SQLite::Database db = get_connection();
        db.exec(read_file(QString(ZELVANOR_SOURCE_DIR) + "/tests/golden/statement.sql").toStdString());
    }
};

TEST_F(StatementDumpGolden, ContractsAndTenancyOverRanges) {
    QByteArray out;
    // Increase and duty; an opening balance from two unpaid years; advance
    // and after-end months; the unreadable month listed apart.
    out += dump({"statement", "--contract", "2", "--from", "01/2026", "--to", "03/2027"});
    // The renewal chain across its seam: contract 1's last months and a
    // payment after its end beside contract 2's first month.
    out += dump({"statement", "--contract", "1", "--from", "12/2023", "--to", "05/2024", "--tenancy"});
    // The same range of contract 1 alone.
    out += dump({"statement", "--contract", "1", "--from", "12/2023", "--to", "05/2024"});
    // Pre-agreed rents, a lease from the 15th: March 2026 is not owed.
    out += dump({"statement", "--contract", "4", "--from", "01/2026", "--to", "04/2026"});
    // A range wholly before the contract's start.
    out += dump({"statement", "--contract", "3", "--from", "01/2020", "--to", "02/2020"});
    expect_golden(out, "statement.jsonl");
}

TEST_F(StatementDumpGolden, RefusesBadArgumentsAndUnknownContracts) {
    const QList<QStringList> refused = {
        {"statement"},
        {"statement", "--contract", "x", "--from", "01/2026", "--to", "03/2026"},
        {"statement", "--contract", "2", "--from", "13/2026", "--to", "03/2026"},
        {"statement", "--contract", "2", "--from", "04/2026", "--to", "03/2026"},
        {"statement", "--contract", "2", "--from", "01/2026"},
        {"statement", "--contract", "2", "--from", "01/2026", "--to", "03/2026", "--tenancy", "--tenancy"},
        {"statement", "--contract", "2", "--from", "01/2026", "--to", "03/2026", "--verbose"},
        {"statement", "--contract", "2", "--from", "01/2026", "--to"},
    };
    for (const QStringList& args : refused) {
        SCOPED_TRACE(args.join(' ').toStdString());
        EXPECT_TRUE(dump(args, 2).isEmpty());
    }
    EXPECT_TRUE(dump({"statement", "--contract", "404", "--from", "01/2026", "--to", "03/2026"}, 1).isEmpty());
}

}  // namespace

// The year-end figures of the tax return over three years of one portfolio:
// December 2025 paid in January 2026 and December 2026 paid in January 2027
// show in the cash of one year and for the months of the other.
class TaxYearDumpGolden : public DumpGolden {
protected:
    QString fixture() const override { return "tax_year.sql"; }
    QString today() const override { return "15/03/2027"; }
};

TEST_F(TaxYearDumpGolden, FiguresOfThreeYears) {
    QByteArray out;
    for (const char* year : {"2025", "2026", "2027"}) out += dump({"tax-year", "--year", year});
    expect_golden(out, "tax_year.jsonl");
}

TEST_F(TaxYearDumpGolden, WithoutTheGreekFieldsNoRegistryNumbersAreShownOrAskedFor) {
    exec("UPDATE app_settings SET setting_value = '0' WHERE setting_key = 'greek_fields_enabled'");
    const QByteArray out = dump({"tax-year", "--year", "2026"});
    EXPECT_FALSE(out.contains("atak")) << out.toStdString();
    EXPECT_FALSE(out.contains("kaek")) << out.toStdString();
    EXPECT_TRUE(out.contains("\"kind\": \"missing_tax_number\""));
}

TEST_F(TaxYearDumpGolden, RefusesAYearThatIsNotOne) {
    const QList<QStringList> refused = {
        {"tax-year"},
        {"tax-year", "--year"},
        {"tax-year", "--year", "20x6"},
        {"tax-year", "--year", "026"},
        {"tax-year", "--year", "1899"},
        {"tax-year", "--year", "10000"},
        {"tax-year", "--year", " 2026"},
        {"tax-year", "--year", "2026", "--year", "2027"},
        {"tax-year", "--from", "2026"},
    };
    for (const QStringList& args : refused) {
        SCOPED_TRACE(args.join(' ').toStdString());
        EXPECT_TRUE(dump(args, 2).isEmpty());
    }
}
