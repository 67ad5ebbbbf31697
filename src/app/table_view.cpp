/*
 * Shows a flat list of records in a tree view, taking rows either from a stored vector or from a
 * function that makes them on demand. The model keeps a list of record numbers that pass the
 * filter, and a visible row is a position in that list, so filtering rewrites the list and leaves
 * the records alone. Painting asks the view for a row's colours, which come from the row's tags in
 * the model and the view's hover position. Changes to headings, rows or filters are full model
 * resets, so row positions obtained earlier must not be used after one.
 */
#include "app/table_view.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QKeyEvent>
#include <QMouseEvent>

RowTableModel::RowTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void RowTableModel::set_headings(const QStringList& greek_headings) {
    beginResetModel();
    headings_ = greek_headings;
    endResetModel();
}

// Leaves the row filter in place, so the new rows are filtered by it at once. The source must be
// dropped before rebuild_visible(), which looks at make_ to decide where records come from.
void RowTableModel::set_rows(QVector<TableRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    make_ = nullptr;
    keep_record_ = nullptr;
    source_count_ = 0;
    made_index_ = -1;
    made_ = {};
    rebuild_visible();
    endResetModel();
}

void RowTableModel::set_row_source(int count, std::function<TableRow(int)> make) {
    beginResetModel();
    rows_ = {};
    make_ = std::move(make);
    // An empty function counts as no records, whatever count says.
    source_count_ = make_ ? count : 0;
    keep_record_ = nullptr;
    // The cached row is known only by its record number; without this, record 5 of the new source
    // could be answered with record 5 of the old one.
    made_index_ = -1;
    made_ = {};
    rebuild_visible();
    endResetModel();
}

void RowTableModel::set_source_filter(std::function<bool(int)> keep) {
    beginResetModel();
    keep_record_ = std::move(keep);
    rebuild_visible();
    endResetModel();
}

// Tests the record numbers already in visible_, so the cost follows what is shown and not the size
// of the source. With records 2, 5 and 9 shown and a filter that rejects 5, the list becomes 2, 9,
// still in order.
void RowTableModel::narrow_source_filter(std::function<bool(int)> keep) {
    beginResetModel();
    keep_record_ = std::move(keep);
    if (keep_record_) {
        QVector<int> kept;
        kept.reserve(visible_.size());
        for (const int i : std::as_const(visible_))
            if (keep_record_(i)) kept.append(i);
        visible_ = std::move(kept);
    } else {
        // With no filter, records dropped earlier must come back, so the list is built again from
        // the whole source.
        rebuild_visible();
    }
    endResetModel();
}

// visible_row must be within the visible rows. The cache is keyed by record and not by position,
// so it stays right when a filter moves the record to another position.
TableRow RowTableModel::row(int visible_row) const {
    const int record = visible_.at(visible_row);
    if (!make_) return rows_.at(record);
    if (record != made_index_) {
        made_ = make_(record);
        made_index_ = record;
    }
    return made_;
}

void RowTableModel::set_filter(std::function<bool(const TableRow&)> keep) {
    beginResetModel();
    keep_ = std::move(keep);
    rebuild_visible();
    endResetModel();
}

// Must run between beginResetModel() and endResetModel(), since it replaces the row mapping. Only
// one filter applies: keep_record_ for a source, which sees just the number and makes no row, or
// keep_ for stored rows.
void RowTableModel::rebuild_visible() {
    visible_.clear();
    const int count = record_count();
    visible_.reserve(count);
    if (make_) {
        for (int i = 0; i < count; ++i)
            if (!keep_record_ || keep_record_(i)) visible_.append(i);
        return;
    }
    for (int i = 0; i < count; ++i)
        if (!keep_ || keep_(rows_.at(i))) visible_.append(i);
}

int RowTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a row, and rows have no children; the tree view relies on this zero to
    // treat the list as flat.
    return parent.isValid() ? 0 : int(visible_.size());
}

int RowTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(headings_.size());
}

QStringList RowTableModel::row_tags(int visible_row) const {
    const TableRow shown = row(visible_row);
    if (!shown.tags.isEmpty()) return shown.tags;
    // Stripes follow what is on screen, so a filtered list stays striped.
    return {visible_row % 2 == 0 ? ROW_EVEN_TAG : ROW_ODD_TAG};
}

QVariant RowTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= visible_.size()) return {};
    const TableRow shown = row(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // The column count comes from the headings, so a row with fewer values than headings shows
        // empty cells at its end.
        if (index.column() >= shown.values.size()) return {};
        return shown_value(shown.values.at(index.column()));
    case TAGS_ROLE:
        return row_tags(index.row());
    case ROW_DATA_ROLE:
        return shown.row_data;
    default:
        return {};
    }
}

QVariant RowTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The heading translates captions as it draws them.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section >= 0 && section < headings_.size() ? QVariant(headings_.at(section)) : QVariant();
}

