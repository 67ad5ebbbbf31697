// The contracts page driven as a user would: the form with its checks in both
// languages, the increase types, the pre-agreed years, saving and loading,
// the list with its colours and search, attached files, extension, deletion.
#include "app/desktop_services.h"
#include "app/dialogs.h"
#include "app/table_look.h"
#include "app/table_view.h"
#include "core/translation.h"
#include "database/money.h"
#include "core/widgets/code_combo.h"
#include "core/widgets/date_entry.h"
#include "database/charges.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/paths.h"
#include "database/schema.h"
#include "database/settings.h"
#include "languages/language.h"
#include "screens/contracts_page.h"
#include "support/fixtures.h"
#include "support/test_support.h"

#include <QScrollArea>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// Fixture that drives a whole contracts page. open() builds the page, child() and its shortcuts
// reach widgets by object name, and scalar() and count() read back what a save wrote through a
// connection of their own. Answers to dialogs are queued in DialogScript before the step that asks
// for them, and message_texts() tells afterwards what the user would have seen.
class ContractsPageTest : public DataStoreTest {
public:  // the table-driven cases reach the helpers through a reference
    void SetUp() override {
        DataStoreTest::SetUp();
        // Every test here runs on 15/06/2025. The status colours of the list and the months still
        // to come in the rent schedule depend on this day, so moving it changes the expected
        // values of those tests.
        set_clock(QDateTime(QDate(2025, 6, 15), QTime(10, 0)));
    }
    // The page goes first, while the data store and the scripted dialogs still exist. The language
    // outlives a test, and many tests expect Greek texts without choosing a language, so it is set
    // back to Greek here.
    void TearDown() override {
        area_.reset();
        set_language("el");
        DataStoreTest::TearDown();
    }

