/*
 * Builds two dialogs for the deposit of one contract: the first lists its movements and records
 * top-ups, the second works out the settlement and records it. Each reads its data from the
 * database in reload() and draws it with the shared helpers at the top. In the settlement window
 * recompute() derives settlement_ and the figures on screen from the loaded data_ and the
 * deductions_ typed so far, so it has to run after a change to either. The deductions live in
 * memory until confirm() writes them. After a write both windows reload and emit changed(); the
 * ledger window also passes on the signal of a settlement it opened.
 */
#include "screens/deposit_windows.h"

#include "app/desktop_services.h"
#include "app/dialogs.h"
#include "app/page_look.h"
#include "app/settlement_pdf.h"
#include "app/table_view.h"
#include "core/translation.h"
#include "core/widgets/date_entry.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/money.h"
#include "database/settings.h"
#include "screens/payments_look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace {

// Qt::AlignLeft and Qt::AlignRight say nothing about the vertical position, so the centring flag
// is added to both.
const auto LEFT = Qt::AlignLeft | Qt::AlignVCenter;
const auto RIGHT = Qt::AlignRight | Qt::AlignVCenter;

// The heading is a plain pointer that is not owned; the string literals passed here outlive the
// call that reads them.
struct Column {
    const char* heading;
    int width;
    Qt::Alignment alignment;
};

// The table is created without a parent: the caller has to put it in a layout, which then gives it
// an owner. The order of `columns` fixes the order in which the rows must list their cells.
DataTableView* make_table(const std::vector<Column>& columns, int visible_rows, const char* name) {
    QStringList headings;
    for (const Column& c : columns) headings << QString::fromUtf8(c.heading);
    auto* table = new DataTableView(headings);
    table->setObjectName(QString::fromUtf8(name));
    for (size_t i = 0; i < columns.size(); ++i)
        table->set_column(static_cast<int>(i), columns[i].width, true, columns[i].alignment);
    // A minimum, not a fixed height: the header, the wanted rows, the frame at top and bottom and
    // two spare pixels. The layout may still make the table taller.
    table->setMinimumHeight(table->header()->sizeHint().height() + visible_rows * DataTableView::ROW_HEIGHT +
                            2 * table->frameWidth() + 2);
    return table;
}

QLabel* caption(const char* greek) { return make_label(tr_text(greek), 9, true, color("text")); }

// "{label} {amount}", the form of every figure under the windows' tables.
QString labelled_amount(const char* greek, double amount) {
    return tr_text(greek) + QLatin1Char(' ') + format_money(amount);
}

// The sign is written by hand and the amount passed as an absolute value, so that it does not get
// a second one. A change of -50 gives "−" followed by the text for 50; zero gets "+".
QString signed_money(double change, const QString& symbol) {
    return (change < 0.0 ? QStringLiteral("−") : QStringLiteral("+")) + format_money(std::abs(change), symbol);
}

// The ledger's table as both windows show it, the columns fill_ledger writes;
// only the widths and the height differ.
DataTableView* make_ledger_table(const std::array<int, 5>& widths, int visible_rows, const char* name) {
    DataTableView* table = make_table({{"Ημερομηνία", widths[0], Qt::AlignCenter},
                                       {"Κίνηση", widths[1], LEFT},
                                       {"Στοιχεία", widths[2], LEFT},
                                       {"Ποσό", widths[3], RIGHT},
                                       {"Υπόλοιπο", widths[4], RIGHT}},
                                      visible_rows, name);
    // fill_ledger() marks its rows with these two names, so renaming one means changing both
    // places.
    table->tag_configure("in", color("green_bg"));
    table->tag_configure("out", color("red_bg"));
    return table;
}

// Replaces the table's rows, in the order of ledger.entries. The tint comes from the kind of the
// movement, while the sign of the amount comes from e.change.
void fill_ledger(DataTableView* table, const DepositLedger& ledger) {
    // The symbol read once: format_money() without it reads the settings
    // for every amount.
    const QString symbol = get_currency_symbol();
    QVector<TableRow> rows;
    for (const LedgerEntry& e : ledger.entries)
        rows.push_back({{e.date_text, ledger_kind_text(e.kind), stored_text(ledger_entry_details(e)),
                         signed_money(e.change, symbol), format_money(e.held_after, symbol)},
                        {ledger_kind_adds(e.kind) ? "in" : "out"},
                        e.record_id});
    table->set_rows(std::move(rows));
}

