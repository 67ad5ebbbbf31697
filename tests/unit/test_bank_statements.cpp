// Bank statements: the three formats read into the same lines, matched to
// the open months of a small portfolio, recorded once and recognised when
// the same (or an overlapping) statement comes again.
#include "core/bank_statement.h"
#include "core/statement_matching.h"
#include "core/statement_recording.h"
#include "core/text_folding.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/overview_data.h"
#include "database/paths.h"
#include "database/schema.h"
#include "support/fixtures.h"
#include "support/qt_printing.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonArray>
#include <QProcess>

#include <map>
#include <ostream>

namespace {

// The path is joined from the source directory at compile time, so the fixtures are found whatever
// folder the tests are started from.
QString statement_fixture(const char* name) {
    return QDir(QStringLiteral(ZELVANOR_SOURCE_DIR "/tests/data/statements")).filePath(QLatin1String(name));
}

// Columns are picked by heading here. The account is set in the mapping because the tests expect
// the CSV to carry the same account as the OFX and camt files.
CsvMapping january_mapping() {
    CsvMapping m;
    m.name = QStringLiteral("Τράπεζα Δοκιμών");
    m.separator = QStringLiteral(";");
    m.date_column = QStringLiteral("Ημερομηνία");
    m.description_column = QStringLiteral("περιγραφη");  // headings compared without accents and case
    m.amount_column = QStringLiteral("Ποσό");
    m.currency_column = QStringLiteral("Νόμισμα");
    m.reference_column = QStringLiteral("Αιτιολογία");
    m.balance_column = QStringLiteral("Υπόλοιπο");
    m.account = QStringLiteral("GR1601101250000000012300695");
    return m;
}

// The older export: Windows-1253, tabs, credit and debit columns, by number.
CsvMapping older_mapping() {
    // No separator is set, because the test wants the tabs found from the file itself. Amounts
    // come from two columns, so a debit has to be given its minus sign by the reader: -1000 in the
    // second line.
    CsvMapping m;
    m.name = QStringLiteral("Παλιά εξαγωγή");
    m.date_column = QStringLiteral("1");
    m.description_column = QStringLiteral("2");
    m.debit_column = QStringLiteral("3");
    m.credit_column = QStringLiteral("4");
    m.skip_lines = 1;
    return m;
}

// Only CSV needs a mapping, and the file name decides which of the two. A failed read is reported
// here with its line and reason, and the caller gets a default statement instead of a dereferenced
// empty optional.
BankStatement read_fixture(const char* name, const QString& format) {
    const bool csv = format == QLatin1String("csv");
    // Wrapped in QLatin1String so that the texts are compared; == on two char pointers would
    // compare addresses.
    const bool older = QLatin1String(name) == QLatin1String("older_export_1253.csv");
    const StatementReadResult r =
        read_statement_file(statement_fixture(name), format, csv ? std::optional(older ? older_mapping() : january_mapping())
                                                       : std::nullopt);
    EXPECT_TRUE(r.ok()) << name << ": line " << r.error.line << ": " << r.error.reason.toStdString();
    return r.ok() ? *r.statement : BankStatement{};
}

// Seven contracts from the month before `today`'s, the first of them paid.
struct Portfolio7 {
    // Ids of the contracts. The expectation tables are written without a portfolio at hand, so
    // they name a contract by member pointer (&Portfolio7::makris) and the test resolves it
    // against the ids of its own database.
    qint64 papadopoulos, konstantinou, alexiou, ioannidou, makris, zafeiriou, oikonomou;
};

// Inserts the contracts in a fixed order into an empty database. The order matters: a test text
// says "#6" and expects zafeiriou, the sixth contract inserted. The equal rents of makris and
// zafeiriou are also needed, as they make a bare 700 ambiguous.
Portfolio7 make_portfolio(const QDate& today) {
    // The first of the month before today's: 15/01/2027 gives 01/12/2026, so December and January
    // are both due. The end date below is twelve months on less a day, 30/11/2027.
    const QDate start = add_months(QDate(today.year(), today.month(), 1), -1);
    const QVariantMap terms{{"start_date", date_text(start)}, {"end_date", date_text(add_months(start, 12).addDays(-1))}};
    // Adds one property, one tenant and the contract between them. The shared terms are copied
    // first, so each contract's rent goes into its own map.
    auto contract = [&](const QString& code, const QString& name, double rent, const QVariantMap& tenant_extra = {}) {
        QVariantMap fields = terms;
        fields["monthly_rent"] = rent;
        return insert_contract(insert_property(code), insert_tenant(name, tenant_extra), fields);
    };
    Portfolio7 p{};
    p.papadopoulos = contract("APT1", "Γιώργος Παπαδόπουλος", 500);
    p.konstantinou = contract("APT2", "Μαρία Κωνσταντίνου", 450);
    p.alexiou = contract("SH3", "Δημήτρης Αλεξίου", 600);
    p.ioannidou = contract("OF4", "Ελένη Ιωαννίδου", 800, {{"company_name", "Ερμής Α.Ε."}});
    p.makris = contract("P5", "Νίκος Μακρής", 700);
    p.zafeiriou = contract("P6", "Κώστας Ζαφειρίου", 700);
    p.oikonomou = contract("APT7", "Χρήστος Οικονόμου", 350);
    // Pays the first month of papadopoulos, so that a payment of 500 has to land on the second
    // month, 01/2027, and not on 12/2026.
    insert_payment(p.papadopoulos, month_text(start), 500);
    return p;
}

// A fixed day instead of the system clock: the statement files hold dates of January 2027, and the
// expected months are counted from here.
const QDate TODAY(2027, 1, 15);

// Every test starts from the same portfolio in its own database. match() proposes and
// record_certain() stores, so calling them in turn plays the loading of one statement after
// another.
class BankStatementTest : public DataStoreTest {
protected:
    void SetUp() override {
        // The base class has to go first: it prepares the data folder and the tables that
        // make_portfolio inserts into.
        DataStoreTest::SetUp();
        p_ = make_portfolio(TODAY);
    }
    // Reads the portfolio and the match history afresh on each call, so payments recorded between
    // two calls change the next proposals.
    std::vector<LineProposal> match(const BankStatement& s) {
        SQLite::Database db = get_connection();
        const OverviewData data = load_overview_data(db);
        MatchSettings settings;
        settings.today = TODAY;
        return match_statement(s, data, load_match_history(db), settings);
    }
    // Stands in for a user who accepts just the certain proposals. Each fingerprint is handed on
    // unchanged from the proposal, since it is what identifies the line when it comes again. With
    // nothing certain, an empty list is recorded.
    RecordResult record_certain(const std::vector<LineProposal>& proposals, const QString& name) {
        std::vector<AcceptedLine> accepted;
        for (const LineProposal& p : proposals)
            if (p.outcome == MatchOutcome::Certain) accepted.push_back({p.line, p.fingerprint, p.contract_id, p.months});
        SQLite::Database db = get_connection();
        return record_statement_lines(db, accepted, name);
    }
    Portfolio7 p_{};
};

// Writes each share as month=amount with two decimals, such as "12/2026=450.00", so a whole split
// can be compared, and printed on failure, as one list.
QStringList months_of(const LineProposal& p) {
    QStringList m;
    for (const MonthShare& s : p.months) m << s.month + "=" + QString::number(s.amount, 'f', 2);
    return m;
}

// Tests for one reason among possibly several; their order and the presence of others do not
// matter.
bool has_reason(const LineProposal& p, MatchReason r) {
    return std::find(p.reasons.begin(), p.reasons.end(), r) != p.reasons.end();
}

// What one statement line must become. The amount is not an input but a check that the line at
// this position is the one meant.
struct Expected {
    double amount;
    MatchOutcome outcome;
    qint64 Portfolio7::*contract;  // nullptr: none
    QStringList months;
    MatchReason must;  // a reason the proposal carries
};

// The same eight lines in every format: what each must become.
std::vector<Expected> january_expected() {
    using O = MatchOutcome;
    using R = MatchReason;
    // The order is that of the lines in the files, because the test pairs them by index. 900 is
    // two rents of 450 and splits over December and January; 200 is part of the 600 rent. The last
    // 500 equals a rent but is in another currency, so it must be skipped.
    return {
        {500, O::Certain, &Portfolio7::papadopoulos, {"01/2027=500.00"}, R::AmountExact},
        {900, O::Certain, &Portfolio7::konstantinou, {"12/2026=450.00", "01/2027=450.00"}, R::AmountMonths},
        {200, O::Likely, &Portfolio7::alexiou, {"12/2026=200.00"}, R::AmountPartial},
        {800, O::Certain, &Portfolio7::ioannidou, {"12/2026=800.00"}, R::CompanyName},
        // Two tenants owe 700 and nothing else tells them apart.
        {700, O::Possible, nullptr, {"12/2026=700.00"}, R::AmountShared},
        {350, O::Certain, &Portfolio7::oikonomou, {"12/2026=350.00"}, R::AmountExact},
        {-1000, O::Skipped, nullptr, {}, R::Debit},
        {500, O::Skipped, nullptr, {}, R::OtherCurrency},
    };
}

TEST_F(BankStatementTest, EveryFormatReadsTheSameLinesAndMatchesThemAlike) {
    // The three files hold the same transfers, so one table of expectations serves them all, and
    // the trace names the file in which a check failed.
    for (const auto& [name, format] : std::vector<std::pair<const char*, QString>>{
             {"january.csv", "csv"}, {"january.ofx", "ofx"}, {"january_camt053.xml", "camt"}}) {
        SCOPED_TRACE(name);
        const BankStatement s = read_fixture(name, format);
        EXPECT_EQ(s.format, format);
        EXPECT_EQ(s.account, QStringLiteral("GR1601101250000000012300695"));
        ASSERT_EQ(s.lines.size(), 8u);  // camt: the pending entry is left out
        EXPECT_EQ(s.lines.front().date, QDate(2027, 1, 2));
        const std::vector<Expected> want = january_expected();
        const std::vector<LineProposal> got = match(s);
        // Relies on match() giving one proposal per line, in the order of the lines.
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "line " << i + 1 << " -> " << got[i].contract_id << " "
                                            << months_of(got[i]).join(",").toStdString());
            EXPECT_EQ(got[i].line.amount, want[i].amount);
            EXPECT_EQ(outcome_code(got[i].outcome), outcome_code(want[i].outcome));
            // A null member pointer must not be applied to p_, so rows without a contract skip
            // this check.
            if (want[i].contract) {
                EXPECT_EQ(got[i].contract_id, p_.*want[i].contract);
            }
            // Both tenants owe 700, so the test accepts either of them as the one proposed and
            // insists just on the uncertain outcome.
            if (want[i].outcome == MatchOutcome::Possible) {
                EXPECT_TRUE(got[i].contract_id == p_.makris || got[i].contract_id == p_.zafeiriou);
            }
            EXPECT_EQ(months_of(got[i]), want[i].months);
            EXPECT_TRUE(has_reason(got[i], want[i].must)) << reason_code(want[i].must).toStdString();
        }
    }
}

