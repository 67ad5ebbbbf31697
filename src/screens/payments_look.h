#pragma once
// What the payments page and its dialogs share beyond the page look: the
// contract choice texts as shown, and the placing of a dialog window.
#include <QString>

class QWidget;

// A contract choice text as the drop-downs show it: the status label
// translated, the property and tenant exactly as typed.
QString payments_choice_shown_text(const QString& choice_text);
// The choice text marked for translation around the typed part (for
// widgets that translate their entries themselves).
QString payments_choice_marked_text(const QString& choice_text);
// Gives the window that size and centres it on its screen (never off the
// top-left corner).
void center_window(QWidget* window, int width, int height);

// The warning when a payment to delete is already gone (deleted from the
// grid while the form held it, or from another window).
inline const QString PAYMENT_ALREADY_GONE = QStringLiteral("Η πληρωμή δεν υπάρχει πλέον.");
