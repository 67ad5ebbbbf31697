#include "app/freedesktop_notification.h"

#if defined(ZELVANOR_HAVE_DBUS)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

ShellResult post_freedesktop_notification(const QDBusConnection& bus, const QString& title, const QString& body) {
    if (!bus.isConnected()) return ShellResult::failure(QStringLiteral("There is no desktop session bus."));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(FREEDESKTOP_NOTIFICATIONS_SERVICE), QString::fromLatin1(FREEDESKTOP_NOTIFICATIONS_PATH),
        QString::fromLatin1(FREEDESKTOP_NOTIFICATIONS_SERVICE), QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the server's default)
    call << QStringLiteral("Zelvanor") << 0u << QString() << title << body << QStringList() << QVariantMap() << -1;
    // No reply is wanted: send() queues the call and returns, whatever the
    // service does with it (or whether one is running at all).
    call.setAutoStartService(false);
    if (!bus.send(call)) return ShellResult::failure(QStringLiteral("The notification could not be posted."));
    return ShellResult::success();
}

ShellResult post_freedesktop_notification(const QString& title, const QString& body) {
    return post_freedesktop_notification(QDBusConnection::sessionBus(), title, body);
}
#else
ShellResult post_freedesktop_notification(const QString&, const QString&) {
    return ShellResult::failure(QStringLiteral("This system has no desktop notifications."));
}
#endif
