/*
 * Builds the start page in two passes: the widgets first, hidden, while a worker thread reads the
 * figures, then the texts and rows once those arrive. show_dashboard() clears the area, takes or
 * starts the reading, and lays out the header, a busy bar and the hidden body. The build functions
 * leave pointers to the changing widgets in a DashboardView, and fill_view() writes through them
 * and shows the body. The list fills append without clearing, so a view is meant to be filled
 * once; the refresh button builds a whole new page instead.
 */
#include "screens/dashboard_page.h"

#include "core/colors.h"
#include "app/page_area.h"
#include "app/page_look.h"
#include "app/page_work.h"
#include "app/table_look.h"
#include "core/contract_renewals.h"
#include "core/dashboard_figures.h"
#include "core/translation.h"
#include "database/dates.h"
#include "database/money.h"
#include "database/settings.h"
#include "screens/dashboard_charts.h"
#include "screens/overview_look.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Sets only the height of the table. How many rows are put in it is limited separately, by
// DASHBOARD_OVERDUE_ROWS in fill_overdue().
constexpr int OVERDUE_VISIBLE_ROWS = 8;

// Takes a percentage, not a fraction, and keeps one decimal: 66.666 gives "66.7%", while 0.5 gives
// "0.5%". QString::number() writes a decimal point whatever the locale.
QString percent_text(double value) { return QString::number(value, 'f', 1) + QLatin1Char('%'); }

// Both callbacks are copied into the click handlers, because the buttons live on after this call
// has returned. The header is the context of the connections, so they end with it.
QWidget* build_header(QWidget* parent, const std::function<void()>& refresh, const PageOpener& open_page) {
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(32, 26, 32, 10);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    row->addLayout(titles, 1);
    QLabel* title = make_label(tr_text("Dashboard"), 25, true, color("title"), FontFamily::Page, header);
    title->setObjectName("dashboard_title");
    titles->addWidget(title);
    titles->addWidget(make_label(tr_text("Ζωντανή οικονομική εικόνα, οφειλές, εισπράξεις και κατάσταση μισθώσεων."), 11,
                                 false, color("muted"), FontFamily::Page, header));

    QPushButton* record = make_flat_button("Καταχώρηση Πληρωμής", GREEN_BUTTON, 12, true, {.pad_x = 20, .pad_y = 10});
    // The plus sign goes in front of the text the button already has, so the caption handed to
    // make_flat_button() stays free of it.
    record->setText(QStringLiteral("+  ") + record->text());
    record->setObjectName("record_payment_button");
    QObject::connect(record, &QPushButton::clicked, header, [open_page] {
        // Calling an empty std::function throws, so a page shown without an opener has a button
        // that does nothing.
        if (open_page) open_page("payments");
    });
    QPushButton* refresh_button = make_flat_button("Ανανέωση", BLUE_BUTTON, 9, true, {.pad_x = 15, .pad_y = 8});
    refresh_button->setObjectName("refresh_button");
    QObject::connect(refresh_button, &QPushButton::clicked, header, [refresh] { refresh(); });
    row->addWidget(record, 0, Qt::AlignVCenter);
    row->addSpacing(8);
    row->addWidget(refresh_button, 0, Qt::AlignVCenter);
    return header;
}

// The figure cards: title, value and description, with the accent bar.
struct FigureCard {
    // The cell in the grid of build_cards(). It only places the card; the figure shown in it is
    // chosen by the position in FIGURE_CARDS.
    int row, column;
    const char* title;
    const char* description;  // empty for the collection rate, filled in with it
    const char* accent;
    // Stored on the card as its "figure" property, which leaves the object name alone.
    const char* name;
};
// The order is shared with the values array in fill_cards(), which is matched by index. Index 4 is
// the partial payments here and partial_count there; a card moved or inserted in one list only
// would show its neighbour's figure.
const FigureCard FIGURE_CARDS[] = {
    {0, 0, "Αναμενόμενα μήνα", "Σύνολο ισχυόντων μισθωμάτων τρέχοντος μήνα", "purple", "card_expected"},
    {0, 1, "Εισπράξεις μήνα", "", "green", "card_received"},
    {0, 2, "Ανοιχτό υπόλοιπο", "Συνολικό ανεξόφλητο υπόλοιπο έως σήμερα", "red", "card_outstanding"},
    {0, 3, "Ενεργά συμφωνητικά", "Συμφωνητικά σε ισχύ σήμερα", "cyan", "card_active"},
    {1, 0, "Μερικές πληρωμές", "Μήνες με πληρωμή αλλά υπόλοιπο", "orange", "card_partial"},
    {1, 1, "Ανεξόφλητοι μήνες", "Μήνες χωρίς καταχωρημένη πληρωμή", "red", "card_unpaid"},
    {1, 2, "Λήξεις 30 ημερών", "Συμφωνητικά που λήγουν σύντομα", "blue", "card_expiring"},
};
// Sizes the label array of the view and the values array of fill_cards(). A card added without a
// value there still compiles, and its value label is then set to an empty text.
constexpr int FIGURE_CARD_COUNT = static_cast<int>(std::size(FIGURE_CARDS));

