#include "app/wheel_scrolling.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

class SmartMouseWheel : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel || !watched->isWidgetType()) return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        // A sideways wheel or tilt stays with the widget's own handling.
        if (delta.y() == 0) return false;
        // Qt delivers a wheel event first to the deepest widget under the
        // pointer; the filter sees that delivery before any propagation.
        QAbstractScrollArea* target = wheel_scroll_target(static_cast<QWidget*>(watched));
        if (!target) return false;
        QScrollBar* bar = target->verticalScrollBar();
        // Content that fits gives a range of 0: consume without moving, so
        // the page around it stays put as well.
        if (bar && bar->maximum() > bar->minimum())
            bar->triggerAction(delta.y() > 0 ? QAbstractSlider::SliderSingleStepSub
                                             : QAbstractSlider::SliderSingleStepAdd);
        return true;
    }
};

QPointer<SmartMouseWheel>& installed_handler() {
    static QPointer<SmartMouseWheel> handler;
    return handler;
}

}  // namespace

QAbstractScrollArea* wheel_scroll_target(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w);
        // A table's heading is an item view of its own; the table above it
        // is what scrolls. An area whose vertical scroll bar is switched off
        // (a chart or drawing view) has no vertical scroll to give and is
        // passed over, like any plain widget.
        if (area && !qobject_cast<QHeaderView*>(area) &&
            area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            return area;
        // Never reach through a dialog into the window behind it.
        if (w->isWindow()) break;
    }
    return nullptr;
}

void install_smart_mousewheel(QApplication& app) {
    if (installed_handler()) return;
    auto* handler = new SmartMouseWheel(&app);
    app.installEventFilter(handler);
    installed_handler() = handler;
}
