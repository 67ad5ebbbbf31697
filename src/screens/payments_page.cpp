// The payments page: layout, summary cards, the form and the history list.
// The month grid and its dialogs are in payments_grid.cpp, the bulk dialog in
// payments_bulk.cpp.
#include "screens/payments_page.h"
#include "screens/statement_review.h"

#include "app/desktop_services.h"
#include "app/dialogs.h"
#include "app/page_area.h"
#include "app/page_look.h"
#include "app/page_work.h"
#include "app/table_view.h"
#include "core/receipt_documents.h"
#include "core/translation.h"
#include "core/widgets/code_combo.h"
#include "core/widgets/color_dropdown.h"
#include "core/widgets/date_entry.h"
#include "core/widgets/money_preview.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/money.h"
#include "database/payment_totals.h"
#include "screens/payments_look.h"
#include "screens/statement_window.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <future>

namespace {

const QString PAYMENTS_DB_ERROR_TITLE = QStringLiteral("Σφάλμα βάσης");
const QString SELECT_CONTRACT = QStringLiteral("Επίλεξε συμφωνητικό.");

// Joins a Greek sentence for the user and the exception's own text, with an empty line between
// them. The exception text is read as UTF-8, so non-Latin letters in it survive.
QString db_message(const QString& sentence, const std::exception& e) {
    return sentence + "\n\n" + QString::fromUtf8(e.what());
}

// The stored number as plain text with a decimal point: 850.5 -> "850.50",
// an amount with more decimals (stored by older versions) keeps them, in a
// text the amount reader gives back as the same value (12.345 -> "12.3450",
// not twelve thousand; the preview shows what saving keeps).
QString amount_field_text(double amount) {
    if (round_money(amount) == amount) return QString::number(amount, 'f', 2);
    return typed_number_text(amount);
}

}  // namespace

void show_payments(QWidget* content_area) {
    // Clearing comes first because the constructor gives the area a new layout, and Qt lets a
    // widget have only one.
    clear_page_area(content_area);
    new PaymentsPage(content_area);  // owned by the area from here on
}

PaymentsPage::PaymentsPage(QWidget* content_area) : QWidget(content_area), content_area_(content_area) {
    setObjectName("payments_page");
    auto* outer = new QVBoxLayout(content_area);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(this);

    // The list and the summary are read off the interface thread while the
    // widgets are built: they need none of them, and the page is in place
    // before their results can be handed over. The summary is made in the
    // month totals' reading of every payment, which the list needs first.
    load_payments();

    try {
        bank_links_ = get_bank_links();
    } catch (const std::exception&) {
        bank_links_.clear();  // the bank drop-down stays empty
    }
    currency_symbol_ = get_currency_symbol();
    grid_year_ = clock_today().year();

    auto* page_layout = new QVBoxLayout(this);
    page_layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea;
    scroll_->setObjectName("payments_scroll");
    scroll_->setWidgetResizable(true);  // the inner frame always takes the full width
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    page_layout->addWidget(scroll_);

    auto* inner = new QWidget;
    inner->setObjectName("payments_inner");
    inner->setAttribute(Qt::WA_StyledBackground, true);
    inner->setStyleSheet(QStringLiteral("#payments_inner { background-color: %1; }").arg(COLORS.value("background")));
    auto* layout = new QVBoxLayout(inner);
    layout->setContentsMargins(0, 20, 0, 25);
    layout->setSpacing(0);
    scroll_->setWidget(inner);
    scroll_->viewport()->installEventFilter(this);

    build_header(inner, layout);
    build_cards(layout);
    build_grid_panel(layout);
    build_body(layout);

    load_contracts();
    set_grid_choices();
    refresh_grid();
    clear_form();
    sync_body_height();
}

// The grid's month windows are top-level: they go with the page. The table
// draws from history_, which goes before the page's children do.
PaymentsPage::~PaymentsPage() {
    close_month_dialogs();
    if (table_) table_->clear_rows();
}

