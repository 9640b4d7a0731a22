#pragma once
// The chart commands without a dialog: display options, sort order, tree type, cousin mode,
// origin and the options reset. Each changes the state and writes its profile value; what has
// to follow (a repaint, a new layout or a rebuild) comes back as an effect that the view carries
// out with carry_out, so the choice is testable without a display.
#include <span>

namespace quorvel::model {

class ChartState;

/// What a command leaves to do.
enum class Followup {
    none,     ///< nothing (the command changed nothing, or the change shows at the next paint)
    repaint,  ///< the whole view is painted again
    layout,   ///< the chart is laid out again (children sorted by `tri`), then repainted
    rebuild,  ///< rejoue(person): the chart is recomputed for `person` (0 = ask, rejoue_asking)
};

struct CommandEffect {
    Followup kind = Followup::none;
    int person = 0;  ///< rebuild only
    bool operator==(const CommandEffect&) const = default;
};

/// Does what an effect says. Returns rejoue's result for a rebuild, else 0.
int carry_out(ChartState& state, const CommandEffect& effect);

/// The canonical ids of the display option commands (switches, given names, flags, sort).
std::span<const int> display_option_ids();
/// Runs the display option command `id` (canonical): changes the setting, writes it, and says
/// what follows. An id that is not a display option changes nothing.
CommandEffect display_option_command(ChartState& state, int id);

/// The person a rebuild starts from: ancestor box 1, else descendant box 1; 0 without a box.
int chart_root_person(const ChartState& state);

/// Tree type commands (canonical id -> TreeType 1, 2, 3, 7, 15); 0 for another id.
int tree_type_of_command(int id);
/// Cousin mode commands (canonical id -> CousinMode 0..3); -1 for another id.
int cousin_mode_of_command(int id);
/// Ids of both families, canonical.
std::span<const int> tree_type_ids();
std::span<const int> cousin_mode_ids();

/// Sets the tree type (not a profile value); rebuilds for the root person when the chart has a
/// box. The active type changes nothing.
CommandEffect set_tree_type(ChartState& state, int tree_type);
/// Sets and writes "setcousin"; rebuilds for ancestor box 1 when there is one. The active mode
/// changes nothing.
CommandEffect set_cousin_mode(ChartState& state, int mode);
/// New origin person: ask for one.
CommandEffect new_origin(const ChartState& state);
/// The menu's previous representation: back to `previous_origin` (0 asks, like new_origin).
CommandEffect previous_representation(const ChartState& state);
/// The F2 key: back to `previous_origin` when there is one, else nothing.
CommandEffect previous_origin_key(const ChartState& state);

}  // namespace quorvel::model
