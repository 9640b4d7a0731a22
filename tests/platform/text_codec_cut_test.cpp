#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/text_codec.h"

using namespace quorvel::platform;

namespace {

// What the allocating decoder then a cut to `units` gives: the first units - 1 at most, no half
// of a surrogate pair at the end, nothing from a NUL on.
std::u16string cut_reference(std::u16string full, std::size_t units) {
    full = full.substr(0, full.find(u'\0'));
    std::size_t n = std::min(units - 1, full.size());
    if (n > 0 && n < full.size() && full[n - 1] >= 0xD800 && full[n - 1] <= 0xDBFF) --n;
    return full.substr(0, n);
}

}  // namespace

// The fixed-buffer decoders give exactly the allocating decoders' text, cut, for every size of
// buffer: invalid, truncated and overlong sequences, pairs across the cut, a NUL inside.
TEST(TextCodecCut, MatchesTheAllocatingDecodersAtEveryCut) {
    const std::string_view texts[] = {
        "",
        "Dupont",
        "Ren\xC3\xA9 \xC3\x89lise",                        // two-byte sequences
        "a\xF0\x9F\x98\x80" "b\xF0\x9F\x98\x81",              // pairs that the cut may split
        "\xE2\x82\xAC\xE2\x82",                             // a three-byte sequence cut short
        "\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80\x80x",        // overlong, surrogate, too large, stray
        "\xE0\x80\xAFz\xF0\x8F\xBF\xBF",                    // overlong three- and four-byte forms
        std::string_view("ab\0cd", 5),                      // a NUL ends the text
        "caf\xE9 \x80\x9F\x81",                             // Windows-1252 bytes
    };
    for (const std::string_view bytes : texts) {
        for (std::size_t units = 1; units <= 16; ++units) {
            char16_t out[17];
            std::fill(std::begin(out), std::end(out), u'#');
            const std::size_t n = utf8_to_utf16_cut(bytes, out, units);
            EXPECT_EQ(std::u16string(out, n), cut_reference(utf8_to_utf16(bytes), units)) << bytes << " / " << units;
            EXPECT_EQ(out[n], u'\0');
            const std::size_t m = cp1252_to_utf16_cut(bytes, out, units);
            EXPECT_EQ(std::u16string(out, m), cut_reference(cp1252_to_utf16(bytes), units)) << bytes << " / " << units;
            EXPECT_EQ(out[m], u'\0');
        }
    }
    char16_t untouched = u'#';
    EXPECT_EQ(utf8_to_utf16_cut("abc", &untouched, 0), 0u);
    EXPECT_EQ(untouched, u'#');
}
