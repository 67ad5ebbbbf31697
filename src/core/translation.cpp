#include "core/translation.h"

namespace {
QString& translation_language() {
    static QString language = "el";
    return language;
}
}  // namespace

void set_translation_language(const QString& language) { translation_language() = language; }

// Placeholder until the table lands: texts pass unchanged.
QString tr_text(const QString& text) { return text; }
