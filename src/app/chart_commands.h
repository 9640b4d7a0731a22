#pragma once
// The chart view's commands: file opening, zoom, the display options, the tree type, cousin
// mode and origin commands, the font and colour choosers and the options reset, registered on
// the frame's command actions. The model decides what each changes; these only dispatch.
namespace quorvel::model {
struct CommandEffect;
}

namespace quorvel::app {

class CommandActions;
class CQuorvelView;

/// Carries out what a command asks of the chart; a rebuild shows the wait cursor.
void carry_out(CQuorvelView& view, const model::CommandEffect& effect);

/// Registers every chart command of `view` on `commands` (both must live as long as each other).
void register_chart_commands(CommandActions& commands, CQuorvelView& view);

}  // namespace quorvel::app
