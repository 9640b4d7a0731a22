#pragma once
// Plain rasterisers: one colour over a whole pixel buffer (plain fills of device bitmaps).
// The buffer holds width x height pixels, rows top to bottom, no row padding, in the formats of
// render/pixel_format.h; the caller owns it. Width or height below 1 writes nothing.
#include <cstdint>

#include "render/palette.h"
#include "render/pixel_format.h"

namespace quorvel::render {

/// 8 bits: the index of the palette entry nearest to `colour` everywhere.
void cal_plein_8(ColorRef colour, int width, int height, std::uint8_t* buffer,
                 const Palette& palette = fixed_palette());
/// 16 bits: the word (R >> 3) << 11 | (G >> 3) << 6 | (B >> 3) everywhere.
void cal_plein_16(ColorRef colour, int width, int height, std::uint8_t* buffer);
/// 24 bits: the bytes B, G, R everywhere.
void cal_plein_24(ColorRef colour, int width, int height, std::uint8_t* buffer);
/// 32 bits: the bytes B, G, R and the colour's fourth byte everywhere.
void cal_plein_32(ColorRef colour, int width, int height, std::uint8_t* buffer);

/// The rasteriser of `bits_per_pixel`; other depths write nothing.
void cal_plein_bpp(int bits_per_pixel, ColorRef colour, int width, int height, std::uint8_t* buffer,
                   const Palette& palette = fixed_palette());

}  // namespace quorvel::render
