/*
 * Tests country recognition from free text and codes. The first group checks the key tables: each
 * key's shape, which keys may overlap, and that every row reached the matcher. The rest feed texts
 * to country_flag and country_flag_iso3 and check the flag each returns, and check fold_accent and
 * the picture names from country_flag_iso2. Two helpers support the table tests: one writes a key
 * out as the shortest text it accepts, and one decides whether a single text could match two keys.
 * The last test needs an installed flag picture set and is skipped when it is absent.
 */
#include "model/country_flags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "model/charset.h"
#include "model/tables/country_keys.h"

using namespace quorvel::model;
using detail::CountryKey;

namespace {

// Builds a key for test messages by keeping the low byte of each UTF-16 unit. KeysAreWellFormed
// limits keys to capitals and the marks .-_$'ß, all below 0x100, so nothing is lost.
std::string narrow(std::u16string_view s) {
    std::string out;
    for (char16_t c : s) out.push_back(static_cast<char>(c));  // keys are Latin-1
    return out;
}

// Re-encodes Latin-1 bytes as UTF-8. Bytes below 0x80 are copied; the rest become two bytes. For
// example, 0xC9 (É) gives 0xC0|(0xC9>>6) = 0xC3 and 0x80|(0xC9&0x3F) = 0x89, the same bytes as the
// written Égypte case.
std::string to_utf8(std::string_view latin1) {
    std::string out;
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Takes the text by value, so country_flag gets a writable buffer that the caller never sees. The
// code page defaults to Windows-1252 (CP_ANSI).
std::uint16_t flag_of(std::string text, int language, int code_page = CP_ANSI) {
    return country_flag(text.data(), language, code_page);
}

// Whether some text can match both keys: the positions both test agree, and the shortest text
// the letters need is not longer than the end marks allow.
bool can_match_both(std::u16string_view a, std::u16string_view b) {
    // min_length is one past the last position either key tests with a letter. max_length is the
    // earliest '$' in either key, because '$' at index i means the text must end there. For
    // "CON...$" and "CONGO" this gives min 5 and max 6, so the check passes.
    std::size_t min_length = 0, max_length = SIZE_MAX;
    for (std::u16string_view key : {a, b}) {
        for (std::size_t i = 0; i < key.size(); ++i) {
            if (key[i] == u'$') {
                max_length = std::min(max_length, i);
            } else if (key[i] != u'.') {
                min_length = std::max(min_length, i + 1);
            }
        }
    }
    // One key needs letters at or beyond the point where the other key requires the text to end,
    // so no text can satisfy both.
    if (min_length > max_length) return false;
    // Compares only positions inside both keys where both test a letter. A '.' accepts anything
    // here. A '$' facing a letter was already settled by the length check. In the CONGO example,
    // positions 3 and 4 are '.' in "CON...$", so only C, O and N are compared.
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        const bool tested_a = a[i] != u'.' && a[i] != u'$';
        const bool tested_b = b[i] != u'.' && b[i] != u'$';
        if (tested_a && tested_b && a[i] != b[i]) return false;
    }
    return true;
}

// The shortest text that a key asks for: '.' filled with X, '_' a blank, '$' ends it.
std::string text_for_key(std::u16string_view key) {
    // Example: "CON...$" gives "CONXXX". Marks other than '.', '_' and '$', such as '-' and the
    // apostrophe, are copied as they stand.
    std::string text;
    for (char16_t c : key) {
        if (c == u'$') break;
        text.push_back(c == u'.' ? 'X' : c == u'_' ? ' ' : static_cast<char>(c));
    }
    return text;
}

}  // namespace

// Every key must be non-empty, start with a capital, fit kCountryKeyMaxLength and use only
// capitals and the listed marks. Keys of the ISO table must be at most three capitals.
TEST(CountryKeyTables, KeysAreWellFormed) {
    for (int t = 0; t < detail::kCountryKeyTableCount; ++t) {
        for (const CountryKey& key : detail::country_keys(t)) {
            SCOPED_TRACE(narrow(key.pattern));
            ASSERT_FALSE(key.pattern.empty());
            EXPECT_GE(key.pattern[0], u'A');
            EXPECT_LE(key.pattern[0], u'Z');
            EXPECT_LE(key.pattern.size(), detail::kCountryKeyMaxLength);
            for (char16_t c : key.pattern)
                EXPECT_TRUE((c >= u'A' && c <= u'Z') || std::u16string_view(u".-_$'ß").find(c) != std::u16string_view::npos);
            if (t == detail::kIsoKeyTable) {
                EXPECT_LE(key.pattern.size(), 3u);
                EXPECT_EQ(key.pattern.find_first_not_of(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::u16string_view::npos);
            }
        }
    }
}

// Checks every pair of keys within one table. A pair that some text could match must have exactly
// one fallback key, so the other key decides. The fallbacks of each table are counted at the same
// time.
TEST(CountryKeyTables, NoTextMatchesTwoKeysOfOneTable) {
    for (int t = 0; t < detail::kCountryKeyTableCount; ++t) {
        const auto keys = detail::country_keys(t);
        int fallbacks = 0;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            fallbacks += keys[i].fallback;
            for (std::size_t j = i + 1; j < keys.size(); ++j) {
                if (!can_match_both(keys[i].pattern, keys[j].pattern)) continue;
                // Only a fallback key may overlap another: the other wins.
                EXPECT_NE(keys[i].fallback, keys[j].fallback)
                    << "table " << t << ": " << narrow(keys[i].pattern) << " (" << keys[i].flag << ") and "
                    << narrow(keys[j].pattern) << " (" << keys[j].flag << ")";
            }
        }
        // Portuguese RU takes what RUS leaves; no other table has a fallback.
        EXPECT_EQ(fallbacks, t == GL_PORTUGUESE ? 1 : 0) << "table " << t;
    }
}

