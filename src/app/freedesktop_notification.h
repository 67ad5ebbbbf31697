#pragma once
// Desktop notifications on Linux desktops, through the freedesktop
// notification service on the session bus. Used by the desktop-services
// layer; pages post through post_desktop_notification().
#include "app/desktop_services.h"

#include <QString>

class QDBusConnection;

// Sends the Notify call (sender "Zelvanor", title, body) and returns at once:
// the reply is never waited for, so a missing or slow notification service
// cannot hold up the window. Fails only when there is no bus to send on or
// the call cannot be queued; a service that does not answer is ignored.
ShellResult post_freedesktop_notification(const QString& title, const QString& body);
// The same on a given bus connection (tests bring a private bus).
ShellResult post_freedesktop_notification(const QDBusConnection& bus, const QString& title, const QString& body);

inline constexpr const char* FREEDESKTOP_NOTIFICATIONS_SERVICE = "org.freedesktop.Notifications";
inline constexpr const char* FREEDESKTOP_NOTIFICATIONS_PATH = "/org/freedesktop/Notifications";