// Checks by position what each reader takes from its format. Index 0 is the plain 500 transfer, 3
// the company's rent, 6 the debit and 7 the line in another currency.
TEST_F(BankStatementTest, FieldsOfEachFormat) {
    const BankStatement csv = read_fixture("january.csv", "csv");
    EXPECT_EQ(csv.lines[0].line, 6);  // the file's line, below the bank's heading lines
    EXPECT_EQ(csv.lines[0].reference, "TRF-0001");
    EXPECT_EQ(csv.lines[6].amount, -1000.0);  // "-1.000,00" with a decimal comma
    EXPECT_EQ(csv.lines[7].currency, "USD");

    const BankStatement camt = read_fixture("january_camt053.xml", "camt");
    EXPECT_EQ(camt.lines[0].debtor_name, "ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΙΩΡΓΟΣ");
    EXPECT_EQ(camt.lines[0].debtor_iban, "GR9601720140005014059586011");
    EXPECT_EQ(camt.lines[0].text, "ENOIKIO IANOUARIOU");
    EXPECT_EQ(camt.lines[3].reference, "RF18OF4RENT");  // the structured reference first
    EXPECT_EQ(camt.lines[0].reference, "C0001");        // else the bank's own
    EXPECT_EQ(camt.lines[6].amount, -1000.0);
    EXPECT_EQ(camt.lines[7].currency, "USD");

    const BankStatement ofx = read_fixture("january.ofx", "ofx");
    EXPECT_EQ(ofx.lines[0].reference, "F0001");
    EXPECT_EQ(ofx.lines[0].text, "PAPADOPOULOS GIORGOS ENOIKIO IANOUARIOU");
    EXPECT_EQ(ofx.lines[7].currency, "XXX");  // in a foreign currency the file does not name

    // camt.054, with the older status form, no account currency.
    const BankStatement notification = read_fixture("notification_camt054.xml", "camt");
    // An assertion that stops the test, because the next lines index into the list; the same goes
    // for the older export below.
    ASSERT_EQ(notification.lines.size(), 2u);
    EXPECT_EQ(notification.lines[1].amount, 900.0);
    EXPECT_EQ(notification.lines[1].currency, "EUR");

    // Windows-1253, tabs found from the file, credit and debit columns, d/m/yy.
    const BankStatement older = read_fixture("older_export_1253.csv", "csv");
    ASSERT_EQ(older.lines.size(), 3u);
    EXPECT_EQ(older.lines[0].text, "ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΙΩΡΓΟΣ ΕΝΟΙΚΙΟ");
    EXPECT_EQ(older.lines[0].date, QDate(2027, 1, 2));
    EXPECT_EQ(older.lines[1].amount, -1000.0);
    EXPECT_EQ(older.lines[2].amount, 1350.5);
    const std::vector<LineProposal> got = match(older);
    EXPECT_EQ(got[0].outcome, MatchOutcome::Certain);
    EXPECT_EQ(got[1].outcome, MatchOutcome::Skipped);
    // 1350.50 is three months and fifty cents: a person looks at it.
    EXPECT_EQ(got[2].outcome, MatchOutcome::Likely);
    // 3 x 450 = 1350 leaves 0.50 over. The tenant is still found, but the odd remainder keeps the
    // line from being certain.
    EXPECT_EQ(got[2].contract_id, p_.konstantinou);
    EXPECT_TRUE(has_reason(got[2], MatchReason::AmountSpread));
}

