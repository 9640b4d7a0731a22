#include "render/raster_gradient.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "render/raster_common.h"

namespace quorvel::render {

namespace {

using detail::PixelValue;

// The encoded pixels of Blend(S, E, k, n) for k = 0..n, so that rows become copies of runs of
// this ramp; every pixel of a gradient depends on its k and n only.
struct Ramp {
    std::vector<std::uint8_t> bytes;
    std::size_t size = 0;
    const std::uint8_t* at(std::int64_t k) const { return bytes.data() + static_cast<std::size_t>(k) * size; }
};

Ramp make_ramp(ColorRef s, ColorRef e, std::int64_t n, int bpp, const Palette& palette) {
    Ramp r;
    r.size = static_cast<std::size_t>(bpp / 8);
    r.bytes.resize(static_cast<std::size_t>(n + 1) * r.size);
#pragma omp parallel for schedule(static) if (n * 64 >= detail::kParallelPixels)
    for (std::int64_t k = 0; k <= n; ++k) put_pixel(r.bytes.data() + k * r.size, bpp, gradient_blend(s, e, k, n), palette);
    return r;
}

// A ramp read through an index map: out[j] = ramp[index(j)] for j = 0..count-1.
template <class Index>
Ramp remap(const Ramp& ramp, std::int64_t count, Index index) {
    Ramp r;
    r.size = ramp.size;
    r.bytes.resize(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)) * r.size);
    for (std::int64_t j = 0; j < count; ++j) std::memcpy(r.bytes.data() + j * r.size, ramp.at(index(j)), r.size);
    return r;
}

PixelValue value_at(const Ramp& ramp, std::int64_t k) {
    PixelValue v;
    v.size = static_cast<int>(ramp.size);
    std::memcpy(v.bytes, ramp.at(k), ramp.size);
    return v;
}

struct Frame {
    std::uint8_t* buffer;
    std::int64_t w, h;
    std::size_t size;
    std::uint8_t* row(std::int64_t y) const { return buffer + static_cast<std::size_t>(y * w) * size; }
    std::uint8_t* px(std::int64_t y, std::int64_t x) const { return buffer + static_cast<std::size_t>(y * w + x) * size; }
};

void copy_px(std::uint8_t* dst, const std::uint8_t* src, std::int64_t count, std::size_t size) {
    if (count > 0) detail::copy_out(dst, src, static_cast<std::size_t>(count) * size);
}

// Smallest v in [lo, hi] with pred(v) true, for a predicate false then true; hi + 1 if none.
template <class Pred>
std::int64_t first_true(std::int64_t lo, std::int64_t hi, Pred pred) {
    std::int64_t a = lo, b = hi + 1;
    while (a < b) {
        const std::int64_t m = a + (b - a) / 2;
        if (pred(m)) b = m;
        else a = m + 1;
    }
    return a;
}

void bands(const Frame& f, const Ramp& ramp, bool symmetric, bool vertical) {
    if (!vertical) {
#pragma omp parallel for schedule(static) if (f.w * f.h >= detail::kParallelPixels)
        for (std::int64_t y = 0; y < f.h; ++y) {
            const std::int64_t k = symmetric ? 2 * std::min(y, f.h - 1 - y) : y;
            detail::fill_run(f.row(y), static_cast<std::size_t>(f.w), value_at(ramp, k));
        }
        return;
    }
    const Ramp line = remap(ramp, f.w, [&](std::int64_t x) { return symmetric ? 2 * std::min(x, f.w - 1 - x) : x; });
#pragma omp parallel for schedule(static) if (f.w * f.h >= detail::kParallelPixels)
    for (std::int64_t y = 0; y < f.h; ++y) copy_px(f.row(y), line.at(0), f.w, f.size);
}

