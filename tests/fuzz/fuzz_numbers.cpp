// Every reader of typed or stored numbers: none may crash, hang, or hand a
// non-finite number to the money computations.
#include "core/contract_form_rules.h"
#include "database/connection.h"
#include "database/money.h"
#include "fuzz_text.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzz_text(data, size);
    for (const QString& symbol : {QStringLiteral("€"), QStringLiteral("$"), QString()}) {
        if (const auto value = read_form_number(text, symbol)) FUZZ_EXPECT(std::isfinite(*value));
    }
    if (const auto value = read_comma_decimal(text)) FUZZ_EXPECT(std::isfinite(*value));
    read_whole_number(text);
    if (const auto value = parse_stored_number(text)) FUZZ_EXPECT(std::isfinite(*value));
    if (const auto value = parse_money(text)) FUZZ_EXPECT(std::isfinite(*value));
    return 0;
}
