#pragma once
// Line tools shared by the GEDCOM reader's counting and its two passes. They read the file
// buffer in place and never write to it: the passes run over the same bytes again.
#include <climits>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorvel::model::gedcom {

/// LF bytes that follow the data of a GedcomBuffer, so that line scans may read past its end.
inline constexpr std::size_t kLinePadding = 64;

/// Longest line kept; the rest of a longer line is skipped, never read as a line of its own.
inline constexpr std::size_t kMaxLine = 511;

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

/// Walks the lines of a buffer whose only line end is LF (the buffer has turned CR LF, lone CR
/// and NUL into LF). The buffer must be followed by at least kLinePadding LF bytes (as a
/// GedcomBuffer is): the scan reads whole 16-byte blocks and needs no bound check.
class LineCursor {
public:
    LineCursor(const char* data, std::size_t size) : pos_(data), end_(data + size) {}

    /// The next line, without its LF and cut to kMaxLine bytes. False at the end of the data.
    bool next(std::string_view& line) {
        if (pos_ >= end_) return false;
        const char* lf = find_lf(pos_);
        const char* stop = lf < end_ ? lf : end_;
        const auto size = static_cast<std::size_t>(stop - pos_);
        line = std::string_view(pos_, size < kMaxLine ? size : kMaxLine);
        pos_ = stop + 1;
        return true;
    }

private:
    // Lines are short (20 to 40 bytes): an inline block scan beats a library call per line.
    static const char* find_lf(const char* p) {
#if defined(__SSE2__)
        const __m128i lf = _mm_set1_epi8('\n');
        for (;; p += 16) {
            const auto block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf)));
            if (mask != 0) return p + __builtin_ctz(mask);
        }
#else
        while (*p != '\n') ++p;
        return p;
#endif
    }

    const char* pos_;
    const char* end_;
};

/// Level of a level-0 line without text (HEAD, TRLR, a record without identifier).
inline constexpr int kRecordWithoutText = 100;

/// One line split into level, tag and text. Level kRecordWithoutText marks a level-0 line without
/// text; levels that do not fit are kept at 1000 or more.
struct Line {
    int level = 0;
    std::string_view tag;
    std::string_view text;
};

/// A byte that separates the level, identifier and tag of a line: a space, a tab or another
/// control character. One test, as every line of every pass goes through it.
inline bool is_line_blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

/// Free text whose leading blanks are part of it, as GEDCOM keeps them.
inline bool keeps_leading_blanks(std::string_view tag) { return tag == "CONC" || tag == "CONT" || tag == "NOTE"; }

/// Where the text after a tag begins when blanks follow the tag's delimiter at p: past the blanks
/// after an identifier, past spaces and tabs before a value, at p for free text. Out of line, so
/// that split_line stays small enough to be inlined into every pass.
[[gnu::noinline, gnu::cold]] inline const char* past_leading_blanks(const char* p, const char* end,
                                                                    std::string_view tag) {
    if (tag[0] == '@') {
        while (p < end && is_line_blank(*p)) ++p;
    } else if (!keeps_leading_blanks(tag)) {
        while (p < end && (*p == ' ' || *p == '\t')) ++p;
    }
    return p;
}

/// Splits a line: the level starts at the first decimal digit and runs to the next blank; the tag
/// runs from the blanks after it to the next blank; the text is the rest, from past the blanks
/// and tabs that follow the tag ("1 SEX   M", a tab before a name), but for CONC, CONT and NOTE,
/// whose text begins one byte after the tag and keeps its leading blanks. Runs of spaces and tabs
/// between level and tag, and after an identifier ("0 @I1@   INDI"), are one delimiter: some
/// programs align their tags so, or indent each line by its level. False for a line without a
/// digit.
inline bool split_line(std::string_view line, Line& out) {
    const char* p = line.data();
    const char* const end = p + line.size();
    while (p < end && !is_digit(*p)) ++p;
    if (p == end) return false;
    int level = 0;
    for (; p < end && is_digit(*p); ++p)
        if (level < 1000) level = level * 10 + (*p - '0');
    while (p < end && !is_line_blank(*p)) ++p;
    // With one space between level and tag, this loop takes that space and tests one more byte.
    while (p < end && is_line_blank(*p)) ++p;
    const char* const tag = p;
    while (p < end && !is_line_blank(*p)) ++p;
    out.tag = std::string_view(tag, static_cast<std::size_t>(p - tag));
    if (p < end) ++p;
    // One test on the common path: most values begin right after the one delimiter.
    if (p < end && is_line_blank(*p)) p = past_leading_blanks(p, end, out.tag);
    out.text = std::string_view(p, static_cast<std::size_t>(end - p));
    out.level = (level == 0 && out.text.empty()) ? kRecordWithoutText : level;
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

/// The number of an individual's identifier, read as read_reference reads it, and whether that
/// number can be the person's own: false when the identifier has no digits, when they do not fit
/// an int, when they are all zeros, or when a minus sign comes before them (@I-5@ is not I5).
/// number receives what read_reference gives, whatever the answer.
inline bool numbers_a_person(std::string_view id, int& number) {
    std::size_t i = (!id.empty() && id[0] == '@') ? 1 : 0;
    while (i < id.size() && !is_digit(id[i]) && id[i] != '@') ++i;
    if (i == id.size() || !is_digit(id[i])) return false;
    const bool minus = i > 0 && id[i - 1] == '-';
    long long value = 0;
    for (; i < id.size() && is_digit(id[i]); ++i) {
        value = value * 10 + (id[i] - '0');
        if (value > INT_MAX) return false;
    }
    number = static_cast<int>(value);
    return value != 0 && !minus;
}

/// The whole text of a cross-reference as written, for files whose identifiers do not number
/// their persons: from the first "@" to the next one, both included (@Abraham_Simpson@), after
/// leading blanks; a text that does not begin with "@" runs to the next blank.
inline std::string_view identifier_of(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    text.remove_prefix(i);
    if (!text.empty() && text[0] == '@') {
        const std::size_t close = text.find('@', 1);
        if (close != std::string_view::npos) return text.substr(0, close + 1);
    }
    std::size_t end = 0;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    return text.substr(0, end);
}

/// True for the reference that names no one (GEDCOM 7's @VOID@): it makes no link.
inline bool names_no_one(std::string_view text) { return identifier_of(text) == "@VOID@"; }

inline bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

/// A line as fgets gives it, without its line end (LF, CR LF or CR).
inline std::string_view without_line_end(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

}  // namespace quorvel::model::gedcom
