#pragma once
// The raw pixel buffers that the fill rasterisers write and the fill bitmaps are made from.
// Rows run top to bottom, pixels left to right, rows unpadded unless a function says otherwise.
//   8 bits:  one index into the 256-colour palette (Palette::nearest_index)
//   16 bits: (R >> 3) << 11 | (G >> 3) << 6 | (B >> 3), one little-endian word; bit 5 is always 0
//   24 bits: bytes B, G, R
//   32 bits: bytes B, G, R and the fourth byte of the colour (0 for ordinary colours)
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/fill_style.h"
#include "render/palette.h"

namespace quorvel::render {

using model::ColorRef;

inline constexpr std::uint8_t red_of(ColorRef c) { return static_cast<std::uint8_t>(c); }
inline constexpr std::uint8_t green_of(ColorRef c) { return static_cast<std::uint8_t>(c >> 8); }
inline constexpr std::uint8_t blue_of(ColorRef c) { return static_cast<std::uint8_t>(c >> 16); }

/// The 16-bit pixel of a colour (white gives 0xFFDF).
inline constexpr std::uint16_t pixel16(ColorRef c) {
    return static_cast<std::uint16_t>((red_of(c) >> 3) << 11 | (green_of(c) >> 3) << 6 | (blue_of(c) >> 3));
}

/// Writes one pixel of `c` at `dst` in the format of `bits_per_pixel` (8, 16, 24 or 32); 8 bits
/// take the nearest entry of `palette`. Other depths write nothing.
void put_pixel(std::uint8_t* dst, int bits_per_pixel, ColorRef c, const Palette& palette);

/// Bytes of one unpadded row.
inline constexpr std::size_t row_bytes(int width, int bits_per_pixel) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(bits_per_pixel / 8);
}

/// Row stride of a device bitmap: the row rounded up to a multiple of 2 bytes.
inline constexpr std::size_t device_row_bytes(int width, int bits_per_pixel) {
    return (row_bytes(width, bits_per_pixel) + 1) & ~std::size_t(1);
}

/// Row stride of a DIB and of the picture buffers: rounded up to a multiple of 4 bytes.
inline constexpr std::size_t dib_row_bytes(std::size_t bytes) { return (bytes + 3) & ~std::size_t(3); }

/// Lays unpadded rows out at the device-bitmap stride; odd-width 8- and 24-bit rows get one
/// zero byte of padding.
std::vector<std::uint8_t> to_device_rows(const std::uint8_t* pixels, int width, int height, int bits_per_pixel);

/// Reverses the order of `row_count` rows in place; the stride is `row_bytes` rounded up to a
/// multiple of 4. Used to turn bottom-up pictures top-down and back.
void flip_rows(void* pixels, std::size_t row_bytes, std::size_t row_count);

}  // namespace quorvel::render