void diagonal(const Frame& f, const Ramp& ramp, bool symmetric, bool mirrored) {
    const std::int64_t n = f.w + f.h, last = f.w + f.h - 2;
    if (!symmetric) {
        // Shape 2: k = x + y, a run of the ramp from y. Shape 3: k = last - (x + h-1-y).
        const Ramp reversed = mirrored ? remap(ramp, last + 1, [&](std::int64_t m) { return last - m; }) : Ramp{};
#pragma omp parallel for schedule(static) if (f.w * f.h >= detail::kParallelPixels)
        for (std::int64_t y = 0; y < f.h; ++y) {
            if (mirrored) copy_px(f.row(y), reversed.at(f.h - 1 - y), f.w, f.size);
            else copy_px(f.row(y), ramp.at(y), f.w, f.size);
        }
        return;
    }
    // a[j] = colour of k = min(2j, n); b[m] = a[last - m]. Row y of shape 2 takes a from x + y
    // left of the split x0 and b from x + y right of it.
    const Ramp a = remap(ramp, last + 1, [&](std::int64_t j) { return std::min(2 * j, n); });
    const Ramp b = remap(a, last + 1, [&](std::int64_t m) { return last - m; });
#pragma omp parallel for schedule(static) if (f.w * f.h >= detail::kParallelPixels)
    for (std::int64_t y = 0; y < f.h; ++y) {
        // x0: the first column where y < floor((w-x)*h/w) no longer holds (it only stops holding
        // as x grows).
        const std::int64_t x0 = first_true(0, f.w - 1, [&](std::int64_t x) { return y >= (f.w - x) * f.h / f.w; });
        std::uint8_t* dst = f.row(y);
        if (!mirrored) {
            copy_px(dst, a.at(y), x0, f.size);
            copy_px(dst + x0 * f.size, b.at(x0 + y), f.w - x0, f.size);
        } else {
            copy_px(dst, a.at(f.h - 1 - y), f.w - x0, f.size);
            copy_px(dst + (f.w - x0) * f.size, b.at(f.h - 1 - y + f.w - x0), x0, f.size);
        }
    }
}

void corner(const Frame& f, ColorRef s, ColorRef e, int variant, int bpp, const Palette& palette) {
    const Ramp across = make_ramp(s, e, f.w, bpp, palette);  // column colours, k = x
    const Ramp down = make_ramp(s, e, f.h, bpp, palette);    // row colours, k = y
    const bool flip_x = variant == 1 || variant == 3;
    const bool flip_y = variant == 2 || variant == 3;
    const Ramp across_reversed = flip_x ? remap(across, f.w, [&](std::int64_t m) { return f.w - 1 - m; }) : Ramp{};
#pragma omp parallel for schedule(static) if (f.w * f.h >= detail::kParallelPixels)
    for (std::int64_t out_y = 0; out_y < f.h; ++out_y) {
        const std::int64_t y = flip_y ? f.h - 1 - out_y : out_y;
        // Columns from x1 on take their column colour (y <= floor(x*h/w)), the rest the row colour.
        const std::int64_t x1 = first_true(0, f.w - 1, [&](std::int64_t x) { return y <= x * f.h / f.w; });
        std::uint8_t* dst = f.row(out_y);
        const PixelValue row_colour = value_at(down, y);
        if (!flip_x) {
            detail::fill_run(dst, static_cast<std::size_t>(x1), row_colour);
            copy_px(dst + x1 * f.size, across.at(x1), f.w - x1, f.size);
        } else {
            copy_px(dst, across_reversed.at(0), f.w - x1, f.size);
            detail::fill_run(dst + (f.w - x1) * f.size, static_cast<std::size_t>(x1), row_colour);
        }
    }
}

