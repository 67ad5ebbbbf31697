#include "screens/payments_look.h"

#include "core/translation.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

QFont payments_font(int point_size, bool bold) {
    QFont font("Segoe UI", point_size);
    font.setBold(bold);
    return font;
}

QLabel* payments_label(const QString& greek_text, int point_size, bool bold, const QString& color) {
    auto* label = new QLabel(tr_text(greek_text));
    label->setFont(payments_font(point_size, bold));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color));
    return label;
}

QPushButton* payments_button(const QString& greek_text, const QString& background, const QString& pressed,
                             const QString& foreground, int point_size, bool bold) {
    auto* button = new QPushButton(tr_text(greek_text));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    set_payments_button_colors(button, background, pressed, foreground, point_size, bold);
    return button;
}

void set_payments_button_colors(QPushButton* button, const QString& background, const QString& pressed,
                                const QString& foreground, int point_size, bool bold) {
    button->setFont(payments_font(point_size, bold));
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; border: none; "
                                         "padding: 7px 14px; }"
                                         "QPushButton:pressed { background-color: %3; }")
                              .arg(background, foreground, pressed));
}

QString payments_choice_marked_text(const QString& choice_text) {
    // "[Τρέχον] #12 | A1 - Οδός Ερμού 10 | Μαρία Παππά": the part from the
    // first " | " on is typed data.
    const qsizetype split = choice_text.indexOf(QStringLiteral(" | "));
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
    window->move(std::max(0, (area.width() - width) / 2), std::max(0, (area.height() - height) / 2));
}
