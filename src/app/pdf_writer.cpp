#include "app/pdf_writer.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>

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
            QStringLiteral("Cannot write the file %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));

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

    QTextDocument document;
    document.setUseDesignMetrics(true);
    document.setDocumentMargin(0);
    QFont default_font(QStringLiteral("Helvetica"));
    default_font.setStyleHint(QFont::SansSerif);
    default_font.setPointSizeF(10);
    document.setDefaultFont(default_font);

    {
        // One edit block: the document is laid out once at the end instead
        // of after every cell (which made long tables take minutes).
        QTextCursor edit(&document);
        edit.beginEditBlock();
        DocumentFiller filler(document);
        for (const PdfElement& element : elements)
            std::visit([&](const auto& item) { filler.add(item); }, element);
        filler.finish();
        edit.endEditBlock();
    }

    // Laid out for the writer itself, so fonts are measured as they will be
    // drawn; design metrics keep small text evenly spaced.
    document.documentLayout()->setPaintDevice(&writer);
    const QSizeF page = writer.pageLayout().paintRect(QPageLayout::Point).size() * DEVICE_PER_PT;
    document.setPageSize(page);

    QPainter painter;
    if (!painter.begin(&writer))
        return failure(QStringLiteral("Cannot write the file %1.").arg(QDir::toNativeSeparators(path)));
    const int pages = std::max(document.pageCount(), 1);
    for (int index = 0; index < pages; ++index) {
        if (index > 0)
            writer.newPage();
        painter.save();
        const QRectF visible(0, index * page.height(), page.width(), page.height());
        painter.setClipRect(QRectF(QPointF(0, 0), page));
        painter.translate(0, -visible.top());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = visible;
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
    }
    if (!painter.end())
        return failure(QStringLiteral("The PDF could not be finished: %1").arg(QDir::toNativeSeparators(path)));
    file.close();
    if (file.error() != QFileDevice::NoError)
        return failure(
            QStringLiteral("Cannot write the file %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return {true, {}, pages};
}
