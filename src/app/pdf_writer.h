#pragma once
// The one PDF writer of the program: receipts, report exports and the
// expenses list describe their document as a list of elements (paragraphs,
// spacers, tables) with styles, and build() lays it out on A4 pages.
//
// Texts are always plain text: nothing in a paragraph or a cell is read as
// markup, so names and notes typed by the user print exactly as typed ("<",
// "&" included). The only mark with a meaning is the line break "\n", which
// starts a new line within the same paragraph or cell.
//
// Sizes are points unless the name says millimetres. Colours are QColor,
// e.g. QColor(DOCUMENT_COLORS.header) or Qt::white. Needs a QGuiApplication (fonts).
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>
#include <variant>
#include <vector>

// The name under which every PDF of the program registers its Greek-capable
// font, and the writer's built-in sans-serif used when no font file loads.
inline constexpr const char* PDF_GREEK_FONT_NAME = "ZelvanorGreekFont";
inline constexpr const char* PDF_BUILTIN_FONT = "Helvetica";

struct PdfResult {
    bool ok = false;
    QString error;       // the reason, empty when ok
    int page_count = 0;  // pages written
    explicit operator bool() const { return ok; }
};

// ---- Fonts --------------------------------------------------------------

// Registers a TrueType font file under a name that styles and tables can
// then use. A missing file or one that does not load fails (with the reason
// in *error), and the caller goes on with its next candidate. Registering a
// name again with the same file is a no-op; with another file it replaces it.
bool register_pdf_font(const QString& name, const QString& font_file, QString* error = nullptr);
bool is_pdf_font_registered(const QString& name);

// Registers the first candidate file that loads under `name` and returns
// `name`; when none loads, returns PDF_BUILTIN_FONT.
QString register_first_pdf_font(const QString& name, const QStringList& candidates);

// The font files tried for Greek text, in order: Arial and Calibri of
// Windows, then DejaVu Sans of Linux systems.
QStringList pdf_greek_font_candidates();

// The font every PDF of the program uses: PDF_GREEK_FONT_NAME registered from
// the first candidate that loads, else PDF_BUILTIN_FONT (Greek letters then
// may not render).
QString register_greek_pdf_font();

// ---- Paragraph styles ---------------------------------------------------

struct PdfParagraphStyle {
    QString name;
    QString font_name = PDF_BUILTIN_FONT;
    double font_size = 10;  // pt
    double leading = 12;    // pt, the height of each line
    QColor text_color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
    double space_before = 0;  // pt
    double space_after = 0;   // pt
    bool bold = false;
};

// 18 pt on a 22 pt line, centred, 6 pt after.
PdfParagraphStyle pdf_title_style(const QString& font_name = PDF_BUILTIN_FONT);
// 10 pt on a 12 pt line, 6 pt before.
PdfParagraphStyle pdf_body_style(const QString& font_name = PDF_BUILTIN_FONT);
// A caller's own style: left-aligned, nothing before.
PdfParagraphStyle pdf_paragraph_style(const QString& name, const QString& font_name, double font_size,
                                      double leading, const QColor& text_color, double space_after);

// ---- Elements -----------------------------------------------------------

struct PdfParagraph {
    QString text;  // plain text; "\n" breaks the line
    PdfParagraphStyle style;
};

struct PdfSpacer {
    double height_mm = 0;
};

// Cells from (first_column, first_row) to (last_column, last_row), both
// included. A negative index counts from the end: -1 is the last row or
// column, -2 the one before it.
struct PdfCellRange {
    int first_column = 0;
    int first_row = 0;
    int last_column = -1;
    int last_row = -1;

    static PdfCellRange all() { return {0, 0, -1, -1}; }
    static PdfCellRange row(int r) { return {0, r, -1, r}; }
    static PdfCellRange rows_from(int r) { return {0, r, -1, -1}; }
    static PdfCellRange column(int c) { return {c, 0, c, -1}; }
    static PdfCellRange cell(int c, int r) { return {c, r, c, r}; }
};

