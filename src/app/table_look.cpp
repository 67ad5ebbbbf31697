/*
 * Gives the program's tables one look and keeps row colours and column widths right as rows, tags,
 * pointer and window size change. A DataTable turns values into shown text when a row is filled
 * and keeps the row's tags on column 0. At each paint the delegate asks the table for the row's
 * colours, which RowPalette works out from those tags, and lays the selection colour on top.
 * ColumnFitter remembers the columns' own widths and shares out spare room when the viewport or
 * the columns change. Hovering is one more tag, moved along with the pointer.
 */
#include "app/table_look.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <functional>
#include <utility>

#include "core/colors.h"
#include "core/fonts.h"
#include "core/translation.h"

namespace {

constexpr int DEFAULT_COLUMN_WIDTH = 120;
// Taken off on the left and on the right, so a 120 px column leaves 112 px for text before it is
// cut with an ellipsis.
constexpr int CELL_PADDING = 4;

// The heading look, shared by DataTable and by any plain Qt table.
QString heading_style() {
    return QStringLiteral("QHeaderView::section { background-color: %1; color: %2; %3 "
                          "padding: 8px 7px; border: none; }\n")
        .arg(COLORS.value("border"), COLORS.value("title"), font_css(9, true));
}

QString table_style() {
    return QStringLiteral("QTreeView { background-color: %1; color: %2; border: none; "
                          "selection-background-color: %3; selection-color: %4; }\n")
               .arg(WHITE, COLORS.value("text"), SELECTION_BG, SELECTION_TEXT) +
           heading_style();
}

// A style sheet comment, which Qt skips when it reads the sheet. apply_table_look() looks for it
// to tell whether the rules are already in.
const char* const APP_LOOK_MARKER = "/* table look */";

QString app_look_style() {
    // The third rule takes the padding off the line edits that sit inside combo and spin boxes.
    // The plain QLineEdit rule matches those too, and an editable combo box would be padded twice.
    return QStringLiteral("\nQLineEdit { padding: 5px; }\n"
                          "QComboBox { padding: 5px; }\n"
                          "QComboBox QLineEdit, QAbstractSpinBox QLineEdit { padding: 0px; }\n"
                          "QTableView, QTreeView, QListView { selection-background-color: %1; selection-color: %2; }\n")
               .arg(SELECTION_BG, SELECTION_TEXT) +
           heading_style();
}

}  // namespace

// Paints each cell with its row's colours (given by the table, from the
// row's tags), centred, 30 px high, so a whole row shares one background.
class RowTagDelegate : public QStyledItemDelegate {
public:
    using RowColors = std::function<std::pair<QColor, QColor>(const QModelIndex&)>;
    RowTagDelegate(QObject* parent, RowColors colors) : QStyledItemDelegate(parent), colors_(std::move(colors)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        // Fills in the cell's text (through displayText() below), font, icon and check state; the
        // option passed in lacks them.
        initStyleOption(&opt, index);
        // Asked for at every paint, so a changed tag needs no more than a repaint to show.
        auto [background, foreground] = colors_(index);
        if (opt.state & QStyle::State_Selected) {
            background = QColor(SELECTION_BG);
            foreground = QColor(SELECTION_TEXT);
        }
        painter->fillRect(opt.rect, background);

        // The text is drawn here rather than by the style: a style sheet on
        // any parent (the pages colour their frames with them) makes the
        // style lay out item text on its own terms, and cells must stay
        // centred whatever surrounds the table.
        const QString text = opt.text;
        // The style still draws icons and check boxes. Its text is cleared because the text is
        // drawn further down, and the brush and state flags are removed so that it does not paint
        // its own background over the row colour.
        if (opt.features & (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator)) {
            opt.text.clear();
            opt.backgroundBrush = Qt::NoBrush;
            opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
            const QWidget* widget = opt.widget;
            QStyle* style = widget ? widget->style() : QApplication::style();
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        }
        // The background is already filled, so an empty cell still carries its part of the stripe.
        if (text.isEmpty()) return;
        const QRect text_rect = opt.rect.adjusted(CELL_PADDING, 0, -CELL_PADDING, 0);
        const QFontMetrics metrics(opt.font);
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(foreground);
        painter->drawText(text_rect, Qt::AlignCenter,
                          metrics.elidedText(text, Qt::ElideRight, text_rect.width()));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The same height for each cell, which setUniformRowHeights(true) in set_up_table_view()
        // relies on; only the width comes from the base class.
        size.setHeight(DataTable::ROW_HEIGHT);
        return size;
    }

