/*
 * Builds a page that records, lists, deletes and prints property expenses. The constructor lays
 * out the form and list cards, then fills them by loading the property choices, clearing the form
 * and reading the records. Saving and deleting each run in their own write transaction and then
 * read the list again, so the table follows the database. Printing works from the records already
 * in memory, which are the rows on display. Database failures are caught in the method that meets
 * them and shown as a message, so they do not escape into Qt's event loop.
 */
#include "screens/expenses_page.h"

#include "app/desktop_services.h"
#include "app/dialogs.h"
#include "app/expenses_pdf.h"
#include "app/page_area.h"
#include "app/page_look.h"
#include "app/table_view.h"
#include "core/translation.h"
#include "core/widgets/code_combo.h"
#include "core/widgets/date_entry.h"
#include "core/widgets/money_preview.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/money.h"
#include "database/settings.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString PAGE_TITLE = QStringLiteral("Έξοδα");
const QString DB_ERROR_TITLE = QStringLiteral("Σφάλμα βάσης");
const QString PRINT_TITLE = QStringLiteral("Εκτύπωση");
constexpr int VISIBLE_ROWS = 10;

// The database's or the system's own text inside a message: shown exactly,
// never translated piece by piece.
QString reason_text(const std::exception& e) { return keep_as_typed(QString::fromUtf8(e.what())); }

}  // namespace

// The old page must go first, because the frame builder expects an emptied content area.
void show_expenses(QWidget* content_area) {
    clear_page_area(content_area);
    new ExpensesPage(content_area);  // owned by the area from here on
}

ExpensesPage::ExpensesPage(QWidget* content_area) : QWidget(content_area) {
    setObjectName("expenses_page");
    FormPageFrame frame = build_form_page(
        content_area, this, PAGE_TITLE,
        "Καταγραφή εξόδων ανά ακίνητο (π.χ. επισκευές, ασφάλιστρα, αμοιβές διαχείρισης).");

    // Form card
    QVBoxLayout* form_layout = nullptr;
    QGridLayout* grid = add_form_card(frame.body, "expense_form_card", &form_layout);

    property_ = new QComboBox;
    property_->setObjectName("property");
    property_->setEditable(false);
    set_width_chars(property_, 55);
    add_form_row(grid, "Ακίνητο", property_);

    category_ = new QComboBox;
    category_->setObjectName("category");
    set_combo_codes(category_, EXPENSE_CATEGORIES);
    set_width_chars(category_, 40);
    add_form_row(grid, "Κατηγορία", category_);

    // The caption and the preview both take the currency symbol as it is at construction, so a
    // later change of symbol appears here only when the page is built again. The row's input is
    // the widget returned by with_money_preview, so the caption's buddy is set to the line edit
    // itself, where typing has to land.
    amount_ = new QLineEdit;
    amount_->setObjectName("amount");
    set_width_chars(amount_, 20);
    add_form_row(grid, "Ποσό (" + get_currency_symbol() + ")", with_money_preview(amount_, get_currency_symbol()))
        ->setBuddy(amount_);

    date_ = new DateEntry;
    date_->setObjectName("date");
    date_->set_width_chars(15);
    add_form_row(grid, "Ημερομηνία", date_);

    notes_ = new QPlainTextEdit;
    notes_->setObjectName("notes");
    // Tab moves on to the next field instead of inserting a tab character into the notes.
    notes_->setTabChangesFocus(true);
    set_width_chars(notes_, 50);
    set_height_lines(notes_, 3);
    add_form_row(grid, "Παρατηρήσεις", notes_);

    auto* save = make_flat_button("Αποθήκευση Εξόδου", BLUE_BUTTON, 10, true, FORM_BUTTON);
    save->setObjectName("save_button");
    form_layout->addSpacing(6);
    form_layout->addWidget(save, 0, Qt::AlignLeft);
    connect(save, &QPushButton::clicked, this, &ExpensesPage::save_expense);

    frame.body->addSpacing(16);

    // List card
    QVBoxLayout* list_layout = nullptr;
    add_card(frame.body, "expense_list_card", &list_layout);
    auto* header = new QHBoxLayout;
    header->addWidget(make_label(tr_text("Καταχωρημένα έξοδα"), 12, true, color("title")));
    header->addStretch(1);
    auto* print = make_flat_button("Δημιουργία & Εκτύπωση PDF", BLUE_BUTTON, 9, true, FORM_BUTTON);
    print->setObjectName("print_button");
    header->addWidget(print);
    list_layout->addLayout(header);
    connect(print, &QPushButton::clicked, this, &ExpensesPage::print_expenses_pdf);

    table_ = new DataTableView(EXPENSE_HEADINGS);
    table_->setObjectName("expenses_table");
    // One width for each of the five columns, in the order of the values reload_list puts in a
    // row: date, property, category, amount, notes. Column 3 is the amount and is right-aligned so
    // the figures line up. A change of column order has to be made here, in EXPENSE_HEADINGS and
    // in reload_list together.
    const int widths[] = {90, 220, 220, 100, 220};
    for (int column = 0; column < 5; ++column)
        table_->set_column(column, widths[column], true, column == 3 ? Qt::AlignRight : Qt::AlignLeft);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Ten rows under the heading.
    table_->setMinimumHeight(DataTableView::ROW_HEIGHT * VISIBLE_ROWS + 34);
    // Equal minimum and maximum heights fix the table's size, so a long list scrolls inside it
    // instead of stretching the page.
    table_->setMaximumHeight(DataTableView::ROW_HEIGHT * VISIBLE_ROWS + 34);
    list_layout->addWidget(table_);

    auto* remove = make_flat_button("Διαγραφή Επιλεγμένου", RED_BUTTON, 9, true, FORM_BUTTON);
    remove->setObjectName("delete_button");
    list_layout->addWidget(remove, 0, Qt::AlignLeft);
    connect(remove, &QPushButton::clicked, this, &ExpensesPage::delete_selected);
    frame.body->addStretch(1);

    // The order matters: clear_form sets the property box back to no selection, so it has to
    // follow the filling of that box.
    load_property_choices();
    clear_form();
    reload_list();
}

