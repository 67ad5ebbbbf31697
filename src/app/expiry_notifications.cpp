#include "app/expiry_notifications.h"

#include "app/desktop_services.h"
#include "app/dialogs.h"
#include "core/expiry_notices.h"
#include "core/translation.h"
#include "languages/language.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

void show_startup_expiry_notifications(QWidget* parent) {
    std::optional<ExpiryNotice> notice;
    try {
        notice = run_expiry_check(get_language());
    } catch (const std::exception&) {
        // Not recorded for the day: the next start-up tries again.
        return;
    }
    if (!notice) return;
    // The texts are composed in the interface language already and hold
    // names as typed, so the box shows them untouched.
    const QString title = keep_as_typed(notice->title);
    const QString message = keep_as_typed(notice->message);
    QPointer<QWidget> owner(parent);
    QObject* context = parent ? static_cast<QObject*>(parent) : QCoreApplication::instance();
    QTimer::singleShot(EXPIRY_WARNING_DELAY_MS, context, [owner, title, message] {
        show_warning(owner.data(), title, message);
    });
    post_desktop_notification(notice->title, notice->notification_body);  // failures are ignored
}
