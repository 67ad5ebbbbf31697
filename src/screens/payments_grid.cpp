// The month grid of the payments page: the panel, its squares, and the
// dialogs that a click on a square opens.
#include "app/dialogs.h"
#include "app/page_look.h"
#include "core/translation.h"
#include "core/widgets/code_combo.h"
#include "core/widgets/color_dropdown.h"
#include "database/clock.h"
#include "database/connection.h"
#include "database/dates.h"
#include "database/money.h"
#include "screens/payments_look.h"
#include "screens/payments_page.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace {
// The grid shows one year of the chosen contract as clickable month squares. refresh_grid reads
// the contract and its payments, lets build_payment_grid turn them into squares_, and replaces the
// widgets. A click passes the month's index to on_square_click, which packs the month into a
// GridMonthTarget and leads to a rent payment, a choice between rent and deposit, or the list of
// payments already made. Writes and deletions end in refresh_grid and load_payments, so grid and
// list stay in step. The year, the loaded terms and the open month windows are shared state, and a
// change of contract or year closes those windows first.
const QString GRID_DB_ERROR_TITLE = QStringLiteral("Σφάλμα βάσης");

}  // namespace

// ---- Square ----------------------------------------------------------------

MonthSquare::MonthSquare(const GridSquare& square, QWidget* parent) : QWidget(parent), square_(square) {
    setObjectName(QStringLiteral("grid_square_%1").arg(square.index));
    setMinimumSize(60, 105);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The hand cursor depends on the same flag that mouseReleaseEvent tests, so the pointer does
    // not promise a click that would be ignored.
    if (square.clickable) setCursor(Qt::PointingHandCursor);
}

void MonthSquare::paintEvent(QPaintEvent*) {
    if (width() <= 1 || height() <= 1) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half of the pen is drawn outside the path, so the box moves in by half the border plus one
    // pixel. A border of 2 gives an inset of 2, and a square of 60 by 105 gets a box of 56 by 101.
    const qreal inset = square_.border_width / 2.0 + 1;
    const QRectF box(inset, inset, width() - 2 * inset, height() - 2 * inset);
    painter.setPen(QPen(square_.border_color, square_.border_width));
    painter.setBrush(square_.fill);
    painter.drawRoundedRect(box, 8, 8);

    painter.setPen(square_.text_color);
    painter.setFont(page_font(9, true));
    const QString name = tr_text(GREEK_MONTHS_SHORT().at(square_.index));
    const QFontMetrics name_metrics(painter.font());
    // The name is centred on a line at 38% of the height, whatever the font's height: in a square
    // 105 high that is at 39.9.
    painter.drawText(QRectF(0, 0.38 * height() - name_metrics.height() / 2.0, width(), name_metrics.height()),
                     Qt::AlignCenter, name);
    painter.setFont(page_font(8));
    const QFontMetrics line_metrics(painter.font());
    const QString line = tr_text(square_.amount_line);
    // The amount text may hold line breaks, so its block grows with the number of lines and stays
    // centred at 64% of the height. Two lines of 12 in a square 105 high run from 55.2 to 79.2.
    const int lines = static_cast<int>(line.count(QLatin1Char('\n'))) + 1;
    const qreal text_height = line_metrics.lineSpacing() * lines;
    painter.drawText(QRectF(0, 0.64 * height() - text_height / 2.0, width(), text_height), Qt::AlignCenter, line);
}

void MonthSquare::mouseReleaseEvent(QMouseEvent* event) {
    // The click counts on release and only inside the square, so the user can cancel a press by
    // dragging away before letting go.
    if (event->button() == Qt::LeftButton && square_.clickable && rect().contains(event->position().toPoint()))
        emit clicked(square_.index);
    // The slot may have rebuilt the grid by this point. This object still exists because
    // refresh_grid uses deleteLater on the old squares; a direct delete there would break this
    // call.
    QWidget::mouseReleaseEvent(event);
}

// ---- Panel -------------------------------------------------------------------

