#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

using namespace quorvel::platform;

TEST(Bitmap, RowsArePaddedToTwoBytesAndOddSizesAreRefused) {
    struct Case {
        int width, height, bpp, row_bytes;
        bool valid;
    };
    const Case cases[] = {
        {3, 2, 24, 10, true}, {5, 1, 8, 6, true},    {17, 1, 1, 4, true},  {3, 1, 32, 12, true},
        {0, 5, 32, 0, false}, {5, -1, 32, 0, false}, {4, 4, 12, 0, false}, {1 << 20, 1 << 20, 32, 0, false},
    };
    for (const Case& c : cases) {
        Bitmap b(c.width, c.height, c.bpp);
        EXPECT_EQ(b.valid(), c.valid) << c.width << "x" << c.height << "x" << c.bpp;
        if (c.valid) {
            EXPECT_EQ(b.row_bytes(), c.row_bytes) << c.width << "x" << c.bpp;
        }
    }
}

// A new bitmap is black, small or large (a large one is cleared by the system and brought in by
// every core, huge page by huge page, from a start that is not on a page boundary and up to an
// end that is not either), also where the memory of a painted bitmap just freed is given again;
// a moved bitmap keeps its bytes and leaves its source empty.
TEST(Bitmap, StartsBlackAtEverySizeAndMovesItsBytes) {
    struct Case {
        int width, height, bpp;
    };
    const Case cases[] = {{3, 1, 32}, {2048, 1100, 32}, {20000, 4000, 1}, {3001, 3000, 32}, {4099, 1, 24}};
    auto all_zero = [](const Bitmap& b) {
        return std::all_of(b.bits(), b.bits() + b.size_bytes(), [](std::uint8_t v) { return v == 0; });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        {
            Bitmap painted(c.width, c.height, c.bpp);
            ASSERT_TRUE(painted.valid());
            EXPECT_EQ(painted.size_bytes(), std::size_t(painted.row_bytes()) * c.height);
            EXPECT_TRUE(all_zero(painted));
            std::memset(painted.bits(), 0xFF, painted.size_bytes());
        }
        Bitmap fresh(c.width, c.height, c.bpp);
        EXPECT_TRUE(all_zero(fresh));
        fresh.bits()[fresh.size_bytes() - 1] = 7;
        const Bitmap moved(std::move(fresh));
        EXPECT_FALSE(fresh.valid());
        EXPECT_EQ(fresh.size_bytes(), 0u);
        ASSERT_TRUE(moved.valid());
        EXPECT_EQ(moved.bits()[moved.size_bytes() - 1], 7);
    }
}

TEST(Bitmap, AssignRowsPadsOddTwentyFourBitRowsWithZero) {
    Bitmap b(3, 2, 24);
    std::vector<std::uint8_t> rows(18, 0xAB);  // unpadded rows of 9 bytes
    rows[9] = 0x10;                            // blue of the second row's first pixel
    b.assign_rows(rows.data(), 9);
    const std::uint8_t* bits = b.bits();
    EXPECT_EQ(bits[9], 0) << "padding byte of row 0";
    EXPECT_EQ(bits[10], 0x10);
    EXPECT_EQ(b.pixel(0, 1), rgb(0xAB, 0xAB, 0x10));
    EXPECT_EQ(b.pixel(3, 0), 0u) << "outside";
}

TEST(DibReader, ReadsEachDepthWithRowsFromTheTop) {
    // Two rows of one pixel; bottom-up, so the first stored row is the picture's bottom row.
    struct Case {
        int bpp;
        std::uint32_t compression;
        std::vector<std::uint32_t> masks;
        std::vector<std::uint8_t> bits;  // stored row 0, then row 1 (4-byte rows)
        ColorRef top, bottom;
    };
    const Case cases[] = {
        {32, BI_RGB, {}, {1, 2, 3, 0xFF, 4, 5, 6, 0}, rgb(6, 5, 4), rgb(3, 2, 1)},
        {24, BI_RGB, {}, {1, 2, 3, 0, 4, 5, 6, 0}, rgb(6, 5, 4), rgb(3, 2, 1)},
        {16, BI_RGB, {}, {0xFF, 0x7F, 0, 0, 0x1F, 0, 0, 0}, rgb(0, 0, 255), rgb(255, 255, 255)},
        {16,
         BI_BITFIELDS,
         {0xF800, 0x07E0, 0x001F},
         {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0},
         rgb(0, 255, 0),
         rgb(255, 0, 0)},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> info(40 + 12, 0);
        DibHeader header;
        header.width = 1;
        header.height = 2;
        header.bit_count = static_cast<std::uint16_t>(c.bpp);
        header.compression = c.compression;
        std::memcpy(info.data(), &header, 40);
        if (!c.masks.empty()) std::memcpy(info.data() + 40, c.masks.data(), 12);
        const auto* h = reinterpret_cast<const DibHeader*>(info.data());
        DibReader dib(h, c.bits.data());
        ASSERT_TRUE(dib.valid()) << c.bpp;
        EXPECT_EQ(dib.pixel(0, 0), c.top) << c.bpp << " " << c.compression;
        EXPECT_EQ(dib.pixel(0, 1), c.bottom) << c.bpp << " " << c.compression;
        EXPECT_EQ(dib_bits_offset(*h), c.compression == BI_BITFIELDS ? 52u : 40u);
    }
}

TEST(DibReader, RefusesWhatItCannotDraw) {
    const std::uint8_t bits[4] = {};
    DibHeader h;
    h.width = 1;
    h.height = 1;
    h.bit_count = 8;
    EXPECT_FALSE(DibReader(&h, bits).valid()) << "palette depth";
    h.bit_count = 24;
    h.compression = BI_BITFIELDS;
    EXPECT_FALSE(DibReader(&h, bits).valid()) << "masks on 24 bits";
    h.compression = BI_RGB;
    h.height = 0;
    EXPECT_FALSE(DibReader(&h, bits).valid()) << "no rows";
    h.height = INT32_MIN;
    EXPECT_FALSE(DibReader(&h, bits).valid());
    h.height = 1;
    EXPECT_FALSE(DibReader(&h, nullptr).valid());
    EXPECT_TRUE(DibReader(&h, bits).valid());
    h.clr_used = 3;
    EXPECT_EQ(dib_bits_offset(h), 52u);
}