// The widgets that show the figures. They are built while the figures are
// read on the worker thread, each inside its final place and hidden, so
// that when the figures arrive only their texts, rows and lists are filled.
struct DashboardView {
    QWidget* body = nullptr;  // everything under the header
    // One label for each entry of FIGURE_CARDS, at the same index.
    QLabel* values[FIGURE_CARD_COUNT] = {};
    QLabel* collection_rate = nullptr;  // the received card's description
    BarChart* bars = nullptr;
    OccupancyChart* ring = nullptr;
    DataTable* overdue = nullptr;
    // Both sections are built with a heading only. Their lists are added to the section's body by
    // fill_expiring() and fill_top_properties().
    SectionCard expiring;
    SectionCard top;
    QString currency_symbol;  // read once, not from the settings for every amount
};

// Creates the cards with an empty value and keeps the labels that fill_cards() writes to later.
void build_cards(DashboardView& view, QVBoxLayout* body) {
    auto* cards = new QWidget(view.body);
    body->addWidget(cards);
    auto* grid = new QGridLayout(cards);
    grid->setContentsMargins(24, 0, 24, 0);
    grid->setSpacing(8);
    for (int i = 0; i < FIGURE_CARD_COUNT; ++i) {
        const FigureCard& c = FIGURE_CARDS[i];
        const QString description = tr_text(QString::fromUtf8(c.description));
        QFrame* card = create_dashboard_card(QString::fromUtf8(c.title), QString(), description, c.accent, 21, 5, cards);
        card->setProperty("figure", c.name);
        grid->addWidget(card, c.row, c.column);
        // Found by the object name the label has inside the card. findChild() gives null when no
        // child has that name, and fill_cards() uses the pointer without a test, so the name must
        // stay the same in both places.
        view.values[i] = card->findChild<QLabel*>("card_value");
        // The card with an empty description is the one that receives the collection rate. Exactly
        // one entry may be left empty: with two, the later label would replace the first here, and
        // with none the pointer would stay null.
        if (!*c.description) view.collection_rate = card->findChild<QLabel*>("card_description");
    }
    // Equal shares for the four columns keep the three cards of the second row under those of the
    // first, with the fourth cell left free.
    for (int column = 0; column < 4; ++column) grid->setColumnStretch(column, 1);
}

// A chart inside its section card: 12 pixels at the sides, 12 below.
void put_chart(SectionCard& section, QWidget* chart) {
    auto* holder = new QHBoxLayout;
    holder->setContentsMargins(12, 0, 12, 12);
    section.body->addLayout(holder);
    holder->addWidget(chart);
}

void build_charts(DashboardView& view, QVBoxLayout* body) {
    auto* charts = new QWidget(view.body);
    body->addWidget(charts);
    auto* row = new QHBoxLayout(charts);
    row->setContentsMargins(32, 16, 32, 0);
    row->setSpacing(8);
    SectionCard bars =
        create_section_card("Εισπράξεις τελευταίων 6 μηνών", "Σύνολο καταχωρημένων πληρωμών ανά μήνα", charts);
    // The bars get two parts of the width and the ring one. build_lists() uses the same margins,
    // spacing and shares, so the two rows of cards follow one division.
    row->addWidget(bars.card, 2);
    view.bars = new BarChart(bars.card);
    put_chart(bars, view.bars);
    SectionCard ring = create_section_card("Πληρότητα ακινήτων", "Αναλογία ενοικιασμένων προς όλα τα ακίνητα", charts);
    row->addWidget(ring.card, 1);
    view.ring = new OccupancyChart(ring.card);
    put_chart(ring, view.ring);
}

