#include "platform/text_codec.h"

#include <gtest/gtest.h>

using namespace quorvel::platform;

TEST(TextCodec, Cp1252DecodesEveryByte) {
    EXPECT_EQ(cp1252_to_utf16("\xE9t\xE9 \x80 \x9C \x81"), u"\u00E9t\u00E9 \u20AC \u0153 \u0081");
    EXPECT_EQ(cp1252_to_utf16(std::string_view("a\0b", 3)), std::u16string(u"a\0b", 3));
}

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

TEST(TextCodec, Utf16ToUtf8RoundTripsAndReplacesLoneSurrogates) {
    const std::string s = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";
    EXPECT_EQ(utf16_to_utf8(utf8_to_utf16(s)), s);
    EXPECT_EQ(utf16_to_utf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}
