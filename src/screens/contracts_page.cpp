/*
 * Builds the contracts page: a form for one contract beside a searchable list, with a
 * month-by-month rent schedule below. Whether the form creates or edits hangs on selected_id_,
 * which loading sets, clearing resets and saving passes to the store. Agreed years and attached
 * files are held in memory beside the widgets until the contract is saved. Clearing and loading
 * pause the schedule while they fill the fields, then draw it once. The choices must be read
 * before the widgets are built, and the widgets must exist before the form is cleared or the list
 * filled.
 */
#include "screens/contracts_page.h"

#include "app/dialogs.h"
#include "app/page_area.h"
#include "app/page_look.h"
#include "app/table_look.h"
#include "app/table_view.h"
#include "core/colors.h"
#include "core/translation.h"
#include "core/widgets/code_combo.h"
#include "core/widgets/date_entry.h"
#include "core/widgets/money_preview.h"
#include "database/charges.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/money.h"
#include "database/paths.h"
#include "database/schema.h"
#include "database/settings.h"
#include "screens/deposit_windows.h"
#include "screens/record_page_look.h"
#include "screens/statement_window.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// Kept as Greek source text: set_edit_mode translates them when it writes the button, while
// save_caption returns them untranslated.
const char* const SAVE_CAPTION = "Αποθήκευση συμφωνητικού";
const char* const UPDATE_CAPTION = "Ενημέρωση συμφωνητικού";

// Tag names pair a row with its colours: tag_configure registers them when a table is built, and
// the refresh methods put them on the rows. A list row carries exactly one status tag, a schedule
// row at most one schedule tag.
const QString STATUS_CURRENT_TAG = QStringLiteral("contract_current");
const QString STATUS_FUTURE_TAG = QStringLiteral("contract_future");
const QString STATUS_EXPIRED_TAG = QStringLiteral("contract_expired");
const QString SCHEDULE_STEP_TAG = QStringLiteral("schedule_step");
const QString SCHEDULE_CHANGED_TAG = QStringLiteral("schedule_changed");
const QString SCHEDULE_OUTSIDE_TAG = QStringLiteral("schedule_outside");

// The money fields are read by the form's own rule once the chosen symbol is
// taken off (read_form_number: a lone separator is the decimals, so "1.200"
// is 1,20, unlike the payments page); the previews beside them read them
// alike, so what they show is what saving keeps.
MoneyPreview::Reader form_amount_reader() {
    // The symbol is copied into the closure when the reader is made, so a preview keeps the
    // currency from the time the page was built. Methods such as save_contract and add_year ask
    // for the symbol again on each call.
    return [symbol = get_currency_symbol()](const QString& text) { return read_form_number(text, symbol); };
}

// A label that ticks its check box when clicked, as a check box's own text
// does.
class CheckBoxText : public QLabel {
public:
    // The check box is borrowed, not owned. In wrapping_check_row the label and the box end up
    // under the same row widget, so they live and die together.
    CheckBoxText(const QString& text, QCheckBox* check, QWidget* parent) : QLabel(text, parent), check_(check) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Acts on release inside the label, so pressing and then sliding off before letting go
        // changes nothing, as with a real check box. A disabled box is left alone. toggle() emits
        // the box's toggled signal just as a click on the box would.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && check_->isEnabled())
            check_->toggle();
        QLabel::mouseReleaseEvent(event);
    }

private:
    QCheckBox* check_;
};

// A check box whose text wraps: the box without text and its text beside
// it as a word-wrapped label, so a long sentence never widens the form.
QWidget* wrapping_check_row(QCheckBox* check, const QString& shown_text, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // The box has no text of its own, so without this name a screen reader would have nothing to
    // read out for it.
    check->setAccessibleName(shown_text);
    layout->addWidget(check, 0, Qt::AlignTop);
    auto* text = new CheckBoxText(shown_text, check, row);
    // Derived from the box's object name, which therefore has to be set before the call:
    // deposit_adjusts_check gives deposit_adjusts_check_text.
    text->setObjectName(check->objectName() + QStringLiteral("_text"));
    text->setFont(page_font(9, false, FontFamily::Record));
    text->setWordWrap(true);
    text->setCursor(Qt::PointingHandCursor);
    layout->addWidget(text, 1);
    return row;
}

// A shaded box of the form: a block of colour without a border.
QFrame* shaded_box(const QString& name, const QString& background, QWidget* parent) {
    return make_card(name, {background, QString(), 0}, parent);
}

// The grid inside a shaded box, with the padding the shaded boxes share.
QGridLayout* box_grid(QFrame* box, int row_spacing) {
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(10, 9, 10, 9);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(row_spacing);
    return layout;
}

// The white cards of the form and the list, with a thin grey border.
QFrame* white_card(const QString& name, int min_width, QWidget* parent) {
    QFrame* card = make_card(name, {RECORD_COLORS.card, RECORD_COLORS.card_border, 0}, parent);
    card->setMinimumWidth(min_width);
    return card;
}

// A frameless scroll area; the page and the form each scroll inside one.
QScrollArea* frameless_scroll(const QString& name, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    // Lets the body follow the width of the viewport. Without it the body would keep its own size,
    // and its word-wrapped labels would not wrap again when the splitter is dragged.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

// The widget a scroll area shows, painted in one colour.
QWidget* scrolled_body(QScrollArea* scroll, const QString& name, const QString& background) {
    auto* body = new QWidget(scroll);
    body->setObjectName(name);
    // The selector limits the colour to this one widget. A rule without a selector would also
    // reach the children inside it. The object name and the name in the rule must stay the same,
    // or the body loses its colour.
    body->setStyleSheet(QStringLiteral("QWidget#%1 { background-color: %2; }").arg(name, background));
    scroll->setWidget(body);
    return body;
}

QString list_file_name(const QString& path) {
    // Older data may hold Windows paths; the name is what follows the last
    // separator of either kind.
    QString normalised = path;
    // For example C:\data\lease.pdf becomes C:/data/lease.pdf and fileName gives lease.pdf. Away
    // from Windows, Qt does not treat a backslash as a separator and would return the whole path.
    normalised.replace(u'\\', u'/');
    return QFileInfo(normalised).fileName();
}

}  // namespace

// A widget can hold one layout, and Qt refuses a second while the first is there. The previous
// page and its layout therefore have to be gone before the new layout is made.
void show_contracts(QWidget* content_area) {
    clear_page_area(content_area);
    auto* layout = new QVBoxLayout(content_area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* page = new ContractsPage(content_area);
    layout->addWidget(page);
}

// The order of the steps matters. The schema step comes before the reads, the setting and the
// choices come before build, which uses them to fill the combo boxes and to hide the Greek fields,
// and clear_form and refresh_list come last because they write to widgets that build creates.
ContractsPage::ContractsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("contracts_page"));
    // A QWidget subclass does not paint a background from its style sheet unless this attribute is
    // set.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QWidget#contracts_page { background-color: %1; }").arg(RECORD_COLORS.background));

    // The page's own schema step comes before anything is read: it adds the
    // contract columns of older databases and the rent-period and file
    // tables. A failure shows in the list's problem line.
    QString problem;
    try {
        ensure_database();
    } catch (const std::exception& e) {
        problem = QString::fromUtf8(e.what());
    }
    // mkpath creates missing parent folders as well and succeeds when the folder already exists,
    // so it can run each time the page opens.
    QDir().mkpath(QDir(DATA_DIR()).filePath(CONTRACTS_FILES_FOLDER));
    try {
        // Any stored text other than "1" hides the Greek fields, while a failed read shows them.
        greek_fields_ = get_setting("greek_fields_enabled", "1") == QLatin1String("1");
    } catch (const std::exception&) {
        greek_fields_ = true;
    }
    read_choices();
    build();
    clear_form();
    refresh_list();
    // Shown after refresh_list on purpose: a list that reads well clears the problem line, and
    // would wipe out the schema problem if this came earlier.
    if (!problem.isEmpty()) {
        list_problem_label_->setText(problem);
        list_problem_label_->show();
    }
}

// The two reads fail separately, so a problem with the tenants still leaves the properties to
// choose from. An empty result is no obstacle to the page: the combo box has no entries, and
// refresh_list shows numbers in place of names.
void ContractsPage::read_choices() {
    try {
        property_choices_ = read_property_choices();
    } catch (const std::exception&) {
        property_choices_.clear();
    }
    try {
        tenant_choices_ = read_tenant_choices();
    } catch (const std::exception&) {
        tenant_choices_.clear();
    }
}

// ---------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------

QLabel* ContractsPage::caption(const QString& greek, QWidget* parent) {
    QLabel* label = make_label(tr_text(greek), 9, true, RECORD_COLORS.caption, FontFamily::Record, parent);
    // The gaps around a caption come from its own margins, since the form's layout has a spacing
    // of 0.
    label->setContentsMargins(0, 8, 0, 4);
    return label;
}

