#include "core/widgets/date_entry.h"

#include "database/dates.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "database/clock.h"
#include "core/colors.h"
#include "core/fonts.h"
#include "core/widgets/emoji_pixmap.h"
#include "core/translation.h"
#include "database/clock.h"

namespace {

// The calendar window. Closing it from its frame goes through the owner's
// close_popup like every other way out, so the owner never holds a window
// that is gone.
class CalendarPopup : public QWidget {
public:
    CalendarPopup(QWidget* parent, std::function<void()> on_close)
        : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                              Qt::CustomizeWindowHint),
          on_close_(std::move(on_close)) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        event->accept();
        if (on_close_) {
            auto on_close = std::move(on_close_);
            on_close_ = nullptr;
            on_close();
        }
    }

private:
    std::function<void()> on_close_;
};

// White day buttons with a thin border; the field's own date and the focused
// day are framed in blue.
QString popup_style() {
    return QStringLiteral(R"(
QWidget#calendar_popup { background-color: %1; }
QPushButton {
    background-color: %1;
    color: %2;
    border: 1px solid %3;
    border-radius: 3px;
    padding: 4px 0px;
}
QPushButton:hover { background-color: %4; }
QPushButton:pressed { background-color: %5; }
QPushButton:focus, QPushButton[field_date="true"] {
    border: 2px solid %6;
    background-color: %5;
}
QLabel#weekday { color: %7; }
)")
        .arg(WHITE, COLORS.value("title"), COLORS.value("border"), COLORS.value("blue_bg"), BLUE_100,
             COLORS.value("blue"), COLORS.value("muted"));
}

// Widths in characters, as the font lays them out.
int char_width(const QWidget* w, int chars) {
    return w->fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('0'))) + 10;
}

}  // namespace

DateEntry::DateEntry(QWidget* parent, const QString& date_format)
    : QFrame(parent), date_format_(date_format.isEmpty() ? "dd/MM/yyyy" : date_format) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    entry_ = new QLineEdit(this);
    entry_->setObjectName("entry");
    layout->addWidget(entry_, 1);

    // The calendar emoji as a picture: as text, every date field of a form
    // had the font engine decode the emoji's glyph again at each layout.
    // It stays in colour when the field is disabled, as the text did.
    calendar_button_ = new QPushButton(this);
    calendar_button_->setObjectName("calendar_button");
    const QPixmap calendar = emoji_pixmap(QStringLiteral("📅"), calendar_button_->font());
    QIcon calendar_icon(calendar);
    calendar_icon.addPixmap(calendar, QIcon::Disabled);
    calendar_button_->setIcon(calendar_icon);
    calendar_button_->setIconSize(calendar.deviceIndependentSize().toSize());
    calendar_button_->setFocusPolicy(Qt::NoFocus);  // tabbing through a form skips it
    calendar_button_->setFixedWidth(char_width(calendar_button_, 3));
    calendar_button_->setCursor(Qt::PointingHandCursor);
    layout->addWidget(calendar_button_);

    setFocusProxy(entry_);
    connect(entry_, &QLineEdit::textChanged, this, &DateEntry::textChanged);
    connect(entry_, &QLineEdit::editingFinished, this, &DateEntry::editingFinished);
    connect(calendar_button_, &QPushButton::clicked, this, &DateEntry::open_calendar);

    const QDate today = clock_today();
    display_year_ = today.year();
    display_month_ = today.month();
}

QString DateEntry::text() const { return entry_->text(); }
void DateEntry::setText(const QString& text) { entry_->setText(text); }
void DateEntry::clear() { entry_->clear(); }

void DateEntry::set_width_chars(int chars) {
    const QMargins m = entry_->textMargins();
    entry_->setFixedWidth(entry_->fontMetrics().averageCharWidth() * chars + m.left() + m.right() + 14);
}