void PaymentsPage::build_grid_panel(QVBoxLayout* layout) {
    grid_panel_ = make_card("grid_panel");
    auto* holder = new QHBoxLayout;
    holder->setContentsMargins(30, 0, 30, 0);
    holder->addWidget(grid_panel_);
    layout->addLayout(holder);
    layout->addSpacing(14);

    auto* panel = new QVBoxLayout(grid_panel_);
    panel->setContentsMargins(16, 12, 16, 14);
    auto* header = new QHBoxLayout;
    header->addWidget(make_label(tr_text("Καταχώρηση Πληρωμής μέσω Ημερολογίου"), 13, true, COLORS.value("title")));
    header->addStretch(1);
    grid_toggle_ = make_flat_button("▲  Απόκρυψη", GREY_BUTTON, 9, true);
    grid_toggle_->setObjectName("grid_toggle");
    connect(grid_toggle_, &QPushButton::clicked, this, &PaymentsPage::toggle_calendar_panel);
    header->addWidget(grid_toggle_);
    panel->addLayout(header);

    // All that can be folded away goes into this widget; the title and the toggle button stay
    // outside it, or there would be nothing left to click to unfold the panel.
    grid_body_ = new QWidget;
    grid_body_->setObjectName("grid_body");
    auto* body = new QVBoxLayout(grid_body_);
    body->setContentsMargins(0, 8, 0, 0);
    panel->addWidget(grid_body_);

    auto* choices = new QGridLayout;
    choices->setColumnStretch(1, 1);
    auto* contract_caption = make_label(tr_text("Συμφωνητικό"), 10, false, COLORS.value("text"));
    grid_contract_ = new ColorDropdown(nullptr, page_font(10));
    grid_contract_->setObjectName("grid_contract");
    choices->addWidget(contract_caption, 0, 0);
    choices->addWidget(grid_contract_, 0, 1);
    auto* method_caption = make_label(tr_text("Τρόπος πληρωμής"), 10, false, COLORS.value("text"));
    grid_method_ = new QComboBox;
    grid_method_->setObjectName("grid_method");
    grid_method_->setFont(page_font(10));
    set_combo_codes(grid_method_, payment_method_codes());
    grid_method_->setCurrentIndex(0);
    choices->addWidget(method_caption, 1, 0);
    choices->addWidget(grid_method_, 1, 1);
    body->addLayout(choices);
    connect(grid_contract_, &ColorDropdown::activated, this, [this](int) { on_cal_contract_change(); });

    auto* years = new QHBoxLayout;
    years->addStretch(1);
    auto* previous = make_flat_button("◀", {WHITE, COLORS.value("border"), COLORS.value("title")}, 10, true);
    previous->setObjectName("grid_prev");
    previous->setFixedWidth(previous->fontMetrics().averageCharWidth() * 3 + 24);
    year_label_ = make_label(QString(), 14, true, COLORS.value("title"));
    year_label_->setObjectName("grid_year");
    auto* next = make_flat_button("▶", {WHITE, COLORS.value("border"), COLORS.value("title")}, 10, true);
    next->setObjectName("grid_next");
    // The width was fixed for the left button just above, so reading it here keeps the two arrows
    // equal.
    next->setFixedWidth(previous->width());
    connect(previous, &QPushButton::clicked, this, [this] { change_year(-1); });
    connect(next, &QPushButton::clicked, this, [this] { change_year(1); });
    years->addWidget(previous);
    years->addSpacing(12);
    years->addWidget(year_label_);
    years->addSpacing(12);
    years->addWidget(next);
    years->addStretch(1);
    body->addLayout(years);

    auto* legend = new QHBoxLayout;
    legend->addStretch(1);
    // The fills of the squares; the violet deposit state has no swatch.
    const QList<QPair<QString, const char*>> entries = {{GRID_COLORS.paid, "Πληρωμένο"},
                                                        {GRID_COLORS.partial, "Μερική πληρωμή"},
                                                        {GRID_COLORS.unpaid, "Απλήρωτο"},
                                                        {GRID_COLORS.future, "Μελλοντικός μήνας"},
                                                        {GRID_COLORS.outside, "Εκτός συμβολαίου"}};
    for (const auto& [fill, text] : entries) {
        QFrame* swatch = make_swatch(fill);
        swatch->setFixedSize(14, 14);
        legend->addWidget(swatch);
        legend->addWidget(make_label(tr_text(QString::fromUtf8(text)), 9, false, color("muted")));
        legend->addSpacing(12);
    }
    legend->addStretch(1);
    body->addLayout(legend);

    // The layout stays empty until refresh_grid fills it. Four columns of equal stretch take the
    // twelve months in three rows.
    squares_layout_ = new QGridLayout;
    squares_layout_->setHorizontalSpacing(6);
    squares_layout_->setVerticalSpacing(4);
    for (int column = 0; column < 4; ++column) squares_layout_->setColumnStretch(column, 1);
    body->addLayout(squares_layout_);
}

