/*
 * Builds, at compile time, one fixed 256-entry palette: 16 standard colours, then a 216-entry
 * colour cube, then 24 greys (16 + 216 + 24 = 256 fills every entry). nearest_index maps any
 * colour to an entry by a linear scan. fixed_palette hands out a reference to that single
 * constant, so every caller shares the same table.
 */
#include "render/palette.h"

namespace quorvel::render {

namespace {

using platform::rgb;

// The 16 standard colours: black, the dark colours, silver, grey, the bright colours, white.
constexpr platform::ColorRef kStandard[16] = {
    rgb(0, 0, 0),     rgb(128, 0, 0),   rgb(0, 128, 0),   rgb(128, 128, 0),
    rgb(0, 0, 128),   rgb(128, 0, 128), rgb(0, 128, 128), rgb(192, 192, 192),
    rgb(128, 128, 128), rgb(255, 0, 0), rgb(0, 255, 0),   rgb(255, 255, 0),
    rgb(0, 0, 255),   rgb(255, 0, 255), rgb(0, 255, 255), rgb(255, 255, 255),
};

constexpr Palette make_fixed_palette() {
    Palette p;
    int i = 0;
    for (auto c : kStandard) p.entries[i++] = c;
    // The cube entry for levels (r, g, b) lands at index 16 + 36r + 6g + b; for example (1, 2, 3)
    // is index 67, colour (51, 102, 153).
    for (unsigned r = 0; r < 6; ++r)
        for (unsigned g = 0; g < 6; ++g)
            for (unsigned b = 0; b < 6; ++b) p.entries[i++] = rgb(r * 51, g * 51, b * 51);
    for (unsigned k = 0; k < 24; ++k) p.entries[i++] = rgb(8 + 10 * k, 8 + 10 * k, 8 + 10 * k);
    return p;
}

constexpr Palette kFixed = make_fixed_palette();

}  // namespace

std::uint8_t Palette::nearest_index(platform::ColorRef c) const {
    int best = 0;
    // A distance of -1 means no entry scanned yet. The strict < keeps the lowest index on ties,
    // and an exact match ends the scan because nothing can be nearer.
    long best_distance = -1;
    for (int i = 0; i < 256; ++i) {
        const platform::ColorRef e = entries[i];
        const long dr = long(c & 0xFF) - long(e & 0xFF);
        const long dg = long((c >> 8) & 0xFF) - long((e >> 8) & 0xFF);
        const long db = long((c >> 16) & 0xFF) - long((e >> 16) & 0xFF);
        const long d = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || d < best_distance) {
            best = i;
            best_distance = d;
            if (d == 0) break;
        }
    }
    return static_cast<std::uint8_t>(best);
}

const Palette& fixed_palette() { return kFixed; }

}  // namespace quorvel::render
