/*
 * Shows the reminders screen: show_reminders reads the lists on a worker, and its completion step
 * clears the area and has build_page lay out the header, the figure cards and the tables. The
 * lists travel as one shared, constant object, and the rent table's row source keeps a share of it
 * after build_page has returned. Each table row is a set of cells in column order, a tag that
 * picks its colour and the contract's id. The refresh button and a change made in a settlement
 * window both lead back to show_reminders, so the page is rebuilt whole and never patched row by
 * row.
 */
#include "screens/reminders_page.h"

#include "app/dialogs.h"
#include "app/page_area.h"
#include "app/page_look.h"
#include "app/page_work.h"
#include "app/table_view.h"
#include "core/contract_renewals.h"
#include "core/reminders.h"
#include "core/translation.h"
#include "database/dates.h"
#include "database/money.h"
#include "database/settings.h"
#include "screens/deposit_windows.h"
#include "screens/overview_look.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {
const char* const REMINDERS_HINT =
    "Ανεξόφλητα μισθώματα, συμπληρώσεις εγγύησης, λήξεις και επόμενες αναπροσαρμογές.";

// One column of a table. The position in the list is the column index, so the cells of each row
// must come in the same order as these entries.
struct ReminderColumn {
    const char* heading;
    int width;
    Qt::Alignment alignment;
};

// A table in a white card under its title, showing `visible_rows` rows
// before it scrolls.
DataTableView* add_table(QVBoxLayout* into, const char* greek_title, const std::vector<ReminderColumn>& columns,
                         int visible_rows, const char* name) {
    QFrame* card = make_card();
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(14, 12, 14, 14);
    layout->setSpacing(8);
    layout->addWidget(make_label(tr_text(greek_title), 12, true, color("title")));
    QStringList headings;
    for (const ReminderColumn& c : columns) headings << QString::fromUtf8(c.heading);
    auto* table = new DataTableView(headings);
    table->setObjectName(name);
    QList<int> widths;
    for (const ReminderColumn& c : columns) widths << c.width;
    // The callback holds its own copy of `columns`: the callers pass a temporary list, and a
    // reference to it would dangle if a width were applied after add_table returns.
    keep_columns_in_view(table, widths, [table, columns](int column, int width) {
        table->set_column(column, width, true, columns[static_cast<size_t>(column)].alignment);
    });
    // A bar that is always there takes the same width whether the rows fit or not, so the room
    // left for the columns does not depend on the row count.
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The height is fixed by `visible_rows`, not by the rows the table holds: 9 gives the header,
    // nine row heights, the frame above and below and 2 pixels to spare. Further rows scroll
    // inside the table.
    table->setFixedHeight(table->header()->sizeHint().height() + visible_rows * DataTableView::ROW_HEIGHT +
                          2 * table->frameWidth() + 2);
    // This makes the card the table's parent. build_page relies on it when it reaches the
    // settlement table's card through parentWidget() to add a button under the list.
    layout->addWidget(table);
    into->addWidget(card);
    return table;
}