    // Each call replaces the page: the assignment deletes the previous area with all its widgets,
    // so pointers obtained from child() before it must not be used again. The area is not shown,
    // and a page that was not found comes back as null after a recorded failure.
    ContractsPage* open() {
        area_ = std::make_unique<QWidget>();
        area_->resize(1200, 800);
        show_contracts(area_.get());
        page_ = area_->findChild<ContractsPage*>();
        EXPECT_NE(page_, nullptr);
        return page_;
    }
    // The lookup matches both the object name and the class T, so a right name with a wrong class
    // fails too. A function that returns a value cannot use ASSERT, so a miss records the failure
    // with the name and still hands null to the caller.
    template <class T>
    T* child(const char* name) const {
        T* widget = area_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* entry(const char* name) const { return child<QLineEdit>(name); }
    DateEntry* date(const char* name) const { return child<DateEntry>(name); }
    // Takes the code kept in the item's data, such as "fixed_amount", not the stored form "fixed"
    // nor the shown words. Changing the index raises the combo's signals, so the page reacts as to
    // a user's choice. An unknown code gives index -1 and empties the choice.
    void set_type(const QString& code) {
        auto* combo = child<QComboBox>("increase_type_combo");
        combo->setCurrentIndex(combo->findData(code));
    }

    // A complete new contract in the form: property, tenant, 01/01/2025 to
    // 31/12/2026, rent 600.
    void fill_basic(qint64 property_id, qint64 tenant_id) {
        // Only these five fields are written; the rest keep what the form holds. The expected
        // results therefore rely on a form that is new or was cleared by a successful save.
        page_->choose_property(property_id);
        page_->choose_tenant(tenant_id);
        date("start_date")->setText("01/01/2025");
        date("end_date")->setText("31/12/2026");
        entry("rent_entry")->setText("600");
    }

    // Gives the first column of the first row, read through a new connection, so only committed
    // data is seen. Without a row the result is an invalid QVariant, which turns into 0 or an
    // empty string; a check against those values does not prove that a row exists.
    QVariant scalar(const QString& sql, const QVariantList& parameters = {}) const {
        SQLite::Database db = get_connection();
        SQLite::Statement q(db, sql.toStdString());
        // SQLite numbers its parameters from 1, the list from 0.
        for (int i = 0; i < parameters.size(); ++i) bind_variant(q, i + 1, parameters[i]);
        if (!q.executeStep()) return {};
        return column_variant(q.getColumn(0));
    }
    qint64 count(const QString& sql, const QVariantList& parameters = {}) const {
        return scalar(sql, parameters).toLongLong();
    }

    // Makes the parent folders and overwrites a file already there, which lets a test restore a
    // file that an earlier round deleted. The data reaches the disk when the QFile closes at the
    // end of the function.
    QString write_file(const QString& relative, const QByteArray& data = "data") const {
        const QString path = QDir(data_dir()).filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return path;
    }

    // A clean script that stays active after its queued answers are used up.
    static void restart_dialogs() {
        // Run just before the step under test, so that message_texts() lists the messages of that
        // step alone. Answers for the step are pushed after this call.
        DialogScript::reset();
        DialogScript::set_active(true);
    }

    // Title and text are joined into one string per dialog, so a single comparison checks the
    // number, order and wording of the messages. Questions answered with yes or no are listed too,
    // not only notices.
    QStringList message_texts() const {
        QStringList texts;
        for (const DialogRecord& record : DialogScript::messages()) texts << record.title + " | " + record.text;
        return texts;
    }

    // Both are in place before SetUp() runs and stay until after TearDown(), so they cover the
    // building and the deletion of the page as well.
    ScopedDialogScript dialogs_;
    ScopedRecordingDesktop desktop_;
    // Owns the page and its widgets; page_ only points into it and is renewed by open().
    std::unique_ptr<QWidget> area_;
    ContractsPage* page_ = nullptr;
};

// The tables and the folder are removed first, so finding them afterwards shows that opening the
// page made them. The choices are then checked for order, text and id.
TEST_F(ContractsPageTest, OpeningRunsTheSchemaStepAndReadsTheChoices) {
    exec("DROP TABLE IF EXISTS contract_files");
    exec("DROP TABLE IF EXISTS contract_rent_periods");
    QDir(QDir(data_dir()).filePath("contracts_files")).removeRecursively();
    const qint64 p1 = insert_property("A1");
    // The empty address checks that the label leaves a missing part out: this property shows id,
    // code and type, while A1 below shows id, code, address and type.
    const qint64 p2 = insert_property("B2", {{"property_type", "shop"}, {"address", ""}});
    const qint64 t1 = insert_tenant("Ζωή", {{"company_name", "Ζ ΕΠΕ"}});
    const qint64 t2 = insert_tenant("Άννα");
    // Inserted last yet expected first, so neither the order of insertion nor a Greek-first order
    // would pass.
    const qint64 t3 = insert_tenant("Anna");

    open();
    {
        SQLite::Database db = get_connection();
        EXPECT_TRUE(table_exists(db, "contract_files"));
        EXPECT_TRUE(table_exists(db, "contract_rent_periods"));
    }
    EXPECT_TRUE(QFileInfo(QDir(data_dir()).filePath("contracts_files")).isDir());

    // Properties newest first, tenants in plain character order; every item
    // carries its id.
    auto* properties = child<QComboBox>("property_combo");
    ASSERT_EQ(properties->count(), 2);
    EXPECT_EQ(properties->itemText(0), QString("%1 - B2 - Κατάστημα").arg(p2));
    EXPECT_EQ(properties->itemData(0).toLongLong(), p2);
    EXPECT_EQ(properties->itemText(1), QString("%1 - A1 - Οδός A1 - Διαμέρισμα").arg(p1));
    auto* tenants = child<QComboBox>("tenant_combo");
    ASSERT_EQ(tenants->count(), 3);
    // Code point order: Latin "Anna", then "Άννα" (U+0386), then "Ζωή" (U+0396).
    EXPECT_EQ(tenants->itemData(0).toLongLong(), t3);
    EXPECT_EQ(tenants->itemData(1).toLongLong(), t2);
    EXPECT_EQ(tenants->itemData(2).toLongLong(), t1);
    EXPECT_EQ(tenants->itemText(2), QString("%1 - Ζωή - Ζ ΕΠΕ").arg(t1));
    // New mode, both drop-downs empty.
    EXPECT_EQ(properties->currentIndex(), -1);
    EXPECT_EQ(tenants->currentIndex(), -1);
    // The area is never shown here, so isVisible() would be false for every widget.
    // isVisibleTo(page_) tells whether the button would appear once the page does.
    EXPECT_FALSE(child<QPushButton>("delete_button")->isVisibleTo(page_));
}

// One contract is typed and saved per language, and every stored column is compared. The typed
// texts are untidy on purpose: spaces around a date, a currency sign after the rent, and empty
// fields that have a default.
TEST_F(ContractsPageTest, SavesTheTypedValuesInEitherLanguage) {
    const struct {
        const char* language;
        const char* property_type_shown;
        const char* success;
    } rows[] = {
        {"el", "Διαμέρισμα", "Επιτυχία | Το συμφωνητικό αποθηκεύτηκε."},
        {"en", "Apartment", "Success | The contract was saved."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.language);
        // Leaves the new contract as the only row, so the SELECT below needs no WHERE. Properties
        // and tenants of the first round stay, which is why the property is looked up by its id
        // rather than by position.
        exec("DELETE FROM contracts");
        restart_dialogs();
        set_language(row.language);
        const qint64 property = insert_property(QString("P-") + row.language);
        const qint64 tenant = insert_tenant("Νίκος");
        open();
        auto* properties = child<QComboBox>("property_combo");
        const int index = properties->findData(property);
        ASSERT_GE(index, 0);
        EXPECT_TRUE(properties->itemText(index).endsWith(row.property_type_shown));
        properties->setCurrentIndex(index);  // the id is taken from the item, whatever it shows
        page_->choose_tenant(tenant);
        // Stored as "1/3/2025": the outer spaces go, but day and month are not padded to two
        // digits.
        date("start_date")->setText(" 1/3/2025 ");
        date("end_date")->setText("28/02/2028");
        // With both separators present the last one marks the decimals, so the point groups
        // thousands and the value is 1234.50. The trailing space and the euro sign are ignored.
        QTest::keyClicks(entry("rent_entry"), "1.234,50 ");
        entry("rent_entry")->insert("€");  // not on the test's simulated keyboard
        entry("deposit_months_entry")->setText("2");
        // An empty deposit paid is read as 0 and an empty duty rate as 3.6, as the stored columns
        // below show. An empty rent is refused instead; see the checks test.
        entry("deposit_paid_entry")->clear();
        entry("duty_rate_entry")->clear();
        child<QCheckBox>("duty_check")->setChecked(true);
        child<QCheckBox>("deposit_adjusts_check")->setChecked(true);
        child<QPlainTextEdit>("notes_edit")->setPlainText("  κλειδιά στον θυρωρό \n");
        // The preview: 1234.50 x 3.6 % = 44.442 -> 44.44, in the Greek style with €.
        EXPECT_EQ(child<QLabel>("duty_amount_label")->text(), "44,44 €");
        // The total is the rent plus the rounded duty: 1234.50 + 44.44 = 1278.94.
        EXPECT_EQ(child<QLabel>("duty_total_label")->text(), "1.278,94 €");

        ASSERT_TRUE(page_->save_contract());
        EXPECT_EQ(message_texts(), QStringList{row.success});
        SQLite::Database db = get_connection();
        SQLite::Statement q(db,
            "SELECT property_id, tenant_id, start_date, end_date, monthly_rent, deposit, deposit_months, "
            "deposit_paid, deposit_adjusts_with_rent, digital_duty_enabled, digital_duty_rate, increase_type, "
            "increase_value, increase_frequency_months, first_increase_date, notes, attachment_path FROM contracts");
        ASSERT_TRUE(q.executeStep());
        EXPECT_EQ(q.getColumn(0).getInt64(), property);
        EXPECT_EQ(q.getColumn(1).getInt64(), tenant);
        EXPECT_EQ(column_text(q.getColumn(2)), "1/3/2025");
        EXPECT_EQ(column_text(q.getColumn(3)), "28/02/2028");
        EXPECT_DOUBLE_EQ(q.getColumn(4).getDouble(), 1234.5);
        // The deposit column holds the amount paid, here 0, not the required two months' rent of
        // 2469.00.
        EXPECT_DOUBLE_EQ(q.getColumn(5).getDouble(), 0.0);
        EXPECT_DOUBLE_EQ(q.getColumn(6).getDouble(), 2.0);
        EXPECT_DOUBLE_EQ(q.getColumn(7).getDouble(), 0.0);
        EXPECT_EQ(q.getColumn(8).getInt(), 1);
        EXPECT_EQ(q.getColumn(9).getInt(), 1);
        EXPECT_DOUBLE_EQ(q.getColumn(10).getDouble(), 3.6);
        // With no increase chosen the other increase columns still get values: 0 for the increase,
        // 12 months for the frequency and an empty first date.
        EXPECT_EQ(column_text(q.getColumn(11)), "none");
        EXPECT_DOUBLE_EQ(q.getColumn(12).getDouble(), 0.0);
        EXPECT_EQ(q.getColumn(13).getInt(), 12);
        EXPECT_EQ(column_text(q.getColumn(14)), "");
        EXPECT_EQ(column_text(q.getColumn(15)), "κλειδιά στον θυρωρό");
        EXPECT_EQ(column_text(q.getColumn(16)), "");
        // Cleared back into new mode, with the new contract listed.
        EXPECT_FALSE(page_->selected_contract_id());
        EXPECT_EQ(entry("rent_entry")->text(), "");
        // A new form starts with one month of deposit, so the 2 typed above goes back to 1 rather
        // than to an empty field.
        EXPECT_EQ(entry("deposit_months_entry")->text(), "1");
        EXPECT_EQ(page_->listed_contract_ids().size(), 1);
    }
}

// Each row opens a new page, fills in a valid contract and then spoils it. Exactly one message may
// appear, nothing may be stored, and the form must stay as typed so that the user can correct it.
TEST_F(ContractsPageTest, ChecksStopAtTheFirstFailureAndKeepTheForm) {
    const qint64 property = insert_property("A1");
    const qint64 tenant = insert_tenant("Νίκος");
    using Change = std::function<void(ContractsPageTest&)>;
    // The change runs on the filled form. The expected text is title and message in the form
    // message_texts() gives, in the language of the row.
    const struct {
        const char* language;
        Change change;
        const char* expected;
    } rows[] = {
        {"el", [](ContractsPageTest& t) { t.child<QComboBox>("property_combo")->setCurrentIndex(-1); },
         "Ακίνητο | Επίλεξε ακίνητο."},
        {"en", [](ContractsPageTest& t) { t.child<QComboBox>("tenant_combo")->setCurrentIndex(-1); },
         "Tenant | Select a tenant."},
        {"el", [](ContractsPageTest& t) { t.date("end_date")->setText("1/1/2025"); },
         "Ημερομηνίες | Η ημερομηνία λήξης πρέπει να είναι μετά την έναρξη."},
        {"en", [](ContractsPageTest& t) { t.date("end_date")->setText("01/01/2025"); },
         "Dates | The end date must be after the start date."},
        {"en", [](ContractsPageTest& t) { t.date("start_date")->setText("2025-01-01"); },
         "Dates | Dates must use DD/MM/YYYY format."},
        {"el", [](ContractsPageTest& t) { t.entry("deposit_months_entry")->setText("1,5"); },
         "Ποσά | Το ενοίκιο, οι μήνες εγγύησης, η καταβληθείσα εγγύηση και το ποσοστό τέλους πρέπει να είναι "
         "αριθμοί."},
        {"en", [](ContractsPageTest& t) { t.entry("rent_entry")->clear(); },
         "Amounts | Rent, deposit months, deposit paid and duty rate must be numeric."},
        {"en", [](ContractsPageTest& t) { t.entry("deposit_paid_entry")->setText("-10"); },
         "Amounts | Check the amounts."},
        {"en",
         [](ContractsPageTest& t) {
             // A percent sign makes the value unreadable as a number, so the message is the one
             // about numeric input, not the one about positive values.
             t.set_type("percentage");
             t.entry("increase_value_entry")->setText("3%");
         },
         "Increase | The increase value and frequency must be numeric."},
        {"el",
         [](ContractsPageTest& t) {
             // Both fields are readable numbers here, but a frequency of 0 is not positive, so the
             // second of the two increase messages is due.
             t.set_type("fixed_amount");
             t.entry("increase_value_entry")->setText("20");
             t.entry("frequency_entry")->setText("0");
         },
         "Αύξηση | Η τιμή αύξησης και η συχνότητα πρέπει να είναι θετικά."},
        {"en",
         [](ContractsPageTest& t) {
             // Value and frequency are valid, so the check goes on to the date. Choosing the
             // percentage type has already suggested a date, which the impossible month 13
             // replaces.
             t.set_type("percentage");
             t.entry("increase_value_entry")->setText("3");
             t.date("first_increase_date")->setText("31/13/2025");
         },
         "Increase | The first increase date must use DD/MM/YYYY format."},
        {"en", [](ContractsPageTest& t) { t.set_type("scheduled"); },
         "Pre-agreed amounts | Add at least one annual amount."},
        {"el",
         [](ContractsPageTest& t) {
             // One cent above the rent of 600. Adding the year is accepted; the first year is
             // compared with the rent only when the contract is saved.
             t.set_type("scheduled");
             t.entry("year_rent_entry")->setText("600,01");
             t.page_->add_year();
         },
         "Πρώτο έτος | Το ποσό του 1ου έτους πρέπει να είναι ίδιο με το αρχικό ενοίκιο."},
        {"en",
         [](ContractsPageTest& t) {
             // The same cent typed with a point and shown in English, so both separators lead to
             // the same comparison.
             t.set_type("scheduled");
             t.entry("year_rent_entry")->setText("600.01");
             t.page_->add_year();
         },
         "First year | The first-year amount must equal the initial rent."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.expected);
        set_language(row.language);
        open();
        fill_basic(property, tenant);
        row.change(*this);
        // Noted after the change, because the form must keep the spoiled values rather than the
        // valid ones filled in before.
        const QString rent_before = entry("rent_entry")->text();
        const QString title_before = child<QLabel>("form_title")->text();
        restart_dialogs();
        EXPECT_FALSE(page_->save_contract());
        EXPECT_EQ(message_texts(), QStringList{QString::fromUtf8(row.expected)});
        EXPECT_EQ(count("SELECT COUNT(*) FROM contracts"), 0);
        EXPECT_EQ(entry("rent_entry")->text(), rent_before);
        EXPECT_EQ(child<QLabel>("form_title")->text(), title_before);
    }
}

// Values just inside the limits that the checks test crosses, followed by one just outside, on the
// same page.
TEST_F(ContractsPageTest, AcceptedEdgeValues) {
    const qint64 property = insert_property("A1");
    const qint64 tenant = insert_tenant("Νίκος");
    open();
    // Deposit months 1,0 are one month; an initial rent of 600.005 matches a
    // first year of 600 (600.01 does not: see the refused values).
    fill_basic(property, tenant);
    entry("rent_entry")->setText("600.005");
    entry("deposit_months_entry")->setText("1,0");
    set_type("scheduled");
    entry("year_rent_entry")->setText("600");
    page_->add_year();
    ASSERT_TRUE(page_->save_contract());
    EXPECT_EQ(count("SELECT deposit_months FROM contracts"), 1);
    // The form's code "scheduled" is written to the database as "fixed_schedule".
    EXPECT_EQ(scalar("SELECT increase_type FROM contracts").toString(), "fixed_schedule");
    EXPECT_EQ(count("SELECT COUNT(*) FROM contract_rent_periods"), 1);
    // The half cent of 600.005 is not stored.
    EXPECT_EQ(scalar("SELECT monthly_rent FROM contracts").toDouble(), 600.0);

    // The successful save cleared the form along with its list of years, so the year added below
    // is again the first.
    restart_dialogs();
    fill_basic(property, tenant);
    entry("rent_entry")->setText("600.01");
    set_type("scheduled");
    entry("year_rent_entry")->setText("600");
    page_->add_year();
    EXPECT_FALSE(page_->save_contract());
    EXPECT_EQ(message_texts(), QStringList{"Πρώτο έτος | Το ποσό του 1ου έτους πρέπει να είναι ίδιο με το αρχικό ενοίκιο."});
    EXPECT_EQ(count("SELECT COUNT(*) FROM contracts"), 1);
}

// Covers the path of an amount from typed text through the preview label to the stored value. A
// lone point or comma marks decimals; when both kinds occur, the last one does. What the preview
// shows, rounded to the cent, is what the save writes.
TEST_F(ContractsPageTest, MoneyFieldsReadALoneSeparatorAsTheDecimalsShowWhatTheyReadAndAreStoredToTheCent) {
    const qint64 property = insert_property("A1");
    const qint64 tenant = insert_tenant("Νίκος");
    open();
    fill_basic(property, tenant);
    // Unlike the payments page, "1.200" here is one euro twenty, and the
    // preview says so before anything is saved.
    const struct {
        const char *typed, *shown;
    } previews[] = {
        {"1.200", "= 1,20 €"},  {"1,234", "= 1,23 €"},  {"1,234.50", "= 1.234,50 €"}, {"1.234,50 €", "= 1.234,50 €"},
        {"850,5", "= 850,50 €"}, {"1e5", "Λάθος ποσό"}, {"", ""},
    };
    // The cases include a number in exponent form, which is refused with a message in the label,
    // and an empty field, which shows nothing at all.
    for (const auto& p : previews) {
        entry("rent_entry")->setText(QString::fromUtf8(p.typed));
        EXPECT_EQ(child<QLabel>("rent_entry_preview")->text(), QString::fromUtf8(p.shown)) << p.typed;
    }
    // The first agreed year below is typed as the same 1,234, so rent and first year both become
    // 1.23 and the first-year check lets the save through.
    entry("rent_entry")->setText("1,234 €");  // a rent of 1.234, kept as 1.23
    EXPECT_EQ(child<QLabel>("rent_entry_preview")->text(), "= 1,23 €");
    entry("deposit_months_entry")->setText("2");
    entry("deposit_paid_entry")->setText("2.400,004");
    EXPECT_EQ(child<QLabel>("deposit_paid_entry_preview")->text(), "= 2.400,00 €");
    entry("duty_rate_entry")->setText("3,600");  // a rate: three and six tenths
    set_type("scheduled");
    // Read as 1.234 and 1260.5049 and stored as 1.23 and 1260.5. The second text has both
    // separators, so its point groups thousands.
    for (const char* year : {"1,234", "1.260,5049"}) {
        entry("year_rent_entry")->setText(year);
        page_->add_year();
    }
    // This text is left in the field without being added as a year, and it does not stop the save
    // below.
    entry("year_rent_entry")->setText("1,2e3");
    EXPECT_EQ(child<QLabel>("year_rent_entry_preview")->text(), "Λάθος ποσό");
    restart_dialogs();
    ASSERT_TRUE(page_->save_contract()) << message_texts().join("\n").toStdString();
    // Joined in SQL so that one comparison covers four columns. SQLite writes a real with its
    // decimal part, hence 2400.0, and the deposit column repeats the amount paid.
    EXPECT_EQ(scalar("SELECT monthly_rent || '|' || deposit_paid || '|' || deposit || '|' || digital_duty_rate FROM "
                     "contracts")
                  .toString(),
              "1.23|2400.0|2400.0|3.6");
    EXPECT_EQ(scalar("SELECT group_concat(monthly_rent, ',') FROM (SELECT * FROM contract_rent_periods ORDER BY "
                     "period_number)")
                  .toString(),
              "1.23,1260.5");

    // A fixed increase is money and shows its preview; a percentage is not.
    set_type("fixed_amount");
    entry("increase_value_entry")->setText("1.000");
    EXPECT_FALSE(child<QLabel>("increase_value_entry_preview")->isHidden());
    EXPECT_EQ(child<QLabel>("increase_value_entry_preview")->text(), "= 1,00 €");
    entry("increase_value_entry")->setText("1,234.5");
    EXPECT_EQ(child<QLabel>("increase_value_entry_preview")->text(), "= 1.234,50 €");
    set_type("percentage");
    EXPECT_TRUE(child<QLabel>("increase_value_entry_preview")->isHidden());
}

// Loads amounts with three decimals and saves them without an edit. The texts the form puts into
// its own fields must be read back as the same amounts, apart from rounding to the cent.
TEST_F(ContractsPageTest, OldAmountsOfThreeDecimalsLoadAndSaveAsThemselves) {
    // Older versions kept typed decimals: a rent of 600.126 must not come
    // back from the form as six hundred thousand.
    const qint64 id = insert_contract(insert_property("A1"), insert_tenant("Νίκος"),
                                      {{"start_date", "01/01/2025"}, {"end_date", "31/12/2026"}, {"monthly_rent", 600.126},
                                       {"deposit_months", 1}, {"deposit_paid", 600.126}, {"increase_type", "fixed"},
                                       {"increase_value", 20.125}, {"increase_frequency_months", 12}});
    open();
    ASSERT_TRUE(page_->load_contract(id));
    // Written with a fourth decimal: three digits after a single point look like a thousands
    // group, four do not.
    EXPECT_EQ(entry("rent_entry")->text(), "600.1260");
    EXPECT_EQ(child<QLabel>("rent_entry_preview")->text(), "= 600,13 €");
    EXPECT_EQ(entry("increase_value_entry")->text(), "20.1250");
    restart_dialogs();
    ASSERT_TRUE(page_->save_contract()) << message_texts().join("\n").toStdString();
    // 20.125 lies exactly halfway between two cents and is also exact in binary. It is stored as
    // 20.12, the even neighbour; rounding halves up would give 20.13. The amount 600.126 is no
    // such tie and becomes 600.13.
    EXPECT_EQ(scalar("SELECT monthly_rent || '|' || deposit_paid || '|' || increase_value FROM contracts").toString(),
              "600.13|600.13|20.12");
}

// A type can be stored under two names, such as "fixed" and "fixed_amount". Loading turns both
// into one code for the combo, and saving writes a single form back, so a contract stored as
// "scheduled" ends up as "fixed_schedule".
TEST_F(ContractsPageTest, IncreaseTypesLoadFromBothStoredFormsAndSaveInThePageForm) {
    const qint64 property = insert_property("A1");
    const qint64 tenant = insert_tenant("Νίκος");
    const struct {
        const char* stored;
        const char* code;
        const char* written;
        bool increase_box;
        bool schedule_box;
    } cases[] = {
        {"fixed", "fixed_amount", "fixed", true, false},
        {"fixed_amount", "fixed_amount", "fixed", true, false},
        {"fixed_schedule", "scheduled", "fixed_schedule", false, true},
        {"scheduled", "scheduled", "fixed_schedule", false, true},
        {"percentage", "percentage", "percentage", true, false},
        {"none", "none", "none", false, false},
    };
    // Keyed by contract id, since the list and the loops below do not follow the order of the
    // cases.
    QHash<qint64, const char*> written;
    QHash<qint64, QString> codes;
    for (const auto& c : cases) {
        const qint64 id = insert_contract(property, tenant,
                                          {{"increase_type", c.stored}, {"increase_value", 20.0},
                                           {"increase_frequency_months", 6}, {"first_increase_date", "01/03/2025"}});
        // Every contract gets a stored year, also those whose type does not use one. The count
        // after each save checks that the year is neither lost nor doubled when the type is not a
        // schedule.
        insert_rent_period(id, 1, "01/03/2024", "28/02/2025", 500.0);
        written.insert(id, c.written);
        codes.insert(id, c.code);
    }
    open();
    // Both forms of a type are described alike in the list.
    auto* table = child<DataTable>("contracts_table");
    QHash<QString, QString> descriptions;
    for (int i = 0; i < table->topLevelItemCount(); ++i) {
        const qint64 id = DataTable::row_data(table->topLevelItem(i)).toLongLong();
        const QString shown = table->topLevelItem(i)->text(6);
        // The first contract met with a code sets the text, and a second one with the same code
        // must show the same words. Fixed amounts and schedules each occur twice, once per stored
        // form.
        if (descriptions.contains(codes[id])) {
            EXPECT_EQ(shown, descriptions[codes[id]]);
        }
        descriptions.insert(codes[id], shown);
    }
    EXPECT_EQ(descriptions["fixed_amount"], "Σταθερό ποσό 20.00 €");
    EXPECT_EQ(descriptions["scheduled"], "Προσυμφωνημένα ποσά");
    EXPECT_EQ(descriptions["percentage"], "Ποσοστό 20.00%");

    for (auto it = codes.begin(); it != codes.end(); ++it) {
        const qint64 id = it.key();
        SCOPED_TRACE(id);
        ASSERT_TRUE(page_->load_contract(id));
        EXPECT_EQ(combo_code(child<QComboBox>("increase_type_combo")), it.value());
        // Value, frequency and first date belong to the two types that repeat. A schedule shows
        // its list of years instead, and "none" shows neither box.
        const bool periodic = it.value() == "percentage" || it.value() == "fixed_amount";
        EXPECT_EQ(child<QWidget>("increase_box")->isVisibleTo(page_), periodic);
        EXPECT_EQ(child<QWidget>("schedule_box")->isVisibleTo(page_), it.value() == "scheduled");
        // Stored values as stored: reals with their decimal part, integers without.
        EXPECT_EQ(entry("rent_entry")->text(), "500.0");
        EXPECT_EQ(entry("increase_value_entry")->text(), "20.0");
        EXPECT_EQ(entry("frequency_entry")->text(), "6");
        EXPECT_EQ(page_->rent_periods().size(), 1);
        EXPECT_EQ(child<QLabel>("form_title")->text(), QString("Επεξεργασία συμφωνητικού #%1").arg(id));
        EXPECT_EQ(child<QPushButton>("save_button")->text(), "Ενημέρωση συμφωνητικού");
        ASSERT_TRUE(page_->save_contract());
        EXPECT_EQ(scalar("SELECT increase_type FROM contracts WHERE id = ?", {id}).toString(), written[id]);
        EXPECT_EQ(count("SELECT COUNT(*) FROM contract_rent_periods WHERE contract_id = ?", {id}), 1);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM contracts"), 6);  // updated, never inserted
    // The last save left the form in new mode. An id that does not exist is answered with false,
    // and no contract becomes selected.
    EXPECT_FALSE(page_->load_contract(9999));
    EXPECT_FALSE(page_->selected_contract_id());
}

// The suggested first increase is one year after the start. From 29/02/2024 that day does not
// exist in 2025, so 28/02/2025 is taken. Only the percentage type fills the field at once; a fixed
// amount gets the same date when it is saved.
TEST_F(ContractsPageTest, PercentageSuggestsTheFirstIncreaseFixedAmountDoesNot) {
    const qint64 property = insert_property("A1");
    const qint64 tenant = insert_tenant("Νίκος");
    open();
    fill_basic(property, tenant);
    date("start_date")->setText("29/02/2024");
    // The fixed amount is tried first, while the date is still empty. After the percentage type
    // has filled it, the test could no longer tell who wrote the date.
    set_type("fixed_amount");
    EXPECT_EQ(date("first_increase_date")->text(), "");
    EXPECT_EQ(child<QLabel>("increase_value_caption")->text(), "Σταθερή αύξηση (€)");
    set_type("percentage");
    EXPECT_EQ(date("first_increase_date")->text(), "28/02/2025");
    EXPECT_EQ(child<QLabel>("increase_value_caption")->text(), "Ποσοστό αύξησης (%)");
    // A date already there is kept.
    date("first_increase_date")->setText("01/06/2024");
    // Switching away and back makes the page consider its suggestion again, and the date typed
    // above must survive that.
    set_type("none");
    set_type("percentage");
    EXPECT_EQ(date("first_increase_date")->text(), "01/06/2024");

    // Fixed amount with the date left empty: saved as the start one year on.
    date("first_increase_date")->clear();
    set_type("fixed_amount");
    entry("increase_value_entry")->setText("20");
    ASSERT_TRUE(page_->save_contract());
    EXPECT_EQ(scalar("SELECT first_increase_date FROM contracts").toString(), "28/02/2025");
    EXPECT_EQ(scalar("SELECT increase_type FROM contracts").toString(), "fixed");
}

// Walks through adding, refusing, removing and storing the agreed years on one page. Later steps
// build on the years left by earlier ones, so their order matters.
TEST_F(ContractsPageTest, PreAgreedYearsEditor) {
    const qint64 property = insert_property("A1");
    const qint64 tenant = insert_tenant("Νίκος");
    set_language("en");
    open();
    fill_basic(property, tenant);
    set_type("scheduled");
    auto* rent = entry("year_rent_entry");
    // Tries to add one year and returns the messages of that attempt alone; an empty list means
    // that the year was accepted.
    const auto add = [&](const QString& text) {
        restart_dialogs();
        rent->setText(text);
        page_->add_year();
        return message_texts();
    };
    // The amount 600 is valid, so the message shows that the dates are checked too; 31 February
    // can never be read as a date.
    date("end_date")->setText("31/02/2026");
    EXPECT_EQ(add("600"), QStringList{"Dates | Enter valid contract dates first."});
    // From 01/03/2025 to 28/02/2028 there is room for three years, the last one ending with the
    // contract. The fourth amount below is therefore refused for lack of a period, not for its
    // value.
    date("end_date")->setText("28/02/2028");
    date("start_date")->setText("01/03/2025");
    EXPECT_EQ(add("six"), QStringList{"Amount | Enter the agreed monthly rent for the year."});
    EXPECT_EQ(add("0"), QStringList{"Amount | The amount must be positive."});
    EXPECT_EQ(rent->text(), "0");  // a refused amount stays for correction
    EXPECT_TRUE(add("600").isEmpty());
    EXPECT_EQ(rent->text(), "");
    EXPECT_TRUE(add("620,5").isEmpty());
    EXPECT_TRUE(add("640").isEmpty());
    EXPECT_EQ(add("660"), QStringList{"Period | There is no additional year within the contract period."});
    ASSERT_EQ(page_->rent_periods().size(), 3);

    auto* table = child<DataTable>("period_table");
    ASSERT_EQ(table->topLevelItemCount(), 3);
    EXPECT_EQ(table->row_values(table->topLevelItem(1)),
              (QStringList{"2", "01/03/2026", "28/02/2027", "620.50 €"}));
    // Nothing selected: nothing removed. Then the first year goes.
    page_->remove_year();
    EXPECT_EQ(page_->rent_periods().size(), 3);
    // Removing the first of three years closes up the numbers, 2 and 3 becoming 1 and 2, while the
    // dates and amounts of the remaining years stay as they were.
    table->setCurrentItem(table->topLevelItem(0));
    page_->remove_year();
    ASSERT_EQ(page_->rent_periods().size(), 2);
    EXPECT_EQ(page_->rent_periods()[0], (RentPeriodRow{1, "01/03/2026", "28/02/2027", 620.5}));
    EXPECT_EQ(page_->rent_periods()[1], (RentPeriodRow{2, "01/03/2027", "28/02/2028", 640.0}));
    EXPECT_EQ(table->topLevelItem(0)->text(0), "1");

    // The first year must match the rent; with 620.50 it does.
    entry("rent_entry")->setText("620.5");
    ASSERT_TRUE(page_->save_contract());
    const qint64 id = page_->listed_contract_ids().front();
    EXPECT_EQ(count("SELECT COUNT(*) FROM contract_rent_periods WHERE contract_id = ?", {id}), 2);
    // Loading and saving again rewrites the periods as a whole.
    ASSERT_TRUE(page_->load_contract(id));
    // The removal touches only the form until the save. The count of 1 afterwards shows that the
    // two stored rows were replaced and not added to.
    table->setCurrentItem(table->topLevelItem(1));
    page_->remove_year();
    ASSERT_TRUE(page_->save_contract());
    EXPECT_EQ(count("SELECT COUNT(*) FROM contract_rent_periods WHERE contract_id = ?", {id}), 1);
    EXPECT_EQ(scalar("SELECT start_date FROM contract_rent_periods WHERE contract_id = ?", {id}).toString(),
              "01/03/2026");
}

// The stored numbers are 1 and 3 although the dates follow each other. Loading counts the years
// anew as 1 and 2, so the next added year gets 3. Had the old number been kept, the new year would
// clash with it.
TEST_F(ContractsPageTest, StoredYearsWithAGapAreNumberedInOrderAndSaveAfterAddYear) {
    const qint64 id = insert_contract(insert_property("A1"), insert_tenant("Νίκος"),
                                      {{"start_date", "01/01/2025"}, {"end_date", "31/12/2027"},
                                       {"monthly_rent", 600.0}, {"increase_type", "fixed_schedule"}});
    open();
    // The rows go in after open(), which makes this table when it is missing, and before
    // load_contract(), which reads them.
    for (const auto& [number, start, end, rent] :
         {std::tuple{1, "01/01/2025", "31/12/2025", 600.0}, std::tuple{3, "01/01/2026", "31/12/2026", 650.0}})
        exec(QStringLiteral("INSERT INTO contract_rent_periods (contract_id, period_number, start_date, end_date, "
                            "monthly_rent) VALUES (%1, %2, '%3', '%4', %5)")
                 .arg(id).arg(number).arg(start, end).arg(rent));
    ASSERT_TRUE(page_->load_contract(id));
    EXPECT_EQ(page_->rent_periods(), (QList<RentPeriodRow>{{1, "01/01/2025", "31/12/2025", 600.0},
                                                           {2, "01/01/2026", "31/12/2026", 650.0}}));
    // The third year, 2027, is the last that fits into the contract.
    entry("year_rent_entry")->setText("700");
    page_->add_year();
    ASSERT_EQ(page_->rent_periods().size(), 3);
    EXPECT_EQ(page_->rent_periods()[2].number, 3);
    ASSERT_TRUE(page_->save_contract()) << message_texts().join("\n").toStdString();
    SQLite::Database db = get_connection();
    SQLite::Statement q(db, "SELECT period_number, monthly_rent FROM contract_rent_periods "
                            "WHERE contract_id = ? ORDER BY period_number");
    // On 64-bit Linux qint64 is long long while int64_t is long, so without the cast the call
    // would match several bind() overloads equally well.
    q.bind(1, static_cast<int64_t>(id));
    QList<QPair<int, double>> stored;
    while (q.executeStep()) stored << qMakePair(q.getColumn(0).getInt(), q.getColumn(1).getDouble());
    EXPECT_EQ(stored, (QList<QPair<int, double>>{{1, 600.0}, {2, 650.0}, {3, 700.0}}));
}

// Measures the real layout in both languages with the longest choices selected. Every visible
// input must lie between the left and right edges of the scroll area; the height is free, because
// the form scrolls that way.
TEST_F(ContractsPageTest, LongChoicesNeverPushTheFormPastItsCard) {
    // An 80-character address and a long name: the inputs all stay inside
    // the visible card at 1366x768 (the page area beside the sidebar).
    const QString address =
        QString("Λεωφόρος Βασιλίσσης Σοφίας και Ηρώδου Αττικού 123, Κολωνάκι, Αθήνα 10674, Ελλάδα, Ευρώπη").left(80);
    // left(80) would leave a shorter text as it is, so this makes sure that the address really has
    // the length under test.
    ASSERT_EQ(address.size(), 80);
    const qint64 property = insert_property("ΚΤ-0001-ΑΘΗΝΑ", {{"address", address}});
    const qint64 tenant =
        insert_tenant("Αικατερίνη-Παναγιώτα Χατζηκωνσταντίνου-Παπαδημητρίου", {{"company_name", "Ανώνυμη Εταιρεία Ακινήτων"}});
    for (const char* language : {"el", "en"}) {
        SCOPED_TRACE(language);
        set_language(language);
        open();
        area_->resize(1366 - 285, 768);
        // Unlike in the other tests the area must be shown, because isVisible() and the positions
        // compared below need a window that has been laid out.
        area_->show();
        page_->choose_property(property);
        page_->choose_tenant(tenant);
        child<QCheckBox>("duty_check")->setChecked(true);
        for (const char* type : {"percentage", "scheduled"}) {
            SCOPED_TRACE(type);
            set_type(type);
            // Changing the type shows and hides whole boxes. The pending layout work has to run
            // before anything is measured, or the old positions would be compared.
            QApplication::processEvents();
            auto* scroll = child<QScrollArea>("contract_form_scroll");
            QWidget* viewport = scroll->viewport();
            const QRect visible = viewport->rect();
            int checked = 0;
            for (QWidget* input : scroll->widget()->findChildren<QWidget*>()) {
                // Passes over inputs in the boxes that the current type hides; their positions
                // mean nothing.
                if (!input->isVisible()) continue;
                if (!qobject_cast<QLineEdit*>(input) && !qobject_cast<QComboBox*>(input) &&
                    !qobject_cast<QAbstractButton*>(input) && !qobject_cast<QPlainTextEdit*>(input) &&
                    !qobject_cast<QListWidget*>(input) && !qobject_cast<DataTable*>(input))
                    continue;
                // Translated into the viewport's coordinates, since an input's own position is
                // relative to its direct parent.
                const QRect at(input->mapTo(viewport, QPoint(0, 0)), input->size());
                EXPECT_GE(at.left(), visible.left()) << input->objectName().toStdString();
                EXPECT_LE(at.right(), visible.right())
                    << input->metaObject()->className() << " " << input->objectName().toStdString();
                ++checked;
            }
            // Guards the loop itself: if the inputs were not found or not visible, it would
            // otherwise pass without having compared anything.
            EXPECT_GT(checked, 10);
            // The wrapped text of a check box still ticks it.
            auto* adjusts = child<QCheckBox>("deposit_adjusts_check");
            const bool before = adjusts->isChecked();
            // The text is a label of its own beside the box, so the click has to be handed on to
            // the check box, which a plain QLabel does not do.
            QTest::mouseClick(child<QLabel>("deposit_adjusts_check_text"), Qt::LeftButton);
            EXPECT_NE(adjusts->isChecked(), before);
            // The form's own minimum fits the card: nothing is cut at the right.
            EXPECT_LE(scroll->widget()->width(), viewport->width());
            // Runs only after the check above has failed and names the widgets whose minimum width
            // forces the form apart, which a bare comparison of two widths would not tell.
            if (scroll->widget()->width() > viewport->width())
                for (QWidget* w : scroll->widget()->findChildren<QWidget*>())
                    if (w->isVisible() && w->minimumSizeHint().width() > viewport->width() - 60)
                        ADD_FAILURE() << "wide: " << w->metaObject()->className() << " "
                                      << w->objectName().toStdString() << " " << w->minimumSizeHint().width();
        }
    }
}

// Three contracts around today's date, 15/06/2025, cover status, colour, files and search. Both
// edges are tried: one contract ended the day before, one starts today and counts as current, and
// one starts tomorrow and counts as future.
TEST_F(ContractsPageTest, ListShowsStatusColoursFilesAndSearches) {
    const qint64 p1 = insert_property("A1");
    const qint64 p2 = insert_property("B2");
    const qint64 maria = insert_tenant("Μαρία Παπαδάκη");
    const qint64 john = insert_tenant("John Doe", {{"company_name", "Doe Ltd"}});
    const qint64 expired = insert_contract(p1, maria, {{"start_date", "01/01/2023"}, {"end_date", "14/06/2025"}});
    const qint64 current = insert_contract(p2, john, {{"start_date", "15/06/2025"}, {"end_date", "14/06/2026"},
                                                      {"monthly_rent", 650.0}});
    const qint64 future = insert_contract(p1, john, {{"start_date", "16/06/2025"}, {"end_date", "15/06/2027"},
                                                     {"attachment_path", "C:\\old\\scan.pdf"}});
    {
        SQLite::Database db = get_connection();
        // The file row below is inserted before any page is opened, so its table has to be made
        // here.
        create_contract_side_tables(db);
    }
    insert_row("contract_files", {{"contract_id", current}, {"file_path", "contracts_files/x.pdf"}});

    set_language("en");
    open();
    auto* table = child<DataTable>("contracts_table");
    // Newest first, that is, by falling id. The search results below keep the same order.
    EXPECT_EQ(page_->listed_contract_ids(), (QList<qint64>{future, current, expired}));
    const auto row_of = [&](qint64 id) {
        for (int i = 0; i < table->topLevelItemCount(); ++i)
            if (DataTable::row_data(table->topLevelItem(i)).toLongLong() == id) return table->topLevelItem(i);
        // The cast gives this return the same type as the one in the loop; a lambda without a
        // stated return type requires that.
        return static_cast<QTreeWidgetItem*>(nullptr);
    };
    EXPECT_EQ(table->row_foreground(row_of(current)), QColor("#059669"));
    EXPECT_EQ(table->row_foreground(row_of(future)), QColor("#7c3aed"));
    EXPECT_EQ(table->row_foreground(row_of(expired)), QColor("#94a3b8"));
    EXPECT_EQ(table->row_values(row_of(current)),
              (QStringList{QString("● %1").arg(current), QString("%1").arg("B2 - Οδός B2 - Apartment"),
                           "John Doe - Doe Ltd", "15/06/2025", "14/06/2026", "650.00 €", "No increase", "Yes"}));
    EXPECT_EQ(row_of(future)->text(7), "Yes");   // legacy attachment
    EXPECT_EQ(row_of(expired)->text(7), "No");

    auto* search = entry("search_entry");
    const struct {
        const char* text;
        QList<qint64> ids;
    } searches[] = {
        {"μαρία", {expired}},
        {"  DOE ltd ", {future, current}},
        {"/2025", {future, current, expired}},
        {"/2027", {future}},
        {"apartment", {future, current, expired}},
        {"zzz", {}},
        {"", {future, current, expired}},
    };
    // The search ignores case and outer spaces and looks at the shown texts: "apartment" matches
    // only because the list is in English. "/2025" finds all three contracts, as each starts or
    // ends in that year, while "/2027" finds only the end of the future one.
    for (const auto& s : searches) {
        search->setText(QString::fromUtf8(s.text));
        EXPECT_EQ(page_->listed_contract_ids(), s.ids) << s.text;
    }
    // Only presence is checked: a short id such as 1 also occurs in the dates or amounts of other
    // rows.
    search->setText(QString::number(expired));
    EXPECT_TRUE(page_->listed_contract_ids().contains(expired));

    // Double-clicking a row loads it.
    search->clear();
    // The signal is raised directly, so the test needs neither a shown window nor the position of
    // the row.
    emit table->itemDoubleClicked(row_of(current), 0);
    EXPECT_EQ(page_->selected_contract_id(), current);
}

// With the setting off the duty fields are hidden, yet saving must keep their values. The stored
// rate of 4.0 differs from the default 3.6, so a save that fell back to the default would be
// noticed.
TEST_F(ContractsPageTest, GreekFieldsSwitchedOffKeepTheDuty) {
    set_setting("greek_fields_enabled", "0");
    const qint64 id = insert_contract(insert_property("A1"), insert_tenant("Νίκος"),
                                      {{"digital_duty_enabled", 1}, {"digital_duty_rate", 4.0}});
    open();
    EXPECT_FALSE(child<QWidget>("duty_box")->isVisibleTo(page_));
    EXPECT_FALSE(child<QLabel>("duty_caption")->isVisibleTo(page_));
    ASSERT_TRUE(page_->load_contract(id));
    ASSERT_TRUE(page_->save_contract());
    EXPECT_EQ(count("SELECT digital_duty_enabled FROM contracts"), 1);
    EXPECT_DOUBLE_EQ(scalar("SELECT digital_duty_rate FROM contracts").toDouble(), 4.0);
}

// The contract vanishes through another connection while it is open in the form. The save must
// report that and must not turn the update into an insert, and the form keeps the id and its
// contents.
TEST_F(ContractsPageTest, SavingAContractDeletedMeanwhileFailsAndInsertsNothing) {
    const qint64 id = insert_contract(insert_property("A1"), insert_tenant("Νίκος"), {{"deposit_months", 1}});
    set_language("en");
    open();
    ASSERT_TRUE(page_->load_contract(id));
    // One month's deposit at a rent of 500 is required and nothing has been paid, so the whole 500
    // is still due.
    EXPECT_EQ(page_->deposit_line(),
              "Deposit history — Required: 500.00 €  ·  Paid: 0.00 €  ·  Needs to be topped up: 500.00 €");
    exec("DELETE FROM contracts");
    EXPECT_FALSE(page_->save_contract());
    EXPECT_EQ(message_texts(), QStringList{"Error | The contract was not found."});
    EXPECT_EQ(count("SELECT COUNT(*) FROM contracts"), 0);
    EXPECT_EQ(page_->selected_contract_id(), id);
}

// ---- Attached files --------------------------------------------------------

TEST_F(ContractsPageTest, AddedFilesAreCopiedWhenTheContractIsSaved) {
    const qint64 property = insert_property("A1");
    const qint64 tenant = insert_tenant("Νίκος");
    // Space, Greek letters and a capital extension test how the stored name is built; the name of
    // the second file consists mostly of characters that get replaced.
    const QString lease = write_file("outside/Μίσθωση 2025.PDF", "lease");
    const QString odd = write_file("outside/(1).pdf", "odd");
    open();
    fill_basic(property, tenant);
    DialogScript::push_files({lease, odd});
    page_->add_files();
    // A source picked twice is not merged: it gives a second entry in the list and a second copy
    // on disk.
    DialogScript::push_files({lease});  // the same source again
    page_->add_files();
    ASSERT_EQ(DialogScript::shown().size(), 2);
    EXPECT_EQ(DialogScript::shown()[0].options.title, "Προσθήκη αρχείων συμφωνητικού");
    ASSERT_EQ(DialogScript::shown()[0].options.filters.size(), 2);
    EXPECT_EQ(DialogScript::shown()[0].options.filters[0].name, "Όλα τα αρχεία");
    EXPECT_EQ(DialogScript::shown()[0].options.filters[1].patterns, "*.pdf *.doc *.docx *.jpg *.jpeg *.png");
    auto* list = child<QListWidget>("file_list");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), "Μίσθωση 2025.PDF");
    // Nothing is copied before the save.
    EXPECT_TRUE(QDir(QDir(data_dir()).filePath("contracts_files")).entryList(QDir::Files).isEmpty());

