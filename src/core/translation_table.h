#pragma once
// The Greek-to-English rows that the translation layer (core/translation.h)
// uses in English, kept as plain constant data so that no start-up code runs
// before they can be read. The layer builds its tables from these once.
#include <span>

enum class TranslationRowKind : bool { Exact, Phrase };

struct TranslationRow {
    const char* greek;    // UTF-8; compared character by character
    const char* english;  // UTF-8
    TranslationRowKind kind;
};

// Where several Greek texts share one English text, the Greek text that the
// English one reads back to.
struct SharedEnglishReadBack {
    const char* english;
    const char* greek;
};

// Every row in table order: the exact rows and the phrase rows interleaved as
// listed; the layer separates them keeping each kind's order.
std::span<const TranslationRow> translation_rows();

// Rows added for interface texts that the table above lacks, so that no Greek
// shows in the English interface. They come after every row above: an added
// row never changes what an existing English text reads back to.
std::span<const TranslationRow> added_translation_rows();
std::span<const SharedEnglishReadBack> shared_english_read_back();

// The report export's message when the spreadsheet writer is missing. It is
// named here because the export page shows it and the table translates it:
// both must use the very same text.
inline constexpr char MISSING_SPREADSHEET_LIBRARY_TEXT[] =
    "Η εξαγωγή σε Excel χρειάζεται τη βιβλιοθήκη libxlsxwriter, που δεν είναι διαθέσιμη.";
