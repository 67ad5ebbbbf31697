#pragma once
// The look every page and the shell build with: labels, flat buttons,
// cards and colour swatches, and the scrolling frame of the single-form
// pages (expenses, receipts) with its form card. Fonts come from
// core/fonts.h and colours from core/colors.h, both included here, so a
// page includes this one file for its look. A `greek_text` passes through
// tr_text on its way in; a `shown_text` is shown as given (translated
// first, or typed data shown as typed).
#include "core/colors.h"
#include "core/fonts.h"

#include <QColor>
#include <QString>
#include <QWidget>

class QFrame;
class QGridLayout;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// ---- Labels -------------------------------------------------------------------

// A label in the given font and text colour, on a transparent background
// and without a border.
QLabel* make_label(const QString& shown_text, int point_size, bool bold, const QColor& colour,
                   FontFamily family = FontFamily::Page, QWidget* parent = nullptr);
// Word-wraps the label and gives it back: within the width its layout gives
// it, or, with a width, as one block that wide aligned left and top.
QLabel* wrapped(QLabel* label, int width = 0);
// A badge: bold white text on a block of colour with `pad_x` by `pad_y`
// pixels around it, as wide as its text (the edition badge).
QLabel* make_badge(const QString& shown_text, const QColor& background, int point_size, int pad_x, int pad_y,
                   QWidget* parent = nullptr);

// ---- Flat buttons -------------------------------------------------------------

// The shape of a flat button: its font family, inner padding and corners.
struct ButtonShape {
    FontFamily family = FontFamily::Page;
    int pad_x = 14;
    int pad_y = 7;
    int radius = 0;
    bool fit_text = false;  // as wide as its caption, never stretched by a layout
};
inline constexpr ButtonShape PAGE_BUTTON{};  // payments, reports
inline constexpr ButtonShape SETTINGS_BUTTON{.pad_x = 16};
inline constexpr ButtonShape FORM_BUTTON{.pad_x = 16, .pad_y = 8, .fit_text = true};  // expenses, receipts
inline constexpr ButtonShape RECORD_BUTTON{.family = FontFamily::Record, .pad_x = 6, .radius = 4};

// A flat push button with a pointing-hand cursor. A "&" in the caption is
// shown as written, never taken for a keyboard shortcut.
QPushButton* make_flat_button(const QString& greek_text, const ButtonColors& colors, int point_size, bool bold,
                              const ButtonShape& shape = PAGE_BUTTON);
// New colours (and font) for a button made above: edit mode turns a save
// button green.
void set_flat_button_colors(QPushButton* button, const ButtonColors& colors, int point_size, bool bold,
                            const ButtonShape& shape = PAGE_BUTTON);

// ---- Cards and swatches -------------------------------------------------------

// A card's face, its 1-pixel border (empty: no border) and its corners.
struct CardLook {
    QString background = COLORS.value("card");
    QString border = COLORS.value("border");
    int radius = 0;
};
// A card of the given look; it has no layout. It is styled by a property,
// not by its name, so a page may name it (or rename it) freely.
QFrame* make_card(const QString& object_name = QString(), const CardLook& look = CardLook(), QWidget* parent = nullptr);
// A plain block of one colour: an accent bar, a legend swatch, a separator
// line. The caller gives its size.
QFrame* make_swatch(const QColor& colour, QWidget* parent = nullptr);
// The bar a page shows while its data are read off the interface thread: a
// moving bar (the reading has no steps to count), 140 x 10 px.
class QProgressBar;
QProgressBar* make_busy_bar(const QString& object_name, QWidget* parent = nullptr);

// ---- Field sizes --------------------------------------------------------------

// The widget's width for about `chars` average characters of its font (a
// field "30 characters wide"), plus `extra` pixels for the frame and any
// arrow, never over `max_width`.
void set_width_chars(QWidget* widget, int chars, int extra = 14, int max_width = QWIDGETSIZE_MAX);
// A list or multi-line field's height for `lines` lines of its font.
void set_height_lines(QWidget* widget, int lines);
// A drop-down as wide as `chars` characters whatever its items hold (a long
// address or name elides), for the lists of records: contracts, properties,
// tenants, a thousand or more on an agency's portfolio. Its open list takes
// every row's height from the first (each row is one line of one font), so
// laying it out does not measure every text. set_width_chars does the same
// for a drop-down of fixed width.
void set_choice_width_chars(QComboBox* combo, int chars);

// ---- The single-form pages ----------------------------------------------------

struct FormPageFrame {
    QScrollArea* scroll = nullptr;
    QVBoxLayout* body = nullptr;  // the page's column, under the title and hint
};
// Puts `page` into the emptied content area and builds one vertically
// scrolling page on the palette background, 24 px from the sides, with the
// title (20 bold) and the hint (10, muted, wrapped at 700 px).
FormPageFrame build_form_page(QWidget* content_area, QWidget* page, const QString& greek_title,
                              const QString& greek_hint);
// A white card with a 1 px border, added to `body`; its layout has 24 px at
// the left and right and 22 px above and below.
QFrame* add_card(QVBoxLayout* body, const QString& object_name, QVBoxLayout** card_layout);
// The form card: a card holding a form grid (captions, inputs, a stretching
// third column); the card's own layout is returned through `card_layout`
// when the caller adds more under the grid.
QGridLayout* add_form_card(QVBoxLayout* body, const QString& object_name, QVBoxLayout** card_layout = nullptr);
// One row of a form grid: the caption (bold 10, text colour) at the left,
// the input at the right.
QLabel* add_form_row(QGridLayout* grid, const QString& greek_caption, QWidget* input);