void PaymentsPage::build_header(QWidget*, QVBoxLayout* layout) {
    auto* header = new QHBoxLayout;
    header->setContentsMargins(30, 0, 30, 0);
    header->addWidget(make_label(tr_text("Πληρωμές"), 25, true, COLORS.value("title")), 0,
                      Qt::AlignLeft | Qt::AlignTop);
    header->addStretch(1);

    auto* bank_block = new QVBoxLayout;
    auto* bank_row = new QHBoxLayout;
    bank_combo_ = new QComboBox;
    bank_combo_->setObjectName("payments_bank_combo");
    bank_combo_->setFont(page_font(9));
    set_choice_width_chars(bank_combo_, 16);
    for (const BankLink& link : bank_links_) bank_combo_->addItem(link.name);  // names as the user typed them
    if (!bank_links_.empty()) bank_combo_->setCurrentIndex(0);
    auto* bank_button = make_flat_button("Τράπεζα", TEAL_BUTTON, 9, true);
    bank_button->setObjectName("payments_bank_button");
    connect(bank_button, &QPushButton::clicked, this, &PaymentsPage::open_selected_bank);
    bank_row->addWidget(bank_combo_);
    bank_row->addWidget(bank_button);
    bank_block->addLayout(bank_row);
    bank_block->addWidget(
        make_label(tr_text("Πρόσθεσε τις τράπεζές σου στις Ρυθμίσεις"), 8, false, COLORS.value("muted")), 0,
        Qt::AlignHCenter);
    header->addLayout(bank_block);
    header->addSpacing(28);

    // The page's three actions in two rows, so that the header keeps within
    // a 1366-pixel screen in both languages.
    auto* actions = new QGridLayout;
    actions->setHorizontalSpacing(8);
    actions->setVerticalSpacing(6);
    auto* bulk = make_flat_button("Μαζική Καταχώρηση Πληρωμών", BLUE_BUTTON, 10, true);
    bulk->setObjectName("payments_bulk_button");
    connect(bulk, &QPushButton::clicked, this, &PaymentsPage::open_bulk_payment_dialog);
    actions->addWidget(bulk, 0, 0, 1, 2);
    // The bank's statement file matched to the rents; the page shows the
    // payments it recorded, unless it was left meanwhile.
    auto* bank = make_flat_button("Κίνηση Τράπεζας", BLUE_BUTTON, 10, true);
    bank->setObjectName("payments_bank_statement_button");
    connect(bank, &QPushButton::clicked, this, [this] {
        QPointer<PaymentsPage> page(this);
        open_statement_review(window(), [page] {
            if (!page) return;
            page->load_payments();
            page->refresh_grid();
        });
    });
    actions->addWidget(bank, 1, 0);
    auto* statement = make_flat_button("Καρτέλα ενοικιαστή", SLATE_BUTTON, 10, true);
    statement->setObjectName("payments_statement_button");
    connect(statement, &QPushButton::clicked, this, [this] {
        const std::optional<qint64> id = form_contract_id();
        if (!id) {
            show_warning(this, "Καρτέλα ενοικιαστή", "Επίλεξε πρώτα συμφωνητικό.");
            return;
        }
        show_statement_window(this, *id);
    });
    actions->addWidget(statement, 1, 1);
    header->addLayout(actions);
    header->setAlignment(actions, Qt::AlignTop);
    layout->addLayout(header);

    auto* subtitle = make_label(tr_text("Καταχώρηση ενοικίων, έλεγχος υπολοίπων και ιστορικό πληρωμών."), 11, false,
                                COLORS.value("muted"));
    subtitle->setContentsMargins(30, 0, 30, 0);
    layout->addWidget(subtitle);
    layout->addSpacing(14);
}

void PaymentsPage::build_cards(QVBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(30, 0, 30, 0);
    row->setSpacing(8);
    auto card = [row](const QString& title, const QString& accent, const char* name) {
        QFrame* frame = make_card(QString(name) + "_card");
        auto* h = new QHBoxLayout(frame);
        h->setContentsMargins(1, 1, 12, 1);
        QFrame* bar = make_swatch(accent);
        bar->setFixedWidth(5);
        h->addWidget(bar);
        auto* v = new QVBoxLayout;
        v->setContentsMargins(12, 10, 0, 10);
        auto* caption = make_label(tr_text(title), 9, false, COLORS.value("muted"));
        // "…" until the summary is read (off the interface thread): no
        // figure rather than a zero that is not one.
        auto* value = make_label(QStringLiteral("…"), 21, true, COLORS.value("title"));
        value->setObjectName(name);
        v->addWidget(caption);
        v->addWidget(value);
        h->addLayout(v, 1);
        row->addWidget(frame, 1);
        return value;
    };
    count_value_ = card("Εγγραφές πληρωμών", COLORS.value("blue"), "summary_count");
    total_value_ = card("Συνολικές εισπράξεις", COLORS.value("green"), "summary_total");
    month_value_ = card("Εισπράξεις τρέχοντος μήνα", COLORS.value("orange"), "summary_month");
    layout->addLayout(row);
    layout->addSpacing(14);
}

