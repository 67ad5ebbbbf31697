// Translation of arbitrary text in both languages, and reading a shown text
// back: no crash, no hang, no sanitizer report.
#include "core/translation.h"
#include "fuzz_text.h"
#include "languages/language.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzz_text(data, size);
    set_language("en");
    const QString english = tr_text(text);
    original_value(english);
    tr_stored_text(text);
    set_language("el");
    tr_text(text);
    original_value(text);
    return 0;
}