    ASSERT_TRUE(page_->save_contract());
    SQLite::Database db = get_connection();
    SQLite::Statement q(db, "SELECT file_path FROM contract_files ORDER BY id");
    QStringList stored;
    while (q.executeStep()) stored << column_text(q.getColumn(0));
    ASSERT_EQ(stored.size(), 3);
    // The space becomes an underscore, Greek letters stay, ten hexadecimal digits are added and
    // the extension turns to lower case. In the same way "(1).pdf" becomes "_1_", followed by an
    // underscore and the digits.
    const QRegularExpression lease_name("^contracts_files/Μίσθωση_2025_[0-9a-f]{10}\\.pdf$");
    EXPECT_TRUE(lease_name.match(stored[0]).hasMatch()) << stored[0].toStdString();
    EXPECT_TRUE(QRegularExpression("^contracts_files/_1__[0-9a-f]{10}\\.pdf$").match(stored[1]).hasMatch());
    EXPECT_TRUE(lease_name.match(stored[2]).hasMatch());
    // Both copies come from the same file, so only the added digits keep the second from
    // overwriting the first.
    EXPECT_NE(stored[0], stored[2]);
    // The stored paths are relative to the data folder and have to be resolved before they can be
    // looked up.
    for (const QString& path : stored) EXPECT_TRUE(QFileInfo::exists(resolve_stored_path(path)));
    EXPECT_TRUE(QFileInfo::exists(lease));  // copied, never moved