// "{property}  ·  {tenant}" as the windows' subtitle.
QString parties_text(const SettlementParties& p) {
    // An empty part is dropped together with its separator: without a tenant the text is the
    // property alone, and with neither it is empty.
    QStringList parts;
    if (!p.property.isEmpty()) parts << keep_as_typed(p.property);
    if (!p.tenant.isEmpty()) parts << keep_as_typed(p.tenant);
    return parts.join(QStringLiteral("  ·  "));
}

// The figure held, with the warning that a negative one needs.
QString held_text(double held) {
    // A negative figure is shown twice, first as it is and then with its sign turned as the
    // tenant's debt: held -50 ends with the text for 50.
    QString text = labelled_amount("Εγγύηση σε κατοχή:", held);
    if (held < 0.0)
        text += QStringLiteral("  ·  ") + tr_text("Οι κινήσεις ξεπερνούν την εγγύηση: ο ενοικιαστής οφείλει") +
                QLatin1Char(' ') + format_money(-held);
    return text;
}

}  // namespace

// ---- Ledger -------------------------------------------------------------------

DepositLedgerWindow::DepositLedgerWindow(qint64 contract_id, QWidget* parent)
    : QDialog(parent), contract_id_(contract_id) {
    setObjectName("deposit_ledger_window");
    setWindowTitle(tr_text("Κινήσεις εγγύησης"));
    setMinimumSize(720, 520);
    center_window(this, 860, 600);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 16);
    layout->setSpacing(8);
    layout->addWidget(make_label(tr_text("Κινήσεις εγγύησης"), 14, true, color("title")));
    parties_ = make_label(QString(), 10, false, color("muted"));
    parties_->setObjectName("ledger_parties");
    layout->addWidget(parties_);

    table_ = make_ledger_table({90, 170, 260, 110, 110}, 8, "ledger_table");
    layout->addWidget(table_, 1);

    summary_ = wrapped(make_label(QString(), 10, true, color("purple")));
    summary_->setObjectName("ledger_summary");
    layout->addWidget(summary_);

    QFrame* card = make_card();
    auto* form = new QGridLayout(card);
    form->setContentsMargins(12, 10, 12, 10);
    form->addWidget(make_label(tr_text("Συμπλήρωση εγγύησης"), 11, true, color("title")), 0, 0, 1, 4);
    auto* date = new DateEntry(card);
    date->set_width_chars(13);
    // The grid gets the whole DateEntry, but the window keeps its inner line edit, because
    // add_top_up() reads the date as text.
    top_up_date_ = date->entry();
    top_up_date_->setObjectName("top_up_date");
    top_up_date_->setText(date_text(clock_today()));
    top_up_amount_ = new QLineEdit(card);
    top_up_amount_->setObjectName("top_up_amount");
    top_up_notes_ = new QLineEdit(card);
    top_up_notes_->setObjectName("top_up_notes");
    form->addWidget(caption("Ημερομηνία"), 1, 0);
    form->addWidget(caption("Ποσό"), 1, 1);
    form->addWidget(caption("Σημειώσεις"), 1, 2);
    form->addWidget(date, 2, 0);
    form->addWidget(top_up_amount_, 2, 1);
    form->addWidget(top_up_notes_, 2, 2);
    QPushButton* add = make_flat_button("Καταχώρηση συμπλήρωσης", GREEN_BUTTON, 9, true);
    add->setObjectName("top_up_button");
    form->addWidget(add, 2, 3);
    form->setColumnStretch(2, 1);
    layout->addWidget(card);
    connect(add, &QPushButton::clicked, this, [this] { add_top_up(); });

    auto* buttons = new QHBoxLayout;
    QPushButton* settle = make_flat_button("Εκκαθάριση εγγύησης", VIOLET_BUTTON, 9, true);
    settle->setObjectName("open_settlement_button");
    QPushButton* close = make_flat_button("Κλείσιμο", GREY_BUTTON, 9, false);
    buttons->addWidget(settle);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(settle, &QPushButton::clicked, this, [this] {
        // The settlement gets this window's parent, not this window, as its own parent. Both are
        // deleted on close when opened through the functions at the end, and a child would be
        // destroyed along with the ledger.
        SettlementWindow* w = open_settlement(contract_id_, parentWidget());
        // Passing `this` as the context ties the connection to the ledger window: if it is closed
        // first, Qt drops the connection and the lambda does not run on a deleted object.
        if (w) connect(w, &SettlementWindow::changed, this, [this] {
            reload();
            // Sent on so that whoever listens to the ledger window also hears of a settlement
            // recorded through it.
            emit changed();
        });
    });
    // Has to come after the widgets are built, since it writes to parties_, table_ and summary_.
    reload();
}

