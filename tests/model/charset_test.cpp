#include "model/charset.h"

#include <gtest/gtest.h>

#include <string>

using namespace quorvel::model;

namespace {

// Each set's bytes against its published code chart: ANSEL against the Library of Congress
// MARC-8 table "Extended Latin (ANSEL)" with GEDCOM 5.5's additions, code page 850 against
// Unicode's CP850.TXT, the others by a few characteristic bytes of their charts.

std::u16string decode(std::string_view bytes, int code_page) { return decode_by_code_page(bytes, code_page); }

}  // namespace

TEST(Charset, AnselSpecialLettersAndSigns) {
    const struct {
        unsigned char byte;
        char16_t code;
    } cases[] = {
        {0xA1, 0x0141}, {0xA2, 0x00D8}, {0xA3, 0x0110}, {0xA4, 0x00DE}, {0xA5, 0x00C6}, {0xA6, 0x0152},
        {0xA7, 0x02B9}, {0xA8, 0x00B7}, {0xA9, 0x266D}, {0xAA, 0x00AE}, {0xAB, 0x00B1}, {0xAC, 0x01A0},
        {0xAD, 0x01AF}, {0xAE, 0x02BC}, {0xB0, 0x02BB}, {0xB1, 0x0142}, {0xB2, 0x00F8}, {0xB3, 0x0111},
        {0xB4, 0x00FE}, {0xB5, 0x00E6}, {0xB6, 0x0153}, {0xB7, 0x02BA}, {0xB8, 0x0131}, {0xB9, 0x00A3},
        {0xBA, 0x00F0}, {0xBC, 0x01A1}, {0xBD, 0x01B0}, {0xBE, 0x25A1}, {0xBF, 0x25A0}, {0xC0, 0x00B0},
        {0xC1, 0x2113}, {0xC2, 0x2117}, {0xC3, 0x00A9}, {0xC4, 0x266F}, {0xC5, 0x00BF}, {0xC6, 0x00A1},
        {0xC7, 0x00DF}, {0xC8, 0x20AC}, {0xCD, u'e'},   {0xCE, u'o'},   {0xCF, 0x00DF},
        // Undefined in ANSEL: read as Windows-1252 reads them, as before.
        {0x80, 0x20AC}, {0xAF, 0x00AF}, {0xD5, 0x00D5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decode(std::string(1, static_cast<char>(c.byte)), CP_ANSEL), std::u16string(1, c.code)) << int(c.byte);
}

TEST(Charset, AnselMarksGoAfterTheirLetterComposed) {
    const struct {
        const char* bytes;
        std::u16string text;
    } cases[] = {
        // Every mark, on a letter that Unicode composes with it where there is one.
        {"\xE0""a", u"\u1EA3"}, {"\xE1""e", u"\u00E8"}, {"\xE2""e", u"\u00E9"}, {"\xE3""o", u"\u00F4"},
        {"\xE4""n", u"\u00F1"}, {"\xE5""a", u"\u0101"}, {"\xE6""g", u"\u011F"}, {"\xE7""z", u"\u017C"},
        {"\xE8""u", u"\u00FC"}, {"\xE9""r", u"\u0159"}, {"\xEA""A", u"\u00C5"}, {"\xEB""t", u"t\uFE20"},
        {"\xEC""s", u"s\uFE21"}, {"\xED""g", u"g\u0315"}, {"\xEE""o", u"\u0151"}, {"\xEF""a", u"a\u0310"},
        {"\xF0""c", u"\u00E7"}, {"\xF1""e", u"\u0119"}, {"\xF2""z", u"\u1E93"}, {"\xF3""u", u"\u1E73"},
        {"\xF4""a", u"\u1E01"}, {"\xF5""a", u"a\u0333"}, {"\xF6""a", u"a\u0332"}, {"\xF7""s", u"\u0219"},
        {"\xF8""a", u"a\u031C"}, {"\xF9""h", u"\u1E2B"}, {"\xFA""n", u"n\uFE22"}, {"\xFB""g", u"g\uFE23"},
        {"\xFE""a", u"a\u0313"},
        // Names as files write them.
        {"S\xB2ren", u"S\u00F8ren"}, {"\xA2rsta", u"\u00D8rsta"}, {"\xA1ukasz", u"\u0141ukasz"},
        {"Wa\xB1\xF1""esa", u"Wa\u0142\u0119sa"}, {"Mu\xE4noz", u"Mu\u00F1oz"}, {"Stra\xCF""e", u"Stra\u00DFe"},
        {"Dvo\xE9r\xE2""ak", u"Dvo\u0159\u00E1k"}, {"\xEA""Angstr\xE8om", u"\u00C5ngstr\u00F6m"},
        {"\xA5lfric", u"\u00C6lfric"}, {"Ren\xE2""e Fran\xF0""cois", u"Ren\u00E9 Fran\u00E7ois"},
        // Two marks: canonical order whatever the file's order, then composed.
        {"\xE3\xF2""a", u"\u1EAD"}, {"\xF2\xE3""a", u"\u1EAD"}, {"\xE8\xE2""u", u"\u01D8"},
        {"\xE2\xE8""u", u"\u00FA\u0308"},  // acute first: no letter holds both in that order
        // A mark on a letter without a composed form, on a space, and before nothing.
        {"\xE2q", u"q\u0301"}, {"\xE2 e", u" \u0301e"}, {"ab\xE2", u"ab"}, {"\xE2\xE2", u""},
        {"Plain ASCII 0-9 /Name/", u"Plain ASCII 0-9 /Name/"},
    };
    for (const auto& c : cases) EXPECT_EQ(decode(c.bytes, CP_ANSEL), c.text) << c.bytes;
}

TEST(Charset, CodePage850EveryHighByte) {
    constexpr char16_t kChart[128] = {
        0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
        0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 0x88
        0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
        0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 0x98
        0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
        0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 0xA8
        0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // 0xB0
        0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // 0xB8
        0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // 0xC0
        0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // 0xC8
        0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // 0xD0
        0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // 0xD8
        0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // 0xE0
        0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // 0xE8
        0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // 0xF0
        0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // 0xF8
    };
    for (int b = 0x80; b < 0x100; ++b)
        EXPECT_EQ(decode(std::string(1, static_cast<char>(b)), CP_IBMPC), std::u16string(1, kChart[b - 0x80])) << b;
    EXPECT_EQ(decode("Stra\xE1""e, Jo\xC6o, S\xC6o Paulo", CP_IBMPC), u"Stra\u00DFe, Jo\u00E3o, S\u00E3o Paulo");
}

TEST(Charset, EightBitSetsAgainstTheirCharts) {
    const struct {
        int code_page;
        const char* bytes;
        std::u16string text;
    } cases[] = {
        {1250, "Wa\xB3\xEA""sa, \xA3\xF3""d\x9F", u"Wa\u0142\u0119sa, \u0141\u00F3d\u017A"},
        {1250, "\x8A\x9A\xC8\xE8\xD8\xF8\xDB\xFB", u"\u0160\u0161\u010C\u010D\u0158\u0159\u0170\u0171"},
        {1251, "\xC8\xE2\xE0\xED \xA8\xB8\xAA\xBA", u"\u0418\u0432\u0430\u043D \u0401\u0451\u0404\u0454"},
        {1253, "\xC1\xE8\xDE\xED\xE1 \xA2\xF2", u"\u0391\u03B8\u03AE\u03BD\u03B1 \u0386\u03C2"},
        {1254, "\xD0\xF0\xDD\xFD\xDE\xFE", u"\u011E\u011F\u0130\u0131\u015E\u015F"},
        {1255, "\xF9\xEC\xE5\xED", u"\u05E9\u05DC\u05D5\u05DD"},
        {1256, "\xC7\xE1\xDA\xD1\xC8", u"\u0627\u0644\u0639\u0631\u0628"},
        {1257, "\xC0\xE0\xD0\xF0\xDE\xFE", u"\u0104\u0105\u0160\u0161\u017D\u017E"},
        // Vietnamese writes tone marks after the letter: composed like ANSEL's.
        {1258, "Nguy\xEA\xDEn", u"Nguy\u1EC5n"},
        {1258, "Vi\xEA\xF2t", u"Vi\u1EC7t"},  // a mark below goes before the circumflex
        {1258, "Ti\xEA\xECn", u"Ti\u1EBFn"},
        {1258, "\xD5\xF0", u"\u01A0\u0111"},
        {kIsoCodePageBase + 1, "\xE9\x80", u"\u00E9\u20AC"},  // read as Windows-1252, which holds it
        {kIsoCodePageBase + 2, "\xA3\xB3\xA9\xB9\xBB\xE6", u"\u0141\u0142\u0160\u0161\u0165\u0107"},
        {kIsoCodePageBase + 5, "\xB0\xD0\xA1", u"\u0410\u0430\u0401"},
        {kIsoCodePageBase + 7, "\xC1\xE1\xA4", u"\u0391\u03B1\u20AC"},
        {kIsoCodePageBase + 9, "\xD0\xDD\xFE", u"\u011E\u0130\u015F"},
        {kIsoCodePageBase + 15, "\xA4\xA6\xBC\xBE", u"\u20AC\u0160\u0152\u0178"},
        {kIsoCodePageBase + 16, "\xAA\xBA\xDE\xFE", u"\u0218\u0219\u021A\u021B"},
        {CP_MACINTOSH, "\x8A\x9A\xA7\xAE\xBF\xDB", u"\u00E4\u00F6\u00DF\u00C6\u00F8\u20AC"},
        {CP_ANSI, "\x80\x8A\x9C\xE9\x81", u"\u20AC\u0160\u0153\u00E9\u0081"},
    };
    for (const auto& c : cases) EXPECT_EQ(decode(c.bytes, c.code_page), c.text) << c.code_page << " " << c.bytes;
    // A byte the set leaves undefined is a replacement character.
    EXPECT_EQ(decode("\x98", 1251), u"\uFFFD");
    EXPECT_EQ(decode("\xAE", kIsoCodePageBase + 7), u"\uFFFD");
}

TEST(Charset, CodePageOfName) {
    const struct {
        const char* name;
        int code_page;
    } cases[] = {
        {"ANSEL", CP_ANSEL}, {"ANSEL ", CP_ANSEL}, {"ansel", CP_ANSEL}, {"ANSI", CP_ANSI},
        {"ASCII", CP_IBMPC}, {"IBMPC", CP_IBMPC}, {"IBM PC", CP_IBMPC}, {"CP850", CP_IBMPC},
        {"IBM WINDOWS", CP_ANSI}, {"UTF-8", CP_UTF8}, {"UTF8", CP_UTF8}, {"utf-8", CP_UTF8},
        {"WINDOWS-1250", 1250}, {"Windows-1251", 1251}, {"CP1257", 1257}, {"WIN1258", 1258},
        {"windows 1252", CP_ANSI}, {"CP1259", CP_ANSI},
        {"ISO-8859-1", kIsoCodePageBase + 1}, {"ISO8859-2", kIsoCodePageBase + 2},
        {"ISO_8859-15", kIsoCodePageBase + 15}, {"iso-8859-16", kIsoCodePageBase + 16},
        {"ISO-8859-12", CP_ANSI}, {"LATIN1", kIsoCodePageBase + 1}, {"LATIN2", kIsoCodePageBase + 2},
        {"MACINTOSH", CP_MACINTOSH}, {"MAC", CP_MACINTOSH}, {"MacRoman", CP_MACINTOSH},
        {"UNICODE", kUnicodeClaim}, {"UTF-16", kUnicodeClaim}, {"UTF-16LE", kUnicodeClaim},
        {"UCS-2", kUnicodeClaim}, {"", CP_ANSI}, {"KLINGON", CP_ANSI},
    };
    for (const auto& c : cases) EXPECT_EQ(code_page_of_name(c.name), c.code_page) << c.name;
}

TEST(Charset, RegionTextsAsTheirWindows1252Twins) {
    const struct {
        const char* bytes;
        int code_page;
        std::string text;
    } cases[] = {
        {"\xE3""Ile-de-France", CP_ANSEL, "\xCEle-de-France"},
        {"\xE9Sumava", CP_ANSEL, "\x8Aumava"},  // S with caron is in Windows-1252
        {"\xA1\xE2odzkie", CP_ANSEL, "?\xF3""dzkie"},     // L with stroke is not
        {"\x90vora, \xB5", CP_IBMPC, "\xC9vora, \xC1"},
        {"Ma\xB3opolska", 1250, "Ma?opolska"},
    };
    for (const auto& c : cases) {
        char out[16];
        to_cp1252_bytes(c.bytes, c.code_page, out, sizeof out);
        EXPECT_EQ(std::string(out), c.text.substr(0, 15)) << c.bytes;
    }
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
    for (const auto& c : cases) {
        std::string text = c.in;
        to_upper_narrow(text.data());
        EXPECT_EQ(text, c.out) << c.in;
    }
}

TEST(Charset, UpperWide) {
    struct Case {
        std::u16string in, out;
    } cases[] = {
        {u"dupr\u00E9", u"DUPR\u00C9"},
        {u"\u00FF\u00F1\u00F7", u"Y\u00F1\u00F7"},
        {u"\u0436\u0451\u0430\u044F\u0450\u045F", u"\u0416\u0401\u0410\u042F\u0400\u040F"},
        {u"\u0461\u0460\u0481\u0483\u048B\u04FF", u"\u0460\u0460\u0480\u0483\u048A\u04FE"},
        {u"\u0501\u0561\u2170", u"\u0501\u0561\u2170"},  // outside the covered ranges
        // Latin Extended, Greek and Vietnamese letters; those of Windows-1252 stay as they were.
        {u"wa\u0142\u0119sa dvo\u0159\u00E1k \u0131", u"WA\u0141\u0118SA DVO\u0158\u00C1K I"},
        {u"\u03B1\u03C2\u03AC\u1EC5\u01A1", u"\u0391\u03A3\u0386\u1EC4\u01A0"},
        {u"\u0161\u017E\u0153\u0192", u"\u0161\u017E\u0153\u0192"},
        {u"", u""},
    };
    for (auto c : cases) {
        const int length = to_upper_wide(c.in.data());
        EXPECT_EQ(c.in, c.out);
        EXPECT_EQ(length, static_cast<int>(c.out.size()));
    }
}

TEST(Charset, UpperDisplayGivesEveryOneUnitCapital) {
    struct Case {
        std::u16string in, out;
    } cases[] = {
        {u"c\u0153ur \u00E5ngstr\u00F8m mu\u00F1oz \u00FFvelin", u"C\u0152UR \u00C5NGSTR\u00D8M MU\u00D1OZ \u0178VELIN"},
        {u"\u00E3\u00F5\u00FE\u00F0\u0161\u017E\u00E6\u00E9", u"\u00C3\u00D5\u00DE\u00D0\u0160\u017D\u00C6\u00C9"},
        // No capital of one unit: sharp s, n preceded by apostrophe, j with caron, the ligature fi.
        {u"stra\u00DFe \u0149\u01F0\uFB01", u"STRA\u00DFE \u0149\u01F0\uFB01"},
        // Latin Extended-A and -B, capitals that lie in other blocks.
        {u"wa\u0142\u0119sa \u0151\u0167 \u01C6\u01C5 \u0180\u01DD \u023F\u0250", u"WA\u0141\u0118SA \u0150\u0166 \u01C4\u01C4 \u0243\u018E \u2C7E\u2C6F"},
        // Greek: accents and final sigma; iota subscript kept as a subscript.
        {u"\u03C9\u03BC\u03AD\u03B3\u03B1 \u03C2 \u1FB3 \u0390", u"\u03A9\u039C\u0388\u0393\u0391 \u03A3 \u1FBC \u0390"},
        // Cyrillic, the pairs the comparison rule gets wrong among them.
        {u"\u043F\u0443\u0448\u043A\u0438\u043D \u0451\u045F \u04C2\u04CF\u0501\u0461", u"\u041F\u0423\u0428\u041A\u0418\u041D \u0401\u040F \u04C1\u04C0\u0500\u0460"},
        // Vietnamese with tone marks, composed and as a letter followed by its marks.
        {u"nguy\u1EC5n \u0111\u1EB7ng \u01B0\u01A1 e\u0302\u0303", u"NGUY\u1EC4N \u0110\u1EB6NG \u01AF\u01A0 E\u0302\u0303"},
        // A combining mark stays a mark; a letter of another plane stays (a surrogate pair).
        {u"\u03B1\u0345 \U00010428", u"\u0391\u0345 \U00010428"},
        {u"", u""},
    };
    for (auto c : cases) {
        const std::size_t units = c.in.size();
        EXPECT_EQ(to_upper_display(c.in.data()), static_cast<int>(units));
        EXPECT_EQ(c.in, c.out);
    }
    EXPECT_EQ(to_upper_display(nullptr), 0);
}

// Keys of countries and regions are written for the comparison rule: it keeps the letters it kept,
// whatever the capitals shown are.
TEST(Charset, ComparisonRuleIsNotTheDisplayRule) {
    struct Case {
        std::u16string in, compared, shown;
    } cases[] = {
        {u"\u00F1\u00E3\u00E5\u00F5\u00F8\u00FE\u00F0", u"\u00F1\u00E3\u00E5\u00F5\u00F8\u00FE\u00F0", u"\u00D1\u00C3\u00C5\u00D5\u00D8\u00DE\u00D0"},
        {u"\u0153\u0161\u017E\u0192", u"\u0153\u0161\u017E\u0192", u"\u0152\u0160\u017D\u0191"},
        {u"\u00FF\u00B5", u"Y\u00B5", u"\u0178\u039C"},
        {u"\u04C2\u0501\u2170", u"\u04C2\u0501\u2170", u"\u04C1\u0500\u2160"},
        {u"\u0142\u03AC\u1EC5\u00E9", u"\u0141\u0386\u1EC4\u00C9", u"\u0141\u0386\u1EC4\u00C9"},
    };
    for (const auto& c : cases) {
        std::u16string compared = c.in, shown = c.in;
        to_upper_wide(compared.data());
        to_upper_display(shown.data());
        EXPECT_EQ(compared, c.compared);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(Charset, DecodeByCodePage) {
    EXPECT_EQ(decode_by_code_page("\xC3\xA9", CP_UTF8), u"\u00E9");
    EXPECT_EQ(decode_by_code_page("\xC3\xA9", CP_ANSI), u"\u00C3\u00A9");
    EXPECT_EQ(decode_by_code_page(std::string_view("a\0b", 3), CP_IBMPC), std::u16string(u"a\0b", 3));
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
    // Cut after the composed letters, and never more than asked for.
    char16_t out[4];
    EXPECT_EQ(decode_to_buffer("\xE2""e\xE2""e\xE2""e\xE2""e", CP_ANSEL, out), 3u);
    EXPECT_EQ(std::u16string(out), u"\u00E9\u00E9\u00E9");
    EXPECT_EQ(decode_to_buffer("Nguy\xEA\xDEn", 1258, out), 3u);
    EXPECT_EQ(std::u16string(out), u"Ngu");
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