void PaymentsPage::build_body(QVBoxLayout* layout) {
    auto* holder = new QHBoxLayout;
    holder->setContentsMargins(30, 0, 30, 0);
    body_ = new QSplitter(Qt::Horizontal);
    body_->setObjectName("payments_body");
    body_->setHandleWidth(6);
    body_->setChildrenCollapsible(false);
    body_->setMinimumHeight(520);
    holder->addWidget(body_);
    layout->addLayout(holder, 1);

    // ---- Form card ----
    // The cards are made in the splitter, under the page's style sheets:
    // made apart and moved in, every widget on them would be styled again.
    QFrame* form_card = make_card("payments_form_card", CardLook(), body_);
    form_card->setMinimumWidth(330);
    auto* form = new QVBoxLayout(form_card);
    form->setContentsMargins(16, 14, 16, 14);
    form_heading_ = make_label(tr_text("Νέα πληρωμή"), 14, true, COLORS.value("title"));
    form_heading_->setObjectName("payments_form_heading");
    form->addWidget(form_heading_);
    form->addWidget(make_label(tr_text("Τα πεδία με αστερίσκο είναι υποχρεωτικά."), 9, false, COLORS.value("muted")));
    form->addSpacing(8);

    auto* fields_scroll = new QScrollArea(form_card);
    fields_scroll->setWidgetResizable(true);
    fields_scroll->setFrameShape(QFrame::NoFrame);
    fields_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* fields_widget = new QWidget;
    fields_widget->setObjectName("payments_fields");
    fields_widget->setStyleSheet(
        QStringLiteral("#payments_fields { background-color: %1; }").arg(COLORS.value("card")));
    fields_scroll->viewport()->setStyleSheet(QStringLiteral("background-color: %1;").arg(COLORS.value("card")));
    auto* fields = new QVBoxLayout(fields_widget);
    fields->setContentsMargins(0, 0, 6, 0);
    fields->setSpacing(4);
    fields_scroll->setWidget(fields_widget);
    form->addWidget(fields_scroll, 1);

    auto hint = [fields](const QString& greek) {
        fields->addWidget(make_label(tr_text(greek), 8, false, COLORS.value("muted")));
    };
    auto gap = [fields]() { fields->addSpacing(8); };

    fields->addWidget(make_label(tr_text("Συμφωνητικό *"), 9, true, COLORS.value("text")));
    contract_combo_ = new QComboBox;
    contract_combo_->setObjectName("payments_contract");
    contract_combo_->setFont(page_font(10));
    set_choice_width_chars(contract_combo_, 20);
    fields->addWidget(contract_combo_);
    connect(contract_combo_, qOverload<int>(&QComboBox::activated), this, [this](int) { update_contract_info(true); });
    fields->addSpacing(4);

    info_box_ = make_label(tr_text(SELECT_CONTRACT), 9, false, COLORS.value("muted"));
    info_box_->setObjectName("payments_info");
    info_box_->setWordWrap(true);
    info_box_->setMaximumWidth(300);
    info_box_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    info_box_->setStyleSheet(QStringLiteral("QLabel { background-color: %1; border: 1px solid %2; color: %3; "
                                            "padding: 6px; }")
                                 .arg(SLATE_50, COLORS.value("border"), COLORS.value("muted")));
    fields->addWidget(info_box_);
    gap();

    fields->addWidget(make_label(tr_text("Μήνας πληρωμής *"), 9, true, COLORS.value("text")));
    month_edit_ = new QLineEdit;
    month_edit_->setObjectName("payments_month");
    month_edit_->setFont(page_font(10));
    fields->addWidget(month_edit_);
    connect(month_edit_, &QLineEdit::editingFinished, this, [this] {
        if (valid_month(month_edit_->text().trimmed())) update_contract_info(true);
    });
    hint("Παράδειγμα: 07/2026");
    gap();

    fields->addWidget(make_label(tr_text("Ημερομηνία πληρωμής *"), 9, true, COLORS.value("text")));
    date_entry_ = new DateEntry;
    date_entry_->setObjectName("payments_date");
    date_entry_->entry()->setFont(page_font(10));
    fields->addWidget(date_entry_);
    hint("Παράδειγμα: 25/07/2026");
    gap();

    // The symbol of the moment the page is built, typed data, not a text to translate.
    auto* amount_caption = make_label(QString(), 9, true, COLORS.value("text"));
    amount_caption->setText(tr_text("Ποσό πληρωμής") + QStringLiteral(" (%1) *").arg(currency_symbol_));
    fields->addWidget(amount_caption);
    amount_edit_ = new QLineEdit;
    amount_edit_->setObjectName("payments_amount");
    amount_edit_->setFont(page_font(10));
    fields->addWidget(with_money_preview(amount_edit_, currency_symbol_));
    gap();

    fields->addWidget(make_label(tr_text("Τρόπος πληρωμής"), 9, true, COLORS.value("text")));
    method_combo_ = new QComboBox;
    method_combo_->setObjectName("payments_method");
    method_combo_->setFont(page_font(10));
    set_combo_codes(method_combo_, payment_method_codes());
    fields->addWidget(method_combo_);
    gap();

    fields->addWidget(make_label(tr_text("Αριθμός αναφοράς"), 9, true, COLORS.value("text")));
    reference_edit_ = new QLineEdit;
    reference_edit_->setObjectName("payments_reference");
    reference_edit_->setFont(page_font(10));
    fields->addWidget(reference_edit_);
    gap();

    fields->addWidget(make_label(tr_text("Παρατηρήσεις"), 9, true, COLORS.value("text")));
    notes_edit_ = new QPlainTextEdit;
    notes_edit_->setObjectName("payments_notes");
    notes_edit_->setFont(page_font(10));
    notes_edit_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    notes_edit_->setFixedHeight(notes_edit_->fontMetrics().lineSpacing() * 4 + 12);
    notes_edit_->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid %1; }").arg(COLORS.value("border")));
    fields->addWidget(notes_edit_);
    gap();

    save_button_ = make_flat_button("Αποθήκευση πληρωμής", BLUE_BUTTON, 10, true);
    save_button_->setObjectName("payments_save");
    clear_button_ = make_flat_button("Καθαρισμός φόρμας", GREY_BUTTON, 9, false);
    clear_button_->setObjectName("payments_clear");
    delete_button_ = make_flat_button("Διαγραφή πληρωμής", RED_BUTTON, 9, true);
    delete_button_->setObjectName("payments_delete");
    for (QPushButton* button : {save_button_, clear_button_, delete_button_}) fields->addWidget(button);
    fields->addStretch(1);
    connect(save_button_, &QPushButton::clicked, this, &PaymentsPage::save_payment);
    connect(clear_button_, &QPushButton::clicked, this, &PaymentsPage::clear_form);
    connect(delete_button_, &QPushButton::clicked, this, &PaymentsPage::delete_payment);

    form->addSpacing(8);
    receipt_button_ = make_flat_button("Εκτύπωση απόδειξης", SLATE_BUTTON, 9, true);
    receipt_button_->setObjectName("payments_receipt");
    connect(receipt_button_, &QPushButton::clicked, this, &PaymentsPage::print_selected_receipt);
    form->addWidget(receipt_button_);
    body_->addWidget(form_card);

    // ---- Table card ----
    QFrame* table_card = make_card("payments_table_card", CardLook(), body_);
    table_card->setMinimumWidth(600);
    auto* table_layout = new QVBoxLayout(table_card);
    table_layout->setContentsMargins(16, 14, 16, 14);
    auto* table_header = new QHBoxLayout;
    table_header->addWidget(make_label(tr_text("Ιστορικό πληρωμών"), 14, true, COLORS.value("title")));
    table_header->addSpacing(12);
    // Busy while the history is read; hidden once the rows are in.
    busy_ = make_busy_bar("payments_busy");
    busy_->setVisible(list_pending_);
    table_header->addWidget(busy_, 0, Qt::AlignVCenter);
    table_header->addStretch(1);
    table_header->addWidget(make_label(tr_text("Αναζήτηση:"), 9, false, COLORS.value("muted")));
    search_edit_ = new QLineEdit;
    search_edit_->setObjectName("payments_search");
    search_edit_->setFont(page_font(10));
    set_width_chars(search_edit_, 32);
    connect(search_edit_, &QLineEdit::textChanged, this, &PaymentsPage::apply_search);
    table_header->addWidget(search_edit_);
    table_layout->addLayout(table_header);

    const QStringList headings = {"ID", "Μήνας", "Ημερομηνία", "Ακίνητο", "Ενοικιαστής", "Αρχικό ενοίκιο",
                                  "Ψηφιακό τέλος", "Σύνολο ενοικίου", "Πληρωμή", "Σύνολο μήνα", "Υπόλοιπο",
                                  "Κατάσταση", "Τρόπος"};
    table_ = new DataTableView(headings);
    table_->setObjectName("payments_table");
    const struct {
        int width;
        Qt::Alignment alignment;
    } columns[] = {{45, Qt::AlignCenter}, {80, Qt::AlignCenter},  {95, Qt::AlignCenter},  {180, Qt::AlignLeft},
                   {190, Qt::AlignLeft},  {90, Qt::AlignRight},   {105, Qt::AlignRight},  {110, Qt::AlignRight},
                   {90, Qt::AlignRight},  {105, Qt::AlignRight},  {90, Qt::AlignRight},   {100, Qt::AlignCenter},
                   {140, Qt::AlignLeft}};
    // A column is never narrower than its heading in the heading's bold face and padding: the
    // Greek money headings are wider than their stated widths and were cut at both ends.
    const QFontMetrics heading_metrics(page_font(9, true));
    for (int i = 0; i < 13; ++i)
        table_->set_column(i, qMax(columns[i].width, heading_metrics.horizontalAdvance(tr_text(headings[i])) + 20),
                           i != 0, columns[i].alignment);
    // Payment ids run to five digits and more in a long-kept file: the fixed id
    // column is never narrower than such an id in the table's own font.
    table_->set_column(0, qMax(columns[0].width, table_->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16),
                       false, columns[0].alignment);
    table_->tag_configure("paid", color("green_bg"));
    table_->tag_configure("partial", color("yellow_bg"));
    table_->tag_configure("overpaid", color("blue_bg"));
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(table_, &DataTableView::row_activated, this, [this](int) { load_selected_payment(); });
    table_layout->addWidget(table_, 1);
    body_->addWidget(table_card);
    body_->setStretchFactor(0, 0);
    body_->setStretchFactor(1, 1);
    body_->setSizes({370, 900});
}

