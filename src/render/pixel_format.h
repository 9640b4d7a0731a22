#pragma once
// The raw pixel buffers that the fill rasterisers write and the fill bitmaps are made from.
// Rows run top to bottom, pixels left to right, rows unpadded. A device bitmap made from such a
// buffer (platform::Bitmap::assign_rows) pads odd-width 8- and 24-bit rows with one zero byte.
//   8 bits:  one index into the 256-colour palette (Palette::nearest_index)
//   16 bits: (R >> 3) << 11 | (G >> 3) << 6 | (B >> 3), one little-endian word; bit 5 is always 0
//   24 bits: bytes B, G, R
//   32 bits: bytes B, G, R and the fourth byte of the colour (0 for ordinary colours)
#include <cstddef>
#include <cstdint>

#include "platform/bitmap.h"
#include "render/palette.h"

namespace quorvel::render {

using platform::ColorRef;

/// The 16-bit pixel of a colour (white gives 0xFFDF).
inline constexpr std::uint16_t pixel16(ColorRef c) {
    return static_cast<std::uint16_t>((platform::red_of(c) >> 3) << 11 | (platform::green_of(c) >> 3) << 6 |
                                      (platform::blue_of(c) >> 3));
}

/// Writes one pixel of `c` at `dst` in the format of `bits_per_pixel` (8, 16, 24 or 32); 8 bits
/// take the nearest entry of `palette`. Other depths write nothing.
void put_pixel(std::uint8_t* dst, int bits_per_pixel, ColorRef c, const Palette& palette);

/// Bytes of one unpadded row.
inline constexpr std::size_t row_bytes(int width, int bits_per_pixel) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(bits_per_pixel / 8);
}

/// Reverses the order of `row_count` rows in place; the stride is `row_bytes` rounded up to a
/// multiple of 4. Used to turn bottom-up pictures top-down and back.
void flip_rows(void* pixels, std::size_t row_bytes, std::size_t row_count);

}  // namespace quorvel::render