    const qint64 id = page_->listed_contract_ids().front();
    EXPECT_EQ(child<DataTable>("contracts_table")->topLevelItem(0)->text(7), "Ναι");
    ASSERT_TRUE(page_->load_contract(id));
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QFileInfo(stored[0]).fileName());
}

TEST_F(ContractsPageTest, RemovingTheLegacyAttachmentDeletesOnlyInsideTheFolder) {
    const QString inside = write_file("contracts_files/old.pdf");
    const QString outside = write_file("elsewhere/old.pdf");
    // Whether a file is deleted depends on where its path really leads. The third case begins with
    // the folder's name but leaves it through "..", so comparing only the beginning of the path
    // would delete a file outside.
    const struct {
        QString stored;
        QString file;
        bool deleted;
    } cases[] = {
        {"contracts_files/old.pdf", inside, true},
        {outside, outside, false},                        // an absolute path of older data
        {"contracts_files/../elsewhere/old.pdf", outside, false},
    };
    const qint64 property = insert_property("A1");
    const qint64 tenant = insert_tenant("Νίκος");
    {
        SQLite::Database db = get_connection();
        create_contract_side_tables(db);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // Puts the file back for each case, since an earlier case may have deleted it.
        // write_file() expects a path relative to the data folder, hence the conversion.
        write_file(QDir(data_dir()).relativeFilePath(c.file));
        const qint64 id = insert_contract(property, tenant, {{"attachment_path", c.stored}});
        // A second file in the newer table, which must stay when only the legacy attachment is
        // removed.
        const qint64 saved = insert_row("contract_files", {{"contract_id", id}, {"file_path", "contracts_files/a.pdf"}});
        open();
        ASSERT_TRUE(page_->load_contract(id));
        auto* list = child<QListWidget>("file_list");
        ASSERT_EQ(list->count(), 2);  // legacy first, then the saved file
        EXPECT_EQ(list->item(0)->text(), "old.pdf");
        EXPECT_EQ(page_->attachments().files[1].id, saved);
        list->setCurrentRow(0);
        // Only marks the attachment as removed; the path in the database and the file itself
        // change with the save.
        page_->remove_selected_file();
        EXPECT_TRUE(page_->attachments().legacy_removed);
        EXPECT_TRUE(QFileInfo::exists(c.file));  // nothing deleted before the save
        ASSERT_TRUE(page_->save_contract());
        EXPECT_EQ(scalar("SELECT attachment_path FROM contracts WHERE id = ?", {id}).toString(), "");
        EXPECT_EQ(QFileInfo::exists(c.file), !c.deleted);
        EXPECT_EQ(count("SELECT COUNT(*) FROM contract_files WHERE contract_id = ?", {id}), 1);
    }
}

