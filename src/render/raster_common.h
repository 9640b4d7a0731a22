#pragma once
// Shared pieces of the fill rasterisers: one pixel encoded once, and fast runs of it.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

/// Copies `bytes` from `src` to `dst` (not overlapping). Long copies go around the cache with
/// streaming stores: the buffers are far larger than the cache, and skipping the read of each
/// destination line before writing it nearly halves the memory traffic.
inline void copy_out(std::uint8_t* dst, const std::uint8_t* src, std::size_t bytes) {
#if defined(__SSE2__)
    if (bytes >= 2048) {
        const std::size_t head = (16 - reinterpret_cast<std::uintptr_t>(dst) % 16) % 16;
        std::memcpy(dst, src, head);
        dst += head;
        src += head;
        bytes -= head;
        const std::size_t blocks = bytes / 16;
        auto* d = reinterpret_cast<__m128i*>(dst);
        const auto* s = reinterpret_cast<const __m128i*>(src);
        for (std::size_t i = 0; i < blocks; ++i) _mm_stream_si128(d + i, _mm_loadu_si128(s + i));
        std::memcpy(dst + blocks * 16, src + blocks * 16, bytes % 16);
        _mm_sfence();  // streaming stores are weakly ordered: finish them before anyone reads
        return;
    }
#endif
    std::memcpy(dst, src, bytes);
}

/// Extends the run of `seed` bytes at `dst` (a whole number of periods) to `total` bytes by
/// repeating it: doubling in the cache up to a few kilobytes, then streaming copies.
inline void repeat_run(std::uint8_t* dst, std::size_t seed, std::size_t total) {
    std::size_t done = seed;
    const std::size_t in_cache = std::size_t(4096) / seed * seed;
    while (done < total && done < in_cache) {
        const std::size_t step = std::min(done, total - done);
        std::memcpy(dst + done, dst, step);
        done += step;
    }
    const std::size_t chunk = done;
    while (done < total) {
        const std::size_t step = std::min(chunk, total - done);
        copy_out(dst + done, dst, step);
        done += step;
    }
}

/// Writes `count` copies of `v` from `dst` on.
inline void fill_run(std::uint8_t* dst, std::size_t count, const PixelValue& v) {
    if (count == 0) return;
    const std::size_t size = static_cast<std::size_t>(v.size);
    std::memcpy(dst, v.bytes, size);
    repeat_run(dst, size, count * size);
}

}  // namespace quorvel::render::detail