void ContractsPage::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QScrollArea* scroll = frameless_scroll(QStringLiteral("contracts_page_scroll"), this);
    scroll->setStyleSheet(QStringLiteral("QScrollArea#contracts_page_scroll { background: transparent; }"));
    outer->addWidget(scroll);

    QWidget* body = scrolled_body(scroll, QStringLiteral("contracts_page_body"), RECORD_COLORS.background);

    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(30, 22, 30, 20);
    layout->setSpacing(0);
    layout->addWidget(build_title_row(body));

    QLabel* hint =
        make_label(tr_text("Διαχείριση συμφωνητικών, ποσοστιαίων αυξήσεων και προσυμφωνημένων ενοικίων ανά έτος."), 10,
                   false, RECORD_COLORS.hint, FontFamily::Record, body);
    hint->setContentsMargins(0, 4, 0, 14);
    layout->addWidget(hint);

    auto* splitter = new QSplitter(Qt::Horizontal, body);
    splitter->setObjectName(QStringLiteral("contracts_splitter"));
    splitter->setHandleWidth(6);
    // Keeps a pane from being dragged down to nothing, where the user might not find it again.
    splitter->setChildrenCollapsible(false);
    // Built in the splitter, under the body's style sheet: built elsewhere
    // and moved in, every widget of the form would be styled twice.
    QWidget* form_card = build_form_card(splitter);
    QWidget* table_card = build_table_card(splitter);
    splitter->addWidget(form_card);
    splitter->addWidget(table_card);
    // With 0 against 1, extra width goes to the list when the page grows, and the form keeps its
    // width until the user moves the handle.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({430, 800});
    // The rent schedule runs under the form (and the list) at the page's
    // width: its columns do not fit the form's card, and the form's fields
    // stay in view above it while the terms are typed.
    schedule_splitter_ = new QSplitter(Qt::Vertical, body);
    schedule_splitter_->setObjectName(QStringLiteral("rent_schedule_splitter"));
    schedule_splitter_->setHandleWidth(6);
    schedule_splitter_->setChildrenCollapsible(false);
    schedule_splitter_->addWidget(splitter);
    schedule_splitter_->addWidget(build_rent_schedule_panel(body));
    schedule_splitter_->setStretchFactor(0, 3);
    schedule_splitter_->setStretchFactor(1, 2);
    layout->addWidget(schedule_splitter_, 1);
}

QWidget* ContractsPage::build_title_row(QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel* title = make_label(tr_text("Συμφωνητικά"), 24, true, RECORD_COLORS.title, FontFamily::Record, row);
    title->setObjectName(QStringLiteral("page_title"));
    layout->addWidget(title);
    layout->addStretch(1);
    extension_button_ = make_flat_button("Επέκταση Συμφωνητικού", RECORD_COLORS.violet_button, 10, true, RECORD_BUTTON);
    extension_button_->setObjectName(QStringLiteral("extension_button"));
    connect(extension_button_, &QPushButton::clicked, this, &ContractsPage::extend_contract);
    layout->addWidget(extension_button_);
    return row;
}

// Builds the fields from top to bottom and connects the previews at the end, because the
// connections need widgets that the box builders create: the duty rate and its check box come from
// build_duty_box, the increase value, frequency and first date from build_increase_box.
QWidget* ContractsPage::build_form_card(QWidget* parent) {
    QFrame* card = white_card(QStringLiteral("contract_form_card"), 390, parent);
    auto* card_layout = new QVBoxLayout(card);
    // One pixel on each side keeps the scroll area from covering the card's thin border.
    card_layout->setContentsMargins(1, 1, 1, 1);

    QScrollArea* scroll = frameless_scroll(QStringLiteral("contract_form_scroll"), card);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    card_layout->addWidget(scroll);
    form_scroll_ = scroll;

    QWidget* inner = scrolled_body(scroll, QStringLiteral("contract_form_inner"), RECORD_COLORS.card);
    auto* form = new QVBoxLayout(inner);
    form->setContentsMargins(18, 15, 18, 15);
    form->setSpacing(0);

    form_title_ = make_label(tr_text("Νέο συμφωνητικό"), 14, true, RECORD_COLORS.title, FontFamily::Record, inner);
    form_title_->setObjectName(QStringLiteral("form_title"));
    form->addWidget(form_title_);

    // Property and tenant: the choices read when the page was built, each
    // carrying its record's id.
    auto choice_field = [&](const char* greek_caption, const char* name, const auto& choices) {
        form->addWidget(caption(greek_caption, inner));
        auto* combo = new QComboBox(inner);
        combo->setObjectName(QString::fromLatin1(name));
        // The id travels as the item's data, so choose_property, choose_tenant and form_input work
        // with ids and not with positions. The lambda is generic: it takes both kinds of choice as
        // long as they have text and id.
        for (const auto& choice : choices) combo->addItem(choice.text, choice.id);
        // A long address or name must not widen the form past its card (the
        // card does not scroll sideways): the box asks for a few characters
        // and elides, while its open list is as wide as its longest entry.
        set_choice_width_chars(combo, 12);
        combo->view()->setTextElideMode(Qt::ElideRight);
        // Measured on the longest text only: a thousand choices each
        // measured would slow the page's opening.
        QString longest;
        for (const auto& choice : choices)
            if (choice.text.size() > longest.size()) longest = choice.text;
        // The text's width plus 40 pixels, with 640 as the upper limit: a text of 300 pixels gives
        // 340, one of 700 gives 640 and is elided. Without choices the text is empty and the width
        // is 40.
        combo->view()->setMinimumWidth(qMin(combo->view()->fontMetrics().horizontalAdvance(longest) + 40, 640));
        form->addWidget(combo);
        return combo;
    };
    property_combo_ = choice_field("Ακίνητο *", "property_combo", property_choices_);
    tenant_combo_ = choice_field("Ενοικιαστής *", "tenant_combo", tenant_choices_);

    auto date_field = [&](const char* greek_caption, const char* name) {
        form->addWidget(caption(greek_caption, inner));
        auto* entry = new DateEntry(inner);
        entry->setObjectName(QString::fromLatin1(name));
        form->addWidget(entry);
        return entry;
    };
    start_date_ = date_field("Ημερομηνία έναρξης *", "start_date");
    end_date_ = date_field("Ημερομηνία λήξης *", "end_date");

    const QString symbol = get_currency_symbol();
    rent_caption_ = caption("Αρχικό μηνιαίο ενοίκιο (" + symbol + ") *", inner);
    form->addWidget(rent_caption_);
    rent_entry_ = new QLineEdit(inner);
    rent_entry_->setObjectName(QStringLiteral("rent_entry"));
    form->addWidget(with_money_preview(rent_entry_, symbol, form_amount_reader(), FontFamily::Record));

    form->addWidget(caption("Εγγύηση", inner));
    form->addWidget(build_deposit_box(inner));

    duty_caption_ = caption("Ψηφιακό Τέλος Συναλλαγής", inner);
    duty_caption_->setObjectName(QStringLiteral("duty_caption"));
    form->addWidget(duty_caption_);
    form->addWidget(build_duty_box(inner));
    // Switched off, the Greek fields are only hidden: their values are still
    // read and saved, so a contract keeps its duty when edited.
    duty_caption_->setVisible(greek_fields_);
    duty_box_->setVisible(greek_fields_);

    form->addWidget(caption("Τύπος αναπροσαρμογής", inner));
    increase_type_combo_ = new QComboBox(inner);
    increase_type_combo_->setObjectName(QStringLiteral("increase_type_combo"));
    // Filled before the signal is connected. The first item added to an empty combo box becomes
    // current and emits currentIndexChanged, and switch_increase_widgets would then reach for
    // boxes that are built further down.
    set_combo_codes(increase_type_combo_, increase_type_codes());
    // Connected ahead of refresh_rent_schedule, which follows at the end of this method. Qt calls
    // slots in the order they were connected, so a first increase date that
    // switch_increase_widgets fills in is already there when the schedule reads the form.
    connect(increase_type_combo_, &QComboBox::currentIndexChanged, this, [this] { switch_increase_widgets(); });
    form->addWidget(increase_type_combo_);

    form->addSpacing(8);
    form->addWidget(build_increase_box(inner));
    form->addWidget(build_schedule_box(inner));

    form->addWidget(caption("Συνημμένα αρχεία", inner));
    form->addWidget(build_files_part(inner));

    form->addWidget(caption("Παρατηρήσεις", inner));
    notes_edit_ = new QPlainTextEdit(inner);
    notes_edit_->setObjectName(QStringLiteral("notes_edit"));
    notes_edit_->setFont(page_font(9, false, FontFamily::Record));
    // Room for four lines of text: with a line spacing of 16 pixels, 16 * 4 + 14 = 78. The font
    // has to be set before this, since the metrics are taken from it.
    notes_edit_->setFixedHeight(notes_edit_->fontMetrics().lineSpacing() * 4 + 14);
    form->addWidget(notes_edit_);

    form->addSpacing(12);
    delete_button_ = make_flat_button("Διαγραφή συμφωνητικού", RECORD_COLORS.red_button, 10, false, RECORD_BUTTON);
    delete_button_->setObjectName(QStringLiteral("delete_button"));
    connect(delete_button_, &QPushButton::clicked, this, &ContractsPage::delete_contract);
    form->addWidget(delete_button_);
    form->addSpacing(6);

    clear_button_ = make_flat_button("Καθαρισμός φόρμας", RECORD_COLORS.grey_button, 10, false, RECORD_BUTTON);
    clear_button_->setObjectName(QStringLiteral("clear_button"));
    connect(clear_button_, &QPushButton::clicked, this, &ContractsPage::clear_form);
    form->addWidget(clear_button_);
    form->addSpacing(6);

    save_button_ = make_flat_button(SAVE_CAPTION, RECORD_COLORS.blue_button, 10, true, RECORD_BUTTON);
    save_button_->setObjectName(QStringLiteral("save_button"));
    // The result is of use to callers in code. After a click it can be dropped, because
    // save_contract has already told the user how it went.
    connect(save_button_, &QPushButton::clicked, this, [this] { save_contract(); });
    form->addWidget(save_button_);
    form->addStretch(1);

    // The duty preview follows the rent, the rate and the check box.
    for (QLineEdit* entry : {rent_entry_, duty_rate_entry_}) {
        connect(entry, &QLineEdit::textChanged, this, &ContractsPage::refresh_duty_preview);
        connect(entry, &QLineEdit::editingFinished, this, &ContractsPage::refresh_duty_preview);
    }
    connect(duty_check_, &QCheckBox::toggled, this, &ContractsPage::refresh_duty_preview);

    // The schedule follows every term that moves the money, keystroke by keystroke.
    for (QLineEdit* entry : {rent_entry_, duty_rate_entry_, increase_value_entry_, frequency_entry_})
        connect(entry, &QLineEdit::textChanged, this, &ContractsPage::refresh_rent_schedule);
    for (DateEntry* entry : {start_date_, end_date_, first_increase_date_})
        connect(entry, &DateEntry::textChanged, this, &ContractsPage::refresh_rent_schedule);
    connect(duty_check_, &QCheckBox::toggled, this, &ContractsPage::refresh_rent_schedule);
    connect(increase_type_combo_, &QComboBox::currentIndexChanged, this, &ContractsPage::refresh_rent_schedule);
    return card;
}