    // Numbers show as plain numbers in every locale (1234.5, not 1.234,5),
    // the same as the texts the pages format themselves.
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            // The shortest digits that read back as the same double: 45.80 shows as 45.8 and 3.0
            // as 3.
            return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return value.toString();
        default:
            return QStyledItemDelegate::displayText(value, locale);
        }
    }

private:
    RowColors colors_;
};

// The parent owns the delegate. The function is kept and called at each paint, so whatever it
// captures must live as long as the delegate does.
QStyledItemDelegate* make_row_tag_delegate(
    QObject* parent, std::function<std::pair<QColor, QColor>(const QModelIndex&)> colors) {
    return new RowTagDelegate(parent, std::move(colors));
}

QVariant shown_value(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) return tr_text(value.toString());
    if (is_stored_text(value)) return tr_stored_text(value.value<StoredText>().text);
    return value;  // numbers (and empty values) pass unchanged
}

// The stripes are registered before a page can add its tags, so they rank lowest and a page's tag
// wins over them.
RowPalette::RowPalette() {
    configure(ROW_EVEN_TAG, QColor(ROW_EVEN), QColor());
    configure(ROW_ODD_TAG, QColor(ROW_ODD), QColor());
    configure(ROW_HOVER_TAG, QColor(ROW_HOVER), QColor());
}

void RowPalette::configure(const QString& tag, const QColor& background, const QColor& foreground) {
    // A tag configured again gets new colours but keeps its first place in the order, and so its
    // rank.
    if (!order_.contains(tag)) order_.append(tag);
    colors_[tag] = TagColors{background, foreground};
}

// Walks the tags in registration order, not in the row's own order, and lets each valid colour
// replace the one before. For a row tagged row_odd and a page's tag with a background, the stripe
// is set first, then replaced. A tag without a valid background leaves the colour found so far.
// With no match the even stripe's colour is the result.
QColor RowPalette::background(const QStringList& tags, const QVariant& own_background) const {
    if (tags.contains(ROW_HOVER_TAG)) return QColor(ROW_HOVER);
    QColor background(ROW_EVEN);
    bool from_tag = false;
    for (const QString& tag : order_) {
        if (tag == ROW_HOVER_TAG || !tags.contains(tag)) continue;
        const QColor c = colors_.value(tag).background;
        if (c.isValid()) {
            background = c;
            // Stripes do not count here: a colour set on the row itself may replace a stripe but
            // not a page's tag.
            from_tag = from_tag || (tag != ROW_EVEN_TAG && tag != ROW_ODD_TAG);
        }
    }
    if (!from_tag && own_background.isValid()) background = own_background.value<QBrush>().color();
    return background;
}

QColor RowPalette::foreground(const QStringList& tags, const QVariant& own_foreground) const {
    QColor foreground;
    for (const QString& tag : order_) {
        if (!tags.contains(tag)) continue;
        const QColor c = colors_.value(tag).foreground;
        if (c.isValid()) foreground = c;
    }
    // Any tag with a valid text colour beats the row's own. The stripe and hover tags start
    // without one, so a row with just those falls through to its own colour and then to the
    // general text colour.
    if (!foreground.isValid() && own_foreground.isValid()) foreground = own_foreground.value<QBrush>().color();
    return foreground.isValid() ? foreground : color("text");
}

