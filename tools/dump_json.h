#pragma once
// Small JSON builders for the dump driver. Objects are written on one line, so that a reader of
// the output (tests, diff) can pick one record by its line.
#include <concepts>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/text_codec.h"

namespace quorvel::tools {

/// Appends text as a JSON string literal; text is UTF-8.
inline void append_json_string(std::string& out, std::string_view text) {
    out.push_back('"');
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

/// A JSON object built field by field: {"a": 1, "b": "x"}.
class JsonObject {
public:
    template <std::integral T>
    JsonObject& add(std::string_view key, T value) {
        return raw(key, std::to_string(static_cast<long long>(value)));
    }
    JsonObject& add(std::string_view key, std::string_view utf8) {
        start(key);
        append_json_string(text_, utf8);
        return *this;
    }
    JsonObject& add(std::string_view key, const char* utf8) { return add(key, std::string_view(utf8)); }
    /// A NUL-terminated UTF-16 text, written as UTF-8.
    JsonObject& add(std::string_view key, const char16_t* text) {
        return add(key, std::string_view(platform::utf16_to_utf8(std::u16string_view(text))));
    }
    /// A value already in JSON form (object, array).
    JsonObject& raw(std::string_view key, std::string_view json) {
        start(key);
        text_ += json;
        return *this;
    }
    std::string str() const { return text_.empty() ? "{}" : text_ + "}"; }

private:
    void start(std::string_view key) {
        text_ += text_.empty() ? "{" : ", ";
        append_json_string(text_, key);
        text_ += ": ";
    }
    std::string text_;
};

/// A JSON array of values already in JSON form, on one line ([1, 2]) or one per line.
class JsonArray {
public:
    explicit JsonArray(bool one_per_line = false) : one_per_line_(one_per_line) {}
    JsonArray& add(std::string_view json) {
        if (count_++ > 0) text_ += one_per_line_ ? ",\n" : ", ";
        else if (one_per_line_) text_ += "\n";
        text_ += json;
        return *this;
    }
    std::string str() const { return "[" + text_ + (one_per_line_ && count_ > 0 ? "\n]" : "]"); }

private:
    bool one_per_line_;
    int count_ = 0;
    std::string text_;
};

}  // namespace quorvel::tools
