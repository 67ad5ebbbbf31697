#include "app/pdf_writer.h"

#include "core/translation.h"
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <cmath>

namespace {

// The writer's device units: fine enough that the layout's rounding to whole
// units never shows (at 72 per inch table rows snap to whole points, and a
// 0.25 pt grid line between two rows comes out doubled or lost).
constexpr int PDF_RESOLUTION = 720;
constexpr double DEVICE_PER_PT = PDF_RESOLUTION / 72.0;

// Lengths in a text document's formats (margins, paddings, borders, line
// heights, fixed column widths) are CSS pixels, 1/96 inch, which the layout
// scales to the device; font sizes are points and the page size is in
// device units.
double fmt(double pt) { return pt * 96.0 / 72.0; }

struct RegisteredFont {
    QString file;
    int id = -1;
    QString family;
};

QHash<QString, RegisteredFont>& font_registry() {
    static QHash<QString, RegisteredFont> registry;
    return registry;
}

double mm_to_pt(double mm) { return mm * PDF_POINTS_PER_MM; }

// The family that a font name stands for; empty when the name is unknown.
QString family_of(const QString& font_name) {
    const auto it = font_registry().constFind(font_name);
    if (it != font_registry().constEnd())
        return it->family;
    if (font_name == QLatin1String(PDF_BUILTIN_FONT))
        return QStringLiteral("Helvetica");
    return {};
}

QTextCharFormat char_format(const QString& font_name, double size, bool bold, const QColor& color) {
    QTextCharFormat format;
    format.setFontFamilies({family_of(font_name)});
    format.setFontStyleHint(QFont::SansSerif);
    format.setFontPointSize(size);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontHintingPreference(QFont::PreferNoHinting);
    format.setForeground(color.isValid() ? color : QColor(Qt::black));
    return format;
}

// "\n" is the one line-break mark of paragraphs and cells; it becomes a line
// separator so the text stays one paragraph (one space before and after).
QString plain_lines(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

// A block that takes no visible room: the one put before a table and the one
// Qt keeps after it.
void collapse_block(QTextCursor& cursor) {
    QTextBlockFormat block;
    block.setTopMargin(0);
    block.setBottomMargin(0);
    block.setLineHeight(fmt(0.01), QTextBlockFormat::FixedHeight);
    cursor.setBlockFormat(block);
    QTextCharFormat tiny;
    tiny.setFontPointSize(1);
    cursor.setBlockCharFormat(tiny);
}

struct CellLook {
    QString font_name = PDF_BUILTIN_FONT;
    double font_size = 10;
    bool bold = false;
    QColor text_color = Qt::black;
    QColor background;  // invalid: none
    double grid_width = 0;
    QColor grid_color = Qt::black;
    Qt::Alignment horizontal = Qt::AlignLeft;
    Qt::Alignment vertical = Qt::AlignTop;
    double left_padding = 6;
    double right_padding = 6;
    double top_padding = 3;
    double bottom_padding = 3;
};

struct Span {
    int first = 0;
    int last = -1;
    bool contains(int i) const { return i >= first && i <= last; }
};

Span resolve(int first, int last, int count) {
    if (first < 0)
        first += count;
    if (last < 0)
        last += count;
    return {std::max(first, 0), std::min(last, count - 1)};
}

CellLook look_of(const PdfTable& table, int row, int column, int rows, int columns) {
    CellLook look;
    for (const PdfTableStyleCommand& command : table.style) {
        const Span row_span = resolve(command.range.first_row, command.range.last_row, rows);
        const Span column_span = resolve(command.range.first_column, command.range.last_column, columns);
        if (!row_span.contains(row) || !column_span.contains(column))
            continue;
        switch (command.op) {
        case PdfStyleOp::Font:
            look.font_name = command.font_name;
            look.font_size = command.value;
            look.bold = command.bold;
            break;
        case PdfStyleOp::TextColor: look.text_color = command.color; break;
        case PdfStyleOp::Background: look.background = command.color; break;
        case PdfStyleOp::RowBackgrounds:
            if (!command.colors.isEmpty())
                look.background = command.colors.at((row - row_span.first) % command.colors.size());
            break;
        case PdfStyleOp::Grid:
            look.grid_width = command.value;
            look.grid_color = command.color;
            break;
        case PdfStyleOp::Align: look.horizontal = command.alignment & Qt::AlignHorizontal_Mask; break;
        case PdfStyleOp::VAlign: look.vertical = command.alignment & Qt::AlignVertical_Mask; break;
        case PdfStyleOp::LeftPadding: look.left_padding = command.value; break;
        case PdfStyleOp::RightPadding: look.right_padding = command.value; break;
        case PdfStyleOp::TopPadding: look.top_padding = command.value; break;
        case PdfStyleOp::BottomPadding: look.bottom_padding = command.value; break;
        }
    }
    return look;
}

QTextCharFormat::VerticalAlignment vertical_of(Qt::Alignment alignment) {
    if (alignment & Qt::AlignBottom)
        return QTextCharFormat::AlignBottom;
    if (alignment & Qt::AlignVCenter)
        return QTextCharFormat::AlignMiddle;
    return QTextCharFormat::AlignTop;
}

// Lays the elements into a document whose page is the area between the
// margins. The cursor always ends in the document's last block; `fresh` says
// whether that block is still empty and unused.
class DocumentFiller {
public:
    explicit DocumentFiller(QTextDocument& document) : document_(document), cursor_(&document) {}

    void add(const PdfParagraph& paragraph) {
        const PdfParagraphStyle& style = paragraph.style;
        QTextBlockFormat block;
        block.setAlignment(style.alignment);
        block.setTopMargin(fmt(style.space_before));
        block.setBottomMargin(fmt(style.space_after));
        block.setLineHeight(fmt(style.leading), QTextBlockFormat::FixedHeight);
        const QTextCharFormat format = char_format(style.font_name, style.font_size, style.bold, style.text_color);
        start_block(block, format);
        cursor_.insertText(plain_lines(paragraph.text), format);
    }

    void add(const PdfSpacer& spacer) {
        QTextBlockFormat block;
        block.setTopMargin(0);
        block.setBottomMargin(0);
        block.setLineHeight(fmt(std::max(mm_to_pt(spacer.height_mm), 0.01)), QTextBlockFormat::FixedHeight);
        QTextCharFormat tiny;
        tiny.setFontPointSize(1);
        start_block(block, tiny);
    }

    void add(const PdfTable& table) {
        const int rows = static_cast<int>(table.rows.size());
        int columns = 0;
        for (const QStringList& row : table.rows)
            columns = std::max(columns, static_cast<int>(row.size()));
        if (rows == 0 || columns == 0)
            return;

        if (!fresh_)
            cursor_.insertBlock();
        collapse_block(cursor_);

        QTextTableFormat format;
        format.setBorder(0);
        format.setBorderCollapse(true);
        format.setCellSpacing(0);
        format.setCellPadding(0);
        format.setMargin(0);
        format.setAlignment(table.alignment);
        format.setHeaderRowCount(std::clamp(table.repeat_rows, 0, rows));
        if (!table.column_widths_mm.isEmpty()) {
            QList<QTextLength> widths;
            for (double mm : table.column_widths_mm)
                widths.append(QTextLength(QTextLength::FixedLength, fmt(mm_to_pt(mm))));
            format.setColumnWidthConstraints(widths);
        }

        QTextTable* text_table = cursor_.insertTable(rows, columns, format);
        for (int r = 0; r < rows; ++r) {
            const QStringList& cells = table.rows.at(r);
            for (int c = 0; c < columns; ++c) {
                const CellLook look = look_of(table, r, c, rows, columns);
                QTextTableCell cell = text_table->cellAt(r, c);

                QTextTableCellFormat cell_format;
                cell_format.setLeftPadding(fmt(look.left_padding));
                cell_format.setRightPadding(fmt(look.right_padding));
                cell_format.setTopPadding(fmt(look.top_padding));
                cell_format.setBottomPadding(fmt(look.bottom_padding));
                cell_format.setVerticalAlignment(vertical_of(look.vertical));
                if (look.background.isValid())
                    cell_format.setBackground(look.background);
                if (look.grid_width > 0) {
                    cell_format.setBorder(fmt(look.grid_width));
                    cell_format.setBorderBrush(look.grid_color);
                    cell_format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                }
                // The cell's format is stored where its first block's
                // character format lives, so the text font goes into the same
                // format (an empty cell then keeps the row at the font's
                // height); setting the block's character format separately
                // would wipe out the padding, background and borders.
                const QTextCharFormat text_format =
                    char_format(look.font_name, look.font_size, look.bold, look.text_color);
                cell_format.merge(text_format);
                cell.setFormat(cell_format);

                QTextCursor cell_cursor = cell.firstCursorPosition();
                QTextBlockFormat block;
                block.setAlignment(look.horizontal);
                cell_cursor.setBlockFormat(block);
                cell_cursor.insertText(plain_lines(cells.value(c)), text_format);
            }
        }

        // Qt keeps an empty block after every table and lays it out as part
        // of the table's border, so a spacer put there would vanish: it stays
        // empty and the next element starts a block of its own.
        cursor_ = document_.rootFrame()->lastCursorPosition();
        collapse_block(cursor_);
        fresh_ = false;
    }

    // The empty block a table sits below, so that text painted outside the
    // document can start where the table would have started.
    void add_table_place() {
        if (!fresh_)
            cursor_.insertBlock();
        collapse_block(cursor_);
        fresh_ = false;
    }

    void finish() {
        if (fresh_)
            collapse_block(cursor_);
    }

private:
    void start_block(const QTextBlockFormat& block, const QTextCharFormat& format) {
        if (fresh_) {
            cursor_.setBlockFormat(block);
            cursor_.setBlockCharFormat(format);
        } else {
            cursor_.insertBlock(block, format);
        }
        fresh_ = false;
    }

    QTextDocument& document_;
    QTextCursor cursor_;
    bool fresh_ = true;
};

// ---- Tables painted directly ------------------------------------------------
//
// A long table laid out by the rich-text engine costs milliseconds per row
// (every cell is a frame with its own formats), so a report of thousands of
// rows took minutes. Tables are therefore measured, split into pages and
// painted here with the painter: every cell is plain text in one font, which
// is all a table of this writer can hold, so nothing of the look is lost.

// One font of a table with its measures on the writer's device.
struct TableFont {
    QString name;
    double size = 0;
    bool bold = false;
    QFont font;
    QFontMetricsF metrics{QFont()};
};

QFont pdf_qfont(const QString& font_name, double size, bool bold) {
    QFont font;
    font.setFamilies({family_of(font_name)});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(size);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

struct LaidCell {
    CellLook look;
    int font = 0;         // index into the table's fonts
    QStringList lines;    // the text as it is drawn, one entry per line
    double text_height = 0;
};

class DirectTable {
public:
    DirectTable(const PdfTable& table, QPaintDevice* device, double page_width)
        : table_(table), device_(device) {
        rows_ = static_cast<int>(table.rows.size());
        for (const QStringList& row : table.rows)
            columns_ = std::max(columns_, static_cast<int>(row.size()));
        if (rows_ == 0 || columns_ == 0)
            return;
        cells_.resize(static_cast<qsizetype>(rows_) * columns_);
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < columns_; ++c) {
                LaidCell& cell = at(r, c);
                cell.look = look_of(table, r, c, rows_, columns_);
                cell.font = font_index(cell.look);
            }
        fit_columns(page_width);
        measure_rows();
        double total = 0;
        for (double w : widths_)
            total += w;
        if (table.alignment & Qt::AlignHCenter)
            left_ = (page_width - total) / 2;
        else if (table.alignment & Qt::AlignRight)
            left_ = page_width - total;
        left_ = std::max(left_, 0.0);
    }

    bool empty() const { return rows_ == 0 || columns_ == 0; }

    // Paints the table from `top` of the current page on, starting new pages
    // as it runs over; returns the number of pages it added.
    int paint(QPainter& painter, QPdfWriter& writer, double top, double page_height) {
        if (empty())
            return 0;
        const int header_rows = std::clamp(table_.repeat_rows, 0, rows_);
        double header_height = 0;
        for (int r = 0; r < header_rows; ++r)
            header_height += heights_.at(r);

        int added = 0;
        double y = top;
        // The header goes with the first body row: when the two do not fit
        // below what comes before, the table starts on the next page.
        const double first_block = header_height + (header_rows < rows_ ? heights_.at(header_rows) : 0);
        if (y > 0 && y + first_block > page_height) {
            writer.newPage();
            ++added;
            y = 0;
        }
        for (int r = 0; r < header_rows; ++r) {
            paint_row(painter, r, y);
            y += heights_.at(r);
        }
        for (int r = header_rows; r < rows_; ++r) {
            const double height = heights_.at(r);
            if (y + height > page_height && y > header_height + 0.5) {
                writer.newPage();
                ++added;
                y = 0;
                for (int h = 0; h < header_rows; ++h) {
                    paint_row(painter, h, y);
                    y += heights_.at(h);
                }
            }
            paint_row(painter, r, y);
            y += height;
        }
        end_y_ = y;
        return added;
    }

    double end_y() const { return end_y_; }

private:
    LaidCell& at(int r, int c) { return cells_[static_cast<qsizetype>(r) * columns_ + c]; }
    const QStringList& texts(int r) const { return table_.rows.at(r); }

    int font_index(const CellLook& look) {
        for (int i = 0; i < static_cast<int>(fonts_.size()); ++i)
            if (fonts_[i].size == look.font_size && fonts_[i].bold == look.bold && fonts_[i].name == look.font_name)
                return i;
        TableFont entry;
        entry.name = look.font_name;
        entry.size = look.font_size;
        entry.bold = look.bold;
        entry.font = pdf_qfont(look.font_name, look.font_size, look.bold);
        entry.metrics = QFontMetricsF(entry.font, device_);
        fonts_.push_back(entry);
        return static_cast<int>(fonts_.size()) - 1;
    }

    // The room a cell's text leaves around it, in device units.
    static double horizontal_room(const CellLook& look) {
        return (look.left_padding + look.right_padding + look.grid_width) * DEVICE_PER_PT;
    }

    static QStringList paragraphs_of(const QString& text) {
        QString lines = text;
        lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        return lines.split(QLatin1Char('\n'));
    }

    // Given widths are kept while they fit the page (and shrunk in
    // proportion when they do not); otherwise every column gets its widest
    // line and, when the table is then wider than the page, columns give up
    // room in proportion to what they would wrap, never below their longest
    // word (words wider than an equal share of the page excepted: those
    // are broken inside their cell). So no column leaves the page.
    void fit_columns(double page_width) {
        widths_.assign(columns_, 0);
        if (!table_.column_widths_mm.isEmpty()) {
            double given = 0;
            for (int c = 0; c < columns_; ++c) {
                widths_[c] = mm_to_pt(table_.column_widths_mm.at(c)) * DEVICE_PER_PT;
                given += widths_[c];
            }
            if (given > page_width && given > 0)
                for (double& width : widths_) width *= page_width / given;
            return;
        }
        std::vector<double> natural(columns_, 0), minimum(columns_, 0);
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < columns_; ++c) {
                const LaidCell& cell = at(r, c);
                const QFontMetricsF& metrics = fonts_[cell.font].metrics;
                const double room = horizontal_room(cell.look);
                double widest_line = 0, widest_word = 0;
                for (const QString& line : paragraphs_of(texts(r).value(c))) {
                    widest_line = std::max(widest_line, metrics.horizontalAdvance(line));
                    if (line.contains(QLatin1Char(' ')))
                        for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                            widest_word = std::max(widest_word, metrics.horizontalAdvance(word));
                    else
                        widest_word = std::max(widest_word, metrics.horizontalAdvance(line));
                }
                natural[c] = std::max(natural[c], std::ceil(widest_line) + room);
                minimum[c] = std::max(minimum[c], std::ceil(widest_word) + room);
            }
        // A word wider than an equal share of the page (an unbroken note of
        // 88 letters) does not set its column's minimum: it is broken inside
        // its cell, so it neither pushes its column off the page nor takes
        // the room of the other columns.
        const double fair_share = page_width / columns_;
        for (double& m : minimum) m = std::min(m, fair_share);
        double natural_sum = 0, minimum_sum = 0;
        for (int c = 0; c < columns_; ++c) {
            natural_sum += natural[c];
            minimum_sum += minimum[c];
        }
        if (natural_sum <= page_width || natural_sum <= minimum_sum) {
            widths_ = natural;
            return;
        }
        const double share = std::max(page_width - minimum_sum, 0.0) / (natural_sum - minimum_sum);
        for (int c = 0; c < columns_; ++c)
            widths_[c] = minimum[c] + (natural[c] - minimum[c]) * share;
    }

    // Breaks each cell's text into the lines that fit its column and takes
    // the row's height from its tallest cell.
    void measure_rows() {
        heights_.assign(rows_, 0);
        for (int r = 0; r < rows_; ++r) {
            double row_height = 0;
            for (int c = 0; c < columns_; ++c) {
                LaidCell& cell = at(r, c);
                const TableFont& font = fonts_[cell.font];
                const double text_width = std::max(widths_[c] - horizontal_room(cell.look), 1.0);
                for (const QString& paragraph : paragraphs_of(texts(r).value(c)))
                    wrap(paragraph, font, text_width, cell.lines);
                cell.text_height = cell.lines.size() * font.metrics.height();
                const double height = cell.text_height + (cell.look.top_padding + cell.look.bottom_padding +
                                                          cell.look.grid_width) * DEVICE_PER_PT;
                row_height = std::max(row_height, height);
            }
            heights_[r] = row_height;
        }
    }

    void wrap(const QString& paragraph, const TableFont& font, double width, QStringList& lines) const {
        if (font.metrics.horizontalAdvance(paragraph) <= width) {
            lines.append(paragraph);
            return;
        }
        QTextLayout layout(paragraph, font.font, device_);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
    }

    void paint_row(QPainter& painter, int r, double y) {
        const double height = heights_.at(r);
        double x = left_;
        for (int c = 0; c < columns_; ++c) {
            const LaidCell& cell = at(r, c);
            const QRectF box(x, y, widths_[c], height);
            if (cell.look.background.isValid())
                painter.fillRect(box, cell.look.background);
            x += widths_[c];
        }
        x = left_;
        for (int c = 0; c < columns_; ++c) {
            const LaidCell& cell = at(r, c);
            const CellLook& look = cell.look;
            const TableFont& font = fonts_[cell.font];
            const double half_grid = look.grid_width * DEVICE_PER_PT / 2;
            const double inner_left = x + half_grid + look.left_padding * DEVICE_PER_PT;
            const double inner_right = x + widths_[c] - half_grid - look.right_padding * DEVICE_PER_PT;
            const double inner_top = y + half_grid + look.top_padding * DEVICE_PER_PT;
            const double inner_bottom = y + height - half_grid - look.bottom_padding * DEVICE_PER_PT;
            double line_top = inner_top;
            if (look.vertical & Qt::AlignBottom)
                line_top = inner_bottom - cell.text_height;
            else if (look.vertical & Qt::AlignVCenter)
                line_top = inner_top + (inner_bottom - inner_top - cell.text_height) / 2;
            if (!cell.lines.isEmpty()) {
                painter.setFont(font.font);
                painter.setPen(look.text_color.isValid() ? look.text_color : QColor(Qt::black));
            }
            for (const QString& line : cell.lines) {
                if (!line.isEmpty()) {
                    double left = inner_left;
                    if (look.horizontal & (Qt::AlignRight | Qt::AlignHCenter)) {
                        const double advance = font.metrics.horizontalAdvance(line);
                        left = (look.horizontal & Qt::AlignRight) ? inner_right - advance
                                                                  : (inner_left + inner_right - advance) / 2;
                    }
                    painter.drawText(QPointF(left, line_top + font.metrics.ascent()), line);
                }
                line_top += font.metrics.height();
            }
            x += widths_[c];
        }
        // Lines last, so no neighbour's background covers half of one.
        x = left_;
        for (int c = 0; c < columns_; ++c) {
            const CellLook& look = at(r, c).look;
            if (look.grid_width > 0) {
                QPen pen(look.grid_color);
                pen.setWidthF(look.grid_width * DEVICE_PER_PT);
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(QRectF(x, y, widths_[c], height));
            }
            x += widths_[c];
        }
    }

    const PdfTable& table_;
    QPaintDevice* device_;
    int rows_ = 0;
    int columns_ = 0;
    std::vector<TableFont> fonts_;
    QList<LaidCell> cells_;
    std::vector<double> widths_;
    std::vector<double> heights_;
    double left_ = 0;
    double end_y_ = 0;
};

// The first font name of the elements that no registration knows, if any.
QString unknown_font(const std::vector<PdfElement>& elements) {
    for (const PdfElement& element : elements) {
        if (const auto* paragraph = std::get_if<PdfParagraph>(&element)) {
            if (family_of(paragraph->style.font_name).isEmpty())
                return paragraph->style.font_name;
        } else if (const auto* table = std::get_if<PdfTable>(&element)) {
            for (const PdfTableStyleCommand& command : table->style)
                if (command.op == PdfStyleOp::Font && family_of(command.font_name).isEmpty())
                    return command.font_name;
        }
    }
    return {};
}

PdfResult failure(const QString& reason) { return {false, reason, 0}; }

}  // namespace

