#include "core/widgets/color_dropdown.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "core/translation.h"

namespace {

// The list window. A Qt popup closes itself on a click elsewhere, on Escape
// and when the application loses the focus. A click on the drop-down itself
// only closes it: the same click must not open the list again.
class ColorListPopup : public QFrame {
public:
    ColorListPopup(ColorDropdown* owner) : QFrame(owner, Qt::Popup | Qt::FramelessWindowHint), owner_(owner) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        const QPoint global = event->globalPosition().toPoint();
        if (!rect().contains(mapFromGlobal(global)) &&
            owner_->rect().contains(owner_->mapFromGlobal(global)))
            setAttribute(Qt::WA_NoMouseReplay);
        QFrame::mousePressEvent(event);
    }

private:
    ColorDropdown* owner_;
};

}  // namespace

ColorDropdown::ColorDropdown(QWidget* parent, const QFont& font) : QFrame(parent), font_(font) {
    setStyleSheet(QStringLiteral("ColorDropdown { background-color: %1; border: 1px solid %2; }"
                                 "ColorDropdown:focus { border-color: %3; }"
                                 "ColorDropdown > QLabel { background-color: %1; color: %4; border: none; }")
                      .arg(WHITE, SLATE_400, COLORS.value("blue"), COLORS.value("title")));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    text_label_ = new QLabel(this);
    text_label_->setObjectName("shown_text");
    text_label_->setFont(font_);
    text_label_->setContentsMargins(6, 4, 6, 4);
    text_label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    text_label_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Clicks on the labels reach the frame, which opens and closes the list.
    text_label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(text_label_, 1);
    arrow_label_ = new QLabel(QStringLiteral("▾"), this);
    arrow_label_->setObjectName("arrow");
    arrow_label_->setFont(font_);
    arrow_label_->setContentsMargins(6, 0, 6, 0);
    arrow_label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(arrow_label_);
}

void ColorDropdown::show_text(const QString& text) {
    if (text == shown_text_) return;
    shown_text_ = text;
    text_label_->setText(text);
    emit currentTextChanged(text);
}

void ColorDropdown::set(const QString& text) { show_text(tr_text(text)); }

void ColorDropdown::set_values(const QStringList& values) {
    QStringList shown;
    shown.reserve(values.size());
    for (const QString& value : values) shown.append(tr_text(value));
    values_ = shown;
    if (!values_.contains(shown_text_)) show_text(QString());
    // An open list would offer the old entries.
    close_list();
}

void ColorDropdown::set_colors(const QList<QColor>& colors) { colors_ = colors; }

QColor ColorDropdown::entry_color(int index) const {
    const QColor c = index >= 0 && index < colors_.size() ? colors_.at(index) : QColor();
    return c.isValid() ? c : DEFAULT_ENTRY_COLOR;
}

int ColorDropdown::list_height(int entries) {
    return qMin(ENTRY_HEIGHT * qMax(0, entries) + 4, MAX_LIST_HEIGHT);
}

void ColorDropdown::open_list() {
    if (is_open() || values_.isEmpty()) return;

    auto* popup = new ColorListPopup(this);
    popup->setObjectName("color_list_popup");
    popup->setAttribute(Qt::WA_DeleteOnClose, false);
    popup->setStyleSheet(QStringLiteral("QFrame#color_list_popup { background-color: %1; border: 1px solid %2; }"
                                        "QListWidget { border: none; outline: 0; background-color: %1; }")
                             .arg(WHITE, SLATE_400));
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    auto* list = new QListWidget(popup);
    list->setObjectName("color_list");
    list->setFont(font_);
    list->setFrameShape(QFrame::NoFrame);
    list->setFocusPolicy(Qt::StrongFocus);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int i = 0; i < values_.size(); ++i) {
        auto* item = new QListWidgetItem(values_.at(i), list);
        item->setForeground(entry_color(i));
        item->setSizeHint(QSize(0, ENTRY_HEIGHT));
    }
    layout->addWidget(list);

    const int current = values_.indexOf(shown_text_);
    if (current >= 0) {
        list->setCurrentRow(current);
        list->scrollToItem(list->item(current), QAbstractItemView::PositionAtCenter);
    } else {
        list->setCurrentRow(-1);
    }
    // Connected after the shown entry is marked: only the user's own change
    // of the selection chooses. (The current row alone is no choice: the
    // view makes the first entry current when it takes the focus.)
    connect(list, &QListWidget::itemSelectionChanged, this, [this, list] {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        if (!selected.isEmpty()) choose(list->row(selected.first()));
    });
    connect(list, &QListWidget::itemClicked, this,
            [this, list](QListWidgetItem* item) { choose(list->row(item)); });
    list->installEventFilter(this);
    popup->installEventFilter(this);

    popup_ = popup;
    list_ = list;
    popup->setFixedSize(width(), list_height(values_.size()));
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    list->setFocus(Qt::PopupFocusReason);
}

void ColorDropdown::close_list() {
    QFrame* popup = popup_;
    popup_ = nullptr;
    list_ = nullptr;
    if (!popup) return;
    popup->removeEventFilter(this);
    popup->hide();
    popup->deleteLater();
}

void ColorDropdown::toggle_list() {
    if (is_open())
        close_list();
    else
        open_list();
}

void ColorDropdown::choose(int row) {
    if (!popup_ || row < 0 || row >= values_.size()) return;
    const QString text = values_.at(row);
    close_list();
    show_text(text);
    emit activated(row);
    emit textActivated(text);
}

void ColorDropdown::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        toggle_list();
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

// A quick second click closes what the first opened; the double click that
// Qt makes of the pair must not count as a third.
void ColorDropdown::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void ColorDropdown::keyPressEvent(QKeyEvent* event) {
    // The keys that open a drop-down list in the rest of the program.
    const bool alt_down = (event->modifiers() & Qt::AltModifier) &&
                          (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up);
    if (alt_down || event->key() == Qt::Key_Space || event->key() == Qt::Key_F4 ||
        event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        open_list();
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

bool ColorDropdown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const QList<QListWidgetItem*> selected = list_->selectedItems();
            if (!selected.isEmpty()) choose(list_->row(selected.first()));
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            close_list();
            return true;
        }
    }
    // The popup closed itself (a click elsewhere, the application losing
    // the focus): forget it.
    if (watched == popup_ && event->type() == QEvent::Hide) {
        QFrame* popup = popup_;
        popup_ = nullptr;
        list_ = nullptr;
        popup->removeEventFilter(this);
        popup->deleteLater();
        setFocus(Qt::PopupFocusReason);
    }
    return QFrame::eventFilter(watched, event);
}
