// The chart commands without a dialog, as data where they are alike: each switch names its
// member, its profile value, how it switches and what follows.
#include "model/view_commands.h"

#include <array>
#include <cstdio>

#include "model/chart_state.h"
#include "model/layout.h"
#include "model/origin_choice.h"
#include "model/settings.h"

namespace quorvel::model {

namespace {

// The rule an OptionSwitch applies to its member; display_option_command applies flip when the
// entry names it and the one_off rule otherwise, so 5 becomes 0 under flip but 1 under one_off.
enum class Switch {
    flip,       // non-zero -> 0, 0 -> 1
    one_off,    // 1 -> 0, anything else -> 1
    zero_one,   // 0 <-> 1, other values stay
};

// One two-state option: the command id, the ChartState field it changes, the profile key handed to
// write_setting, the rule, and the followup returned.
struct OptionSwitch {
    int id;
    int ChartState::*member;
    const char* name;
    Switch how;
    Followup then;
};

// Only epoux asks for a new layout; the other switches just repaint.
constexpr OptionSwitch kSwitches[] = {
    {32777, &ChartState::setnaissance, "setnaissance", Switch::flip, Followup::repaint},
    {32778, &ChartState::setdece, "setdece", Switch::flip, Followup::repaint},
    {32779, &ChartState::lieu, "lieu", Switch::flip, Followup::repaint},
    {32849, &ChartState::inverse_nom, "inverse_nom", Switch::flip, Followup::repaint},
    {32850, &ChartState::police_fixe, "police_fixe", Switch::flip, Followup::repaint},
    {32855, &ChartState::epoux, "epoux", Switch::flip, Followup::layout},
    {32886, &ChartState::inversion_temps, "inversion_temps", Switch::one_off, Followup::repaint},
};

// The three modes of a menu group: row = the command, column = the current value, cell = the new
// value. Choosing the active mode turns the group off.
struct ModeGroup {
    // Command id of one mode; three rows share each member.
    int id;
    int ChartState::*member;
    const char* name;
    // Indexed by the current value 0..3: for setprenom at 1, command 32776 gives next[1] = 2, and
    // at 2 it gives next[2] = 0, turning the group off.
    std::array<int, 4> next;
};

// A value outside 0..3 is left as it is, but the profile is still written and a repaint returned.
constexpr ModeGroup kModes[] = {
    {32892, &ChartState::setprenom, "setprenom", {1, 0, 1, 1}},
    {32776, &ChartState::setprenom, "setprenom", {2, 2, 0, 2}},
    {32891, &ChartState::setprenom, "setprenom", {3, 3, 3, 0}},
    {32852, &ChartState::drapeau, "drapeau", {1, 0, 1, 1}},
    {32900, &ChartState::drapeau, "drapeau", {2, 2, 0, 2}},
    {32901, &ChartState::drapeau, "drapeau", {3, 3, 3, 0}},
};

struct SortCommand {
    int id;
    // The value tri takes.
    int target;
};
constexpr SortCommand kSorts[] = {{32903, 0}, {32906, 1}, {32905, 2}};

// Single commands handled by the switch at the end of display_option_command.
constexpr int kPipes = 32782;
constexpr int kBraces = 32816;
constexpr int kCapitals = 32914;
constexpr int kBiological = 32996;

// All 20 display ids: the 7 switches, the 6 modes, the 3 sorts and the 4 single commands.
constexpr std::array<int, 20> kDisplayIds = {32777, 32778, 32779, 32849, 32850, 32855, 32886,
                                             32892, 32776, 32891, 32852, 32900, 32901,
                                             32903, 32906, 32905, kPipes, kBraces, kCapitals, kBiological};

// Command id to tree type; tree_type_of_command returns the second value.
constexpr std::array<std::array<int, 2>, 5> kTreeTypes = {{{32928, 1}, {32929, 2}, {32930, 3}, {32933, 7}, {32932, 15}}};
constexpr std::array<std::array<int, 2>, 4> kCousinModes = {{{32846, 0}, {33066, 1}, {32847, 2}, {32845, 3}}};
// The same ids as kTreeTypes, in the same order, as a plain list for tree_type_ids.
constexpr std::array<int, 5> kTreeTypeIds = {32928, 32929, 32930, 32933, 32932};
constexpr std::array<int, 4> kCousinModeIds = {32846, 33066, 32847, 32845};

void write(ChartState& state, const char* name) { write_setting(state, name); }

CommandEffect repaint() { return {Followup::repaint, 0}; }

// Pipes and braces exclude each other: turning one on turns the other off, written first.
CommandEffect switch_link(ChartState& state, int ChartState::*own, const char* own_name, int ChartState::*other,
                          const char* other_name) {
    // Only the value 1 counts as on; any other value turns this link on and, if the other one is
    // 1, clears it.
    if (state.*own == 1) {
        state.*own = 0;
    } else {
        state.*own = 1;
        if (state.*other == 1) {
            state.*other = 0;
            // The cleared option is written before this one.
            write(state, other_name);
        }
    }
    write(state, own_name);
    return repaint();
}

// The first or the last FAMC is chosen while the file is read: drop the snapshot so that the
// rebuild reads the file again.
CommandEffect switch_biological(ChartState& state) {
    // Non-zero becomes 0 and 0 becomes 1.
    state.biologique = state.biologique != 0 ? 0 : 1;
    write(state, "Biologique");
    // Without a snapshot nothing is rebuilt; the new setting only takes effect when a file is read
    // next.
    if (state.cache_file == nullptr) return {};
    std::fclose(state.cache_file);  // a temporary file: closing it removes it
    state.cache_file = nullptr;
    // Read after closing the snapshot; it is 0 when no chart is shown.
    const int root = chart_root_person(state);
    if (state.asc_count == 0 && state.desc_count == 0) return {};
    return {Followup::rebuild, root};
}

}  // namespace

// Returns the result of the rebuild; every other followup gives 0.
int carry_out(ChartState& state, const CommandEffect& effect) {
    switch (effect.kind) {
        case Followup::none: return 0;
        case Followup::repaint:
            if (state.view) state.view->invalidate();
            return 0;
        case Followup::layout:
            // Laid out again only when a chart exists.
            if (state.desc_count != 0 || state.asc_count != 0) layout_tree(state);
            if (state.view) state.view->invalidate();
            return 0;
        // Person 0 lets the user choose the origin again.
        case Followup::rebuild: return effect.person == 0 ? rejoue_asking(state) : state.rejoue(effect.person);
    }
    return 0;
}

std::span<const int> display_option_ids() { return kDisplayIds; }

int chart_root_person(const ChartState& state) {
    // Box 1 of each list holds the root; the ancestor chart is tried before the descendant one.
    if (state.asc_count != 0 && state.asc_boxes) return state.asc_boxes[1].person;
    if (state.desc_count != 0 && state.desc_boxes) return state.desc_boxes[1].person;
    return 0;
}

// The tables are searched in order and the first id that matches wins; an unknown id gives an
// empty effect.
CommandEffect display_option_command(ChartState& state, int id) {
    for (const OptionSwitch& s : kSwitches) {
        if (s.id != id) continue;
        int& value = state.*s.member;
        value = s.how == Switch::flip ? (value != 0 ? 0 : 1) : (value == 1 ? 0 : 1);
        write(state, s.name);
        return {s.then, 0};
    }
    for (const ModeGroup& m : kModes) {
        if (m.id != id) continue;
        int& value = state.*m.member;
        if (value >= 0 && value <= 3) value = m.next[static_cast<std::size_t>(value)];
        write(state, m.name);
        return repaint();
    }
    for (const SortCommand& s : kSorts) {
        if (s.id != id) continue;
        // Choosing the active sort writes nothing and needs no new layout.
        if (state.tri == s.target) return {};
        // A value outside 0..2 is kept, yet still written and followed by a layout.
        if (state.tri >= 0 && state.tri <= 2) state.tri = s.target;
        write(state, "tri");
        return {Followup::layout, 0};
    }
    switch (id) {
        case kPipes: return switch_link(state, &ChartState::tuyau, "tuyau", &ChartState::setaccolade, "setaccolade");
        case kBraces: return switch_link(state, &ChartState::setaccolade, "setaccolade", &ChartState::tuyau, "tuyau");
        case kCapitals:
            // Only 0 and 1 are swapped; any other value stays but is written.
            if (state.maj == 0 || state.maj == 1) state.maj = 1 - state.maj;
            write(state, "maj");
            // Rebuilt only from the ancestor chart's root; a descendant chart alone is not redone.
            if (state.asc_count == 0) return {};
            return {Followup::rebuild, state.asc_boxes[1].person};
        case kBiological: return switch_biological(state);
        default: return {};
    }
}

int tree_type_of_command(int id) {
    for (const auto& [command, type] : kTreeTypes)
        if (command == id) return type;
    // 0 when the id is not a tree-type command.
    return 0;
}

int cousin_mode_of_command(int id) {
    for (const auto& [command, mode] : kCousinModes)
        if (command == id) return mode;
    // -1, because 0 is a valid cousin mode.
    return -1;
}

std::span<const int> tree_type_ids() { return kTreeTypeIds; }
std::span<const int> cousin_mode_ids() { return kCousinModeIds; }

CommandEffect set_tree_type(ChartState& state, int tree_type) {
    // Unlike the cousin mode, the tree type is not written to the profile.
    if (state.tree_type == tree_type) return {};
    state.tree_type = tree_type;
    if (state.asc_count == 0 && state.desc_count == 0) return {};  // for the next chart
    return {Followup::rebuild, chart_root_person(state)};
}

CommandEffect set_cousin_mode(ChartState& state, int mode) {
    if (state.setcousin == mode) return {};
    state.setcousin = mode;
    write(state, "setcousin");
    // As with capitals, only an ancestor chart is rebuilt.
    if (state.asc_count == 0) return {};
    return {Followup::rebuild, state.asc_boxes[1].person};
}

// Person 0 makes carry_out ask for the origin.
CommandEffect new_origin(const ChartState&) { return {Followup::rebuild, 0}; }

// With previous_origin 0 this still asks for a new origin, whereas previous_origin_key then does
// nothing.
CommandEffect previous_representation(const ChartState& state) { return {Followup::rebuild, state.previous_origin}; }

CommandEffect previous_origin_key(const ChartState& state) {
    if (state.previous_origin == 0) return {};
    return {Followup::rebuild, state.previous_origin};
}

}  // namespace quorvel::model
