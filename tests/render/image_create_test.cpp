/*
 * Checks Image::create against the rasterisers it draws with. In mode 0 the result is a device
 * bitmap held inside the image (handle points at image.bitmap and dib stays null). In mode 1 it is
 * a packed DIB (dib set and handle null), which is made only for gradients, patterns and textures.
 * Each test rebuilds the expected pixels with put_pixel, cal_degrade_bpp, cal_motif_bpp,
 * cal_degrade_24 or texture_picture and compares them byte for byte. Failures must leave neither
 * pointer set, and apart from an unknown bitmap id they post no message.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/host.h"
#include "render/image.h"
#include "render/pixel_format.h"
#include "render/raster_gradient.h"
#include "render/raster_pattern.h"
#include "render/textures.h"

using namespace quorvel;
using namespace quorvel::render;

namespace {

// Pairs a recording host with the image built on it, so each case starts with no messages and no
// live objects.
struct Made {
    platform::RecordingHost host;
    Image image;
};

// Forwards to Image::create with a null picture name, so the picture-file kind is not reached from
// here. c1 and c2 default to two distinct colours, and shape, variant, id and pattern default to
// 0.
void make(Made& m, int mode, int bpp, int w, int h, int kind, platform::ColorRef c1 = 0x00102030,
          platform::ColorRef c2 = 0x00E0D0C0, int shape = 0, int variant = 0, int id = 0, int pattern = 0) {
    Image::create(m.image, m.host, mode, bpp, w, h, kind, c1, c2, shape, variant, nullptr, id, pattern);
}

// Unpadded rows of a device bitmap, for comparing with a rasteriser's buffer.
std::vector<std::uint8_t> unpadded(const platform::Bitmap& b) {
    // row is the packed row length that the rasterisers write, while b.row_bytes() is the device
    // bitmap's stride. Only the first row bytes of each stored row are kept, so device padding
    // never enters the comparison.
    const std::size_t row = row_bytes(b.width(), b.bits_per_pixel());
    std::vector<std::uint8_t> out;
    for (int y = 0; y < b.height(); ++y) out.insert(out.end(), b.bits() + y * b.row_bytes(), b.bits() + y * b.row_bytes() + row);
    return out;
}

}  // namespace

// Covers kinds 0, 1 and 3 (plain fill, gradient and pattern) at each drawable depth, with shape 5,
// variant 1 and pattern 26.
TEST(ImageCreate, DeviceBitmapsHoldTheRasterisersPixelsAtEachDepth) {
    for (int bpp : {8, 16, 24, 32}) {
        for (int kind : {0, 1, 3}) {
            Made m;
            make(m, 0, bpp, 13, 20, kind, 0x00102030, 0x00E0D0C0, 5, 1, 0, 26);
            ASSERT_NE(m.image.handle, nullptr) << bpp << " " << kind;
            EXPECT_EQ(m.image.handle, &m.image.bitmap);
            EXPECT_EQ(m.image.dib, nullptr);
            // For example 13 becomes 8 and 20 becomes 16; the other kinds keep the requested 13 x
            // 20.
            const int w = kind == 3 ? 8 : 13, h = kind == 3 ? 16 : 20;  // patterns round down to cells
            EXPECT_EQ(m.image.width, w);
            EXPECT_EQ(m.image.height, h);
            EXPECT_EQ(m.image.handle->width(), w);
            EXPECT_EQ(m.image.handle->bits_per_pixel(), bpp);
            std::vector<std::uint8_t> want(row_bytes(w, bpp) * h);
            if (kind == 0) {
                // A plain fill is c1 in every pixel, written through the fixed palette so that the
                // 8-bit case gets palette indices.
                for (int i = 0; i < w * h; ++i) put_pixel(want.data() + i * (bpp / 8), bpp, 0x00102030, fixed_palette());
            } else if (kind == 1) {
                cal_degrade_bpp(bpp, 5, 1, 0x00102030, 0x00E0D0C0, w, h, want.data());
            } else {
                cal_motif_bpp(bpp, 26, 0x00102030, 0x00E0D0C0, w, h, want.data());
            }
            // Compared on unpadded rows, so only the pixel bytes count.
            EXPECT_EQ(unpadded(*m.image.handle), want) << bpp << " " << kind;
            EXPECT_TRUE(m.host.messages.empty());
        }
    }
}

TEST(ImageCreate, PackedDibsOfGradientsAndPatterns) {
    // A gradient DIB 3 pixels wide: 9-byte rows stored at 12 bytes, the last 3 zero.
    Made g;
    // Mode 1 with a 32-bit display still yields a 24-bit DIB, as the next checks show.
    make(g, 1, 32, 3, 4, 1, 0, 0x00FFFFFF, 0, 0);
    ASSERT_NE(g.image.dib, nullptr);
    EXPECT_EQ(g.image.handle, nullptr);
    EXPECT_EQ(g.image.dib->bit_count, 24);
    EXPECT_EQ(g.image.dib->width, 3);
    EXPECT_EQ(g.image.dib->height, 4);  // positive: bottom-up storage
    // Each 9-byte row pads to 12, and 12 × 4 rows gives 48.
    EXPECT_EQ(g.image.dib->size_image, 48u);
    std::vector<std::uint8_t> rows(36);
    // rows holds the gradient exactly as the 24-bit rasteriser lays it out, 9 bytes per row with
    // no padding.
    cal_degrade_24(0, 0, 0, 0x00FFFFFF, 3, 4, rows.data());
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(std::memcmp(g.image.dib_bits() + y * 12, rows.data() + y * 9, 9), 0) << y;  // buffer row y is stored row y
        EXPECT_EQ(std::vector<std::uint8_t>(g.image.dib_bits() + y * 12 + 9, g.image.dib_bits() + y * 12 + 12),
                  std::vector<std::uint8_t>(3, 0));
    }
    // A pattern DIB of 13 x 20 becomes 8 x 16 at 24 bits, whatever the display depth.
    Made p;
    // Pattern 13 on a 16-bit display, with c1 black and c2 white, so a single byte tells the two
    // colours apart.
    make(p, 1, 16, 13, 20, 3, 0, 0x00FFFFFF, 0, 0, 0, 13);
    ASSERT_NE(p.image.dib, nullptr);
    EXPECT_EQ(p.image.width, 8);
    EXPECT_EQ(p.image.height, 16);
    EXPECT_EQ(p.image.dib->bit_count, 24);
    EXPECT_EQ(p.image.dib_bits()[0], 0xFF);  // tile 13 starts with a foreground pixel
    // Byte 3 is the first byte of pixel 1, which here is c1.
    EXPECT_EQ(p.image.dib_bits()[3], 0x00);
    // A plain DIB is never made.
    Made plain;
    // A plain fill in DIB mode gives neither a DIB nor a handle.
    make(plain, 1, 32, 10, 10, 0);
    EXPECT_EQ(plain.image.dib, nullptr);
    EXPECT_EQ(plain.image.handle, nullptr);
}

// The cases are kinds 6 and -1, depths 15 and 4, a zero width, a negative height, a 7 x 7 pattern
// too small for a single cell once rounded down, and mode 2.
TEST(ImageCreate, NothingForUnknownKindsDepthsAndEmptySizes) {
    struct Case {
        int mode, bpp, w, h, kind;
    } cases[] = {{0, 32, 10, 10, 6}, {0, 32, 10, 10, -1}, {0, 15, 10, 10, 0}, {0, 4, 10, 10, 1}, {0, 32, 0, 10, 0},
                 {0, 32, 10, -4, 1}, {1, 32, 7, 7, 3}, {2, 32, 10, 10, 1}};
    for (const auto& c : cases) {
        Made m;
        make(m, c.mode, c.bpp, c.w, c.h, c.kind);
        EXPECT_EQ(m.image.handle, nullptr) << c.kind << " " << c.bpp;
        EXPECT_EQ(m.image.dib, nullptr);
        // None of these refusals is reported to the user.
        EXPECT_TRUE(m.host.messages.empty());
    }
}

// Kind 2 ignores the requested 5 x 5 and takes each texture's own size.
TEST(ImageCreate, TexturesTakeTheirOwnSize) {
    for (auto [id, w, h] : {std::tuple{162, 128, 128}, {189, 135, 135}, {193, 144, 109}, {191, 125, 124}}) {
        Made m;
        make(m, 0, 32, 5, 5, 2, 0, 0, 0, 0, id);
        ASSERT_NE(m.image.handle, nullptr) << id;
        EXPECT_EQ(m.image.width, w);
        EXPECT_EQ(m.image.height, h);
        const RgbPicture picture = texture_picture(id);
        // The bottom-right pixel matches the picture's last pixel, which catches a vertical flip.
        EXPECT_EQ(m.image.handle->pixel(w - 1, h - 1), picture.pixels.back()) << id;
    }
    Made none;
    // 163 is not a texture id, so nothing is made.
    make(none, 0, 32, 5, 5, 2, 0, 0, 0, 0, 163);
    EXPECT_EQ(none.image.handle, nullptr);
}

TEST(ImageCreate, TextureDibsPadRowsAndConvertByDepth) {
    // 193 is 144 x 109, 191 is 125 x 124: rows that need padding at 24 bits.
    struct Case {
        int bpp, dib_bits;
    } cases[] = {{8, 24}, {16, 16}, {24, 24}, {32, 32}};
    for (int id : {191, 193}) {
        const RgbPicture picture = texture_picture(id);
        for (const auto& c : cases) {
            Made m;
            make(m, 1, c.bpp, 0, 0, 2, 0, 0, 0, 0, id);
            ASSERT_NE(m.image.dib, nullptr);
            EXPECT_EQ(m.image.handle, nullptr);
            EXPECT_EQ(m.image.dib->bit_count, c.dib_bits);
            // Rows pad to 4 bytes. For example, 125 pixels at 24 bits take 375 bytes, stored as
            // 376.
            const std::size_t stride = (std::size_t(picture.width) * c.dib_bits / 8 + 3) / 4 * 4;
            EXPECT_EQ(m.image.dib->size_image, stride * picture.height) << id << " " << c.bpp;
            const int x = picture.width - 1, y = picture.height - 1;
            const platform::ColorRef colour = picture.pixels[y * picture.width + x];
            const std::uint8_t* p = m.image.dib_bits() + y * stride + x * (c.dib_bits / 8);
            // At 16 bits the DIB uses 5-5-5, so green keeps 5 bits.
            if (c.bpp == 16) {
                // 5-5-5: the 5-6-5 pixel repacked.
                const unsigned want = (platform::red_of(colour) >> 3) << 10 | (platform::green_of(colour) >> 3) << 5 |
                                      platform::blue_of(colour) >> 3;
                EXPECT_EQ(unsigned(p[0] | p[1] << 8), want);
            } else if (c.bpp == 8) {
                // At 8 bits the DIB holds the fixed palette's nearest colour as 24-bit BGR rather
                // than the texture's own colour.
                const platform::ColorRef near = fixed_palette().entries[fixed_palette().nearest_index(colour)];
                EXPECT_EQ(std::vector<std::uint8_t>(p, p + 3),
                          (std::vector<std::uint8_t>{std::uint8_t(platform::blue_of(near)), std::uint8_t(platform::green_of(near)),
                                                     std::uint8_t(platform::red_of(near))}));
            } else {
                EXPECT_EQ(std::vector<std::uint8_t>(p, p + 3),
                          (std::vector<std::uint8_t>{std::uint8_t(platform::blue_of(colour)), std::uint8_t(platform::green_of(colour)),
                                                     std::uint8_t(platform::red_of(colour))}));
            }
        }
    }
}

TEST(ImageCreate, FlagsByIdInEitherMode) {
    for (int mode : {0, 1}) {
        Made m;
        // Kind 5 loads a bitmap by id. The zero size passed is replaced by the bitmap's own 16 x
        // 11, and a device bitmap is made even in mode 1.
        make(m, mode, 32, 0, 0, 5, 0, 0, 0, 0, 207);
        ASSERT_NE(m.image.handle, nullptr);
        EXPECT_EQ(m.image.dib, nullptr);
        EXPECT_EQ(m.image.width, 16);
        EXPECT_EQ(m.image.height, 11);
        // France: blue at the left, red at the right, top row first.
        const platform::ColorRef left = m.image.handle->pixel(1, 5), right = m.image.handle->pixel(14, 5);
        EXPECT_GT(platform::blue_of(left), platform::red_of(left));
        EXPECT_GT(platform::red_of(right), platform::blue_of(right));
    }
}

TEST(ImageCreate, UnknownBitmapIdIsReported) {
    // Each unknown id posts exactly one message, with the id written in decimal, and leaves no
    // handle.
    for (int id : {9999, 1, 0}) {
        Made m;
        make(m, 0, 32, 0, 0, 5, 0, 0, 0, 0, id);
        EXPECT_EQ(m.image.handle, nullptr);
        ASSERT_EQ(m.host.messages.size(), 1u);
        EXPECT_EQ(m.host.messages[0].text, u"bitmap n\u00B0 " + std::u16string(id == 9999 ? u"9999" : id == 1 ? u"1" : u"0") + u" inconnu");
        EXPECT_EQ(m.host.messages[0].caption, u"quorvel : image : create : LoadBitmap");
        EXPECT_EQ(m.host.messages[0].type, 17);
    }
}

TEST(ImageCreate, DestroyFreesBoth) {
    Made m;
    make(m, 0, 32, 8, 8, 1);
    // destroy clears handle, so the same Made can be reused for a DIB below.
    Image::destroy(m.image);
    EXPECT_EQ(m.image.handle, nullptr);
    make(m, 1, 32, 8, 8, 1);
    ASSERT_NE(m.image.dib, nullptr);
    Image::destroy(m.image);
    EXPECT_EQ(m.image.dib, nullptr);
    Image::destroy(m.image);  // twice is harmless
}
