/*
 * Builds the styled widgets that pages are put together from, with each look written as a style
 * sheet on the widget itself. build_form_page fills an emptied content area and hands back the
 * page's column; add_card and add_form_card append cards to that column, and add_form_row appends
 * rows to the grid that add_form_card returned. Nothing is kept between calls: the caller holds
 * the returned pointers, and Qt's parent widgets own what is built. The sizing helpers measure the
 * widget's current font, so the font has to be set before they are called.
 */
#include "app/page_look.h"

#include "core/translation.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Used for the page's sides and again inside each card, so a change here moves card contents
// twice: 24 + 24 puts them at least 48 px from the page's edge.
constexpr int FORM_PAGE_SIDE_MARGIN = 24;
constexpr int FORM_PAGE_HINT_WIDTH = 700;
}  // namespace

QLabel* make_label(const QString& shown_text, int point_size, bool bold, const QColor& colour, FontFamily family,
                   QWidget* parent) {
    auto* label = new QLabel(shown_text, parent);
    label->setFont(page_font(point_size, bold, family));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(colour.name()));
    return label;
}

QLabel* wrapped(QLabel* label, int width) {
    label->setWordWrap(true);
    if (width > 0) {
        // A wrapped label left to itself asks for a narrow column; a note
        // reads as one block of the given width.
        label->setFixedWidth(width);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    return label;
}

QLabel* make_badge(const QString& shown_text, const QColor& background, int point_size, int pad_x, int pad_y,
                   QWidget* parent) {
    auto* badge = new QLabel(shown_text, parent);
    badge->setFont(page_font(point_size, true));
    // The first arg call fills %1 to %3 together, the later ones %4 and then %5, which is why
    // pad_y comes before pad_x: CSS padding names the vertical side first. No semicolon follows
    // %3, so the font_css text has to end with its own.
    badge->setStyleSheet(QStringLiteral("background: %1; color: %2; %3 padding: %4px %5px;")
                             .arg(background.name(), WHITE, font_css(point_size, true))
                             .arg(pad_y)
                             .arg(pad_x));
    badge->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return badge;
}

QPushButton* make_flat_button(const QString& greek_text, const ButtonColors& colors, int point_size, bool bold,
                              const ButtonShape& shape) {
    // A single "&" would mark a keyboard shortcut and vanish from the caption.
    auto* button = new QPushButton(tr_text(greek_text).replace(u'&', QStringLiteral("&&")));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    if (shape.fit_text) button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    set_flat_button_colors(button, colors, point_size, bold, shape);
    return button;
}

// Replaces the button's whole style sheet, so a recolouring must pass the same shape again; left
// out, padding, corners and font family fall back to PAGE_BUTTON. shape.fit_text is not read here:
// the size policy stays as make_flat_button set it.
void set_flat_button_colors(QPushButton* button, const ButtonColors& colors, int point_size, bool bold,
                            const ButtonShape& shape) {
    button->setFont(page_font(point_size, bold, shape.family));
    const QString corners = shape.radius > 0 ? QStringLiteral(" border-radius: %1px;").arg(shape.radius) : QString();
    // With FORM_BUTTON (pad_x 16, pad_y 8) the padding reads "8px 16px". A radius of 0 leaves %3
    // empty, so no corner rule is written.
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; border: none;%3"
                                         " padding: %4px %5px; %6 }"
                                         " QPushButton:pressed { background-color: %7; }")
                              .arg(colors.face, colors.text, corners)
                              .arg(shape.pad_y)
                              .arg(shape.pad_x)
                              .arg(font_css(point_size, bold, shape.family), colors.pressed));
}

QFrame* make_card(const QString& object_name, const CardLook& look, QWidget* parent) {
    auto* card = new QFrame(parent);
    if (!object_name.isEmpty()) card->setObjectName(object_name);
    card->setAttribute(Qt::WA_StyledBackground, true);
    // The style rule below selects on this property. QLabel is itself a QFrame, so a rule for
    // plain QFrame would also draw the card's border and background around every label inside the
    // card.
    card->setProperty("page_card", true);
    const QString border = look.border.isEmpty() ? QStringLiteral("none") : QStringLiteral("1px solid ") + look.border;
    const QString corners = look.radius > 0 ? QStringLiteral(" border-radius: %1px;").arg(look.radius) : QString();
    card->setStyleSheet(QStringLiteral("QFrame[page_card=\"true\"] { background-color: %1; border: %2;%3 }")
                            .arg(look.background, border, corners));
    return card;
}

QFrame* make_swatch(const QColor& colour, QWidget* parent) {
    auto* swatch = new QFrame(parent);
    swatch->setStyleSheet(QStringLiteral("background-color: %1; border: none;").arg(colour.name()));
    return swatch;
}

QProgressBar* make_busy_bar(const QString& object_name, QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(object_name);
    // Equal minimum and maximum of 0 put a QProgressBar into its moving, busy state; any real
    // range would show a fixed fill.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(140, 10);
    return bar;
}

namespace {

// A drop-down's width and its open list's layout free of its items' texts.
void size_without_items(QComboBox* combo) {
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The cast gives null for a view that is not a QListView, and such a view keeps its own item
    // sizing.
    if (auto* list = qobject_cast<QListView*>(combo->view())) list->setUniformItemSizes(true);
}

}  // namespace