// Rows must have strictly increasing flags within the allowed ranges. For each table, a row has a
// key exactly when that table holds some key with the row's flag.
TEST(CountryKeyTables, RowsAreCountryFlagsInIdOrder) {
    int previous = 0;
    for (const auto& row : tables::kCountryKeyRows) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_GT(row.flag, previous);
        previous = row.flag;
        EXPECT_TRUE((row.flag >= 207 && row.flag <= 466) || row.flag == 728 || row.flag == 1774 ||
                    row.flag == 1789);
        EXPECT_NE(row.flag, 461);  // Myanmar's flag and region table share 347
        // Every key of the row reached the matcher's tables.
        for (int t = 0; t < detail::kCountryKeyTableCount; ++t) {
            // The ISO table is fed from the row's iso3 code; the other tables are fed from
            // keys[t].
            const bool has_key = t == detail::kIsoKeyTable ? !row.iso3.empty() : !row.keys[t].empty();
            const auto keys = detail::country_keys(t);
            EXPECT_EQ(has_key, std::any_of(keys.begin(), keys.end(), [&](const CountryKey& k) {
                          return k.flag == row.flag;
                      })) << "table " << t;
        }
    }
}

// Every key, written out as the shortest text it accepts, yields its own flag: in Windows-1252,
// in UTF-8, in lower case, and with more text after the key's last position.
TEST(CountryFlag, EveryKeyYieldsItsFlag) {
    // ISO keys are checked through country_flag_iso3 and skip the code-page and case checks that
    // name keys get.
    for (int t = 0; t < detail::kCountryKeyTableCount; ++t) {
        for (const CountryKey& key : detail::country_keys(t)) {
            const std::string text = text_for_key(key.pattern);
            SCOPED_TRACE("table " + std::to_string(t) + " key " + narrow(key.pattern));
            if (t == detail::kIsoKeyTable) {
                EXPECT_EQ(country_flag_iso3(text.c_str()), key.flag);
                // A key shorter than three letters must still match when further letters follow
                // it.
                if (key.pattern.size() < 3) {
                    EXPECT_EQ(country_flag_iso3((text + "QQ").c_str()), key.flag);
                }
                continue;
            }
            // Each name key is checked as Windows-1252 text, as the same text in UTF-8, and in
            // lower case.
            EXPECT_EQ(flag_of(text, t), key.flag);
            EXPECT_EQ(flag_of(to_utf8(text), t, CP_UTF8), key.flag);
            std::string lower = text;
            // Lowers only ASCII capitals; accented bytes and marks stay as written.
            for (char& c : lower) {
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            }
            EXPECT_EQ(flag_of(lower, t), key.flag);
            // A '$' makes the text end at that position, so only keys without one are tried with
            // trailing text.
            if (key.pattern.find(u'$') == std::u16string_view::npos) {
                EXPECT_EQ(flag_of(text + "QUE, 75000 PARIS", t), key.flag);
            }
        }
    }
}

// One name case: the language table to search, the code page of the text, the text, and the flag
// expected (0 for none).
struct NameCase {
    int language;
    int code_page;
    const char* text;
    std::uint16_t flag;
};

