#pragma once
// The person-level parts of the view: the person card on Ctrl + right click and the descendant
// filter command.
#include <functional>

namespace quorvel::app {

class CommandActions;
class CQuorvelView;
class Filtre;

/// Connects the person card to `view` and registers the descendant filter on `commands` (both
/// must live as long as each other).
void register_person_commands(CommandActions& commands, CQuorvelView& view);

/// The descendant filter command: runs the filter dialog on the view's filter and, on OK, keeps
/// its choice, hides the boxes outside it, lays the chart out again and repaints. `run` runs
/// the dialog (empty: modally).
void on_descendant_filter(CQuorvelView& view, const std::function<int(Filtre&)>& run = {});

}  // namespace quorvel::app
