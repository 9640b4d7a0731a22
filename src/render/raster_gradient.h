#pragma once
// Gradient rasterisers: two-colour gradients in six shapes with four variants each.
// Buffer as for the plain rasterisers: width x height pixels, rows top to bottom, unpadded, in
// the formats of render/pixel_format.h; the caller owns it. Width or height below 1 writes
// nothing.
//
// Every pixel is Blend(S, E, k, n): each of the four colour bytes is (k*E + (n-k)*S) / n.
//   shape 0  k = y (full) or 2*min(y, h-1-y) (symmetric), n = h
//   shape 1  the same over x and w
//   shape 2  k = x + y (full), n = w + h; symmetric: min(2(x+y), w+h) when
//            y < floor((w-x)*h/w), else min(2((w-1-x)+(h-1-y)), w+h)
//   shape 3  shape 2 mirrored left-right
//   shape 4  k = x, n = w when y <= floor(x*h/w), else k = y, n = h; variant 1 mirrors
//            left-right, 2 top-bottom, 3 both
//   shape 5  with dx = min(x, w-1-x), dy = min(y, h-1-y): k = 2dx, n = w when dx < floor(w/2)
//            and floor(dx*h/w) <= y <= h-2-floor(dx*h/w), else k = 2dy, n = h
// Shapes 0 to 3: variant 0 full S = C1, E = C2; 1 full S = C2, E = C1; 2 symmetric S = C1,
// E = C2; 3 symmetric S = C2, E = C1; other variants as 0. Shape 4: S = C1, E = C2. Shape 5:
// S (edge) = C2, E (centre) = C1, except variants 1 and 3, which exchange them. A shape outside
// 0..5 is drawn as shape 0.
#include <cstdint>

#include "render/palette.h"
#include "render/pixel_format.h"

namespace quorvel::render {

/// 8 bits: palette indices of the blended colours.
void cal_degrade(int shape, int variant, ColorRef c1, ColorRef c2, int width, int height, std::uint8_t* buffer,
                 const Palette& palette = fixed_palette());
void cal_degrade_16(int shape, int variant, ColorRef c1, ColorRef c2, int width, int height, std::uint8_t* buffer);
void cal_degrade_24(int shape, int variant, ColorRef c1, ColorRef c2, int width, int height, std::uint8_t* buffer);
void cal_degrade_32(int shape, int variant, ColorRef c1, ColorRef c2, int width, int height, std::uint8_t* buffer);

/// The rasteriser of `depth` (8, 16, 24, 32); any other depth writes nothing.
void cal_degrade_bpp(int depth, int shape, int variant, ColorRef c1, ColorRef c2, int width, int height,
                     std::uint8_t* buffer, const Palette& palette = fixed_palette());

/// Blend(S, E, k, n) of the four colour bytes; n > 0, 0 <= k <= n.
inline constexpr ColorRef gradient_blend(ColorRef s, ColorRef e, std::int64_t k, std::int64_t n) {
    ColorRef out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::int64_t sb = (s >> shift) & 0xFF;
        const std::int64_t eb = (e >> shift) & 0xFF;
        out |= static_cast<ColorRef>((k * eb + (n - k) * sb) / n) << shift;
    }
    return out;
}

}  // namespace quorvel::render