// Brings both lists to the same length, count. New columns get the defaults; columns beyond count
// are dropped along with their settings and start from the defaults if they come back.
void ColumnFitter::sync(int count) {
    while (widths_.size() < count) {
        widths_.append(DEFAULT_COLUMN_WIDTH);
        stretch_.append(true);
    }
    widths_.resize(count);
    stretch_.resize(count);
}

void ColumnFitter::set(int column, int width, bool stretch) {
    if (column < 0) return;
    // Grows the lists when needed but never shortens them, so setting column 0 does not lose the
    // columns after it.
    sync(qMax(int(widths_.size()), column + 1));
    widths_[column] = qMax(0, width);
    stretch_[column] = stretch;
}

void ColumnFitter::user_resized(int column, int width) {
    // fit() resizes sections as well, and those changes arrive here through sectionResized.
    // Without the fitting_ check a 100 px column stretched to 150 would be stored as 150, and the
    // next fit would start from the wrong width.
    if (!fitting_ && column >= 0 && column < widths_.size()) widths_[column] = width;
}

// Works from the stored own widths, not from the widths on screen, so repeated calls give the same
// result and a table made narrow again returns to its earlier layout.
void ColumnFitter::fit(QTreeView* view) {
    QHeaderView* header = view->header();
    const int count = header->count();
    sync(count);
    if (count == 0) return;
    int fixed = 0;
    int stretching = 0;
    int last_stretching = -1;
    for (int c = 0; c < count; ++c) {
        if (view->isColumnHidden(c)) continue;
        if (stretch_[c]) {
            stretching += widths_[c];
            last_stretching = c;
        } else {
            fixed += widths_[c];
        }
    }
    // Example: in a 600 px viewport with a fixed column of 100 and stretching ones of 120 and 240,
    // spare is 600 - 100 - 360 = 140. The first share is 140 * 120 / 360 = 46, giving 166; the
    // last column takes the other 94, giving 334, and the sum is 600 again. With no spare width
    // the columns keep their own widths and the table scrolls sideways.
    const int spare = view->viewport()->width() - fixed - stretching;
    fitting_ = true;
    int given = 0;
    for (int c = 0; c < count; ++c) {
        int width = widths_[c];
        // Hidden columns take no share. The test on stretching prevents a division by zero when
        // the stretching columns all have width 0.
        if (!view->isColumnHidden(c) && stretch_[c] && spare > 0 && stretching > 0) {
            // The last stretching column takes what is left, so pixels lost to rounding down do
            // not leave a gap at the right edge.
            if (c == last_stretching)
                width += spare - given;
            else {
                // Multiplied in 64 bits, since the product of two widths could overflow an int.
                const int share = int(qint64(spare) * widths_[c] / stretching);
                width += share;
                given += share;
            }
        }
        header->resizeSection(c, width);
    }
    fitting_ = false;
}

void set_up_table_view(QTreeView* view) {
    // Comes before the other header settings, because it replaces the header they are made on.
    view->setHeader(new CenteredHeader(view));
    view->setFont(page_font(9));
    view->setStyleSheet(table_style());
    view->setFrameShape(QFrame::NoFrame);
    view->setRootIsDecorated(false);
    view->setIndentation(0);
    view->setUniformRowHeights(true);
    view->setAlternatingRowColors(false);
    // No focus frame over the current row: the selection colour already
    // shows where the keyboard is, and the frame would hide the stripes.
    view->setAllColumnsShowFocus(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One wheel unit = one row, the step the application's wheel handler takes.
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Without tracking, Qt sends mouse moves only while a button is held, and the hover colour
    // would not follow the pointer.
    view->setMouseTracking(true);
    view->viewport()->setMouseTracking(true);
    // Qt would otherwise widen the last column by itself and upset the widths that ColumnFitter
    // hands out.
    view->header()->setStretchLastSection(false);
}

CenteredHeader::CenteredHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setDefaultAlignment(Qt::AlignCenter);
    setSectionsClickable(false);
    setHighlightSections(false);
}

void CenteredHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logical_index) const {
    // The base call comes first: it fills in the alignment and caption that are replaced below.
    // The translation touches this drawing option only, and the stored heading stays as given.
    QHeaderView::initStyleOptionForIndex(option, logical_index);
    option->textAlignment = Qt::AlignCenter;
    option->text = tr_text(option->text);
}

DataTable::DataTable(QWidget* parent) : QTreeWidget(parent) { set_up(); }

DataTable::DataTable(const QStringList& headings, QWidget* parent) : QTreeWidget(parent) {
    set_up();
    set_headings(headings);
}

void DataTable::set_up() {
    // Must come before the connections below, since it installs the header they are made to.
    set_up_table_view(this);
    setItemDelegate(make_row_tag_delegate(this, [this](const QModelIndex& index) {
        // The item stands for the whole row, so the cells of a row get the same pair of colours
        // whichever column is painted.
        const QTreeWidgetItem* row = itemFromIndex(index);
        return std::pair{row_background(row), row_foreground(row)};
    }));
    connect(model(), &QAbstractItemModel::rowsInserted, this, &DataTable::on_rows_inserted);
    connect(header(), &QHeaderView::sectionResized, this,
            [this](int column, int, int new_size) { columns_.user_resized(column, new_size); });
    // Covers column counts changed by plain Qt calls such as setHeaderLabels(), which do not pass
    // through set_headings().
    connect(header(), &QHeaderView::sectionCountChanged, this, [this] { columns_.fit(this); });
}

void DataTable::set_headings(const QStringList& headings) {
    // Set explicitly because setHeaderLabels() adds missing columns but does not remove extra ones
    // when the new list is shorter.
    setColumnCount(headings.size());
    QTreeWidget::setHeaderLabels(headings);
    columns_.fit(this);
}

void DataTable::set_column(int column, int width, bool stretch, Qt::Alignment /*alignment*/) {
    if (column < 0) return;
    // The column must exist before its width is stored: fit() cuts the stored settings to the
    // header's count, so those of a column not yet there would be lost at once.
    if (column >= columnCount()) setColumnCount(column + 1);
    columns_.set(column, width, stretch);
    columns_.fit(this);
}

QVariantList DataTable::translated(const QVariantList& values) {
    QVariantList out;
    out.reserve(values.size());
    for (const QVariant& value : values) out.append(shown_value(value));
    return out;
}

// Writes the display text alone, so tags and hidden data on column 0 survive. Cell texts are
// translated here, as they are stored, whereas headings are translated as they are drawn.
void DataTable::put_values(QTreeWidgetItem* row, const QVariantList& values) {
    const QVariantList shown = translated(values);
    for (int c = 0; c < shown.size(); ++c) row->setData(c, Qt::DisplayRole, shown[c]);
    // Empties cells left from a longer list: a row holding five values and given three has cells 3
    // and 4 cleared.
    for (int c = shown.size(); c < row->columnCount(); ++c) row->setData(c, Qt::DisplayRole, QVariant());
}

QTreeWidgetItem* DataTable::insert_row(const QVariantList& values, const QStringList& tags,
                                       const QVariant& row_data) {
    return insert_row_at(nullptr, -1, values, tags, row_data);
}

QTreeWidgetItem* DataTable::insert_row_at(QTreeWidgetItem* parent, int index,
                                          const QVariantList& values, const QStringList& tags,
                                          const QVariant& row_data) {
    auto* row = new QTreeWidgetItem();
    put_values(row, values);
    // Tags go on before the row enters the model; a row without tags is
    // striped by on_rows_inserted once it is in place.
    if (!tags.isEmpty()) row->setData(0, TAGS_ROLE, tags);
    if (row_data.isValid()) row->setData(0, ROW_DATA_ROLE, row_data);
    const int count = parent ? parent->childCount() : topLevelItemCount();
    // A negative index or one past the end means the end: with three rows, both -1 and 7 become 3.
    // The parent row, or the table for a top-level row, then owns the new row.
    const int at = (index < 0 || index > count) ? count : index;
    if (parent)
        parent->insertChild(at, row);
    else
        insertTopLevelItem(at, row);
    return row;
}