// Records the camt statement, checks the stored payments, then loads it again whole, in part, and
// once by force. The fingerprint must hold the line back each time.
TEST_F(BankStatementTest, RecordedOnceAndKnownAgainInAnOverlappingStatement) {
    const BankStatement s = read_fixture("january_camt053.xml", "camt");
    const RecordResult first = record_certain(match(s), "january_camt053.xml");
    // The certain lines are 500, 900, 800 and 350. The 900 covers two months, so they make 1 + 2 +
    // 1 + 1 = 5 payments.
    EXPECT_EQ(first.lines, 4);
    EXPECT_EQ(first.payments, 5);  // the two-month line is two payments
    {
        SQLite::Database db = get_connection();
        // The month is text in the form MM/YYYY, so ORDER BY sorts by its characters: "01/2027"
        // comes before "12/2026", and the January row is expected first.
        SQLite::Statement q(db,
                            "SELECT payment_month, payment_date, amount, payment_method, reference_number, notes, "
                            "payment_type FROM payments WHERE contract_id = ? ORDER BY payment_month");
        // qint64 and int64_t can be different types of the same width; the cast picks the binding
        // overload without ambiguity.
        q.bind(1, static_cast<int64_t>(p_.konstantinou));
        QStringList rows;
        while (q.executeStep()) {
            QStringList cells;
            for (int i = 0; i < 7; ++i) cells << column_text(q.getColumn(i));
            rows << cells.join("|");
        }
        // Built with the program's own function, so the test pins that the note belongs to this
        // file and line, not how it is worded. The expected payment date is that of the statement
        // line, 03/01/2027, not TODAY.
        const QString note = statement_payment_note("january_camt053.xml", s.lines[1].line);
        EXPECT_EQ(rows, QStringList({"01/2027|03/01/2027|450.0|bank_transfer|C0002|" + note + "|rent",
                                     "12/2026|03/01/2027|450.0|bank_transfer|C0002|" + note + "|rent"}));
    }
    // Loaded again: the recorded lines say so and nothing is offered twice.
    const std::vector<LineProposal> again = match(s);
    int recorded = 0;
    for (const LineProposal& p : again) {
        // The other four lines stay likely, possible or skipped, so nothing is left that would be
        // recorded unasked.
        EXPECT_NE(p.outcome, MatchOutcome::Certain);
        if (p.outcome == MatchOutcome::Recorded) ++recorded;
    }
    EXPECT_EQ(recorded, 4);
    // A recorded line still names the contract it was paid to, here that of the 900 transfer.
    EXPECT_EQ(again[1].contract_id, p_.konstantinou);
    EXPECT_EQ(record_certain(again, "again").lines, 0);

    // An overlapping statement: the notification of the first days holds two
    // of the same lines (same account, date, amount, reference, text).
    const std::vector<LineProposal> overlap = match(read_fixture("notification_camt054.xml", "camt"));
    EXPECT_EQ(overlap[0].outcome, MatchOutcome::Recorded);
    EXPECT_EQ(overlap[1].outcome, MatchOutcome::Recorded);

    // Recording a line already kept leaves it alone, even when asked to.
    std::vector<AcceptedLine> twice = {{s.lines[0], statement_fingerprints(s)[0], p_.papadopoulos, {{"02/2027", 500}}}};
    SQLite::Database db = get_connection();
    // The request names 02/2027, a month not paid yet. No payment may result all the same, which
    // shows that the known fingerprint stops it and not the state of the month.
    const RecordResult r = record_statement_lines(db, twice, "x");
    EXPECT_EQ(r.already, 1);
    EXPECT_EQ(r.payments, 0);
}