enum class PdfStyleOp {
    Font,            // font_name, value = size, bold
    TextColor,       // color
    Background,      // color
    RowBackgrounds,  // colors, taken in turn row by row from the range's first row
    Grid,            // value = line width, color: lines around and between the cells
    Align,           // alignment: Qt::AlignLeft, AlignHCenter or AlignRight
    VAlign,          // alignment: Qt::AlignTop, AlignVCenter or AlignBottom
    LeftPadding,     // value
    RightPadding,
    TopPadding,
    BottomPadding,
};

// One command over a range; commands apply in order, a later one wins.
struct PdfTableStyleCommand {
    PdfStyleOp op = PdfStyleOp::Font;
    PdfCellRange range;
    QString font_name;
    double value = 0;
    bool bold = false;
    QColor color;
    QList<QColor> colors;
    Qt::Alignment alignment;
};

PdfTableStyleCommand pdf_font(const PdfCellRange& range, const QString& font_name, double size, bool bold = false);
PdfTableStyleCommand pdf_text_color(const PdfCellRange& range, const QColor& color);
PdfTableStyleCommand pdf_background(const PdfCellRange& range, const QColor& color);
PdfTableStyleCommand pdf_row_backgrounds(const PdfCellRange& range, const QList<QColor>& colors);
PdfTableStyleCommand pdf_grid(const PdfCellRange& range, double width, const QColor& color);
PdfTableStyleCommand pdf_align(const PdfCellRange& range, Qt::Alignment horizontal);
PdfTableStyleCommand pdf_valign(const PdfCellRange& range, Qt::Alignment vertical);
PdfTableStyleCommand pdf_left_padding(const PdfCellRange& range, double pt);
PdfTableStyleCommand pdf_right_padding(const PdfCellRange& range, double pt);
PdfTableStyleCommand pdf_top_padding(const PdfCellRange& range, double pt);
PdfTableStyleCommand pdf_bottom_padding(const PdfCellRange& range, double pt);

// A grid of plain-text cells. Without column widths the columns fit their
// content (up to the width between the margins, where long texts wrap).
// Rows shorter than the longest row are filled with empty cells. When the
// table runs over a page, it goes on on the next page and repeats its first
// `repeat_rows` rows there.
//
// Unstyled cells: built-in font at 10 pt, black, left and top aligned,
// padding 6 pt left and right and 3 pt top and bottom, no grid, no background.
struct PdfTable {
    QList<QStringList> rows;
    QList<double> column_widths_mm;  // empty: fitted to the content
    int repeat_rows = 0;
    QList<PdfTableStyleCommand> style;
    Qt::Alignment alignment = Qt::AlignHCenter;  // the table's place between the margins
};

using PdfElement = std::variant<PdfParagraph, PdfSpacer, PdfTable>;

// ---- Document -----------------------------------------------------------

enum class PdfOrientation { Portrait, Landscape };  // A4 210 x 297 mm or 297 x 210 mm

struct PdfMargins {
    double left_mm = 20;
    double right_mm = 20;
    double top_mm = 20;
    double bottom_mm = 20;
    static PdfMargins all(double mm) { return {mm, mm, mm, mm}; }
};

class PdfDocument {
public:
    PdfDocument(const QString& output_path, PdfOrientation orientation, const PdfMargins& margins);

    // Writes the whole file with as many pages as the content needs. An
    // unknown font name fails before anything is written; a file that cannot
    // be written (missing or read-only folder, file open elsewhere) fails
    // with the system's reason. After a failure the file may be partly
    // written.
    [[nodiscard]] PdfResult build(const std::vector<PdfElement>& elements) const;

    const QString& output_path() const { return output_path_; }

private:
    QString output_path_;
    PdfOrientation orientation_;
    PdfMargins margins_;
};

inline constexpr double PDF_POINTS_PER_MM = 72.0 / 25.4;
