#pragma once
// Every colour of the program, by name: the palette of the shell and the
// pages, the few further shades they share, and the named sets of the
// record pages, the table look, the month grid, the contract statuses and
// the documents. Values are "#rrggbb" texts so that they go into style
// sheets and HTML as they are; QColor takes them for painting. No other
// file spells a colour value (a CTest check greps for one).
#include <QColor>
#include <QHash>
#include <QString>

// ---- The palette of the shell and the pages ---------------------------------

inline const QHash<QString, QString> COLORS = {
    {"sidebar", "#111827"},        {"green_dark", "#047857"},
    {"sidebar_hover", "#1f2937"},  {"orange", "#d97706"},
    {"sidebar_active", "#2563eb"}, {"orange_dark", "#b45309"},
    {"sidebar_text", "#d1d5db"},   {"purple", "#7c3aed"},
    {"background", "#f1f5f9"},     {"cyan", "#0891b2"},
    {"card", "#ffffff"},           {"red", "#dc2626"},
    {"border", "#e2e8f0"},         {"red_dark", "#b91c1c"},
    {"title", "#0f172a"},          {"yellow_bg", "#fffbeb"},
    {"text", "#334155"},           {"green_bg", "#ecfdf5"},
    {"muted", "#64748b"},          {"red_bg", "#fef2f2"},
    {"blue", "#2563eb"},           {"blue_bg", "#eff6ff"},
    {"blue_dark", "#1d4ed8"},      {"green", "#059669"},
};

// The palette colour of a key; an unknown key gives an invalid colour, which
// Qt treats as "no colour set" rather than silently painting black.
inline QColor color(const QString& key) {
    const auto it = COLORS.constFind(key);
    return it == COLORS.constEnd() ? QColor() : QColor(*it);
}

// ---- Further shades of the shell, the pages and the shared widgets ----------
// Named by shade where several parts use them for different things.

inline const QString WHITE = QStringLiteral("#ffffff");
inline const QString SLATE_50 = QStringLiteral("#f8fafc");   // light panels, button faces, alternate PDF rows
inline const QString SLATE_300 = QStringLiteral("#cbd5e1");  // grey buttons pressed, switch off, document lines
inline const QString SLATE_400 = QStringLiteral("#94a3b8");  // field borders, ended contracts
inline const QString SLATE_600 = QStringLiteral("#475569");  // print buttons, receipt labels
inline const QString GRAY_200 = QStringLiteral("#e5e7eb");   // months outside a contract
inline const QString BLUE_100 = QStringLiteral("#dbeafe");   // selection, future months, the pressed calendar day
inline const QString BLUE_900 = QStringLiteral("#1e3a8a");   // selected text
inline const QString AMBER_500 = QStringLiteral("#f59e0b");  // partly paid months
inline const QString RED_200 = QStringLiteral("#fecaca");    // unpaid months
inline const QString VIOLET_700 = QStringLiteral("#6d28d9"); // violet buttons pressed
inline const QString TEAL_600 = QStringLiteral("#0d9488");   // the bank button
inline const QString TEAL_700 = QStringLiteral("#0f766e");

// ---- The shell ----------------------------------------------------------------

inline const QString SPLASH_BG = QStringLiteral("#111827");
inline const QString SPLASH_BORDER = QStringLiteral("#1f2937");
inline const QString BRAND_ACCENT = QStringLiteral("#3b82f6");  // the product name's last letters on the splash
inline const QString EDITION_BADGE_COLOR = QStringLiteral("#7c3aed");
inline const QString ASSISTANT_ROW_TEXT = QStringLiteral("#7c3aed");
inline const QString SIDEBAR_LINE = QStringLiteral("#374151");  // separators and the scroll handle
inline const QString EXIT_TEXT = QStringLiteral("#fca5a5");
inline const QString EXIT_PRESSED = QStringLiteral("#7f1d1d");

// ---- Tables -------------------------------------------------------------------

inline const QString ROW_EVEN = WHITE;
inline const QString ROW_ODD = QStringLiteral("#f5f8fc");
inline const QString ROW_HOVER = QStringLiteral("#e8f1ff");
inline const QString SELECTION_BG = BLUE_100;
inline const QString SELECTION_TEXT = BLUE_900;

// ---- Flat buttons -------------------------------------------------------------

// A flat button's face, its face while pressed, and its text.
struct ButtonColors {
    QString face;
    QString pressed;
    QString text;
};

