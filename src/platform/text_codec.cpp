#include "platform/text_codec.h"

#include "platform/utf8_next.h"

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


std::u16string utf8_to_utf16(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size();) append_code_point(out, detail::next_utf8(p, bytes.size(), i));
    return out;
}

std::size_t utf8_to_utf16_cut(std::string_view bytes, char16_t* out, std::size_t out_units) {
    if (out == nullptr || out_units == 0) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t room = out_units - 1;
    std::size_t n = 0;
    for (std::size_t i = 0; i < bytes.size() && n < room;) {
        const char32_t cp = detail::next_utf8(p, bytes.size(), i);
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

// Writes the UTF-8 of the UTF-16 units unit(0..units-1) to out and returns the end: a pair of
// surrogates makes one code point, a lone surrogate U+FFFD. out must hold 3 bytes a unit.
template <class Unit>
char* utf16_units_to_utf8(std::size_t units, Unit unit, char* out) {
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
    return out;
}

}  // namespace

std::string utf16_to_utf8(std::u16string_view text) {
    std::string out(text.size() * 3, '\0');
    const char* end = utf16_units_to_utf8(text.size(), [text](std::size_t k) { return char32_t(text[k]); }, out.data());
    out.resize(static_cast<std::size_t>(end - out.data()));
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

std::size_t utf16_bytes_to_utf8(const unsigned char* bytes, std::size_t size, bool big_endian, char* out) {
    const auto unit = [bytes, big_endian](std::size_t k) -> char32_t {
        const unsigned char a = bytes[2 * k], b = bytes[2 * k + 1];
        return big_endian ? char32_t((a << 8) | b) : char32_t((b << 8) | a);
    };
    char* end = utf16_units_to_utf8(size / 2, unit, out);
    if (size % 2 != 0) end = put_utf8(end, kReplacementChar);
    return static_cast<std::size_t>(end - out);
}

}  // namespace quorvel::platform