// Two rounds of the ambiguous 700: the first is settled by hand, the second has to be settled by
// what the first one left in the history.
TEST_F(BankStatementTest, ADebtorIbanOfAConfirmedMatchNamesTheTenantNextTime) {
    // The 700 line has no name; the user gives it to Makris. Next month the
    // same IBAN pays 700 again with no text at all.
    BankStatement s;
    s.account = "GR1601101250000000012300695";
    StatementLine l;
    l.line = 1, l.date = QDate(2027, 1, 5), l.amount = 700, l.text = "KATATHESI", l.debtor_iban = "GR0000000000000000000000777";
    s.lines = {l};
    std::vector<LineProposal> first = match(s);
    // Without this the test would prove nothing: a line that is certain from the start needs no
    // learned IBAN.
    ASSERT_NE(first[0].outcome, MatchOutcome::Certain);
    {
        SQLite::Database db = get_connection();
        record_statement_lines(db, {{l, first[0].fingerprint, p_.makris, {{"12/2026", 700}}}}, "first");
    }
    // A new date and line number and no text make this a different transfer, with the IBAN as its
    // one link to the earlier one.
    l.date = QDate(2027, 1, 6), l.text.clear(), l.line = 2;
    // The statement holds its own copy of the line, so the changes reach it only by assigning
    // again.
    s.lines = {l};
    const std::vector<LineProposal> next = match(s);
    EXPECT_EQ(next[0].outcome, MatchOutcome::Certain);
    EXPECT_EQ(next[0].contract_id, p_.makris);
    EXPECT_TRUE(has_reason(next[0], MatchReason::DebtorIban));
    // December was paid by the confirmed match, so the next 700 falls on January.
    EXPECT_EQ(months_of(next[0]), QStringList{"01/2027=700.00"});
}

