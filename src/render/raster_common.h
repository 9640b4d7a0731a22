#pragma once
// Shared pieces of the fill rasterisers: one pixel encoded once, and fast runs of it.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "render/pixel_format.h"

namespace quorvel::render::detail {

/// Buffers smaller than this many pixels are filled on the calling thread: waking the thread
/// team costs more than the work.
inline constexpr std::int64_t kParallelPixels = std::int64_t(1) << 16;

/// One encoded pixel: its bytes in the buffer's format, `size` of them (1 to 4).
struct PixelValue {
    std::uint8_t bytes[4] = {};
    int size = 0;
};

/// Encodes `c` for `bits_per_pixel` (8, 16, 24 or 32); 8 bits look up `palette`.
inline PixelValue encode(ColorRef c, int bits_per_pixel, const Palette& palette) {
    PixelValue v;
    v.size = bits_per_pixel / 8;
    put_pixel(v.bytes, bits_per_pixel, c, palette);
    return v;
}

/// Writes `count` copies of `v` from `dst` on. The first copy is written once and the run is
/// doubled with memcpy, which keeps the 24-bit case as fast as the others.
inline void fill_run(std::uint8_t* dst, std::size_t count, const PixelValue& v) {
    if (count == 0) return;
    const std::size_t size = static_cast<std::size_t>(v.size);
    if (size == 1) {
        std::memset(dst, v.bytes[0], count);
        return;
    }
    std::memcpy(dst, v.bytes, size);
    const std::size_t total = count * size;
    std::size_t done = size;
    while (done < total) {
        const std::size_t step = done < total - done ? done : total - done;
        std::memcpy(dst + done, dst, step);
        done += step;
    }
}

}  // namespace quorvel::render::detail