// The table is made empty, at its final height, so the page does not change its shape when the
// rows arrive.
DataTable* build_overdue_table(QWidget* parent) {
    auto* table = new DataTable({"Μήνας", "Ακίνητο", "Ενοικιαστής", "Οφειλή", "Πληρωμένο", "Υπόλοιπο"}, parent);
    table->setObjectName("overdue_table");
    // One width for each of the six columns, in the order of the headings. The callback holds its
    // own copy of the table pointer, so it does not depend on this function's locals.
    keep_columns_in_view(table, {75, 190, 160, 90, 90, 90},
                         [table](int column, int width) { table->set_column(column, width); });
    // The tag names have to match those fill_overdue() puts on its rows: yellow for a month paid
    // in part, red for one with nothing paid.
    table->tag_configure("partial", color("yellow_bg"));
    table->tag_configure("unpaid", color("red_bg"));
    // Eight rows in view under the heading; more scroll.
    const int heading = table->header()->sizeHint().height();
    // The frame counts twice, for the top and bottom edges, and two pixels are spare. With a
    // heading of 30, rows of 28 and a frame of 1, this is 30 + 224 + 2 + 2 = 258.
    table->setFixedHeight(heading + OVERDUE_VISIBLE_ROWS * DataTable::ROW_HEIGHT + 2 * table->frameWidth() + 2);
    return table;
}

void build_lists(DashboardView& view, QVBoxLayout* body) {
    auto* lists = new QWidget(view.body);
    body->addWidget(lists);
    auto* row = new QHBoxLayout(lists);
    row->setContentsMargins(32, 16, 32, 0);
    row->setSpacing(8);
    SectionCard overdue = create_section_card("Οφειλές που χρειάζονται προσοχή",
                                              "Οι παλαιότερες ανεξόφλητες ή μερικώς εξοφλημένες υποχρεώσεις", lists);
    row->addWidget(overdue.card, 2);
    auto* holder = new QVBoxLayout;
    holder->setContentsMargins(12, 0, 12, 12);
    overdue.body->addLayout(holder);
    view.overdue = build_overdue_table(overdue.card);
    holder->addWidget(view.overdue);
    // The table has a fixed height, so the stretch takes the surplus when the two cards on the
    // right are taller.
    holder->addStretch(1);
    auto* right = new QVBoxLayout;
    right->setSpacing(8);
    row->addLayout(right, 1);
    view.expiring = create_section_card("Λήξεις συμφωνητικών", "Επόμενες 30 ημέρες", lists);
    view.expiring.card->setObjectName("expiring_card");
    right->addWidget(view.expiring.card);
    view.top = create_section_card("Top ακίνητα", "Βάσει συνολικών εισπράξεων", lists);
    view.top.card->setObjectName("top_properties_card");
    right->addWidget(view.top.card);
    // Keeps the two cards together at the top, each no taller than its content needs, when the
    // table on the left is the taller side.
    right->addStretch(1);
}

void build_quick_actions(DashboardView& view, QVBoxLayout* body, const PageOpener& open_page) {
    auto* block = new QWidget(view.body);
    body->addWidget(block);
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(24, 18, 24, 24);
    layout->setSpacing(0);
    QLabel* heading = make_label(tr_text("Γρήγορες ενέργειες"), 14, true, color("title"), FontFamily::Page, block);
    // The 8 pixels here and the 24 of the block put the heading at 32, the left margin of the
    // sections above.
    heading->setContentsMargins(8, 0, 0, 0);
    layout->addWidget(heading);
    layout->addSpacing(10);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    layout->addLayout(row);
    // Makes the click handler for one page. The opener and the page name are both copied into the
    // handler, so it needs nothing from this function once the buttons exist.
    const auto opener = [open_page](const QString& page) {
        return [open_page, page] {
            if (open_page) open_page(page);
        };
    };
    QFrame* properties = create_quick_action(page_caption("properties"), "Πρόσθεσε ή επεξεργάσου ένα ακίνητο.",
                                             "Άνοιγμα ακινήτων", opener("properties"), block);
    QFrame* contracts = create_quick_action(page_caption("contracts"), "Δημιούργησε συμφωνητικό ή ενημέρωσε τους όρους.",
                                            "Άνοιγμα συμφωνητικών", opener("contracts"), block);
    // The name goes to the first push button found inside the block, so this relies on
    // create_quick_action() making one; a second button ahead of it would take the name instead.
    properties->findChild<QPushButton*>()->setObjectName("open_properties_button");
    contracts->findChild<QPushButton*>()->setObjectName("open_contracts_button");
    row->addWidget(properties, 1);
    row->addWidget(contracts, 1);
}