void DataTable::on_rows_inserted(const QModelIndex& parent, int first, int last) {
    // The stripe of a new row is fixed by how many rows its parent held when
    // it came in, wherever it is placed; rows are never re-striped later.
    const int before = model()->rowCount(parent) - (last - first + 1);
    for (int r = first; r <= last; ++r) {
        QTreeWidgetItem* row = itemFromIndex(model()->index(r, 0, parent));
        if (!row) continue;
        // An unset value is what asks for a stripe. A row that brings tags keeps them, and so does
        // one taken out and put back.
        if (!row->data(0, TAGS_ROLE).isValid()) {
            const int count = before + (r - first);
            row->setData(0, TAGS_ROLE, QStringList{count % 2 == 0 ? ROW_EVEN_TAG : ROW_ODD_TAG});
        }
        // Children built before their parent joined the table arrive with it.
        for (int c = 0; c < row->childCount(); ++c) {
            // These children caused no signal of their own for the table, so they are striped here
            // by position, the first one even.
            QTreeWidgetItem* child = row->child(c);
            if (!child->data(0, TAGS_ROLE).isValid())
                child->setData(0, TAGS_ROLE, QStringList{c % 2 == 0 ? ROW_EVEN_TAG : ROW_ODD_TAG});
        }
    }
}

void DataTable::set_row_values(QTreeWidgetItem* row, const QVariantList& values) {
    if (row) put_values(row, values);
}

// Gives one text per table column, as shown and so already translated; cells without a value give
// empty strings, and a null row gives an empty list.
QStringList DataTable::row_values(const QTreeWidgetItem* row) const {
    QStringList out;
    if (!row) return out;
    for (int c = 0; c < columnCount(); ++c) out.append(row->data(c, Qt::DisplayRole).toString());
    return out;
}

QVariant DataTable::row_data(const QTreeWidgetItem* row) {
    return row ? row->data(0, ROW_DATA_ROLE) : QVariant();
}

QStringList DataTable::row_tags(const QTreeWidgetItem* row) {
    return row ? row->data(0, TAGS_ROLE).toStringList() : QStringList();
}

void DataTable::set_row_tags(QTreeWidgetItem* row, const QStringList& tags) {
    if (!row) return;
    row->setData(0, TAGS_ROLE, tags);
    // The data change concerns column 0 alone, but the colour covers the row, so its full width is
    // repainted.
    repaint_row(row);
}

void DataTable::add_row_tag(QTreeWidgetItem* row, const QString& tag) {
    QStringList tags = row_tags(row);
    // Its place in the row's list does not matter for the colours, since RowPalette goes by
    // registration order.
    if (row && !tags.contains(tag)) set_row_tags(row, tags << tag);
}

void DataTable::remove_row_tag(QTreeWidgetItem* row, const QString& tag) {
    QStringList tags = row_tags(row);
    // A tag that was not there causes neither a write nor a repaint.
    if (row && tags.removeAll(tag) > 0) set_row_tags(row, tags);
}

void DataTable::tag_configure(const QString& tag, const QColor& background, const QColor& foreground) {
    palette_.configure(tag, background, foreground);
    // Any visible row may carry the tag, so the whole viewport is redrawn.
    viewport()->update();
}

QColor DataTable::tag_background(const QString& tag) const { return palette_.tag_background(tag); }
QColor DataTable::tag_foreground(const QString& tag) const { return palette_.tag_foreground(tag); }

