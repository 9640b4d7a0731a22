/*
 * Checks each text conversion against literal expectations: Windows-1252 and library-built
 * single-byte tables into UTF-16, UTF-8 into UTF-16 with replacement characters for bad sequences,
 * UTF-16 back to UTF-8 from strings and from raw bytes in either byte order, and scan_utf8's
 * three-way verdict. The tests share no state, and the last one builds a 48 MiB text so that the
 * scan's pieces and their borders are reached.
 */
#include "platform/text_codec.h"

#include <gtest/gtest.h>

using namespace quorvel::platform;

// The undefined byte 0x81 comes through as U+0081 rather than as a replacement. A string_view with
// an embedded NUL keeps it, so the view's length, not a terminator, ends the input.
TEST(TextCodec, Cp1252DecodesEveryByte) {
    EXPECT_EQ(cp1252_to_utf16("\xE9t\xE9 \x80 \x9C \x81"), u"\u00E9t\u00E9 \u20AC \u0153 \u0081");
    EXPECT_EQ(cp1252_to_utf16(std::string_view("a\0b", 3)), std::u16string(u"a\0b", 3));
}

// The expected strings fix how many replacements each fault gives. A sequence cut short gives one
// for all its bytes, while overlong forms, encoded surrogates and values above U+10FFFF give one
// per byte.
TEST(TextCodec, Utf8ValidAndInvalidSequences) {
    struct Case {
        const char* bytes;
        std::u16string expected;
    } cases[] = {
        {"abc", u"abc"},
        {"\xC3\xA9l\xC3\xA8ve", u"\u00E9l\u00E8ve"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\x80x", u"\uFFFDx"},               // stray continuation byte
        {"\xC3", u"\uFFFD"},                 // truncated at the end
        {"\xE2\x82x", u"\uFFFDx"},           // truncated inside
        {"\xC0\xAF", u"\uFFFD\uFFFD"},       // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xFF", u"\uFFFD"},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8_to_utf16(c.bytes), c.expected) << c.bytes;
}

// A lone surrogate turns into the same three bytes that the scan cases below accept as valid
// UTF-8.
TEST(TextCodec, Utf16ToUtf8RoundTripsAndReplacesLoneSurrogates) {
    const std::string s = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";
    EXPECT_EQ(utf16_to_utf8(utf8_to_utf16(s)), s);
    EXPECT_EQ(utf16_to_utf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(TextCodec, Utf16BytesToUtf8) {
    using namespace std::string_literals;
    const struct {
        std::string bytes;  // little-endian
        std::string utf8;
    } cases[] = {
        {"A\0\xE9\0"s, "A\xC3\xA9"},
        {"\xAC\x20"s, "\xE2\x82\xAC"},
        {"\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},   // a pair
        {"\x3D\xD8" "A\0"s, "\xEF\xBF\xBD" "A"},     // a high surrogate alone
        {"\x00\xDE" "A\0"s, "\xEF\xBF\xBD" "A"},     // a low surrogate alone
        {"\x3D\xD8"s, "\xEF\xBF\xBD"},               // a high surrogate last
        {"A\0B"s, "A\xEF\xBF\xBD"},                  // odd length
        {""s, ""},
    };
    for (const auto& c : cases) {
        for (const bool big : {false, true}) {
            std::string bytes = c.bytes;
            // The cases are written little-endian, and the swap turns each unit big-endian.
            // Because k + 1 < size stops short, an odd last byte stays where it is, so both orders
            // must give the same UTF-8.
            if (big)
                for (std::size_t k = 0; k + 1 < bytes.size(); k += 2) std::swap(bytes[k], bytes[k + 1]);
            // The buffer is sized by utf16_to_utf8_room for the byte count and then cut to the
            // returned length, so the count is checked as well.
            std::string out(utf16_to_utf8_room(bytes.size()), '#');
            out.resize(utf16_bytes_to_utf8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), big,
                                           out.data()));
            EXPECT_EQ(out, c.utf8) << testing::PrintToString(bytes) << (big ? " big-endian" : "");
        }
    }
}

// The empty text counts as ascii. One bad sequence gives not_utf8 even after valid ones, and a
// lead byte left without its continuation at the end is bad too.
TEST(TextCodec, ScanUtf8StopsAtTheFirstBadSequence) {
    const struct {
        std::string bytes;
        Utf8Scan scan;
    } cases[] = {
        {"", Utf8Scan::ascii},
        {"plain ASCII text that is longer than a word or two", Utf8Scan::ascii},
        {"C\xC3\xA9line", Utf8Scan::utf8},
        {std::string(100, 'a') + "\xF0\x9F\x98\x80" + std::string(20, 'b'), Utf8Scan::utf8},
        {"\xEF\xBF\xBD", Utf8Scan::utf8},  // the replacement character itself is valid
        {"C\xE9line", Utf8Scan::not_utf8},
        {"\xC3\xA9 then \xE9", Utf8Scan::not_utf8},
        {std::string(64, 'a') + "\xC3", Utf8Scan::not_utf8},
        {"\xC0\xAF", Utf8Scan::not_utf8},
        {"\xED\xA0\x80", Utf8Scan::not_utf8},
        {"\xF4\x90\x80\x80", Utf8Scan::not_utf8},
    };
    for (const auto& c : cases) EXPECT_EQ(scan_utf8(c.bytes.data(), c.bytes.size()), c.scan) << testing::PrintToString(c.bytes);
}

TEST(TextCodec, SingleByteTableFromTheLibrary) {
    char16_t table[256];
    ASSERT_TRUE(single_byte_table("CP850", table));
    EXPECT_EQ(table['A'], u'A');
    EXPECT_EQ(table[0x82], u'\u00E9');
    EXPECT_EQ(table[0xB0], u'\u2591');
    ASSERT_TRUE(single_byte_table("CP1250", table));
    EXPECT_EQ(table[0xB3], u'\u0142');
    EXPECT_EQ(table[0x81], kReplacementChar);  // undefined in that set
    ASSERT_TRUE(single_byte_table("CP1258", table));
    EXPECT_EQ(table[0xEC], u'\u0301');  // a combining mark, not held back
    EXPECT_EQ(table[0xEA], u'\u00EA');
    // After two successful fills, the sentinel in table[0] checks that an unknown set name returns
    // false without writing the table.
    table[0] = u'x';
    EXPECT_FALSE(single_byte_table("NO-SUCH-SET", table));
    EXPECT_EQ(table[0], u'x');
}

// A large text is scanned in pieces: a sequence across the pieces' border is whole, stray bytes
// at a border or at the very end are found.
TEST(TextCodec, ScanUtf8OfALargeTextInPieces) {
    constexpr std::size_t kSize = std::size_t(48) << 20;
    constexpr std::size_t kBorder = std::size_t(4) << 20;  // where a piece ends
    std::string text(kSize, 'a');
    EXPECT_EQ(scan_utf8(text.data(), text.size()), Utf8Scan::ascii);
    // at runs from kBorder - 3 to kBorder, so the four-byte sequence straddles the border at each
    // split and finally starts on it. Replacing its lead leaves three continuation bytes with
    // nothing to open them.
    for (std::size_t at = kBorder - 3; at <= kBorder; ++at) {
        std::string t = text;
        t.replace(at, 4, "\xF0\x9F\x98\x80");
        EXPECT_EQ(scan_utf8(t.data(), t.size()), Utf8Scan::utf8) << at;
        t[at] = 'x';  // its continuation bytes alone
        EXPECT_EQ(scan_utf8(t.data(), t.size()), Utf8Scan::not_utf8) << at;
    }
    // A valid pair at 5 * kBorder (20 MiB) must not hide a lead byte left alone as the very last
    // byte.
    std::string t = text;
    t.replace(5 * kBorder, 2, "\xC3\xA9");
    t.back() = '\xC3';
    EXPECT_EQ(scan_utf8(t.data(), t.size()), Utf8Scan::not_utf8);
    t.replace(5 * kBorder, 4, "\x80\x80\x80\x80");  // more continuation bytes than a piece skips
    // With the last byte valid again, the four continuation bytes are the only fault left; they
    // overwrite the pair and two more bytes.
    t.back() = 'a';
    EXPECT_EQ(scan_utf8(t.data(), t.size()), Utf8Scan::not_utf8);
}