// Fills the combo box and the set of ids together, so save_expense can check that a chosen
// property was really offered. A failure partway keeps the choices read so far in both.
void ExpensesPage::load_property_choices() {
    property_->clear();
    listed_properties_.clear();
    try {
        SQLite::Database db = get_connection();
        for (const ExpensePropertyChoice& choice : load_expense_property_choices(db)) {
            // The label is typed text: shown as typed.
            property_->addItem(choice.text());
            listed_properties_.insert(choice.id);
        }
    } catch (const std::exception& e) {
        show_error(this, DB_ERROR_TITLE, reason_text(e));
    }
    // Qt selects the first item added to an empty combo box; without this reset a property nobody
    // chose could be saved.
    property_->setCurrentIndex(-1);
}

// Empties the records before reading, so a failed read leaves an empty table, and printing then
// refuses, rather than showing stale rows as current.
void ExpensesPage::reload_list() {
    records_.clear();
    try {
        SQLite::Database db = get_connection();
        records_ = load_expenses(db);
    } catch (const std::exception& e) {
        show_error(this, DB_ERROR_TITLE, reason_text(e));
    }
    const QString symbol = get_currency_symbol();
    QVector<TableRow> rows;
    rows.reserve(static_cast<qsizetype>(records_.size()));
    for (const ExpenseRecord& record : records_) {
        TableRow row;
        row.values = {record.expense_date, stored_text(record.property_label), record.category,
                      format_money(record.amount, symbol), stored_text(record.notes)};
        // The row carries its database id, so delete_selected finds the record without relying on
        // its position in the table.
        row.row_data = record.id;
        rows.push_back(std::move(row));
    }
    table_->set_rows(std::move(rows));
}

