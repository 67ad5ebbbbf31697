#pragma once
// The interface language ("el" or "en") and the key tables of the sidebar
// and dashboard captions.
#include <QString>

void set_language(const QString& language);  // anything but "en" gives "el"
QString get_language();
// The caption of a key in the current language: that language's table, else
// the Greek one, else the key itself. Short keys ("exit", "save") are mapped
// to their dotted keys.
QString tr(const QString& key);
