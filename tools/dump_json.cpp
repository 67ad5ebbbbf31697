/*
 * Builds JSON text by hand, one object per line. Each adder of JsonLine writes its key and then
 * its value to the same growing body, so keys come out in call order, and str() puts the braces
 * round it for printing or for nesting through raw(). The free functions turn single values and
 * lists into JSON text.
 */
#include "dump_json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

// 3.0 comes out of to_chars as "3" and gets ".0" added, while 2.5 and 1e+20 already hold a dot or
// an exponent and stay as they are.
std::string json_number(double value) {
    // JSON has no way to write NaN or infinity.
    if (!std::isfinite(value)) return "null";
    char buffer[64];
    // Without a precision, to_chars gives the shortest text that reads back as the same double,
    // independent of locale. It writes no terminator, hence the end pointer below.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // A whole number still reads as a float to JSON consumers that care.
    if (text.find_first_of(".eE") == std::string::npos && text.find("inf") == std::string::npos) text += ".0";
    return text;
}

std::string json_string(const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    std::string out = "\"";
    for (const char ch : utf8) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
        // characters in the test below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

// Must run before the value is appended. A non-empty body means an earlier pair exists and needs a
// comma; repeated names are not detected.
void JsonLine::key(const char* name) {
    if (!body_.empty()) body_ += ", ";
    body_ += json_string(QString::fromUtf8(name));
    body_ += ": ";
}

JsonLine& JsonLine::number(const char* name, double value) {
    key(name);
    body_ += json_number(value);
    return *this;
}

JsonLine& JsonLine::integer(const char* name, long long value) {
    key(name);
    body_ += std::to_string(value);
    return *this;
}

JsonLine& JsonLine::text(const char* name, const QString& value) {
    key(name);
    body_ += json_string(value);
    return *this;
}

JsonLine& JsonLine::boolean(const char* name, bool value) {
    key(name);
    body_ += value ? "true" : "false";
    return *this;
}

JsonLine& JsonLine::null(const char* name) {
    key(name);
    body_ += "null";
    return *this;
}

JsonLine& JsonLine::raw(const char* name, const std::string& json) {
    key(name);
    body_ += json;
    return *this;
}

std::string json_array(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ", ";
        out += items[i];
    }
    return out + "]";
}

void JsonLine::print() const {
    const std::string line = str() + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
}