// A result of 0 means nothing was recognised. The cases include empty text, a leading blank or
// digit, a bad UTF-8 lead byte, and languages outside the tables (7 and -1).
TEST(CountryFlag, Names) {
    const NameCase cases[] = {
        {GL_FRENCH, CP_ANSI, "Allemagne", 217},
        {GL_FRENCH, CP_ANSI, "ALLEMAGNE", 217},
        {GL_FRENCH, CP_ANSI, "allemande", 217},
        {GL_FRENCH, CP_ANSI, "\xC9gypte", 277},
        {GL_FRENCH, CP_UTF8, "\xC3\x89gypte", 277},
        {GL_FRENCH, CP_ANSI, "FR", 207},
        {GL_FRENCH, CP_ANSI, "Fran\xE7" "aise", 207},
        // CON...$ reads its seventh position, past the end of CONGO, as the end.
        {GL_FRENCH, CP_ANSI, "Congo", 266},
        {GL_FRENCH, CP_ANSI, "R\xE9publique d\xE9mocratique du Congo", 456},
        {GL_FRENCH, CP_ANSI, "Congo, Kinshasa", 456},  // a place's later parts follow the name
        {GL_FRENCH, CP_ANSI, "Congo-Brazzaville", 0},
        {GL_FRENCH, CP_ANSI, "Guin\xE9" "e", 300},
        {GL_FRENCH, CP_ANSI, "Guin\xE9" "e-Bissau", 299},
        {GL_FRENCH, CP_ANSI, "Guin\xE9" "e-\xC9quatoriale", 301},
        {GL_FRENCH, CP_ANSI, "Cor\xE9" "e du Nord", 466},
        {GL_FRENCH, CP_ANSI, "Cor\xE9" "e du Sud", 728},
        {GL_FRENCH, CP_ANSI, "Myanmar", 347},
        {GL_ENGLISH, CP_ANSI, "UK", 419},
        {GL_ENGLISH, CP_ANSI, "United Kingdom", 0},
        {GL_ENGLISH, CP_ANSI, "The United Kingdom", 378},
        {GL_ENGLISH, CP_ANSI, "The United States", 283},
        {GL_ENGLISH, CP_ANSI, "British", 424},
        {GL_ENGLISH, CP_ANSI, "Burma", 0},
        {GL_ENGLISH, CP_ANSI, "Myanmar", 347},
        {GL_GERMAN, CP_ANSI, "Ru\xDFland", 379},  // ß is not folded
        {GL_GERMAN, CP_UTF8, "Ru\xC3\x9Fland", 379},
        {GL_GERMAN, CP_ANSI, "Russland", 0},
        {GL_GERMAN, CP_ANSI, "Die Niederlande", 368},
        {GL_GERMAN, CP_ANSI, "\xD6sterreich", 230},
        {GL_SPANISH, CP_ANSI, "T\xFAnez", 1789},
        {GL_SPANISH, CP_ANSI, "Los Pa\xEDses Bajos", 368},
        {GL_ITALIAN, CP_ANSI, "Russia", 379},
        {GL_ITALIAN, CP_ANSI, "Ruanda", 380},
        {GL_ITALIAN, CP_ANSI, "L'Indonesia", 307},
        {GL_PORTUGUESE, CP_ANSI, "R\xFAssia", 379},
        {GL_PORTUGUESE, CP_ANSI, "Ruanda", 380},
        {GL_PORTUGUESE, CP_ANSI, "Ru", 380},
        {GL_PORTUGUESE, CP_ANSI, "s\xE3o Marino", 384},  // ã folds once upper-casing has left it
        {GL_PORTUGUESE, CP_ANSI, "S\xC3O MARINO", 0},    // Ã stays
        {GL_DUTCH, CP_ANSI, "Nederland", 368},
        {GL_DUTCH, CP_ANSI, "Nederlandse Antillen", 233},
        // Code pages converted in place first: ANSEL acute before E, code page 850 É.
        {GL_FRENCH, CP_ANSEL, "\xE2" "Egypte", 277},
        {GL_FRENCH, CP_IBMPC, "\x90gypte", 277},
        // Nothing to recognise.
        {GL_FRENCH, CP_ANSI, "", 0},
        {GL_FRENCH, CP_ANSI, " France", 0},
        {GL_FRENCH, CP_ANSI, "1 France", 0},
        {GL_FRENCH, CP_UTF8, "\xFF" "France", 0},
        {GL_FRENCH, CP_UTF8, "FR\xC3", 207},
        {7, CP_ANSI, "France", 0},
        {-1, CP_ANSI, "France", 0},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " language " + std::to_string(c.language));
        EXPECT_EQ(flag_of(c.text, c.language, c.code_page), c.flag);
    }
    // A null text yields 0.
    EXPECT_EQ(country_flag(nullptr, GL_FRENCH, CP_ANSI), 0);
}

