#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "render/image.h"
#include "render/palette.h"
#include "render/pixel_format.h"

using namespace quorvel::render;

TEST(FlipRows, SwapsRowsAtAStrideRoundedToFourBytes) {
    // 3 rows of 5 bytes at stride 8: rows 0 and 2 swap, row 1 and the padding stay put.
    std::vector<std::uint8_t> buf(24);
    std::iota(buf.begin(), buf.end(), 0);
    flip_rows(buf.data(), 5, 3);
    const std::vector<std::uint8_t> expected = {16, 17, 18, 19, 20, 21, 22, 23, 8,  9,  10, 11,
                                                12, 13, 14, 15, 0,  1,  2,  3,  4,  5,  6,  7};
    EXPECT_EQ(buf, expected);

    std::vector<std::uint8_t> one = {1, 2, 3, 4};
    flip_rows(one.data(), 4, 1);
    EXPECT_EQ(one, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    std::vector<std::uint8_t> two = {1, 2, 3, 4, 5, 6, 7, 8};
    flip_rows(two.data(), 1, 2);  // 1-byte rows still step by 4
    EXPECT_EQ(two, (std::vector<std::uint8_t>{5, 6, 7, 8, 1, 2, 3, 4}));
}

TEST(PixelFormat, EncodesEachDepth) {
    struct Case {
        int bits;
        quorvel::platform::ColorRef colour;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {16, 0x00FFFFFF, {0xDF, 0xFF}},  // white is 0xFFDF: bit 5 stays 0
        {16, 0x000000FF, {0x00, 0xF8}},  // red in the top five bits
        {16, 0x0000FF00, {0xC0, 0x07}},  // green: five bits at 6..10
        {16, 0x00FF0000, {0x1F, 0x00}},  // blue in the low five bits
        {24, 0x00112233, {0x11, 0x22, 0x33}},
        {32, 0x00112233, {0x11, 0x22, 0x33, 0x00}},
        {32, 0x80112233, {0x11, 0x22, 0x33, 0x80}},  // the fourth colour byte is kept
        {8, 0x000000FF, {9}},     // bright red of the standard colours
        {8, 0x00FFFFFF, {15}},    // white: the first exact match wins over the cube's white
        {8, 0x00080808, {232}},   // the darkest grey of the ramp
        {8, 0x00010203, {0}},     // near black
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> out(c.bytes.size(), 0xEE);
        put_pixel(out.data(), c.bits, c.colour, fixed_palette());
        EXPECT_EQ(out, c.bytes) << c.bits << " bits, colour " << std::hex << c.colour;
    }
}

TEST(Palette, NearestIndexUsesTheInjectedPaletteAndPrefersTheLowestIndexOnTies) {
    Palette p;  // all black
    p.entries[10] = 0x000000F0;
    p.entries[20] = 0x000000F0;
    p.entries[30] = 0x00F00000;
    EXPECT_EQ(p.nearest_index(0x000000FF), 10);
    EXPECT_EQ(p.nearest_index(0x00FF0000), 30);
    EXPECT_EQ(p.nearest_index(0x00000010), 0);
    // Every entry of the fixed palette maps to itself or to an earlier equal entry.
    for (int i = 0; i < 256; ++i) {
        const auto c = fixed_palette().entries[i];
        EXPECT_EQ(fixed_palette().entries[fixed_palette().nearest_index(c)], c) << i;
    }
}

TEST(Image, PackedDibHeaderAndRelease) {
    Image image;
    image.dib = allocate_dib(3, 2, 24);
    ASSERT_NE(image.dib, nullptr);
    EXPECT_EQ(image.dib->size, 40u);
    EXPECT_EQ(image.dib->planes, 1);
    EXPECT_EQ(image.dib->bit_count, 24);
    EXPECT_EQ(image.dib->size_image, 24u);  // 9-byte rows stored at 12
    EXPECT_EQ(image.dib_bits(), reinterpret_cast<std::uint8_t*>(image.dib) + 40);
    EXPECT_EQ(image.dib_bits()[23], 0);
    image.bitmap = quorvel::platform::Bitmap(3, 2, 24);
    image.handle = &image.bitmap;
    image.release();
    EXPECT_FALSE(image.bitmap.valid());
    EXPECT_EQ(image.dib, nullptr);
    EXPECT_EQ(image.handle, nullptr);
    EXPECT_EQ(allocate_dib(-1, 2, 24), nullptr);
}