// Checks the property first and then the amount, stopping at the first problem with the focus on
// that field. Nothing is written until both pass, and the form is cleared only after the commit.
void ExpensesPage::save_expense() {
    const std::optional<qint64> property_id = resolve_property_id(property_->currentText());
    // The id is derived from the displayed text, so it may be absent or belong to a property that
    // was not offered; both cases get the same warning.
    if (!property_id || !listed_properties_.contains(*property_id)) {
        show_warning(this, PAGE_TITLE, "Επίλεξε ακίνητο.");
        property_->setFocus();
        return;
    }
    std::optional<double> amount = parse_money(amount_->text());
    if (!amount) {
        show_warning(this, PAGE_TITLE, "Το ποσό πρέπει να είναι αριθμός.");
        amount_->setFocus();
        return;
    }
    // Rounding comes before the test for zero: 0.004 is positive as typed but becomes 0.00, and is
    // refused.
    amount = round_money(*amount);  // stored to the cent, and judged so
    if (*amount <= 0) {
        show_warning(this, PAGE_TITLE, "Το ποσό πρέπει να είναι μεγαλύτερο από μηδέν.");
        amount_->setFocus();
        return;
    }
    const QString category = combo_code(category_);
    // A category code outside EXPENSE_CATEGORIES is replaced by the first one in that list.
    const NewExpense expense{*property_id, date_->text(),
                             EXPENSE_CATEGORIES.contains(category) ? category : EXPENSE_CATEGORIES.first(), *amount,
                             notes_->toPlainText().trimmed()};
    try {
        SQLite::Database db = get_connection();
        WriteTransaction tx(db);
        insert_expense(db, expense);
        tx.commit();
    } catch (const std::exception& e) {
        // Leaving the scope rolled the insert back; the form keeps what was typed.
        show_error(this, DB_ERROR_TITLE, reason_text(e));
        return;
    }
    clear_form();
    reload_list();
}

void ExpensesPage::delete_selected() {
    // The id is taken before the question is asked, so the answer applies to the row selected when
    // the button was clicked. An invalid value means no row is selected.
    const QVariant id = table_->selected_row_data();
    if (!id.isValid()) {
        show_warning(this, PAGE_TITLE, "Επίλεξε πρώτα μία γραμμή από τον πίνακα.");
        return;
    }
    if (!ask_yes_no(this, "Επιβεβαίωση διαγραφής", "Θέλεις να διαγράψεις αυτό το έξοδο;")) return;
    try {
        SQLite::Database db = get_connection();
        WriteTransaction tx(db);
        delete_expense(db, id.toLongLong());
        tx.commit();
    } catch (const std::exception& e) {
        show_error(this, DB_ERROR_TITLE, reason_text(e));
        return;
    }
    reload_list();
}

void ExpensesPage::print_expenses_pdf() {
    if (records_.empty()) {
        show_warning(this, PAGE_TITLE, "Δεν υπάρχουν καταχωρημένα έξοδα.");
        return;
    }
    const QString symbol = get_currency_symbol();
    QList<QStringList> rows;
    rows.reserve(static_cast<qsizetype>(records_.size()));
    for (const ExpenseRecord& record : records_) rows.append(expense_row_texts(record, symbol));

    // The path depends on the current time, so it is worked out once and reused for writing,
    // printing and the message.
    const QString path = expenses_pdf_path(clock_now());
    const PdfResult written = create_expenses_pdf(path, rows);
    if (!written) {
        show_error(this, PRINT_TITLE, written.error);
        return;
    }
    const ShellResult printed = print_file(path);
    // The PDF is already on disk at this point, so a failed print still tells the user where to
    // find it.
    if (!printed) {
        show_error(this, PRINT_TITLE,
                   "Το PDF αποθηκεύτηκε, αλλά δεν άνοιξε για εκτύπωση.\n\n" + printed.error +
                       "\n\nΑποθηκεύτηκε εδώ:\n" + keep_as_typed(QDir::toNativeSeparators(path)));
        return;
    }
    show_info(this, PRINT_TITLE,
              "Το PDF δημιουργήθηκε και άνοιξε για εκτύπωση.\n\nΑποθηκεύτηκε εδώ:\n" +
                  keep_as_typed(QDir::toNativeSeparators(path)));
}

// Returns the form to its starting state: no property, the first category, today's date, and empty
// amount and notes.
void ExpensesPage::clear_form() {
    property_->setCurrentIndex(-1);
    category_->setCurrentIndex(0);
    amount_->clear();
    date_->setText(date_text(clock_today()));
    notes_->clear();
}
