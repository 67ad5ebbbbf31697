#include "app/table_look.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "app/colors.h"
#include "core/translation.h"

namespace {

const QColor ROW_EVEN_COLOR("#ffffff");
const QColor ROW_ODD_COLOR("#f5f8fc");
const QColor ROW_HOVER_COLOR("#e8f1ff");
const QColor SELECTED_BACKGROUND("#dbeafe");
const QColor SELECTED_TEXT("#1e3a8a");
constexpr int DEFAULT_COLUMN_WIDTH = 120;
constexpr int CELL_PADDING = 4;

// The heading look, shared by DataTable and by any plain Qt table.
#define ZELVANOR_HEADING_STYLE \
    "QHeaderView::section { background-color: #e2e8f0; color: #0f172a; font-family: \"Segoe UI\"; " \
    "font-size: 9pt; font-weight: bold; padding: 8px 7px; border: none; }\n"

const char* const TABLE_STYLE =
    "QTreeView { background-color: #ffffff; color: #334155; border: none; "
    "selection-background-color: #dbeafe; selection-color: #1e3a8a; }\n" ZELVANOR_HEADING_STYLE;

const char* const APP_LOOK_MARKER = "/* table look */";

const char* const APP_LOOK_STYLE =
    "\nQLineEdit { padding: 5px; }\n"
    "QComboBox { padding: 5px; }\n"
    "QComboBox QLineEdit, QAbstractSpinBox QLineEdit { padding: 0px; }\n"
    "QTableView, QTreeView, QListView { selection-background-color: #dbeafe; selection-color: #1e3a8a; }\n"
    ZELVANOR_HEADING_STYLE;

#undef ZELVANOR_HEADING_STYLE

}  // namespace

// Paints each cell with its row's tag colours, centred, 30 px high. The row
// colour is read from column 0, where the tags live, so a whole row shares
// one background.
class RowTagDelegate : public QStyledItemDelegate {
public:
    explicit RowTagDelegate(DataTable* table) : QStyledItemDelegate(table), table_(table) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QTreeWidgetItem* row = table_->itemFromIndex(index);
        QColor background = table_->row_background(row);
        QColor foreground = table_->row_foreground(row);
        if (opt.state & QStyle::State_Selected) {
            background = SELECTED_BACKGROUND;
            foreground = SELECTED_TEXT;
        }
        painter->fillRect(opt.rect, background);

        // The text is drawn here rather than by the style: a style sheet on
        // any parent (the pages colour their frames with them) makes the
        // style lay out item text on its own terms, and cells must stay
        // centred whatever surrounds the table.
        const QString text = opt.text;
        if (opt.features & (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator)) {
            opt.text.clear();
            opt.backgroundBrush = Qt::NoBrush;
            opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
            const QWidget* widget = opt.widget;
            QStyle* style = widget ? widget->style() : QApplication::style();
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        }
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
        size.setHeight(DataTable::ROW_HEIGHT);
        return size;
    }

    // Numbers show as plain numbers in every locale (1234.5, not 1.234,5),
    // the same as the texts the pages format themselves.
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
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
    DataTable* table_;
};

CenteredHeader::CenteredHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setDefaultAlignment(Qt::AlignCenter);
    setSectionsClickable(false);
    setHighlightSections(false);
}

void CenteredHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logical_index) const {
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
    setHeader(new CenteredHeader(this));
    setItemDelegate(new RowTagDelegate(this));
    setFont(QFont("Segoe UI", 9));
    setStyleSheet(TABLE_STYLE);
    setFrameShape(QFrame::NoFrame);
    setRootIsDecorated(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setAlternatingRowColors(false);
    // No focus frame over the current row: the selection colour already
    // shows where the keyboard is, and the frame would hide the stripes.
    setAllColumnsShowFocus(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One wheel unit = one row, the step the application's wheel handler takes.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    header()->setStretchLastSection(false);

    tag_configure(ROW_EVEN_TAG, ROW_EVEN_COLOR);
    tag_configure(ROW_ODD_TAG, ROW_ODD_COLOR);
    tag_configure(ROW_HOVER_TAG, ROW_HOVER_COLOR);

    connect(model(), &QAbstractItemModel::rowsInserted, this, &DataTable::on_rows_inserted);
    connect(header(), &QHeaderView::sectionResized, this, [this](int column, int, int new_size) {
        // A user dragging a heading's edge sets that column's own width.
        if (!fitting_columns_ && column >= 0 && column < column_widths_.size())
            column_widths_[column] = new_size;
    });
    connect(header(), &QHeaderView::sectionCountChanged, this, [this] { fit_columns(); });
}

// Every column has a requested width and a stretch flag; columns that a
// page never set up are 120 px and stretch.
void DataTable::sync_column_settings() {
    const int count = columnCount();
    while (column_widths_.size() < count) {
        column_widths_.append(DEFAULT_COLUMN_WIDTH);
        column_stretch_.append(true);
    }
    column_widths_.resize(count);
    column_stretch_.resize(count);
}

void DataTable::set_headings(const QStringList& headings) {
    setColumnCount(headings.size());
    QTreeWidget::setHeaderLabels(headings);
    fit_columns();
}

void DataTable::set_column(int column, int width, bool stretch, Qt::Alignment /*alignment*/) {
    if (column < 0) return;
    if (column >= columnCount()) setColumnCount(column + 1);
    sync_column_settings();
    column_widths_[column] = qMax(0, width);
    column_stretch_[column] = stretch;
    fit_columns();
}

// Columns take their own widths; where the table is wider than all of them
// together, the spare width goes to the stretching columns in proportion to
// their widths, so a table always fills its frame.
void DataTable::fit_columns() {
    sync_column_settings();
    const int count = columnCount();
    if (count == 0) return;
    int fixed = 0;
    int stretching = 0;
    int last_stretching = -1;
    for (int c = 0; c < count; ++c) {
        if (isColumnHidden(c)) continue;
        if (column_stretch_[c]) {
            stretching += column_widths_[c];
            last_stretching = c;
        } else {
            fixed += column_widths_[c];
        }
    }
    const int spare = viewport()->width() - fixed - stretching;
    fitting_columns_ = true;
    int given = 0;
    for (int c = 0; c < count; ++c) {
        int width = column_widths_[c];
        if (!isColumnHidden(c) && column_stretch_[c] && spare > 0 && stretching > 0) {
            if (c == last_stretching)
                width += spare - given;
            else {
                const int share = int(qint64(spare) * column_widths_[c] / stretching);
                width += share;
                given += share;
            }
        }
        header()->resizeSection(c, width);
    }
    fitting_columns_ = false;
}

QVariantList DataTable::translated(const QVariantList& values) {
    QVariantList out;
    out.reserve(values.size());
    for (const QVariant& value : values) {
        if (value.typeId() == QMetaType::QString)
            out.append(tr_text(value.toString()));
        else if (is_stored_text(value))
            out.append(tr_stored_text(value.value<StoredText>().text));
        else
            out.append(value);  // numbers (and empty values) pass unchanged
    }
    return out;
}

void DataTable::put_values(QTreeWidgetItem* row, const QVariantList& values) {
    const QVariantList shown = translated(values);
    for (int c = 0; c < shown.size(); ++c) row->setData(c, Qt::DisplayRole, shown[c]);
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
        if (!row->data(0, TAGS_ROLE).isValid()) {
            const int count = before + (r - first);
            row->setData(0, TAGS_ROLE, QStringList{count % 2 == 0 ? ROW_EVEN_TAG : ROW_ODD_TAG});
        }
        // Children built before their parent joined the table arrive with it.
        for (int c = 0; c < row->childCount(); ++c) {
            QTreeWidgetItem* child = row->child(c);
            if (!child->data(0, TAGS_ROLE).isValid())
                child->setData(0, TAGS_ROLE, QStringList{c % 2 == 0 ? ROW_EVEN_TAG : ROW_ODD_TAG});
        }
    }
}

void DataTable::set_row_values(QTreeWidgetItem* row, const QVariantList& values) {
    if (row) put_values(row, values);
}

QStringList DataTable::row_values(const QTreeWidgetItem* row) const {
    QStringList out;
    if (!row) return out;
    for (int c = 0; c < columnCount(); ++c) out.append(row->data(c, Qt::DisplayRole).toString());
    return out;
}

void DataTable::set_row_data(QTreeWidgetItem* row, const QVariant& data) {
    if (row) row->setData(0, ROW_DATA_ROLE, data);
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
    repaint_row(row);
}

void DataTable::add_row_tag(QTreeWidgetItem* row, const QString& tag) {
    QStringList tags = row_tags(row);
    if (row && !tags.contains(tag)) set_row_tags(row, tags << tag);
}

void DataTable::remove_row_tag(QTreeWidgetItem* row, const QString& tag) {
    QStringList tags = row_tags(row);
    if (row && tags.removeAll(tag) > 0) set_row_tags(row, tags);
}

void DataTable::tag_configure(const QString& tag, const QColor& background, const QColor& foreground) {
    if (!tag_order_.contains(tag)) tag_order_.append(tag);
    tag_colors_[tag] = TagColors{background, foreground};
    viewport()->update();
}

QColor DataTable::tag_background(const QString& tag) const { return tag_colors_.value(tag).background; }
QColor DataTable::tag_foreground(const QString& tag) const { return tag_colors_.value(tag).foreground; }

QColor DataTable::row_background(const QTreeWidgetItem* row) const {
    const QStringList tags = row_tags(row);
    if (tags.contains(ROW_HOVER_TAG)) return ROW_HOVER_COLOR;
    QColor background("#ffffff");
    bool from_tag = false;
    for (const QString& tag : tag_order_) {
        if (tag == ROW_HOVER_TAG || !tags.contains(tag)) continue;
        const QColor c = tag_colors_.value(tag).background;
        if (c.isValid()) {
            background = c;
            from_tag = from_tag || (tag != ROW_EVEN_TAG && tag != ROW_ODD_TAG);
        }
    }
    // A colour set straight on the item (setBackground) stands above the
    // stripes but below the page's registered tags.
    if (row && !from_tag) {
        const QVariant own = row->data(0, Qt::BackgroundRole);
        if (own.isValid()) background = own.value<QBrush>().color();
    }
    return background;
}

QColor DataTable::row_foreground(const QTreeWidgetItem* row) const {
    const QStringList tags = row_tags(row);
    QColor foreground;
    for (const QString& tag : tag_order_) {
        if (!tags.contains(tag)) continue;
        const QColor c = tag_colors_.value(tag).foreground;
        if (c.isValid()) foreground = c;
    }
    if (!foreground.isValid() && row) {
        const QVariant own = row->data(0, Qt::ForegroundRole);
        if (own.isValid()) foreground = own.value<QBrush>().color();
    }
    return foreground.isValid() ? foreground : color("text");
}

QTreeWidgetItem* DataTable::hover_row() const {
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
    if (cell.isValid()) viewport()->update(QRect(0, cell.top(), viewport()->width(), cell.height()));
}

void DataTable::update_hover(const QPoint& viewport_pos) {
    const QModelIndex under = indexAt(viewport_pos);
    const QModelIndex row_index = under.isValid() ? under.siblingAtColumn(0) : QModelIndex();
    QTreeWidgetItem* previous = hover_row();  // nullptr once that row is deleted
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
    if (event->type() == QEvent::Leave) clear_hover();
    const bool handled = QTreeWidget::viewportEvent(event);
    if (event->type() == QEvent::Resize) fit_columns();
    return handled;
}

void DataTable::leaveEvent(QEvent* event) {
    clear_hover();
    QTreeWidget::leaveEvent(event);
}

void DataTable::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    fit_columns();
}

void apply_table_look(QApplication& app) {
    const QString current = app.styleSheet();
    if (current.contains(APP_LOOK_MARKER)) return;  // once per run
    app.setStyleSheet(current + "\n" + APP_LOOK_MARKER + APP_LOOK_STYLE);
}
