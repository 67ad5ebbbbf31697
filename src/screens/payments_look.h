#pragma once
// The look shared by the payments page and its dialogs: Segoe UI texts,
// flat coloured buttons and the contract choice texts as shown.
#include <QFont>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

inline const QString PAYMENTS_TEAL = QStringLiteral("#0d9488");
inline const QString PAYMENTS_TEAL_DARK = QStringLiteral("#0f766e");

QFont payments_font(int point_size, bool bold = false);
// A label with a Greek text (translated), its font and colour.
QLabel* payments_label(const QString& greek_text, int point_size, bool bold, const QString& color);
// A flat button with its colours; the Greek text is translated.
QPushButton* payments_button(const QString& greek_text, const QString& background, const QString& pressed,
                             const QString& foreground, int point_size, bool bold);
void set_payments_button_colors(QPushButton* button, const QString& background, const QString& pressed,
                                const QString& foreground, int point_size, bool bold);
// A contract choice text as the drop-downs show it: the status label
// translated, the property and tenant exactly as typed.
QString payments_choice_shown_text(const QString& choice_text);
// The choice text marked for translation around the typed part (for
// widgets that translate their entries themselves).
QString payments_choice_marked_text(const QString& choice_text);
// Gives the window that size and centres it on its screen (never off the
// top-left corner).
void center_window(QWidget* window, int width, int height);
