#pragma once
// The notice of expiring contracts and energy certificates shown shortly
// after start-up, at most once a day (core/expiry_notices.h decides what to
// say): a warning box owned by the main window and a desktop notification.
#include <functional>

class QWidget;

inline constexpr int EXPIRY_WARNING_DELAY_MS = 500;

// Runs the check. The desktop notification is posted at once; the warning
// box follows 500 ms later. Nothing here waits for the desktop, and a
// database error leaves the day unrecorded without a message, so the check
// runs again at the next start-up.
void show_startup_expiry_notifications(QWidget* parent);
