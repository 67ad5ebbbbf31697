// The date and month readers: whatever they accept must be a real date that
// writes back to a text they read as the same date.
#include "database/dates.h"
#include "fuzz_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzz_text(data, size);
    for (const QDate date : {parse_date(text), parse_stored_date(text), parse_typed_date(text),
                             parse_typed_date(text, QStringLiteral("yyyy-MM-dd"))}) {
        if (!date.isValid()) continue;
        FUZZ_EXPECT(parse_date(date_text(date)) == date);
        add_years(date, 3);
        add_months(date, -13);
    }
    const QDate month = parse_month(text);
    if (month.isValid()) {
        FUZZ_EXPECT(month.day() == 1);
        FUZZ_EXPECT(parse_month(month_text(month)) == month);
    }
    return 0;
}