QWidget* ContractsPage::build_rent_schedule_panel(QWidget* parent) {
    QFrame* panel = white_card(QStringLiteral("rent_schedule_panel"), 0, parent);
    rent_schedule_panel_ = panel;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(12, 6, 12, 8);
    layout->setSpacing(6);

    rent_schedule_toggle_ = new QToolButton(panel);
    rent_schedule_toggle_->setObjectName(QStringLiteral("rent_schedule_toggle"));
    rent_schedule_toggle_->setText(tr_text("Πρόγραμμα ενοικίου"));
    rent_schedule_toggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    rent_schedule_toggle_->setCheckable(true);
    rent_schedule_toggle_->setAutoRaise(true);
    rent_schedule_toggle_->setFont(page_font(10, true, FontFamily::Record));
    rent_schedule_toggle_->setCursor(Qt::PointingHandCursor);
    connect(rent_schedule_toggle_, &QToolButton::toggled, this, &ContractsPage::set_rent_schedule_open);
    layout->addWidget(rent_schedule_toggle_);

    rent_schedule_body_ = new QWidget(panel);
    auto* body = new QVBoxLayout(rent_schedule_body_);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(6);
    rent_schedule_message_ =
        make_label(QString(), 9, false, RECORD_COLORS.problem, FontFamily::Record, rent_schedule_body_);
    rent_schedule_message_->setObjectName(QStringLiteral("rent_schedule_message"));
    rent_schedule_message_->setWordWrap(true);
    rent_schedule_message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    body->addWidget(rent_schedule_message_);
    rent_schedule_summary_ =
        make_label(QString(), 9, true, RECORD_COLORS.total, FontFamily::Record, rent_schedule_body_);
    rent_schedule_summary_->setObjectName(QStringLiteral("rent_schedule_summary"));
    rent_schedule_summary_->setWordWrap(true);
    body->addWidget(rent_schedule_summary_);

    // Starts without headings. The first refresh that has a schedule to show finds a different
    // column count and sets headings and widths then.
    rent_schedule_table_ = new DataTableView({}, rent_schedule_body_);
    rent_schedule_table_->setObjectName(QStringLiteral("rent_schedule_table"));
    rent_schedule_table_->tag_configure(SCHEDULE_STEP_TAG, QColor(COLORS.value("blue_bg")),
                                        QColor(COLORS.value("blue_dark")));
    rent_schedule_table_->tag_configure(SCHEDULE_CHANGED_TAG, QColor(COLORS.value("yellow_bg")),
                                        QColor(COLORS.value("title")));
    rent_schedule_table_->tag_configure(SCHEDULE_OUTSIDE_TAG, QColor(GRAY_200), QColor(COLORS.value("muted")));
    // Keeps about three rows in sight when the handle above is dragged down.
    rent_schedule_table_->setMinimumHeight(DataTableView::ROW_HEIGHT * 3);
    body->addWidget(rent_schedule_table_, 1);
    layout->addWidget(rent_schedule_body_, 1);
    // Called directly and at the end, because it needs the toggle, the body and the panel to
    // exist. It brings the check mark, the arrow, the body and the height into the same state from
    // the start.
    set_rent_schedule_open(true);
    return panel;
}

// Serves both a click on the heading and a call from code, so it sets the check mark itself as
// well as the arrow, the body and the height limit.
void ContractsPage::set_rent_schedule_open(bool open) {
    {
        // Without the blocker, setChecked would emit toggled on a call from code and run this
        // method again from within itself. The braces end the blocking before the rest is done.
        const QSignalBlocker block(rent_schedule_toggle_);
        rent_schedule_toggle_->setChecked(open);
    }
    rent_schedule_toggle_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    rent_schedule_body_->setVisible(open);
    // Closed, the panel keeps only its heading and gives the rest back.
    rent_schedule_panel_->setMaximumHeight(open ? QWIDGETSIZE_MAX
                                                : rent_schedule_toggle_->sizeHint().height() + 16);
}

// Works out the whole schedule again from the form on each call and replaces the rows; nothing is
// patched in place. Either a term is missing and the message stands alone, or the message gives
// way to the table and the summary.
void ContractsPage::refresh_rent_schedule() {
    // The pause keeps a half-filled form, part old contract and part new, from being worked out
    // and drawn. The test of the table is for signals that arrive before build_rent_schedule_panel
    // has run, since the form's connections are made first.
    if (schedule_paused_ || !rent_schedule_table_) return;
    const QString symbol = get_currency_symbol();
    // The saved terms go along as a pointer. Null means there is nothing to compare with: a new
    // contract, or one whose saved terms could not be read.
    schedule_preview_ = preview_rent_schedule(form_input(), symbol, saved_terms_ ? &*saved_terms_ : nullptr,
                                              clock_today());
    const RentSchedulePreview& preview = schedule_preview_;
    if (preview.missing) {
        rent_schedule_message_->setText(tr_text("Δεν υπάρχει ακόμα πρόγραμμα:") + " " +
                                        tr_text(preview.missing->message));
        rent_schedule_message_->setVisible(true);
        rent_schedule_summary_->setVisible(false);
        rent_schedule_table_->clear_rows();
        rent_schedule_table_->setVisible(false);
        // schedule_fresh_ is left set on this path. A contract whose first preview lacks a term
        // therefore still opens at today's month once the missing term is typed and the schedule
        // appears.
        return;
    }
    rent_schedule_message_->setVisible(false);
    rent_schedule_summary_->setVisible(true);
    rent_schedule_table_->setVisible(true);

    QStringList headings = {"Μήνας", "Βασικό ενοίκιο", "Αύξηση", "Τέλος", "Σύνολο"};
    if (preview.compared) headings << "Παλιό σύνολο" << "Διαφορά";
    headings << "Αλλαγή ενοικίου";
    // There are 6 columns without a comparison and 8 with one, so the count alone tells whether
    // the headings fit. A keystroke that changes only amounts leaves the columns as they are. The
    // cells added below must keep the order of these headings.
    if (rent_schedule_table_->table_model()->columnCount() != headings.size()) {
        rent_schedule_table_->set_headings(headings);
        const QList<int> widths = preview.compared ? QList<int>{80, 110, 100, 90, 110, 110, 100, 160}
                                                   : QList<int>{80, 110, 100, 90, 110, 160};
        for (int c = 0; c < widths.size(); ++c) rent_schedule_table_->set_column(c, widths[c]);
    }
    const auto money = [&symbol](double value) -> QVariant { return stored_text(format_money(value, symbol)); };
    const auto signed_money = [&symbol](double value) {
        // The plus is added by hand for a rise; zero and falls go out as format_money writes them.
        return (value > 0 ? QStringLiteral("+") : QString()) + format_money(value, symbol);
    };
    QVector<TableRow> rows;
    rows.reserve(static_cast<qsizetype>(preview.months.size()));
    int owed_months = 0;
    for (const ScheduleMonth& month : preview.months) {
        TableRow row;
        row.values << stored_text(month_text(month.month));
        if (month.owed) {
            ++owed_months;
            row.values << money(month.charge.base_rent) << money(month.charge.increase_amount)
                       << money(month.charge.digital_duty) << money(month.charge.total);
        } else {
            // Four blanks keep the cells in step with the headings. A month outside the new terms
            // has no new amounts, yet its old total and difference still have to land in their own
            // columns.
            row.values << QString() << QString() << QString() << QString();
        }
        // A month without an old total shows it as 0. An unchanged month leaves the difference
        // empty, so the months that do change stand out.
        if (preview.compared)
            row.values << money(month.old_total.value_or(0.0))
                       << (month.changed() ? QVariant(stored_text(signed_money(month.difference))) : QVariant(QString()));
        QString mark;
        if (!month.owed) mark = QStringLiteral("εκτός νέων όρων");
        else if (month.mark == ScheduleMark::Increase) mark = QStringLiteral("αύξηση");
        else if (month.mark == ScheduleMark::AgreedYear) mark = QStringLiteral("προσυμφωνημένο έτος");
        row.values << mark;
        // The order of the tests ranks the colours. A month outside the new terms keeps its grey
        // even if its amount changed, and a changed month hides the colour of a rent step, though
        // the last column still names the step.
        if (!month.owed) row.tags = {SCHEDULE_OUTSIDE_TAG};
        else if (month.changed()) row.tags = {SCHEDULE_CHANGED_TAG};
        else if (month.mark != ScheduleMark::None) row.tags = {SCHEDULE_STEP_TAG};
        rows.push_back(std::move(row));
    }
    // Typing keeps the rows where the user scrolled them; a contract just
    // loaded opens at today's month, where an edit starts to count.
    const int kept = rent_schedule_table_->verticalScrollBar()->value();
    rent_schedule_table_->set_rows(std::move(rows));
    if (schedule_fresh_) {
        schedule_fresh_ = false;
        // On 17 May this is 1 May, so the current month itself qualifies. The loop takes the first
        // month not before it, which relies on the months being in time order. A contract that
        // starts later opens at its first month; for one already over nothing matches and the
        // table is not scrolled.
        const QDate current = QDate(clock_today().year(), clock_today().month(), 1);
        for (int r = 0; r < static_cast<int>(preview.months.size()); ++r) {
            if (preview.months[r].month >= current) {
                rent_schedule_table_->scrollTo(rent_schedule_table_->model()->index(r, 0),
                                               QAbstractItemView::PositionAtTop);
                break;
            }
        }
    } else {
        rent_schedule_table_->verticalScrollBar()->setValue(kept);
    }
    // The numbers go in after tr_text, so the lookup sees the same text with its %1 and %2 each
    // time. The count covers the owed months and not the rows: 14 rows of which 2 lie outside the
    // new terms give 12.
    QString summary =
        tr_text("Σύνολο συμφωνητικού (%1 μήνες): %2").arg(owed_months).arg(format_money(preview.total, symbol));
    if (preview.compared)
        summary += "\n" + tr_text("Μεταβολή στους υπόλοιπους μήνες: %1").arg(signed_money(preview.remaining_difference));
    rent_schedule_summary_->setText(summary);
}