TEST_F(ContractsPageTest, RemovedFilesGoOnlyWithASuccessfulSave) {
    // One contract with two stored files goes through three rounds: a removal given up, a removal
    // whose save fails, and a removal that is saved. The file may disappear only in the last.
    const qint64 id = insert_contract(insert_property("A1"), insert_tenant("Νίκος"));
    {
        SQLite::Database db = get_connection();
        create_contract_side_tables(db);
    }
    const QString first = write_file("contracts_files/first.pdf");
    const QString second = write_file("contracts_files/second.pdf");
    insert_row("contract_files", {{"contract_id", id}, {"file_path", "contracts_files/first.pdf"}});
    insert_row("contract_files", {{"contract_id", id}, {"file_path", "contracts_files/second.pdf"}});
    open();
    auto* list = child<QListWidget>("file_list");

    // Removed, then the form cleared: the file and its row stay.
    ASSERT_TRUE(page_->load_contract(id));
    list->setCurrentRow(0);
    page_->remove_selected_file();
    EXPECT_EQ(page_->attachments().removed_ids.size(), 1);
    // Clearing the form forgets the pending removal, so loading the contract again lists both
    // files.
    page_->clear_form();
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_EQ(count("SELECT COUNT(*) FROM contract_files"), 2);

    // Removed, and a new file that can no longer be copied: the save fails as
    // a whole, the form keeps its mode and the pending removal, and nothing
    // is deleted.
    ASSERT_TRUE(page_->load_contract(id));
    list->setCurrentRow(0);
    page_->remove_selected_file();
    const QString vanishing = write_file("outside/gone.pdf");
    DialogScript::push_files({vanishing});
    page_->add_files();
    // The source disappears between picking and saving, so the copy fails in the middle of the
    // save. Neither the removal nor any other part of the save may remain after that.
    QFile::remove(vanishing);
    restart_dialogs();
    EXPECT_FALSE(page_->save_contract());
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages()[0].kind, DialogKind::Error);
    EXPECT_EQ(DialogScript::messages()[0].title, "Σφάλμα");
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_EQ(count("SELECT COUNT(*) FROM contract_files"), 2);
    EXPECT_EQ(page_->selected_contract_id(), id);
    // The removal is still pending in the form, so the user can mend the cause and save again
    // without repeating it.
    EXPECT_EQ(page_->attachments().removed_ids.size(), 1);
    EXPECT_EQ(list->count(), 2);  // second.pdf and the new one

    // Without the broken entry the same removal goes through.
    list->setCurrentRow(1);
    page_->remove_selected_file();
    ASSERT_TRUE(page_->save_contract());
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(second));
    EXPECT_EQ(count("SELECT COUNT(*) FROM contract_files"), 1);
}

