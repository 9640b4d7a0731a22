#pragma once
// The UTF-8 step shared by the decoders, the scan and the place keys: one rule for what a bad byte is.
#include <cstddef>

#include "platform/text_codec.h"

namespace quorvel::platform::detail {

// Decodes the code point at p[i] (i < n) and moves i past it: a maximal invalid subsequence
// gives U+FFFD and leaves i on the byte that broke it (read again as the next start).
inline char32_t next_utf8(const unsigned char* p, std::size_t n, std::size_t& i) {
    const unsigned char b = p[i];
    if (b < 0x80) {
        ++i;
        return b;
    }
    int len;
    char32_t cp;
    char32_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        cp = b & 0x0F;
        if (b == 0xE0) lo = 0xA0;       // overlong
        if (b == 0xED) hi = 0x9F;       // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        cp = b & 0x07;
        if (b == 0xF0) lo = 0x90;       // overlong
        if (b == 0xF4) hi = 0x8F;       // above U+10FFFF
    } else {
        ++i;
        return kReplacementChar;
    }
    std::size_t j = i + 1;
    for (int k = 1; k < len; ++k, ++j) {
        if (j >= n) {
            i = j;
            return kReplacementChar;
        }
        const unsigned char c = p[j];
        const char32_t min = (k == 1) ? lo : 0x80, max = (k == 1) ? hi : 0xBF;
        if (c < min || c > max) {
            i = j;  // the maximal valid prefix is consumed; the offending byte is read again
            return kReplacementChar;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i = j;
    return cp;
}


}  // namespace quorvel::platform::detail