// Watches the scroll area's viewport and not the page, since it is the viewport's height that
// decides how tall the body may be. The event is passed on after that. Returning true would keep
// the resize from the scroll area, which needs it to lay out the inner frame.
bool PaymentsPage::eventFilter(QObject* watched, QEvent* event) {
    if (scroll_ && watched == scroll_->viewport() && event->type() == QEvent::Resize) sync_body_height();
    return QWidget::eventFilter(watched, event);
}

void PaymentsPage::sync_body_height() {
    if (!body_ || !scroll_ || !scroll_->widget()) return;
    const int top = body_->mapTo(scroll_->widget(), QPoint(0, 0)).y();
    // Stretches the body down to the bottom of the visible area, less the inner layout's bottom
    // margin of 25. With a viewport of 1000 and the body starting at 340 it gets 635. With a
    // viewport of 800 the sum gives 435, so the minimum of 520 holds and the page scrolls instead.
    body_->setMinimumHeight(std::max(520, scroll_->viewport()->height() - top - 25));
}

// ---- Contracts and charge info -------------------------------------------

void PaymentsPage::load_contracts() {
    contract_choices_.clear();
    std::vector<ContractChoiceSource> sources;
    try {
        SQLite::Database db = get_connection();
        sources = load_contract_choice_sources(db);
    } catch (const std::exception& e) {
        show_error(this, PAYMENTS_DB_ERROR_TITLE, db_message("Δεν φορτώθηκαν τα συμφωνητικά.", e));
    }
    const QDate today = clock_today();
    for (const ContractChoiceSource& source : sources) contract_choices_.push_back(contract_choice(source, today));

    const std::optional<qint64> kept = form_contract_id();
    contract_combo_->blockSignals(true);
    contract_combo_->clear();
    for (const ContractChoice& choice : contract_choices_)
        contract_combo_->addItem(payments_choice_shown_text(choice.text), choice.id);
    const int index = kept ? contract_combo_->findData(*kept) : -1;
    contract_combo_->setCurrentIndex(index);
    contract_combo_->blockSignals(false);
}

