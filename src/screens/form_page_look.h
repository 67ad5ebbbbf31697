#pragma once
// The shape of the single-form pages (expenses, receipts): one page that
// scrolls vertically on the grey background, 24 px from the left and right
// edges, with a title, a hint under it, and white cards with a thin border.
// A form card holds captions at the left and inputs at the right. Every font
// is Segoe UI; every Greek text passes through tr_text.
#include <QFont>
#include <QString>

class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

inline constexpr const char* FORM_PAGE_FONT_FAMILY = "Segoe UI";

QFont form_page_font(int point_size, bool bold = false);

struct FormPageFrame {
    QScrollArea* scroll = nullptr;
    QVBoxLayout* body = nullptr;  // the page's column, under the title and hint
};

// Puts `page` into the emptied content area and builds the scrolling frame
// with the title (20 bold) and the hint (10, muted, wrapped at 700 px).
FormPageFrame build_form_page(QWidget* content_area, QWidget* page, const QString& greek_title,
                              const QString& greek_hint);

// A white card with a 1 px border, added to `body`; its layout has 24 px at
// the left and right and 22 px above and below.
QFrame* add_card(QVBoxLayout* body, const QString& object_name, QVBoxLayout** card_layout);

// A white card holding a form grid (captions, inputs, a stretching third
// column), added to `body`; the card's own layout is returned through
// `card_layout` when the caller adds more under the grid.
QGridLayout* add_form_card(QVBoxLayout* body, const QString& object_name, QVBoxLayout** card_layout = nullptr);

// One row of a form grid: the caption (bold 10, text colour) at the left,
// the input at the right. The caption passes through tr_text.
QLabel* add_form_row(QGridLayout* grid, const QString& greek_caption, QWidget* input);

// A flat button: white bold text on a palette colour, darker while pressed.
QPushButton* make_page_button(const QString& greek_text, const QString& color_key, const QString& pressed_key,
                              int point_size);

// A field's width for about `chars` average characters of its font, and a
// multi-line field's height for `lines` lines.
void set_field_width_chars(QWidget* widget, int chars);
void set_field_height_lines(QWidget* widget, int lines);