// Four requests are made and their messages compared together at the end. Two come without a
// selected row, one names a file missing on disk, and only the last may reach the desktop.
TEST_F(ContractsPageTest, OpeningFiles) {
    const qint64 id = insert_contract(insert_property("A1"), insert_tenant("Νίκος"));
    {
        SQLite::Database db = get_connection();
        create_contract_side_tables(db);
    }
    const QString present = write_file("contracts_files/present.pdf");
    insert_row("contract_files", {{"contract_id", id}, {"file_path", "contracts_files/present.pdf"}});
    insert_row("contract_files", {{"contract_id", id}, {"file_path", "contracts_files/missing.pdf"}});
    set_language("en");
    open();
    ASSERT_TRUE(page_->load_contract(id));
    auto* list = child<QListWidget>("file_list");
    // With no row selected, opening and removing both answer with the same message, which is why
    // it is expected twice.
    list->setCurrentRow(-1);
    page_->open_selected_file();
    page_->remove_selected_file();
    list->setCurrentRow(1);
    page_->open_selected_file();
    list->setCurrentRow(0);
    page_->open_selected_file();
    EXPECT_EQ(message_texts(), (QStringList{"File | Select a file from the list first.",
                                            "File | Select a file from the list first.",
                                            "File | The file was not found."}));
    ASSERT_EQ(desktop_->calls.size(), 1);
    EXPECT_EQ(desktop_->calls[0].operation, "open");
    // Canonical paths are compared because the data folder may be reached through a symbolic link
    // or the target be written differently.
    EXPECT_EQ(QFileInfo(desktop_->calls[0].target).canonicalFilePath(), QFileInfo(present).canonicalFilePath());
}

