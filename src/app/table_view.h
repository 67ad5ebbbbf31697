#pragma once
// The model/view form of the program's table, for lists that can run to
// tens of thousands of rows (payments, reports, expenses). It looks and
// behaves exactly like DataTable (app/table_look.h): centred cells, 30 px
// rows, the translated heading, stripes, hover and selection colours, page
// tags. Rows are plain records held once in the model; nothing is created
// per cell, texts are translated only when a cell is drawn, and a search
// filters the rows already in memory. A page whose list runs to hundreds of
// thousands of rows keeps its own compact records instead and hands the
// model a row source: the row of a record is made only when it is drawn.
#include <QAbstractTableModel>
#include <QPersistentModelIndex>
#include <QStringList>
#include <QTreeView>
#include <QVariant>
#include <QVector>

#include <functional>

#include "app/table_look.h"

struct TableRow {
    // One value per column. A QString is Greek source text and is translated
    // when drawn; typed text goes in as stored_text(); numbers stay numbers.
    QVariantList values;
    // Empty: striped by the row's visible position. Otherwise exactly these
    // tags (a page's own, registered with tag_configure()).
    QStringList tags;
    QVariant row_data;  // the page's hidden value, usually the record id
};

class RowTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int TAGS_ROLE = DataTable::TAGS_ROLE;
    static constexpr int ROW_DATA_ROLE = DataTable::ROW_DATA_ROLE;

    explicit RowTableModel(QObject* parent = nullptr);

    void set_headings(const QStringList& greek_headings);
    void set_rows(QVector<TableRow> rows);
    void set_filter(std::function<bool(const TableRow&)> keep);
    // Rows made on demand: `count` records, `make(i)` the row of record i.
    // Replaces the stored rows; `make` must stay valid while it is in use.
    void set_row_source(int count, std::function<TableRow(int)> make);
    // For a row source: keeps the records for which `keep(i)` is true (an
    // empty function keeps all), without making their rows.
    void set_source_filter(std::function<bool(int)> keep);
    // The same when `keep` keeps no record the filter in force drops (a
    // search text grown by a letter): only the records shown now are tested.
    void narrow_source_filter(std::function<bool(int)> keep);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    TableRow row(int visible_row) const;
    const QVector<TableRow>& all_rows() const { return rows_; }  // stored rows only
    // The tags a visible row is drawn with (its own, or its stripe).
    QStringList row_tags(int visible_row) const;

private:
    void rebuild_visible();

    int record_count() const { return make_ ? source_count_ : int(rows_.size()); }

    QStringList headings_;
    QVector<TableRow> rows_;
    QVector<int> visible_;  // indices into rows_ (or the source's records), in order
    std::function<bool(const TableRow&)> keep_;
    int source_count_ = 0;
    std::function<TableRow(int)> make_;
    std::function<bool(int)> keep_record_;
    // The last row made from the source: a row is drawn cell by cell.
    mutable int made_index_ = -1;
    mutable TableRow made_;
};

class DataTableView : public QTreeView {
    Q_OBJECT
public:
    static constexpr int ROW_HEIGHT = DataTable::ROW_HEIGHT;

    explicit DataTableView(const QStringList& greek_headings = {}, QWidget* parent = nullptr);

    // Headings: Greek source captions, translated as they are drawn.
    void set_headings(const QStringList& greek_headings);
    // Same meaning as DataTable::set_column: cells always centred.
    void set_column(int column, int width, bool stretch = true,
                    Qt::Alignment alignment = Qt::AlignCenter);
    void tag_configure(const QString& tag, const QColor& background, const QColor& foreground = QColor());

    // Replaces every row with one model reset; selection and hover clear.
    void set_rows(QVector<TableRow> rows);
    // The same with rows made on demand (RowTableModel::set_row_source).
    void set_row_source(int count, std::function<TableRow(int)> make);
    void set_source_filter(std::function<bool(int)> keep);
    void narrow_source_filter(std::function<bool(int)> keep);
    // Keeps the rows for which `keep` is true (an empty function keeps all),
    // without going back to the data's source.
    void set_filter(std::function<bool(const TableRow&)> keep);
    void clear_rows();

    int row_count() const;  // visible rows
    TableRow row(int visible_row) const;
    int selected_row() const;  // visible index of the first selected row, or -1
    QVariant selected_row_data() const;
    int hover_row() const;  // visible index of the row under the pointer, or -1
    RowTableModel* table_model() const { return model_; }

    // The colours a visible row is drawn in now (tags and hover resolved,
    // selection aside).
    QColor row_background(int visible_row) const;
    QColor row_foreground(int visible_row) const;

signals:
    void row_activated(int visible_row);  // double-click, Return or Enter

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void set_hover(int visible_row);

    RowTableModel* model_;
    ColumnFitter columns_;
    RowPalette palette_;
    int hover_row_ = -1;
};