// Holds the deposit fields and, below them, two lines that other methods fill: deposit_line_
// through set_deposit_line, and the held row through refresh_held_line. Both start hidden so that
// a new contract shows no empty lines.
QWidget* ContractsPage::build_deposit_box(QWidget* parent) {
    QFrame* box = shaded_box("deposit_box", RECORD_COLORS.box, parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(10, 9, 10, 9);
    layout->setSpacing(4);

    auto* columns = new QGridLayout();
    columns->setHorizontalSpacing(10);
    columns->setVerticalSpacing(4);
    columns->addWidget(
        wrapped(make_label(tr_text("Μήνες εγγύησης"), 9, true, RECORD_COLORS.caption, FontFamily::Record, box)), 0, 0);
    deposit_paid_caption_ = wrapped(make_label(tr_text("Καταβληθείσα εγγύηση (" + get_currency_symbol() + ")"), 9, true,
                                               RECORD_COLORS.caption, FontFamily::Record, box));
    columns->addWidget(deposit_paid_caption_, 0, 1);
    deposit_months_entry_ = new QLineEdit(box);
    deposit_months_entry_->setObjectName(QStringLiteral("deposit_months_entry"));
    deposit_paid_entry_ = new QLineEdit(box);
    deposit_paid_entry_->setObjectName(QStringLiteral("deposit_paid_entry"));
    columns->addWidget(deposit_months_entry_, 1, 0);
    columns->addWidget(
        with_money_preview(deposit_paid_entry_, get_currency_symbol(), form_amount_reader(), FontFamily::Record), 1, 1);
    columns->setColumnStretch(0, 1);
    columns->setColumnStretch(1, 1);
    layout->addLayout(columns);

    deposit_adjusts_check_ = new QCheckBox(box);
    deposit_adjusts_check_->setObjectName(QStringLiteral("deposit_adjusts_check"));
    layout->addWidget(wrapping_check_row(deposit_adjusts_check_, tr_text("Η εγγύηση αναπροσαρμόζεται μαζί με το μίσθωμα"), box));

    QFrame* note = shaded_box("deposit_note", RECORD_COLORS.note_box, box);
    auto* note_layout = new QVBoxLayout(note);
    note_layout->setContentsMargins(8, 6, 8, 6);
    note_layout->setSpacing(2);
    note_layout->addWidget(
        make_label(tr_text("Σημείωση"), 9, true, RECORD_COLORS.note_title, FontFamily::Record, note));
    note_layout->addWidget(wrapped(make_label(
        tr_text("Στο πεδίο «Καταβληθείσα εγγύηση» εισάγετε το συνολικό ποσό που καταβλήθηκε κατά την υπογραφή "
                "του συμφωνητικού.\nΕάν είναι ενεργή η αναπροσαρμογή εγγύησης, η εφαρμογή θα υπολογίζει "
                "αυτόματα την πρόσθετη εγγύηση που απαιτείται μετά από κάθε αναπροσαρμογή του μισθώματος."),
        8, false, RECORD_COLORS.caption, FontFamily::Record, note)));
    layout->addWidget(note);

    deposit_line_ = wrapped(make_label(QString(), 9, true, RECORD_COLORS.deposit_line, FontFamily::Record, box));
    deposit_line_->setObjectName(QStringLiteral("deposit_line"));
    layout->addWidget(deposit_line_);
    deposit_line_->hide();

    // The deposit held now, beside the status above, with its ledger and the
    // move-out settlement (edit mode only).
    held_row_ = new QWidget(box);
    auto* held = new QHBoxLayout(held_row_);
    held->setContentsMargins(0, 0, 0, 0);
    held->setSpacing(6);
    held_line_ = wrapped(make_label(QString(), 9, true, RECORD_COLORS.deposit_line, FontFamily::Record, held_row_));
    held_line_->setObjectName(QStringLiteral("held_line"));
    held->addWidget(held_line_, 1);
    QPushButton* ledger = make_flat_button("Κινήσεις", VIOLET_BUTTON, 8, true, RECORD_BUTTON);
    ledger->setObjectName(QStringLiteral("deposit_ledger_button"));
    QPushButton* settle = make_flat_button("Εκκαθάριση", SLATE_BUTTON, 8, true, RECORD_BUTTON);
    // refresh_held_line finds this button by its object name and not through a member, so the name
    // must be the same in both places. With a different name the button would no longer follow the
    // end date.
    settle->setObjectName(QStringLiteral("settlement_button"));
    held->addWidget(ledger);
    held->addWidget(settle);
    layout->addWidget(held_row_);
    held_row_->hide();
    connect(ledger, &QPushButton::clicked, this, &ContractsPage::open_deposit_ledger_window);
    connect(settle, &QPushButton::clicked, this, &ContractsPage::open_settlement_window);
    return box;
}

QWidget* ContractsPage::build_duty_box(QWidget* parent) {
    QFrame* box = shaded_box("duty_box", RECORD_COLORS.box, parent);
    // Kept so that build_form_card can hide the whole box when the Greek fields are switched off.
    duty_box_ = box;
    QGridLayout* layout = box_grid(box, 6);

    duty_check_ = new QCheckBox(tr_text("Εφαρμογή Ψηφιακού Τέλους Συναλλαγής"), box);
    duty_check_->setObjectName(QStringLiteral("duty_check"));
    duty_check_->setFont(page_font(9, false, FontFamily::Record));
    layout->addWidget(duty_check_, 0, 0, 1, 2);

    layout->addWidget(
        make_label(tr_text("Ποσοστό τέλους (%)"), 9, false, RECORD_COLORS.caption, FontFamily::Record, box), 1, 0);
    duty_rate_entry_ = new QLineEdit(box);
    duty_rate_entry_->setObjectName(QStringLiteral("duty_rate_entry"));
    set_width_chars(duty_rate_entry_, 12);
    layout->addWidget(duty_rate_entry_, 1, 1, Qt::AlignRight);

    layout->addWidget(make_label(tr_text("Ποσό τέλους"), 9, false, RECORD_COLORS.caption, FontFamily::Record, box), 2,
                      0);
    // A first text only: clear_form runs refresh_duty_preview at the end of the constructor and
    // writes the real amounts here and in the total below.
    duty_amount_label_ = make_label(QStringLiteral("0,00 €"), 9, true, RECORD_COLORS.title, FontFamily::Record, box);
    duty_amount_label_->setObjectName(QStringLiteral("duty_amount_label"));
    duty_amount_label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(duty_amount_label_, 2, 1);

    layout->addWidget(
        make_label(tr_text("Σύνολο ενοικίου (με τέλος)"), 9, false, RECORD_COLORS.total, FontFamily::Record, box), 3,
        0);
    duty_total_label_ = make_label(QStringLiteral("0,00 €"), 10, true, RECORD_COLORS.total, FontFamily::Record, box);
    duty_total_label_->setObjectName(QStringLiteral("duty_total_label"));
    duty_total_label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(duty_total_label_, 3, 1);

    QLabel* note = wrapped(make_label(
        tr_text("Η μηνιαία πληρωμή υπολογίζεται ως μίσθωμα + τέλος. Η εγγύηση δεν περιλαμβάνει ποτέ το τέλος."), 8,
        false, RECORD_COLORS.hint, FontFamily::Record, box));
    layout->addWidget(note, 4, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    return box;
}

// One box for two types of increase. The same entry holds a percentage or a fixed amount, and
// switch_increase_widgets changes its caption and preview to suit. Frequency and first date serve
// both.
QWidget* ContractsPage::build_increase_box(QWidget* parent) {
    QFrame* box = shaded_box("increase_box", RECORD_COLORS.box, parent);
    increase_box_ = box;
    QGridLayout* layout = box_grid(box, 4);

    increase_value_caption_ =
        wrapped(make_label(tr_text("Ποσοστό αύξησης (%)"), 9, true, RECORD_COLORS.caption, FontFamily::Record, box));
    increase_value_caption_->setObjectName(QStringLiteral("increase_value_caption"));
    layout->addWidget(increase_value_caption_, 0, 0);
    layout->addWidget(
        wrapped(make_label(tr_text("Κάθε πόσους μήνες"), 9, true, RECORD_COLORS.caption, FontFamily::Record, box)), 0,
        1);
    increase_value_entry_ = new QLineEdit(box);
    increase_value_entry_->setObjectName(QStringLiteral("increase_value_entry"));
    frequency_entry_ = new QLineEdit(box);
    frequency_entry_->setObjectName(QStringLiteral("frequency_entry"));
    // Room for about twelve characters: with an average width of 7 pixels, 7 * 12 + 14 = 98. It is
    // a minimum, and the equal column stretch below can widen both entries.
    const int twelve = increase_value_entry_->fontMetrics().averageCharWidth() * 12 + 14;
    increase_value_entry_->setMinimumWidth(twelve);
    frequency_entry_->setMinimumWidth(twelve);
    // The preview shows while the value is a fixed amount, money; a
    // percentage is no amount (switch_increase_widgets decides).
    layout->addWidget(with_money_preview(increase_value_entry_, get_currency_symbol(), form_amount_reader(),
                                         FontFamily::Record, &increase_value_preview_),
                      1, 0);
    layout->addWidget(frequency_entry_, 1, 1);

    QLabel* first_caption =
        make_label(tr_text("Ημερομηνία πρώτης αύξησης"), 9, true, RECORD_COLORS.caption, FontFamily::Record, box);
    first_caption->setContentsMargins(0, 6, 0, 0);
    layout->addWidget(first_caption, 2, 0, 1, 2);
    first_increase_date_ = new DateEntry(box);
    first_increase_date_->setObjectName(QStringLiteral("first_increase_date"));
    layout->addWidget(first_increase_date_, 3, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    return box;
}

// Edits periods_, the agreed years, through its table and two buttons. The years are not stored
// from here: they go to the database with the rest of the contract when it is saved.
QWidget* ContractsPage::build_schedule_box(QWidget* parent) {
    QFrame* box = shaded_box("schedule_box", RECORD_COLORS.box, parent);
    schedule_box_ = box;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(10, 9, 10, 9);
    layout->setSpacing(6);
    layout->addWidget(make_label(tr_text(INCREASE_SCHEDULED), 10, true, RECORD_COLORS.title, FontFamily::Record, box));

    period_table_ = new DataTable(box);
    period_table_->setObjectName(QStringLiteral("period_table"));
    period_table_->set_headings({"Έτος", "Από", "Έως", "Ενοίκιο"});
    period_table_->set_column(0, 45);
    period_table_->set_column(1, 90);
    period_table_->set_column(2, 90);
    period_table_->set_column(3, 85);
    // remove_year works on one selected row, so the table lets the user select no more than one.
    period_table_->setSelectionMode(QAbstractItemView::SingleSelection);
    const int header = period_table_->header()->sizeHint().height();
    // The height of the header, five rows, the frame above and below and 2 pixels more. A sixth
    // year is reached by scrolling and does not push the rest of the form down.
    period_table_->setFixedHeight(header + 5 * DataTable::ROW_HEIGHT + 2 * period_table_->frameWidth() + 2);
    layout->addWidget(period_table_);

    auto* row = new QHBoxLayout();
    row->setSpacing(6);
    year_rent_entry_ = new QLineEdit(box);
    year_rent_entry_->setObjectName(QStringLiteral("year_rent_entry"));
    row->addWidget(
        with_money_preview(year_rent_entry_, get_currency_symbol(), form_amount_reader(), FontFamily::Record), 1);
    auto* add = make_flat_button("Προσθήκη έτους", RECORD_COLORS.blue_button, 9, true, RECORD_BUTTON);
    add->setObjectName(QStringLiteral("add_year_button"));
    connect(add, &QPushButton::clicked, this, &ContractsPage::add_year);
    row->addWidget(add);
    auto* remove = make_flat_button("Αφαίρεση", RECORD_COLORS.red_button, 9, true, RECORD_BUTTON);
    remove->setObjectName(QStringLiteral("remove_year_button"));
    connect(remove, &QPushButton::clicked, this, &ContractsPage::remove_year);
    row->addWidget(remove);
    layout->addLayout(row);
    return box;
}

QWidget* ContractsPage::build_files_part(QWidget* parent) {
    auto* part = new QWidget(parent);
    auto* layout = new QVBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // Shows file names only. The full paths stay in attachments_, from which refresh_file_list
    // fills this list.
    file_list_ = new QListWidget(part);
    file_list_->setObjectName(QStringLiteral("file_list"));
    file_list_->setFont(page_font(9, false, FontFamily::Record));
    file_list_->setFixedHeight(file_list_->fontMetrics().lineSpacing() * 4 + 16);
    layout->addWidget(file_list_);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(2);
    auto* add = make_flat_button("Προσθήκη", RECORD_COLORS.blue_button, 9, true, RECORD_BUTTON);
    add->setObjectName(QStringLiteral("add_file_button"));
    auto* open = make_flat_button("Άνοιγμα", RECORD_COLORS.green_button, 9, true, RECORD_BUTTON);
    open->setObjectName(QStringLiteral("open_file_button"));
    auto* remove = make_flat_button("Αφαίρεση", RECORD_COLORS.dark_grey_button, 9, true, RECORD_BUTTON);
    remove->setObjectName(QStringLiteral("remove_file_button"));
    connect(add, &QPushButton::clicked, this, &ContractsPage::add_files);
    connect(open, &QPushButton::clicked, this, &ContractsPage::open_selected_file);
    connect(remove, &QPushButton::clicked, this, &ContractsPage::remove_selected_file);
    for (QPushButton* button : {add, open, remove}) buttons->addWidget(button, 1);
    layout->addLayout(buttons);
    return part;
}

QWidget* ContractsPage::build_table_card(QWidget* parent) {
    QFrame* card = white_card(QStringLiteral("contract_table_card"), 650, parent);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(15, 14, 15, 14);
    layout->setSpacing(8);

    auto* header = new QHBoxLayout();
    header->addWidget(
        make_label(tr_text("Καταχωρημένα συμφωνητικά"), 13, true, RECORD_COLORS.title, FontFamily::Record, card));
    header->addStretch(1);
    header->addWidget(
        make_label(tr_text("Αναζήτηση:"), 9, false, RECORD_COLORS.search_caption, FontFamily::Record, card));
    search_entry_ = new QLineEdit(card);
    search_entry_->setObjectName(QStringLiteral("search_entry"));
    search_entry_->setFont(page_font(10));
    set_width_chars(search_entry_, 32);
    // Each change of the search text reads the contracts from the database again and filters them,
    // so the list is also brought up to date while the user types.
    connect(search_entry_, &QLineEdit::textChanged, this, &ContractsPage::refresh_list);
    header->addWidget(search_entry_);
    layout->addLayout(header);

    auto* legend = new QHBoxLayout();
    legend->setSpacing(6);
    // The legend and the row tags below take their colours from STATUS_COLORS, so the two cannot
    // drift apart.
    const QList<QPair<QString, const char*>> entries = {
        {STATUS_COLORS.current, "Τρέχον"},
        {STATUS_COLORS.future, "Μελλοντικό (δεν έχει ξεκινήσει ακόμα)"},
        {STATUS_COLORS.expired, "Ληγμένο"},
    };
    for (const auto& [colour, text] : entries) {
        QFrame* square = make_swatch(colour, card);
        square->setFixedSize(12, 12);
        legend->addWidget(square);
        QLabel* label = make_label(tr_text(text), 9, false, RECORD_COLORS.search_caption, FontFamily::Record, card);
        label->setContentsMargins(0, 0, 12, 0);
        legend->addWidget(label);
    }
    legend->addStretch(1);
    layout->addLayout(legend);

    list_problem_label_ = wrapped(make_label(QString(), 9, false, RECORD_COLORS.problem, FontFamily::Record, card));
    list_problem_label_->setObjectName(QStringLiteral("list_problem_label"));
    list_problem_label_->hide();
    layout->addWidget(list_problem_label_);

    contracts_table_ = new DataTable(card);
    contracts_table_->setObjectName(QStringLiteral("contracts_table"));
    contracts_table_->set_headings(
        {"ID", "Ακίνητο", "Ενοικιαστής", "Έναρξη", "Λήξη", "Αρχικό ενοίκιο", "Αναπροσαρμογή", "Αρχείο"});
    const int widths[] = {45, 180, 190, 90, 90, 105, 210, 70};
    // The 8 has to match both the number of headings and the number of widths above; a new column
    // needs a change in all three.
    for (int column = 0; column < 8; ++column) contracts_table_->set_column(column, widths[column]);
    // The id column holds the status bullet before the id: it is never narrower
    // than a bullet and a four-digit id in the table's own font.
    contracts_table_->set_column(
        0, qMax(widths[0], contracts_table_->fontMetrics().horizontalAdvance(QStringLiteral("● 0000")) + 16));
    contracts_table_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    contracts_table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The status colour replaces the stripes: white rows, coloured text.
    contracts_table_->tag_configure(STATUS_CURRENT_TAG, QColor(WHITE), QColor(STATUS_COLORS.current));
    contracts_table_->tag_configure(STATUS_FUTURE_TAG, QColor(WHITE), QColor(STATUS_COLORS.future));
    contracts_table_->tag_configure(STATUS_EXPIRED_TAG, QColor(WHITE), QColor(STATUS_COLORS.expired));
    // Reads the id from the clicked item itself and not from the selection, then replaces the
    // form's contents with that contract.
    connect(contracts_table_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        const QVariant id = DataTable::row_data(item);
        if (id.isValid()) load_contract(id.toLongLong());
    });
    // The row's own action: the statement of the contract under the pointer
    // (right click) or of the selected row (the button under the list).
    contracts_table_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(contracts_table_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QTreeWidgetItem* item = contracts_table_->itemAt(at);
        // itemAt gives null for the blank space below the last row, so no menu opens there.
        if (!item) return;
        const QVariant id = DataTable::row_data(item);
        if (!id.isValid()) return;
        QMenu menu(contracts_table_);
        QAction* statement = menu.addAction(tr_text("Καρτέλα ενοικιαστή"));
        // exec waits until the menu closes and returns null when it is dismissed, which matches no
        // action. For a scrolling view the signal gives the position relative to the viewport, so
        // it is the viewport that maps it to the screen; mapping from the table would be off by
        // the header's height.
        if (menu.exec(contracts_table_->viewport()->mapToGlobal(at)) == statement)
            show_statement_window(this, id.toLongLong());
    });
    layout->addWidget(contracts_table_, 1);
    QPushButton* statement = make_flat_button("Καρτέλα ενοικιαστή", RECORD_COLORS.blue_button, 9, true, RECORD_BUTTON);
    statement->setObjectName(QStringLiteral("statement_button"));
    connect(statement, &QPushButton::clicked, this, [this] {
        // Unlike the menu, the button has no row under the pointer and goes by the selection. It
        // stays enabled without one, so the handler has to say what is missing.
        const QVariant id = contracts_table_->selected_row_data();
        if (!id.isValid()) {
            show_warning(this, "Καρτέλα ενοικιαστή", "Επίλεξε πρώτα μια εγγραφή από τη λίστα.");
            return;
        }
        show_statement_window(this, id.toLongLong());
    });
    auto* actions = new QHBoxLayout();
    actions->addStretch(1);
    actions->addWidget(statement);
    layout->addLayout(actions);
    return card;
}

// ---------------------------------------------------------------------------
// Form state
// ---------------------------------------------------------------------------

QString ContractsPage::save_caption() const { return selected_id_ ? UPDATE_CAPTION : SAVE_CAPTION; }

// With editing true, selected_id_ must already hold an id, because the title reads it without a
// test. load_contract sets the id before calling this, and clear_form resets it and passes false.
// The delete button is shown in edit mode alone, since a new contract has nothing stored to
// delete.
void ContractsPage::set_edit_mode(bool editing) {
    if (editing) {
        form_title_->setText(tr_text("Επεξεργασία συμφωνητικού #") + QString::number(*selected_id_));
        save_button_->setText(tr_text(UPDATE_CAPTION));
        set_flat_button_colors(save_button_, RECORD_COLORS.green_button, 10, true, RECORD_BUTTON);
    } else {
        form_title_->setText(tr_text("Νέο συμφωνητικό"));
        save_button_->setText(tr_text(SAVE_CAPTION));
        set_flat_button_colors(save_button_, RECORD_COLORS.blue_button, 10, true, RECORD_BUTTON);
    }
    delete_button_->setVisible(editing);
}

// findData gives -1 for an id that is not among the choices, and index -1 leaves the box without a
// choice. form_input then leaves the property unset, as if the user had not chosen one.
// choose_tenant works the same way.
void ContractsPage::choose_property(qint64 property_id) {
    property_combo_->setCurrentIndex(property_combo_->findData(property_id));
}

void ContractsPage::choose_tenant(qint64 tenant_id) {
    tenant_combo_->setCurrentIndex(tenant_combo_->findData(tenant_id));
}

QString ContractsPage::deposit_line() const { return deposit_line_->text(); }

void ContractsPage::set_deposit_line(const QString& text) {
    deposit_line_->setText(text);
    // An empty line would still take a row of the deposit box.
    deposit_line_->setVisible(!text.isEmpty());
}

// isHidden looks at the row's own state. isVisible would also be false while the page itself is
// not on screen, and the text would then come back empty for a contract that has one.
QString ContractsPage::held_line() const { return held_row_->isHidden() ? QString() : held_line_->text(); }

// Reads the ledger afresh each time, after the form is cleared or loaded and after the ledger or
// settlement window reports a change. A failed read hides the row, so no amount from before stays
// in view as if it were current.
void ContractsPage::refresh_held_line() {
    if (!selected_id_) {
        held_line_->clear();
        held_row_->hide();
        return;
    }
    double held = 0.0;
    try {
        SQLite::Database db = get_connection();
        held = load_deposit_ledger(db, *selected_id_).held;
    } catch (const std::exception&) {
        held_row_->hide();
        return;
    }
    // With a balance of -120 the line gives that balance first and then the debt as 120, because
    // -held drops the sign.
    QString text = tr_text("Εγγύηση σε κατοχή:") + QLatin1Char(' ') + format_money(held, get_currency_symbol());
    // Deductions beyond the deposit leave it below zero: the tenant owes the rest.
    if (held < 0.0)
        text += QStringLiteral("  ·  ") + tr_text("Οι κινήσεις ξεπερνούν την εγγύηση: ο ενοικιαστής οφείλει") +
                QLatin1Char(' ') + format_money(-held, get_currency_symbol());
    held_line_->setText(text);
    // Settling is offered once the contract has ended or ends within the
    // settlement's window; the window itself reads the whole tenancy.
    const QDate end = parse_date(end_date_->text().trimmed());
    if (auto* settle = held_row_->findChild<QPushButton*>(QStringLiteral("settlement_button")))
        settle->setEnabled(end.isValid() && end <= clock_today().addDays(SETTLEMENT_ENDING_DAYS));
    // Set on each pass, not only below zero, so the red goes away again once the balance is back
    // at zero or above.
    held_line_->setStyleSheet(QStringLiteral("color: %1;").arg(held < 0.0 ? COLORS.value("red")
                                                                           : QColor(RECORD_COLORS.deposit_line).name()));
    held_row_->show();
}

void ContractsPage::open_deposit_ledger_window() {
    if (!selected_id_) return;
    DepositLedgerWindow* w = open_deposit_ledger(*selected_id_, this);
    // The window may stay open while the user loads another contract. refresh_held_line goes by
    // selected_id_ at the moment of the signal, so the line keeps to the contract in the form and
    // not to the one in the window.
    connect(w, &DepositLedgerWindow::changed, this, &ContractsPage::refresh_held_line);
}

void ContractsPage::open_settlement_window() {
    if (!selected_id_) return;
    SettlementWindow* w = open_settlement(*selected_id_, this);
    connect(w, &SettlementWindow::changed, this, &ContractsPage::refresh_held_line);
}

// Brings the page to the state of a new contract: first the id, saved terms, files and years, then
// the fields, then what is worked out from them. That order is needed because set_edit_mode,
// refresh_held_line and the schedule depend on the members reset at the top. It also runs at the
// end of a successful save.
void ContractsPage::clear_form() {
    // Filling the fields fires the signals that refresh the schedule. While the pause is on those
    // calls return at once, and the single call near the end draws the finished state.
    schedule_paused_ = true;
    schedule_fresh_ = true;
    selected_id_.reset();
    saved_terms_.reset();
    attachments_ = ContractAttachments{};
    periods_.clear();
    for (QLineEdit* entry : {rent_entry_, deposit_paid_entry_, increase_value_entry_, year_rent_entry_})
        entry->clear();
    start_date_->clear();
    end_date_->clear();
    first_increase_date_->clear();
    deposit_months_entry_->setText(QStringLiteral("1"));
    // The rate 3.6 also stands in load_contract, for a contract without a stored rate, and in
    // refresh_duty_preview, so a change has to reach all of them. The starting values 1 and 12 are
    // repeated in load_contract too.
    duty_rate_entry_->setText(QStringLiteral("3.6"));
    frequency_entry_->setText(QStringLiteral("12"));
    deposit_adjusts_check_->setChecked(false);
    duty_check_->setChecked(false);
    property_combo_->setCurrentIndex(-1);
    tenant_combo_->setCurrentIndex(-1);
    {
        // Holds back the slots of the type box. switch_increase_widgets is called once further
        // down, when the other fields have their values; load_contract does the same.
        const QSignalBlocker block(increase_type_combo_);
        set_combo_code(increase_type_combo_, INCREASE_NONE);
    }
    notes_edit_->clear();
    set_edit_mode(false);
    set_deposit_line(QString());
    refresh_held_line();
    refresh_duty_preview();
    refresh_file_list();
    // This calls refresh_rent_schedule as well, which returns at once because the pause is still
    // on.
    refresh_period_table();
    switch_increase_widgets();
    schedule_paused_ = false;
    refresh_rent_schedule();
    // The list no longer shows a contract as the one being edited.
    reset_record_view(contracts_table_, form_scroll_);
}

// Does its required read before it touches a widget, so an error or a contract that no longer
// exists leaves the form and its mode as they were. Both cases return false, but a message appears
// only for the error. On success the fields, members and mode all belong to the loaded contract.
bool ContractsPage::load_contract(qint64 contract_id) {
    std::optional<LoadedContract> contract;
    try {
        contract = read_contract_for_form(contract_id);
    } catch (const std::exception& e) {
        show_error(this, "Σφάλμα", QString::fromUtf8(e.what()));
        return false;
    }
    if (!contract) return false;
    // What the saved terms charge, the schedule's point of comparison.
    std::optional<SavedContractTerms> saved;
    try {
        // The terms and the agreed years are read over one connection, and saved is assigned only
        // when both have arrived. If either read throws, or there are no terms, it stays empty and
        // not half filled.
        SQLite::Database db = get_connection();
        if (std::optional<ContractTerms> terms = load_contract_terms(db, contract_id))
            saved = SavedContractTerms{*terms, load_rent_periods(db, contract_id)};
    } catch (const std::exception&) {
        // Without them the schedule shows the typed terms alone.
    }

    schedule_paused_ = true;
    schedule_fresh_ = true;
    selected_id_ = contract->id;
    // Replaced together with the id and under the pause, so no schedule compares the new contract
    // with the terms of the one before it.
    saved_terms_ = std::move(saved);
    choose_property(contract->property_id);
    choose_tenant(contract->tenant_id);
    start_date_->setText(contract->start_date);
    end_date_->setText(contract->end_date);
    rent_entry_->setText(stored_number_text(contract->monthly_rent));
    // Null and zero are different here: a null gives the form's starting value of 1, while a
    // stored 0 goes through stored_number_text as a value. The duty rate and the frequency below
    // follow the same rule.
    deposit_months_entry_->setText(contract->deposit_months.isNull() ? QStringLiteral("1")
                                                                     : stored_number_text(contract->deposit_months));
    // Without a stored paid amount the field takes the contract's deposit. From then on it is read
    // like any typed amount.
    deposit_paid_entry_->setText(stored_number_text(contract->deposit_paid.isNull() ? contract->deposit
                                                                                    : contract->deposit_paid));
    duty_rate_entry_->setText(contract->digital_duty_rate.isNull() ? QStringLiteral("3.6")
                                                                   : stored_number_text(contract->digital_duty_rate));
    increase_value_entry_->setText(stored_number_text(contract->increase_value));
    frequency_entry_->setText(contract->increase_frequency_months.isNull()
                                  ? QStringLiteral("12")
                                  : stored_number_text(contract->increase_frequency_months));
    first_increase_date_->setText(contract->first_increase_date);
    {
        const QSignalBlocker block(increase_type_combo_);
        set_combo_code(increase_type_combo_, form_increase_code(contract->increase_type));
    }
    deposit_adjusts_check_->setChecked(contract->deposit_adjusts_with_rent);
    duty_check_->setChecked(contract->digital_duty_enabled);
    notes_edit_->setPlainText(contract->notes);
    attachments_ = contract->attachments;
    // A copy the form may change: adding and removing years works on periods_ and leaves the
    // stored ones alone until the contract is saved.
    periods_ = contract->periods;
    year_rent_entry_->clear();

    set_edit_mode(true);
    try {
        // Needed for display only. If it fails, the line is left out and the contract still loads.
        const DepositStatus deposit = get_contract_deposit_status(contract->id);
        set_deposit_line(deposit_line_text(deposit.required, deposit.paid, deposit.difference, get_currency_symbol()));
    } catch (const std::exception&) {
        set_deposit_line(QString());
    }
    refresh_held_line();
    refresh_duty_preview();
    refresh_file_list();
    refresh_period_table();
    switch_increase_widgets();
    // The pause ends after switch_increase_widgets, which may fill in the first increase date of a
    // percentage contract that has none. The one refresh below then sees that date too.
    schedule_paused_ = false;
    refresh_rent_schedule();
    return true;
}

// Collects the terms as typed, without checking them. The schedule and save_contract both start
// from this, so they work on the same terms. A combo box without a choice leaves its id untouched
// in the input. Attached files are not included; save_contract passes them on separately.
ContractFormInput ContractsPage::form_input() const {
    ContractFormInput input;
    if (property_combo_->currentIndex() >= 0) input.property_id = property_combo_->currentData().toLongLong();
    if (tenant_combo_->currentIndex() >= 0) input.tenant_id = tenant_combo_->currentData().toLongLong();
    input.start_date = start_date_->text();
    input.end_date = end_date_->text();
    input.monthly_rent = rent_entry_->text();
    input.deposit_months = deposit_months_entry_->text();
    input.deposit_paid = deposit_paid_entry_->text();
    input.deposit_adjusts_with_rent = deposit_adjusts_check_->isChecked();
    input.digital_duty_enabled = duty_check_->isChecked();
    input.digital_duty_rate = duty_rate_entry_->text();
    input.increase_code = combo_code(increase_type_combo_);
    input.increase_value = increase_value_entry_->text();
    input.increase_frequency = frequency_entry_->text();
    input.first_increase_date = first_increase_date_->text();
    input.periods = periods_;
    input.notes = notes_edit_->toPlainText();
    return input;
}

void ContractsPage::focus_field(ContractField field) {
    // Stays null if a field has no case. The switch has no default, so a compiler can warn when a
    // new ContractField is added and forgotten here.
    QWidget* target = nullptr;
    switch (field) {
    case ContractField::Property: target = property_combo_; break;
    case ContractField::Tenant: target = tenant_combo_; break;
    // A date field is made of several parts, so the focus goes to the text entry inside it.
    case ContractField::StartDate: target = start_date_->entry(); break;
    case ContractField::EndDate: target = end_date_->entry(); break;
    case ContractField::Rent: target = rent_entry_; break;
    case ContractField::DepositMonths: target = deposit_months_entry_; break;
    case ContractField::DepositPaid: target = deposit_paid_entry_; break;
    case ContractField::DutyRate: target = duty_rate_entry_; break;
    case ContractField::IncreaseValue: target = increase_value_entry_; break;
    case ContractField::Frequency: target = frequency_entry_; break;
    case ContractField::FirstIncreaseDate: target = first_increase_date_->entry(); break;
    case ContractField::Periods: target = year_rent_entry_; break;
    }
    // A field may be out of sight, such as the year's rent while another type of increase is
    // chosen, or the duty rate with the Greek fields switched off. The focus then stays where it
    // was.
    if (target && target->isVisible()) target->setFocus();
}

// Validates, stores, then resets the page. The first problem found stops the save and takes the
// focus to its field, with nothing written. The record is read only after ok(), and the form is
// cleared only once the store has returned without an exception.
bool ContractsPage::save_contract() {
    const ContractValidation validation = validate_contract_form(form_input(), get_currency_symbol());
    if (!validation.ok()) {
        show_warning(this, validation.error->title, validation.error->message);
        focus_field(validation.error->field);
        return false;
    }
    // Noted before the store, so the message speaks of the mode in which the user pressed the
    // button.
    const bool editing = selected_id_.has_value();
    try {
        store_contract(selected_id_, *validation.record, periods_, attachments_);
    } catch (const std::exception& e) {
        // Rolled back: the form keeps its contents and mode, and no file
        // waiting for deletion has been touched.
        show_error(this, "Σφάλμα", QString::fromUtf8(e.what()));
        return false;
    }
    show_info(this, "Επιτυχία", editing ? "Το συμφωνητικό ενημερώθηκε." : "Το συμφωνητικό αποθηκεύτηκε.");
    // An update also ends in new-contract mode, so a second press of the button meets an empty
    // form and does not store the same contract twice. The list is read after that, and shows the
    // contract as stored.
    clear_form();
    refresh_list();
    return true;
}

// Unreadable text counts as 0, so the preview keeps working while a number is half typed. Whether
// the text can be saved is decided separately by the validation. If the duty on a rent of 500
// comes to 18, the total shows 518; with the box unticked compute_digital_duty is told so by its
// last argument.
void ContractsPage::refresh_duty_preview() {
    const QString symbol = get_currency_symbol();
    const double rent = round_money(read_form_number(rent_entry_->text(), symbol, 0.0).value_or(0.0));
    const double rate = read_form_number(duty_rate_entry_->text(), symbol, 3.6).value_or(0.0);
    const double duty = compute_digital_duty(rent, rate, duty_check_->isChecked());
    const double total = round_money(rent + duty);
    // The duty is a Greek charge: shown in euro whatever the chosen currency.
    duty_amount_label_->setText(format_money(duty, QStringLiteral("€")));
    duty_total_label_->setText(format_money(total, QStringLiteral("€")));
}

// Suggests the date one year after the start: 15 March 2024 gives 15 March 2025. A date already
// typed or loaded is never overwritten, and an unreadable start suggests nothing. It runs when the
// type is switched or a form is filled, so changing the start later does not move the suggestion.
void ContractsPage::suggest_first_increase() {
    if (!first_increase_date_->text().trimmed().isEmpty()) return;
    const QDate start = parse_stored_date(start_date_->text());
    if (start.isValid()) first_increase_date_->setText(date_text(add_years(start, 1)));
}

// Shows the box that belongs to the chosen type, or neither when there is no increase. Hiding a
// box does not empty it: form_input still passes its text along with the code, and switching back
// finds the values as they were.
void ContractsPage::switch_increase_widgets() {
    const QString code = combo_code(increase_type_combo_);
    const bool percentage = code == QLatin1String(INCREASE_PERCENTAGE);
    const bool fixed = code == QLatin1String(INCREASE_FIXED_AMOUNT);
    if (percentage || fixed) {
        increase_value_caption_->setText(percentage ? tr_text("Ποσοστό αύξησης (%)")
                                                    : tr_text("Σταθερή αύξηση (" + get_currency_symbol() + ")"));
        increase_box_->setVisible(true);
        schedule_box_->setVisible(false);
        increase_value_preview_->setVisible(fixed);
        // Only the percentage type suggests a first date; for a fixed amount the field is left as
        // it is.
        if (percentage) suggest_first_increase();
    } else {
        increase_box_->setVisible(false);
        schedule_box_->setVisible(code == QLatin1String(INCREASE_SCHEDULED));
    }
}

// ---------------------------------------------------------------------------
// Pre-agreed years
// ---------------------------------------------------------------------------

void ContractsPage::add_year() {
    const QDate start = parse_stored_date(start_date_->text());
    const QDate end = parse_stored_date(end_date_->text());
    if (!start.isValid() || !end.isValid()) {
        show_warning(this, "Ημερομηνίες", "Συμπλήρωσε πρώτα σωστές ημερομηνίες συμφωνητικού.");
        return;
    }
    std::optional<double> rent = read_form_number(year_rent_entry_->text(), get_currency_symbol());
    // Rounding comes before the test for a positive amount: 0,004 becomes 0,00 and is refused,
    // where the unrounded value would have passed and been kept as a rent of zero.
    if (rent) rent = round_money(*rent);  // kept to the cent, as the contract's own rent
    if (!rent) {
        show_warning(this, "Ποσό", "Γράψε το συμφωνημένο μηνιαίο ενοίκιο του έτους.");
        year_rent_entry_->setFocus();
        return;
    }
    // Written as a negation so that a value that is not a number is refused too, since any
    // comparison with it is false.
    if (!(*rent > 0)) {
        show_warning(this, "Ποσό", "Το ποσό πρέπει να είναι θετικό.");
        year_rent_entry_->setFocus();
        return;
    }
    // The count of years tells which one comes next: with two entered it passes 2 and asks for the
    // third. An empty result means that no further year fits within the contract's dates.
    const auto period = next_contract_year(start, end, static_cast<int>(periods_.size()), *rent);
    if (!period) {
        show_warning(this, "Περίοδος", "Δεν υπάρχει άλλο έτος μέσα στη διάρκεια του συμφωνητικού.");
        return;
    }
    periods_.append(*period);
    year_rent_entry_->clear();
    refresh_period_table();
}

void ContractsPage::remove_year() {
    // The row's data is its index in periods_, set by refresh_period_table. After a removal the
    // later indexes shift, so the table has to be filled again before the next one.
    const QVariant index = period_table_->selected_row_data();
    if (!index.isValid()) return;
    remove_contract_year(periods_, index.toInt());
    refresh_period_table();
}

// Fills the table anew from periods_, which is the source; the table is never read back except for
// the index of the selected row.
void ContractsPage::refresh_period_table() {
    period_table_->clear_rows();
    const QString symbol = get_currency_symbol();
    for (int i = 0; i < periods_.size(); ++i) {
        const RentPeriodRow& period = periods_[i];
        period_table_->insert_row({QString::number(period.number), period.start_date, period.end_date,
                                   ungrouped_money_text(period.monthly_rent, symbol)},
                                  {}, i);
    }
    // The agreed years have no field whose signal would reach the schedule, so their changes are
    // passed on from here.
    refresh_rent_schedule();
}

// ---------------------------------------------------------------------------
// The list
// ---------------------------------------------------------------------------

void ContractsPage::refresh_list() {
    // Cleared before the read, so after a failure the user sees an empty list with the problem
    // above it and not rows from an earlier read.
    contracts_table_->clear_rows();
    QList<ContractListRow> rows;
    try {
        rows = read_contract_list();
    } catch (const std::exception& e) {
        list_problem_label_->setText(QString::fromUtf8(e.what()));
        list_problem_label_->show();
        return;
    }
    // A problem of an earlier read is over once the list reads again.
    list_problem_label_->clear();
    list_problem_label_->hide();
    // Names by id, built once per refresh, so a row finds its names without a walk through all the
    // choices. With a thousand contracts and as many tenants that walk would be felt on each
    // keystroke of the search.
    QHash<qint64, QString> properties;
    for (const PropertyChoice& choice : property_choices_) properties.insert(choice.id, choice.description);
    QHash<qint64, QString> tenants;
    for (const TenantChoice& choice : tenant_choices_) tenants.insert(choice.id, choice.description);

    const QString symbol = get_currency_symbol();
    const QDate today = clock_today();
    const QString search = search_entry_->text();
    for (const ContractListRow& row : rows) {
        // A record missing from the choices is shown by its number, for instance "Ακίνητο #7", so
        // its contract stays in the list and can still be opened.
        const QString property = properties.contains(row.property_id)
                                     ? properties.value(row.property_id)
                                     : tr_text("Ακίνητο #") + QString::number(row.property_id);
        const QString tenant = tenants.contains(row.tenant_id)
                                   ? tenants.value(row.tenant_id)
                                   : tr_text("Ενοικιαστής #") + QString::number(row.tenant_id);
        // The search goes over the id, the two names as shown and the dates. The rent, the
        // adjustment and the file column are not searched.
        if (!contract_matches_search(search, {QString::number(row.id), property, tenant, row.start_date,
                                              row.end_date}))
            continue;
        // Starts as current, so the Current case below has nothing to change.
        QString tag = STATUS_CURRENT_TAG;
        switch (contract_status(row.start_date, row.end_date, today)) {
        case ContractStatus::Expired: tag = STATUS_EXPIRED_TAG; break;
        case ContractStatus::Future: tag = STATUS_FUTURE_TAG; break;
        case ContractStatus::Current: break;
        }
        // The bullet and number in the first cell are for the eye. The id itself goes in as the
        // row's data, which the double-click, the menu, the statement button and
        // listed_contract_ids read.
        contracts_table_->insert_row({QStringLiteral("● ") + QString::number(row.id), stored_text(property), stored_text(tenant),
                                      row.start_date, row.end_date, ungrouped_money_text(row.monthly_rent, symbol),
                                      increase_description(row.increase_type, row.increase_value),
                                      row.has_file ? QStringLiteral("Ναι") : QStringLiteral("Όχι")},
                                     {tag}, row.id);
    }
}

// Gives the ids in the order shown and after the search filter, so a contract that the search
// hides is not among them.
QList<qint64> ContractsPage::listed_contract_ids() const {
    QList<qint64> ids;
    for (int i = 0; i < contracts_table_->topLevelItemCount(); ++i)
        ids << DataTable::row_data(contracts_table_->topLevelItem(i)).toLongLong();
    return ids;
}

// ---------------------------------------------------------------------------
// Attached files (the list; adding, opening and removing are in
// contracts_page_files.cpp)
// ---------------------------------------------------------------------------

void ContractsPage::refresh_file_list() {
    // Adds one item per entry in the same order, so a row number in this list is also the index in
    // attachments_.files. Sorting or skipping entries here would break that match.
    file_list_->clear();
    for (const ContractFileEntry& entry : attachments_.files) file_list_->addItem(list_file_name(entry.path));
}
