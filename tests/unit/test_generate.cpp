// Generated portfolios: the same arguments give the same bytes, the dated
// cases that the dashboard, reminders and notices need are always there, bad
// input is refused without leaving anything behind, and the result holds the
// variety of stored values that real databases hold.
#include "database/connection.h"
#include "database/dates.h"
#include "database/paths.h"
#include "database/schema.h"
#include "generate/portfolio_generator.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QByteArray read_generated(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString generate_into(const QString& folder, quint64 seed, int contracts, const QDate& today = QDate(2026, 12, 15)) {
    GenerateOptions options;
    options.out_file = QDir(folder).filePath("portfolio.db");
    options.seed = seed;
    options.contracts = contracts;
    options.today = today;
    generate_portfolio(options);
    return options.out_file;
}

struct ToolRun {
    int exit_code = -1;
    QString error;
    QString output;
};

ToolRun run_tool(const QStringList& args) {
    QProcess p;
    p.start(ZELVANOR_GENERATE_TOOL, args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError()), QString::fromUtf8(p.readAllStandardOutput())};
}

qint64 count(SQLite::Database& db, const QString& sql, const QString& bound = QString()) {
    SQLite::Statement q(db, sql.toStdString());
    if (!bound.isNull()) q.bind(1, bound.toStdString());
    return q.executeStep() ? q.getColumn(0).getInt64() : -1;
}

TEST(GeneratedPortfolio, SameArgumentsGiveTheSameBytesAndOtherArgumentsDoNot) {
    QTemporaryDir a, b, c, d, e;
    const QByteArray first = read_generated(generate_into(a.path(), 5, 150));
    ASSERT_GT(first.size(), 0);
    EXPECT_EQ(read_generated(generate_into(b.path(), 5, 150)), first);
    // The tool reads its arguments into the same options.
    const QString by_tool = QDir(e.path()).filePath("tool.db");
    const ToolRun run = run_tool({by_tool, "--seed", "5", "--contracts", "150", "--today", "15/12/2026"});
    ASSERT_EQ(run.exit_code, 0) << run.error.toStdString();
    EXPECT_EQ(read_generated(by_tool), first);
    EXPECT_NE(read_generated(generate_into(c.path(), 6, 150)), first);
    EXPECT_NE(read_generated(generate_into(d.path(), 5, 150, QDate(2026, 12, 16))), first);
}

