#pragma once
// The "?" menu's help commands: the help viewer and the check for a newer version.
namespace quorvel::app {

class CommandActions;
class CQuorvelView;

/// Registers the help viewer and the update check on `commands`.
void register_help_commands(CommandActions& commands, CQuorvelView& view);

/// Starts the update check of the start (when "automise" is set); returns at once.
void check_update_at_start(CQuorvelView& view);

}  // namespace quorvel::app
