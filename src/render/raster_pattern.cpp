/*
 * Fills a caller's unpadded pixel buffer with a two-colour 8x8 tile pattern at 8, 16, 24 or 32
 * bits per pixel. Each depth's entry point calls fill_pattern. It encodes both colours once and
 * expands the tile's eight bit rows into eight encoded cell rows. It then writes each buffer row
 * by copying cell row y & 7 and repeating it across the width. Rows are filled in parallel when
 * the picture is large enough.
 */
#include "render/raster_pattern.h"

#include <cstddef>
#include <cstring>

#include "render/raster_common.h"
#include "render/tables/pattern_tiles.h"

namespace quorvel::render {

namespace {

// Each row is built once as one 8-pixel cell row and repeated across: every pixel is written
// once, and rows are independent, so the result does not depend on the thread count.
void fill_pattern(int motif, int bpp, ColorRef background, ColorRef foreground, int width, int height,
                  std::uint8_t* buffer, const Palette& palette) {
    if (width < 1 || height < 1) return;
    const detail::PixelValue bg = detail::encode(background, bpp, palette);
    const detail::PixelValue fg = detail::encode(foreground, bpp, palette);
    // The unsigned cast also rejects a negative motif; any motif outside the table gives cells of
    // background only.
    const bool tiled = static_cast<unsigned>(motif) < static_cast<unsigned>(kPatternCount);
    const std::size_t size = static_cast<std::size_t>(bg.size);
    const std::size_t row = static_cast<std::size_t>(width) * size;

    // The eight possible cell rows of this tile, encoded once.
    std::uint8_t cells[8][32];
    for (int dy = 0; dy < 8; ++dy) {
        const std::uint8_t bits = tiled ? kPatternTiles[motif][dy] : 0;
        for (int dx = 0; dx < 8; ++dx) {
            // Bit 7 is the leftmost pixel, dx 0; a set bit takes the foreground.
            const detail::PixelValue& v = (bits >> (7 - dx)) & 1 ? fg : bg;
            // At most 8 pixels of 4 bytes each, which fits the 32 bytes of a cell row.
            std::memcpy(cells[dy] + dx * size, v.bytes, size);
        }
    }
    const std::size_t cell = 8 * size;

#pragma omp parallel for schedule(static) if (std::int64_t(width) * height >= detail::kParallelPixels)
    for (int y = 0; y < height; ++y) {
        // Rows follow each other with no padding, width times size bytes apart.
        std::uint8_t* dst = buffer + static_cast<std::size_t>(y) * row;
        // A row narrower than a cell takes only its own bytes: 5 pixels at 24 bits copy 15 of the
        // 24.
        const std::size_t first = row < cell ? row : cell;
        std::memcpy(dst, cells[y & 7], first);
        // Repeating whole cells keeps the tile phase.
        if (row > first) detail::repeat_run(dst, first, row);
    }
}

}  // namespace

void cal_motif_8(int motif, ColorRef background, ColorRef foreground, int width, int height, std::uint8_t* buffer,
                 const Palette& palette) {
    fill_pattern(motif, 8, background, foreground, width, height, buffer, palette);
}

void cal_motif_16(int motif, ColorRef background, ColorRef foreground, int width, int height, std::uint8_t* buffer) {
    fill_pattern(motif, 16, background, foreground, width, height, buffer, fixed_palette());
}

void cal_motif_24(int motif, ColorRef background, ColorRef foreground, int width, int height, std::uint8_t* buffer) {
    fill_pattern(motif, 24, background, foreground, width, height, buffer, fixed_palette());
}

void cal_motif_32(int motif, ColorRef background, ColorRef foreground, int width, int height, std::uint8_t* buffer) {
    fill_pattern(motif, 32, background, foreground, width, height, buffer, fixed_palette());
}

void cal_motif_bpp(int bpp, int motif, ColorRef background, ColorRef foreground, int width, int height,
                   std::uint8_t* buffer, const Palette& palette) {
    switch (bpp) {
        case 8: cal_motif_8(motif, background, foreground, width, height, buffer, palette); break;
        case 16: cal_motif_16(motif, background, foreground, width, height, buffer); break;
        case 24: cal_motif_24(motif, background, foreground, width, height, buffer); break;
        case 32: cal_motif_32(motif, background, foreground, width, height, buffer); break;
        // Any other depth writes nothing.
        default: break;
    }
}

}  // namespace quorvel::render