// Works from the text the combo shows, not from the id stored with the entry. An empty result
// means no contract: update_contract_info then shows the prompt and validate_form refuses to save.
std::optional<qint64> PaymentsPage::form_contract_id() const {
    return resolve_contract_id(contract_combo_->currentText());
}

// Reads the contract and the month from the form's own fields, so callers must set both before
// calling it. If either is missing or invalid, the box says what is needed and the amount stays as
// it was.
void PaymentsPage::update_contract_info(bool update_amount) {
    const std::optional<qint64> id = form_contract_id();
    if (!id) {
        info_box_->setText(tr_text(SELECT_CONTRACT));
        return;
    }
    const QString month = month_edit_->text().trimmed();
    if (!valid_month(month)) {
        info_box_->setText(tr_text("Συμπλήρωσε έγκυρο μήνα πληρωμής (ΜΜ/ΕΕΕΕ)."));
        return;
    }
    Charge charge;
    try {
        charge = get_contract_charge_for_month(*id, month);
    } catch (const std::exception&) {
        charge = Charge{};  // the box shows a charge of nothing rather than stopping the form
    }
    info_box_->setText(tr_text(charge_info_text(month, charge, currency_symbol_)));
    // Only a new payment takes the suggested amount, for example a charge of 850.5 as "850.50".
    // While a stored payment is being edited its amount is kept, even if the user picks another
    // contract or month. After a failed lookup the suggestion is "0.00", which validate_form does
    // not accept.
    if (update_amount && !selected_payment_id_) amount_edit_->setText(QString::number(charge.total, 'f', 2));
}

// ---- Summary and list ----------------------------------------------------

