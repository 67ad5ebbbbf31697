#pragma once
// The program's two font families and the one way to make a font of them:
// "Segoe UI" for the shell and the pages, "Arial" for the record pages
// (properties, tenants, contracts) and the contract history. Widgets take
// their fonts from page_font(); style sheets that name a font take
// font_css().
#include <QFont>
#include <QString>

enum class FontFamily { Page, Record };

inline constexpr const char* PAGE_FONT_FAMILY = "Segoe UI";
inline constexpr const char* RECORD_FONT_FAMILY = "Arial";

inline QString font_family_name(FontFamily family) {
    return QString::fromLatin1(family == FontFamily::Record ? RECORD_FONT_FAMILY : PAGE_FONT_FAMILY);
}

inline QFont page_font(int point_size, bool bold = false, FontFamily family = FontFamily::Page) {
    QFont font(font_family_name(family), point_size);
    font.setBold(bold);
    return font;
}

// The same font as style-sheet declarations: "font-family: 'Segoe UI';
// font-size: 9pt; font-weight: bold;".
inline QString font_css(int point_size, bool bold, FontFamily family = FontFamily::Page) {
    return QStringLiteral("font-family: '%1'; font-size: %2pt; font-weight: %3;")
        .arg(font_family_name(family))
        .arg(point_size)
        .arg(bold ? QStringLiteral("bold") : QStringLiteral("normal"));
}
