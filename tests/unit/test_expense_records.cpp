// Expenses: the list's order, the labels and ids of the drop-downs, and what
// is stored for a category chosen in either language.
#include "core/expense_records.h"
#include "core/translation.h"
#include "database/connection.h"
#include "languages/language.h"
#include "support/fixtures.h"
#include "support/test_support.h"

#include <QRegularExpression>

namespace {

using ExpenseRecordsTest = DataStoreTest;

// Checks expenses from the stored row to the text on the page: their order, the property labels,
// the id read back from a drop-down text, and the category. The plain tests call the helper
// functions on values written in the test, while the fixture tests insert rows into a fresh store
// and load them again. Categories are stored in Greek and translated only when a row is shown, so
// the tests that switch to English switch back to Greek before they end.
QStringList dates_in_order(const std::vector<ExpenseRecord>& records) {
    QStringList dates;
    for (const ExpenseRecord& record : records) dates << record.expense_date;
    return dates;
}

TEST(ExpenseOrder, NewestCalendarDateFirstUnreadableLastThenNewestId) {
    // id, stored date
    std::vector<ExpenseRecord> records = {
        {1, 1, "31/01/2026"}, {2, 1, "15/12/2026"}, {3, 1, "not a date"}, {4, 1, "01/02/2026"},
        {5, 1, "15/12/2026"}, {6, 1, ""},           {7, 1, "2026-03-10"}, {8, 1, "31/12/2025"},
    };
    // A comparison of the texts would put 31/12/2025 above 15/12/2026, so the dates must be read
    // first. The year-first form is read as well: 2026-03-10 lands between December and February
    // 2026.
    sort_expenses_newest_first(records);
    QList<qint64> ids;
    for (const ExpenseRecord& record : records) ids << record.id;
    // 15/12/2026 twice (newer id first), 10/03/2026, 01/02/2026, 31/01/2026,
    // 31/12/2025, then the two unreadable dates by id.
    EXPECT_EQ(ids, (QList<qint64>{5, 2, 7, 4, 1, 8, 6, 3}));
}

// Hyphens and spaces are dropped only at the ends: " -B2- " with a blank address gives "B2", while
// the hyphen inside "C-3" stays. The separator appears only when both parts have text.
TEST(ExpenseLabels, PropertyLabelDropsDanglingHyphensAndSpaces) {
    const struct {
        QString code, address, label;
    } cases[] = {
        {"A1", "Οδός Πατησίων 10", "A1 - Οδός Πατησίων 10"},
        {"A1", "", "A1"},
        {"", "Οδός 3", "Οδός 3"},
        {"", "", ""},
        {" -B2- ", "  ", "B2"},
        {"C-3", "Main St", "C-3 - Main St"},
    };
    for (const auto& c : cases) EXPECT_EQ(property_choice_label(c.code, c.address), c.label) << c.code.toStdString() << "|" << c.address.toStdString();
}

// The digits must follow the hash directly. In "Flat # 4 | #31 | x" the space rules out the first
// hash, so the result is 31; in "#7 | #3 flat | tenant #9" the first match, 7, wins over the later
// ones.
TEST(ExpenseLabels, IdComesFromTheFirstHashFollowedByDigits) {
    const struct {
        QString text;
        std::optional<qint64> id;
    } cases[] = {
        {"#12 | A1 - Main St", 12},
        {"#7 | #3 flat | tenant #9", 7},
        {"Flat # 4 | #31 | x", 31},
        {"#a | #5", 5},
        {"A1 - Main St", std::nullopt},
        {"", std::nullopt},
        {"#", std::nullopt},
    };
    // The optional values themselves are compared, so a text without an id is not mistaken for id
    // 0.
    for (const auto& c : cases) EXPECT_EQ(resolve_property_id(c.text), c.id) << c.text.toStdString();
}

TEST_F(ExpenseRecordsTest, ListReadsLabelsAndOrdersByCalendarDate) {
    // The address is emptied on purpose, since insert_property() otherwise fills one in from the
    // code, such as "Οδός A1". B2 is inserted first and has the older expense, so neither list
    // below can pass by keeping the order of insertion.
    const qint64 a = insert_property("B2", {{"address", ""}});
    const qint64 b = insert_property("A1", {{"address", "Οδός 1"}});
    insert_row("expenses", {{"property_id", a}, {"expense_date", "31/01/2026"}, {"category", "Λοιπά"}, {"amount", 10}});
    insert_row("expenses", {{"property_id", b}, {"expense_date", "15/12/2026"}, {"category", "Λοιπά"}, {"amount", 20}});
    SQLite::Database db = get_connection();
    const std::vector<ExpenseRecord> records = load_expenses(db);
    EXPECT_EQ(dates_in_order(records), (QStringList{"15/12/2026", "31/01/2026"}));
    EXPECT_EQ(records[0].property_label, "A1 - Οδός 1");
    EXPECT_EQ(records[1].property_label, "B2");

    const std::vector<ExpensePropertyChoice> choices = load_expense_property_choices(db);
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].text(), QString("#%1 | A1 - Οδός 1").arg(b));
    EXPECT_EQ(choices[1].text(), QString("#%1 | B2").arg(a));
}

