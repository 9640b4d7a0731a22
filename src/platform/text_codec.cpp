#include "platform/text_codec.h"

#include <iconv.h>

#include <cstdint>
#include <cstring>

namespace quorvel::platform {

namespace {
// 0x80..0x9F of Windows-1252; undefined positions keep their own value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void append_code_point(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}
}  // namespace

char16_t cp1252_char(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return kCp1252High[byte - 0x80];
    return byte;
}

std::u16string cp1252_to_utf16(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (char c : bytes) out.push_back(cp1252_char(static_cast<unsigned char>(c)));
    return out;
}

namespace {

// Decodes the code point at p[i] (i < n) and moves i past it: a maximal invalid subsequence
// gives U+FFFD and leaves i on the byte that broke it (read again as the next start).
char32_t next_utf8(const unsigned char* p, std::size_t n, std::size_t& i) {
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

}  // namespace

std::u16string utf8_to_utf16(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size();) append_code_point(out, next_utf8(p, bytes.size(), i));
    return out;
}

std::size_t utf8_to_utf16_cut(std::string_view bytes, char16_t* out, std::size_t out_units) {
    if (out == nullptr || out_units == 0) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t room = out_units - 1;
    std::size_t n = 0;
    for (std::size_t i = 0; i < bytes.size() && n < room;) {
        const char32_t cp = next_utf8(p, bytes.size(), i);
        if (cp == 0) break;
        if (cp < 0x10000) {
            out[n++] = static_cast<char16_t>(cp);
        } else {
            if (room - n < 2) break;  // a pair that does not fit whole is left out
            out[n++] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out[n++] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    out[n] = u'\0';
    return n;
}

std::size_t cp1252_to_utf16_cut(std::string_view bytes, char16_t* out, std::size_t out_units) {
    if (out == nullptr || out_units == 0) return 0;
    std::size_t n = 0;
    while (n + 1 < out_units && n < bytes.size() && bytes[n] != '\0') {
        out[n] = cp1252_char(static_cast<unsigned char>(bytes[n]));
        ++n;
    }
    out[n] = u'\0';
    return n;
}

std::string utf16_to_utf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacementChar;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

bool single_byte_table(const char* charset, char16_t (&table)[256]) {
    const iconv_t cd = ::iconv_open("UTF-16LE", charset);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        unsigned char out[16];
        char* in_p = &in;
        auto* out_p = reinterpret_cast<char*>(out);
        std::size_t in_left = 1, out_left = sizeof out;
        ::iconv(cd, nullptr, nullptr, nullptr, nullptr);  // a fresh state for every byte
        const std::size_t done = ::iconv(cd, &in_p, &in_left, &out_p, &out_left);
        // A converter that holds a base letter back to compose it (Vietnamese) gives it here.
        if (done != static_cast<std::size_t>(-1)) ::iconv(cd, nullptr, nullptr, &out_p, &out_left);
        const std::size_t got = sizeof out - out_left;
        char16_t c = kReplacementChar;
        if (done != static_cast<std::size_t>(-1) && in_left == 0 && got == 2) c = static_cast<char16_t>(out[0] | (out[1] << 8));
        if (c >= 0xD800 && c <= 0xDFFF) c = kReplacementChar;
        table[b] = c;
    }
    ::iconv_close(cd);
    return true;
}

namespace {

char* put_utf8(char* out, char32_t cp) {
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

}  // namespace

std::size_t utf16_bytes_to_utf8(const unsigned char* bytes, std::size_t size, bool big_endian, char* out) {
    char* const start = out;
    const std::size_t units = size / 2;
    const auto unit = [bytes, big_endian](std::size_t k) -> char32_t {
        const unsigned char a = bytes[2 * k], b = bytes[2 * k + 1];
        return big_endian ? char32_t((a << 8) | b) : char32_t((b << 8) | a);
    };
    for (std::size_t k = 0; k < units; ++k) {
        char32_t cp = unit(k);
        if (cp >= 0xD800 && cp <= 0xDBFF && k + 1 < units && unit(k + 1) >= 0xDC00 && unit(k + 1) <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(k + 1) - 0xDC00);
            ++k;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacementChar;
        }
        out = put_utf8(out, cp);
    }
    if (size % 2 != 0) out = put_utf8(out, kReplacementChar);
    return static_cast<std::size_t>(out - start);
}

Utf8Scan scan_utf8(const char* bytes, std::size_t size) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    bool multibyte = false;
    std::size_t i = 0;
    while (i < size) {
        // Most of a GEDCOM file is ASCII: eight bytes at a time while no high bit is set.
        while (i + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            if ((word & 0x8080808080808080ull) != 0) break;
            i += 8;
        }
        if (i >= size) break;
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        std::size_t at = i;
        if (next_utf8(p, size, at) == kReplacementChar &&
            !(at - i == 3 && p[i] == 0xEF && p[i + 1] == 0xBF && p[i + 2] == 0xBD))  // U+FFFD itself
            return Utf8Scan::not_utf8;
        multibyte = true;
        i = at;
    }
    return multibyte ? Utf8Scan::utf8 : Utf8Scan::ascii;
}

}  // namespace quorvel::platform