TEST_F(ContractsPageTest, ClearingOrExtendingLeavesNoRowSelectedAndAReadProblemClearsOnTheNextRead) {
    const qint64 id = insert_contract(insert_property("A1"), insert_tenant("Νίκος"),
                                      {{"start_date", "01/01/2024"}, {"end_date", "31/12/2024"}});
    open();
    auto* table = child<DataTable>("contracts_table");
    // Both ways end in an empty form for a new contract, so a row left highlighted in the list
    // would suggest that a saved one is still being edited.
    const std::function<void()> ways_to_a_new_form[] = {
        [&] { child<QPushButton>("clear_button")->click(); },
        [&] {
            DialogScript::push_yes();
            page_->extend_contract();
        },
    };
    for (const auto& to_new_form : ways_to_a_new_form) {
        restart_dialogs();
        table->setCurrentItem(table->topLevelItem(0));
        emit table->itemDoubleClicked(table->topLevelItem(0), 0);
        ASSERT_EQ(table->selectedItems().size(), 1);
        ASSERT_TRUE(page_->load_contract(id));
        to_new_form();
        EXPECT_TRUE(table->selectedItems().isEmpty());
        EXPECT_EQ(table->currentItem(), nullptr);
    }

    auto* problem = child<QLabel>("list_problem_label");
    // Renaming makes the next read fail but keeps the rows, so after the second rename the same
    // contract must be listed again and the message must go.
    exec("ALTER TABLE contracts RENAME TO contracts_away");
    page_->refresh_list();
    EXPECT_FALSE(problem->isHidden());
    EXPECT_FALSE(problem->text().isEmpty());
    exec("ALTER TABLE contracts_away RENAME TO contracts");
    page_->refresh_list();
    EXPECT_TRUE(problem->isHidden());
    EXPECT_EQ(page_->listed_contract_ids(), QList<qint64>{id});
}

// ---- Extension -------------------------------------------------------------

TEST_F(ContractsPageTest, ExtensionFillsANewFormAndSavingKeepsBothContracts) {
    // The expected messages are, in order, the question with the new dates and the deposit, the
    // hint to check the form, and the success of the save. The required deposit is 2 x 500 = 1000;
    // with 800 paid, 200 is missing.
    const struct {
        const char* language;
        QStringList messages;
        const char* title;
        const char* line;
    } rows[] = {
        {"el",
         {"Επέκταση Συμφωνητικού | Νέο συμφωνητικό: 29/02/2024 — 27/02/2027\n\nΑπαιτούμενη εγγύηση: 1000.00 €\n"
          "Ήδη καταβεβλημένη (μεταφέρεται): 800.00 €\nΧρειάζεται συμπλήρωση: 200.00 €\n\n"
          "Να προχωρήσω στη δημιουργία του νέου συμφωνητικού;",
          "Επέκταση Συμφωνητικού | Η φόρμα συμπληρώθηκε με τα νέα στοιχεία — έλεγξέ τα και πάτησε "
          "\"Αποθήκευση συμφωνητικού\" για να ολοκληρωθεί η επέκταση.",
          "Επιτυχία | Το συμφωνητικό αποθηκεύτηκε."},
         "Νέο συμφωνητικό",
         "Ιστορικό εγγύησης — Απαιτούμενη: 1000.00 €  ·  Καταβεβλημένη: 800.00 €  ·  Χρειάζεται συμπλήρωση: "
         "200.00 €"},
        {"en",
         {"Contract Extension | New contract: 29/02/2024 — 27/02/2027\n\nRequired deposit: 1000.00 €\n"
          "Already paid (carried over): 800.00 €\nNeeds to be topped up: 200.00 €\n\n"
          "Shall I go ahead and create the new contract?",
          "Contract Extension | The form was filled in with the new details — check them and press "
          "\"Save contract\" to complete the extension.",
          "Success | The contract was saved."},
         "New contract",
         "Deposit history — Required: 1000.00 €  ·  Paid: 800.00 €  ·  Needs to be topped up: 200.00 €"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.language);
        exec("DELETE FROM contracts");
        set_language(row.language);
        const qint64 property = insert_property(QString("E-") + row.language);
        const qint64 tenant = insert_tenant("Ελένη");
        // The new contract starts the day after the old end. 2024 is a leap year, so that is
        // 29/02/2024. Three years on gives 28/02/2027, and the day before it, 27/02/2027, is the
        // new end.
        const qint64 old_id = insert_contract(
            property, tenant,
            {{"start_date", "01/03/2021"}, {"end_date", "28/02/2024"}, {"monthly_rent", 500.0},
             {"deposit_months", 2}, {"deposit_paid", 800.0}, {"deposit", 800.0}, {"digital_duty_enabled", 1},
             {"digital_duty_rate", 3.6}, {"increase_type", "percentage"}, {"increase_value", 3.0},
             {"notes", "παλιό"}});
        open();
        ASSERT_TRUE(page_->load_contract(old_id));
        // The extension reads the stored contract, so the rent in the new form is 500, not this
        // 999.
        entry("rent_entry")->setText("999");  // unsaved edits play no part
        restart_dialogs();
        DialogScript::push_yes();
        page_->extend_contract();

        EXPECT_FALSE(page_->selected_contract_id());
        EXPECT_EQ(child<QLabel>("form_title")->text(), row.title);
        EXPECT_EQ(child<QComboBox>("property_combo")->currentData().toLongLong(), property);
        EXPECT_EQ(child<QComboBox>("tenant_combo")->currentData().toLongLong(), tenant);
        EXPECT_EQ(date("start_date")->text(), "29/02/2024");
        EXPECT_EQ(date("end_date")->text(), "27/02/2027");
        EXPECT_EQ(entry("rent_entry")->text(), "500");
        EXPECT_EQ(entry("deposit_months_entry")->text(), "2");
        // The 800 paid earlier stays with the old contract and is carried over in the deposit
        // history. Entering it here as well would count it twice.
        EXPECT_EQ(entry("deposit_paid_entry")->text(), "0");
        EXPECT_TRUE(child<QCheckBox>("duty_check")->isChecked());
        EXPECT_EQ(entry("duty_rate_entry")->text(), "3.6");
        // The old percentage increase, its values and the notes are not taken over; rent, deposit
        // months and duty are.
        EXPECT_EQ(combo_code(child<QComboBox>("increase_type_combo")), "none");
        EXPECT_EQ(entry("frequency_entry")->text(), "12");
        EXPECT_EQ(child<QPlainTextEdit>("notes_edit")->toPlainText(), "");
        EXPECT_EQ(child<QLabel>("duty_total_label")->text(), "518,00 €");
        EXPECT_EQ(page_->deposit_line(), row.line);

        ASSERT_TRUE(page_->save_contract());
        EXPECT_EQ(message_texts(), row.messages);
        EXPECT_EQ(count("SELECT COUNT(*) FROM contracts"), 2);
        EXPECT_EQ(scalar("SELECT end_date FROM contracts WHERE id = ?", {old_id}).toString(), "28/02/2024");
        EXPECT_DOUBLE_EQ(scalar("SELECT monthly_rent FROM contracts WHERE id = ?", {old_id}).toDouble(), 500.0);
        const qint64 new_id = count("SELECT MAX(id) FROM contracts");
        EXPECT_EQ(scalar("SELECT start_date || ' ' || end_date FROM contracts WHERE id = ?", {new_id}).toString(),
                  "29/02/2024 27/02/2027");
        EXPECT_DOUBLE_EQ(scalar("SELECT deposit_paid FROM contracts WHERE id = ?", {new_id}).toDouble(), 0.0);
        // The new row itself holds 0 paid, so the 800 can only come from the contract before it.
        EXPECT_DOUBLE_EQ(get_contract_deposit_status(new_id).paid, 800.0);
    }
}

// Four attempts share one script without a reset, so the messages at the end follow the order of
// the calls: nothing selected, an end date in another format, a question answered with no, and a
// contract deleted meanwhile.
TEST_F(ContractsPageTest, ExtensionRefusalsAndNo) {
    const qint64 property = insert_property("A1");
    const qint64 tenant = insert_tenant("Νίκος");
    const qint64 fine = insert_contract(property, tenant, {{"end_date", "31/12/2025"}, {"deposit_months", 2},
                                                           {"deposit_paid", 1000.0}});
    const qint64 broken = insert_contract(property, tenant, {{"end_date", "2025-12-31"}});
    set_language("en");
    open();
    page_->extend_contract();
    ASSERT_TRUE(page_->load_contract(broken));
    page_->extend_contract();
    ASSERT_TRUE(page_->load_contract(fine));
    DialogScript::push_no();
    page_->extend_contract();
    EXPECT_EQ(page_->selected_contract_id(), fine);  // no: nothing changed
    EXPECT_EQ(date("end_date")->text(), "31/12/2025");
    // The form still holds this contract, but the extension looks it up again in the database and
    // so notices that it is gone.
    exec(QString("DELETE FROM contracts WHERE id = %1").arg(fine));
    page_->extend_contract();
    const QStringList messages = message_texts();
    ASSERT_EQ(messages.size(), 4);
    EXPECT_EQ(messages[0], "Contract Extension | Select a saved contract from the table first.");
    EXPECT_EQ(messages[1], "Contract Extension | The contract's end date is not valid.");
    // 1000 paid (both contracts of the chain) against 2 x 500: no shortfall line.
    EXPECT_EQ(messages[2], "Contract Extension | New contract: 01/01/2026 — 31/12/2028\n\nRequired deposit: "
                           "1000.00 €\nAlready paid (carried over): 1000.00 €\n\nShall I go ahead and create the "
                           "new contract?");
    EXPECT_EQ(messages[3], "Contract Extension | The contract was not found.");
    EXPECT_EQ(DialogScript::messages()[3].kind, DialogKind::Error);
}

