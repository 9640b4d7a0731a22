#include "model/charset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/tables/charset_tables.h"

using namespace quorvel::model;

namespace {

// Runs an in-place converter on a copy of bytes (which may hold NULs past the first) and returns
// the NUL-terminated result.
template <typename Convert>
std::string convert(std::string bytes, Convert fn) {
    bytes.push_back('\0');
    fn(bytes.data());
    return std::string(bytes.c_str());
}

}  // namespace

TEST(Charset, AnselMergesMarkAndLetter) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"\xE2""e", "\xE9"},
        {"\xF0""c", "\xE7"},
        {"\xF0""C", "\xC7"},
        {"\xE1""A", "\xC0"},
        {"\xE3""o", "\xF4"},
        {"\xE8""y", "\xFF"},
        {"\xE2""Y", "\xDD"},
        {"Ren\xE2""e Fran\xF0""cois", "Ren\xE9 Fran\xE7ois"},
        {"Plain ASCII 0-9 /Name/", "Plain ASCII 0-9 /Name/"},
        {"\xA5\xB2\xE4n", "\xA5\xB2\xE4n"},  // other letters and marks pass through
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(convert(c.in, ansel_to_ansi), c.out) << c.in;
}

TEST(Charset, AnselDropsAMarkWithNoPrecomposedForm) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"\xE1y", "y"},            // grave has no y
        {"\xF0s", "s"},            // cedilla only on c
        {"\xE2\xE8u", "\xFC"},     // the first mark is dropped, the second still merges
        {"\xE2\xE2", ""},
        {"ab\xE2", "ab"},          // mark last in the text
        {std::string("x\xE2\0e", 4), "x"},  // never reads on past the terminator
        {"\xE2 e", " e"},
    };
    for (const auto& c : cases) EXPECT_EQ(convert(c.in, ansel_to_ansi), c.out) << c.in;
}

TEST(Charset, AnselTableRowsAgreeWithUpperCasing) {
    // A misaligned result list would give a small letter whose capital is not the result of the
    // capital letter in the same row.
    for (const auto& row : tables::kAnselMarks) {
        ASSERT_EQ(std::strlen(row.letters), std::strlen(row.results)) << int(row.mark);
        for (const char* l = row.letters; *l; ++l) {
            if (*l < 'a' || *l > 'z') continue;
            const char* cap = std::strchr(row.letters, *l - 0x20);
            if (!cap) continue;
            std::string small = convert(std::string{char(row.mark), *l}, ansel_to_ansi);
            to_upper_narrow(small.data());
            EXPECT_EQ(small, convert(std::string{char(row.mark), *cap}, ansel_to_ansi)) << *l;
        }
    }
}

TEST(Charset, Oem850ToAnsi) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"\x82", "\xE9"}, {"\xA4", "\xF1"}, {"\x9C", "\xA3"}, {"\x80", "\xC7"},
        {"\x9F", "\x83"}, {"\xAF", "\xBB"}, {"\x7F\xB0\xE9 abc", "\x7F\xB0\xE9 abc"},
        {"Mu\x81ller", "Mu\xFCller"},
    };
    for (const auto& c : cases) EXPECT_EQ(convert(c.in, oem_to_ansi), c.out) << c.in;
}

TEST(Charset, UpperNarrow) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"abc xyz ABC 09", "ABC XYZ ABC 09"},
        {"\xE9\xE0\xE6\xE7\xFD", "\xC9\xC0\xC6\xC7\xDD"},
        {"\xFF", "Y"},
        {"\xE3\xE5\xF0\xF1\xF5\xF7\xF8\xFE\xDF\xB5", "\xE3\xE5\xF0\xF1\xF5\xF7\xF8\xFE\xDF\xB5"},
    };
    for (const auto& c : cases) EXPECT_EQ(convert(c.in, to_upper_narrow), c.out) << c.in;
}

TEST(Charset, UpperWide) {
    struct Case {
        std::u16string in, out;
    } cases[] = {
        {u"dupr\u00E9", u"DUPR\u00C9"},
        {u"\u00FF\u00F1\u00F7", u"Y\u00F1\u00F7"},
        {u"\u0436\u0451\u0430\u044F\u0450\u045F", u"\u0416\u0401\u0410\u042F\u0400\u040F"},
        {u"\u0461\u0460\u0481\u0483\u048B\u04FF", u"\u0460\u0460\u0480\u0483\u048A\u04FE"},
        {u"\u0101\u0501\u03B1", u"\u0101\u0501\u03B1"},  // outside the covered ranges
        {u"", u""},
    };
    for (auto c : cases) {
        const int length = to_upper_wide(c.in.data());
        EXPECT_EQ(c.in, c.out);
        EXPECT_EQ(length, static_cast<int>(c.out.size()));
    }
}

TEST(Charset, DecodeByCodePage) {
    EXPECT_EQ(decode_by_code_page("\xC3\xA9", CP_UTF8), u"\u00E9");
    EXPECT_EQ(decode_by_code_page("\xC3\xA9", CP_ANSI), u"\u00C3\u00A9");
    EXPECT_EQ(decode_by_code_page("\xE2""e", CP_ANSEL), u"\u00E2e");  // no in-place step here
    EXPECT_EQ(decode_by_code_page("\x80", 1252), u"\u20AC");
}

TEST(Charset, DecodeToBufferConvertsByCodePage) {
    struct Case {
        std::string in;
        int code_page;
        std::u16string out;
    } cases[] = {
        {"Ren\xE2""e", CP_ANSEL, u"Ren\u00E9"},
        {"\x82t\x82", CP_IBMPC, u"\u00E9t\u00E9"},
        {"\x82t\x82", CP_ANSI, u"\u201At\u201A"},
        {"\xD0\x96\xC3", CP_UTF8, u"\u0416\uFFFD"},
    };
    for (const auto& c : cases) {
        std::string bytes = c.in;
        char16_t out[kNameBufferUnits];
        const std::size_t n = decode_to_buffer(bytes.data(), c.code_page, out);
        EXPECT_EQ(std::u16string(out), c.out) << c.in;
        EXPECT_EQ(n, c.out.size());
    }
    std::string bytes = "\xE2""e";
    char16_t out[4];
    decode_to_buffer(bytes.data(), CP_ANSEL, out);
    EXPECT_STREQ(bytes.c_str(), "\xE9");  // the caller's buffer is converted
}

TEST(Charset, DecodeToBufferCutsWithoutSplittingAPair) {
    struct Case {
        std::string in;
        std::size_t units;
        std::u16string out;
    } cases[] = {
        {std::string(200, 'a'), 128, std::u16string(127, u'a')},
        {std::string(200, 'a'), 64, std::u16string(63, u'a')},
        {std::string(300, 'a'), 512, std::u16string(127, u'a')},  // never more than 127
        {std::string(126, 'a') + "\xF0\x9F\x98\x80", 128, std::u16string(126, u'a')},
        {std::string(125, 'a') + "\xF0\x9F\x98\x80", 128, std::u16string(125, u'a') + u"\U0001F600"},
        {"abc", 1, u""},
    };
    for (const auto& c : cases) {
        std::string bytes = c.in;
        std::u16string out(c.units, u'#');
        const std::size_t n = decode_to_buffer(bytes.data(), CP_UTF8, out.data(), c.units);
        EXPECT_EQ(std::u16string(out.c_str()), c.out) << c.units;
        EXPECT_EQ(n, c.out.size());
    }
}
