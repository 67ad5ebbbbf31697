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
constexpr int OVERDUE_VISIBLE_ROWS = 8;

QString percent_text(double value) { return QString::number(value, 'f', 1) + QLatin1Char('%'); }

QWidget* build_header(const std::function<void()>& refresh, const PageOpener& open_page) {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(32, 26, 32, 10);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel* title = make_label(tr_text("Dashboard"), 25, true, color("title"));
    title->setObjectName("dashboard_title");
    titles->addWidget(title);
    titles->addWidget(make_label(tr_text("Ζωντανή οικονομική εικόνα, οφειλές, εισπράξεις και κατάσταση μισθώσεων."), 11,
                                 false, color("muted")));
    row->addLayout(titles, 1);

    QPushButton* record = make_flat_button("Καταχώρηση Πληρωμής", GREEN_BUTTON, 12, true, {.pad_x = 20, .pad_y = 10});
    record->setText(QStringLiteral("+  ") + record->text());
    record->setObjectName("record_payment_button");
    QObject::connect(record, &QPushButton::clicked, header, [open_page] {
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

QWidget* build_cards(const DashboardFigures& f) {
    auto* cards = new QWidget;
    auto* grid = new QGridLayout(cards);
    grid->setContentsMargins(24, 0, 24, 0);
    grid->setSpacing(8);
    struct Card {
        int row, column;
        const char* title;
        QString value;
        QString description;
        const char* accent;
        const char* name;
    } const list[] = {
        {0, 0, "Αναμενόμενα μήνα", format_money(f.expected_current_month),
         tr_text("Σύνολο ισχυόντων μισθωμάτων τρέχοντος μήνα"), "purple", "card_expected"},
        {0, 1, "Εισπράξεις μήνα", format_money(f.received_current_month),
         tr_text("Ποσοστό είσπραξης") + QLatin1Char(' ') + percent_text(f.collection_rate()), "green", "card_received"},
        {0, 2, "Ανοιχτό υπόλοιπο", format_money(f.outstanding_total), tr_text("Συνολικό ανεξόφλητο υπόλοιπο έως σήμερα"),
         "red", "card_outstanding"},
        {0, 3, "Ενεργά συμφωνητικά", QString::number(f.active_contracts), tr_text("Συμφωνητικά σε ισχύ σήμερα"), "cyan",
         "card_active"},
        {1, 0, "Μερικές πληρωμές", QString::number(f.partial_count), tr_text("Μήνες με πληρωμή αλλά υπόλοιπο"), "orange",
         "card_partial"},
        {1, 1, "Ανεξόφλητοι μήνες", QString::number(f.unpaid_count), tr_text("Μήνες χωρίς καταχωρημένη πληρωμή"), "red",
         "card_unpaid"},
        {1, 2, "Λήξεις 30 ημερών", QString::number(f.expiring_contracts.size()),
         tr_text("Συμφωνητικά που λήγουν σύντομα"), "blue", "card_expiring"},
    };
    for (const Card& c : list) {
        QFrame* card = create_dashboard_card(QString::fromUtf8(c.title), c.value, c.description, c.accent);
        card->setProperty("figure", c.name);
        grid->addWidget(card, c.row, c.column);
    }
    for (int column = 0; column < 4; ++column) grid->setColumnStretch(column, 1);
    return cards;
}

// A chart inside its section card: 12 pixels at the sides, 12 below.
void put_chart(SectionCard& section, QWidget* chart) {
    auto* holder = new QHBoxLayout;
    holder->setContentsMargins(12, 0, 12, 12);
    holder->addWidget(chart);
    section.body->addLayout(holder);
}

QWidget* build_charts(const DashboardFigures& f) {
    auto* charts = new QWidget;
    auto* row = new QHBoxLayout(charts);
    row->setContentsMargins(32, 16, 32, 0);
    row->setSpacing(8);
    SectionCard bars = create_section_card("Εισπράξεις τελευταίων 6 μηνών", "Σύνολο καταχωρημένων πληρωμών ανά μήνα");
    auto* bar_chart = new BarChart;
    bar_chart->set_values(f.monthly_chart_labels, f.monthly_chart_values);
    put_chart(bars, bar_chart);
    SectionCard ring = create_section_card("Πληρότητα ακινήτων", "Αναλογία ενοικιασμένων προς όλα τα ακίνητα");
    auto* ring_chart = new OccupancyChart;
    ring_chart->set_counts(f.rented_properties, f.total_properties);
    put_chart(ring, ring_chart);
    row->addWidget(bars.card, 2);
    row->addWidget(ring.card, 1);
    return charts;
}

DataTable* build_overdue_table(const DashboardFigures& f) {
    auto* table = new DataTable({"Μήνας", "Ακίνητο", "Ενοικιαστής", "Οφειλή", "Πληρωμένο", "Υπόλοιπο"});
    table->setObjectName("overdue_table");
    keep_columns_in_view(table, {75, 190, 160, 90, 90, 90},
                         [table](int column, int width) { table->set_column(column, width); });
    table->tag_configure("partial", color("yellow_bg"));
    table->tag_configure("unpaid", color("red_bg"));
    const size_t shown = std::min(f.overdue_items.size(), static_cast<size_t>(DASHBOARD_OVERDUE_ROWS));
    // The symbol read once, not from the settings for every amount.
    const QString symbol = get_currency_symbol();
    for (size_t i = 0; i < shown; ++i) {
        const OverdueMonth& o = f.overdue_items[i];
        table->insert_row({month_text(o.month), stored_text(o.property), stored_text(o.tenant),
                           format_money(o.expected, symbol), format_money(o.paid, symbol),
                           format_money(o.balance, symbol)},
                          {o.paid > 0.0 ? "partial" : "unpaid"}, o.contract_id);
    }
    // Eight rows in view under the heading; more scroll.
    const int heading = table->header()->sizeHint().height();
    table->setFixedHeight(heading + OVERDUE_VISIBLE_ROWS * DataTable::ROW_HEIGHT + 2 * table->frameWidth() + 2);
    return table;
}

QWidget* build_expiring(const DashboardFigures& f) {
    SectionCard section = create_section_card("Λήξεις συμφωνητικών", "Επόμενες 30 ημέρες");
    section.card->setObjectName("expiring_card");
    auto* list = new QVBoxLayout;
    list->setContentsMargins(16, 0, 16, 14);
    list->setSpacing(3);
    if (f.expiring_contracts.empty()) {
        list->addWidget(make_label(tr_text("Δεν υπάρχουν λήξεις στις επόμενες 30 ημέρες."), 9, false, color("muted")));
    }
    const size_t shown = std::min(f.expiring_contracts.size(), static_cast<size_t>(DASHBOARD_EXPIRY_ROWS));
    for (size_t i = 0; i < shown; ++i) {
        const ExpiringContract& e = f.expiring_contracts[i];
        QFrame* box = make_card("expiring_item", {COLORS.value("blue_bg"), QString(), 0});
        box->setProperty("user_data", true);  // a property and a tenant as typed, and a date
        auto* lines = new QVBoxLayout(box);
        lines->setContentsMargins(10, 8, 10, 8);
        lines->setSpacing(2);
        lines->addWidget(wrapped(make_label(tr_stored_text(e.property), 8, true, color("title"))));
        QString second = tr_stored_text(e.tenant) + QStringLiteral(" • ") + date_text(e.end);
        // A contract already renewed stays listed, marked: its end needs no action.
        if (e.renewed) second += QStringLiteral(" • ") + tr_text(RENEWED_MARK);
        lines->addWidget(make_label(second, 8, false, color("muted")));
        list->addWidget(box);
    }
    list->addStretch(1);
    section.body->addLayout(list);
    return section.card;
}

QWidget* build_top_properties(const DashboardFigures& f) {
    SectionCard section = create_section_card("Top ακίνητα", "Βάσει συνολικών εισπράξεων");
    section.card->setObjectName("top_properties_card");
    auto* list = new QVBoxLayout;
    list->setContentsMargins(16, 0, 16, 14);
    list->setSpacing(6);
    if (f.top_properties.empty())
        list->addWidget(make_label(tr_text("Δεν υπάρχουν ακόμη δεδομένα."), 9, false, color("muted")));
    int position = 0;
    const QString symbol = get_currency_symbol();
    for (const TopProperty& t : f.top_properties) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        QLabel* place = make_label(QStringLiteral("%1.").arg(++position), 9, true, color("blue"));
        place->setFixedWidth(place->fontMetrics().horizontalAdvance(QStringLiteral("000")));
        row->addWidget(place, 0, Qt::AlignTop);
        QLabel* name = wrapped(make_label(tr_stored_text(t.property), 8, false, color("text")));
        name->setProperty("user_data", true);  // the property as typed
        row->addWidget(name, 1, Qt::AlignTop);
        row->addWidget(make_label(format_money(t.total, symbol), 8, true, color("title")), 0,
                       Qt::AlignTop | Qt::AlignRight);
        list->addLayout(row);
    }
    list->addStretch(1);
    section.body->addLayout(list);
    return section.card;
}

QWidget* build_lists(const DashboardFigures& f) {
    auto* lists = new QWidget;
    auto* row = new QHBoxLayout(lists);
    row->setContentsMargins(32, 16, 32, 0);
    row->setSpacing(8);
    SectionCard overdue = create_section_card("Οφειλές που χρειάζονται προσοχή",
                                              "Οι παλαιότερες ανεξόφλητες ή μερικώς εξοφλημένες υποχρεώσεις");
    auto* holder = new QVBoxLayout;
    holder->setContentsMargins(12, 0, 12, 12);
    holder->addWidget(build_overdue_table(f));
    holder->addStretch(1);
    overdue.body->addLayout(holder);
    row->addWidget(overdue.card, 2);
    auto* right = new QVBoxLayout;
    right->setSpacing(8);
    right->addWidget(build_expiring(f));
    right->addWidget(build_top_properties(f));
    right->addStretch(1);
    row->addLayout(right, 1);
    return lists;
}

QWidget* build_quick_actions(const PageOpener& open_page) {
    auto* block = new QWidget;
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(24, 18, 24, 24);
    layout->setSpacing(0);
    QLabel* heading = make_label(tr_text("Γρήγορες ενέργειες"), 14, true, color("title"));
    heading->setContentsMargins(8, 0, 0, 0);
    layout->addWidget(heading);
    layout->addSpacing(10);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    const auto opener = [open_page](const QString& page) {
        return [open_page, page] {
            if (open_page) open_page(page);
        };
    };
    QFrame* properties = create_quick_action(page_caption("properties"), "Πρόσθεσε ή επεξεργάσου ένα ακίνητο.",
                                             "Άνοιγμα ακινήτων", opener("properties"));
    QFrame* contracts = create_quick_action(page_caption("contracts"), "Δημιούργησε συμφωνητικό ή ενημέρωσε τους όρους.",
                                            "Άνοιγμα συμφωνητικών", opener("contracts"));
    properties->findChild<QPushButton*>()->setObjectName("open_properties_button");
    contracts->findChild<QPushButton*>()->setObjectName("open_contracts_button");
    row->addWidget(properties, 1);
    row->addWidget(contracts, 1);
    layout->addLayout(row);
    return block;
}
}  // namespace

namespace {
QFuture<DashboardFigures>& prefetched_figures() {
    static QFuture<DashboardFigures> figures;
    return figures;
}
}  // namespace

void prefetch_dashboard() { prefetched_figures() = start_page_work(load_dashboard_data); }

void show_dashboard(QWidget* content_area, const PageOpener& open_page) {
    if (!content_area) return;
    clear_page_area(content_area);
    OverviewPage page = create_overview_page(content_area, "dashboard_page");
    page.layout->addWidget(build_header([content_area, open_page] { show_dashboard(content_area, open_page); },
                                        open_page));
    // On an agency's portfolio the figures take a moment: the header and a
    // busy bar show meanwhile, and the window keeps answering.
    auto* busy = new QWidget;
    auto* busy_row = new QHBoxLayout(busy);
    busy_row->setContentsMargins(32, 16, 32, 16);
    busy_row->addWidget(make_busy_bar("dashboard_busy"), 0, Qt::AlignLeft);
    page.layout->addWidget(busy);
    page.layout->addStretch(1);

    // The figures read ahead (at start-up) are taken once; later visits read anew.
    QFuture<DashboardFigures> figures = std::exchange(prefetched_figures(), QFuture<DashboardFigures>());
    if (!figures.isValid()) figures = start_page_work(load_dashboard_data);
    QVBoxLayout* layout = page.layout;
    watch_page_work(page.content, figures, [layout, busy, open_page](DashboardFigures f) {
        delete busy;
        delete layout->takeAt(layout->count() - 1);  // the stretch, added again below
        layout->addWidget(build_cards(f));
        layout->addWidget(build_charts(f));
        layout->addWidget(build_lists(f));
        layout->addWidget(build_quick_actions(open_page));
        layout->addStretch(1);
    });
}
