#pragma once
// Texts compared the way a person reads them on a bank statement: without
// accents and case, Greek and Latin letters alike.
#include <QString>
#include <QStringList>

// Lower case without accents, final sigma as sigma, every run of
// characters other than letters and digits as one space, trimmed.
// "Παπαδόπουλος  Γιώργος," -> "παπαδοπουλοσ γιωργοσ".
QString fold_text(const QString& text);

// fold_text() written in Latin letters, Greek transliterated the way names
// are usually spelt on statements ("γιωργος" -> "giorgos", "ου" -> "ou").
QString latin_text(const QString& text);

// A word's sound key: the spellings that Greek names take in Latin letters
// brought together ("Giorgos", "Yiorgos", "Γιώργος"; "Christos", "Hristos";
// "Papadopoulos", "Papadopulos"), double letters single. Input: one word of
// latin_text().
QString sound_key(const QString& latin_word);

// The words of latin_text(text), split at spaces.
QStringList latin_words(const QString& text);
