// Font and colour commands: the member each command edits and the profile values it writes.
#include "model/format_commands.h"

#include <string>

#include "model/chart_state.h"
#include "model/settings.h"

namespace quorvel::model {

namespace {

// One row per font command: the ChartState members it edits as pointers to members, the key prefix
// of its font fields, and the key of its colour.
struct FontCommand {
    int id;
    platform::LogFont ChartState::*font;
    ColorRef ChartState::*colour;
    const char* prefix;
    const char* colour_name;
};

// The title row's colour key sits under its own prefix, unlike the rgbColors_ keys of the box
// fonts.
constexpr FontCommand kFonts[] = {
    {32783, &ChartState::lf_nom, &ChartState::rgbColors_nom, "lf_nom.", "rgbColors_nom"},
    {32784, &ChartState::lf_lieu, &ChartState::rgbColors_lieu, "lf_lieu.", "rgbColors_lieu"},
    {32785, &ChartState::lf_date, &ChartState::rgbColors_date, "lf_date.", "rgbColors_date"},
    {32856, &ChartState::lf_epoux, &ChartState::rgbColors_epoux, "lf_epoux.", "rgbColors_epoux"},
    {32896, &ChartState::lf_titre, &ChartState::rgbColors_titre, "lf_titre.", "lf_titre.couleur"},
};
constexpr int kTitleFont = 32896;

struct ColourCommand {
    int id;
    const char* name;
    bool any_colour;
};

// Only 32795 sets any_colour, and colour_allows_any reports it.
constexpr ColourCommand kColours[] = {
    {32794, "color_pen", false},
    {32795, "texture_rectangle.brush.lbColor", true},
    {32814, "texture_fond.brush.lbColor", false},
    {32925, "texture_mariage_couleur", false},
};

// These arrays repeat the table ids in table order, so adding a command means updating both the
// table and its array.
constexpr std::array<int, 5> kFontIds = {32783, 32784, 32785, 32856, 32896};
constexpr std::array<int, 4> kColourIds = {32794, 32795, 32814, 32925};

// A linear search over the rows, returning null for an unknown id; every caller turns that into an
// empty result or false.
const FontCommand* font_command(int id) {
    for (const FontCommand& f : kFonts)
        if (f.id == id) return &f;
    return nullptr;
}

const ColourCommand* colour_command(int id) {
    for (const ColourCommand& c : kColours)
        if (c.id == id) return &c;
    return nullptr;
}

}  // namespace

std::span<const int> font_command_ids() { return kFontIds; }
std::span<const int> colour_command_ids() { return kColourIds; }

FontTarget font_target(ChartState& state, int id) {
    const FontCommand* f = font_command(id);
    if (!f) return {};
    return {&(state.*f->font), &(state.*f->colour), id == kTitleFont};
}

// This switch lists the same ids as kColours, and store_colour works only when both lookups agree
// on an id.
std::uint32_t* colour_target(ChartState& state, int id) {
    switch (id) {
        case 32794: return &state.color_pen;
        case 32795: return &state.texture_rectangle.brush.color;
        case 32814: return &state.texture_fond.brush.color;
        case 32925: return &state.texture_mariage_couleur;
        default: return nullptr;
    }
}

bool colour_allows_any(int id) {
    const ColourCommand* c = colour_command(id);
    return c && c->any_colour;
}

bool store_font(ChartState& state, int id, const platform::LogFont& font, std::uint32_t colour) {
    const FontCommand* f = font_command(id);
    if (!f) return false;
    // The members are set before any key is written, because write_setting gets only the state and
    // a key name.
    state.*f->font = font;
    state.*f->colour = colour;
    const std::string prefix = f->prefix;
    auto write = [&](const char* field) { write_setting(state, prefix + field); };
    write("lfWeight");
    write("lfItalic");
    if (id == kTitleFont) {
        write("lfHeight");
        write("lfWidth");
    }
    for (const char* field : {"lfUnderline", "lfStrikeOut", "lfCharSet", "lfOutPrecision", "lfClipPrecision",
                              "lfQuality", "lfPitchAndFamily", "lfFaceName"})
        write(field);
    // The colour key is written after every font field.
    write_setting(state, f->colour_name);
    return true;
}

bool store_colour(ChartState& state, int id, std::uint32_t colour) {
    const ColourCommand* c = colour_command(id);
    std::uint32_t* member = colour_target(state, id);
    // When either lookup fails, nothing is changed or written.
    if (!c || !member) return false;
    *member = colour;
    write_setting(state, c->name);
    return true;
}

std::array<std::uint32_t, 16> grey_steps() {
    std::array<std::uint32_t, 16> colours{};
    // i x 0x101010 puts i*16 into each of the red, green and blue bytes: i=0 is black and i=15 is
    // 0xF0F0F0.
    for (std::uint32_t i = 0; i < colours.size(); ++i) colours[i] = i * 0x101010u;
    return colours;
}

}  // namespace quorvel::model