inline const ButtonColors BLUE_BUTTON{COLORS.value("blue"), COLORS.value("blue_dark"), WHITE};
inline const ButtonColors GREEN_BUTTON{COLORS.value("green"), COLORS.value("green_dark"), WHITE};
inline const ButtonColors RED_BUTTON{COLORS.value("red"), COLORS.value("red_dark"), WHITE};
inline const ButtonColors VIOLET_BUTTON{COLORS.value("purple"), VIOLET_700, WHITE};
inline const ButtonColors SLATE_BUTTON{SLATE_600, COLORS.value("text"), WHITE};
inline const ButtonColors TEAL_BUTTON{TEAL_600, TEAL_700, WHITE};
inline const ButtonColors GREY_BUTTON{COLORS.value("border"), SLATE_300, COLORS.value("title")};

// ---- The record pages ---------------------------------------------------------
// Properties, tenants, contracts and the contract history keep their own
// palette (grey page, Arial texts), apart from COLORS.

struct RecordColors {
    QString background = QStringLiteral("#f3f4f6");
    QString card = QStringLiteral("#ffffff");
    QString card_border = QStringLiteral("#e5e7eb");
    QString title = QStringLiteral("#111827");
    QString hint = QStringLiteral("#6b7280");
    QString caption = QStringLiteral("#374151");
    QString search_caption = QStringLiteral("#64748b");
    QString box = QStringLiteral("#f9fafb");       // the shaded boxes of the contract form
    QString note_box = QStringLiteral("#eff6ff");
    QString note_title = QStringLiteral("#1e3a8a");
    QString total = QStringLiteral("#166534");     // the rent with the duty
    QString deposit_line = QStringLiteral("#7c3aed");
    QString problem = QStringLiteral("#dc2626");
    // The contract history window.
    QString history_band = QStringLiteral("#eff6ff");
    QString history_band_text = QStringLiteral("#1e40af");
    QString history_active = QStringLiteral("#15803d");
    QString history_expired = QStringLiteral("#6b7280");
    QString history_future = QStringLiteral("#2563eb");
    // Buttons.
    ButtonColors blue_button{QStringLiteral("#2563eb"), QStringLiteral("#1d4ed8"), QStringLiteral("#ffffff")};
    ButtonColors green_button{QStringLiteral("#059669"), QStringLiteral("#047857"), QStringLiteral("#ffffff")};
    ButtonColors red_button{QStringLiteral("#dc2626"), QStringLiteral("#b91c1c"), QStringLiteral("#ffffff")};
    ButtonColors amber_button{QStringLiteral("#f59e0b"), QStringLiteral("#d97706"), QStringLiteral("#ffffff")};
    ButtonColors violet_button{QStringLiteral("#7c3aed"), QStringLiteral("#6d28d9"), QStringLiteral("#ffffff")};
    ButtonColors grey_button{QStringLiteral("#e5e7eb"), QStringLiteral("#d1d5db"), QStringLiteral("#111827")};
    ButtonColors dark_grey_button{QStringLiteral("#6b7280"), QStringLiteral("#4b5563"), QStringLiteral("#ffffff")};
};
inline const RecordColors RECORD_COLORS;

// ---- Contract statuses and the month grid -------------------------------------

struct ContractStatusColors {
    QString current = COLORS.value("green");
    QString future = COLORS.value("purple");
    QString expired = SLATE_400;
};
inline const ContractStatusColors STATUS_COLORS;

// The fills of the month grid's squares, also the swatches of its legend.
struct MonthGridColors {
    QString paid = COLORS.value("green");
    QString partial = AMBER_500;
    QString deposit = COLORS.value("purple");
    QString future = BLUE_100;
    QString unpaid = RED_200;
    QString outside = GRAY_200;
};
inline const MonthGridColors GRID_COLORS;

// ---- Documents (receipts, report and expense files) ---------------------------

struct DocumentColors {
    QString text = COLORS.value("title");
    QString brand = COLORS.value("blue");
    QString muted = COLORS.value("muted");
    QString label = SLATE_600;            // the label cells of a receipt
    QString line = COLORS.value("border");   // lines between receipt rows
    QString sheet_border = SLATE_300;
    QString amount_box = COLORS.value("blue_bg");
    QString header = COLORS.value("blue");   // the heading row of report tables
    QString grid = SLATE_300;
    QString alternate_row = SLATE_50;
};
inline const DocumentColors DOCUMENT_COLORS;