void frames(const Frame& f, ColorRef s, ColorRef e, int bpp, const Palette& palette) {
    const Ramp across = make_ramp(s, e, f.w, bpp, palette);
    const Ramp down = make_ramp(s, e, f.h, bpp, palette);
    const Ramp columns = remap(across, f.w, [&](std::int64_t x) { return 2 * std::min(x, f.w - 1 - x); });
    const std::int64_t half = f.w / 2;
#pragma omp parallel for schedule(static) if (f.w * f.h >= detail::kParallelPixels)
    for (std::int64_t y = 0; y < f.h; ++y) {
        // Columns with dx < d take their column colour: floor(dx*h/w) grows with dx, so the
        // columns meeting floor(dx*h/w) <= min(y, h-2-y) are a prefix of dx.
        const std::int64_t m = std::min(y, f.h - 2 - y);
        const std::int64_t d = m < 0 ? 0 : first_true(0, half - 1, [&](std::int64_t dx) { return dx * f.h / f.w > m; });
        std::uint8_t* dst = f.row(y);
        copy_px(dst, columns.at(0), d, f.size);
        detail::fill_run(dst + d * f.size, static_cast<std::size_t>(f.w - 2 * d), value_at(down, 2 * std::min(y, f.h - 1 - y)));
        copy_px(dst + (f.w - d) * f.size, columns.at(f.w - d), d, f.size);
    }
}

void gradient(int bpp, int shape, int variant, ColorRef c1, ColorRef c2, int width, int height, std::uint8_t* buffer,
              const Palette& palette) {
    if (width < 1 || height < 1) return;
    const Frame f{buffer, width, height, static_cast<std::size_t>(bpp / 8)};
    if (shape < 0 || shape > 5) shape = 0;
    if (shape == 4) return corner(f, c1, c2, variant, bpp, palette);
    if (shape == 5) {
        const bool swapped = variant == 1 || variant == 3;
        return frames(f, swapped ? c1 : c2, swapped ? c2 : c1, bpp, palette);
    }
    if (variant < 0 || variant > 3) variant = 0;
    const bool symmetric = variant >= 2;
    const ColorRef s = variant == 0 || variant == 2 ? c1 : c2;
    const ColorRef e = variant == 0 || variant == 2 ? c2 : c1;
    switch (shape) {
        case 0: return bands(f, make_ramp(s, e, f.h, bpp, palette), symmetric, false);
        case 1: return bands(f, make_ramp(s, e, f.w, bpp, palette), symmetric, true);
        default: return diagonal(f, make_ramp(s, e, f.w + f.h, bpp, palette), symmetric, shape == 3);
    }
}

}  // namespace

void cal_degrade(int shape, int variant, ColorRef c1, ColorRef c2, int width, int height, std::uint8_t* buffer,
                 const Palette& palette) {
    gradient(8, shape, variant, c1, c2, width, height, buffer, palette);
}

void cal_degrade_16(int shape, int variant, ColorRef c1, ColorRef c2, int width, int height, std::uint8_t* buffer) {
    gradient(16, shape, variant, c1, c2, width, height, buffer, fixed_palette());
}

void cal_degrade_24(int shape, int variant, ColorRef c1, ColorRef c2, int width, int height, std::uint8_t* buffer) {
    gradient(24, shape, variant, c1, c2, width, height, buffer, fixed_palette());
}

void cal_degrade_32(int shape, int variant, ColorRef c1, ColorRef c2, int width, int height, std::uint8_t* buffer) {
    gradient(32, shape, variant, c1, c2, width, height, buffer, fixed_palette());
}

void cal_degrade_bpp(int depth, int shape, int variant, ColorRef c1, ColorRef c2, int width, int height,
                     std::uint8_t* buffer, const Palette& palette) {
    switch (depth) {
        case 8: cal_degrade(shape, variant, c1, c2, width, height, buffer, palette); break;
        case 16: cal_degrade_16(shape, variant, c1, c2, width, height, buffer); break;
        case 24: cal_degrade_24(shape, variant, c1, c2, width, height, buffer); break;
        case 32: cal_degrade_32(shape, variant, c1, c2, width, height, buffer); break;
        default: break;
    }
}

}  // namespace quorvel::render