const QStringList& DateEntry::month_names() {
    static const QStringList names = {"Ιανουάριος", "Φεβρουάριος", "Μάρτιος",   "Απρίλιος",
                                      "Μάιος",      "Ιούνιος",     "Ιούλιος",   "Αύγουστος",
                                      "Σεπτέμβριος", "Οκτώβριος",  "Νοέμβριος", "Δεκέμβριος"};
    return names;
}

QString DateEntry::weekday_caption(int day) {
    // The first two letters of the day's whole name in the interface
    // language, accents dropped: "Δε" ... "Κυ" in Greek, "Mo" ... "Su" in
    // English. The whole names are what the translation table holds; a
    // two-letter key would also match inside every longer text.
    static const char* const full_names[] = {"Δευτέρα",   "Τρίτη",   "Τετάρτη", "Πέμπτη",
                                             "Παρασκευή", "Σάββατο", "Κυριακή"};
    if (day < 0 || day > 6) return QString();
    QString name = tr_text(full_names[day]).normalized(QString::NormalizationForm_D);
    name.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return name.left(2);
}

QDate DateEntry::parse_field_date(const QString& text, const QString& date_format) {
    return parse_typed_date(text, date_format);
}

QDate DateEntry::selected_or_today() const {
    const QDate date = parse_field_date(entry_->text(), date_format_);
    return date.isValid() ? date : clock_today();
}

void DateEntry::open_calendar() {
    if (popup_) {
        popup_->raise();
        popup_->activateWindow();
        return;
    }
    const QDate field_date = selected_or_today();
    display_year_ = field_date.year();
    display_month_ = field_date.month();

    auto* popup = new CalendarPopup(window(), [this] { close_popup(); });
    popup->setObjectName("calendar_popup");
    popup->setAttribute(Qt::WA_DeleteOnClose, false);
    popup->setWindowTitle(tr_text("Επιλογή ημερομηνίας"));
    popup->setStyleSheet(popup_style());
    // The rest of the application takes no input while the calendar is open.
    popup->setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // not resizable
    popup_ = popup;

    draw_calendar();
    popup->adjustSize();
    popup->move(mapToGlobal(QPoint(0, height() + 2)));
    popup->show();
    popup->raise();
    popup->activateWindow();
    // Focus by force: the field's day when it is on show, else the window.
    if (auto* day = popup->findChild<QPushButton*>(QString("day_%1").arg(field_date.day()));
        day && day->property("field_date").toBool())
        day->setFocus(Qt::PopupFocusReason);
    else
        popup->setFocus(Qt::PopupFocusReason);
}

void DateEntry::close_popup() {
    QWidget* popup = popup_;
    popup_ = nullptr;
    calendar_frame_ = nullptr;
    if (!popup) return;
    popup->hide();  // releases the modal hold at once
    popup->deleteLater();
}

void DateEntry::change_month(int offset) {
    // A running month count splits back by floor division, so January - 1
    // is December of the year before and +-12 keeps the month.
    const int count = display_year_ * 12 + (display_month_ - 1) + offset;
    const int year = count >= 0 ? count / 12 : -((-count + 11) / 12);
    const int month = count - year * 12 + 1;
    if (year < 1 || year > 9999) return;  // the calendar stops at the ends of QDate's everyday range
    display_year_ = year;
    display_month_ = month;
    if (popup_) draw_calendar();
}