// The page under its header, hidden until filled.
DashboardView build_view(QWidget* content, QVBoxLayout* page_layout, const PageOpener& open_page) {
    DashboardView view;
    view.body = new QWidget(content);
    view.body->setObjectName("dashboard_body");
    // An explicit hide() holds even when the page around it is shown, so the unfilled body stays
    // out of sight until fill_view() calls show().
    view.body->hide();
    page_layout->addWidget(view.body);
    auto* body = new QVBoxLayout(view.body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    build_cards(view, body);
    build_charts(view, body);
    build_lists(view, body);
    build_quick_actions(view, body, open_page);
    // Styled now, while the figures are still being read, rather than
    // when the page is shown with them.
    view.body->ensurePolished();
    view.currency_symbol = get_currency_symbol();
    // The view is returned by value. It holds pointers and a text, while the widgets belong to
    // their Qt parents, so copies of it all refer to the same page.
    return view;
}

void fill_cards(const DashboardView& view, const DashboardFigures& f) {
    const QString& symbol = view.currency_symbol;
    // One value for each card, in the order of FIGURE_CARDS. The last is the size of the whole
    // list of expiring contracts, while fill_expiring() stops at DASHBOARD_EXPIRY_ROWS, so the
    // card can give a higher number than the list shows.
    const QString values[FIGURE_CARD_COUNT] = {
        format_money(f.expected_current_month, symbol),
        format_money(f.received_current_month, symbol),
        format_money(f.outstanding_total, symbol),
        QString::number(f.active_contracts),
        QString::number(f.partial_count),
        QString::number(f.unpaid_count),
        QString::number(f.expiring_contracts.size()),
    };
    for (int i = 0; i < FIGURE_CARD_COUNT; ++i) view.values[i]->setText(values[i]);
    // Written into the description label that build_cards() left empty. Only the words are
    // translated; the number is put after them.
    view.collection_rate->setText(tr_text("Ποσοστό είσπραξης") + QLatin1Char(' ') + percent_text(f.collection_rate()));
}

void fill_overdue(const DashboardView& view, const DashboardFigures& f) {
    // The cast gives std::min() two arguments of one type. A list shorter than the limit is shown
    // in full, and an empty one leaves only the headings.
    const size_t shown = std::min(f.overdue_items.size(), static_cast<size_t>(DASHBOARD_OVERDUE_ROWS));
    const QString& symbol = view.currency_symbol;
    for (size_t i = 0; i < shown; ++i) {
        const OverdueMonth& o = f.overdue_items[i];
        // The tag follows the amount paid: 200 paid of 500 makes the row "partial", 0 paid makes
        // it "unpaid". The contract's id goes along with the row as the last argument.
        view.overdue->insert_row({month_text(o.month), stored_text(o.property), stored_text(o.tenant),
                                  format_money(o.expected, symbol), format_money(o.paid, symbol),
                                  format_money(o.balance, symbol)},
                                 {o.paid > 0.0 ? "partial" : "unpaid"}, o.contract_id);
    }
}

void fill_expiring(const DashboardView& view, const DashboardFigures& f) {
    QFrame* card = view.expiring.card;
    auto* list = new QVBoxLayout;
    list->setContentsMargins(16, 0, 16, 14);
    list->setSpacing(3);
    view.expiring.body->addLayout(list);
    // With no contracts this line is the whole content, since the loop below then runs zero times.
    if (f.expiring_contracts.empty()) {
        list->addWidget(make_label(tr_text("Δεν υπάρχουν λήξεις στις επόμενες 30 ημέρες."), 9, false, color("muted"),
                                   FontFamily::Page, card));
    }
    const size_t shown = std::min(f.expiring_contracts.size(), static_cast<size_t>(DASHBOARD_EXPIRY_ROWS));
    for (size_t i = 0; i < shown; ++i) {
        const ExpiringContract& e = f.expiring_contracts[i];
        QFrame* box = make_card("expiring_item", {COLORS.value("blue_bg"), QString(), 0}, card);
        box->setProperty("user_data", true);  // a property and a tenant as typed, and a date
        list->addWidget(box);
        auto* lines = new QVBoxLayout(box);
        lines->setContentsMargins(10, 8, 10, 8);
        lines->setSpacing(2);
        lines->addWidget(
            wrapped(make_label(tr_stored_text(e.property), 8, true, color("title"), FontFamily::Page, box)));
        QString second = tr_stored_text(e.tenant) + QStringLiteral(" • ") + date_text(e.end);
        // A contract already renewed stays listed, marked: its end needs no action.
        if (e.renewed) second += QStringLiteral(" • ") + tr_text(RENEWED_MARK);
        lines->addWidget(make_label(second, 8, false, color("muted"), FontFamily::Page, box));
    }
    list->addStretch(1);
}

void fill_top_properties(const DashboardView& view, const DashboardFigures& f) {
    QFrame* card = view.top.card;
    auto* list = new QVBoxLayout;
    list->setContentsMargins(16, 0, 16, 14);
    list->setSpacing(6);
    view.top.body->addLayout(list);
    if (f.top_properties.empty())
        list->addWidget(
            make_label(tr_text("Δεν υπάρχουν ακόμη δεδομένα."), 9, false, color("muted"), FontFamily::Page, card));
    int position = 0;
    // Takes the whole list as it comes: unlike the overdue and expiring lists, no limit is applied
    // here, and the number shown is simply the place in that order.
    for (const TopProperty& t : f.top_properties) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        list->addLayout(row);
        QLabel* place =
            make_label(QStringLiteral("%1.").arg(++position), 9, true, color("blue"), FontFamily::Page, card);
        // A fixed width, as wide as three digits, lets the names start at the same point after
        // "1." and after "10.".
        place->setFixedWidth(place->fontMetrics().horizontalAdvance(QStringLiteral("000")));
        row->addWidget(place, 0, Qt::AlignTop);
        QLabel* name = wrapped(make_label(tr_stored_text(t.property), 8, false, color("text"), FontFamily::Page, card));
        name->setProperty("user_data", true);  // the property as typed
        row->addWidget(name, 1, Qt::AlignTop);
        row->addWidget(make_label(format_money(t.total, view.currency_symbol), 8, true, color("title"),
                                  FontFamily::Page, card),
                       0, Qt::AlignTop | Qt::AlignRight);
    }
    list->addStretch(1);
}