// ---- Deletion --------------------------------------------------------------

TEST_F(ContractsPageTest, DeletionIsRefusedWithPaymentsAndCascadesWithout) {
    // The round with a payment must leave everything in place; the one without must remove the
    // contract, its years, its file rows and the files inside the contracts folder.
    for (const bool with_payment : {true, false}) {
        SCOPED_TRACE(with_payment);
        const qint64 id = insert_contract(insert_property(QString("D%1").arg(with_payment)), insert_tenant("Νίκος"),
                                          {{"attachment_path", "contracts_files/legacy.pdf"}});
        insert_rent_period(id, 1, "01/03/2024", "28/02/2025", 500.0);
        const QString legacy = write_file("contracts_files/legacy.pdf");
        const QString attached = write_file("contracts_files/attached.pdf");
        const QString outside = write_file("elsewhere/outside.pdf");
        insert_row("contract_files", {{"contract_id", id}, {"file_path", "contracts_files/attached.pdf"}});
        // Attached by an absolute path outside the contracts folder: the row goes with the
        // contract, the file stays.
        insert_row("contract_files", {{"contract_id", id}, {"file_path", outside}});
        if (with_payment) insert_payment(id, "03/2024", 500.0);
        set_language("en");
        open();
        ASSERT_TRUE(page_->load_contract(id));
        EXPECT_TRUE(child<QPushButton>("delete_button")->isVisibleTo(page_));

        restart_dialogs();
        DialogScript::push_no();
        page_->delete_contract();
        EXPECT_EQ(count("SELECT COUNT(*) FROM contracts WHERE id = ?", {id}), 1);

        restart_dialogs();
        DialogScript::push_yes();
        page_->delete_contract();
        // One stored year and two file rows per contract, hence left and 2 * left in the counts
        // below.
        const qint64 left = with_payment ? 1 : 0;
        EXPECT_EQ(count("SELECT COUNT(*) FROM contracts WHERE id = ?", {id}), left);
        EXPECT_EQ(count("SELECT COUNT(*) FROM contract_files WHERE contract_id = ?", {id}), 2 * left);
        EXPECT_EQ(count("SELECT COUNT(*) FROM contract_rent_periods WHERE contract_id = ?", {id}), left);
        EXPECT_EQ(QFileInfo::exists(legacy), with_payment);
        EXPECT_EQ(QFileInfo::exists(attached), with_payment);
        EXPECT_TRUE(QFileInfo::exists(outside));  // never deleted outside the folder
        if (with_payment) {
            EXPECT_EQ(message_texts(), (QStringList{"Delete | Do you want to delete the contract?",
                                                    "Not deleted | Payments are linked to this contract."}));
            EXPECT_EQ(page_->selected_contract_id(), id);
            // The refused contract is removed by hand for the next round, and the rows that refer
            // to it go before the contract itself.
            exec("DELETE FROM payments");
            exec(QString("DELETE FROM contract_files WHERE contract_id = %1").arg(id));
            exec(QString("DELETE FROM contract_rent_periods WHERE contract_id = %1").arg(id));
            exec(QString("DELETE FROM contracts WHERE id = %1").arg(id));
        } else {
            // No success message; the form is cleared and the list reloaded.
            EXPECT_EQ(message_texts(), QStringList{"Delete | Do you want to delete the contract?"});
            EXPECT_FALSE(page_->selected_contract_id());
            EXPECT_FALSE(page_->listed_contract_ids().contains(id));
            EXPECT_FALSE(child<QPushButton>("delete_button")->isVisibleTo(page_));
        }
    }
}

}  // namespace

namespace {

// The rent schedule under the form: it follows the terms keystroke by
// keystroke, says what is missing instead of showing numbers, and while a
// saved contract is edited shows each changed month and the difference
// over the months still to come.
TEST_F(ContractsPageTest, RentScheduleFollowsTheTypedTermsAndShowsWhatAnEditChanges) {
    // Used in the second half only. The first half types a new contract, where there is nothing to
    // compare with; after loading this one, each month is set against its saved rent.
    const qint64 id = insert_contract(insert_property("A1"), insert_tenant("Νίκος"),
                                      {{"start_date", "01/01/2025"}, {"end_date", "31/12/2026"},
                                       {"monthly_rent", 600.0}, {"increase_type", "none"}});
    open();
    auto* table = child<DataTableView>("rent_schedule_table");
    auto* message = child<QLabel>("rent_schedule_message");
    auto* summary = child<QLabel>("rent_schedule_summary");

    // A new form: nothing typed, so the panel says what is missing.
    EXPECT_TRUE(message->isVisibleTo(page_));
    EXPECT_FALSE(table->isVisibleTo(page_));
    EXPECT_FALSE(message->text().isEmpty());
    date("start_date")->setText("01/01/2025");
    date("end_date")->setText("31/12/2026");
    // A single digit is already a valid rent, so the table appears at once with one row for each
    // month from 01/2025 to 12/2026.
    QTest::keyClicks(entry("rent_entry"), "5");
    EXPECT_TRUE(table->isVisibleTo(page_));
    EXPECT_EQ(table->row_count(), 24);
    QTest::keyClicks(entry("rent_entry"), "00");
    EXPECT_EQ(page_->rent_schedule().total, 24 * 500.0);
    EXPECT_TRUE(summary->text().contains(format_money(12000.0))) << summary->text().toStdString();
    // The text is now "500x", which is no amount. The table has to disappear rather than go on
    // showing the figures of the last valid rent.
    QTest::keyClicks(entry("rent_entry"), "x");
    EXPECT_TRUE(message->isVisibleTo(page_));
    EXPECT_FALSE(table->isVisibleTo(page_));

    // The saved contract, edited from today's month (06/2025) on: 650 instead of 600.
    ASSERT_TRUE(page_->load_contract(id));
    // Loading alone changes nothing: the comparison is on, but no month differs yet.
    EXPECT_EQ(page_->rent_schedule().changed_months, 0);
    EXPECT_EQ(table->table_model()->columnCount(), 8);  // with the old total and the difference
    // Selects the loaded rent so that the typed digits replace it instead of being added to it.
    entry("rent_entry")->selectAll();
    QTest::keyClicks(entry("rent_entry"), "650");
    const RentSchedulePreview& preview = page_->rent_schedule();
    // All 24 months count as changed, past ones included, but the difference covers only those
    // from the current month on: 7 in 2025 and 12 in 2026, so 19 x 50 = 950.
    EXPECT_EQ(preview.changed_months, 24);
    EXPECT_EQ(preview.remaining_difference, 19 * 50.0);  // 06/2025 .. 12/2026
    EXPECT_TRUE(summary->text().contains("+" + format_money(950.0))) << summary->text().toStdString();
    // Columns 4, 5 and 6 hold the new total, the old total and the difference, which carries a
    // plus sign when the rent rises.
    const TableRow& first = table->row(0);
    EXPECT_EQ(first.values.at(4).toString(), format_money(650.0));
    EXPECT_EQ(first.values.at(5).toString(), format_money(600.0));
    EXPECT_EQ(first.values.at(6).toString(), "+" + format_money(50.0));

    // Collapsed it keeps its heading and hides the months; nothing was saved.
    child<QToolButton>("rent_schedule_toggle")->click();
    EXPECT_FALSE(table->isVisibleTo(page_));
    EXPECT_EQ(scalar("SELECT monthly_rent FROM contracts WHERE id = ?", {id}).toDouble(), 600.0);

    // A new form compares with nothing.
    page_->clear_form();
    EXPECT_FALSE(page_->rent_schedule().compared);
}

TEST_F(ContractsPageTest, RentScheduleSpeaksEnglish) {
    // Builds a schedule of ten years, 120 months, with a yearly increase so that the table has
    // varied rows, and then looks for Greek letters left in anything the panel shows.
    set_language("en");
    open();
    date("start_date")->setText("01/01/2025");
    date("end_date")->setText("31/12/2034");
    entry("rent_entry")->setText("500");
    set_type(INCREASE_PERCENTAGE);
    entry("increase_value_entry")->setText("2");
    auto* table = child<DataTableView>("rent_schedule_table");
    EXPECT_EQ(table->row_count(), 120);
    // Matches the Unicode block of Greek and Coptic, which holds the accented letters of modern
    // Greek too.
    static const QRegularExpression greek(QStringLiteral("[\\x{0370}-\\x{03FF}]"));
    for (int c = 0; c < table->table_model()->columnCount(); ++c) {
        // Headings and cells pass through tr_text() before the check, so a text fails only when it
        // has no English translation. The labels further down are checked as they stand.
        const QString heading = tr_text(table->table_model()->headerData(c, Qt::Horizontal).toString());
        EXPECT_FALSE(heading.contains(greek)) << heading.toStdString();
    }
    for (int r = 0; r < table->row_count(); ++r)
        for (const QVariant& value : table->row(r).values)
            EXPECT_FALSE(tr_text(value).toString().contains(greek)) << r;
    EXPECT_FALSE(child<QLabel>("rent_schedule_summary")->text().contains(greek));
    EXPECT_FALSE(child<QToolButton>("rent_schedule_toggle")->text().contains(greek));
    // An empty rent brings up the message about missing terms, so that text is checked for its
    // language as well.
    entry("rent_entry")->clear();
    EXPECT_FALSE(child<QLabel>("rent_schedule_message")->text().contains(greek));
}

}  // namespace
