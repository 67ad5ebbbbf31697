#pragma once
// Finding interface texts that would show Greek letters in the English
// interface.
#include "core/translation.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

inline bool has_greek_letters(const QString& text) {
    static const QRegularExpression greek(QStringLiteral("[\\x{0370}-\\x{03FF}\\x{1F00}-\\x{1FFF}]"));
    return text.contains(greek);
}

// Texts of the labels, buttons, drop-down items and table headings under
// `root` that hold Greek letters; `skip` lists object names of widgets
// whose items are the user's own data.
inline QStringList greek_interface_texts(const QWidget* root, const QStringList& skip = {}) {
    QStringList found;
    for (const QLabel* label : root->findChildren<QLabel*>())
        if (label->isVisibleTo(root) && has_greek_letters(label->text())) found << label->text();
    for (const QAbstractButton* button : root->findChildren<QAbstractButton*>())
        if (has_greek_letters(button->text())) found << button->text();
    for (const QComboBox* combo : root->findChildren<QComboBox*>()) {
        if (skip.contains(combo->objectName())) continue;
        for (int i = 0; i < combo->count(); ++i)
            if (has_greek_letters(combo->itemText(i))) found << combo->itemText(i);
    }
    for (const QHeaderView* header : root->findChildren<QHeaderView*>()) {
        if (!header->model() || header->orientation() != Qt::Horizontal) continue;
        for (int i = 0; i < header->count(); ++i) {
            // Headings are Greek source texts, translated as they are drawn.
            const QString text = tr_text(header->model()->headerData(i, Qt::Horizontal).toString());
            if (has_greek_letters(text)) found << text;
        }
    }
    return found;
}
