/*
 * Builds the parts of a scrolling form page: the outer frame, cards, form grids, captioned rows
 * and buttons. A caller starts with build_form_page, passes the returned body layout to add_card
 * or add_form_card, and passes the resulting grid to add_form_row. The pointers handed back are
 * for adding content; the widgets belong to Qt's parent tree and go away with the page.
 * Stylesheets take their colours from COLORS and mostly select by object name, so a card's border
 * does not spread to the widgets inside it.
 */
#include "screens/form_page_look.h"

#include "core/colors.h"
#include "core/translation.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int SIDE_MARGIN = 24;
constexpr int HINT_WRAP_WIDTH = 700;
}  // namespace

QFont form_page_font(int point_size, bool bold) {
    QFont font(FORM_PAGE_FONT_FAMILY, point_size);
    font.setBold(bold);
    return font;
}

// Nests page, scroll area and inner column inside content_area, and returns the scroll area and
// the column's layout. content_area must have no layout yet, because Qt refuses a second one on
// the same widget.
FormPageFrame build_form_page(QWidget* content_area, QWidget* page, const QString& greek_title,
                              const QString& greek_hint) {
    auto* area_layout = new QVBoxLayout(content_area);
    area_layout->setContentsMargins(0, 0, 0, 0);
    area_layout->addWidget(page);

    page->setFont(form_page_font(10));
    auto* page_layout = new QVBoxLayout(page);
    page_layout->setContentsMargins(0, 0, 0, 0);

    FormPageFrame frame;
    frame.scroll = new QScrollArea(page);
    frame.scroll->setObjectName("page_scroll");
    frame.scroll->setWidgetResizable(true);  // the inner frame is as wide as the canvas
    frame.scroll->setFrameShape(QFrame::NoFrame);
    // With no horizontal bar, content wider than the viewport is cut off, so rows have to fit the
    // page width.
    frame.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page_layout->addWidget(frame.scroll);

    auto* inner = new QWidget;
    inner->setObjectName("page_inner");
    inner->setAttribute(Qt::WA_StyledBackground, true);
    inner->setStyleSheet(QStringLiteral("QWidget#page_inner { background: %1; }").arg(COLORS.value("background")));
    // This rule has no selector, so it also applies to widgets below the viewport. The labels set
    // a transparent background of their own to override it.
    frame.scroll->viewport()->setStyleSheet(QStringLiteral("background: %1;").arg(COLORS.value("background")));
    frame.body = new QVBoxLayout(inner);
    frame.body->setContentsMargins(SIDE_MARGIN, 20, SIDE_MARGIN, 24);
    frame.body->setSpacing(0);
    // The layout is installed on inner before this call, as QScrollArea expects. Widgets added to
    // body later still resize the content because the area is widget-resizable.
    frame.scroll->setWidget(inner);

    auto* title = new QLabel(tr_text(greek_title));
    title->setObjectName("page_title");
    title->setFont(form_page_font(20, true));
    title->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(COLORS.value("title")));
    frame.body->addWidget(title);

    auto* hint = new QLabel(tr_text(greek_hint));
    hint->setObjectName("page_hint");
    hint->setFont(form_page_font(10));
    hint->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(COLORS.value("muted")));
    hint->setWordWrap(true);
    hint->setMaximumWidth(HINT_WRAP_WIDTH);
    frame.body->addWidget(hint);
    frame.body->addSpacing(16);
    return frame;
}

QFrame* add_card(QVBoxLayout* body, const QString& object_name, QVBoxLayout** card_layout) {
    auto* card = new QFrame;
    card->setObjectName(object_name);
    card->setAttribute(Qt::WA_StyledBackground, true);
    // The rule names the object because QLabel is itself a QFrame: a plain QFrame rule would draw
    // a border around each caption in the card too.
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; }")
                            .arg(object_name, COLORS.value("card"), COLORS.value("border")));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(SIDE_MARGIN, 22, SIDE_MARGIN, 22);
    layout->setSpacing(8);
    body->addWidget(card);
    if (card_layout) *card_layout = layout;
    return card;
}

QLabel* add_form_row(QGridLayout* grid, const QString& greek_caption, QWidget* input) {
    // QGridLayout reports one row even when empty, so the first caption goes to row 1, the next to
    // row 2, and row 0 stays empty.
    const int row = grid->rowCount();
    auto* caption = new QLabel(tr_text(greek_caption));
    caption->setFont(form_page_font(10, true));
    caption->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(COLORS.value("text")));
    grid->addWidget(caption, row, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(input, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
    // Once a label has a buddy, Qt reads a single "&" in it as a shortcut mark that focuses the
    // input.
    caption->setBuddy(input);
    return caption;
}

QPushButton* make_page_button(const QString& greek_text, const QString& color_key, const QString& pressed_key,
                              int point_size) {
    // A single "&" would mark a keyboard shortcut and vanish from the caption.
    auto* button = new QPushButton(tr_text(greek_text).replace(u'&', QStringLiteral("&&")));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(form_page_font(point_size, true));
    // The first arg call fills %1 to %3 in one pass; the second fills %4 with the point size. The
    // stylesheet repeats the font set above, so both places must change together.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                         " padding: 8px 16px; font-family: \"%3\"; font-size: %4pt;"
                                         " font-weight: bold; }"
                                         " QPushButton:pressed { background: %2; }")
                              .arg(COLORS.value(color_key), COLORS.value(pressed_key), FORM_PAGE_FONT_FAMILY)
                              .arg(point_size));
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return button;
}

// Reads the font at the moment of the call, so a font set later does not change the width. With a
// 7 px average character, 20 characters give 7 * 20 + 14 = 154 px.
void set_field_width_chars(QWidget* widget, int chars) {
    widget->setFixedWidth(widget->fontMetrics().averageCharWidth() * chars + 14);
}

void set_field_height_lines(QWidget* widget, int lines) {
    widget->setFixedHeight(widget->fontMetrics().lineSpacing() * lines + 12);
}

QGridLayout* add_form_card(QVBoxLayout* body, const QString& object_name, QVBoxLayout** card_layout) {
    QVBoxLayout* card = nullptr;
    add_card(body, object_name, &card);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    // Column 2 holds no widgets and takes the spare width, which keeps the inputs next to their
    // captions.
    grid->setColumnStretch(2, 1);
    card->addLayout(grid);
    if (card_layout) *card_layout = card;
    return grid;
}
