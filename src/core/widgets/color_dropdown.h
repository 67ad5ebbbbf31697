#pragma once
// A read-only drop-down list whose entries each have their own text colour
// (the payment calendar shows each contract in its colour). It speaks the
// part of QComboBox that the pages use, including the activated /
// textActivated signals, so a page connects to it as to a plain drop-down.
#include "core/colors.h"
#include "core/fonts.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QList>
#include <QListWidget>
#include <QPointer>
#include <QStringList>

class QLabel;

class ColorDropdown : public QFrame {
    Q_OBJECT
public:
    static constexpr int ENTRY_HEIGHT = 24;
    static constexpr int MAX_LIST_HEIGHT = 240;
    static inline const QColor DEFAULT_ENTRY_COLOR{COLORS.value("title")};

    explicit ColorDropdown(QWidget* parent = nullptr, const QFont& font = page_font(10));

    // The shown text (empty when nothing is chosen).
    QString get() const { return shown_text_; }
    QString currentText() const { return shown_text_; }
    int currentIndex() const { return values_.indexOf(shown_text_); }
    // Shows a text, translated like every text given to a widget.
    void set(const QString& text);
    void setCurrentText(const QString& text) { set(text); }

    // Replaces the entries, each translated. A shown text that is not among
    // the new entries is cleared.
    void set_values(const QStringList& values);
    QStringList values() const { return values_; }
    int count() const { return values_.size(); }
    // Text colours by position; entries beyond the list use DEFAULT_ENTRY_COLOR.
    void set_colors(const QList<QColor>& colors);
    QList<QColor> colors() const { return colors_; }
    QColor entry_color(int index) const;

    // The list window: opens (when there are entries) or closes.
    void open_list();
    void close_list();
    void toggle_list();
    bool is_open() const { return !popup_.isNull() && popup_->isVisible(); }
    QWidget* popup() const { return popup_; }
    QListWidget* list() const { return list_; }
    // The list's height for n entries: 24 per entry + 4, at most 240.
    static int list_height(int entries);

signals:
    // Raised after the user chooses an entry, as QComboBox does.
    void activated(int index);
    void textActivated(const QString& text);
    // Any change of the shown text, by the user or by the program.
    void currentTextChanged(const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show_text(const QString& text);
    void choose(int row);

    QStringList values_;
    QList<QColor> colors_;
    QString shown_text_;
    QFont font_;
    QLabel* text_label_ = nullptr;
    QLabel* arrow_label_ = nullptr;
    QPointer<QFrame> popup_;
    QPointer<QListWidget> list_;
};
