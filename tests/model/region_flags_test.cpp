#include "model/region_flags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "model/tables/region_tables.h"

namespace quorvel::model {
namespace {

struct DepartmentCase {
    std::uint16_t code;
    std::int16_t region;
    std::uint16_t department;
};

TEST(DepartmentFlag, CodeGivesDepartmentAndRegion) {
    const DepartmentCase cases[] = {
        {750, 492, 578},    // Paris
        {240, 473, 524},    // Dordogne
        {200, 484, 511},    // Corsica, postal code 20090
        {201, 484, 511},    // Corsica, postal code 20199
        {20, 477, 500},     // department part "2A" reads 2: Aisne
        {250, 483, 552},    // Doubs by its tens...
        {259, 483, 552},    // ...whatever the units
        {10, 474, 499},     // lowest metropolitan code
        {959, 492, 502},    // highest metropolitan code
        {0, 207, 207},      // no department: France
        {9, 207, 207},
        {971, 1849, 1849},  // overseas departments
        {972, 1862, 1862},
        {973, 1851, 1851},
        {974, 1861, 1861},
        {975, 1863, 1863},
        {976, 207, 207},
        {965, 207, 207},
        {960, 207, 207},
        {970, 207, 207},
        {65535, 207, 207},
    };
    for (const auto& c : cases) {
        std::uint16_t dep = c.code;
        EXPECT_EQ(department_flag(dep), c.region) << c.code;
        EXPECT_EQ(dep, c.department) << c.code;
    }
}

TEST(DepartmentFlag, FrenchTablesCoverEveryDepartmentOnce) {
    // Each of the 95 department pictures belongs to exactly one department, and every
    // department lies in one of the region ids.
    bool seen[95] = {};
    for (int d = 1; d <= 95; ++d) {
        const int flag = tables::kDepartmentFlags[d];
        ASSERT_GE(flag, 493) << d;
        ASSERT_LE(flag, 587) << d;
        EXPECT_FALSE(seen[flag - 493]) << "department flag " << flag << " used twice";
        seen[flag - 493] = true;
        EXPECT_GE(tables::kDepartmentRegions[d], 469) << d;
        EXPECT_LE(tables::kDepartmentRegions[d], 492) << d;
    }
}

TEST(RegionFlag, FranceReadsOnlyTheDepartmentCode) {
    char bretagne[] = "Bretagne";
    std::uint16_t dep = 0;
    EXPECT_EQ(region_flag(bretagne, 207, dep), 207);
    EXPECT_EQ(dep, 207);

    char empty[] = "";
    dep = 750;
    EXPECT_EQ(region_flag(empty, 207, dep), 492);
    EXPECT_EQ(dep, 578);
}

struct RegionCase {
    std::uint16_t country;
    const char* text;  // Windows-1252 unless the comment says otherwise
    std::int16_t expected;
};

TEST(RegionFlag, KeyTables) {
    const RegionCase cases[] = {
        {217, "Bavi\xE8re", 600},
        {217, "bavi\xE8re", 600},
        {217, "Bavi\xC3\xA8re", 600},  // UTF-8: the key ends before the accent
        {217, "Bayern", 217},
        {217, "Rh\xE9nanie-Palatinat", 608},
        {217, "Rh\xC3\xA9nanie-Palatinat", 217},  // UTF-8: the tested position moves by one
        {217, "Saxe", 614},
        {217, "Saxe-Anhalt", 612},
        {211, "Ombrie", 624},
        {211, "Sicile", 631},
        {283, "Virginie", 1003},
        {283, "Virginia", 1003},
        {283, "Virginie Occidentale", 1004},
        {283, "Virginie-Occidentale", 283},
        {283, "Californie", 960},
        {283, "Caroline du Nord", 961},
        {283, "Maine", 979},
        {283, "Maryland", 981},
        {283, "Massachusetts", 976},
        {283, "MA", 976},
        {283, "Kansas", 976},
        {369, "Cajamarca", 1367},
        {369, "Callao", 1368},
        {369, "Cuzco", 369},
        {378, "\xC9" "cosse", 1538},
        {378, "\xE9" "cosse", 1538},
        {378, "Angleterre", 378},
        {292, "Abkhazie", 1024},
        {292, "", 292},
        {292, "A", 292},
        {208, "Flandre Occidentale", 592},
        {208, "West-Vlaanderen", 592},
        {208, "Flandre Orientale", 593},
        {208, "Li\xE8ge", 595},
        {208, "Li\xC3\xA8ge", 208},  // UTF-8 bytes stand where the key tests
        {210, "", 210},
        {210, "Munster", 1089},
        {379, "Bachkirie", 1543},
        {379, "Bachkortostan", 1543},
        {347, "Chin", 1243},          // Myanmar's table sits under the id of its picture
        {368, "Limbourg", 596},       // shared with Belgium's Limbourg
        {370, "La Union", 1478},      // L._ tests a blank
        {340, "Basse-Californie", 1198},
        {340, "Basse-Californie du Sud", 1199},
        {212, "Tripolitaine", 212},   // a country without a table
        {325, "Balzers", 1164},
        {325, "Schaan", 1177},
        {325, "Schellenberg", 1178},
        {325, "Vaduz", 1181},
        {325, "Triesen", 1179},       // the eighth position is the end
        {325, "Tri", 1179},
        {325, "Triesenberg", 1181},
        {325, "Sxxxxxxt", 1182},      // a T in the eighth position
        {325, "Altenstadt", 325},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        std::uint16_t dep = 750;
        EXPECT_EQ(region_flag(text.data(), c.country, dep), c.expected) << c.country << " " << c.text;
        EXPECT_EQ(dep, 0) << "a country other than France has no department";
    }
}

TEST(RegionFlag, TextIsUpperCasedAndFoldedInPlace) {
    char text[] = "\xEEle-de-fran\xE7" "e \xE6\xE3";
    std::uint16_t dep = 0;
    region_flag(text, 212, dep);
    EXPECT_STREQ(text, "ILE-DE-FRANCE \xC6" "A");
}

TEST(RegionKeyMatches, PositionsPastTheEndReadAsTheEnd) {
    struct Case {
        const char* key;
        const char* text;
        bool match;
    } cases[] = {
        {"SA..$", "SAXE", true},
        {"SA..$", "SAXE-ANHALT", false},
        {"SA..$", "SAX", true},   // a shorter text still ends where the key looks
        {"S.....$", "SA", true},  // untested positions past the end do not fail
        {"..B", "", false},
        {".$", "A", true},
        {"L._", "LA UNION", true},
        {"L._", "LA", false},
        {"A", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(region_key_matches(c.key, c.text), c.match) << c.key << " / " << c.text;
}

// The shortest text that matches both keys, if any text does.
std::optional<std::string> common_text(const std::string& a, const std::string& b) {
    std::string text;
    bool ended = false;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const char x = i < a.size() ? a[i] : '.';
        const char y = i < b.size() ? b[i] : '.';
        char want;
        if (x == '.')
            want = y;
        else if (y == '.' || x == y)
            want = x;
        else
            return std::nullopt;
        if (ended) {
            if (want != '.' && want != '$') return std::nullopt;
            continue;
        }
        if (want == '$') {
            ended = true;
        } else {
            text.push_back(want == '.' ? 'Q' : want == '_' ? ' ' : want);
        }
    }
    return text;
}

void expect_exclusive(std::uint16_t country, std::span<const tables::RegionKey> keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        for (std::size_t j = i + 1; j < keys.size(); ++j) {
            const auto text = common_text(keys[i].key, keys[j].key);
            if (!text) continue;
            const bool both = region_key_matches(keys[i].key, text->c_str()) &&
                              region_key_matches(keys[j].key, text->c_str());
            EXPECT_FALSE(both) << "country " << country << ": \"" << *text << "\" matches " << keys[i].key
                               << " and " << keys[j].key;
        }
    }
}

TEST(RegionKeyTables, NoTextMatchesTwoKeysOfOneTable) {
    // The witness builder must find the overlaps that exist.
    ASSERT_TRUE(common_text("MA", "MAI"));
    ASSERT_TRUE(common_text("B....-", "B.L"));
    ASSERT_FALSE(common_text("SA..$", "SA..E"));
    ASSERT_FALSE(common_text("T..$", "T..T.X"));

    const auto all = tables::region_key_tables();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i > 0) {
            EXPECT_LT(all[i - 1].country, all[i].country) << "tables must be sorted by country";
        }
        expect_exclusive(all[i].country, all[i].keys);
        expect_exclusive(all[i].country, all[i].fallback);
        EXPECT_NE(all[i].country, kFranceFlag);
    }
}

}  // namespace
}  // namespace quorvel::model