// Fills every table but the settlement one, which build_page fills itself. Nothing here checks the
// cells against the headings, so a column added or moved in build_page must be changed here too.
void fill_tables(const std::shared_ptr<const ReminderLists>& lists, DataTableView* rent, DataTableView* deposits,
                 DataTableView* expiries, DataTableView* increases) {
    const ReminderLists& r = *lists;
    // The symbol read once: format_money() without it asks the settings
    // table on every call.
    const QString symbol = get_currency_symbol();
    // The rent list runs to tens of thousands of rows on an agency's
    // portfolio: its rows are made when they are drawn.
    rent->set_row_source(static_cast<int>(r.rent_items.size()), [lists, symbol](int index) {
        // Taken from the captured `lists`, not from `r`: rows are asked for after this function
        // has returned, when only the captured share still keeps the data alive.
        const RentReminder& i = lists->rent_items[static_cast<size_t>(index)];
        // The colour tag depends on the paid amount alone, while the status text comes ready in
        // the item. With 500 due, 200 paid gives "partial" and 0 paid gives "unpaid".
        return TableRow{{month_text(i.month), stored_text(i.property), stored_text(i.tenant),
                         format_money(i.expected, symbol), format_money(i.paid, symbol), format_money(i.balance, symbol),
                         i.status},
                        {i.paid > 0.0 ? "partial" : "unpaid"},
                        i.contract_id};
    });

    // The remaining lists are turned into finished rows at once, so these tables need nothing from
    // `lists` afterwards.
    QVector<TableRow> rows;
    for (const DepositReminder& i : r.deposit_items)
        rows.push_back({{stored_text(i.property), stored_text(i.tenant), format_money(i.required, symbol),
                         format_money(i.paid, symbol), format_money(i.difference, symbol)},
                        {"deposit"},
                        i.contract_id});
    deposits->set_rows(std::move(rows));

    // The vector was moved from just above; assigning an empty one puts it in a known state before
    // it is filled again.
    rows = {};
    for (const ExpiryReminder& i : r.expiry_items) {
        // A contract already renewed is still listed, marked as such: its
        // end needs no action. Its row has a colour of its own, so it stands
        // out also where a narrow column cuts the mark short (the cell's tip
        // shows it whole).
        QVariant tenant = stored_text(i.tenant);
        // The mark is translated on its own before it is joined to the name, because the joined
        // text is handed over as stored text, which is shown as typed.
        if (i.renewed) tenant = stored_text(i.tenant + QStringLiteral(" • ") + tr_text(RENEWED_MARK));
        rows.push_back({{date_text(i.end), i.days_left, stored_text(i.property), tenant},
                        {i.renewed ? "renewed" : "expiry"},
                        i.contract_id});
    }
    expiries->set_rows(std::move(rows));

    rows = {};
    for (const IncreaseReminder& i : r.increase_items)
        rows.push_back({{date_text(i.date), i.value_text, stored_text(i.property), stored_text(i.tenant)},
                        {"increase"},
                        i.contract_id});
    increases->set_rows(std::move(rows));
}

