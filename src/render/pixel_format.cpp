/*
 * Writes single pixels in the fill buffers' formats and reverses the row order of 4-byte-padded
 * pictures, for turning them between bottom-up and top-down.
 */
#include "render/pixel_format.h"

#include <algorithm>

namespace quorvel::render {

void put_pixel(std::uint8_t* dst, int bits_per_pixel, ColorRef c, const Palette& palette) {
    switch (bits_per_pixel) {
        case 8: dst[0] = palette.nearest_index(c); break;
        case 16: {
            const std::uint16_t p = pixel16(c);
            dst[0] = static_cast<std::uint8_t>(p);
            dst[1] = static_cast<std::uint8_t>(p >> 8);
            break;
        }
        case 24:
        case 32:
            dst[0] = static_cast<std::uint8_t>(platform::blue_of(c));
            dst[1] = static_cast<std::uint8_t>(platform::green_of(c));
            dst[2] = static_cast<std::uint8_t>(platform::red_of(c));
            // The fourth byte is the colour's top byte, kept only at 32 bits.
            if (bits_per_pixel == 32) dst[3] = static_cast<std::uint8_t>(c >> 24);
            break;
        default: break;
    }
}

void flip_rows(void* pixels, std::size_t row_bytes, std::size_t row_count) {
    // Rounds up to a multiple of 4: 6 row bytes give a stride of 8.
    const std::size_t stride = (row_bytes + 3) & ~std::size_t(3);
    auto* bytes = static_cast<std::uint8_t*>(pixels);
    // Only the outer pairs swap, so with 5 rows 0↔4 and 1↔3 swap and row 2 stays put.
    for (std::size_t i = 0; i < row_count / 2; ++i)
        std::swap_ranges(bytes + i * stride, bytes + (i + 1) * stride, bytes + (row_count - 1 - i) * stride);
}

}  // namespace quorvel::render
