#pragma once
// An on/off switch in the sliding style: a pill-shaped track with a white
// knob, blue when on. It holds a boolean; a click flips it and then runs the
// command, while a change made by the program (set()) only redraws.
#include "core/colors.h"

#include <QColor>
#include <QWidget>
#include <functional>

class ToggleSwitch : public QWidget {
    Q_OBJECT
public:
    static inline const QColor ON_COLOR{COLORS.value("blue")};
    static inline const QColor OFF_COLOR{SLATE_300};

    explicit ToggleSwitch(QWidget* parent = nullptr, bool value = false,
                          std::function<void()> command = {}, const QColor& on_color = ON_COLOR,
                          const QColor& off_color = OFF_COLOR, int width = 44, int height = 24);

    bool get() const { return value_; }
    bool isChecked() const { return value_; }
    // Sets the state from the program: redraws, never runs the command.
    void set(bool value);
    void setChecked(bool value) { set(value); }
    void set_command(std::function<void()> command) { command_ = std::move(command); }

    // Where the knob's left edge is for a state (2 off; width - (height - 4) - 2 on).
    int knob_left(bool on) const;

    QSize sizeHint() const override { return QSize(width_, height_); }
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // Every change of the state, by a click or by set().
    void value_changed(bool value);
    // A click flipped the state (after the command has run).
    void toggled_by_user(bool value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool value_;
    std::function<void()> command_;
    QColor on_color_;
    QColor off_color_;
    int width_;
    int height_;
};
