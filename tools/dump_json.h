#pragma once
// A JSON line writer that keeps the key order and writes numbers in their
// shortest round-trip form.
#include <QString>
#include <string>
#include <vector>

class JsonLine {
public:
    JsonLine& number(const char* key, double value);
    JsonLine& integer(const char* key, long long value);
    JsonLine& text(const char* key, const QString& value);
    JsonLine& boolean(const char* key, bool value);
    JsonLine& null(const char* key);
    // A value already written as JSON (a nested object or array).
    JsonLine& raw(const char* key, const std::string& json);
    std::string str() const { return "{" + body_ + "}"; }
    void print() const;

private:
    void key(const char* name);
    std::string body_;
};

std::string json_string(const QString& value);
std::string json_number(double value);
// "[a, b, c]" of items that are already JSON text.
std::string json_array(const std::vector<std::string>& items);