// Besides the flag, the test checks that the caller's bytes are unchanged after each call. This
// holds even for ANSEL and code page 850 input, which the Names cases describe as converted in
// place first.
TEST(CountryFlag, ReadsEveryCharacterSetAndLeavesTheText) {
    const struct {
        const char* text;
        int code_page;
        int language;
        std::uint16_t flag;
    } cases[] = {
        {"\xE2" "Egypte, Le Caire", CP_ANSEL, GL_FRENCH, 277},
        {"\x90gypte", CP_IBMPC, GL_FRENCH, 277},
        {"\xC9gypte", CP_ANSI, GL_FRENCH, 277},
        {"\xC9gypte", 1250, GL_FRENCH, 277},
        {"\xC3\x89gypte", CP_UTF8, GL_FRENCH, 277},
        {"T\xFA""nez", 1252, GL_SPANISH, 1789},
        {"R\xA3ssia", CP_IBMPC, GL_PORTUGUESE, 379},  // ú
        {"R\xA3ssia", CP_ANSI, GL_PORTUGUESE, 0},     // R£SSIA
        {"\x90gypte", CP_IBMPC, 7, 0},
    };
    for (const auto& c : cases) {
        const std::string before = c.text;
        std::string text = before;
        // Passes the buffer of a fresh copy, so the comparison with the saved copy shows any byte
        // that country_flag left altered.
        EXPECT_EQ(country_flag(text.data(), c.language, c.code_page), c.flag) << c.text << " " << c.code_page;
        EXPECT_EQ(text, before);
    }
}

// Codes are read from their first three letters, so "FRA, Paris" still matches. Lower case, two
// letters, a leading blank or digit, empty text and null all yield 0.
TEST(CountryFlagIso3, Codes) {
    const std::pair<const char*, std::uint16_t> cases[] = {
        {"FRA", 207}, {"KOR", 728}, {"PRK", 466}, {"FIN", 288}, {"MYS", 330}, {"SYR", 403},
        {"VGB", 424}, {"VIR", 424}, {"MMR", 347}, {"AFG", 213}, {"AFX", 213}, {"FRA, Paris", 207},
        {"fra", 0},   {"VNM", 0},   {"FR", 0},    {"", 0},      {"1FR", 0},   {" FRA", 0},
    };
    for (const auto& [text, flag] : cases) EXPECT_EQ(country_flag_iso3(text), flag) << text;
    EXPECT_EQ(country_flag_iso3(nullptr), 0);
}

// Accented letters of either case fold to plain capitals, and æ folds to Æ. Ã, Å, Ñ, Õ, Ø, ß and Æ
// are kept. Plain ASCII letters and characters past Latin-1 come back unchanged.
TEST(CountryFlag, FoldAccent) {
    const std::pair<char16_t, char16_t> cases[] = {
        {u'À', u'A'}, {u'ä', u'A'}, {u'ã', u'A'}, {u'Ç', u'C'}, {u'ë', u'E'}, {u'Î', u'I'},
        {u'Ö', u'O'}, {u'ô', u'O'}, {u'Ü', u'U'}, {u'ý', u'Y'}, {u'ÿ', u'Y'}, {u'æ', u'Æ'},
        {u'Ã', u'Ã'}, {u'Å', u'Å'}, {u'Ñ', u'Ñ'}, {u'Õ', u'Õ'}, {u'Ø', u'Ø'}, {u'ß', u'ß'},
        {u'a', u'a'}, {u'Z', u'Z'}, {u'\u0100', u'\u0100'},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(fold_accent(in), out) << int(in);
}

// Unknown, zero and negative flags give an empty name. Flag 461 gives an empty name too, while
// Myanmar's flag 347 gives "mm".
TEST(CountryFlagIso2, PictureNames) {
    const std::pair<int, std::string_view> cases[] = {
        {207, "fr"}, {378, "gb"},        {419, "ua"},    {347, "mm"},        {1774, "vn"}, {1789, "tn"},
        {233, "an"}, {455, "cs"},        {672, "catalonia"}, {1538, "scotland"}, {1540, "wales"},
        {461, ""},   {0, ""},            {209, ""},      {99999, ""},        {-1, ""},
    };
    for (const auto& [flag, name] : cases) EXPECT_EQ(country_flag_iso2(flag), name) << flag;

    // Every flag the key tables yield has a picture name.
    for (const auto& row : tables::kCountryKeyRows) EXPECT_FALSE(country_flag_iso2(row.flag).empty()) << row.name;
    // kFlagPictureNames must stay in strictly increasing flag order.
    for (std::size_t i = 1; i < tables::kFlagPictureNames.size(); ++i)
        EXPECT_LT(tables::kFlagPictureNames[i - 1].flag, tables::kFlagPictureNames[i].flag);
}

TEST(CountryFlagIso2, NamesArePicturesOfTheInstalledSet) {
    const std::filesystem::path dir = "/usr/share/flags/countries/16x11";
    // Without the picture directory there is nothing to compare against, so the test is skipped
    // rather than failed.
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "flag set not installed";
    for (const auto& entry : tables::kFlagPictureNames) {
        // The loop requires a matching .png for each picture name, except "aq".
        if (entry.name == "aq") continue;  // the set draws no flag for Antarctica
        EXPECT_TRUE(std::filesystem::exists(dir / (std::string(entry.name) + ".png"))) << entry.name;
    }
}
