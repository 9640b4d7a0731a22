/*
 * Checks the plain-colour fill cal_plein_bpp and the 8 by 8 tiled pattern fill cal_motif_bpp at
 * each depth. It covers exact pixel bytes and tile bit order, out-of-range patterns, and empty
 * sizes or unknown depths that leave the buffer untouched. It also covers the 8-bit forms that
 * take an explicit Palette and equal output from one thread and from many.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "raster_test_util.h"
#include "render/raster_pattern.h"
#include "render/raster_plain.h"
#include "render/tables/pattern_tiles.h"

using namespace quorvel::render;
using namespace quorvel::render::test;

// The 16-bit word takes the top five bits of each channel: red at bits 11..15, green at 6..10 and
// blue at 0..4, stored low byte first. For grey 0x80 each field is 16, so the word is 0x8000 +
// 0x400 + 0x10 = 0x8410.
TEST(PlainRaster, WritesTheColourEverywhereAtEachDepth) {
    struct Case {
        int bpp;
        ColorRef colour;
        std::vector<std::uint8_t> pixel;
    } cases[] = {
        {16, 0x80808080, {0x10, 0x84}},  // the grey fallback: word 0x8410
        {24, 0x80808080, {0x80, 0x80, 0x80}},
        {32, 0x80808080, {0x80, 0x80, 0x80, 0x80}},  // the fourth byte is kept
        {16, 0x000000FF, {0x00, 0xF8}},             // red: word 0xF800
        {24, 0x000000FF, {0x00, 0x00, 0xFF}},
        {32, 0x00123456, {0x12, 0x34, 0x56, 0x00}},
        {16, 0x00FFFFFF, {0xDF, 0xFF}},  // bit 5 stays 0
        {8, 0x00FFFFFF, {15}},           // white of the fixed palette
        {8, 0x00010203, {0}},            // nearly black
    };
    for (const auto& c : cases) {
        for (auto [w, h] : {std::pair{1, 1}, {7, 3}, {33, 5}}) {
            auto buf = make_buffer(w, h, c.bpp);
            cal_plein_bpp(c.bpp, c.colour, w, h, buf.data());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(pixel_at(buf, w, c.bpp, x, y), c.pixel) << c.bpp << " " << x << "," << y;
            EXPECT_TRUE(tail_intact(buf));
        }
    }
}

TEST(PlainRaster, EmptySizesAndUnknownDepthsWriteNothing) {
    for (int bpp : {8, 16, 24, 32, 1, 4, 15}) {
        for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {0, 0}, {-3, 4}}) {
            auto buf = make_buffer(2, 2, 32);
            cal_plein_bpp(bpp, 0x00FFFFFF, w, h, buf.data());
            EXPECT_EQ(buf, make_buffer(2, 2, 32)) << bpp << " " << w << "x" << h;
        }
        // Depths 1, 4 and 15 are not whole bytes and write nothing even at a real size.
        if (bpp % 8 != 0) {
            auto buf = make_buffer(4, 4, 32);
            cal_plein_bpp(bpp, 0x00FFFFFF, 4, 4, buf.data());
            EXPECT_EQ(buf, make_buffer(4, 4, 32)) << bpp;
        }
    }
}

// Every entry but 77 is white, so the nearest match for 0x00112233 can only be 77.
TEST(PlainRaster, EightBitsUseTheGivenPalette) {
    Palette palette;
    palette.entries.fill(0x00FFFFFF);
    palette.entries[77] = 0x00102030;
    auto buf = make_buffer(5, 3, 8);
    cal_plein_8(0x00112233, 5, 3, buf.data(), palette);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(buf[i], 77);
}

TEST(PatternRaster, EveryTileAtEveryDepth) {
    const ColorRef bg = 0x00204060, fg = 0x00E0C0A0;
    for (int bpp : kDepths) {
        const auto bg_px = encoded(bg, bpp), fg_px = encoded(fg, bpp);
        for (int motif = 0; motif < kPatternCount; ++motif) {
            const int w = 24, h = 16;
            auto buf = make_buffer(w, h, bpp);
            cal_motif_bpp(bpp, motif, bg, fg, w, h, buf.data());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Tile row y % 8 is a byte whose most significant bit is the leftmost pixel; a
                    // set bit draws fg.
                    const bool on = (kPatternTiles[motif][y % 8] >> (7 - x % 8)) & 1;
                    ASSERT_EQ(pixel_at(buf, w, bpp, x, y), on ? fg_px : bg_px)
                        << "bpp " << bpp << " motif " << motif << " at " << x << "," << y;
                }
            EXPECT_TRUE(tail_intact(buf));
        }
    }
}

TEST(PatternRaster, TilesMatchTheirPictures) {
    // A few tiles drawn out, so that a wrong bit order or a transposed table shows.
    struct Case {
        int motif;
        const char* rows[8];
    } cases[] = {
        {0, {"########", "#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "#......."}},
        {19, {"#..#....", ".##.....", "..#.....", "...#....", "....#...", ".....#..", ".....##.", "....#..#"}},
        {22, {"#####...", "#...#...", "#...#...", "#...#...", "#...####", "#...#...", "#...#...", "#...#..."}},
        {35, {".###.###", "#...#...", "#...####", "#...####", ".###.###", "#...#...", "#####...", "#####..."}},
    };
    for (const auto& c : cases) {
        auto buf = make_buffer(8, 8, 24);
        // White background and black foreground: '#' marks a set tile bit.
        cal_motif_24(c.motif, 0x00FFFFFF, 0x00000000, 8, 8, buf.data());
        for (int y = 0; y < 8; ++y) {
            std::string row;
            for (int x = 0; x < 8; ++x) row += buf[(y * 8 + x) * 3] == 0 ? '#' : '.';
            EXPECT_EQ(row, c.rows[y]) << "motif " << c.motif << " row " << y;
        }
    }
}

TEST(PatternRaster, OutOfRangePatternPaintsTheBackgroundOnly) {
    // 40, 255, -1 and the lowest int all give the background only.
    for (int bpp : kDepths)
        for (int motif : {40, 255, -1, -2147483647 - 1}) {
            auto buf = make_buffer(16, 8, bpp);
            cal_motif_bpp(bpp, motif, 0x00336699, 0x00FFFFFF, 16, 8, buf.data());
            for (int i = 0; i < 16 * 8; ++i) ASSERT_EQ(pixel_at(buf, 16, bpp, i % 16, i / 16), encoded(0x00336699, bpp));
            EXPECT_TRUE(tail_intact(buf));
        }
}

TEST(PatternRaster, EmptySizesUnknownDepthsAndRaggedSizes) {
    for (int bpp : {8, 16, 24, 32, 12}) {
        for (auto [w, h] : {std::pair{0, 8}, {8, 0}, {-8, 8}}) {
            auto buf = make_buffer(8, 8, 32);
            cal_motif_bpp(bpp, 13, 0, 0x00FFFFFF, w, h, buf.data());
            EXPECT_EQ(buf, make_buffer(8, 8, 32));
        }
    }
    // A size that is not a multiple of 8 stays inside the buffer and keeps the tile phase.
    auto buf = make_buffer(13, 5, 32);
    // Motif 13 sets the bits where x + y is even, so at 13 by 5 the checks follow the phase
    // through the partial tile at x = 8..12.
    cal_motif_32(13, 0, 0x00FFFFFF, 13, 5, buf.data());
    EXPECT_TRUE(tail_intact(buf));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x) EXPECT_EQ(pixel_at(buf, 13, 32, x, y)[0], ((x + y) % 2 == 0) ? 0xFF : 0x00);
}

TEST(PatternRaster, EightBitsUseTheGivenPalette) {
    Palette palette;
    palette.entries.fill(0x00808080);
    palette.entries[3] = 0x00000000;
    palette.entries[200] = 0x00FFFFFF;
    auto buf = make_buffer(8, 8, 8);
    // Motif 2 sets only its top row: fg 0x00FEFEFE maps to white at 200, bg 0x00010101 to black at
    // 3.
    cal_motif_8(2, 0x00010101, 0x00FEFEFE, 8, 8, buf.data(), palette);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(buf[x], 200);
    for (int i = 8; i < 64; ++i) EXPECT_EQ(buf[i], 3);
}

TEST(PlainAndPatternRaster, SameResultWithOneThreadAndMany) {
    const int w = 1100, h = 61;  // above the one-thread size, several blocks, odd row count
    for (int bpp : kDepths) {
        const std::size_t bytes = static_cast<std::size_t>(w) * h * (bpp / 8);
        auto plain = [&](std::uint8_t* b) { cal_plein_bpp(bpp, 0x00ABCDEF, w, h, b); };
        EXPECT_EQ(run_threads(1, plain, bytes), run_threads(7, plain, bytes));
        auto pattern = [&](std::uint8_t* b) { cal_motif_bpp(bpp, 34, 0x00ABCDEF, 0x00123456, 1024, 72, b); };
        // The pattern fills 1024 by 72 inside 1024*72*4 bytes, enough at every depth.
        EXPECT_EQ(run_threads(1, pattern, 1024 * 72 * 4), run_threads(7, pattern, 1024 * 72 * 4));
    }
}
