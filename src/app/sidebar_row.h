#pragma once
// One row of the sidebar: an icon and a caption on a frame that reacts to
// the pointer. Menu rows open pages (and can be the active row); action rows
// only run their command.
#include <QFrame>
#include <QString>
#include <functional>

class QLabel;

class SidebarRow : public QFrame {
    Q_OBJECT
public:
    SidebarRow(const QString& icon, const QString& caption, std::function<void()> command,
               const QString& text_color, int font_size, QWidget* parent = nullptr);

    void set_caption(const QString& caption);
    QString caption() const { return caption_; }
    void set_icon(const QString& icon);
    QString icon() const { return icon_; }
    // The active row keeps its colour under the pointer.
    void set_active(bool active);
    bool active() const { return active_; }
    QString background() const { return background_; }
    QString foreground() const { return foreground_; }
    QLabel* icon_label() const { return icon_label_; }
    QLabel* text_label() const { return text_label_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paint(const QString& background, const QString& foreground, bool bold);

    static constexpr int ICON_POINT_SIZE = 15;

    QString caption_;
    std::function<void()> command_;
    QString text_color_;
    int font_size_;
    bool active_ = false;
    bool styled_ = false;
    bool bold_ = false;
    QString icon_;
    QString background_;
    QString foreground_;
    QLabel* icon_label_ = nullptr;
    QLabel* text_label_ = nullptr;
};