// False after a database error, which is shown, or without a message when the ledger names no
// contract. In both cases the labels and the table keep what they showed before.
bool DepositLedgerWindow::reload() {
    SettlementParties parties;
    try {
        // The connection lives only inside the try block, so it is closed again before the widgets
        // are filled.
        SQLite::Database db = get_connection();
        ledger_ = load_deposit_ledger(db, contract_id_);
        parties = load_settlement_parties(db, contract_id_);
    } catch (const std::exception& e) {
        show_error(this, "Σφάλμα βάσης", keep_as_typed(QString::fromUtf8(e.what())));
        return false;
    }
    if (ledger_.contract_ids.empty()) return false;
    parties_->setText(tr_text(parties_text(parties)));
    parties_->setProperty("user_data", QStringList{parties.property, parties.tenant});
    fill_ledger(table_, ledger_);
    summary_->setText(QStringList{labelled_amount("Καταβλήθηκε:", ledger_.received),
                                  labelled_amount("Συμπληρώσεις:", ledger_.top_ups),
                                  labelled_amount("Χρήσεις:", ledger_.uses),
                                  labelled_amount("Παρακρατήσεις:", ledger_.deductions),
                                  labelled_amount("Επιστροφές:", ledger_.refunds)}
                          .join(QStringLiteral("  ·  ")) +
                      QStringLiteral("\n") + held_text(ledger_.held));
    // Tests the same condition as the warning in held_text(), so colour and text agree. The purple
    // is set again explicitly because a top-up can bring a negative figure back above zero.
    summary_->setStyleSheet(QStringLiteral("color: %1;").arg(ledger_.held < 0.0 ? COLORS.value("red")
                                                                                   : COLORS.value("purple")));
    return true;
}

// Checks the date, then the amount, and stops at the first that fails. True means that the top-up
// was written.
bool DepositLedgerWindow::add_top_up() {
    const QDate date = parse_date(top_up_date_->text().trimmed());
    if (!date.isValid()) {
        show_warning(this, "Ημερομηνία", "Η ημερομηνία πρέπει να είναι ΗΗ/ΜΜ/ΕΕΕΕ.");
        return false;
    }
    const std::optional<double> amount = parse_money(top_up_amount_->text());
    // An empty optional means that the text is not an amount, and it is tested before the value is
    // read. The comparison uses the rounded value, the one that gets stored, so a tiny amount that
    // rounds to zero is refused too.
    if (!amount || round_money(*amount) <= 0.0) {
        show_warning(this, "Ποσό", "Το ποσό πρέπει να είναι μεγαλύτερο από μηδέν.");
        return false;
    }
    try {
        // A DepositError is shown as a warning with its own message, other exceptions as a
        // database error. Either way the fields keep their text, so the user can correct it and
        // try again.
        record_deposit_top_up(contract_id_, date, round_money(*amount), top_up_notes_->text());
    } catch (const DepositError& e) {
        show_warning(this, "Κινήσεις εγγύησης", QString::fromUtf8(e.what()));
        return false;
    } catch (const std::exception& e) {
        show_error(this, "Σφάλμα βάσης", keep_as_typed(QString::fromUtf8(e.what())));
        return false;
    }
    // Cleared only after the write succeeded. The date stays, ready for another top-up of the same
    // day.
    top_up_amount_->clear();
    top_up_notes_->clear();
    reload();
    emit changed();
    return true;
}

// ---- Settlement ---------------------------------------------------------------