QColor DataTable::row_background(const QTreeWidgetItem* row) const {
    // The row's own colour is read from column 0 and applies to all its cells. Selection is not
    // considered here; the delegate adds it when painting.
    return palette_.background(row_tags(row), row ? row->data(0, Qt::BackgroundRole) : QVariant());
}

QColor DataTable::row_foreground(const QTreeWidgetItem* row) const {
    return palette_.foreground(row_tags(row), row ? row->data(0, Qt::ForegroundRole) : QVariant());
}

QTreeWidgetItem* DataTable::hover_row() const {
    // The persistent index turns invalid when its row is deleted, so no pointer to a deleted item
    // is handed out.
    return hover_index_.isValid() ? itemFromIndex(hover_index_) : nullptr;
}

QTreeWidgetItem* DataTable::selected_row() const {
    const QList<QTreeWidgetItem*> rows = selectedItems();
    return rows.isEmpty() ? nullptr : rows.first();
}

QVariant DataTable::selected_row_data() const { return row_data(selected_row()); }

void DataTable::clear_rows() {
    hover_index_ = QPersistentModelIndex();
    clear();
}

void DataTable::repaint_row(const QTreeWidgetItem* row) {
    const QModelIndex index = indexFromItem(row, 0);
    if (!index.isValid()) return;
    const QRect cell = visualRect(index);
    // Takes only top and height from the first cell and spans the viewport, so the row is covered
    // even when scrolled sideways.
    if (cell.isValid()) viewport()->update(QRect(0, cell.top(), viewport()->width(), cell.height()));
}

void DataTable::update_hover(const QPoint& viewport_pos) {
    const QModelIndex under = indexAt(viewport_pos);
    // Reduced to column 0, so that moving between cells of one row counts as staying on it.
    const QModelIndex row_index = under.isValid() ? under.siblingAtColumn(0) : QModelIndex();
    QTreeWidgetItem* previous = hover_row();  // nullptr once that row is deleted
    // The old row loses the tag before the new one gets it. Within the same row nothing is
    // removed, and add_row_tag() ignores the repeat. Over the empty area below the rows, row_index
    // is invalid and just the removal happens.
    if (previous && row_index != QModelIndex(hover_index_)) remove_row_tag(previous, ROW_HOVER_TAG);
    if (row_index.isValid()) add_row_tag(itemFromIndex(row_index), ROW_HOVER_TAG);
    hover_index_ = QPersistentModelIndex(row_index);
}

void DataTable::clear_hover() {
    if (QTreeWidgetItem* previous = hover_row()) remove_row_tag(previous, ROW_HOVER_TAG);
    hover_index_ = QPersistentModelIndex();
}

void DataTable::mouseMoveEvent(QMouseEvent* event) {
    QTreeWidget::mouseMoveEvent(event);
    update_hover(event->position().toPoint());
}

bool DataTable::viewportEvent(QEvent* event) {
    // leaveEvent() clears the hover too; whichever comes second finds no hovered row and changes
    // nothing.
    if (event->type() == QEvent::Leave) clear_hover();
    const bool handled = QTreeWidget::viewportEvent(event);
    // Fitted after the base class has handled the event. This also catches a vertical scroll bar
    // that appears and narrows the viewport while the table keeps its size.
    if (event->type() == QEvent::Resize) columns_.fit(this);
    return handled;
}

void DataTable::leaveEvent(QEvent* event) {
    clear_hover();
    QTreeWidget::leaveEvent(event);
}

void DataTable::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    columns_.fit(this);
}

void apply_table_look(QApplication& app) {
    const QString current = app.styleSheet();
    if (current.contains(APP_LOOK_MARKER)) return;  // once per run
    // Added after the existing sheet, so that among equally specific rules these win. The marker
    // goes in together with them, which makes a second call return early.
    app.setStyleSheet(current + "\n" + APP_LOOK_MARKER + app_look_style());
}