TEST_F(ExpenseRecordsTest, CategoryChosenInEnglishIsStoredInGreekAndShownInEnglish) {
    const qint64 property = insert_property("A1");
    set_language("en");
    const QString shown = tr_text(EXPENSE_CATEGORIES.at(1));
    EXPECT_EQ(shown, "Insurance");
    {
        // The block ends the transaction and closes the writing connection before the row is read
        // through a new one. commit() has to come before tx goes out of scope.
        SQLite::Database db = get_connection();
        WriteTransaction tx(db);
        insert_expense(db, {property, "05/03/2026", EXPENSE_CATEGORIES.at(1), 12.5, ""});
        tx.commit();
    }
    SQLite::Database db = get_connection();
    const std::vector<ExpenseRecord> records = load_expenses(db);
    ASSERT_EQ(records.size(), 1u);
    // The record holds the Greek text although English is the current language; expect the
    // translation only in expense_row_texts().
    EXPECT_EQ(records[0].category, "Ασφάλιστρα");
    EXPECT_EQ(expense_row_texts(records[0], "€"),
              (QStringList{"05/03/2026", "A1 - Οδός A1", "Insurance", "12,50 €", ""}));
    // The same record is shown in Greek without being loaded again, so the language is looked up
    // each time the texts are made.
    set_language("el");
    EXPECT_EQ(expense_row_texts(records[0], "€").at(2), "Ασφάλιστρα");
}

TEST_F(ExpenseRecordsTest, EveryCategoryHasAnEnglishTextWithoutGreekLetters) {
    set_language("en");
    for (const QString& category : EXPENSE_CATEGORIES) {
        const QString shown = tr_text(category);
        // The two ranges are the Unicode blocks for Greek and for Greek with ancient accents. A
        // category whose English text is missing fails here if its Greek text is shown instead.
        EXPECT_FALSE(shown.contains(QRegularExpression("[\\x{0370}-\\x{03FF}\\x{1F00}-\\x{1FFF}]")))
            << shown.toStdString();
    }
    set_language("el");
}

TEST_F(ExpenseRecordsTest, DeleteReportsWhetherTheRowWasThere) {
    const qint64 property = insert_property("A1");
    const qint64 id =
        insert_row("expenses", {{"property_id", property}, {"expense_date", "01/01/2026"}, {"category", "Λοιπά"}, {"amount", 5}});
    SQLite::Database db = get_connection();
    // Deleting an id that is already gone is an ordinary false, not an exception.
    EXPECT_TRUE(delete_expense(db, id));
    EXPECT_FALSE(delete_expense(db, id));
}

}  // namespace
