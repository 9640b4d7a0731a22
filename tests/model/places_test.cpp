/*
 * Checks split_place, which reads a place value in the file's code page. It fills a town text and
 * country, region and department numbers according to the five part roles t0 to t4 of a
 * ChartState. The SplitPlace fixture sets the code page, language and roles on its state, and
 * prefills the town with '#' so unwritten units show. It returns the four results together with
 * split_place's return value. Cases cover role order, separators, blanks, cut lengths, departments
 * from a number or a postal code, equal results across 8-bit code pages, the value left unchanged,
 * and a null value.
 */
#include "model/places.h"

#include <gtest/gtest.h>

#include <string>

#include "model/charset.h"
#include "model/chart_state.h"
#include "model/country_flags.h"
#include "platform/host.h"
#include "platform/text_codec.h"

namespace quorvel::model {
namespace {

using Format = std::array<int, 5>;
// One role per comma-separated part, in the order the parts appear.
constexpr Format kDefault = {PLACE_TOWN, PLACE_POSTAL_CODE, PLACE_DEPARTMENT, PLACE_REGION, PLACE_COUNTRY};

// Every number defaults to -1 so that a result split_place never set differs from a written 0.
struct Split {
    std::u16string town;
    int country = -1;
    int region = -1;
    int department = -1;
    int returned = -1;
    bool operator==(const Split&) const = default;
};

// Prints the town as UTF-8 so failure messages are readable.
std::ostream& operator<<(std::ostream& os, const Split& s) {
    return os << "town \"" << platform::utf16_to_utf8(s.town) << "\" country " << s.country << " region "
              << s.region << " department " << s.department << " returned " << s.returned;
}

class SplitPlace : public ::testing::Test {
protected:
    Split split(const std::string& value, int code_page = CP_UTF8, Format format = kDefault,
                int language = GL_FRENCH) {
        view.code_page = code_page;
        view.gedcom_language = language;
        view.t0 = format[0];
        view.t1 = format[1];
        view.t2 = format[2];
        view.t3 = format[3];
        view.t4 = format[4];
        // A local copy, since split_place takes a writable char pointer and the case's text is
        // reused in messages.
        std::string buffer = value;
        char16_t town[kPlaceUnits];
        // The '#' prefill makes a town that split_place failed to terminate show up in the
        // comparison.
        std::fill(std::begin(town), std::end(town), u'#');
        std::int16_t country = -1, region = -1, department = -1;
        const std::int16_t returned = split_place(view, buffer.data(), town, country, region, department);
        // The town is read up to its first null unit.
        return {town, country, region, department, returned};
    }

