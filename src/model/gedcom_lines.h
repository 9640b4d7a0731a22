#pragma once
// Line tools shared by the GEDCOM reader's counting and its two passes. They read the file
// buffer in place and never write to it: the passes run over the same bytes again.
#include <climits>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace quorvel::model::gedcom {

/// Longest line kept; the rest of a longer line is skipped, never read as a line of its own.
inline constexpr std::size_t kMaxLine = 511;

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

/// Walks the lines of a buffer whose only line end is LF (the buffer has turned CR LF, lone CR
/// and NUL into LF).
class LineCursor {
public:
    LineCursor(const char* data, std::size_t size) : pos_(data), end_(data + size) {}

    /// The next line, without its LF and cut to kMaxLine bytes. False at the end of the data.
    bool next(std::string_view& line) {
        if (pos_ >= end_) return false;
        const auto* lf = static_cast<const char*>(std::memchr(pos_, '\n', static_cast<std::size_t>(end_ - pos_)));
        const char* stop = lf ? lf : end_;
        const auto size = static_cast<std::size_t>(stop - pos_);
        line = std::string_view(pos_, size < kMaxLine ? size : kMaxLine);
        pos_ = lf ? lf + 1 : end_;
        return true;
    }

private:
    const char* pos_;
    const char* end_;
};

/// One line split into level, tag and text. Level 100 marks a level-0 line without text (HEAD,
/// TRLR); levels that do not fit are kept at 1000 or more.
struct Line {
    int level = 0;
    std::string_view tag;
    std::string_view text;
};

/// Splits a line: the level starts at the first decimal digit and runs to the next space; the
/// tag runs from there to the next space; the text is the rest after that space, untrimmed.
/// False for a line without a digit.
inline bool split_line(std::string_view line, Line& out) {
    const std::size_t n = line.size();
    std::size_t i = 0;
    while (i < n && !is_digit(line[i])) ++i;
    if (i == n) return false;
    int level = 0;
    for (; i < n && is_digit(line[i]); ++i)
        if (level < 1000) level = level * 10 + (line[i] - '0');
    while (i < n && line[i] != ' ') ++i;
    if (i < n) ++i;
    const std::size_t tag_start = i;
    while (i < n && line[i] != ' ') ++i;
    out.tag = line.substr(tag_start, i - tag_start);
    out.text = i < n ? line.substr(i + 1) : std::string_view();
    out.level = (level == 0 && out.text.empty()) ? 100 : level;
    return true;
}

/// The number of a cross-reference: the digits after its leading non-digits (the scan stops at
/// the closing "@"). False when there are none or the number does not fit an int.
inline bool read_reference(std::string_view id, int& number) {
    std::size_t i = (!id.empty() && id[0] == '@') ? 1 : 0;
    while (i < id.size() && !is_digit(id[i]) && id[i] != '@') ++i;
    if (i == id.size() || !is_digit(id[i])) return false;
    long long value = 0;
    for (; i < id.size() && is_digit(id[i]); ++i) {
        value = value * 10 + (id[i] - '0');
        if (value > INT_MAX) return false;
    }
    number = static_cast<int>(value);
    return true;
}

inline bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace quorvel::model::gedcom
