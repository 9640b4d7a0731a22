/*
 * Turns the sizes of each output path into the drawing size and the clip and origin rectangles
 * that one paint needs: the scrolled window, one printed page of a grid, the clipboard frame and
 * the exported picture. The functions share no state. They compute in 64 bits and saturate into
 * the 32-bit fields, so large zooms, grids or resolutions clamp instead of wrapping.
 */
#include "render/export_geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace quorvel::render {

namespace {

// Clamps to the int32 range, so an overflowing product becomes INT32_MIN or INT32_MAX.
std::int32_t saturate(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// Example: a window of 802 × 602 at zoom 2, scrolled to (100, 50), gives size 1600 × 1200, client
// {1, 1, 801, 601} and update {101, 51, 901, 651}.
PaintGeometry screen_geometry(std::int64_t zoom, int width, int height, std::int64_t x, std::int64_t y) {
    const std::int64_t z = static_cast<std::int32_t>(zoom);
    PaintGeometry g;
    g.size = {saturate(z * (std::int64_t{width} - 2)), saturate(z * (std::int64_t{height} - 2))};
    g.client = {1, 1, width - 1, height - 1};
    g.update = {saturate(x + 1), saturate(y + 1), saturate(x + width - 1), saturate(y + height - 1)};
    return g;
}

int page_count(std::uint32_t across, std::uint32_t down) {
    // Both counts are floored at 1 before multiplying in 64 bits, so 0 × 5 gives 5 pages.
    const std::uint64_t n = std::uint64_t{std::max(across, 1u)} * std::max(down, 1u);
    return static_cast<int>(std::min<std::uint64_t>(n, 65535));
}

PaintGeometry page_geometry(int page, std::uint32_t across, std::uint32_t down, int horzres, int vertres) {
    const std::int64_t a = std::max(across, 1u);
    const std::int64_t d = std::max(down, 1u);
    // Pages below 1 count as page 1. Example: 3 across and 2 down, page 5 gives n 4, column 1 and
    // row 1, so the origin moves left by one page width and up by one page height.
    const std::int64_t n = std::max(page, 1) - 1;
    const std::int64_t column = n % a;
    const std::int64_t row = n / a;
    const std::int64_t left = -column * horzres;
    const std::int64_t top = -row * vertres;
    PaintGeometry g;
    g.size = {saturate(a * horzres), saturate(d * vertres)};
    g.client = {saturate(left), saturate(top), saturate(left + a * horzres), saturate(top + d * vertres)};
    g.update = g.client;
    return g;
}

std::int64_t export_bytes_per_pixel(std::int32_t depth) {
    // Colour: the 32-bit bitmap, the 24-bit copy the writers start from and one 8-bit
    // conversion (grey, palette). Monochrome: a writer other than our BMP widens it to 24 bits.
    return depth == EXPORT_MONOCHROME ? 4 : 8;
}

ExportPlan export_size(std::int32_t width, std::int32_t height, std::int32_t depth, int client_width,
                       int client_height, std::uint64_t memory_bytes) {
    const bool mono = depth == EXPORT_MONOCHROME;
    std::int64_t w = width;
    std::int64_t h = height;
    // Example: width 1000 with a client of 800 × 600 gives height 750.
    if (h == 0) h = client_width > 0 ? std::int64_t{client_height} * w / client_width : w;
    w = std::clamp<std::int64_t>(w, 32, INT32_MAX);
    h = std::clamp<std::int64_t>(h, 1, INT32_MAX);
    // The width is already at least 32 here, so rounding down to a multiple of 32 never leaves it
    // at 0.
    if (mono) w = w / 32 * 32;

    // The largest picture of the asked shape within each bound: one factor for both sides.
    const double pixels = static_cast<double>(w) * static_cast<double>(h);
    const double memory_pixels =
        static_cast<double>(memory_bytes / static_cast<std::uint64_t>(export_bytes_per_pixel(depth)));
    const double side = std::min(static_cast<double>(kMaxExportSide) / static_cast<double>(std::max(w, h)), 1.0);
    const double file = std::min(std::sqrt(static_cast<double>(kMaxExportPixels) / pixels), 1.0);
    const double memory = std::min(std::sqrt(memory_pixels / pixels), 1.0);
    ExportPlan plan;
    double s = 1;
    // The smallest factor wins. Memory is named only when it is strictly below both format
    // factors. Example: 100000 × 50000 in colour gives side 0.655 and file about 0.535, so the
    // result is about 53,500 × 26,750 with a format limit.
    if (memory < std::min(side, file)) {
        s = memory;
        plan.limit = ExportLimit::memory;
    } else if (side < 1 || file < 1) {
        s = std::min(side, file);
        plan.limit = ExportLimit::format;
    }
    if (plan.limit != ExportLimit::none) {
        w = static_cast<std::int64_t>(static_cast<double>(w) * s);
        h = static_cast<std::int64_t>(static_cast<double>(h) * s);
        if (mono) w = w / 32 * 32;
        // Rounding may leave a pixel over a bound: the longer side gives it up.
        const auto over = [&] {
            return std::max(w, h) > kMaxExportSide || w * h > kMaxExportPixels ||
                   static_cast<double>(w) * static_cast<double>(h) > memory_pixels;
        };
        const std::int64_t step = mono ? 32 : 1;
        // Trims one pixel, or one 32-pixel column for monochrome, per pass, until every bound
        // holds or the 32 × 1 floor is reached.
        while (over()) {
            if (w >= h && w - step >= 32) w -= step;
            else if (h > 1) --h;
            else break;
        }
    }
    w = std::max<std::int64_t>(w, 32);
    h = std::max<std::int64_t>(h, 1);
    plan.size = {static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
    return plan;
}

std::int32_t mul_div(std::int32_t a, std::int32_t b, std::int32_t c) {
    if (c == 0) return -1;
    const std::int64_t p = std::int64_t{a} * b;
    // Rounds the magnitude and then restores the sign. Example: -3 × 1 / 2 gives p -3 and q (3 +
    // 1) / 2 = 2, so the result is -2.
    const std::int64_t half = std::abs(std::int64_t{c}) / 2;
    const bool negative = (p < 0) != (c < 0);
    const std::int64_t q = (std::abs(p) + half) / std::abs(std::int64_t{c});
    return saturate(negative ? -q : q);
}

ClipboardFrame clipboard_frame(int width, int height, int dpi_x, int dpi_y) {
    ClipboardFrame f;
    // Example: 960 pixels at 96 dpi gives 960 × 2540 / 96 = 25400 hundredths of a millimetre, and
    // the paint is 720 pixels wide.
    f.frame_width = mul_div(width, 2540, dpi_x > 0 ? dpi_x : 96);
    f.frame_height = mul_div(height, 2540, dpi_y > 0 ? dpi_y : 96);
    const std::int32_t w = saturate(std::int64_t{width} * 3 / 4);
    const std::int32_t h = saturate(std::int64_t{height} * 3 / 4);
    f.paint = {{w, h}, {0, 0, w, h}, {0, 0, w, h}};
    return f;
}

}  // namespace quorvel::render
