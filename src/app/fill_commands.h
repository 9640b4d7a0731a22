#pragma once
// The box-fill and background-fill commands: the fill sheet on the view's FillStyle, and on any
// result but Cancel its eight profile values and a repaint.
#include <functional>

namespace quorvel::model {
class ChartState;
}

namespace quorvel::app {

class CommandActions;
class CQuorvelView;
class CALLControlsSheet;

inline constexpr int kCmdBoxFill = 32842;
inline constexpr int kCmdBackgroundFill = 32843;

/// Writes the eight "Settings" values of the box fill (`boxes`) or the background fill, in the
/// order the commands write them.
void write_fill_style(model::ChartState& state, bool boxes);

/// Runs the sheet modally; tests drive it with their own runner, which returns the result.
using FillSheetRunner = std::function<int(CALLControlsSheet& sheet)>;

/// The box-fill (`boxes`) or background-fill command. Returns true when the fill was stored.
bool run_fill_command(CQuorvelView& view, bool boxes, const FillSheetRunner& run = {});

/// Registers both commands of `view` on `commands`.
void register_fill_commands(CommandActions& commands, CQuorvelView& view);

}  // namespace quorvel::app
