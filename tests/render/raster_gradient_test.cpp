/*
 * Checks the gradient rasteriser cal_degrade_bpp against reference_pixel, a separate per-pixel
 * statement of six shapes and four variants, and against hand-worked band values and landmarks.
 * Buffers hold packed rows of w*bpp/8 bytes from the raster_test_util helpers, and tail_intact
 * shows nothing was written past them. Out-of-range shapes, variants, sizes and depths are
 * covered, as is equal output from one thread and many.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "raster_test_util.h"
#include "render/raster_gradient.h"

using namespace quorvel::render;
using namespace quorvel::render::test;

namespace {

// A plain per-pixel reading of the gradient rules, kept apart from the rasteriser's runs.
ColorRef reference_pixel(int shape, int variant, ColorRef c1, ColorRef c2, std::int64_t w, std::int64_t h,
                         std::int64_t x, std::int64_t y) {
    // Any shape outside 0..5 draws as shape 0, which the sweep checks with 6 and -1.
    if (shape < 0 || shape > 5) shape = 0;
    // Corner gradient: variants 1 and 3 mirror x and variants 2 and 3 mirror y, moving the start
    // corner. Pixels on or above the line y = x*h/w take the column blend over w; the rest take
    // the row blend over h.
    if (shape == 4) {
        if (variant == 1 || variant == 3) x = w - 1 - x;
        if (variant == 2 || variant == 3) y = h - 1 - y;
        if (y <= x * h / w) return gradient_blend(c1, c2, x, w);
        return gradient_blend(c1, c2, y, h);
    }
    // Frame: dx and dy are the distances to the nearest side. While dx is under w/2 and y lies
    // between f = dx*h/w and h-2-f, the colour steps by 2*dx over w; elsewhere it steps by 2*dy
    // over h. The outer ring is therefore s and the centre nears e.
    if (shape == 5) {
        const bool swapped = variant == 1 || variant == 3;
        const ColorRef s = swapped ? c1 : c2, e = swapped ? c2 : c1;
        const std::int64_t dx = std::min(x, w - 1 - x), dy = std::min(y, h - 1 - y);
        const std::int64_t f = dx * h / w;
        if (dx < w / 2 && f <= y && y <= h - 2 - f) return gradient_blend(s, e, 2 * dx, w);
        return gradient_blend(s, e, 2 * dy, h);
    }
    // Shapes 4 and 5 have returned, and there an unknown variant such as 9 matches none of the
    // tests. Here it becomes 0; variants 1 and 3 swap the colours, and 2 and 3 are symmetric.
    if (variant < 0 || variant > 3) variant = 0;
    const ColorRef s = (variant == 0 || variant == 2) ? c1 : c2;
    const ColorRef e = (variant == 0 || variant == 2) ? c2 : c1;
    const bool symmetric = variant >= 2;
    if (shape == 3) x = w - 1 - x;
    // Shape 0 steps with y, shape 1 with x, and shapes 2 and 3 with x + y over n = w + h.
    switch (shape) {
        case 0: return gradient_blend(s, e, symmetric ? 2 * std::min(y, h - 1 - y) : y, h);
        case 1: return gradient_blend(s, e, symmetric ? 2 * std::min(x, w - 1 - x) : x, w);
        default: {
            const std::int64_t n = w + h;
            if (!symmetric) return gradient_blend(s, e, x + y, n);
            // Above the line from (0, h) to (w, 0) the step counts from the top-left corner, below
            // it from the bottom-right. Each step is doubled and capped at n, so both corners take
            // s.
            if (y < (w - x) * h / w) return gradient_blend(s, e, std::min(2 * (x + y), n), n);
            return gradient_blend(s, e, std::min(2 * ((w - 1 - x) + (h - 1 - y)), n), n);
        }
    }
}

// Returns the whole buffer, so callers can check its tail as well as the pixels.
std::vector<std::uint8_t> rasterise(int bpp, int shape, int variant, ColorRef c1, ColorRef c2, int w, int h) {
    auto buf = make_buffer(w, h, bpp);
    cal_degrade_bpp(bpp, shape, variant, c1, c2, w, h, buf.data());
    return buf;
}

// Channel values of the rows of a one-column gradient at 24 bits (the red byte).
std::vector<int> row_values(int shape, int variant, ColorRef c1, ColorRef c2, int h) {
    const auto buf = rasterise(24, shape, variant, c1, c2, 1, h);
    std::vector<int> out;
    for (int y = 0; y < h; ++y) out.push_back(buf[y * 3 + 2]);
    return out;
}

}  // namespace

// From black to white each channel is 255*k/n, so h = 4 gives 0, 63, 127, 191. Symmetric rows use
// k = 2*min(y, h-1-y): at h = 5 that is 0, 2, 4, 2, 0, giving 0, 102, 204, 102, 0.
TEST(GradientRaster, HorizontalBandValues) {
    const ColorRef black = 0, white = 0x00FFFFFF;
    struct Case {
        int variant;
        ColorRef c1, c2;
        int h;
        std::vector<int> rows;
    } cases[] = {
        {0, black, white, 4, {0, 63, 127, 191}},
        {1, white, black, 4, {0, 63, 127, 191}},  // variant 1 is variant 0 with the colours exchanged
        {2, black, white, 4, {0, 127, 127, 0}},
        {2, black, white, 5, {0, 102, 204, 102, 0}},  // middle row: k = 4, n = 5
        {3, white, black, 5, {0, 102, 204, 102, 0}},
        {7, black, white, 4, {0, 63, 127, 191}},  // unknown variants draw as variant 0
        {-1, black, white, 4, {0, 63, 127, 191}},
    };
    for (const auto& c : cases) EXPECT_EQ(row_values(0, c.variant, c.c1, c.c2, c.h), c.rows) << c.variant << " h " << c.h;
}

TEST(GradientRaster, CornerAndFrameLandmarks) {
    const ColorRef c1 = 0x00000000, c2 = 0x00FFFFFF;
    // Shape 4, w = h = 8: (3, 1) takes the column colour k = 3 and (1, 3) the row colour k = 3.
    auto buf = rasterise(32, 4, 0, c1, 0x000000FF, 8, 8);
    EXPECT_EQ(pixel_at(buf, 8, 32, 3, 1), encoded(gradient_blend(c1, 0x000000FF, 3, 8), 32));
    EXPECT_EQ(pixel_at(buf, 8, 32, 1, 3), encoded(gradient_blend(c1, 0x000000FF, 3, 8), 32));
    // Shape 4 at 12 x 6: where the column rule holds the colour follows x, below it y.
    buf = rasterise(24, 4, 0, c1, c2, 12, 6);
    // Integer division: 255*6/12 = 127 is the column value at x = 6 of 12, and 255*3/6 = 127 the
    // row value at y = 3 of 6.
    EXPECT_EQ(pixel_at(buf, 12, 24, 6, 3)[0], 255 * 6 / 12);  // 3 <= 6*6/12
    EXPECT_EQ(pixel_at(buf, 12, 24, 5, 3)[0], 255 * 3 / 6);   // 3 > 5*6/12 = 2
    // Shape 4 variants move the start colour to each corner.
    const std::pair<int, int> corners[] = {{0, 0}, {11, 0}, {0, 5}, {11, 5}};
    for (int v = 0; v < 4; ++v) {
        buf = rasterise(24, 4, v, c1, c2, 12, 6);
        // In variant v the listed corner has k = 0 under both rules, so it is c1, black.
        EXPECT_EQ(pixel_at(buf, 12, 24, corners[v].first, corners[v].second)[0], 0) << v;
    }
    // Shape 5, variant 0, square: the outer frame is C2 exactly and the centre nears C1.
    for (auto [w, h] : {std::pair{9, 9}, {10, 10}, {31, 31}}) {
        buf = rasterise(24, 5, 0, c1, c2, w, h);
        for (int x = 0; x < w; ++x) {
            EXPECT_EQ(pixel_at(buf, w, 24, x, 0)[1], 255);
            EXPECT_EQ(pixel_at(buf, w, 24, x, h - 1)[1], 255);
        }
        for (int y = 0; y < h; ++y) {
            EXPECT_EQ(pixel_at(buf, w, 24, 0, y)[1], 255);
            EXPECT_EQ(pixel_at(buf, w, 24, w - 1, y)[1], 255);
        }
        // At the centre k nears the full span, so green falls near 0; the bound of 64 allows for
        // odd and even sizes.
        EXPECT_LT(pixel_at(buf, w, 24, w / 2, h / 2)[1], 64) << w << "x" << h;
    }
}

TEST(GradientRaster, EmptySizesAndUnknownDepthsWriteNothing) {
    // Depths 4 and 0, shape 6, and empty or negative sizes must leave the 32-bit 4 by 4 buffer
    // exactly as make_buffer made it.
    for (int bpp : {8, 16, 24, 32, 4, 0})
        for (int shape = 0; shape < 7; ++shape)
            for (auto [w, h] : {std::pair{0, 7}, {7, 0}, {0, 0}, {-2, 3}}) {
                auto buf = make_buffer(4, 4, 32);
                cal_degrade_bpp(bpp, shape, 0, 0, 0x00FFFFFF, w, h, buf.data());
                EXPECT_EQ(buf, make_buffer(4, 4, 32)) << bpp << " " << shape;
            }
    auto buf = make_buffer(5, 5, 32);
    // Depth 15 at a real size also writes nothing.
    cal_degrade_bpp(15, 2, 0, 0, 0x00FFFFFF, 5, 5, buf.data());
    EXPECT_EQ(buf, make_buffer(5, 5, 32));
}

TEST(GradientRaster, SixteenBitsNeverSetBitFive) {
    for (int shape = 0; shape < 6; ++shape) {
        const auto buf = rasterise(16, shape, 2, 0x00000000, 0x00FFFFFF, 37, 23);
        // Only the low byte of each word is checked: bit 5 sits between blue at 0..4 and green at
        // 6..10 and must stay clear for every shape.
        for (std::size_t i = 0; i < 37 * 23 * 2; i += 2) ASSERT_EQ(buf[i] & 0x20, 0) << shape;
    }
}

TEST(GradientRaster, FourthByteBlendsAtThirtyTwoBits) {
    const auto buf = rasterise(32, 0, 0, 0x00000000, 0xFF000000, 1, 4);
    // Rows 0, 1 and 3 start at bytes 0, 4 and 12, so their fourth bytes are at 3, 7 and 15. The
    // fourth byte steps 255*y/4 like a colour channel: 0, 63, 191.
    EXPECT_EQ(buf[3], 0);
    EXPECT_EQ(buf[7], 63);
    EXPECT_EQ(buf[15], 191);
}

TEST(GradientRaster, AgreesWithThePerPixelRulesEverywhere) {
    // Every shape (and two outside 0..5, drawn as 0), every variant (and one outside 0..3), all
    // sizes 0 to 40, every depth: byte for byte, and nothing written past the pixels.
    const ColorRef c1 = 0x10F01E05, c2 = 0x8003E0FA;  // channels that rise and fall, a fourth byte
    // Memoises nearest_index per colour for 8 bits, since many pixels of the sweep share a colour.
    std::unordered_map<ColorRef, std::uint8_t> index_of;
    const Palette& palette = fixed_palette();
    for (int bpp : kDepths) {
        for (int shape : {0, 1, 2, 3, 4, 5, 6, -1}) {
            for (int variant : {0, 1, 2, 3, 9}) {
                for (int w = 0; w <= 40; ++w) {
                    for (int h = 0; h <= 40; ++h) {
                        const auto buf = rasterise(bpp, shape, variant, c1, c2, w, h);
                        // The tail is checked before the pixels, so it is checked for zero sizes
                        // too.
                        ASSERT_TRUE(tail_intact(buf));
                        const int size = bpp / 8;
                        for (int y = 0; y < h; ++y) {
                            for (int x = 0; x < w; ++x) {
                                const ColorRef c = reference_pixel(shape, variant, c1, c2, w, h, x, y);
                                std::uint8_t want[4] = {};
                                if (bpp == 8) {
                                    auto it = index_of.find(c);
                                    if (it == index_of.end()) it = index_of.emplace(c, palette.nearest_index(c)).first;
                                    want[0] = it->second;
                                } else {
                                    put_pixel(want, bpp, c, palette);
                                }
                                // Pixels are packed with no row padding, and the first mismatch
                                // ends the test with its coordinates.
                                const std::uint8_t* got = buf.data() + (y * w + x) * size;
                                if (std::equal(want, want + size, got)) continue;
                                FAIL() << "bpp " << bpp << " shape " << shape << " variant " << variant << " size " << w
                                       << "x" << h << " at " << x << "," << y;
                            }
                        }
                    }
                }
            }
        }
    }
}

TEST(GradientRaster, SameResultWithOneThreadAndMany) {
    const int w = 401, h = 203;  // above the size that runs on one thread
    for (int bpp : kDepths)
        for (int shape = 0; shape < 6; ++shape)
            for (int variant = 0; variant < 4; ++variant) {
                auto fill = [&](std::uint8_t* b) { cal_degrade_bpp(bpp, shape, variant, 0x00102030, 0x00F0E0D0, w, h, b); };
                const std::size_t bytes = static_cast<std::size_t>(w) * h * (bpp / 8);
                // Buffers from runs with one thread and with five must match byte for byte.
                ASSERT_EQ(run_threads(1, fill, bytes), run_threads(5, fill, bytes)) << bpp << " " << shape << " " << variant;
            }
}