void DateEntry::draw_calendar() {
    if (!popup_) return;
    if (calendar_frame_) {
        // The button that asked for this redraw may be on the old frame:
        // hide it now, delete it once its click has finished.
        calendar_frame_->hide();
        calendar_frame_->deleteLater();
    }
    auto* frame = new QWidget(popup_);
    frame->setObjectName("calendar_frame");
    calendar_frame_ = frame;
    popup_->layout()->addWidget(frame);

    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);

    // Row 0: navigation and the month's name.
    auto* header = new QWidget(frame);
    header->setObjectName("calendar_header");
    auto* header_layout = new QHBoxLayout(header);
    header_layout->setContentsMargins(0, 0, 0, 0);
    header_layout->setSpacing(0);
    auto nav_button = [&](const QString& text, const char* name, int offset) {
        auto* button = new QPushButton(text, header);
        button->setObjectName(name);
        button->setFixedWidth(char_width(button, 3));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, offset] { change_month(offset); });
        return button;
    };
    header_layout->addWidget(nav_button(QStringLiteral("≪"), "previous_year", -12));
    header_layout->addSpacing(2);
    header_layout->addWidget(nav_button(QStringLiteral("◀"), "previous_month", -1));
    auto* title = new QLabel(
        tr_text(QString("%1 %2").arg(month_names().at(display_month_ - 1)).arg(display_year_)), header);
    title->setObjectName("month_label");
    title->setAlignment(Qt::AlignCenter);
    title->setFont(page_font(10, true));
    title->setContentsMargins(10, 0, 10, 0);
    header_layout->addWidget(title, 1);
    header_layout->addWidget(nav_button(QStringLiteral("▶"), "next_month", 1));
    header_layout->addSpacing(2);
    header_layout->addWidget(nav_button(QStringLiteral("≫"), "next_year", 12));
    grid->addWidget(header, 0, 0, 1, 7);
    grid->setRowMinimumHeight(0, header->sizeHint().height() + 6);
    grid->setAlignment(header, Qt::AlignTop);

    // Row 1: weekdays, Monday first in every language.
    const int cell_width = char_width(frame, 4);
    for (int d = 0; d < 7; ++d) {
        auto* label = new QLabel(weekday_caption(d), frame);
        label->setObjectName("weekday");
        label->setAlignment(Qt::AlignCenter);
        label->setFixedWidth(cell_width);
        label->setContentsMargins(0, 0, 0, 2);
        grid->addWidget(label, 1, d);
    }

    // Week rows: Monday to Sunday, blanks before the 1st and after the end.
    const QDate first(display_year_, display_month_, 1);
    const QDate today = clock_today();
    const QDate field_date = selected_or_today();
    const int lead = first.dayOfWeek() - 1;
    const int days = first.daysInMonth();
    const int weeks = (lead + days + 6) / 7;
    for (int cell = 0; cell < weeks * 7; ++cell) {
        const int row = 2 + cell / 7;
        const int column = cell % 7;
        const int day = cell - lead + 1;
        if (day < 1 || day > days) {
            auto* blank = new QLabel(frame);
            blank->setFixedWidth(cell_width);
            grid->addWidget(blank, row, column);
            continue;
        }
        const QDate date(display_year_, display_month_, day);
        const QString text = date == today ? QStringLiteral("•%1").arg(day) : QString::number(day);
        auto* button = new QPushButton(text, frame);
        button->setObjectName(QString("day_%1").arg(day));
        button->setFixedWidth(cell_width);
        button->setAutoDefault(false);
        button->setProperty("today", date == today);
        button->setProperty("field_date", date == field_date);
        connect(button, &QPushButton::clicked, this, [this, date] { choose_date(date); });
        grid->addWidget(button, row, column);
        if (date == field_date) button->setFocus(Qt::OtherFocusReason);
    }

    // Below the weeks: today, across the whole width.
    auto* today_button = new QPushButton(tr_text("Σήμερα"), frame);
    today_button->setObjectName("today_button");
    today_button->setAutoDefault(false);
    connect(today_button, &QPushButton::clicked, this, [this] { choose_date(clock_today()); });
    const int today_row = 2 + weeks;
    grid->setRowMinimumHeight(today_row, today_button->sizeHint().height() + 6);
    grid->addWidget(today_button, today_row, 0, 1, 7, Qt::AlignBottom);
}

void DateEntry::choose_date(const QDate& date) {
    entry_->setText(date.toString(date_format_));
    entry_->setCursorPosition(entry_->text().size());
    close_popup();
    entry_->setFocus(Qt::OtherFocusReason);
    emit date_chosen(date);
}
