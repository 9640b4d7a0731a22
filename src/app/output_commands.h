#pragma once
// The chart's output commands: print (with and without the print dialog), print preview, print
// setup, page setup (pages across and down), picture export and the clipboard copy, registered
// on the frame's command actions.
namespace quorvel::app {

class CommandActions;
class CQuorvelView;

/// Registers the output commands of `view` on `commands`. The printer settings chosen in print
/// setup and the print dialog are kept for the life of the view.
void register_output_commands(CommandActions& commands, CQuorvelView& view);

}  // namespace quorvel::app
