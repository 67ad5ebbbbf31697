#pragma once
// A colour emoji as a picture, drawn once per font and kept.
//
// Shown as text, an emoji costs the font engine a PNG decode each time the
// text is laid out or painted (colour emoji fonts carry bitmaps, and those
// glyphs are not kept between layouts). The sidebar's rows restyle on every
// page change and every date field carries one: drawn as text, those decodes
// were about a sixth of opening a page.
#include <QFont>
#include <QPixmap>
#include <QString>

// The emoji drawn in `font`, the size the text would take there (its
// advance by the font's height), so a label or button keeps the size it had
// with the text. Drawn for the highest pixel ratio of the screens, so it is
// sharp on a scaled display. Interface thread only.
QPixmap emoji_pixmap(const QString& emoji, const QFont& font);
