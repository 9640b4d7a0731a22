#pragma once
// The 256-colour palette that 8-bit pixels index. There is no system palette to read on this
// platform, so every 8-bit buffer uses one fixed palette of ours, the same on every machine;
// the rasterisers take the palette as an argument so tests can give their own.
#include <array>
#include <cstdint>

#include "platform/bitmap.h"

namespace quorvel::render {

struct Palette {
    std::array<platform::ColorRef, 256> entries{};  ///< 0x00BBGGRR

    /// The index of the entry nearest to `c` (smallest sum of squared channel differences);
    /// ties go to the lowest index.
    std::uint8_t nearest_index(platform::ColorRef c) const;
};

/// The fixed palette: the 16 standard colours, a 6x6x6 colour cube (channel levels 0, 51, ...,
/// 255) and 24 greys from 8 to 238 in steps of 10.
const Palette& fixed_palette();

}  // namespace quorvel::render