void PaymentsPage::set_grid_choices() {
    // The contracts that have not ended, each in its status colour; the list
    // stays as it is while the page is open.
    QStringList texts;
    QList<QColor> colors;
    for (const ContractChoice& choice : active_contract_choices(contract_choices_, clock_today())) {
        texts << payments_choice_marked_text(choice.text);
        // An entry without a valid colour gets the default one instead of being skipped, because
        // texts and colours are matched by position and a gap would shift the colours after it.
        colors << (choice.color.isValid() ? choice.color : ColorDropdown::DEFAULT_ENTRY_COLOR);
    }
    grid_contract_->set_values(texts);
    grid_contract_->set_colors(colors);
}

std::optional<qint64> PaymentsPage::grid_contract_id() const {
    // As in the bulk window, the id comes out of the entry's text, so payments_choice_marked_text
    // must leave it readable for resolve_contract_id. No result means that no contract is chosen.
    return resolve_contract_id(grid_contract_->currentText());
}

QString PaymentsPage::month_title(int index) const {
    // The index must be from 0 to 11, which grid_target checks before calling. The month name is
    // still Greek here; the windows translate the finished title when they show it.
    return GREEK_MONTHS_SHORT().at(index) + QLatin1Char(' ') + QString::number(grid_year_);
}

void PaymentsPage::toggle_calendar_panel() {
    // isVisibleTo asks whether the body would show if the panel did. Plain isVisible is also false
    // while the page itself is hidden, and the toggle would then unfold a body that is already
    // unfolded.
    const bool show = !grid_body_->isVisibleTo(grid_panel_);
    grid_body_->setVisible(show);
    grid_toggle_->setText(tr_text(show ? "▲  Απόκρυψη" : "▼  Εμφάνιση"));
    // Folding changes how much room the content needs, so the height is adjusted after the body
    // has changed state.
    sync_body_height();
}

// ---- Grid --------------------------------------------------------------------

