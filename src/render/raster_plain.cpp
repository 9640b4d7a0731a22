/*
 * Fills a whole pixel buffer with one colour at 8, 16, 24 or 32 bits per pixel. Each entry point
 * turns the colour into one encoded pixel value with detail::encode and hands it to fill_plain.
 * The 8-bit one encodes against the palette it is given, the others against fixed_palette().
 * fill_plain cuts the buffer into fixed-size blocks of pixels and writes them, in parallel once
 * the pixel count reaches the threshold. cal_plein_bpp only dispatches on the depth.
 */
#include "render/raster_plain.h"

#include <cstddef>

#include "render/raster_common.h"

namespace quorvel::render {

namespace {

void fill_plain(const detail::PixelValue& v, int width, int height, std::uint8_t* buffer) {
    if (width < 1 || height < 1) return;
    // The product is taken in 64 bits so that a large width times height cannot overflow int.
    const std::int64_t pixels = std::int64_t(width) * height;
    // Blocks of pixel indices split statically among the threads; each writes its own block.
    constexpr std::int64_t kBlock = 1 << 14;
    // Rounded-up block count: 200 x 100 = 20000 pixels gives (20000 + 16383) / 16384 = 2 blocks.
    const std::int64_t blocks = (pixels + kBlock - 1) / kBlock;
    const std::size_t size = static_cast<std::size_t>(v.size);
#pragma omp parallel for schedule(static) if (pixels >= detail::kParallelPixels)
    for (std::int64_t b = 0; b < blocks; ++b) {
        const std::int64_t first = b * kBlock;
        // Only the last block may be short: in that example block 1 starts at 16384 and covers
        // 20000 - 16384 = 3616 pixels.
        const std::int64_t count = first + kBlock < pixels ? kBlock : pixels - first;
        // The byte offset is the first pixel index times the encoded pixel size, so the blocks of
        // different threads never overlap.
        detail::fill_run(buffer + static_cast<std::size_t>(first) * size, static_cast<std::size_t>(count), v);
    }
}

}  // namespace

void cal_plein_8(ColorRef colour, int width, int height, std::uint8_t* buffer, const Palette& palette) {
    // Returning before encoding skips the palette encoding for an empty buffer.
    if (width < 1 || height < 1) return;
    fill_plain(detail::encode(colour, 8, palette), width, height, buffer);
}

void cal_plein_16(ColorRef colour, int width, int height, std::uint8_t* buffer) {
    fill_plain(detail::encode(colour, 16, fixed_palette()), width, height, buffer);
}

void cal_plein_24(ColorRef colour, int width, int height, std::uint8_t* buffer) {
    fill_plain(detail::encode(colour, 24, fixed_palette()), width, height, buffer);
}

void cal_plein_32(ColorRef colour, int width, int height, std::uint8_t* buffer) {
    fill_plain(detail::encode(colour, 32, fixed_palette()), width, height, buffer);
}

void cal_plein_bpp(int bits_per_pixel, ColorRef colour, int width, int height, std::uint8_t* buffer,
                   const Palette& palette) {
    // Depths other than 8, 16, 24 and 32 fall to the default and write nothing.
    switch (bits_per_pixel) {
        case 8: cal_plein_8(colour, width, height, buffer, palette); break;
        case 16: cal_plein_16(colour, width, height, buffer); break;
        case 24: cal_plein_24(colour, width, height, buffer); break;
        case 32: cal_plein_32(colour, width, height, buffer); break;
        default: break;
    }
}

}  // namespace quorvel::render