SettlementWindow::SettlementWindow(qint64 contract_id, QWidget* parent) : QDialog(parent), contract_id_(contract_id) {
    setObjectName("settlement_window");
    setWindowTitle(tr_text("Εκκαθάριση εγγύησης"));
    setMinimumSize(900, 640);
    center_window(this, 1000, 720);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(6);
    header_ = make_label(QString(), 14, true, color("title"));
    layout->addWidget(header_);
    period_ = wrapped(make_label(QString(), 10, false, color("muted")));
    period_->setObjectName("settlement_period");
    layout->addWidget(period_);

    auto* tables = new QHBoxLayout;
    tables->setSpacing(12);
    auto* left = new QVBoxLayout;
    left->addWidget(make_label(tr_text("Κινήσεις εγγύησης"), 11, true, color("title")));
    ledger_table_ = make_ledger_table({96, 140, 120, 90, 90}, 6, "settlement_ledger_table");
    left->addWidget(ledger_table_, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(make_label(tr_text("Ανοικτοί μήνες"), 11, true, color("title")));
    // recompute() fills these four columns by position and tags its rows "open", the name
    // configured below.
    months_table_ = make_table({{"Μήνας", 70, Qt::AlignCenter},
                                {"Χρέωση", 90, RIGHT},
                                {"Πληρωμένο", 90, RIGHT},
                                {"Υπόλοιπο", 90, RIGHT}},
                               6, "settlement_months_table");
    months_table_->tag_configure("open", color("red_bg"));
    right->addWidget(months_table_, 1);
    tables->addLayout(left, 3);
    tables->addLayout(right, 2);
    layout->addLayout(tables, 1);

    // Deductions entered here.
    QFrame* deductions_card = make_card();
    auto* dl = new QVBoxLayout(deductions_card);
    dl->setContentsMargins(12, 8, 12, 8);
    dl->setSpacing(4);
    dl->addWidget(make_label(tr_text("Παρακρατήσεις"), 11, true, color("title")));
    auto* form = new QGridLayout;
    reason_ = new QComboBox(deductions_card);
    reason_->setObjectName("deduction_reason");
    // The list shows the translated reason and carries its code as item data. add_deduction()
    // reads the code, so the language of the screen does not reach the stored value.
    for (const QString& code : deduction_reason_codes()) reason_->addItem(tr_text(deduction_reason_text(code)), code);
    deduction_amount_ = new QLineEdit(deductions_card);
    deduction_amount_->setObjectName("deduction_amount");
    deduction_notes_ = new QLineEdit(deductions_card);
    deduction_notes_->setObjectName("deduction_notes");
    QPushButton* file = make_flat_button("Αρχείο…", GREY_BUTTON, 9, false);
    file->setObjectName("deduction_file_button");
    file_label_ = make_label(QString(), 8, false, color("muted"));
    QPushButton* add = make_flat_button("Προσθήκη", BLUE_BUTTON, 9, true);
    add->setObjectName("add_deduction_button");
    QPushButton* remove = make_flat_button("Αφαίρεση", RED_BUTTON, 9, true);
    remove->setObjectName("remove_deduction_button");
    form->addWidget(caption("Αιτία"), 0, 0);
    form->addWidget(caption("Ποσό"), 0, 1);
    form->addWidget(caption("Σημειώσεις"), 0, 2);
    form->addWidget(reason_, 1, 0);
    form->addWidget(deduction_amount_, 1, 1);
    form->addWidget(deduction_notes_, 1, 2);
    form->addWidget(file, 1, 3);
    form->addWidget(add, 1, 4);
    form->addWidget(remove, 1, 5);
    form->addWidget(file_label_, 2, 2, 1, 4);
    form->setColumnStretch(2, 1);
    dl->addLayout(form);
    deductions_table_ = make_table({{"Αιτία", 200, LEFT}, {"Ποσό", 100, RIGHT}, {"Σημειώσεις", 260, LEFT},
                                    {"Αρχείο", 180, LEFT}},
                                   3, "deductions_table");
    dl->addWidget(deductions_table_);
    layout->addWidget(deductions_card);
    connect(file, &QPushButton::clicked, this, [this] {
        FileDialogOptions options;
        options.title = tr_text("Συνημμένο παρακράτησης");
        options.filters = {{tr_text("Έγγραφα & Εικόνες"), "*.pdf *.png *.jpg *.jpeg *.doc *.docx"},
                           {tr_text("Αρχεία"), "*"}};
        const QString path = ask_open_file(this, options);
        // An empty path leaves the file chosen earlier in place.
        if (!path.isEmpty()) set_deduction_file(path);
    });
    connect(add, &QPushButton::clicked, this, [this] { add_deduction(); });
    // The row number is used directly as the index into deductions_, so recompute() must keep
    // writing that table in the list's order.
    connect(remove, &QPushButton::clicked, this, [this] { remove_deduction(deductions_table_->selected_row()); });

    // Covering the rent and the refund.
    auto* options = new QGridLayout;
    cover_rent_ = new QCheckBox(tr_text("Η εγγύηση καλύπτει τους ανοικτούς μήνες (καταχωρούνται ως χρήση εγγύησης)"));
    cover_rent_->setObjectName("cover_rent_check");
    options->addWidget(cover_rent_, 0, 0, 1, 6);
    refund_ = new QCheckBox(tr_text("Καταχώρηση επιστροφής"));
    refund_->setObjectName("refund_check");
    refund_amount_ = new QLineEdit;
    refund_amount_->setObjectName("refund_amount");
    refund_method_ = new QComboBox;
    refund_method_->setObjectName("refund_method");
    // As with the reasons, the code travels as item data and entered_refund() reads that, not the
    // translated text.
    for (const char* code : {"bank_transfer", "bank_deposit", "cash", "other"})
        refund_method_->addItem(tr_text(code), QString::fromUtf8(code));
    refund_reference_ = new QLineEdit;
    refund_reference_->setObjectName("refund_reference");
    refund_reference_->setPlaceholderText(tr_text("Αριθμός αναφοράς"));
    options->addWidget(refund_, 1, 0);
    options->addWidget(caption("Ποσό"), 1, 1);
    options->addWidget(refund_amount_, 1, 2);
    options->addWidget(refund_method_, 1, 3);
    options->addWidget(refund_reference_, 1, 4);
    refund_note_ = make_label(QString(), 9, false, color("muted"));
    options->addWidget(refund_note_, 2, 0, 1, 6);
    options->setColumnStretch(4, 1);
    layout->addLayout(options);
    connect(cover_rent_, &QCheckBox::toggled, this, [this] { recompute(); });
    // The amount, method and reference fields are enabled in recompute() according to this box, so
    // a toggle has to run it.
    connect(refund_, &QCheckBox::toggled, this, [this] { recompute(); });
    // textEdited fires for the user's typing but not for setText(). With textChanged the amount
    // filled in by recompute() would count as typed and would stop following the computed refund.
    connect(refund_amount_, &QLineEdit::textEdited, this, [this] { refund_edited_ = true; });

    figures_ = wrapped(make_label(QString(), 10, false, color("text")));
    figures_->setObjectName("settlement_figures");
    layout->addWidget(figures_);
    result_ = make_label(QString(), 13, true, color("green"));
    result_->setObjectName("settlement_result");
    layout->addWidget(result_);

    auto* buttons = new QHBoxLayout;
    QPushButton* pdf = make_flat_button("PDF εκκαθάρισης", TEAL_BUTTON, 9, true);
    pdf->setObjectName("settlement_pdf_button");
    confirm_button_ = make_flat_button("Επιβεβαίωση εκκαθάρισης", GREEN_BUTTON, 9, true);
    confirm_button_->setObjectName("confirm_settlement_button");
    QPushButton* close = make_flat_button("Κλείσιμο", GREY_BUTTON, 9, false);
    buttons->addWidget(pdf);
    buttons->addStretch(1);
    buttons->addWidget(confirm_button_);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(confirm_button_, &QPushButton::clicked, this, [this] { confirm(); });
    // Makes the document from the choices on the screen without recording the settlement.
    connect(pdf, &QPushButton::clicked, this, [this] {
        const QString path = make_pdf();
        if (!path.isEmpty()) {
            show_info(this, "Εκκαθάριση εγγύησης",
                      tr_text("Το PDF αποθηκεύτηκε:") + QLatin1Char('\n') + keep_as_typed(QDir::toNativeSeparators(path)));
            open_with_associated_program(path);
        }
    });
    // Comes last because recompute(), which it calls, writes to widgets from every part of the
    // window.
    reload();
}

// Loads the data afresh and puts the two check boxes back to their defaults. The deductions typed
// so far are left alone; confirm() empties them itself.
bool SettlementWindow::reload() {
    try {
        SQLite::Database db = get_connection();
        data_ = load_settlement_data(db, contract_id_);
        parties_ = load_settlement_parties(db, contract_id_);
    } catch (const std::exception& e) {
        show_error(this, "Σφάλμα βάσης", keep_as_typed(QString::fromUtf8(e.what())));
        return false;
    }
    // data_ can come back empty. recompute(), confirm() and make_pdf() test for this as well and
    // then do nothing.
    if (!data_) return false;
    fill_ledger(ledger_table_, data_->ledger);
    // Lets recompute() fill in the refund amount again; a figure typed against the old data would
    // otherwise stay.
    refund_edited_ = false;
    {
        // setChecked() would emit toggled and run recompute() in the middle of the reset. The
        // braces end the blocker's life right after the change, so later clicks are heard again.
        const QSignalBlocker block(refund_);
        refund_->setChecked(false);
    }
    // This pass is needed before the default below, which reads the open months and the held
    // amount from settlement_.
    recompute();
    // The window's own defaults once the open months are known.
    {
        const QSignalBlocker block(cover_rent_);
        // Ticked when there is something to cover and something to cover it with: two open months
        // and 500 held tick it, two open months and nothing held do not. recompute() enables the
        // box on the same condition.
        cover_rent_->setChecked(!settlement_.open_months.empty() && settlement_.held > 0.0);
    }
    recompute();
    return true;
}

// The path waits here until add_deduction() takes it; an empty one clears both the choice and its
// label.
void SettlementWindow::set_deduction_file(const QString& path) {
    pending_file_ = path;
    file_label_->setText(path.isEmpty() ? QString() : keep_as_typed(QDir::toNativeSeparators(path)));
}

// Adds to the list in memory only; the database is not touched before confirm().
bool SettlementWindow::add_deduction() {
    const std::optional<double> amount = parse_money(deduction_amount_->text());
    if (!amount || round_money(*amount) <= 0.0) {
        show_warning(this, "Ποσό", "Το ποσό πρέπει να είναι μεγαλύτερο από μηδέν.");
        return false;
    }
    deductions_.push_back({reason_->currentData().toString(), round_money(*amount), deduction_notes_->text().trimmed(),
                           pending_file_});
    deduction_amount_->clear();
    deduction_notes_->clear();
    // Without this the same file would also be attached to the next deduction.
    set_deduction_file(QString());
    recompute();
    return true;
}

// An index outside the list, such as -1, is ignored.
void SettlementWindow::remove_deduction(int index) {
    if (index < 0 || index >= static_cast<int>(deductions_.size())) return;
    deductions_.erase(deductions_.begin() + index);
    recompute();
}

QString SettlementWindow::result_text() const { return result_->text(); }

// Redraws the window from data_, deductions_ and the refund box without reloading the contract's
// data.
void SettlementWindow::recompute() {
    if (!data_) return;
    qint64 entered = 0;
    // Summed in whole cents, because adding doubles gathers small errors: 0.10 and 0.20 become 10
    // + 20 = 30 and then 0.30, where the doubles would give slightly more than 0.30.
    for (const SettlementDeduction& d : deductions_) entered += qRound64(d.amount * 100.0);
    // Read once, so that the computation and the check whether a settlement is allowed judge by
    // the same day.
    const QDate today = clock_today();
    settlement_ = compute_settlement(*data_, today, entered / 100.0);
    const Settlement& s = settlement_;

    header_->setText(tr_text("Εκκαθάριση εγγύησης") + QStringLiteral(" — ") + tr_text(parties_text(parties_)));
    // The property and the tenant are the landlord's own texts, shown as typed.
    header_->setProperty("user_data", QStringList{parties_.property, parties_.tenant});
    QString period = tr_text("Περίοδος:") + QLatin1Char(' ') + (s.start.isValid() ? date_text(s.start) : "—") +
                     QStringLiteral(" — ") + (s.end.isValid() ? date_text(s.end) : "—");
    // Without a valid end date there is nothing to compare with, so the note is left out and the
    // period shows a dash.
    if (!s.ended && s.end.isValid())
        period += QStringLiteral("  ·  ") + tr_text("Το συμφωνητικό δεν έχει λήξει ακόμα.");
    // A tenancy is settled once it has ended or is about to end.
    const bool allowed = settlement_allowed(s, today);
    if (!allowed)
        period += QStringLiteral("  ·  ") +
                  tr_text("Η εκκαθάριση γίνεται όταν το συμφωνητικό έχει λήξει ή λήγει μέσα σε 60 ημέρες.");
    // confirm() tests the state of this button, so this line also decides for callers that do not
    // go through a click.
    confirm_button_->setEnabled(allowed);
    period_->setText(period);

    const QString symbol = get_currency_symbol();  // once, not for every amount
    QVector<TableRow> rows;
    for (const OpenMonth& m : s.open_months)
        rows.push_back({{month_text(m.month), format_money(m.expected, symbol), format_money(m.paid, symbol),
                         format_money(m.balance, symbol)},
                        {"open"},
                        {}});
    months_table_->set_rows(std::move(rows));

    // The vector was moved from above; assigning a fresh one gives it a known empty state before
    // it is filled again.
    rows = {};
    // The table shows just the name of the file, while the entry keeps the whole path for the
    // recording.
    for (const SettlementDeduction& d : deductions_)
        rows.push_back({{deduction_reason_text(d.reason), format_money(d.amount, symbol), stored_text(d.notes),
                         stored_text(d.file_source.isEmpty() ? QString() : QFileInfo(d.file_source).fileName())},
                        {},
                        {}});
    deductions_table_->set_rows(std::move(rows));

    // Once the ledger holds a refund, the box and its fields are locked. entered_refund() takes a
    // disabled box as no refund, even if it is ticked.
    const bool refunded = data_->ledger.has_refund;
    refund_->setEnabled(!refunded);
    refund_amount_->setEnabled(!refunded && refund_->isChecked());
    refund_method_->setEnabled(!refunded && refund_->isChecked());
    refund_reference_->setEnabled(!refunded && refund_->isChecked());
    refund_note_->setText(refunded ? tr_text("Η επιστροφή της εγγύησης έχει ήδη καταχωρηθεί.") : QString());
    // Follows the computed refund until the user types one. With 300 due and 250 typed, a further
    // deduction changes the computed figure but leaves the 250.
    if (!refund_edited_) refund_amount_->setText(QString::number(s.refund_due, 'f', 2));
    // A box that was ticked earlier can be disabled here and keep its tick, so confirm() and
    // make_pdf() ask for both ticked and enabled.
    cover_rent_->setEnabled(!s.open_months.empty() && s.held > 0.0);

    figures_->setText(QStringList{labelled_amount("Εγγύηση σε κατοχή:", s.held),
                                  labelled_amount("Οφειλόμενο ενοίκιο:", s.rent_owed),
                                  labelled_amount("Παρακρατήσεις:", s.deductions)}
                          .join(QStringLiteral("  ·  ")));
    // One line serves both outcomes. When the tenant owes nothing it shows the refund, even if
    // that is zero.
    if (s.tenant_owes > 0.0) {
        result_->setText(labelled_amount("Οφείλει ακόμα ο ενοικιαστής:", s.tenant_owes));
        result_->setStyleSheet(QStringLiteral("color: %1;").arg(COLORS.value("red")));
    } else {
        result_->setText(labelled_amount("Επιστρέφεται στον ενοικιαστή:", s.refund_due));
        result_->setStyleSheet(QStringLiteral("color: %1;").arg(COLORS.value("green")));
    }
}

// An empty result has two meanings that `ok` tells apart: true when no refund is wanted, false
// when one is ticked but its amount is unreadable or not above zero. confirm() stops on the
// second.
std::optional<SettlementRefund> SettlementWindow::entered_refund(bool* ok) const {
    *ok = true;
    if (!refund_->isChecked() || !refund_->isEnabled()) return std::nullopt;
    const std::optional<double> amount = parse_money(refund_amount_->text());
    if (!amount || round_money(*amount) <= 0.0) {
        *ok = false;
        return std::nullopt;
    }
    return SettlementRefund{round_money(*amount), refund_method_->currentData().toString(),
                            refund_reference_->text().trimmed()};
}

// Checks the entries, asks, records, then offers the PDF. True means that the settlement was
// recorded, whether or not a PDF was wanted or could be made.
bool SettlementWindow::confirm() {
    if (!data_ || !confirm_button_->isEnabled()) return false;
    bool ok = true;
    const std::optional<SettlementRefund> refund = entered_refund(&ok);
    if (!ok) {
        show_warning(this, "Ποσό", "Το ποσό της επιστροφής πρέπει να είναι μεγαλύτερο από μηδέν.");
        return false;
    }
    const bool cover = cover_rent_->isChecked() && cover_rent_->isEnabled();
    if (deductions_.empty() && !refund && !cover) {
        show_info(this, "Εκκαθάριση εγγύησης", "Δεν υπάρχει τίποτα για καταχώρηση.");
        return false;
    }
    // What stays held after this settlement: the deductions, the cover and
    // the refund all come out of it.
    qint64 held = qRound64(settlement_.held * 100.0);
    qint64 covered = 0;
    // The cover takes the rent owed but no more than is held, and nothing from a negative deposit.
    // With 1000 held and 300 owed it is 300; with 200 held it is 200; with -50 held it is 0.
    if (cover) covered = std::min(std::max<qint64>(held, 0), qRound64(settlement_.rent_owed * 100.0));
    // In cents throughout, so the test for a negative result is exact. 1000 held, 300 covered and
    // 200 deducted leave 500; a refund of 500 brings that to 0, one of 600 to -100.
    qint64 after = held - covered - qRound64(settlement_.deductions * 100.0);
    if (refund) after -= qRound64(refund->amount * 100.0);
    QString question = tr_text("Να καταχωρηθεί η εκκαθάριση;");
    // A negative remainder does not block the settlement; the user sees the figure ahead of the
    // question and decides.
    if (after < 0)
        question = tr_text("Η εγγύηση σε κατοχή θα γίνει αρνητική:") + QLatin1Char(' ') + format_money(after / 100.0) +
                   QStringLiteral("\n\n") + question;
    if (!ask_yes_no(this, "Εκκαθάριση εγγύησης", question)) return false;

    // Filled before the recording because deductions_ is emptied before the PDF is built, and the
    // document has to show the state that the user confirmed.
    SettlementPdfRequest pdf;
    pdf.parties = parties_;
    pdf.ledger = data_->ledger;
    pdf.settlement = settlement_;
    pdf.date = clock_today();
    pdf.deductions = deductions_;
    pdf.cover_rent = cover;
    pdf.refund = refund;

    SettlementEntry entry;
    entry.contract_id = contract_id_;
    // Takes the date already read for the PDF, so the records and the document agree even if
    // midnight passes in between.
    entry.date = pdf.date;
    entry.deductions = deductions_;
    entry.cover_rent = cover;
    entry.refund = refund;
    try {
        // If this throws, the deductions and the other choices stay in the window for another try.
        record_settlement(entry);
    } catch (const DepositError& e) {
        show_warning(this, "Εκκαθάριση εγγύησης", QString::fromUtf8(e.what()));
        return false;
    } catch (const std::exception& e) {
        show_error(this, "Σφάλμα βάσης", keep_as_typed(QString::fromUtf8(e.what())));
        return false;
    }
    // Emptied as soon as they are recorded, since reload() does not do it and a second
    // confirmation would otherwise enter them again.
    deductions_.clear();
    // Sent before the question about the PDF, so that listeners are up to date without waiting for
    // the answer.
    emit changed();
    if (ask_yes_no(this, "Εκκαθάριση εγγύησης",
                   "Η εκκαθάριση καταχωρήθηκε. Να δημιουργηθεί το PDF της εκκαθάρισης για τον ενοικιαστή;")) {
        // A failure here is only reported: the settlement is already recorded and stays so.
        const DocumentResult written = build_settlement_pdf(pdf);
        if (written) {
            show_info(this, "Εκκαθάριση εγγύησης",
                      tr_text("Το PDF αποθηκεύτηκε:") + QLatin1Char('\n') +
                          keep_as_typed(QDir::toNativeSeparators(written.path)));
            open_with_associated_program(written.path);
        } else {
            show_error(this, "Σφάλμα", keep_as_typed(written.error));
        }
    }
    // Brings in the new movements, clears the refund choice and works out what is still open.
    reload();
    return true;
}

// Returns the path of the written file, or an empty string when there is no data or the writing
// failed; the latter has already been shown to the user. It uses settlement_ as the last
// recompute() left it.
QString SettlementWindow::make_pdf() {
    if (!data_) return QString();
    bool ok = true;
    SettlementPdfRequest pdf;
    pdf.parties = parties_;
    pdf.ledger = data_->ledger;
    pdf.settlement = settlement_;
    pdf.date = clock_today();
    pdf.deductions = deductions_;
    pdf.cover_rent = cover_rent_->isChecked() && cover_rent_->isEnabled();
    pdf.refund = entered_refund(&ok);
    const DocumentResult written = build_settlement_pdf(pdf);
    if (!written) {
        show_error(this, "Σφάλμα", keep_as_typed(written.error));
        return QString();
    }
    return written.path;
}

// show() returns at once, so the window stays open beside its caller. Qt deletes it when it is
// closed: the returned pointer must not be used after that.
DepositLedgerWindow* open_deposit_ledger(qint64 contract_id, QWidget* parent) {
    auto* w = new DepositLedgerWindow(contract_id, parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}

// Owned and deleted in the same way as the ledger window. The pointer is returned so that the
// caller can connect to changed(), as the ledger window does.
SettlementWindow* open_settlement(qint64 contract_id, QWidget* parent) {
    auto* w = new SettlementWindow(contract_id, parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}