void PaymentsPage::refresh_grid() {
    year_label_->setText(QString::number(grid_year_));
    // The old terms are dropped first, so with no contract chosen, or after a failed read,
    // on_cal_contract_change does not find the terms of the previous contract.
    grid_terms_.reset();
    std::optional<GridContract> contract;
    // This is declared outside the try block because contract keeps a pointer to it that
    // build_payment_grid uses further down.
    std::optional<ChargeSchedule> schedule;
    QHash<QString, std::pair<double, int>> month_totals;
    const std::optional<qint64> id = grid_contract_id();
    if (id) {
        // A chosen contract whose terms cannot be loaded still gives a GridContract, with no terms
        // set here, which build_payment_grid can tell apart from no choice at all.
        contract = GridContract{};
        try {
            SQLite::Database db = get_connection();
            grid_terms_ = load_contract_terms(db, *id);
            if (grid_terms_) {
                schedule.emplace(*grid_terms_, load_rent_periods(db, *id));
                // These are plain pointers into grid_terms_ and the local schedule, so neither may
                // be reset or replaced before build_payment_grid has returned.
                contract->terms = &*grid_terms_;
                contract->schedule = &*schedule;
                // The deposit already used is looked up by property and tenant, not by contract
                // id, so it is not limited to the payments of this one contract.
                contract->deposit_paid = deposit_paid_across_chain(db, grid_terms_->property_id, grid_terms_->tenant_id);
            }
            month_totals = load_contract_month_totals(db, *id);
        } catch (const std::exception& e) {
            // The error does not end the method: the grid is still built from whatever was loaded
            // before it, so the squares on the page belong to the current choice and year.
            show_error(this, GRID_DB_ERROR_TITLE, QString::fromUtf8(e.what()));
        }
    }
    squares_ = build_payment_grid(
        contract, grid_year_, clock_today(),
        [&month_totals](const QString& month) {
            // A month without payments has no entry in the totals and counts as an empty
            // MonthPaid.
            const auto found = month_totals.constFind(month);
            if (found == month_totals.constEnd()) return MonthPaid{};
            return MonthPaid{found->first, found->second};
        },
        currency_symbol_);

    while (QLayoutItem* item = squares_layout_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);  // gone from the page at once, freed when its click has returned
            widget->deleteLater();
        }
        // takeAt hands the item over to the caller, so it is freed here. Deleting the item does
        // not delete its widget, which is why the widget is dealt with separately above.
        delete item;
    }
    for (const GridSquare& square : squares_) {
        auto* widget = new MonthSquare(square);
        connect(widget, &MonthSquare::clicked, this, &PaymentsPage::on_square_click);
        // The squares run left to right, four to a row: index 5 lands in row 1, column 1 and index
        // 11 in row 2, column 3, both counted from 0.
        squares_layout_->addWidget(widget, square.index / 4, square.index % 4);
    }
}

void PaymentsPage::change_year(int delta) {
    // The open windows belong to months of the year being left, so they close before the grid
    // moves on.
    close_month_dialogs();
    grid_year_ += delta;
    refresh_grid();
}

void PaymentsPage::close_month_dialogs() {
    // The list is emptied before the first window closes, so code that runs during a close cannot
    // change the list being walked. A window the user closed earlier has become null in its
    // QPointer and is skipped.
    const QList<QPointer<QDialog>> open = std::exchange(month_dialogs_, {});
    for (const QPointer<QDialog>& dialog : open)
        if (dialog) dialog->close();
    // Closing only schedules the deletion, so these two would go on pointing at the closed windows
    // for a while if they were not cleared by hand.
    choice_dialog_.clear();
    detail_dialog_.clear();
}

void PaymentsPage::on_cal_contract_change() {
    close_month_dialogs();
    grid_year_ = clock_today().year();
    refresh_grid();
    // refresh_grid has just loaded grid_terms_, so this test must come after it. It stops when no
    // contract is chosen or its terms could not be read.
    if (!grid_contract_id() || !grid_terms_) return;
    const QDate month = clock_current_month();
    // Only whether a result comes back matters here: it means the current month lies in the
    // contract's deposit window. The two zeros stand in for money arguments, as no amount is
    // shown.
    if (deposit_window_info(parse_stored_date(grid_terms_->end_date), grid_terms_->deposit_months, month, 0, 0))
        show_info(this, "Υπενθύμιση Λήξης Συμφωνητικού",
                  "Αυτό το συμφωνητικό πλησιάζει στη λήξη του — σκέψου να κάνεις επέκταση.");
}

std::optional<GridMonthTarget> PaymentsPage::grid_target(int index) const {
    const std::optional<qint64> id = grid_contract_id();
    // The range is tested before squares_ is indexed below. The caller gets no target at all
    // rather than a half filled one.
    if (!id || index < 0 || index > 11) return std::nullopt;
    GridMonthTarget target;
    target.contract_id = *id;
    // The square is copied, so a window opened for this month keeps its own month and amounts
    // after refresh_grid has replaced squares_.
    target.square = squares_[index];
    target.title = month_title(index);
    target.method = combo_code(grid_method_);
    if (target.method.isEmpty()) target.method = DEFAULT_PAYMENT_METHOD;
    return target;
}