DataTableView::DataTableView(const QStringList& greek_headings, QWidget* parent)
    : QTreeView(parent), model_(new RowTableModel(this)) {
    setModel(model_);
    set_up_table_view(this);
    setItemDelegate(make_row_tag_delegate(this, [this](const QModelIndex& index) {
        return std::pair{row_background(index.row()), row_foreground(index.row())};
    }));
    // A changed width is handed to the fitter, so a heading edge dragged by the user counts in
    // later fits.
    connect(header(), &QHeaderView::sectionResized, this,
            [this](int column, int, int new_size) { columns_.user_resized(column, new_size); });
    connect(header(), &QHeaderView::sectionCountChanged, this, [this] { columns_.fit(this); });
    connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) emit row_activated(index.row());
    });
    // Hover is a position, and after a reset the same number may stand for another record.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { hover_row_ = -1; });
    set_headings(greek_headings);
}

void DataTableView::set_headings(const QStringList& greek_headings) {
    model_->set_headings(greek_headings);
    columns_.fit(this);
}

void DataTableView::set_column(int column, int width, bool stretch, Qt::Alignment) {
    columns_.set(column, width, stretch);
    columns_.fit(this);
}

void DataTableView::tag_configure(const QString& tag, const QColor& background, const QColor& foreground) {
    palette_.configure(tag, background, foreground);
    viewport()->update();
}

void DataTableView::set_rows(QVector<TableRow> rows) { model_->set_rows(std::move(rows)); }

void DataTableView::set_filter(std::function<bool(const TableRow&)> keep) { model_->set_filter(std::move(keep)); }

void DataTableView::set_row_source(int count, std::function<TableRow(int)> make) {
    model_->set_row_source(count, std::move(make));
}

void DataTableView::set_source_filter(std::function<bool(int)> keep) { model_->set_source_filter(std::move(keep)); }

void DataTableView::narrow_source_filter(std::function<bool(int)> keep) {
    model_->narrow_source_filter(std::move(keep));
}

// Also lets go of a row source, since set_rows() does.
void DataTableView::clear_rows() { model_->set_rows({}); }

int DataTableView::row_count() const { return model_->rowCount(); }

TableRow DataTableView::row(int visible_row) const { return model_->row(visible_row); }

int DataTableView::selected_row() const {
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    if (rows.isEmpty()) return -1;
    int first = rows.first().row();
    // The selection model does not promise rows in screen order, so the smallest is searched for:
    // rows 7 and 3 selected give 3.
    for (const QModelIndex& index : rows) first = qMin(first, index.row());
    return first;
}

QVariant DataTableView::selected_row_data() const {
    const int selected = selected_row();
    return selected < 0 ? QVariant() : row(selected).row_data;
}

int DataTableView::hover_row() const { return hover_row_; }

QColor DataTableView::row_background(int visible_row) const {
    if (visible_row < 0 || visible_row >= row_count()) return palette_.background({});
    QStringList tags = model_->row_tags(visible_row);
    // Hover is added here and not in the model, because it belongs to this view and changes
    // without a reset.
    if (visible_row == hover_row_) tags.append(ROW_HOVER_TAG);
    return palette_.background(tags);
}

QColor DataTableView::row_foreground(int visible_row) const {
    if (visible_row < 0 || visible_row >= row_count()) return palette_.foreground({});
    // The hover tag is not added, so hovering changes a row's background but not its text colour.
    return palette_.foreground(model_->row_tags(visible_row));
}

void DataTableView::set_hover(int visible_row) {
    // The pointer moves many times within one row; only a change of row costs a repaint.
    if (visible_row == hover_row_) return;
    const int previous = hover_row_;
    hover_row_ = visible_row;
    // Both the row left and the row entered need painting. Each is updated over the full viewport
    // width, since the colour covers the whole row; -1 and positions past the end are skipped.
    for (const int r : {previous, visible_row}) {
        if (r < 0 || r >= row_count()) continue;
        const QRect cell = visualRect(model_->index(r, 0));
        if (cell.isValid()) viewport()->update(QRect(0, cell.top(), viewport()->width(), cell.height()));
    }
}

void DataTableView::mouseMoveEvent(QMouseEvent* event) {
    QTreeView::mouseMoveEvent(event);
    const QModelIndex under = indexAt(event->position().toPoint());
    set_hover(under.isValid() ? under.row() : -1);
}

void DataTableView::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        emit row_activated(currentIndex().row());
        // Return and Enter stop here, so the base class does not act on them as well.
        return;
    }
    QTreeView::keyPressEvent(event);
}

bool DataTableView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Leave) set_hover(-1);
    const bool handled = QTreeView::viewportEvent(event);
    // The viewport can change width while the view keeps its size, as when a vertical scroll bar
    // appears, so the columns are fitted here as well as in resizeEvent().
    if (event->type() == QEvent::Resize) columns_.fit(this);
    return handled;
}

void DataTableView::leaveEvent(QEvent* event) {
    set_hover(-1);
    QTreeView::leaveEvent(event);
}

void DataTableView::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    columns_.fit(this);
}
