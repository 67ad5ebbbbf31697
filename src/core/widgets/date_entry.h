#pragma once
// The one date field of the program: a text entry the user may type into,
// with a calendar button beside it that opens a month calendar to pick a
// day. The text is kept as typed (the page that reads it validates it); a
// chosen day is written as DD/MM/YYYY.
//
// It offers the line-edit calls the pages use (text, setText, clear, ...),
// so a page fills and reads it exactly like a QLineEdit.
#include <QDate>
#include <QFrame>
#include <QPointer>
#include <QString>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

class DateEntry : public QFrame {
    Q_OBJECT
public:
    // date_format is a Qt date format; the default writes 07/03/2026.
    explicit DateEntry(QWidget* parent = nullptr, const QString& date_format = "dd/MM/yyyy");

    QLineEdit* entry() const { return entry_; }
    QPushButton* calendar_button() const { return calendar_button_; }
    QString date_format() const { return date_format_; }

    // The field's text, as typed, and the usual ways of changing it.
    QString text() const;
    QString get() const { return text(); }
    void setText(const QString& text);
    void clear();
    void set_width_chars(int chars);  // entry width in characters (pages use 13 and 15)

    // The date the field holds, read in the field's own form, then
    // YYYY-MM-DD, then DD-MM-YYYY; today when none fits. Never changes the text.
    QDate selected_or_today() const;
    // The same reading for any text (invalid QDate when nothing fits).
    static QDate parse_field_date(const QString& text, const QString& date_format = "dd/MM/yyyy");

    // Opens the calendar, or raises it when it is already open.
    void open_calendar();
    void close_popup();
    QWidget* popup() const { return popup_; }

    // The month the calendar shows.
    int display_year() const { return display_year_; }
    int display_month() const { return display_month_; }
    // Moves the shown month by offset months (-12, -1, +1, +12) and redraws.
    void change_month(int offset);

    // The Greek captions, translated at display.
    static const QStringList& month_names();    // January first
    // The caption shown for a weekday (0 = Monday) in the interface language.
    static QString weekday_caption(int day);

signals:
    void textChanged(const QString& text);
    void editingFinished();
    // A day was chosen in the calendar (the field now holds it).
    void date_chosen(const QDate& date);

private:
    void draw_calendar();
    void choose_date(const QDate& date);

    QString date_format_;
    QLineEdit* entry_ = nullptr;
    QPushButton* calendar_button_ = nullptr;
    QPointer<QWidget> popup_;
    QWidget* calendar_frame_ = nullptr;  // inside popup_, rebuilt at every draw
    int display_year_ = 0;
    int display_month_ = 0;
};