void PaymentsPage::on_square_click(int index) {
    // grid_target refuses a bad index too, but its empty result is reported below as a missing
    // contract, so a bad index has to leave silently before that.
    if (index < 0 || index > 11) return;
    const std::optional<GridMonthTarget> target = grid_target(index);
    if (!target) {
        show_warning(this, "Καταχώρηση Πληρωμής", "Επίλεξε πρώτα συμφωνητικό.");
        return;
    }
    if (!target->square.inside) {
        show_info(this, "Εκτός συμβολαίου", "Αυτός ο μήνας είναι εκτός της περιόδου του συμφωνητικού.");
        return;
    }
    std::vector<PaymentRecord> payments;
    try {
        SQLite::Database db = get_connection();
        // The payments are read again at the click instead of relying on the drawn square, so one
        // added or deleted elsewhere since the last refresh is taken into account.
        payments = load_month_payments(db, target->contract_id, target->square.month);
    } catch (const std::exception& e) {
        show_error(this, GRID_DB_ERROR_TITLE, QString::fromUtf8(e.what()));
        return;
    }
    // A single payment is enough to open the list, so a partly paid month leads there too and a
    // click does not record the full charge a second time.
    if (!payments.empty()) {
        open_month_detail_dialog(*target);
        return;
    }
    if (target->square.deposit)
        show_payment_choice_dialog(*target);
    else
        record_rent_payment(*target);
}

void PaymentsPage::record_rent_payment(const GridMonthTarget& target) {
    const QString& title = target.title;
    if (!ask_yes_no(this, title,
                    QStringLiteral("Καταχώρηση πληρωμής %1 για %2;")
                        .arg(format_money(target.square.expected, currency_symbol_), title)))
        return;
    // The whole expected charge is written, not a remainder; on_square_click comes this way only
    // for a month without payments.
    insert_payment_row(target, target.square.expected, "rent", QString());
}

void PaymentsPage::record_deposit_payment(const GridMonthTarget& target) {
    if (!target.square.deposit) return;
    // A copy is kept because the grid is rebuilt inside insert_payment_row, and the amounts are
    // needed again for the message after it.
    const DepositInfo info = *target.square.deposit;
    const QString& title = target.title;
    const QString amount = format_money(info.amount, currency_symbol_);
    if (!ask_yes_no(this, title,
                    QStringLiteral("Χρήση εγγύησης (%1/%2): %3 για %4.").arg(info.index).arg(info.total).arg(amount, title)))
        return;
    // The notes stay in Greek in both languages: they are stored data.
    const QString notes = QStringLiteral("Χρήση εγγύησης %1/%2").arg(info.index).arg(info.total);
    // The reminder depends on a successful write, since the gap is looked at only after
    // insert_payment_row returns true. With an instalment of 400 and a gap of 100, the message
    // names both amounts; with a gap of 0 there is none.
    if (insert_payment_row(target, info.amount, "deposit", notes) && info.gap > 0)
        show_info(this, "Χρήση Εγγύησης",
                  QStringLiteral("Η δόση εγγύησης (%1) δεν καλύπτει πλήρως το τρέχον ενοίκιο. Χρειάζεται ακόμα "
                                 "συμπλήρωση %2.")
                      .arg(amount, format_money(info.gap, currency_symbol_)));
}

// The one place where the grid writes a payment, for rent and deposit alike. It returns true only
// after the commit; on an error the user has already seen the message, nothing is refreshed and
// the caller must not report success.
bool PaymentsPage::insert_payment_row(const GridMonthTarget& target, double amount, const QString& payment_type,
                                      const QString& notes) {
    PaymentValues values;
    values.contract_id = target.contract_id;
    values.payment_month = target.square.month;
    values.payment_date = payment_date_for_month(target.square.month);
    values.amount = amount;
    values.payment_method = target.method;
    values.notes = notes;
    values.payment_type = payment_type;
    try {
        SQLite::Database db = get_connection();
        WriteTransaction transaction(db);
        add_payment(db, values);
        transaction.commit();
    } catch (const std::exception& e) {
        show_error(this, GRID_DB_ERROR_TITLE, QString::fromUtf8(e.what()));
        return false;
    }
    refresh_grid();
    load_payments();
    return true;
}