namespace {

// The month totals the list is built with and the summary's sums: one
// reading of every payment's month and amount makes both.
struct TotalsRead {
    PaymentTotals totals;
    PaymentSummary summary;
};

// The history read and built on a worker thread, or the database's text.
struct PaymentList {
    PaymentHistory history;
    QString error;
};

// A part of the history with more ids than this is an agency's.
constexpr quint64 IDS_RESERVED_AT_MOST = 1 << 17;

// The payments from `from_id` to `to_id`, newest first, read and built in
// slices: only one slice's records are held at a time beside the rows,
// which are far smaller than the records they come from.
std::vector<PaymentHistoryRow> read_history_part(SQLite::Database& db, qint64 from_id, qint64 to_id,
                                                 const std::shared_future<Portfolio>& portfolio,
                                                 const std::shared_future<TotalsRead>& totals) {
    constexpr int SLICE_PAYMENTS = 10000;
    std::vector<PaymentHistoryRow> rows;
    if (to_id < from_id) return rows;
    // Room for every row at once: a list grown as it is built would hold up
    // to half as much again. On a landlord's portfolio the ids are room
    // enough (at most a few megabytes beyond the rows), and cheaper than
    // counting them; on an agency's the payments are counted.
    const quint64 ids = id_count(from_id, to_id);
    rows.reserve(static_cast<size_t>(ids <= IDS_RESERVED_AT_MOST ? ids : count_payments(db, from_id, to_id)));
    PaymentRecordReader reader(db, false);  // the list shows no references or notes
    std::optional<PaymentHistoryBuilder> builder;
    // Slices of so many payments, each below the last id of the one before:
    // however the ids lie (a gap of billions between two ids is a slice
    // like any other).
    std::vector<PaymentRecord> records;
    for (qint64 high = to_id;;) {
        reader.read_into(records, from_id, high, SLICE_PAYMENTS);
        // The portfolio and the month totals are read meanwhile: waited for
        // only once the first slice is in.
        if (!builder) builder.emplace(portfolio.get(), totals.get().totals);
        builder->append(records, rows);
        if (records.size() < static_cast<size_t>(SLICE_PAYMENTS) || records.back().id == from_id) break;
        high = records.back().id - 1;
    }
    return rows;
}

// The history in parts by payment id, side by side: one per processor the
// interface thread leaves, two at least and three at most (each part holds
// a slice of records and the charges of every contract while it works; a
// fourth cost an agency's list some 15 MB and gained nothing measurable).
// The month totals and every part but the oldest are read and built on
// threads of their own while this one reads the portfolio and the oldest
// part and builds it. A row depends on its own
// payment and its contract alone, so the parts joined (newest first, as
// the list runs) are the history built in one go.
PaymentList read_payment_list(const std::shared_future<TotalsRead>& totals) {
    PaymentList list;
    bool agency = false;
    try {
        SQLite::Database db = get_connection();
        const std::optional<std::pair<qint64, qint64>> span = payment_id_span(db);
        const qint64 low = span ? span->first : 0;
        const qint64 high = span ? span->second : -1;
        // An agency's list takes well over a hundred megabytes while it is
        // built: what earlier pages' work freed is given back first rather
        // than kept beside it, and what the parts' threads freed is given
        // back once they are done, before the table's layout is made.
        agency = id_count(low, high) > 2 * IDS_RESERVED_AT_MOST;
        if (agency) return_freed_memory();
        // Part p holds the ids from first_id(p) to last_id(p), the last part
        // up to the highest id. Worked in unsigned numbers, which wrap
        // rather than overflow: the ids of a file may lie anywhere in their
        // range.
        const quint64 distance = high >= low ? static_cast<quint64>(high) - static_cast<quint64>(low) : 0;
        // Fewer ids than parts: one part.
        const int wanted_parts = std::clamp(QThread::idealThreadCount() - 1, 2, 3);
        const int parts = distance < static_cast<quint64>(wanted_parts) ? 1 : wanted_parts;
        const quint64 step = distance / static_cast<quint64>(parts);
        const auto first_id = [&](int p) {
            return static_cast<qint64>(static_cast<quint64>(low) + step * static_cast<quint64>(p));
        };
        const auto last_id = [&](int p) { return p == parts - 1 ? high : first_id(p + 1) - 1; };
        // Declared before the promise they wait on: should anything below
        // throw, the promise goes first, so a part still waiting for the
        // portfolio ends (broken promise) before the parts are waited for,
        // instead of being waited for for ever.
        std::vector<std::future<std::vector<PaymentHistoryRow>>> newer;
        std::promise<Portfolio> portfolio_read;
        const std::shared_future<Portfolio> portfolio = portfolio_read.get_future().share();
        for (int p = parts - 1; p >= 1; --p)
            newer.push_back(std::async(std::launch::async,
                                       [portfolio, totals, from = first_id(p), to = last_id(p)] {
                                           SQLite::Database own = get_connection();
                                           return read_history_part(own, from, to, portfolio, totals);
                                       }));
        try {
            portfolio_read.set_value(load_portfolio(db));
        } catch (...) {
            portfolio_read.set_exception(std::current_exception());  // the other parts end with it
            throw;
        }
        std::vector<PaymentHistoryRow> oldest = read_history_part(db, first_id(0), last_id(0), portfolio, totals);
        for (auto& part : newer) list.history.parts.push_back(part.get());
        list.history.parts.push_back(std::move(oldest));
    } catch (const std::exception& e) {
        list.history = {};
        list.error = QString::fromUtf8(e.what());
    }
    if (agency) return_freed_memory();
    return list;
}

}  // namespace

void PaymentsPage::load_payments() {
    // On an agency's portfolio the history runs to hundreds of thousands of
    // rows: read and built off the interface thread, the page answering
    // meanwhile with the busy bar showing. Only the latest reading is shown.
    const int generation = ++payments_generation_;
    list_pending_ = true;
    if (busy_) busy_->show();  // made with the page's body, shown from the start
    // The totals first: the list's parts wait for them before building a
    // row, and the summary is shown as soon as they are in.
    const QString current_month = month_text(clock_today());
    const std::shared_future<TotalsRead> totals = std::async(std::launch::async, [current_month] {
        SQLite::Database own = get_connection();
        TotalsRead read;
        read.totals = load_payment_totals(own, current_month, read.summary);
        return read;
    }).share();
    // Three sums over every payment, made with the month totals off the
    // interface thread: the cards fill in once those are read.
    const int summary_generation = ++summary_generation_;
    run_page_work(
        this,
        [totals] {
            try {
                return totals.get().summary;
            } catch (const std::exception&) {
                return PaymentSummary{};  // the cards show zeros
            }
        },
        [this, summary_generation](PaymentSummary summary) {
            if (summary_generation != summary_generation_) return;  // a later reading is on its way
            count_value_->setText(QString::number(summary.count));
            total_value_->setText(format_money(summary.total, currency_symbol_));
            month_value_->setText(format_money(summary.current_month_total, currency_symbol_));
        });
    run_page_work(this, [totals] { return read_payment_list(totals); }, [this, generation](PaymentList list) {
        if (generation != payments_generation_) return;
        list_pending_ = false;
        busy_->hide();
        if (!list.error.isEmpty())
            show_error(this, PAYMENTS_DB_ERROR_TITLE, QStringLiteral("Δεν φορτώθηκαν οι πληρωμές.") + "\n\n" + list.error);
        show_history(std::move(list.history));
    });
}

