#pragma once
// Translation layer (being built): Greek source texts to the current language.
#include <QString>

void set_translation_language(const QString& language);
QString tr_text(const QString& text);
