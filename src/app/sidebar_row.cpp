/*
 * Builds a clickable sidebar row from an icon label and a text label, and restyles it as its state
 * changes. The constructor, set_active and the pointer handlers hand colours and weight to paint,
 * which keeps the last look and rebuilds the style sheet when something differs. While active_ is
 * set, the enter and leave handlers do not repaint the row. A left-button release inside the row
 * runs the stored command, if there is one.
 */
#include "app/sidebar_row.h"

#include "core/colors.h"
#include "core/fonts.h"
#include "core/widgets/emoji_pixmap.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

SidebarRow::SidebarRow(const QString& icon, const QString& caption, std::function<void()> command,
                       const QString& text_color, int font_size, QWidget* parent)
    : QFrame(parent), caption_(caption), command_(std::move(command)), text_color_(text_color),
      font_size_(font_size) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    icon_label_ = new QLabel(this);
    // paint's style sheet selects the two labels by these object names, so a rename must be made
    // there too.
    icon_label_->setObjectName("sidebar_icon");
    set_icon(icon);
    // Without an icon a 10-pixel strip remains as the caption's left margin. The width is settled
    // here; set_icon does not change it.
    icon_label_->setFixedWidth(icon.isEmpty() ? 10 : 46);
    icon_label_->setAlignment(Qt::AlignCenter);
    text_label_ = new QLabel(caption, this);
    text_label_->setObjectName("sidebar_text");
    text_label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(icon_label_);
    layout->addWidget(text_label_, 1);
    // Clicks on either label reach the frame.
    icon_label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    text_label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    paint(COLORS.value("sidebar"), text_color_, false);
}

void SidebarRow::set_caption(const QString& caption) {
    caption_ = caption;
    text_label_->setText(caption);
}

void SidebarRow::set_icon(const QString& icon) {
    icon_ = icon;
    // The emoji as a picture in the icon's font (15 pt, as its style sheet
    // says): the row restyles on every page change, and an emoji laid out as
    // text again each time was most of what that cost.
    if (icon.isEmpty())
        icon_label_->clear();
    else
        icon_label_->setPixmap(emoji_pixmap(icon, page_font(ICON_POINT_SIZE)));
}

void SidebarRow::set_active(bool active) {
    active_ = active;
    if (active)
        paint(COLORS.value("sidebar_active"), WHITE, true);
    else
        paint(COLORS.value("sidebar"), text_color_, false);
}

void SidebarRow::paint(const QString& background, const QString& foreground, bool bold) {
    // Every row hears of each page change; only the two that change restyle.
    if (styled_ && background == background_ && foreground == foreground_ && bold == bold_) return;
    styled_ = true;
    background_ = background;
    foreground_ = foreground;
    bold_ = bold;
    // Each single arg() fills the lowest-numbered marker left, wherever it stands in the text. The
    // first call takes %1 and %2, then size, weight, family and icon size take %3 to %6, so the
    // calls must keep this order.
    setStyleSheet(QStringLiteral("SidebarRow { background: %1; border: none; }"
                                 "QLabel { background: %1; color: %2; font-family: '%5'; }"
                                 "QLabel#sidebar_icon { font-size: %6pt; padding: 9px 8px 9px 10px; }"
                                 "QLabel#sidebar_text { font-size: %3pt; font-weight: %4; padding: 9px 0px; }")
                      .arg(background, foreground)
                      .arg(font_size_)
                      .arg(bold ? "bold" : "normal")
                      .arg(font_family_name(FontFamily::Page))
                      .arg(ICON_POINT_SIZE));
}

void SidebarRow::enterEvent(QEnterEvent* event) {
    if (!active_) paint(COLORS.value("sidebar_hover"), foreground_, false);
    QFrame::enterEvent(event);
}

void SidebarRow::leaveEvent(QEvent* event) {
    if (!active_) paint(COLORS.value("sidebar"), text_color_, false);
    QFrame::leaveEvent(event);
}

void SidebarRow::mouseReleaseEvent(QMouseEvent* event) {
    // Qt also delivers the release when the pointer was dragged off with the button held; the
    // position check lets the user cancel a click that way. An empty command_ would throw if
    // called.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && command_)
        command_();
    QFrame::mouseReleaseEvent(event);
}