// Expects an area that is already cleared and lists that are not null, as show_reminders provides.
// The tables are made empty and given their colours first, and filled at the end.
void build_page(QWidget* content_area, const std::shared_ptr<const ReminderLists>& lists) {
    const ReminderLists& r = *lists;
    OverviewPage page = create_overview_page(content_area, "reminders_page");
    auto* body = new QVBoxLayout;
    body->setContentsMargins(30, 30, 30, 30);
    body->setSpacing(14);
    page.layout->addLayout(body);

    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(make_label(tr_text("Υπενθυμίσεις"), 25, true, color("title")));
    titles->addWidget(make_label(tr_text(REMINDERS_HINT), 11, false, color("muted")));
    // The titles take all the spare width, which pushes the refresh button to the right edge.
    header->addLayout(titles, 1);
    QPushButton* refresh = make_flat_button("Ανανέωση", BLUE_BUTTON, 9, true, {.pad_x = 15, .pad_y = 8});
    refresh->setObjectName("refresh_button");
    // The page stays in place while the new lists are read, so the button is not destroyed inside
    // its own click. The connection ends with the page's content.
    QObject::connect(refresh, &QPushButton::clicked, page.content, [content_area] { show_reminders(content_area); });
    header->addWidget(refresh, 0, Qt::AlignVCenter);
    body->addLayout(header);

    auto* cards = new QHBoxLayout;
    cards->setSpacing(7);
    // The money cards show a total with the number of items under it, so 12 open charges read "12
    // ανοικτές μηνιαίες χρεώσεις"; the other two show the count itself as the figure.
    struct Card {
        const char* title;
        QString value;
        QString subtitle;
        const char* accent;
        const char* name;
    } const list[] = {
        {"Υπόλοιπο μισθωμάτων", format_money(r.rent_total),
         QStringLiteral("%1 %2").arg(r.rent_items.size()).arg(tr_text("ανοικτές μηνιαίες χρεώσεις")), "red", "card_rent"},
        {"Συμπλήρωση εγγυήσεων", format_money(r.deposit_total),
         QStringLiteral("%1 %2").arg(r.deposit_items.size()).arg(tr_text("συμφωνητικά")), "orange", "card_deposit"},
        {"Λήξεις 60 ημερών", QString::number(r.expiry_items.size()), tr_text("Συμφωνητικά που λήγουν σύντομα"), "blue",
         "card_expiry"},
        {"Αυξήσεις 90 ημερών", QString::number(r.increase_items.size()), tr_text("Προγραμματισμένες αναπροσαρμογές"),
         "green", "card_increase"},
    };
    for (const Card& c : list) {
        QFrame* card = create_dashboard_card(QString::fromUtf8(c.title), c.value, c.subtitle, c.accent, 19, 5);
        // Marks the card with a fixed name that does not change with the language of its title.
        card->setProperty("figure", c.name);
        cards->addWidget(card, 1);
    }
    body->addLayout(cards);

    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    DataTableView* rent = add_table(body, "Ανεξόφλητα και μερικώς πληρωμένα μισθώματα",
                                    {{"Μήνας", 80, Qt::AlignCenter}, {"Ακίνητο", 210, left}, {"Ενοικιαστής", 190, left},
                                     {"Χρέωση", 95, right}, {"Πληρωμένο", 95, right}, {"Υπόλοιπο", 95, right},
                                     {"Κατάσταση", 90, Qt::AlignCenter}},
                                    9, "rent_table");
    // The tag names are the link to the rows: they must be spelled as fill_tables writes them, or
    // the rows lose their colour.
    rent->tag_configure("unpaid", color("red_bg"));
    rent->tag_configure("partial", color("yellow_bg"));
    DataTableView* deposits = add_table(body, "Εκκρεμείς συμπληρώσεις εγγύησης",
                                        {{"Ακίνητο", 240, left}, {"Ενοικιαστής", 220, left}, {"Απαιτούμενη", 120, right},
                                         {"Καταβληθείσα", 120, right}, {"Διαφορά", 120, right}},
                                        6, "deposit_table");
    deposits->tag_configure("deposit", color("yellow_bg"));

    DataTableView* settle = add_table(body, "Ληγμένες μισθώσεις προς εκκαθάριση",
                                      {{"Λήξη", 90, Qt::AlignCenter}, {"Ακίνητο", 210, left},
                                       {"Ενοικιαστής", 190, left}, {"Εγγύηση σε κατοχή", 120, right},
                                       {"Οφειλόμενο ενοίκιο", 120, right}, {"Αποτέλεσμα", 120, right}},
                                      5, "settle_table");
    settle->tag_configure("refund", color("green_bg"));
    settle->tag_configure("owes", color("red_bg"));
    {
        // The button under the list opens the settlement of the chosen
        // tenancy, as a double-click on its row does.
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        QPushButton* open = make_flat_button("Εκκαθάριση", VIOLET_BUTTON, 9, true, {.pad_x = 15, .pad_y = 7});
        open->setObjectName("settle_button");
        row->addWidget(open);
        // Under the list, inside its card.
        if (auto* card_layout = qobject_cast<QVBoxLayout*>(settle->parentWidget()->layout()))
            card_layout->addLayout(row);
        else
            body->addLayout(row);
        // Used by both the button and the double-click, so it reads the selection and not a row
        // number.
        const auto open_chosen = [settle, content_area] {
            const QVariant id = settle->selected_row_data();
            // An invalid value means no row is selected. Otherwise it is the contract id stored
            // with the row.
            if (!id.isValid()) {
                show_info(settle, "Εκκαθάριση", "Επίλεξε πρώτα μια μίσθωση από τη λίστα.");
                return;
            }
            SettlementWindow* w = open_settlement(id.toLongLong(), settle->window());
            // Tied to the area and not to the page, because the area is what gets rebuilt and it
            // outlasts each page shown in it.
            QObject::connect(w, &SettlementWindow::changed, content_area, [content_area] {
                // Rebuilt after the window closes, which is parented to the page.
                QMetaObject::invokeMethod(content_area, [content_area] { show_reminders(content_area); },
                                          Qt::QueuedConnection);
            });
        };
        // Both connections have the table as their context, so they end with the table whose
        // selection they read.
        QObject::connect(open, &QPushButton::clicked, settle, open_chosen);
        QObject::connect(settle, &DataTableView::row_activated, settle, [open_chosen](int) { open_chosen(); });
    }

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(14);
    auto* bottom_left = new QVBoxLayout;
    auto* bottom_right = new QVBoxLayout;
    bottom->addLayout(bottom_left, 1);
    bottom->addLayout(bottom_right, 1);
    body->addLayout(bottom);
    DataTableView* expiries = add_table(bottom_left, "Λήξεις συμφωνητικών",
                                        {{"Ημερομηνία", 100, Qt::AlignCenter}, {"Ημέρες", 65, Qt::AlignCenter},
                                         {"Ακίνητο", 180, left}, {"Ενοικιαστής", 170, left}},
                                        6, "expiry_table");
    expiries->tag_configure("expiry", color("blue_bg"));
    expiries->tag_configure("renewed", color("green_bg"));
    DataTableView* increases = add_table(bottom_right, "Επόμενες αναπροσαρμογές",
                                         {{"Ημερομηνία", 100, Qt::AlignCenter}, {"Αύξηση", 90, Qt::AlignCenter},
                                          {"Ακίνητο", 180, left}, {"Ενοικιαστής", 170, left}},
                                         6, "increase_table");
    increases->tag_configure("increase", color("green_bg"));
    // The tables have fixed heights, so spare height on a tall window gathers here, below them.
    page.layout->addStretch(1);

    // Passes the shared pointer and not `r`, since the rent table has to keep its own share of the
    // lists.
    fill_tables(lists, rent, deposits, expiries, increases);
    // The symbol read once, as for the other lists: every contract that
    // has ended may be listed here.
    const QString symbol = get_currency_symbol();
    QVector<TableRow> rows;
    rows.reserve(static_cast<qsizetype>(r.settle_items.size()));
    // A result of exactly 0 counts as "refund" and is green; -50 gives "owes" and is red.
    for (const SettleReminder& i : r.settle_items)
        rows.push_back({{date_text(i.end), stored_text(i.property), stored_text(i.tenant), format_money(i.held, symbol),
                         format_money(i.rent_owed, symbol), format_money(i.result, symbol)},
                        {i.result >= 0.0 ? "refund" : "owes"},
                        i.contract_id});
    settle->set_rows(std::move(rows));
}
}  // namespace

