/*
 * Draws a pill with a round knob and flips a boolean when the left button is released over it.
 * Clicks and program changes both pass through set(), which repaints and emits value_changed only
 * if the state differs.
 */
#include "core/widgets/toggle_switch.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

// A height under 6 is raised to 6, which still leaves a knob 2 px across.
ToggleSwitch::ToggleSwitch(QWidget* parent, bool value, std::function<void()> command,
                           const QColor& on_color, const QColor& off_color, int width, int height)
    : QWidget(parent),
      value_(value),
      command_(std::move(command)),
      on_color_(on_color),
      off_color_(off_color),
      width_(qMax(width, height)),
      height_(qMax(height, 6)) {
    setFixedSize(width_, height_);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void ToggleSwitch::set(bool value) {
    if (value == value_) return;
    value_ = value;
    update();
    emit value_changed(value_);
}

// At the default 44 by 24 the knob is 20 wide, so "on" gives 22 and leaves the same 2 px gap on
// the right.
int ToggleSwitch::knob_left(bool on) const { return on ? width_ - (height_ - 4) - 2 : 2; }

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The track: a circle of the full height at each end joined by a
    // rectangle between their centres, i.e. a fully rounded pill.
    const QColor track = value_ ? on_color_ : off_color_;
    QPainterPath pill;
    pill.addRoundedRect(QRectF(0, 0, width_, height_), height_ / 2.0, height_ / 2.0);
    painter.fillPath(pill, track);
    // The knob: white, diameter height - 4, 2 px from the top.
    const int knob = height_ - 4;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(knob_left(value_), 2, knob, knob));
}

// Accepting the press keeps it from passing to the parent and makes this widget receive the
// matching release.
void ToggleSwitch::mousePressEvent(QMouseEvent* event) { event->accept(); }

void ToggleSwitch::mouseReleaseEvent(QMouseEvent* event) {
    // Dragging off the switch before letting go cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    set(!value_);
    // The state has already changed here, so a command that calls get() sees the new value.
    if (command_) command_();
    emit toggled_by_user(value_);
}
