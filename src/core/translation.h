#pragma once
// Translation layer: every text of the program is written in Greek and is
// turned into the current interface language on its way into a widget.
//
// How pages use it: tr_text() is the one route for a text.
//  - Every text given to a widget (labels, buttons, headings, window titles,
//    table values) is passed through tr_text(), written at the place that
//    shows it: tr_text("Ακίνητα"). Texts built at run time (with numbers,
//    names or amounts filled in) are passed through whole, once built. The
//    shared builders do this for what they are given: the page-look helpers
//    for their captions, the table views for their display strings, the
//    dialogs layer (app/dialogs.h) for a message box's title and text.
//    Stored codes ("apartment", "cash") show as words of the current language
//    in both languages.
//  - Pages never call Qt's tr() or QCoreApplication::translate(). The one
//    TextTranslator installed at start-up (install_translation_hooks) is
//    there for the texts Qt itself asks to translate: it answers through
//    tr_text(), and gives Qt's standard dialog buttons (Yes, No, OK, Cancel
//    ...) in Greek when the interface is Greek.
//  - Drop-down lists of stored codes use core/widgets/code_combo.h: each item
//    shows tr_text(code) and keeps the code as its data, and the page reads
//    the code back, whatever the language.
//  - Free text that the user typed (names, addresses, notes, the owner's
//    details) is put into an editable field unchanged: never call tr_text()
//    there, so saving a record never alters text the user did not edit.
//    Where such text is only displayed (table rows, labels, messages) it is
//    translated like any other text.
//  - File dialogs are not translated.
//  - The sidebar's captions come from the key tables of
//    languages/language.h (key_caption), which are keyed by name, not by
//    Greek text.
//
// Translation happens on the window's thread only. The current language is
// kept in one place, languages/language.h: set_language() changes it and
// this layer reads it there.
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QTranslator>
#include <QVariant>

// A stored code of an enumerated column with its display texts.
struct CanonicalValue {
    QString code;
    QString el;
    QString en;
};

// A Greek key with its English text.
struct TextEntry {
    QString greek;
    QString english;
};

extern const QList<CanonicalValue> CANONICAL_VALUES;
extern const QHash<QString, QString> DISPLAY_TO_CANONICAL;  // display text (el or en) -> code
extern const QList<TextEntry> EXACT;                       // table order
extern const QList<TextEntry> PHRASES;                     // table order
extern const QHash<QString, QString> REVERSE_EXACT;        // English -> Greek

// The language texts are translated into: the interface language of
// languages/language.h, read there (the layer keeps no copy).
QString translation_language();

// The text shown for a value in the current language. Empty texts pass
// unchanged; so do values that are not texts (numbers, dates, null).
QString tr_text(const QString& text);
QVariant tr_text(const QVariant& value);
inline QString tr_text(const char* text) { return tr_text(QString::fromUtf8(text)); }

// The stored value behind a shown text: a display text of a stored code gives
// the code, an English text of the table its Greek text, anything else itself.
// Texts that were translated piece by piece are not reversed.
QString original_value(const QString& text);
QVariant original_value(const QVariant& value);
inline QString original_value(const char* text) { return original_value(QString::fromUtf8(text)); }

// Text that the user typed (names, addresses, notes), shown where it can only
// be read. Only a whole-text match is translated (a stored code, a known
// text); pieces inside it are never replaced, so a name such as "Μαρία" never
// shows as "Marία" in English. Tables show a value wrapped by stored_text()
// this way.
struct StoredText {
    QString text;
};
QVariant stored_text(const QString& text);
// Marks typed text inside a composed message ("Delete the tenant «…»?") so
// that tr_text translates the message around it and leaves the typed part
// exactly as typed; the marks never reach the screen.
QString keep_as_typed(const QString& text);
QString tr_stored_text(const QString& text);
bool is_stored_text(const QVariant& value);

// Answers the texts Qt asks to translate (its standard dialog buttons and the
// like) through tr_text().
class TextTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* source_text, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

// Installs one TextTranslator on the application; later calls do nothing.
// Needs the application object to exist.
void install_translation_hooks();

Q_DECLARE_METATYPE(StoredText)
