#pragma once
// The lines the fixed-size pass measures, built once for a layout and its text settings: for
// each of its fonts, every distinct text once and, in the order the pass measures them, which
// text each line is. The texts do not depend on the zoom, so a zoom step measures without
// building them again.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/log_font.h"
#include "render/font_fit.h"

namespace quorvel::render {

/// The pass's fonts, in the order it fits them.
enum PassFontKind { kNameFont, kEventFont, kSpouseFont, kUnionFont, kPassFonts };

/// Texts in the order of their widths in one font: widest first, in groups of equal widths.
/// What a font of the same face and height but another width measures follows the same order
/// (Dc::text_measure_key), but for the order within a group.
struct WidthOrder {
    std::uint64_t measure_key = 0;
    platform::LogFont font;  ///< with width 0: the fonts the order holds for
    std::vector<std::uint32_t> texts;
    std::vector<std::uint32_t> group_ends;  ///< where each group ends in texts
};

/// One font's lines.
struct PassLines {
    /// The distinct texts, each NUL-terminated in storage that the lines keep; none is empty
    /// (an empty line fits any font and is left out).
    std::vector<std::u16string_view> texts;
    /// The text of each line, in measuring order.
    std::vector<std::uint32_t> lines;
    /// Where each part of the lines ends (the parts whose refits report failures apart:
    /// descendants, ancestors, births, deaths).
    std::vector<std::size_t> part_ends;
    /// The text the font is first fitted on, and whether it is a descendant box's.
    std::u16string first;
    bool first_descendant = true;
    /// Width orders found by earlier paints, the last used last.
    std::vector<WidthOrder> orders;

    /// Adds a line of `text` (up to its NUL) to the current part; an empty text adds none.
    void add(const char16_t* text);
    /// Adds the lines of `more` to the current part.
    void append(const PassLines& more);
    /// Ends the current part.
    void end_part() { part_ends.push_back(lines.size()); }

    /// While lines are added: the ids of the texts, and the room left in the last block of
    /// storage.
    struct Builder {
        std::unordered_map<std::u16string_view, std::uint32_t> ids;
        char16_t* free = nullptr;
        std::size_t room = 0;
    };
    std::unique_ptr<Builder> builder;
    std::vector<std::unique_ptr<char16_t[]>> storage;

  private:
    /// The id of `text`, stored when it is new.
    std::uint32_t intern(std::u16string_view text);
};

/// The lines of every font the pass fits for a chart state's settings, with what they were built
/// from (the pass's inputs without the device, the widths, the line height and the fonts).
struct FixedFitTexts {
    FixedFitInputs inputs;
    PassLines fonts[kPassFonts];
};

/// The part of the pass's inputs that decides its texts.
FixedFitInputs text_inputs(FixedFitInputs inputs);

/// Builds the lines of every font the state's settings make.
std::shared_ptr<FixedFitTexts> build_fixed_fit_texts(const model::ChartState& st, const FixedFitInputs& inputs);

// What the settings show, as the pass and the box painter read them.
bool shows_birth(const model::ChartState& st);
bool shows_death(const model::ChartState& st);
bool shows_marriage(const model::ChartState& st);
bool shows_spouse_birth(const model::ChartState& st);
bool shows_spouse_death(const model::ChartState& st);
/// The event font is made when either event line is shown.
bool makes_event_font(const model::ChartState& st);
/// The union font writes the marriage lines and the partners' birth and death lines.
bool makes_union_font(const model::ChartState& st);
/// 1 when both the birth and the death lines are shown (b·d).
int both_event_lines(const model::ChartState& st);

}  // namespace quorvel::render
