#pragma once
// Building blocks of the overview pages (dashboard, reminders), made of the
// page look's cards, labels and buttons: figure cards with an accent bar,
// section cards with a title and subtitle, quick-action cards, columns that
// keep inside a table's width, and the page's scrolling frame. Colours are
// keys of COLORS; Greek texts pass through tr_text here.
#include <QList>
#include <QString>
#include <functional>

class QAbstractScrollArea;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// A figure card: accent bar down the left, the title (9, muted), the value
// (`value_size` bold, title colour) and a wrapped description (8, muted).
// The value label is named "card_value" and the description "card_description".
//
// The building blocks take the widget they are built into as `parent`: each
// widget is then made inside its final place, so the style sheets are
// applied to it once, not again with every container it is moved into.
QFrame* create_dashboard_card(const QString& greek_title, const QString& value, const QString& description,
                              const QString& accent_key, int value_size = 21, int value_gap_above = 5,
                              QWidget* parent = nullptr);

struct SectionCard {
    QFrame* card = nullptr;
    QVBoxLayout* body = nullptr;  // under the header, no margins of its own
};
// A card with a header: title (12 bold) and an optional subtitle (8, muted).
SectionCard create_section_card(const QString& greek_title, const QString& greek_subtitle = QString(),
                                QWidget* parent = nullptr);

// A quick-action card: title (10 bold), description (8, muted, wrapped at
// 250) and a blue button that runs `action`.
QFrame* create_quick_action(const QString& title, const QString& greek_description, const QString& greek_button,
                            const std::function<void()>& action, QWidget* parent = nullptr);

// Keeps a table's columns inside its width: while the view is narrower
// than the sum of `widths`, the wide text columns (over 100 pixels) give up
// the difference in proportion to their extra width, and only when that is
// not enough do all columns shrink (never below 40 pixels); so no column is
// cut off at the right on a small screen. With room to spare the widths
// stand as given and stretch.
QList<int> shared_widths(const QList<int>& widths, int room);
// `set_column` is the table's own column set-up.
void keep_columns_in_view(QAbstractScrollArea* table, const QList<int>& widths,
                          const std::function<void(int column, int width)>& set_column);

struct OverviewPage {
    QScrollArea* scroll = nullptr;
    QWidget* content = nullptr;
    QVBoxLayout* layout = nullptr;  // the page's rows, top to bottom
};
// Empties nothing: puts a vertically scrolling page into the (emptied) page
// area; the content always spans the full width.
OverviewPage create_overview_page(QWidget* content_area, const QString& object_name);
