#pragma once
// The fuzzer's bytes as the text a user could type or an old database could
// hold: decoded as UTF-8 (invalid sequences become replacement characters,
// as Qt reads them from a widget or a column).
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

inline QString fuzz_text(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A broken expectation is a finding like a crash.
#define FUZZ_EXPECT(condition) \
    do {                       \
        if (!(condition)) std::abort(); \
    } while (0)
