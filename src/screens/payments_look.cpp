/*
 * Splits a contract choice text at its first " | " so that only the part in front is translated,
 * and sizes and places a dialog window on its screen.
 */
#include "screens/payments_look.h"

#include "core/translation.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QString payments_choice_marked_text(const QString& choice_text) {
    // "[Τρέχον] #12 | A1 - Οδός Ερμού 10 | Μαρία Παππά": the part from the
    // first " | " on is typed data.
    const qsizetype split = choice_text.indexOf(QStringLiteral(" | "));
    // A text without the separator holds no typed part, so it goes back unmarked and is translated
    // whole.
    if (split < 0) return choice_text;
    return choice_text.left(split) + keep_as_typed(choice_text.mid(split));
}

QString payments_choice_shown_text(const QString& choice_text) {
    return tr_text(payments_choice_marked_text(choice_text));
}

void center_window(QWidget* window, int width, int height) {
    window->resize(width, height);
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    // A window larger than the screen would get a negative offset: 1500 wide on 1366 gives -67,
    // raised to 0.
    window->move(std::max(0, (area.width() - width) / 2), std::max(0, (area.height() - height) / 2));
}