// ---- Dialogs -------------------------------------------------------------------

void PaymentsPage::show_payment_choice_dialog(const GridMonthTarget& target) {
    const GridSquare& square = target.square;
    // The window offers the deposit as one of two ways, so it does not open for a month that has
    // none.
    if (!square.deposit) return;
    const DepositInfo info = *square.deposit;
    auto* dialog = new QDialog(window());
    dialog->setObjectName("payment_choice_dialog");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr_text(target.title));
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(make_label(tr_text(target.title), 13, true, COLORS.value("title")));
    auto* question = make_label(tr_text("Πώς θέλεις να καταχωρήσεις αυτόν τον μήνα;"), 9, false, COLORS.value("muted"));
    question->setWordWrap(true);
    question->setMaximumWidth(360);
    layout->addWidget(question);
    auto* normal =
        make_flat_button(QStringLiteral("Κανονική πληρωμή (%1)").arg(format_money(square.expected, currency_symbol_)),
                         BLUE_BUTTON, 10, true);
    normal->setObjectName("choice_normal");
    auto* deposit = make_flat_button(QStringLiteral("Χρήση Εγγύησης (%1/%2) — %3")
                                         .arg(info.index)
                                         .arg(info.total)
                                         .arg(format_money(info.amount, currency_symbol_)),
                                     VIOLET_BUTTON, 10, true);
    deposit->setObjectName("choice_deposit");
    layout->addWidget(normal);
    layout->addWidget(deposit);
    auto* note = make_label(tr_text("Η χρήση εγγύησης σημαίνει ότι ο ενοικιαστής δεν πληρώνει αυτόν τον μήνα — "
                                    "καλύπτεται από την εγγύησή του (συνήθως γίνεται όταν φεύγει)."),
                            8, false, COLORS.value("muted"));
    note->setWordWrap(true);
    note->setMaximumWidth(360);
    layout->addWidget(note);
    // Each button closes the window before recording, so its question
    // stands alone on the screen; it records for the month the window was
    // opened for.
    connect(normal, &QPushButton::clicked, this, [this, dialog, target] {
        dialog->close();
        record_rent_payment(target);
    });
    connect(deposit, &QPushButton::clicked, this, [this, dialog, target] {
        dialog->close();
        record_deposit_payment(target);
    });
    const QSize wanted = dialog->sizeHint();
    // The window is at least 400 wide: a wanted width of 360 becomes 400, while 420 becomes 430.
    center_window(dialog, std::max(400, wanted.width() + 10), wanted.height() + 10);
    choice_dialog_ = dialog;
    // Being in this list is what lets a change of year or contract close the window, so a new kind
    // of month window must be added to it as well.
    month_dialogs_.append(dialog);
    dialog->show();
}

