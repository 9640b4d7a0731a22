#pragma once
// Helpers shared by the rasteriser tests: buffers with a sentinel, pixel reads and the expected
// encoding of a colour at each depth.
#include <omp.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "render/palette.h"
#include "render/pixel_format.h"

namespace quorvel::render::test {

inline constexpr int kDepths[] = {8, 16, 24, 32};
inline constexpr std::uint8_t kSentinel = 0xA5;

/// A buffer of w x h pixels at `bpp` plus 16 sentinel bytes behind it, all set to kSentinel.
inline std::vector<std::uint8_t> make_buffer(int w, int h, int bpp) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * (bpp / 8) + 16, kSentinel);
}

/// The bytes of pixel (x, y) of a w-wide unpadded buffer.
inline std::vector<std::uint8_t> pixel_at(const std::vector<std::uint8_t>& buf, int w, int bpp, int x, int y) {
    const std::size_t size = bpp / 8;
    const auto* p = buf.data() + (static_cast<std::size_t>(y) * w + x) * size;
    return std::vector<std::uint8_t>(p, p + size);
}

/// The expected bytes of colour c at `bpp`.
inline std::vector<std::uint8_t> encoded(ColorRef c, int bpp, const Palette& palette = fixed_palette()) {
    std::uint8_t b[4] = {};
    put_pixel(b, bpp, c, palette);
    return std::vector<std::uint8_t>(b, b + bpp / 8);
}

/// Whether the 16 bytes behind the pixels are untouched.
inline bool tail_intact(const std::vector<std::uint8_t>& buf) {
    for (std::size_t i = buf.size() - 16; i < buf.size(); ++i)
        if (buf[i] != kSentinel) return false;
    return true;
}

/// Runs `fill` into a fresh buffer with one thread and with several; both must agree.
inline std::vector<std::uint8_t> run_threads(int threads, const std::function<void(std::uint8_t*)>& fill,
                                             std::size_t bytes) {
    std::vector<std::uint8_t> buf(bytes, kSentinel);
    const int before = omp_get_max_threads();
    omp_set_num_threads(threads);
    fill(buf.data());
    omp_set_num_threads(before);
    return buf;
}

}  // namespace quorvel::render::test
