#pragma once
#include <array>
#include <cstdint>

namespace quorvel::render {

/// Number of pattern tiles; FillStyle::motif 0..kPatternCount-1 selects one.
inline constexpr int kPatternCount = 40;

/// The pattern tiles: 8 rows of 8 bits each, bit 7 the leftmost pixel; a set bit is a
/// foreground pixel.
extern const std::array<std::array<std::uint8_t, 8>, kPatternCount> kPatternTiles;

}  // namespace quorvel::render
