#pragma once
// The start-up toast on Windows. Windows shows a toast only for an
// application id that a Start-menu shortcut carries, so the shortcut is
// created on first use; where that is impossible (a locked-down profile) or
// the toast is refused, the notice goes to a tray-icon balloon instead.
#include "app/desktop_services.h"

#include <QString>

#ifdef Q_OS_WIN
ShellResult post_windows_notification(const QString& title, const QString& body);
#endif
