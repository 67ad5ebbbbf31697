#pragma once
// The interface language ("el" or "en") and the key tables of the sidebar
// and dashboard captions. This is the one place the current language is
// kept: the translation layer (core/translation.h) reads it from here.
#include <QString>

void set_language(const QString& language);  // anything but "en" gives "el"
QString get_language();
// The caption of a key ("menu.exit", or a short key such as "exit" or
// "save") in the current language: that language's table, else the Greek
// one, else the key itself. Only for the keys of these tables; every other
// text goes through tr_text() of the translation layer.
QString key_caption(const QString& key);