// The body is shown last, so the page is never seen half filled and the fills work on hidden
// widgets.
void fill_view(const DashboardView& view, const DashboardFigures& f) {
    fill_cards(view, f);
    view.bars->set_values(f.monthly_chart_labels, f.monthly_chart_values);
    view.ring->set_counts(f.rented_properties, f.total_properties);
    fill_overdue(view, f);
    fill_expiring(view, f);
    fill_top_properties(view, f);
    view.body->show();
}
}  // namespace

namespace {
// Holds the reading started ahead of the first visit. It is returned by reference so that callers
// can replace it. No lock guards it, so prefetch_dashboard() and show_dashboard() belong on the
// same thread.
QFuture<DashboardFigures>& prefetched_figures() {
    static QFuture<DashboardFigures> figures;
    return figures;
}
}  // namespace

// A second call before the page is shown puts its own reading in place of the first, whose figures
// are then not used.
void prefetch_dashboard() { prefetched_figures() = start_page_work(load_dashboard_data); }

void show_dashboard(QWidget* content_area, const PageOpener& open_page) {
    if (!content_area) return;
    // Removes whatever page was there, including an earlier dashboard when this call comes from
    // the refresh button.
    clear_page_area(content_area);
    // The figures read ahead (at start-up) are taken once; later visits read
    // anew, starting before the page is built so that both go on at once.
    QFuture<DashboardFigures> figures = std::exchange(prefetched_figures(), QFuture<DashboardFigures>());
    // A default-constructed future is not valid: that is the case when nothing was read ahead or
    // it has already been taken. A reading still in progress is valid, so it is waited for and not
    // started a second time.
    if (!figures.isValid()) figures = start_page_work(load_dashboard_data);

    OverviewPage page = create_overview_page(content_area, "dashboard_page");
    // Refreshing goes through this same function. By then the figures read ahead have been taken,
    // so the database is read again. The lambda owns copies of the area pointer and the opener,
    // because it runs long after this call.
    page.layout->addWidget(build_header(
        page.content, [content_area, open_page] { show_dashboard(content_area, open_page); }, open_page));
    // On an agency's portfolio the figures take a moment: the header and a
    // busy bar show meanwhile, and the window keeps answering.
    auto* busy = new QWidget(page.content);
    page.layout->addWidget(busy);
    auto* busy_row = new QHBoxLayout(busy);
    busy_row->setContentsMargins(32, 16, 32, 16);
    busy_row->addWidget(make_busy_bar("dashboard_busy", busy), 0, Qt::AlignLeft);
    // Built after the busy bar and before the stretch, as the order of adding is the order on the
    // page.
    const DashboardView view = build_view(page.content, page.layout, open_page);
    page.layout->addStretch(1);

    // The view is captured by value, since the local one is gone when the figures arrive.
    watch_page_work(page.content, figures, [view, busy](DashboardFigures f) {
        // Deleted before the body is shown, so the bar gives up its space first and the body comes
        // directly under the header.
        delete busy;
        fill_view(view, f);
    });
}