void PaymentsPage::show_history(PaymentHistory history) {
    // The table is handed the page's own records; a row's texts are made
    // only when it is drawn, so the list holds one compact record per
    // payment rather than thirteen ready texts.
    table_->clear_rows();
    shown_needle_.clear();  // the new rows are searched from the start
    history_ = std::move(history);
    table_->set_row_source(static_cast<int>(history_.size()), [this](int i) {
        const PaymentHistoryRow& h = history_[static_cast<size_t>(i)];
        const QString& symbol = currency_symbol_;
        TableRow row;
        row.values = {h.id,
                      stored_text(h.month),
                      stored_text(h.date),
                      stored_text(h.property),
                      stored_text(h.tenant),
                      format_money(h.rent, symbol),
                      format_money(h.digital_duty, symbol),
                      format_money(h.total_rent, symbol),
                      format_money(h.amount, symbol),
                      format_money(h.total_month, symbol),
                      format_money(h.balance, symbol),
                      payment_status_text(h.coverage),
                      h.method.text()};
        row.tags = {payment_status_tag(h.coverage)};
        row.row_data = h.id;
        return row;
    });
    apply_search();
}

void PaymentsPage::apply_search() {
    const QString needle = search_edit_->text().trimmed().toLower();
    const QString previous = std::exchange(shown_needle_, needle);
    if (needle.isEmpty()) {
        table_->set_source_filter({});
        return;
    }
    // Over the lower-case text of each record. A text that holds
    // the previous one (a letter typed) can only drop rows: the rows shown
    // now are the only ones tested.
    auto search = std::make_shared<HistorySearch>(needle);
    auto keep = [this, search](int i) { return search->matches(history_[static_cast<size_t>(i)]); };
    if (!previous.isEmpty() && needle.contains(previous))
        table_->narrow_source_filter(keep);
    else
        table_->set_source_filter(keep);
}

// ---- Form ------------------------------------------------------------------

void PaymentsPage::set_edit_mode(bool editing, qint64 id) {
    if (editing) {
        form_heading_->setText(tr_text("Επεξεργασία πληρωμής") + QStringLiteral(" #%1").arg(id));
        save_button_->setText(tr_text("Ενημέρωση πληρωμής"));
        set_flat_button_colors(save_button_, GREEN_BUTTON, 10, true);
    } else {
        form_heading_->setText(tr_text("Νέα πληρωμή"));
        save_button_->setText(tr_text("Αποθήκευση πληρωμής"));
        set_flat_button_colors(save_button_, BLUE_BUTTON, 10, true);
    }
    delete_button_->setVisible(editing);
}

// Returns the form to a new payment dated today. Forgetting the id is what makes the next save add
// a payment instead of updating the old one. Setting the month in code does not emit
// editingFinished, so the amount stays empty until a contract is chosen.
void PaymentsPage::clear_form() {
    selected_payment_id_.reset();
    contract_combo_->setCurrentIndex(-1);
    const QDate today = clock_today();
    month_edit_->setText(month_text(today));
    date_entry_->setText(date_text(today));
    amount_edit_->clear();
    set_combo_code(method_combo_, DEFAULT_PAYMENT_METHOD);
    reference_edit_->clear();
    notes_edit_->clear();
    set_edit_mode(false);
    info_box_->setText(tr_text(SELECT_CONTRACT));
    table_->clearSelection();
    contract_combo_->setFocus();
}

std::optional<PaymentValues> PaymentsPage::validate_form() {
    auto refuse = [this](QWidget* field, const char* title, const char* message) {
        show_warning(this, QString::fromUtf8(title), QString::fromUtf8(message));
        field->setFocus();
        return std::nullopt;
    };
    PaymentValues values;
    const std::optional<qint64> id = form_contract_id();
    if (!id) return refuse(contract_combo_, "Λείπει συμφωνητικό", "Επίλεξε ένα συμφωνητικό.");
    values.contract_id = *id;
    values.payment_month = month_edit_->text().trimmed();
    if (!valid_month(values.payment_month))
        return refuse(month_edit_, "Λάθος μήνας", "Ο μήνας πρέπει να έχει μορφή ΜΜ/ΕΕΕΕ.");
    values.payment_date = date_entry_->text().trimmed();
    if (!valid_date(values.payment_date))
        return refuse(date_entry_->entry(), "Λάθος ημερομηνία", "Η ημερομηνία πρέπει να έχει μορφή ΗΗ/ΜΜ/ΕΕΕΕ.");
    std::optional<double> amount = parse_money(amount_edit_->text());
    if (!amount) return refuse(amount_edit_, "Λάθος ποσό", "Το ποσό πρέπει να είναι αριθμός.");
    // Judged as it will be stored, to the cent: 0,004 is no payment.
    amount = round_money(*amount);
    if (*amount <= 0) return refuse(amount_edit_, "Λάθος ποσό", "Το ποσό πρέπει να είναι μεγαλύτερο από μηδέν.");
    values.amount = *amount;
    values.payment_method = combo_code(method_combo_);
    if (values.payment_method.isEmpty()) values.payment_method = DEFAULT_PAYMENT_METHOD;
    values.reference_number = reference_edit_->text().trimmed();
    values.notes = notes_edit_->toPlainText().trimmed();
    return values;
}

