/*
 * Checks the picture tables the renderer draws from. Every texture id comes back at a fixed size,
 * the same on each call, and tiles without a visible seam. Every flag id that the country, region,
 * department and overseas tables name has a picture and a country. Region-level ids show their
 * country's pixels. Unknown ids give no picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "model/country_flags.h"
#include "model/tables/region_tables.h"
#include "render/flag_pictures.h"
#include "render/textures.h"

using namespace quorvel;
using namespace quorvel::render;

namespace {

// Sums the absolute differences of the three low bytes of two colours, so the result runs from 0
// to 765; 0x102030 against 0x100020 gives 16 + 32 + 0 = 48.
int channel_step(model::ColorRef a, model::ColorRef b) {
    int d = 0;
    for (int s = 0; s < 24; s += 8) d += std::abs(int(a >> s & 0xFF) - int(b >> s & 0xFF));
    return d;
}

}  // namespace

// The table pins the sizes of eleven textures; the loop then checks every id below 300.
TEST(Textures, ThirtyAtTheirSizesDeterministicAndSeamless) {
    struct Case {
        int id, w, h;
    } cases[] = {{162, 128, 128}, {167, 128, 128}, {180, 128, 128}, {188, 128, 128}, {189, 135, 135}, {190, 135, 131},
                 {191, 125, 124}, {192, 140, 124}, {193, 144, 109}, {194, 148, 148}, {195, 135, 135}};
    for (const auto& c : cases) {
        const RgbPicture p = texture_picture(c.id);
        EXPECT_EQ(p.width, c.w) << c.id;
        EXPECT_EQ(p.height, c.h) << c.id;
    }
    // Ids that are not textures must give an empty picture of width 0; only the others are
    // counted.
    int ids = 0;
    for (int id = 0; id < 300; ++id) {
        if (!is_texture_id(id)) {
            EXPECT_EQ(texture_picture(id).width, 0) << id;
            continue;
        }
        ++ids;
        const RgbPicture p = texture_picture(id);
        ASSERT_EQ(p.pixels.size(), std::size_t(p.width) * p.height);
        // A second call must give the same pixels, which is what makes the textures deterministic.
        EXPECT_EQ(texture_picture(id).pixels, p.pixels) << id;
        // Tiled, the step from the last column to the first (and from the last row to the
        // first) is no larger than the steps inside the picture; a seam would stand out.
        auto column_step = [&](int a, int b) {
            // The total step between columns a and b over every row; a 128-high picture can reach
            // 128 * 765.
            double d = 0;
            for (int y = 0; y < p.height; ++y) d += channel_step(p.pixels[std::size_t(y) * p.width + a], p.pixels[std::size_t(y) * p.width + b]);
            return d;
        };
        auto row_step = [&](int a, int b) {
            double d = 0;
            for (int x = 0; x < p.width; ++x) d += channel_step(p.pixels[std::size_t(a) * p.width + x], p.pixels[std::size_t(b) * p.width + x]);
            return d;
        };
        double largest_column = 0, largest_row = 0;
        // The largest step between neighbouring columns inside the picture is the yardstick for
        // the wrap-around step.
        for (int x = 1; x < p.width; ++x) largest_column = std::max(largest_column, column_step(x - 1, x));
        for (int y = 1; y < p.height; ++y) largest_row = std::max(largest_row, row_step(y - 1, y));
        // The step from the last column back to the first may exceed the largest inner step by 5%
        // at most.
        EXPECT_LE(column_step(p.width - 1, 0), largest_column * 1.05) << id;
        EXPECT_LE(row_step(p.height - 1, 0), largest_row * 1.05) << id;
    }
    // Thirty is id 162 plus the 29 ids from 167 to 195, which the next lines check one by one.
    EXPECT_EQ(ids, 30);
    EXPECT_TRUE(is_texture_id(162));
    for (int id = 167; id <= 195; ++id) EXPECT_TRUE(is_texture_id(id)) << id;
}

// Gathers every flag id the tables name, then asks each for a picture.
TEST(FlagPictures, EveryFlagIdOfTheTablesHasAPicture) {
    std::set<int> ids;
    for (int t = 0; t < model::detail::kCountryKeyTableCount; ++t)
        for (const auto& key : model::detail::country_keys(t)) ids.insert(key.flag);
    for (const auto& table : model::tables::region_key_tables()) {
        ids.insert(table.country);
        for (const auto& key : table.keys) ids.insert(key.flag);
        for (const auto& key : table.fallback) ids.insert(key.flag);
    }
    // Departments are taken at indices 1 to 95.
    for (int d = 1; d < 96; ++d) {
        ids.insert(model::tables::kDepartmentFlags[d]);
        ids.insert(model::tables::kDepartmentRegions[d]);
    }
    for (const auto& o : model::tables::kOverseasDepartments) ids.insert(o.flag);
    // Id 0 has no picture (the last test checks this), so it is dropped from the set.
    ids.erase(0);
    // This guards against the gathering loops silently finding nothing.
    ASSERT_GT(ids.size(), 900u);
    for (int id : ids) {
        RgbPicture p;
        ASSERT_TRUE(flag_picture(id, p)) << id;
        EXPECT_GT(p.width, 0) << id;
        EXPECT_EQ(p.pixels.size(), std::size_t(p.width) * p.height) << id;
        EXPECT_NE(flag_country(id), 0) << id;
    }
}

// Ids 207 and 469 are a country and one of its regions; the region, a department and an overseas
// entry must all show the country's pixels.
TEST(FlagPictures, RegionsShowTheirCountryAndSpecialIds) {
    RgbPicture france, region, department, overseas;
    ASSERT_TRUE(flag_picture(207, france));
    ASSERT_TRUE(flag_picture(469, region));
    ASSERT_TRUE(flag_picture(model::tables::kDepartmentFlags[75], department));
    ASSERT_TRUE(flag_picture(model::tables::kOverseasDepartments[0].flag, overseas));
    EXPECT_EQ(region.pixels, france.pixels);
    EXPECT_EQ(department.pixels, france.pixels);
    EXPECT_EQ(overseas.pixels, france.pixels);
    EXPECT_EQ(flag_country(469), 207);

    // Every region of another country's table shows its country's picture (or its own). A few
    // region ids serve in two or three countries' tables; they show one of those countries.
    std::map<int, std::set<int>> countries_of;
    for (const auto& table : model::tables::region_key_tables()) {
        for (const auto& key : table.keys) countries_of[key.flag].insert(table.country);
        for (const auto& key : table.fallback) countries_of[key.flag].insert(table.country);
    }
    for (const auto& [id, countries] : countries_of) {
        const int country = flag_country(id);
        EXPECT_TRUE(countries.count(country)) << id;
        // Ids with an ISO2 code of their own may keep their own picture, so only the others are
        // compared with their country's.
        if (!model::country_flag_iso2(id).empty()) continue;
        RgbPicture own, theirs;
        ASSERT_TRUE(flag_picture(id, own));
        ASSERT_TRUE(flag_picture(country, theirs));
        EXPECT_EQ(own.pixels, theirs.pixels) << id;
    }

    // Every pixel of these five pictures must hold the one value 0x000000FF.
    for (int red : {224, 225, 257, 289, 376}) {
        RgbPicture p;
        ASSERT_TRUE(flag_picture(red, p)) << red;
        for (auto c : p.pixels) ASSERT_EQ(c, 0x000000FFu) << red;
    }
    // Ids 347 and 461 must give identical pixels.
    RgbPicture myanmar, myanmar_table;
    ASSERT_TRUE(flag_picture(347, myanmar));
    ASSERT_TRUE(flag_picture(461, myanmar_table));
    EXPECT_EQ(myanmar.pixels, myanmar_table.pixels);

    // Negative, zero and out-of-range ids must fail, leave the picture empty and map to country 0.
    for (int unknown : {0, 1, 206, 9999, -5, 70000}) {
        RgbPicture p;
        EXPECT_FALSE(flag_picture(unknown, p)) << unknown;
        EXPECT_TRUE(p.pixels.empty());
        EXPECT_EQ(flag_country(unknown), 0);
    }
}
