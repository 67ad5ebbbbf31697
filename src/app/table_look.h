#pragma once
// The one table of the program. Every list of records in both windows is a
// DataTable, so the look (centred cells, 30 px rows, heading and selection
// colours), the alternating row colours and the hover highlight come with
// construction and no page can forget them.
//
// Rows carry tags, as in the record pages' own vocabulary: "row_even" and
// "row_odd" stripe the rows, "row_hover" marks the row under the pointer and
// pages register their own tags (a status colour, for instance) with
// tag_configure().
#include <QColor>
#include <QHash>
#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QStringList>
#include <QTreeView>
#include <QTreeWidget>
#include <QVariant>

#include <functional>
#include <utility>

class QApplication;

inline const QString ROW_EVEN_TAG = QStringLiteral("row_even");
inline const QString ROW_ODD_TAG = QStringLiteral("row_odd");
inline const QString ROW_HOVER_TAG = QStringLiteral("row_hover");

// A heading that is always centred, whatever alignment a page sets on it,
// and whose captions pass through the translation layer when drawn (so a
// plain setHeaderLabels() call is translated as well).
class CenteredHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit CenteredHeader(QWidget* parent = nullptr);

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logical_index) const override;
};

// Colours of row tags. Where a row has several tags, the one registered
// last wins, except that the hover colour shows over everything (and the
// selection, drawn by the delegate, over that).
class RowPalette {
public:
    RowPalette();
    void configure(const QString& tag, const QColor& background, const QColor& foreground);
    QColor tag_background(const QString& tag) const { return colors_.value(tag).background; }
    QColor tag_foreground(const QString& tag) const { return colors_.value(tag).foreground; }
    // `own_*`: a colour set on the row itself (a QBrush role value), which
    // stands above the stripes but below a page's registered tags.
    QColor background(const QStringList& tags, const QVariant& own_background = {}) const;
    QColor foreground(const QStringList& tags, const QVariant& own_foreground = {}) const;

private:
    struct TagColors {
        QColor background;
        QColor foreground;
    };
    QHash<QString, TagColors> colors_;
    QStringList order_;  // registration order, for precedence
};

// Requested widths and stretch flags of a table's columns. Columns take their
// own widths; where the table is wider than all of them together, the spare
// width goes to the stretching columns in proportion to their widths, so a
// table always fills its frame. A column not set up is 120 px and stretches.
class ColumnFitter {
public:
    void set(int column, int width, bool stretch);
    void fit(QTreeView* view);
    // A user dragging a heading's edge sets that column's own width.
    void user_resized(int column, int width);

private:
    void sync(int count);
    QList<int> widths_;
    QList<bool> stretch_;
    bool fitting_ = false;
};

// The settings every table of the program shares: centred translated
// heading, font, colours, row selection, no editing, one row per wheel step.
void set_up_table_view(QTreeView* view);

// The cell painter of both table forms; `colors` gives a cell's row
// background and text colour.
class QStyledItemDelegate;
QStyledItemDelegate* make_row_tag_delegate(
    QObject* parent, std::function<std::pair<QColor, QColor>(const QModelIndex&)> colors);

// A cell value as shown: Greek source text through the translation layer,
// typed text (stored_text()) as typed or translated only whole, numbers and
// empty values unchanged.
QVariant shown_value(const QVariant& value);

class DataTable : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int ROW_HEIGHT = 30;
    // Item data roles on column 0: the row's tags and the page's hidden value
    // (the record id, usually).
    static constexpr int TAGS_ROLE = Qt::UserRole + 0x7a6;
    static constexpr int ROW_DATA_ROLE = Qt::UserRole;

    explicit DataTable(QWidget* parent = nullptr);
    explicit DataTable(const QStringList& headings, QWidget* parent = nullptr);

    // Headings: Greek source captions. The heading keeps them as given and
    // translates them as it draws them, so setHeaderLabels() and
    // setHeaderItem() get the same treatment.
    void set_headings(const QStringList& headings);

    // Column set-up. The alignment is accepted so pages can state what they
    // would like, but cells and headings are always centred: every table of
    // the program reads the same way. A stretching column also takes a share
    // of the spare width, in proportion to its own; a column not set up is
    // 120 px and stretches.
    void set_column(int column, int width, bool stretch = true,
                    Qt::Alignment alignment = Qt::AlignCenter);

    // Appends a top-level row. Strings pass through the translation layer;
    // numbers stay numbers. Without tags the row is striped by the number of
    // rows already there; with tags it keeps exactly those.
    QTreeWidgetItem* insert_row(const QVariantList& values, const QStringList& tags = {},
                                const QVariant& row_data = {});
    // The general form: under parent (nullptr = top level) at index (-1 = end).
    QTreeWidgetItem* insert_row_at(QTreeWidgetItem* parent, int index, const QVariantList& values,
                                   const QStringList& tags = {}, const QVariant& row_data = {});
    // Replaces a row's cell values (translated like insert_row); tags stay.
    void set_row_values(QTreeWidgetItem* row, const QVariantList& values);
    QStringList row_values(const QTreeWidgetItem* row) const;

    static QVariant row_data(const QTreeWidgetItem* row);

    // Tags of a row, in the order given. set_row_tags replaces them as given
    // (no striping is added).
    static QStringList row_tags(const QTreeWidgetItem* row);
    void set_row_tags(QTreeWidgetItem* row, const QStringList& tags);
    void add_row_tag(QTreeWidgetItem* row, const QString& tag);
    void remove_row_tag(QTreeWidgetItem* row, const QString& tag);

    // Colours of a tag; an invalid colour leaves that part to tags below it.
    // Where a row has several tags, the one registered last wins, except that
    // the hover colour shows over everything and the selection over that.
    void tag_configure(const QString& tag, const QColor& background,
                       const QColor& foreground = QColor());
    QColor tag_background(const QString& tag) const;
    QColor tag_foreground(const QString& tag) const;

    // The colours a row is drawn in now (tags and selection resolved).
    QColor row_background(const QTreeWidgetItem* row) const;
    QColor row_foreground(const QTreeWidgetItem* row) const;

    // The row that carries the hover colour, or nullptr.
    QTreeWidgetItem* hover_row() const;

    QTreeWidgetItem* selected_row() const;  // the first selected row, or nullptr
    QVariant selected_row_data() const;     // its hidden data, or an invalid QVariant
    void clear_rows();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void set_up();
    void on_rows_inserted(const QModelIndex& parent, int first, int last);
    void update_hover(const QPoint& viewport_pos);
    void clear_hover();
    void repaint_row(const QTreeWidgetItem* row);
    static QVariantList translated(const QVariantList& values);
    void put_values(QTreeWidgetItem* row, const QVariantList& values);

    ColumnFitter columns_;
    RowPalette palette_;
    QPersistentModelIndex hover_index_;
};

// The application-wide bits of the look that are not tables: entry fields
// and drop-down lists get 5 px of inner padding, and table headings and
// selections elsewhere (a plain QTableWidget) take the same colours. Called
// once at start-up; it adds to the style sheet already set.
void apply_table_look(QApplication& app);