// ---- Fonts ----------------------------------------------------------------

bool register_pdf_font(const QString& name, const QString& font_file, QString* error) {
    auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (name.trimmed().isEmpty())
        return fail(QStringLiteral("A font needs a name."));
    if (name == QLatin1String(PDF_BUILTIN_FONT))
        return fail(QStringLiteral("The name %1 belongs to the built-in font.").arg(name));
    const QFileInfo info(font_file);
    if (!info.isFile())
        return fail(QStringLiteral("The font file does not exist: %1").arg(QDir::toNativeSeparators(font_file)));
    const QString absolute = info.absoluteFilePath();

    auto& registry = font_registry();
    const auto existing = registry.constFind(name);
    if (existing != registry.constEnd() && existing->file == absolute)
        return true;

    const int id = QFontDatabase::addApplicationFont(absolute);
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList{};
    if (id < 0 || families.isEmpty()) {
        if (id >= 0)
            QFontDatabase::removeApplicationFont(id);
        return fail(QStringLiteral("The font file could not be loaded: %1").arg(QDir::toNativeSeparators(absolute)));
    }
    if (existing != registry.constEnd())
        QFontDatabase::removeApplicationFont(existing->id);
    registry.insert(name, {absolute, id, families.first()});
    if (error)
        error->clear();
    return true;
}

