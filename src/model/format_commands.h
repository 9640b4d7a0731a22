#pragma once
// The Format menu's font and colour commands, without the choosers: which font or colour a
// command edits, and storing a chosen one in the state and the profile in the fixed order.
#include <array>
#include <cstdint>
#include <span>

#include "platform/log_font.h"

namespace quorvel::model {

class ChartState;

/// What a font command edits. Null pointers for an id that is not a font command.
struct FontTarget {
    platform::LogFont* font = nullptr;
    std::uint32_t* colour = nullptr;
    bool title = false;  ///< the title font keeps its chosen size; the box fonts are fitted
};

/// Canonical ids of the font commands and of the colour commands.
std::span<const int> font_command_ids();
std::span<const int> colour_command_ids();

FontTarget font_target(ChartState& state, int id);
/// The colour a colour command edits, or null.
std::uint32_t* colour_target(ChartState& state, int id);
/// True when the colour chooser of `id` may return colours the display cannot show solid.
bool colour_allows_any(int id);

/// Stores a chosen font and its colour for command `id` and writes them: weight, italic, (title
/// only: height and width), underline, strike-out, character set, precisions, quality, pitch and
/// family, face name, and the colour last. Returns false for an id that is not a font command.
bool store_font(ChartState& state, int id, const platform::LogFont& font, std::uint32_t colour);

/// Stores the chooser's result colour (the starting one after a cancel) and writes it.
bool store_colour(ChartState& state, int id, std::uint32_t colour);

/// The custom colours offered by every colour chooser: 16 grey steps, i x 0x101010.
std::array<std::uint32_t, 16> grey_steps();

}  // namespace quorvel::model
