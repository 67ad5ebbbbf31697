/*
 * Assembles the cards and the scrolling frame of overview pages, and fits table columns to the
 * space available. The card builders nest plain Qt layouts inside a card, and the section card and
 * page hand back the inner layout for the caller to fill. Column fitting has two parts: a pure
 * calculation of widths, and a small event filter that repeats it whenever the table's viewport is
 * resized.
 */
#include "screens/overview_look.h"

#include "app/page_look.h"
#include "core/translation.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// The title is translated here, but the value and description are shown as given, so the caller
// passes them in their final wording.
QFrame* create_dashboard_card(const QString& greek_title, const QString& value, const QString& description,
                              const QString& accent_key, int value_size, int value_gap_above, QWidget* parent) {
    QFrame* card = make_card(QString(), CardLook(), parent);
    auto* row = new QHBoxLayout(card);
    // The one-pixel margin keeps the accent bar inside the card's edge; the text gets its own
    // padding from the inner layout.
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    QFrame* accent = make_swatch(color(accent_key), card);
    accent->setFixedWidth(5);
    row->addWidget(accent);
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(17, 14, 17, 14);
    inner->setSpacing(0);
    row->addLayout(inner, 1);
    inner->addWidget(make_label(tr_text(greek_title), 9, false, color("muted"), FontFamily::Page, card));
    inner->addSpacing(value_gap_above);
    QLabel* value_label = make_label(value, value_size, true, color("title"), FontFamily::Page, card);
    value_label->setObjectName("card_value");
    inner->addWidget(value_label);
    inner->addSpacing(2);
    QLabel* description_label = wrapped(make_label(description, 8, false, color("muted"), FontFamily::Page, card));
    description_label->setObjectName("card_description");
    inner->addWidget(description_label);
    inner->addStretch(1);
    return card;
}

SectionCard create_section_card(const QString& greek_title, const QString& greek_subtitle, QWidget* parent) {
    SectionCard section;
    section.card = make_card(QString(), CardLook(), parent);
    auto* layout = new QVBoxLayout(section.card);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    auto* header = new QVBoxLayout;
    header->setContentsMargins(16, 14, 16, 8);
    header->setSpacing(0);
    layout->addLayout(header);
    header->addWidget(make_label(tr_text(greek_title), 12, true, color("title"), FontFamily::Page, section.card));
    // Without a subtitle the gap above it is left out too, so the header stays compact.
    if (!greek_subtitle.isEmpty()) {
        header->addSpacing(2);
        header->addWidget(
            make_label(tr_text(greek_subtitle), 8, false, color("muted"), FontFamily::Page, section.card));
    }
    section.body = new QVBoxLayout;
    section.body->setContentsMargins(0, 0, 0, 0);
    section.body->setSpacing(0);
    layout->addLayout(section.body, 1);
    return section;
}

QFrame* create_quick_action(const QString& title, const QString& greek_description, const QString& greek_button,
                            const std::function<void()>& action, QWidget* parent) {
    QFrame* card = make_card(QString(), CardLook(), parent);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(18, 15, 18, 15);
    layout->setSpacing(0);
    layout->addWidget(make_label(title, 10, true, color("title"), FontFamily::Page, card));
    layout->addSpacing(6);
    layout->addWidget(
        wrapped(make_label(tr_text(greek_description), 8, false, color("muted"), FontFamily::Page, card)));
    layout->addSpacing(12);
    QPushButton* button = make_flat_button(greek_button, BLUE_BUTTON, 9, true, {.pad_x = 13, .pad_y = 7});
    // The lambda keeps its own copy of the action, so whatever that action refers to must live as
    // long as the card. An empty action makes the click do nothing.
    QObject::connect(button, &QPushButton::clicked, card, [action] {
        if (action) action();
    });
    layout->addWidget(button, 0, Qt::AlignLeft);
    return card;
}