// Each pinned case relative to today, for several todays (a month end, a
// leap day): the expiry notices, the reminders and the dashboard always
// have a contract that ends or starts on these days, even in a small
// portfolio.
TEST(GeneratedPortfolio, PinnedDateCasesArePresentForAnyToday) {
    struct Pinned {
        const char* table;
        const char* column;
        int days_from_today;
    };
    const std::vector<Pinned> pinned = {
        {"contracts", "end_date", 0},    {"contracts", "end_date", -1},   {"contracts", "end_date", 30},
        {"contracts", "end_date", 31},   {"contracts", "end_date", 60},   {"contracts", "end_date", 61},
        {"contracts", "start_date", 0},  {"contracts", "start_date", 7},  {"contracts", "start_date", 90},
        // an energy certificate inside the notice period, and one just expired
        {"properties", "energy_certificate_expiry_date", 20},
        {"properties", "energy_certificate_expiry_date", -10}};
    for (const QDate& today : {QDate(2026, 12, 15), QDate(2028, 2, 29), QDate(2027, 1, 31)}) {
        QTemporaryDir dir;
        use_database_file(generate_into(dir.path(), 3, 40, today), true);
        SQLite::Database db = get_connection();
        for (const Pinned& p : pinned) {
            const QString date = date_text(today.addDays(p.days_from_today));
            EXPECT_GE(count(db, QString("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(p.table, p.column), date), 1)
                << p.table << "." << p.column << " " << date.toStdString() << " (today " << date_text(today).toStdString() << ")";
        }
    }
}

TEST(GeneratedPortfolio, BadInputIsRefusedWithExitCodeTwoAndNothingLeftBehind) {
    QTemporaryDir dir;
    const QString existing = QDir(dir.path()).filePath("existing.db");
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept as it is");
    }
    const QString not_a_folder = QDir(dir.path()).filePath("plain_file");
    {
        QFile f(not_a_folder);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString fresh = QDir(dir.path()).filePath("new.db");
    struct Case {
        QStringList args;
        QString message;
    };
    std::vector<Case> cases = {
        {{fresh, "--seed", "1", "--contracts", "0"}, "at least 1"},
        {{fresh, "--seed", "1", "--contracts", "-3"}, "at least 1"},
        {{fresh, "--seed", "1", "--contracts", "many"}, "--contracts"},
        {{fresh, "--contracts", "5"}, "--seed"},
        {{fresh, "--seed", "1", "--contracts", "5", "--today", "31/02/2026"}, "--today"},
        {{existing, "--seed", "1", "--contracts", "5"}, "already exists"},
        {{QDir(not_a_folder).filePath("x.db"), "--seed", "1", "--contracts", "5"}, "does not exist"},
        {{QDir(dir.path()).filePath("missing/x.db"), "--seed", "1", "--contracts", "5"}, "does not exist"},
    };
#ifdef Q_OS_LINUX
    // A folder that exists but where nobody, not even root, may create a file.
    cases.push_back({{"/proc/zelvanor_generated.db", "--seed", "1", "--contracts", "5"}, "cannot write"});
#endif
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const Case& c : cases) {
        const ToolRun run = run_tool(c.args);
        EXPECT_EQ(run.exit_code, GENERATE_BAD_INPUT_EXIT) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.error.contains(c.message)) << run.error.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before)
            << c.args.join(' ').toStdString();
    }
    EXPECT_FALSE(QFile::exists("/proc/zelvanor_generated.db"));
    EXPECT_EQ(read_generated(existing), QByteArray("kept as it is"));

    // With --force the existing file is replaced, and only the database remains.
    const ToolRun forced = run_tool({existing, "--seed", "1", "--contracts", "5", "--force"});
    EXPECT_EQ(forced.exit_code, 0) << forced.error.toStdString();
    EXPECT_TRUE(read_generated(existing).startsWith("SQLite format 3"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
}

// The thousand-contract portfolio that the benchmarks use: its size, and the
// variety of stored values that the pages and computations must cope with.
TEST(GeneratedPortfolio, ThousandContractsHoldTheVarietyOfRealData) {
    QTemporaryDir dir;
    use_database_file(generate_into(dir.path(), 1, 1000), true);
    SQLite::Database db = get_connection();
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM contracts"), 1000);
    EXPECT_NEAR(count(db, "SELECT COUNT(*) FROM properties"), 750, 5);
    EXPECT_NEAR(count(db, "SELECT COUNT(*) FROM tenants"), 650, 5);
    EXPECT_NEAR(count(db, "SELECT COUNT(*) FROM payments"), 60000, 10000);

    // Every query counts rows that must exist.
    const QStringList present = {
        // every property type and status
        "SELECT COUNT(DISTINCT property_type) = 8 FROM properties",
        "SELECT COUNT(DISTINCT status) = 5 FROM properties",
        "SELECT COUNT(*) FROM properties WHERE atak_code <> '' AND kaek_code <> ''",
        "SELECT COUNT(*) FROM properties WHERE code GLOB '*[Α-Ω]*'",
        "SELECT COUNT(*) FROM properties WHERE code GLOB '[A-Z]*'",
        "SELECT COUNT(*) FROM properties WHERE address GLOB '*[A-Za-z]*'",
        "SELECT COUNT(*) FROM properties WHERE energy_certificate_expiry_date <> ''",
        // companies, with a contact name and with an empty full name
        "SELECT COUNT(*) FROM tenants WHERE company_name <> '' AND full_name = ''",
        "SELECT COUNT(*) FROM tenants WHERE company_name <> '' AND full_name <> ''",
        // renewals: the same property and tenant more than once
        "SELECT COUNT(*) FROM (SELECT 1 FROM contracts GROUP BY property_id, tenant_id HAVING COUNT(*) = 3)",
        // every increase type in both stored forms, values 0 and negative
        "SELECT COUNT(DISTINCT increase_type) = 6 FROM contracts WHERE increase_type IN "
        "('none', 'percentage', 'fixed', 'fixed_amount', 'fixed_schedule', 'scheduled')",
        "SELECT COUNT(*) FROM contracts WHERE increase_type = 'percentage' AND increase_value = 0",
        "SELECT COUNT(*) FROM contracts WHERE increase_type IN ('fixed', 'fixed_amount') AND increase_value < 0",
        "SELECT COUNT(DISTINCT increase_frequency_months) = 6 FROM contracts WHERE increase_frequency_months IN "
        "(12, 6, 3, 1, 24, 0)",
        "SELECT COUNT(*) FROM contracts WHERE increase_frequency_months IS NULL",
        "SELECT COUNT(*) FROM contracts WHERE first_increase_date IS NULL",
        "SELECT COUNT(*) FROM contracts WHERE first_increase_date = ''",
        "SELECT COUNT(*) FROM contracts WHERE first_increase_date GLOB '[0-9]/[0-9]/[0-9][0-9][0-9][0-9]'",
        // the duty on and off at each rate; deposits by months and by amount
        "SELECT COUNT(*) = 6 FROM (SELECT DISTINCT digital_duty_enabled, digital_duty_rate FROM contracts "
        "WHERE digital_duty_rate IN (0, 3.6, 5))",
        "SELECT COUNT(DISTINCT deposit_months) = 5 FROM contracts WHERE deposit_months IN (0, 1, 2, 0.5, 1.5)",
        "SELECT COUNT(*) FROM contracts WHERE deposit_months = 0 AND deposit > 0",
        // pre-agreed yearly rents, with a year missing now and then
        "SELECT COUNT(*) FROM contract_rent_periods",
        "SELECT COUNT(*) FROM (SELECT contract_id FROM contract_rent_periods GROUP BY contract_id "
        "HAVING MAX(period_number) > COUNT(*))",
        // the odd stored texts of older databases
        "SELECT COUNT(*) FROM contracts WHERE start_date = ''",
        "SELECT COUNT(*) FROM contracts WHERE start_date = '31/02/2024'",
        "SELECT COUNT(*) FROM contracts WHERE start_date GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'",
        "SELECT COUNT(*) FROM contracts WHERE start_date GLOB '[0-9][0-9].[0-9][0-9].[0-9][0-9][0-9][0-9]'",
        "SELECT COUNT(*) FROM contracts WHERE start_date GLOB '[0-9]/*' OR start_date GLOB '*/[0-9]/*'",
        "SELECT COUNT(*) FROM contracts WHERE end_date = ''",
        "SELECT COUNT(*) FROM contracts WHERE end_date <> '' AND end_date NOT GLOB '*[0-9]/[0-9]*'",
        "SELECT COUNT(*) FROM payments WHERE payment_month GLOB '[1-9]/[0-9][0-9][0-9][0-9]'",
        // payments: splits, deposit uses, every method
        "SELECT COUNT(*) FROM (SELECT 1 FROM payments GROUP BY contract_id, payment_month HAVING COUNT(*) = 3)",
        "SELECT COUNT(*) FROM payments WHERE payment_type = 'deposit'",
        "SELECT COUNT(DISTINCT payment_method) = 6 FROM payments",
        // expenses of every category, bank links, the owner
        "SELECT COUNT(DISTINCT category) = 7 FROM expenses",
        "SELECT COUNT(*) BETWEEN 2 AND 3 FROM bank_links",
        "SELECT COUNT(*) = 3 FROM app_settings WHERE setting_key LIKE 'owner_%' AND setting_value <> ''",
    };
    for (const QString& sql : present) EXPECT_GT(count(db, sql), 0) << sql.toStdString();

    // Payments for months outside their contract: before the start and
    // after the end (contracts with readable dates only).
    qint64 before_start = 0, after_end = 0;
    SQLite::Statement q(db,
        "SELECT c.start_date, c.end_date, p.payment_month FROM payments p JOIN contracts c ON c.id = p.contract_id");
    while (q.executeStep()) {
        const QDate start = parse_stored_date(column_text(q.getColumn(0)));
        const QDate end = parse_stored_date(column_text(q.getColumn(1)));
        const QDate month = parse_month(column_text(q.getColumn(2)));
        ASSERT_TRUE(month.isValid());
        EXPECT_LE(month, QDate(2026, 12, 1));
        if (start.isValid() && month < QDate(start.year(), start.month(), 1)) ++before_start;
        if (end.isValid() && month > QDate(end.year(), end.month(), 1)) ++after_end;
    }
    EXPECT_GT(before_start, 0);
    EXPECT_GT(after_end, 0);
}

// The program's own start-up on a generated file changes nothing but the
// settings' time stamps, and the dump tool reads it without a failure.
class GeneratedPortfolioOpens : public DataStoreTest {};

TEST_F(GeneratedPortfolioOpens, StartUpKeepsItAndTheDumpToolReadsIt) {
    const QString file = generate_into(data_dir(), 2, 40);
    auto snapshot = [&] {
        SQLite::Database db = get_connection();
        QString text;
        for (const char* table : {"properties", "tenants", "contracts", "contract_rent_periods", "payments",
                                  "expenses", "bank_links"}) {
            SQLite::Statement q(db, QString("SELECT * FROM %1 ORDER BY id").arg(table).toStdString());
            while (q.executeStep())
                for (int i = 0; i < q.getColumnCount(); ++i) text += column_text(q.getColumn(i)) + "|";
        }
        SQLite::Statement settings(db, "SELECT setting_key, setting_value FROM app_settings ORDER BY setting_key");
        while (settings.executeStep()) text += column_text(settings.getColumn(0)) + column_text(settings.getColumn(1));
        return text;
    };
    const QString before = snapshot();
    create_database();
    ensure_database();
    ensure_company_name_column();
    EXPECT_EQ(snapshot(), before);

    const qint64 contracts = 40;
    for (const QStringList& view : {QStringList{"charges", "--from", "01/2020", "--to", "12/2027"},
                                    QStringList{"deposits", "--month", "12/2026"}}) {
        QProcess p;
        p.start(ZELVANOR_DUMP_TOOL, QStringList{file, "--today", "15/12/2026"} + view);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const qint64 lines = p.readAllStandardOutput().count('\n');
        EXPECT_EQ(lines, view.front() == "charges" ? contracts * 96 : contracts) << view.front().toStdString();
    }
}

}  // namespace
