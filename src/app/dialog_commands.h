#pragma once
// The commands that run the option dialogs of the boxes, lines, spacing, generations, empty
// boxes and implex links: what each dialog starts from, which result counts, and then what the
// model writes and repaints, lays out again or rebuilds.
namespace quorvel::app {

class CommandActions;
class CQuorvelView;

/// Canonical (French) ids of these commands.
inline constexpr int kCmdInterval = 32780;
inline constexpr int kCmdLines = 32796;
inline constexpr int kCmdGenerations = 32820;
inline constexpr int kCmdFrameRatio = 32840;
inline constexpr int kCmdImplex = 32851;
inline constexpr int kCmdEmptyBoxes = 32858;
inline constexpr int kCmdBoxContents = 32895;

/// Registers the dialog commands of `view` on `commands` (both must live as long as each other).
void register_dialog_commands(CommandActions& commands, CQuorvelView& view);

}  // namespace quorvel::app