// Example: widths 90, 220, 220, 100, 220 add up to 850, of which 360 lies above the 100-pixel
// mark. With room for 700, the deficit of 150 takes 50 from each wide column, giving 90, 170, 170,
// 100, 170.
QList<int> shared_widths(const QList<int>& widths, int room) {
    constexpr int WIDE = 100;  // the text columns (names, addresses) give way first
    int sum = 0, excess = 0;
    for (int w : widths) {
        sum += w;
        excess += std::max(0, w - WIDE);
    }
    // A room of zero or less, as before a view has been laid out, returns the widths unchanged.
    if (room <= 0 || sum <= room) return widths;
    QList<int> out = widths;
    const int deficit = sum - room;
    if (deficit <= excess) {
        // Rounding each cut up keeps the total within the room. The division is safe from zero
        // because a positive deficit gets here only when the excess is at least as large.
        for (int& w : out)
            if (w > WIDE) w -= int(std::ceil(double(w - WIDE) * deficit / excess));
        return out;
    }
    // Wide columns are capped at 100 and then everything is scaled. With room for 400 in the
    // example above, the factor is 400/490, giving 73 and four times 81, or 397. The 40-pixel
    // floor can push the total past a very small room.
    const double factor = double(room) / (sum - excess);
    for (int& w : out) w = std::max(40, int(std::min(w, WIDE) * factor));
    return out;
}

namespace {
// Belongs to the table as a child object, so it is destroyed along with it. It keeps the requested
// widths unchanged and starts from them each time, which lets columns grow back when the view
// widens.
class ColumnShare : public QObject {
public:
    ColumnShare(QAbstractScrollArea* table, QList<int> widths, std::function<void(int, int)> set_column)
        : QObject(table), table_(table), widths_(std::move(widths)), set_column_(std::move(set_column)) {
        table->viewport()->installEventFilter(this);
    }
    void apply() {
        const QList<int> widths = shared_widths(widths_, table_->viewport()->width());
        if (widths == applied_) return;
        // Stored before the columns are set, so a resize triggered by set_column that leads to the
        // same widths ends at the check above instead of looping.
        applied_ = widths;
        for (int c = 0; c < widths.size(); ++c) set_column_(c, widths[c]);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) apply();
        // Returning false lets the viewport handle the event as usual.
        return false;
    }

private:
    QAbstractScrollArea* table_;
    QList<int> widths_;
    std::function<void(int, int)> set_column_;
    QList<int> applied_;
};
}  // namespace

void keep_columns_in_view(QAbstractScrollArea* table, const QList<int>& widths,
                          const std::function<void(int column, int width)>& set_column) {
    // Gives every column its requested width first; the helper then narrows them if the viewport
    // is already too small.
    for (int c = 0; c < widths.size(); ++c) set_column(c, widths[c]);
    (new ColumnShare(table, widths, set_column))->apply();
}

// The content area must not have a layout yet, since a Qt widget accepts only one.
OverviewPage create_overview_page(QWidget* content_area, const QString& object_name) {
    OverviewPage page;
    auto* area_layout = new QVBoxLayout(content_area);
    area_layout->setContentsMargins(0, 0, 0, 0);
    page.scroll = new QScrollArea(content_area);
    page.scroll->setObjectName(object_name);
    page.scroll->setWidgetResizable(true);  // the content spans the full width
    page.scroll->setFrameShape(QFrame::NoFrame);
    page.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page.scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    page.content = new QWidget;
    page.content->setObjectName(object_name + "_content");
    // The selector names this one widget, so the background is not inherited by the cards inside
    // it.
    page.content->setStyleSheet(QStringLiteral("QWidget#%1_content { background: %2; }")
                                    .arg(object_name, COLORS.value("background")));
    page.layout = new QVBoxLayout(page.content);
    page.layout->setContentsMargins(0, 0, 0, 0);
    page.layout->setSpacing(0);
    page.scroll->setWidget(page.content);
    area_layout->addWidget(page.scroll);
    return page;
}