// Serves the first opening, the refresh button and the reload after a settlement alike. It returns
// before the new lists are on screen, and a null area is ignored.
void show_reminders(QWidget* content_area) {
    if (!content_area) return;
    // On an agency's portfolio the lists take a moment to read (every
    // payment), so they are read on a worker and the window keeps answering.
    // The area keeps the page it shows until they are in (a refresh does not
    // blank it); an area that shows nothing (the sidebar cleared it) gets the
    // page's title and a busy bar meanwhile. A page opened before the lists
    // arrive clears the area, hiding what it showed, and the lists are
    // dropped. A read that fails leaves the area as it was, with the reason.
    QWidget* shown = nullptr;
    // isVisibleTo() asks whether the child would show if the area did, so a page still counts
    // while the window itself is not on screen. Hidden leftovers do not count.
    for (QWidget* child : content_area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisibleTo(content_area)) {
            shown = child;
            break;
        }
    // Must be settled before `shown` is pointed at the loading frame below; the failure path needs
    // to know which of the two cases it was.
    const bool stand_in = !shown;
    if (stand_in) {
        clear_page_area(content_area);
        OverviewPage frame = create_overview_page(content_area, "reminders_loading");
        auto* body = new QVBoxLayout;
        body->setContentsMargins(30, 30, 30, 30);
        body->setSpacing(14);
        // Same margins, fonts and texts as the header in build_page, so the title stays put when
        // the real page takes over.
        auto* titles = new QVBoxLayout;
        titles->setSpacing(2);
        titles->addWidget(make_label(tr_text("Υπενθυμίσεις"), 25, true, color("title")));
        titles->addWidget(make_label(tr_text(REMINDERS_HINT), 11, false, color("muted")));
        body->addLayout(titles);
        body->addWidget(make_busy_bar("reminders_busy"), 0, Qt::AlignLeft);
        body->addStretch(1);
        frame.layout->addLayout(body);
        // The work is now bound to the loading frame, so opening another page drops the result in
        // this case too.
        shown = frame.scroll;
    }
    // What the worker hands back: the lists, or an error with the lists left empty. The optional
    // keeps a failure with an empty message apart from a success.
    struct Read {
        ReminderLists lists;
        std::optional<QString> error;
    };
    run_page_work(
        shown,
        []() -> Read {
            // The exception is turned into text on the worker, because the error box is a widget
            // and has to be shown from the window's own thread.
            try {
                return {load_reminders_data(), std::nullopt};
            } catch (const std::exception& e) {
                return {{}, QString::fromUtf8(e.what())};
            }
        },
        [content_area, stand_in](Read read) {
            if (read.error) {
                // Takes away the loading title and its busy bar, which would otherwise go on as if
                // the read were still running. A real page shown before is kept.
                if (stand_in) clear_page_area(content_area);
                show_error(content_area, "Σφάλμα βάσης",
                           tr_text("Δεν φορτώθηκαν οι υπενθυμίσεις.") + QStringLiteral("\n\n") +
                               keep_as_typed(*read.error));
                return;
            }
            // The old page goes only now that the new lists are in hand; build_page adds its page
            // without removing another.
            clear_page_area(content_area);
            // The lists are moved, not copied, into the shared object, which matters with tens of
            // thousands of rent rows.
            build_page(content_area, std::make_shared<const ReminderLists>(std::move(read.lists)));
        });
}