bool is_pdf_font_registered(const QString& name) { return font_registry().contains(name); }

QString register_first_pdf_font(const QString& name, const QStringList& candidates) {
    for (const QString& candidate : candidates)
        if (register_pdf_font(name, candidate))
            return name;
    return QString::fromLatin1(PDF_BUILTIN_FONT);
}

QStringList pdf_greek_font_candidates() {
    return {QStringLiteral("C:/Windows/Fonts/arial.ttf"), QStringLiteral("C:/Windows/Fonts/calibri.ttf"),
            QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")};
}

QString register_greek_pdf_font() {
    return register_first_pdf_font(QString::fromLatin1(PDF_GREEK_FONT_NAME), pdf_greek_font_candidates());
}

// ---- Styles ---------------------------------------------------------------

PdfParagraphStyle pdf_title_style(const QString& font_name) {
    PdfParagraphStyle style;
    style.name = QStringLiteral("Title");
    style.font_name = font_name;
    style.font_size = 18;
    style.leading = 22;
    style.alignment = Qt::AlignHCenter;
    style.space_after = 6;
    return style;
}

PdfParagraphStyle pdf_body_style(const QString& font_name) {
    PdfParagraphStyle style;
    style.name = QStringLiteral("BodyText");
    style.font_name = font_name;
    style.font_size = 10;
    style.leading = 12;
    style.space_before = 6;
    return style;
}

PdfParagraphStyle pdf_paragraph_style(const QString& name, const QString& font_name, double font_size,
                                      double leading, const QColor& text_color, double space_after) {
    PdfParagraphStyle style;
    style.name = name;
    style.font_name = font_name;
    style.font_size = font_size;
    style.leading = leading;
    style.text_color = text_color;
    style.space_after = space_after;
    return style;
}

// ---- Table style commands -------------------------------------------------

namespace {
PdfTableStyleCommand command(PdfStyleOp op, const PdfCellRange& range) {
    PdfTableStyleCommand c;
    c.op = op;
    c.range = range;
    return c;
}
PdfTableStyleCommand value_command(PdfStyleOp op, const PdfCellRange& range, double value) {
    PdfTableStyleCommand c = command(op, range);
    c.value = value;
    return c;
}
}  // namespace

PdfTableStyleCommand pdf_font(const PdfCellRange& range, const QString& font_name, double size, bool bold) {
    PdfTableStyleCommand c = value_command(PdfStyleOp::Font, range, size);
    c.font_name = font_name;
    c.bold = bold;
    return c;
}

PdfTableStyleCommand pdf_text_color(const PdfCellRange& range, const QColor& color) {
    PdfTableStyleCommand c = command(PdfStyleOp::TextColor, range);
    c.color = color;
    return c;
}

PdfTableStyleCommand pdf_background(const PdfCellRange& range, const QColor& color) {
    PdfTableStyleCommand c = command(PdfStyleOp::Background, range);
    c.color = color;
    return c;
}

PdfTableStyleCommand pdf_row_backgrounds(const PdfCellRange& range, const QList<QColor>& colors) {
    PdfTableStyleCommand c = command(PdfStyleOp::RowBackgrounds, range);
    c.colors = colors;
    return c;
}

PdfTableStyleCommand pdf_grid(const PdfCellRange& range, double width, const QColor& color) {
    PdfTableStyleCommand c = value_command(PdfStyleOp::Grid, range, width);
    c.color = color;
    return c;
}

PdfTableStyleCommand pdf_align(const PdfCellRange& range, Qt::Alignment horizontal) {
    PdfTableStyleCommand c = command(PdfStyleOp::Align, range);
    c.alignment = horizontal;
    return c;
}

PdfTableStyleCommand pdf_valign(const PdfCellRange& range, Qt::Alignment vertical) {
    PdfTableStyleCommand c = command(PdfStyleOp::VAlign, range);
    c.alignment = vertical;
    return c;
}

PdfTableStyleCommand pdf_left_padding(const PdfCellRange& range, double pt) {
    return value_command(PdfStyleOp::LeftPadding, range, pt);
}
PdfTableStyleCommand pdf_right_padding(const PdfCellRange& range, double pt) {
    return value_command(PdfStyleOp::RightPadding, range, pt);
}
PdfTableStyleCommand pdf_top_padding(const PdfCellRange& range, double pt) {
    return value_command(PdfStyleOp::TopPadding, range, pt);
}
PdfTableStyleCommand pdf_bottom_padding(const PdfCellRange& range, double pt) {
    return value_command(PdfStyleOp::BottomPadding, range, pt);
}

// ---- Document ---------------------------------------------------------------

PdfDocument::PdfDocument(const QString& output_path, PdfOrientation orientation, const PdfMargins& margins)
    : output_path_(output_path), orientation_(orientation), margins_(margins) {}

PdfResult PdfDocument::build(const std::vector<PdfElement>& elements) const {
    if (output_path_.trimmed().isEmpty())
        return failure(QStringLiteral("No output file was given for the PDF."));
    for (const PdfElement& element : elements) {
        if (const auto* table = std::get_if<PdfTable>(&element)) {
            int columns = 0;
            for (const QStringList& row : table->rows)
                columns = std::max(columns, static_cast<int>(row.size()));
            if (!table->column_widths_mm.isEmpty() && table->column_widths_mm.size() != columns)
                return failure(QStringLiteral("The table has %1 columns but %2 column widths.")
                                   .arg(columns)
                                   .arg(table->column_widths_mm.size()));
        }
    }
    if (const QString font = unknown_font(elements); !font.isEmpty())
        return failure(QStringLiteral("The font \"%1\" is not registered.").arg(font));

    // Opening the file ourselves gives the system's reason when it cannot be
    // written (the PDF engine alone would only refuse to start).
    const QString path = QFileInfo(output_path_).absoluteFilePath();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failure(
            "Δεν ήταν δυνατή η εγγραφή του αρχείου:\n" + keep_as_typed(QDir::toNativeSeparators(path)) + "\n\n" +
            keep_as_typed(file.errorString()));

    QPdfWriter writer(&file);
    writer.setResolution(PDF_RESOLUTION);
    writer.setCreator(QStringLiteral("Zelvanor"));
    const QPageLayout page_layout(
        QPageSize(QPageSize::A4),
        orientation_ == PdfOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(margins_.left_mm, margins_.top_mm, margins_.right_mm, margins_.bottom_mm),
        QPageLayout::Millimeter);
    if (!writer.setPageLayout(page_layout))
        return failure(QStringLiteral("The page margins do not fit on an A4 page."));

    // A document that ends with its only table has the table painted
    // directly below the flowing text of the first page; any other mix of
    // tables and text keeps the rich-text layout for everything.
    const auto* last_table = elements.empty() ? nullptr : std::get_if<PdfTable>(&elements.back());
    bool direct = last_table != nullptr &&
                  std::none_of(elements.begin(), elements.end() - 1,
                               [](const PdfElement& e) { return std::holds_alternative<PdfTable>(e); });

    const QSizeF page = writer.pageLayout().paintRect(QPageLayout::Point).size() * DEVICE_PER_PT;
    QTextDocument document;
    const auto lay_out = [&](std::size_t count) {
        document.clear();
        document.setUseDesignMetrics(true);
        document.setDocumentMargin(0);
        QFont default_font(QStringLiteral("Helvetica"));
        default_font.setStyleHint(QFont::SansSerif);
        default_font.setPointSizeF(10);
        document.setDefaultFont(default_font);
        // One edit block: the document is laid out once at the end instead
        // of after every cell.
        QTextCursor edit(&document);
        edit.beginEditBlock();
        DocumentFiller filler(document);
        for (std::size_t i = 0; i < count; ++i)
            std::visit([&](const auto& item) { filler.add(item); }, elements[i]);
        if (count < elements.size())
            filler.add_table_place();
        filler.finish();
        edit.endEditBlock();
        // Laid out for the writer itself, so fonts are measured as they will
        // be drawn; design metrics keep small text evenly spaced.
        document.documentLayout()->setPaintDevice(&writer);
        document.setPageSize(page);
    };
    const std::size_t flowing = direct ? elements.size() - 1 : elements.size();
    lay_out(flowing);
    if (direct && document.pageCount() > 1) {
        direct = false;
        lay_out(elements.size());
    }

    QPainter painter;
    if (!painter.begin(&writer))
        return failure("Δεν ήταν δυνατή η εγγραφή του αρχείου:\n" + keep_as_typed(QDir::toNativeSeparators(path)));
    const auto draw_page = [&](int index) {
        painter.save();
        const QRectF visible(0, index * page.height(), page.width(), page.height());
        painter.setClipRect(QRectF(QPointF(0, 0), page));
        painter.translate(0, -visible.top());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = visible;
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
    };
    int pages = 0;
    if (direct) {
        double top = 0;
        if (flowing > 0) {
            draw_page(0);
            top = document.documentLayout()->blockBoundingRect(document.lastBlock()).bottom();
        }
        DirectTable table(*last_table, &writer, page.width());
        pages = 1 + table.paint(painter, writer, top, page.height());
    } else {
        pages = std::max(document.pageCount(), 1);
        for (int index = 0; index < pages; ++index) {
            if (index > 0)
                writer.newPage();
            draw_page(index);
        }
    }
    if (!painter.end())
        return failure("Δεν ήταν δυνατή η ολοκλήρωση του PDF:\n" + keep_as_typed(QDir::toNativeSeparators(path)));
    file.close();
    if (file.error() != QFileDevice::NoError)
        return failure(
            "Δεν ήταν δυνατή η εγγραφή του αρχείου:\n" + keep_as_typed(QDir::toNativeSeparators(path)) + "\n\n" +
            keep_as_typed(file.errorString()));
    return {true, {}, pages};
}