    platform::RecordingHost host;
    ChartState view{host};
};

struct Case {
    const char* what;
    Format format;
    const char* value;  // UTF-8
    const char16_t* town;
    int country, region, department;
};

TEST_F(SplitPlace, PartsTakeTheRoleOfTheirPosition) {
    // Only the first part carries the town role here, so a semicolon or a part beyond the first
    // does not end or replace it.
    const Format town_first = {1, 7, 7, 7, 7};
    // A department number, or a postal code when no department number overrides it, gives finer
    // region and department values than "France" alone. Without a country part every number is 0.
    // A tab is kept in the town while blanks are trimmed.
    const Case cases[] = {
        {"full French place", kDefault, "Évreux, 27000, Eure, Haute-Normandie, France", u"Évreux", 207, 469, 494},
        {"no country: no flag", kDefault, "Paris, 75000", u"Paris", 0, 0, 0},
        {"France without department", kDefault, "Paris, , , , France", u"Paris", 207, 207, 207},
        {"department number", kDefault, "Paris, , 75, , France", u"Paris", 207, 492, 578},
        {"department 2A reads 2", kDefault, "Ajaccio, , 2A, , France", u"Ajaccio", 207, 477, 500},
        {"postal code of Corsica", kDefault, "Ajaccio, 20000, , , France", u"Ajaccio", 207, 484, 511},
        {"department 96 is not multiplied", kDefault, "X, , 96, , France", u"X", 207, 479, 528},
        {"overseas department", kDefault, "Basse-Terre, , 971, , France", u"Basse-Terre", 207, 1849, 1849},
        {"overseas postal code", kDefault, "Basse-Terre, 97100, , , France", u"Basse-Terre", 207, 1849, 1849},
        {"department 0 keeps the postal code", kDefault, "Paris, 75008, 0, , France", u"Paris", 207, 492, 578},
        {"department -5 keeps the postal code", kDefault, "Paris, 75008, -5, , France", u"Paris", 207, 492, 578},
        {"postal code without a number", {3, 2, 1, 7, 5}, "75, SW1A 1AA, Paris, x, France", u"Paris", 207, 492, 578},
        {"huge postal code", kDefault, "X, 99999999999999999999, , , France", u"X", 207, 207, 207},
        {"huge department", kDefault, "X, , 99999999999999999999, , France", u"X", 207, 207, 207},
        {"later department wins", {1, 2, 3, 5, 7}, "Paris, 75008, 24, France", u"Paris", 207, 473, 524},
        {"region of another country", kDefault, "München, 80331, , Bavière, Allemagne", u"München", 217, 600, 0},
        {"unknown region", kDefault, "München, , , Bayern, Allemagne", u"München", 217, 217, 0},
        {"semicolon belongs to the town", town_first, "Lyon; Rhône", u"Lyon; Rhône", 0, 0, 0},
        {"semicolon ends the region", {4, 1, 5, 7, 7}, "Bavière; München, Allemagne", u"München", 217, 600, 0},
        {"line feed ends the town", kDefault, "Paris\n75000, , , France", u"Paris", 207, 492, 578},
        {"country reads on past its part", {5, 2, 7, 7, 7}, "France, Paris", u"", 207, 207, 207},
        {"roles 0 and 8 skip their part", {0, 1, 8, 5, 7}, "75, Paris, 75000, France", u"Paris", 207, 207, 207},
        {"ISO code", {1, 6, 7, 7, 7}, "Paris, FRA", u"Paris", 207, 207, 207},
        {"lower-case ISO code", {1, 6, 7, 7, 7}, "Paris, fra", u"Paris", 0, 0, 0},
        {"parts past the fifth are not read", town_first, "Paris, a, b, c, d, France", u"Paris", 0, 0, 0},
        {"fewer parts than roles", kDefault, "Paris", u"Paris", 0, 0, 0},
        {"empty value", kDefault, "", u"", 0, 0, 0},
        {"only blanks", kDefault, "    ", u"", 0, 0, 0},
        {"a tab is not a blank", kDefault, " \tParis", u"\tParis", 0, 0, 0},
        {"an empty country part after a country", {5, 5, 7, 7, 7}, "France, , x", u"", 0, 0, 0},
        {"the last town wins", {1, 1, 7, 7, 7}, "Paris, Lyon", u"Lyon", 0, 0, 0},
    };
    for (const auto& c : cases) {
        // split_place returns the region number, so the expected return value is the case's
        // region.
        const Split expected{c.town, c.country, c.region, c.department, c.region};
        EXPECT_EQ(split(c.value, CP_UTF8, c.format), expected) << c.what;
    }
}

// 80 units are cut to kPlaceUnits - 1, and the postal code after the cut still gives department
// 578. The two-byte é is cut by UTF-16 units, not by bytes.
TEST_F(SplitPlace, LongTownIsCutAndTheNextPartStillRead) {
    const std::string long_town(80, 'A');
    const Split ascii = split(long_town + ", 75000, , , France");
    EXPECT_EQ(ascii.town, std::u16string(kPlaceUnits - 1, u'A'));
    EXPECT_EQ(ascii.department, 578);

    std::string accented;
    for (int i = 0; i < 80; ++i) accented += "é";
    const Split wide = split(accented + ", , 75, , France");
    EXPECT_EQ(wide.town, std::u16string(kPlaceUnits - 1, u'é'));
    EXPECT_EQ(wide.department, 578);

    const Split long_region = split("X, , , " + std::string(300, 'B') + ", Allemagne");
    EXPECT_EQ(long_region.country, 217);
    EXPECT_EQ(long_region.region, 217);  // 128 bytes of B match no German key
}

// One Latin-1 letter in each 8-bit character set that GEDCOM files use.
struct Letter {
    char16_t ch;
    const char* ansel;  // combining mark before the base letter
    unsigned char cp850;
};
constexpr Letter kLetters[] = {
    {u'é', "\xE2" "e", 0x82}, {u'è', "\xE1" "e", 0x8A}, {u'ê', "\xE3" "e", 0x88}, {u'à', "\xE1" "a", 0x85},
    {u'â', "\xE3" "a", 0x83}, {u'ç', "\xF0" "c", 0x87}, {u'É', "\xE2" "E", 0x90}, {u'ô', "\xE3" "o", 0x93},
    {u'ü', "\xE8" "u", 0x81}, {u'ö', "\xE8" "o", 0x94}, {u'î', "\xE3" "i", 0x8C},
};

// UTF-8 passes through. For other code pages, units below 0x80 are kept, and each accented letter
// comes from kLetters. For ANSI the UTF-16 unit is written as one byte, which for these Latin-1
// letters is the Windows-1252 byte. A letter missing from the table fails the test and returns the
// text built so far.
std::string encode(const std::string& utf8, int code_page) {
    if (code_page == CP_UTF8) return utf8;
    std::string out;
    for (const char16_t ch : platform::utf8_to_utf16(utf8)) {
        if (ch < 0x80) {
            out.push_back(static_cast<char>(ch));
            continue;
        }
        const Letter* letter = nullptr;
        for (const auto& l : kLetters)
            if (l.ch == ch) letter = &l;
        EXPECT_NE(letter, nullptr) << "no test encoding for U+" << std::hex << int(ch);
        if (!letter) return out;
        if (code_page == CP_ANSEL)
            out += letter->ansel;
        else if (code_page == CP_IBMPC)
            out.push_back(static_cast<char>(letter->cp850));
        else
            out.push_back(static_cast<char>(ch));
    }
    return out;
}

// Each case runs in four code pages and must give the same town and numbers every time, accented
// country and region names included.
TEST_F(SplitPlace, EveryCodePageGivesTheSameTownAndFlags) {
    const Case cases[] = {
        {"default format", kDefault, "Évreux, 27000, Eure, Haute-Normandie, France", u"Évreux", 207, 469, 494},
        {"accented country", kDefault, "Le Caire, , , Héliopolis, Égypte", u"Le Caire", 277, 277, 0},
        {"accented region", kDefault, "Nürnberg, , , Bavière, Allemagne", u"Nürnberg", 217, 600, 0},
        {"country before the town", {5, 1, 7, 7, 7}, "Égypte, Crèvecoeur", u"Crèvecoeur", 277, 277, 0},
        {"town after a skipped accented part", {7, 1, 2, 7, 5}, "Hôtel-Dieu, Évreux, 27000, x, France", u"Évreux",
         207, 469, 494},
        {"country between accented parts", {7, 5, 1, 7, 7}, "Hôtel-Dieu, Égypte, Crèvecoeur", u"Crèvecoeur", 277,
         277, 0},
        {"accents everywhere", kDefault, "Saint-Étienne-à-Rüe, 42000, Loire, Rhône-Alpes, France",
         u"Saint-Étienne-à-Rüe", 207, 474, 541},
    };
    for (const auto& c : cases) {
        const Split expected{c.town, c.country, c.region, c.department, c.region};
        for (const int code_page : {CP_UTF8, CP_ANSI, CP_ANSEL, CP_IBMPC})
            EXPECT_EQ(split(encode(c.value, code_page), code_page, c.format), expected)
                << c.what << ", code page " << code_page;
    }
}

// split_place converts the value without writing back into it. Only five roles are read, so the
// sixth part is ignored and the country comes from the fifth.
TEST_F(SplitPlace, EightBitValueIsLeftAsItIs) {
    std::string value = encode("Évreux, 27000, , , Égypte, Crèvecoeur", CP_ANSEL);
    const std::string before = value;
    view.code_page = CP_ANSEL;
    view.t0 = 1, view.t1 = 2, view.t2 = 3, view.t3 = 4, view.t4 = 5;
    char16_t town[kPlaceUnits];
    std::int16_t country, region, department;
    split_place(view, value.data(), town, country, region, department);
    EXPECT_EQ(value, before);
    EXPECT_EQ(std::u16string(town), u"Évreux");
    EXPECT_EQ(country, 277);
}

// Letters beyond Windows-1252, in the sets that hold them: the town as in UTF-8, the country
// and region found as from the UTF-8 text.
TEST_F(SplitPlace, LettersBeyondWindows1252) {
    const struct {
        const char* what;
        std::string value;
        int code_page;
    } cases[] = {
        {"UTF-8", "\xC5\x81\xC3\xB3""d\xC5\xBA, , , \xC5\x81\xC3\xB3""dzkie, Pologne", CP_UTF8},
        {"ANSEL", "\xA1\xE2od\xE2z, , , \xA1\xE2odzkie, Pologne", CP_ANSEL},
        {"Windows-1250", "\xA3\xF3""d\x9F, , , \xA3\xF3""dzkie, Pologne", 1250},
        {"ISO-8859-2", "\xA3\xF3""d\xBC, , , \xA3\xF3""dzkie, Pologne", kIsoCodePageBase + 2},
    };
    // Windows-1250 is passed as its number and ISO-8859-2 as kIsoCodePageBase + 2. Each spelling
    // must yield the same town and country 372.
    for (const auto& c : cases) {
        const Split got = split(c.value, c.code_page, kDefault);
        EXPECT_EQ(std::u16string(got.town), u"\u0141\u00F3d\u017A") << c.what;
        EXPECT_EQ(got.country, 372) << c.what;
    }
}

// A null value returns 0, empties the town and sets all three numbers to 0.
TEST_F(SplitPlace, NullValueReadsAsEmpty) {
    char16_t town[kPlaceUnits] = u"old";
    std::int16_t country = 1, region = 1, department = 1;
    EXPECT_EQ(split_place(view, nullptr, town, country, region, department), 0);
    EXPECT_EQ(town[0], u'\0');
    EXPECT_EQ(country + region + department, 0);
}

}  // namespace
}  // namespace quorvel::model