void PaymentsPage::open_month_detail_dialog(const GridMonthTarget& target) {
    const GridSquare& square = target.square;
    std::vector<PaymentRecord> payments;
    try {
        SQLite::Database db = get_connection();
        // The window reads the payments itself, so its rows and its total come from the same read.
        payments = load_month_payments(db, target.contract_id, square.month);
    } catch (const std::exception& e) {
        show_error(this, GRID_DB_ERROR_TITLE, QString::fromUtf8(e.what()));
        return;
    }
    double paid = 0.0;
    for (const PaymentRecord& p : payments) paid += p.amount;

    auto* dialog = new QDialog(window());
    dialog->setObjectName("month_detail_dialog");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr_text(target.title));
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(make_label(tr_text(target.title), 13, true, COLORS.value("title")));
    QString summary = QStringLiteral("Αναμενόμενο: %1   •   Πληρωμένο: %2")
                          .arg(format_money(square.expected, currency_symbol_), format_money(paid, currency_symbol_));
    // The margin of 0.01 keeps rounding in the sum from showing up as a debt. With 500 expected,
    // 499.995 paid adds nothing, while 450 paid adds a remainder of 50.
    if (paid < square.expected - 0.01)
        summary += QStringLiteral("   •   Υπόλοιπο: %1")
                       .arg(format_money(round_money(square.expected - paid), currency_symbol_));
    auto* summary_label = make_label(tr_text(summary), 9, false, COLORS.value("muted"));
    summary_label->setObjectName("detail_summary");
    layout->addWidget(summary_label);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* rows_widget = new QWidget;
    auto* rows = new QVBoxLayout(rows_widget);
    rows->setContentsMargins(0, 4, 0, 4);
    for (const PaymentRecord& p : payments) {
        QFrame* frame = make_card("detail_row");
        auto* h = new QHBoxLayout(frame);
        h->setContentsMargins(8, 4, 8, 4);
        QString method = p.payment_method.isEmpty() ? QStringLiteral("—") : p.payment_method;
        QString text = QStringLiteral("%1   —   %2   (%3")
                           .arg(format_money(p.amount, currency_symbol_), keep_as_typed(p.payment_date),
                                tr_text(method));
        // The text above leaves its bracket open so that the deposit mark can go inside it; the
        // bracket is closed for both kinds of payment on the next line.
        if (p.payment_type == QLatin1String("deposit")) text += QStringLiteral(" — Εγγύηση");
        text += QLatin1Char(')');
        auto* label = make_label(tr_text(text), 10, false, COLORS.value("text"));
        h->addWidget(label, 1);
        auto* remove = make_flat_button("Διαγραφή", RED_BUTTON, 9, true);
        remove->setObjectName(QStringLiteral("detail_delete_%1").arg(p.id));
        // The id is copied out because p belongs to a local list that is gone by the time the
        // button is clicked.
        const qint64 payment_id = p.id;
        // The button is a child of the window, so it cannot be clicked once the window is gone,
        // and the captured pointer is valid when the click arrives.
        connect(remove, &QPushButton::clicked, this, [this, payment_id, dialog] { delete_payment_row(payment_id, dialog); });
        h->addWidget(remove);
        rows->addWidget(frame);
    }
    // The stretch takes up the spare height, so a few rows stay together at the top instead of
    // spreading over the area.
    rows->addStretch(1);
    scroll->setWidget(rows_widget);
    layout->addWidget(scroll, 1);
    center_window(dialog, 460, 360);
    detail_dialog_ = dialog;
    month_dialogs_.append(dialog);
    dialog->show();
}

// Deletes one payment after a question. The window may be null, and the messages then belong to
// the page. The result is false when the user declines or the database fails, and true otherwise,
// even if the payment was no longer there.
bool PaymentsPage::delete_payment_row(qint64 payment_id, QDialog* dialog) {
    if (!ask_yes_no(dialog ? static_cast<QWidget*>(dialog) : this, "Διαγραφή πληρωμής",
                    "Θέλεις να διαγράψεις αυτή την πληρωμή;"))
        return false;
    bool removed = false;
    try {
        SQLite::Database db = get_connection();
        WriteTransaction transaction(db);
        removed = remove_payment(db, payment_id);
        transaction.commit();
    } catch (const std::exception& e) {
        show_error(dialog ? static_cast<QWidget*>(dialog) : this, GRID_DB_ERROR_TITLE, QString::fromUtf8(e.what()));
        return false;
    }
    // Gone already (deleted from the form meanwhile): said so, and the grid
    // and the list show what is left.
    if (!removed) show_warning(dialog ? static_cast<QWidget*>(dialog) : this, "Δεν βρέθηκε", PAYMENT_ALREADY_GONE);
    // The window's rows and total were worked out when it opened and are not updated, so it
    // closes; the next click on the month reads them afresh.
    if (dialog) dialog->close();
    refresh_grid();
    load_payments();
    return true;
}
