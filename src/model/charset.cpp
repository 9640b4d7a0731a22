// Character set conversion and upper-casing of GEDCOM texts.
#include "model/charset.h"

#include <algorithm>
#include <cstring>

#include "model/tables/charset_tables.h"
#include "platform/text_codec.h"

namespace quorvel::model {

namespace {

// Mark byte -> (ASCII letter -> precomposed byte, 0 when the pair has no form), built once
// from the table.
struct AnselLookup {
    std::uint8_t result[256][128] = {};
    bool is_mark[256] = {};
    AnselLookup() {
        for (const tables::AnselMark& row : tables::kAnselMarks) {
            is_mark[row.mark] = true;
            const std::size_t n = std::min(std::strlen(row.letters), std::strlen(row.results));
            for (std::size_t i = 0; i < n; ++i)
                result[row.mark][static_cast<unsigned char>(row.letters[i]) & 0x7F] =
                    static_cast<std::uint8_t>(row.results[i]);
        }
    }
};

const AnselLookup& ansel_lookup() {
    static const AnselLookup lookup;
    return lookup;
}

struct UpperLookup {
    std::uint8_t map[256];
    UpperLookup() {
        for (int b = 0; b < 256; ++b) map[b] = static_cast<std::uint8_t>(b);
        for (int b = 'a'; b <= 'z'; ++b) map[b] = static_cast<std::uint8_t>(b - 0x20);
        for (std::uint8_t b : tables::kUpperableAccented) map[b] = static_cast<std::uint8_t>(b - 0x20);
        map[0xFF] = 'Y';
    }
};

const UpperLookup& upper_lookup() {
    static const UpperLookup lookup;
    return lookup;
}

bool is_high_surrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

}  // namespace

void ansel_to_ansi(char* bytes) {
    if (!bytes) return;
    const AnselLookup& lookup = ansel_lookup();
    char* out = bytes;
    for (const char* in = bytes; *in != '\0';) {
        const auto mark = static_cast<unsigned char>(*in);
        if (!lookup.is_mark[mark]) {
            *out++ = *in++;
            continue;
        }
        const auto next = static_cast<unsigned char>(in[1]);  // the terminator at worst
        const std::uint8_t merged = next < 0x80 ? lookup.result[mark][next] : 0;
        if (merged != 0) {
            *out++ = static_cast<char>(merged);
            in += 2;
        } else {
            // A mark with no precomposed form for what follows (or with nothing after it) is
            // dropped: the letter keeps its place without the accent, which is better than a
            // stray accented letter that the mark byte would read as in Windows-1252. The next
            // byte is read on its own, so a second mark before the same letter still merges
            // and the terminator is never stepped over.
            ++in;
        }
    }
    *out = '\0';
}

void oem_to_ansi(char* bytes) {
    if (!bytes) return;
    for (char* p = bytes; *p != '\0'; ++p) {
        const auto b = static_cast<unsigned char>(*p);
        if (b >= 0x80 && b <= 0xAF) *p = static_cast<char>(tables::kOem850ToAnsi[b - 0x80]);
    }
}

void to_upper_narrow(char* bytes) {
    if (!bytes) return;
    const UpperLookup& lookup = upper_lookup();
    for (char* p = bytes; *p != '\0'; ++p) *p = static_cast<char>(lookup.map[static_cast<unsigned char>(*p)]);
}

int to_upper_wide(char16_t* text) {
    if (!text) return 0;
    const UpperLookup& lookup = upper_lookup();
    int length = 0;
    for (char16_t* p = text; *p != u'\0'; ++p, ++length) {
        const char16_t c = *p;
        if (c >= 0x61 && c <= 0xFF) {
            *p = lookup.map[c];
        } else if (c >= 0x430 && c <= 0x44F) {
            *p = static_cast<char16_t>(c - 0x20);
        } else if (c >= 0x450 && c <= 0x45F) {
            *p = static_cast<char16_t>(c - 0x50);
        } else if (((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4FF)) && (c & 1) != 0) {
            *p = static_cast<char16_t>(c - 1);
        }
    }
    return length;
}

void to_ansi_in_place(char* bytes, int code_page) {
    if (code_page == CP_ANSEL)
        ansel_to_ansi(bytes);
    else if (code_page == CP_IBMPC)
        oem_to_ansi(bytes);
}

std::u16string decode_by_code_page(std::string_view bytes, int code_page) {
    return code_page == CP_UTF8 ? platform::utf8_to_utf16(bytes) : platform::cp1252_to_utf16(bytes);
}

std::size_t copy_cut(const char16_t* text, char16_t* out, std::size_t out_units) {
    if (!out || out_units == 0) return 0;
    std::size_t n = 0;
    if (text) {
        while (n + 1 < out_units && text[n] != u'\0') {
            out[n] = text[n];
            ++n;
        }
        // Half a pair would show as a broken character: keep the pair whole or not at all.
        // (Checked on the source: reading back the output, a record's cold line, stalls.)
        if (n > 0 && is_high_surrogate(text[n - 1]) && text[n] != u'\0') --n;
    }
    out[n] = u'\0';
    return n;
}

std::size_t decode_to_buffer(char* bytes, int code_page, char16_t* out, std::size_t out_units) {
    if (!out || out_units == 0) return 0;
    if (!bytes) {
        out[0] = u'\0';
        return 0;
    }
    to_ansi_in_place(bytes, code_page);
    return decode_cut(std::string_view(bytes), code_page, out, std::min(out_units, kNameBufferUnits));
}

std::size_t decode_cut(std::string_view bytes, int code_page, char16_t* out, std::size_t out_units) {
    return code_page == CP_UTF8 ? platform::utf8_to_utf16_cut(bytes, out, out_units)
                                : platform::cp1252_to_utf16_cut(bytes, out, out_units);
}

}  // namespace quorvel::model
