/*
 * Decides a loaded GEDCOM file's encoding in two steps. raw_encoding inspects the first raw bytes
 * for byte-order marks or for ASCII bytes paired with zero bytes. detect_charset then reads the
 * header's CHAR and GEDC VERS lines and, when these do not settle it, scans the text for valid
 * UTF-8. The FileCharset it returns is consulted for each CHAR line through code_page_of.
 */
#include "model/gedcom_charset.h"

#include "model/charset.h"
#include "model/gedcom_lines.h"
#include "platform/text_codec.h"

namespace quorvel::model {

int FileCharset::code_page_of(std::string_view char_text) const {
    if (fixed) return CP_UTF8;
    const int code_page = code_page_of_name(char_text);
    // A CHAR value claiming Unicode takes the unicode code page decided at load.
    return code_page == kUnicodeClaim ? unicode : code_page;
}

RawEncoding raw_encoding(const unsigned char* b, std::size_t size, std::size_t& mark_bytes) {
    mark_bytes = 0;
    // The UTF-32 LE mark FF FE 00 00 is tested first because it begins with the UTF-16 LE mark FF
    // FE.
    if (size >= 4 && ((b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) ||
                      (b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF))) {
        mark_bytes = 4;
        return RawEncoding::utf32;
    }
    if (size >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        mark_bytes = 2;
        return RawEncoding::utf16_le;
    }
    if (size >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        mark_bytes = 2;
        return RawEncoding::utf16_be;
    }
    // At most the first 64 bytes are examined, as 32 pairs: UTF-16 LE "0 HEAD" gives pairs
    // ('0',0), (' ',0) and so on, all counted as little.
    const std::size_t pairs = (size < 64 ? size : 64) / 2;
    std::size_t little = 0, big = 0, wide = 0;
    for (std::size_t k = 0; k < pairs; ++k) {
        const unsigned char x = b[2 * k], y = b[2 * k + 1];
        if (x != 0 && x < 0x80 && y == 0) ++little;
        if (x == 0 && y != 0 && y < 0x80) ++big;
        if (x == 0 && y == 0) ++wide;  // UTF-32 spends two zero bytes on every ASCII character
    }
    if (pairs < 2) return RawEncoding::bytes;
    // In UTF-32 LE text each ASCII character yields one (x,0) pair and one (0,0) pair, so about
    // half the pairs are wide and half are little, passing both quarter tests.
    if (wide * 4 >= pairs && (little + big) * 4 >= pairs) return RawEncoding::utf32;
    // UTF-16 needs at least three quarters of the pairs in one byte order.
    if (little * 4 >= pairs * 3) return RawEncoding::utf16_le;
    if (big * 4 >= pairs * 3) return RawEncoding::utf16_be;
    return RawEncoding::bytes;
}

FileCharset detect_charset(const char* data, std::size_t size, bool from_utf16) {
    FileCharset charset;
    const bool mark = size >= 3 && static_cast<unsigned char>(data[0]) == 0xEF &&
                      static_cast<unsigned char>(data[1]) == 0xBB && static_cast<unsigned char>(data[2]) == 0xBF;
    bool has_char = false;
    int declared = CP_ANSI;  // the set the header's CHAR line names
    bool version_7 = false;
    gedcom::LineCursor cursor(data, size);
    std::string_view raw;
    gedcom::Line line;
    int records = 0;
    bool in_gedc = false;
    while (cursor.next(raw)) {
        if (!gedcom::split_line(raw, line)) continue;
        // Counting starts with the header's own level-0 line, so the second level-0 line stops the
        // scan.
        if ((line.level == 0 || line.level == 100) && ++records > 1) break;  // past the header
        // in_gedc stays true only until the next level-1 line.
        if (line.level == 1) in_gedc = line.tag == "GEDC";
        // Only the first tag beginning with CHAR counts.
        if (gedcom::starts_with(line.tag, "CHAR") && !has_char) {
            has_char = true;
            declared = code_page_of_name(line.text);
        } else if (line.level == 2 && in_gedc && line.tag == "VERS") {
            std::size_t i = 0;
            while (i < line.text.size() && line.text[i] == ' ') ++i;
            // Both "7" and "7.x" count as version 7, but "70" does not.
            version_7 = line.text.substr(i, 2) == "7." || line.text.substr(i) == "7";
        }
    }
    if (mark || from_utf16 || version_7) {
        charset.initial = charset.unicode = CP_UTF8;
        charset.fixed = true;
        return charset;
    }
    // A CHAR line that names UTF-8 keeps the defaults, not fixed, so later CHAR lines still
    // decide.
    if (has_char && declared == CP_UTF8) return charset;
    const bool utf8 = platform::scan_utf8(data, size) == platform::Utf8Scan::utf8;
    if (!has_char || declared == kUnicodeClaim) {
        const int found = utf8 ? CP_UTF8 : CP_ANSI;
        charset.unicode = found;
        // With a CHAR line present, initial keeps its default, and the line sets the code page
        // when it is read.
        if (!has_char) charset.initial = found;
    } else if (utf8) {
        // An 8-bit set named over UTF-8 text (a conversion that kept its CHAR line): text in
        // those sets is practically never valid UTF-8 once it holds a letter beyond ASCII.
        charset.initial = charset.unicode = CP_UTF8;
        charset.fixed = true;
    }
    return charset;
}

}  // namespace quorvel::model