void PaymentsPage::save_payment() {
    const std::optional<PaymentValues> values = validate_form();
    if (!values) return;
    const bool updating = selected_payment_id_.has_value();
    try {
        SQLite::Database db = get_connection();
        WriteTransaction transaction(db);
        if (updating) {
            if (!update_payment(db, *selected_payment_id_, *values)) {
                // Deleted meanwhile (from the month grid): nothing was saved.
                show_warning(this, "Δεν βρέθηκε", PAYMENT_ALREADY_GONE);
                return;
            }
        } else {
            add_payment(db, *values);
        }
        transaction.commit();
    } catch (const std::exception& e) {
        show_error(this, PAYMENTS_DB_ERROR_TITLE, db_message("Δεν αποθηκεύτηκε η πληρωμή.", e));
        return;
    }
    show_info(this, "Επιτυχία",
              updating ? "Η πληρωμή ενημερώθηκε επιτυχώς." : "Η πληρωμή αποθηκεύτηκε επιτυχώς.");
    refresh_grid();
    clear_form();
    load_payments();
}

void PaymentsPage::load_selected_payment() {
    const QVariant id = table_->selected_row_data();
    if (!id.isValid()) return;
    load_payment(id.toLongLong());
}

void PaymentsPage::load_payment(qint64 payment_id) {
    std::optional<PaymentRecord> record;
    try {
        SQLite::Database db = get_connection();
        record = load_payment_record(db, payment_id);
    } catch (const std::exception& e) {
        show_error(this, PAYMENTS_DB_ERROR_TITLE, db_message("Δεν φορτώθηκε η πληρωμή.", e));
        return;
    }
    if (!record) {
        show_warning(this, "Δεν βρέθηκε", PAYMENT_ALREADY_GONE);
        load_payments();
        return;
    }
    selected_payment_id_ = record->id;
    contract_combo_->setCurrentIndex(contract_combo_->findData(record->contract_id));
    date_entry_->setText(record->payment_date);
    amount_edit_->setText(amount_field_text(record->amount));
    // A month stored by an older version as "2/2026" shows as 02/2026, so the
    // form accepts it and an update writes it in the one form.
    const QDate stored_month = parse_month(record->payment_month);
    month_edit_->setText(stored_month.isValid() ? month_text(stored_month) : record->payment_month);
    if (!set_combo_code(method_combo_, record->payment_method)) method_combo_->setCurrentIndex(-1);
    reference_edit_->setText(record->reference_number);
    notes_edit_->setPlainText(record->notes);
    set_edit_mode(true, record->id);
    update_contract_info(false);
}

void PaymentsPage::delete_payment() {
    if (!selected_payment_id_) {
        show_warning(this, "Δεν έχει επιλεγεί πληρωμή", "Κάνε διπλό κλικ σε μία πληρωμή.");
        return;
    }
    const qint64 id = *selected_payment_id_;
    if (!ask_yes_no(this, "Επιβεβαίωση διαγραφής",
                    QStringLiteral("Θέλεις να διαγράψεις την πληρωμή #%1;\n\nΗ ενέργεια δεν μπορεί να αναιρεθεί.")
                        .arg(id)))
        return;
    bool removed = false;
    try {
        SQLite::Database db = get_connection();
        WriteTransaction transaction(db);
        removed = remove_payment(db, id);
        transaction.commit();
    } catch (const std::exception& e) {
        show_error(this, PAYMENTS_DB_ERROR_TITLE, db_message("Δεν διαγράφηκε η πληρωμή.", e));
        return;
    }
    // Deleted meanwhile (from the month grid): nothing was deleted now, and
    // the page shows what is left.
    if (removed)
        show_info(this, "Επιτυχία", "Η πληρωμή διαγράφηκε.");
    else
        show_warning(this, "Δεν βρέθηκε", PAYMENT_ALREADY_GONE);
    refresh_grid();
    clear_form();
    load_payments();
}

// Prints the payment loaded in the form; a row that is only highlighted in the list is not enough.
// The receipt is built from the id alone, so changes typed but not yet saved do not appear on it.
void PaymentsPage::print_selected_receipt() {
    if (!selected_payment_id_) {
        show_warning(this, "Απόδειξη", "Επίλεξε πρώτα μια πληρωμή.");
        return;
    }
    try {
        const QString path = build_receipt_html(*selected_payment_id_);
        const ShellResult printed = print_file(path);
        // Two kinds of failure end in the same dialog: building the receipt may throw, while
        // printing reports its error in the result.
        if (!printed) show_error(this, "Απόδειξη", printed.error);
    } catch (const std::exception& e) {
        show_error(this, "Απόδειξη", QString::fromUtf8(e.what()));
    }
}

void PaymentsPage::open_selected_bank() {
    if (bank_links_.empty()) {
        show_info(this, "Τραπεζικοί Σύνδεσμοι",
                  "Δεν έχεις προσθέσει ακόμα τραπεζικούς συνδέσμους. Πρόσθεσέ τους από τις Ρυθμίσεις → "
                  "Τραπεζικοί Σύνδεσμοι.");
        return;
    }
    const QString chosen = bank_combo_->currentText();
    // Looks for the link whose name is shown in the drop-down and opens its address, then stops.
    // If the address cannot be opened, the reason comes back in the result and is shown.
    for (const BankLink& link : bank_links_) {
        if (link.name != chosen) continue;
        const ShellResult opened = open_web_address(link.url);
        if (!opened) show_error(this, "Τραπεζικοί Σύνδεσμοι", opened.error);
        return;
    }
}