// Each case is a statement of a single line, matched against the untouched portfolio; nothing is
// recorded, so the cases do not affect one another.
TEST_F(BankStatementTest, ReferencesAndCodesInTheText) {
    struct Case {
        const char* text;
        double amount;
        qint64 Portfolio7::*contract;
        MatchOutcome outcome;
        MatchReason reason;
    };
    // The code is found although written "SH 3" for SH3. The 700 rows would be ambiguous by
    // amount, so the id or the name has to decide. 650 is short of the 700 rent, which holds even
    // a named tenant at likely.
    const Case cases[] = {
        // The property code with the exact rent of its only contract.
        {"ENOIKIO SH 3", 600, &Portfolio7::alexiou, MatchOutcome::Certain, MatchReason::PropertyCode},
        // "#" and the contract's id, in Greek letters around it.
        {"Συμβόλαιο #6 Ιανουάριος", 700, &Portfolio7::zafeiriou, MatchOutcome::Certain, MatchReason::ContractId},
        // The tenant's name, Greek, no accents, upper case, and the shared amount.
        {"ΖΑΦΕΙΡΙΟΥ ΚΩΣΤΑΣ", 700, &Portfolio7::zafeiriou, MatchOutcome::Certain, MatchReason::TenantName},
        // A name with the wrong amount: likely, never certain.
        {"MAKRIS NIKOS", 650, &Portfolio7::makris, MatchOutcome::Likely, MatchReason::AmountPartial},
        // An amount nobody owes and no name: nothing.
        {"ΚΑΤΑΘΕΣΗ", 123.45, nullptr, MatchOutcome::None, MatchReason::Debit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BankStatement s;
        StatementLine l;
        l.line = 1, l.date = QDate(2027, 1, 5), l.amount = c.amount, l.text = c.text;
        s.lines = {l};
        const LineProposal p = match(s)[0];
        EXPECT_EQ(outcome_code(p.outcome), outcome_code(c.outcome));
        // The reason is checked only along with a contract, so the one in the last row is just a
        // filler.
        if (c.contract) {
            EXPECT_EQ(p.contract_id, p_.*c.contract);
            EXPECT_TRUE(has_reason(p, c.reason)) << reason_code(c.reason).toStdString();
        } else {
            EXPECT_EQ(p.contract_id, 0);
        }
    }
}

TEST(StatementText, DatesAmountsAndFolding) {
    struct DateCase { const char* text; const char* order; QDate want; };
    // The order decides "01/05/2027", which is 5 January under "mdy". Forms that start with a
    // four-digit year are read year first even under "dmy", and a time after the date is dropped.
    // An impossible day such as 31/02 must give an invalid QDate, not roll over into March.
    for (const DateCase& c : {DateCase{"05/01/2027", "dmy", {2027, 1, 5}}, DateCase{"5.1.27", "dmy", {2027, 1, 5}},
                              DateCase{"01/05/2027", "mdy", {2027, 1, 5}}, DateCase{"2027-01-05", "dmy", {2027, 1, 5}},
                              DateCase{"20270105", "dmy", {2027, 1, 5}}, DateCase{"05-01-2027 13:45", "dmy", {2027, 1, 5}},
                              DateCase{"31/02/2027", "dmy", {}}, DateCase{"σήμερα", "dmy", {}}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_statement_date(c.text, c.order), c.want);
    }
    struct AmountCase { const char* text; char mark; std::optional<double> want; };
    // The optional keeps "unreadable" apart from an amount. A minus in front, a minus behind and
    // brackets all mean negative, so "(25,10)" is -25.1. Currency signs and grouping spaces are
    // ignored, but "12,3,4" has two decimal marks and is refused.
    for (const AmountCase& c : {AmountCase{"1.234,56", ',', 1234.56}, AmountCase{"1,234.56", '.', 1234.56},
                                AmountCase{"-1.000,00", ',', -1000.0}, AmountCase{"1.000,00-", ',', -1000.0},
                                AmountCase{"(25,10)", ',', -25.1}, AmountCase{"EUR 500,00", ',', 500.0},
                                AmountCase{"500,00 €", ',', 500.0}, AmountCase{"1 200,5", ',', 1200.5},
                                AmountCase{"0,1", ',', 0.1}, AmountCase{"12,3,4", ',', std::nullopt},
                                AmountCase{"abc", ',', std::nullopt}, AmountCase{"", ',', std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_statement_amount(c.text, QLatin1Char(c.mark)), c.want);
    }
    // Folding drops accents and punctuation, joins double spaces and turns the final sigma into
    // the ordinary one, so upper and lower case spellings end up equal.
    EXPECT_EQ(fold_text("Παπαδόπουλος  Γιώργος,"), "παπαδοπουλοσ γιωργοσ");
    EXPECT_EQ(latin_text("ΚΩΝΣΤΑΝΤΙΝΟΥ"), "konstantinou");
    for (const auto& [a, b] : std::vector<std::pair<const char*, const char*>>{
             {"Γιώργος", "giorgos"}, {"Γιώργος", "yiorgos"}, {"Χρήστος", "hristos"}, {"Οικονόμου", "ikonomou"}}) {
        SCOPED_TRACE(a);
        // One Greek name can be written in Latin letters in several ways; the sound key has to be
        // the same for all of them, as for "giorgos" and "yiorgos".
        EXPECT_EQ(sound_key(latin_text(a)), sound_key(latin_text(b)));
    }
}

TEST(StatementText, UnreadableFilesSayWhereAndWhy) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.csv");
    // The file is closed, and so fully written, when the lambda returns and before the reader
    // opens it. A failed assertion in here leaves the lambda, not the test.
    auto write = [&](const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    CsvMapping m = january_mapping();
    write("Ημερομηνία;Περιγραφή;Ποσό;Νόμισμα;Αιτιολογία;Υπόλοιπο\n02/01/2027;A;500,00;EUR;R;1\n03/01/2027;B;πεντακόσια;EUR;R;1\n");
    StatementReadResult r = read_statement_file(path, "csv", m);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error.line, 3);
    EXPECT_TRUE(r.error.reason.contains("πεντακόσια"));

    write("Date;Text;Amount\n02/01/2027;A;500\n");
    r = read_statement_file(path, "csv", m);
    ASSERT_FALSE(r.ok());
    // The headings are not those of the mapping, and the reason must name the column that was
    // looked for.
    EXPECT_TRUE(r.error.reason.contains("Ημερομηνία"));

    // The XML breaks off with its elements still open; half a statement must be an error, not a
    // short list of lines.
    write("<?xml version=\"1.0\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\"><BkToCstmrStmt><Stmt>");
    EXPECT_FALSE(read_statement_file(path, "camt", std::nullopt).ok());
    write("not an ofx file at all");
    EXPECT_FALSE(read_statement_file(path, "ofx", std::nullopt).ok());
    EXPECT_FALSE(read_statement_file(dir.filePath("missing.xml"), "camt", std::nullopt).ok());
}

TEST_F(BankStatementTest, MappingsAreKeptUnderTheirName) {
    SQLite::Database db = get_connection();
    CsvMapping m = january_mapping();
    save_statement_mapping(db, m);
    // Changes one field so that the second save differs from the first; otherwise replacing could
    // not be told from ignoring.
    m.decimal_mark = ".";
    save_statement_mapping(db, m);  // the same name replaces
    EXPECT_EQ(statement_mapping_names(db), QStringList{m.name});
    const std::optional<CsvMapping> back = load_statement_mapping(db, m.name);
    ASSERT_TRUE(back);
    // Comparing the JSON covers all the fields that it holds in one check.
    EXPECT_EQ(mapping_to_json(*back), mapping_to_json(m));
    // A name made of SQL text is looked up like any other name and finds nothing.
    EXPECT_FALSE(load_statement_mapping(db, "'; DROP TABLE payments; --"));
}

// An older file has none of the statement tables: reading the history works
// on it as it is, and the start-up step adds them without touching the rest.
class OldFileTest : public DataStoreTest {
protected:
    // Leaves the data folder without tables, so the test can lay out the older file itself.
    bool create_schema() const override { return false; }
};

TEST_F(OldFileTest, StartUpAddsTheStatementTablesToAnOlderFile) {
    exec("CREATE TABLE payments (id INTEGER PRIMARY KEY AUTOINCREMENT, contract_id INTEGER NOT NULL,"
         " payment_date TEXT NOT NULL, amount REAL NOT NULL, payment_month TEXT, payment_method TEXT,"
         " reference_number TEXT, notes TEXT, created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)");
    exec("INSERT INTO payments (contract_id, payment_date, amount, payment_month, reference_number)"
         " VALUES (1, '05/01/2026', 400, '01/2026', 'RF55ABC123')");
    {
        // This connection is closed at the end of the block, before create_database() alters the
        // file.
        SQLite::Database db = get_connection();
        EXPECT_FALSE(table_exists(db, "statement_fingerprints"));
        const MatchHistory history = load_match_history(db);
        EXPECT_TRUE(history.recorded_fingerprints.isEmpty());
        // The reference of the payment already in the file is part of the history, even though no
        // statement was ever recorded there.
        ASSERT_EQ(history.payment_references.size(), 1u);
        EXPECT_TRUE(statement_mapping_names(db).isEmpty());
    }
    create_database();
    create_database();  // twice: nothing changes the second time
    SQLite::Database db = get_connection();
    EXPECT_TRUE(table_exists(db, "statement_fingerprints"));
    EXPECT_TRUE(table_exists(db, "statement_mappings"));
    SQLite::Statement q(db, "SELECT COUNT(*) FROM payments");
    q.executeStep();
    // The one payment inserted above has survived both runs of the start-up step.
    EXPECT_EQ(q.getColumn(0).getInt(), 1);
}

// The headless command: one JSON line per statement line and a summary;
// nothing written without --apply, only "certain" lines with it. It runs
// on the system's clock, so the portfolio here is laid out around today.
class MatchCommandTest : public DataStoreTest {
protected:
    // What one call of the tool left behind: exit code, standard output read as one JSON object
    // per line, and standard error as text.
    struct Run {
        int code;
        QList<QJsonObject> lines;
        QString err;
    };
    // Starts the real program as a separate process, so the tests share nothing with it but the
    // database file and the arguments.
    Run run(const QStringList& args) {
        QProcess p;
        p.start(ZELVANOR_IO_TOOL, QStringList{"match"} + args);
        EXPECT_TRUE(p.waitForFinished(30000));
        Run r{p.exitCode(), {}, QString::fromUtf8(p.readAllStandardError())};
        // Output that ends in a newline splits into a last empty piece, which is skipped. A line
        // that is not JSON would still count, as an empty object.
        for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
            if (!line.trimmed().isEmpty()) r.lines << QJsonDocument::fromJson(line).object();
        return r;
    }
    int payments() {
        SQLite::Database db = get_connection();
        SQLite::Statement q(db, "SELECT COUNT(*) FROM payments");
        q.executeStep();
        return q.getColumn(0).getInt();
    }
};

// Runs the tool dry, with --apply, and with --apply again on one database, counting the payments
// after each run.
TEST_F(MatchCommandTest, PrintsEachLineAndRecordsOnlyCertainOnesWithApply) {
    const QDate today = QDate::currentDate();
    const Portfolio7 p = make_portfolio(today);
    const QString db_file = DATABASE_FILE();
    const QString camt = statement_fixture("january_camt053.xml");
    const int before = payments();

    Run dry = run({db_file, camt});
    ASSERT_EQ(dry.code, 0) << dry.err.toStdString();
    // Eight statement lines and the summary, which comes last at index 8.
    ASSERT_EQ(dry.lines.size(), 9);
    const QJsonObject first = dry.lines[0];
    // QJsonObject returns its keys in alphabetical order, so the list does not show the order in
    // which the tool prints them.
    EXPECT_EQ(first.keys(), QStringList({"amount", "contract_id", "date", "line", "months", "outcome", "reasons", "text"}));
    EXPECT_EQ(first["date"].toString(), "02/01/2027");
    EXPECT_EQ(first["amount"].toDouble(), 500.0);
    EXPECT_EQ(first["outcome"].toString(), "certain");
    EXPECT_EQ(first["contract_id"].toInteger(), p.papadopoulos);
    // The month before today's is already paid for this contract, so the 500 goes to the current
    // month.
    EXPECT_EQ(first["months"].toArray().first().toString(), month_text(today));
    EXPECT_TRUE(dry.lines[6]["contract_id"].isNull());
    EXPECT_EQ(dry.lines[6]["outcome"].toString(), "skipped");
    EXPECT_EQ(dry.lines[8]["summary"].toObject()["certain"].toInt(), 4);
    EXPECT_EQ(payments(), before);

    Run applied = run({db_file, camt, "--format", "camt", "--apply"});
    ASSERT_EQ(applied.code, 0) << applied.err.toStdString();
    ASSERT_EQ(applied.lines.size(), 9);
    // A line written in this very run is printed as recorded, not as certain.
    EXPECT_EQ(applied.lines[0]["outcome"].toString(), "recorded");
    EXPECT_EQ(applied.lines[2]["outcome"].toString(), "likely");  // the partial payment waits for a person
    EXPECT_EQ(payments(), before + 5);

    Run again = run({db_file, camt, "--apply"});
    ASSERT_EQ(again.code, 0);
    ASSERT_EQ(again.lines.size(), 9);
    EXPECT_EQ(again.lines[0]["outcome"].toString(), "recorded");
    EXPECT_EQ(again.lines[8]["summary"].toObject()["recorded"].toInt(), 4);
    // "recorded" counts the lines that are known, "recorded_now" those written by this run; a
    // repeated run has four of the first and none of the second.
    EXPECT_EQ(again.lines[8]["summary"].toObject()["recorded_now"].toInt(), 0);
    EXPECT_EQ(payments(), before + 5);

    // A CSV with the mapping stored under its name.
    {
        SQLite::Database db = get_connection();
        // Stored here and read by the tool under its name; the block closes the connection before
        // the tool starts.
        save_statement_mapping(db, january_mapping());
    }
    Run csv = run({db_file, statement_fixture("january.csv"), "--mapping", january_mapping().name});
    ASSERT_EQ(csv.code, 0) << csv.err.toStdString();
    ASSERT_EQ(csv.lines.size(), 9);
    EXPECT_EQ(csv.lines[0]["line"].toInt(), 6);
    // The same transfer in another format is another line (its text and
    // reference differ); the months it would pay are paid by now, so it is
    // no longer certain.
    EXPECT_EQ(csv.lines[1]["outcome"].toString(), "likely");
    EXPECT_EQ(csv.lines[8]["summary"].toObject()["lines"].toInt(), 8);
}

// Each case must exit with 2, explain itself on standard error, print nothing on standard output
// and leave the payments alone.
TEST_F(MatchCommandTest, BadArgumentsAndUnreadableFilesExitTwoWithTheReason) {
    make_portfolio(QDate::currentDate());
    const QString db_file = DATABASE_FILE();
    QTemporaryDir dir;
    QFile broken(dir.filePath("broken.xml"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<?xml version=\"1.0\"?>\n<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\">\n<Stmt><Ntry>\n");
    // Closed by hand, so the content is on disk before the other process reads it.
    broken.close();
    // The second field is a piece of the expected message, enough to tell one refusal from another
    // without fixing its wording.
    struct Case { QStringList args; const char* says; };
    const Case cases[] = {
        {{db_file}, "usage"},
        {{db_file, statement_fixture("january.ofx"), "--format", "qif"}, "--format"},
        {{db_file, statement_fixture("january.ofx"), "--format"}, "needs a value"},
        {{db_file, statement_fixture("january.ofx"), "--today"}, "unknown option"},
        {{db_file, dir.filePath("missing.ofx")}, "no such file"},
        {{db_file, statement_fixture("january.csv")}, "--mapping"},
        {{db_file, statement_fixture("january.csv"), "--mapping", "nobody"}, "nobody"},
        {{db_file, broken.fileName()}, "line "},
        {{statement_fixture("january.csv"), statement_fixture("january.ofx")}, "line 0"},  // not a database
    };
    const int before = payments();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Run r = run(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << r.err.toStdString();
        EXPECT_TRUE(r.lines.isEmpty());
    }
    EXPECT_EQ(payments(), before);
}

}  // namespace
