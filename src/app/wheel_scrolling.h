#pragma once
// The mouse wheel scrolls the area under the pointer, whatever holds the
// keyboard focus: one step per wheel event, nothing at all when the area's
// content fits. A wheel over a widget that does not scroll (a form field, a
// chart) scrolls the nearest enclosing scroll area instead, and an entry or
// drop-down inside a scrolling page no longer changes its value by accident.
class QApplication;
class QWidget;
class QAbstractScrollArea;

// Installs the handler for every window of the application, dialogs
// included. Calling it again does nothing.
void install_smart_mousewheel(QApplication& app);

// The scroll area that a wheel event over `widget` moves, or nullptr when
// there is none (the wheel is then left to the widget itself).
QAbstractScrollArea* wheel_scroll_target(QWidget* widget);