void set_width_chars(QWidget* widget, int chars, int extra, int max_width) {
    // With an average character of 7 px, 30 chars and an extra of 14 give 7 * 30 + 14 = 224 px.
    // The width is worked out once, so a font set later does not change it.
    widget->setFixedWidth(qMin(widget->fontMetrics().averageCharWidth() * chars + extra, max_width));
    // A drop-down of fixed width needs no size from its items: left to size
    // itself by its contents it measures every item's text, thousands of
    // contracts or properties on an agency's portfolio.
    if (auto* combo = qobject_cast<QComboBox*>(widget)) size_without_items(combo);
}

void set_choice_width_chars(QComboBox* combo, int chars) {
    size_without_items(combo);
    // Counts only because size_without_items chose a policy that sizes by this length. It sets a
    // minimum, so a layout may still stretch the drop-down.
    combo->setMinimumContentsLength(chars);
}

void set_height_lines(QWidget* widget, int lines) {
    // The 12 px are added once, not per line: at a line spacing of 16, three lines give 16 * 3 +
    // 12 = 60 px.
    widget->setFixedHeight(widget->fontMetrics().lineSpacing() * lines + 12);
}

FormPageFrame build_form_page(QWidget* content_area, QWidget* page, const QString& greek_title,
                              const QString& greek_hint) {
    // The area must have no layout at this point: Qt refuses a second one on the same widget, and
    // the page would then not be laid out.
    auto* area_layout = new QVBoxLayout(content_area);
    area_layout->setContentsMargins(0, 0, 0, 0);
    area_layout->addWidget(page);

    page->setFont(page_font(10));
    auto* page_layout = new QVBoxLayout(page);
    page_layout->setContentsMargins(0, 0, 0, 0);

    FormPageFrame frame;
    frame.scroll = new QScrollArea(page);
    frame.scroll->setObjectName("page_scroll");
    frame.scroll->setWidgetResizable(true);  // the inner frame is as wide as the canvas
    frame.scroll->setFrameShape(QFrame::NoFrame);
    frame.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page_layout->addWidget(frame.scroll);

    auto* inner = new QWidget;
    inner->setObjectName("page_inner");
    inner->setAttribute(Qt::WA_StyledBackground, true);
    inner->setStyleSheet(QStringLiteral("QWidget#page_inner { background: %1; }").arg(COLORS.value("background")));
    // A sheet without a selector also reaches the widgets inside the viewport, which is why labels
    // and cards set backgrounds of their own.
    frame.scroll->viewport()->setStyleSheet(QStringLiteral("background: %1;").arg(COLORS.value("background")));
    frame.body = new QVBoxLayout(inner);
    frame.body->setContentsMargins(FORM_PAGE_SIDE_MARGIN, 20, FORM_PAGE_SIDE_MARGIN, 24);
    // Gaps in the column come only from explicit spacing, so two cards added one after the other
    // touch unless the caller puts space between them.
    frame.body->setSpacing(0);
    // Hands the inner widget, created without a parent, to the scroll area, which owns it from
    // here on. Qt wants the widget's layout in place before this call.
    frame.scroll->setWidget(inner);

    QLabel* title = make_label(tr_text(greek_title), 20, true, color("title"));
    title->setObjectName("page_title");
    frame.body->addWidget(title);

    QLabel* hint = wrapped(make_label(tr_text(greek_hint), 10, false, color("muted")));
    hint->setObjectName("page_hint");
    hint->setMaximumWidth(FORM_PAGE_HINT_WIDTH);
    frame.body->addWidget(hint);
    frame.body->addSpacing(16);
    return frame;
}

// The card starts without a parent and gets one when body places it. card_layout may be null when
// the caller does not need the layout.
QFrame* add_card(QVBoxLayout* body, const QString& object_name, QVBoxLayout** card_layout) {
    QFrame* card = make_card(object_name);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(FORM_PAGE_SIDE_MARGIN, 22, FORM_PAGE_SIDE_MARGIN, 22);
    layout->setSpacing(8);
    body->addWidget(card);
    if (card_layout) *card_layout = layout;
    return card;
}

QGridLayout* add_form_card(QVBoxLayout* body, const QString& object_name, QVBoxLayout** card_layout) {
    QVBoxLayout* card = nullptr;
    add_card(body, object_name, &card);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    // The empty third column takes the spare width, which keeps captions and inputs together at
    // the left.
    grid->setColumnStretch(2, 1);
    card->addLayout(grid);
    if (card_layout) *card_layout = card;
    return grid;
}

QLabel* add_form_row(QGridLayout* grid, const QString& greek_caption, QWidget* input) {
    // A new QGridLayout already counts one row, so the first form row lands in row 1, the next in
    // row 2, and row 0 stays empty.
    const int row = grid->rowCount();
    QLabel* caption = make_label(tr_text(greek_caption), 10, true, color("text"));
    grid->addWidget(caption, row, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(input, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
    // On a label with a buddy, Qt reads a single "&" in the caption as the shortcut that moves the
    // focus to the input.
    caption->setBuddy(input);
    return caption;
}
