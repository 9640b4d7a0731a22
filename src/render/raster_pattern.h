#pragma once
// Pattern rasterisers: a background colour with one of the 8 x 8 two-colour tiles repeated over
// it in a foreground colour, from the top-left corner. Buffer as for the plain rasterisers
// (width x height pixels, rows top to bottom, unpadded; the caller owns it); buffer column x
// shows tile column x mod 8 and row y tile row y mod 8. Callers pass multiples of 8; other
// sizes are clipped to the buffer. A pattern number outside 0..39 (negative ones included)
// paints the background only. Width or height below 1 writes nothing.
#include <cstdint>

#include "render/palette.h"
#include "render/pixel_format.h"

namespace quorvel::render {

void cal_motif_8(int motif, ColorRef background, ColorRef foreground, int width, int height, std::uint8_t* buffer,
                 const Palette& palette = fixed_palette());
void cal_motif_16(int motif, ColorRef background, ColorRef foreground, int width, int height, std::uint8_t* buffer);
void cal_motif_24(int motif, ColorRef background, ColorRef foreground, int width, int height, std::uint8_t* buffer);
void cal_motif_32(int motif, ColorRef background, ColorRef foreground, int width, int height, std::uint8_t* buffer);

/// The rasteriser of `bpp` (8, 16, 24, 32); any other depth writes nothing.
void cal_motif_bpp(int bpp, int motif, ColorRef background, ColorRef foreground, int width, int height,
                   std::uint8_t* buffer, const Palette& palette = fixed_palette());

}  // namespace quorvel::render
