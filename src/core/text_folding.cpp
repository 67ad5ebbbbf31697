/*
 * Reduces names to forms that can be compared across accents, case, alphabets and spelling habits.
 * Each step builds on the one before: fold_text() normalises, latin_text() transliterates the
 * folded text, latin_words() splits it, and sound_key() takes one of those words. sound_key()
 * folds nothing itself, so capitals or Greek letters given to it directly pass through its rules
 * unmatched.
 */
#include "core/text_folding.h"

#include <QHash>

QString fold_text(const QString& text) {
    // Splits ά into α and a combining accent. The loop then skips the mark without setting the
    // space flag, so an accent does not break a word.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    bool space = false;
    for (const QChar ch : decomposed) {
        if (ch.category() == QChar::Mark_NonSpacing || ch.category() == QChar::Mark_Enclosing ||
            ch.category() == QChar::Mark_SpacingCombining)
            continue;
        if (ch.isLetterOrNumber()) {
            // A separator is only remembered, and written before the next letter or digit, so runs
            // become one space and none is left at either end.
            if (space && !folded.isEmpty()) folded.append(QLatin1Char(' '));
            space = false;
            QChar lower = ch.toLower();
            if (lower == QChar(0x03C2)) lower = QChar(0x03C3);  // final sigma
            folded.append(lower);
        } else {
            space = true;
        }
    }
    return folded;
}

namespace {

// Two-letter Greek groups first, then single letters.
struct Pair {
    char16_t first;
    char16_t second;
    const char* latin;
};

const Pair GREEK_PAIRS[] = {
    {u'ο', u'υ', "ou"}, {u'α', u'ι', "ai"}, {u'ε', u'ι', "ei"}, {u'ο', u'ι', "oi"},
    {u'μ', u'π', "mp"}, {u'ν', u'τ', "nt"}, {u'γ', u'γ', "ng"}, {u'γ', u'κ', "gk"},
    {u'α', u'υ', "av"}, {u'ε', u'υ', "ev"}, {u'τ', u'σ', "ts"}, {u'τ', u'ζ', "tz"},
};

const char* greek_letter(char16_t c) {
    switch (c) {
    case u'α': return "a";
    case u'β': return "v";
    case u'γ': return "g";
    case u'δ': return "d";
    case u'ε': return "e";
    case u'ζ': return "z";
    case u'η': return "i";
    case u'θ': return "th";
    case u'ι': return "i";
    case u'κ': return "k";
    case u'λ': return "l";
    case u'μ': return "m";
    case u'ν': return "n";
    case u'ξ': return "x";
    case u'ο': return "o";
    case u'π': return "p";
    case u'ρ': return "r";
    case u'σ': return "s";
    case u'τ': return "t";
    case u'υ': return "y";
    case u'φ': return "f";
    case u'χ': return "ch";
    case u'ψ': return "ps";
    case u'ω': return "o";
    default: return nullptr;
    }
}

}  // namespace

QString latin_text(const QString& text) {
    const QString folded = fold_text(text);
    QString out;
    out.reserve(folded.size() + folded.size() / 4);
    for (qsizetype i = 0; i < folded.size(); ++i) {
        const char16_t c = folded[i].unicode();
        if (i + 1 < folded.size()) {
            const char16_t next = folded[i + 1].unicode();
            const char* pair = nullptr;
            // Pairs are tried before single letters and consume both characters: μπου becomes mp
            // and ou, not m, p, o, y.
            for (const Pair& p : GREEK_PAIRS)
                if (p.first == c && p.second == next) pair = p.latin;
            if (pair) {
                out.append(QLatin1String(pair));
                ++i;
                continue;
            }
        }
        if (const char* latin = greek_letter(c))
            out.append(QLatin1String(latin));
        else
            out.append(folded[i]);
    }
    return out;
}

QStringList latin_words(const QString& text) { return latin_text(text).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

QString sound_key(const QString& word) {
    // Replacements in order; each brings the usual spellings of one Greek
    // sound together.
    static const std::pair<const char*, const char*> rules[] = {
        {"ou", "u"}, {"th", "8"}, {"ph", "f"}, {"ch", "h"}, {"kh", "h"}, {"gh", "g"},
        {"ai", "e"}, {"ei", "i"}, {"oi", "i"}, {"yi", "i"}, {"gi", "g"},
        {"mp", "b"}, {"nt", "d"}, {"gk", "g"}, {"ng", "g"}, {"ck", "k"},
        {"af", "av"}, {"ef", "ev"}, {"x", "ks"}, {"c", "k"}, {"q", "k"}, {"w", "o"},
        {"y", "i"}, {"j", "i"}, {"b", "v"}, {"h", ""},
    };
    QString key = word;
    // A leading "y" before a vowel is the Greek "γι" ("Yiorgos", "Yannis").
    if (key.size() > 1 && key[0] == QLatin1Char('y') && QStringLiteral("aeiou").contains(key[1]))
        key[0] = QLatin1Char('g');
    // Each rule works on the result of the earlier ones, so order matters: mp turns to b and later
    // to v, as a plain b does, and ch must become h before c turns to k. christos and hristos both
    // end as ristos.
    for (const auto& [from, to] : rules) key.replace(QLatin1String(from), QLatin1String(to));
    // "Georgios" and "Giorgos": an e or i right after a g is the same sound.
    key.replace(QLatin1String("ge"), QLatin1String("g"));
    // Merging runs last so that doubles made by the rules collapse too: cc becomes kk, then k.
    // giorgos, yiorgos and georgios all end as gorgos, while the word h gives an empty key.
    QString single;
    single.reserve(key.size());
    for (const QChar ch : key)
        if (single.isEmpty() || single.back() != ch) single.append(ch);
    return single;
}
