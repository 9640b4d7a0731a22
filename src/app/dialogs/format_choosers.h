#pragma once
// The Format menu's choosers: Qt's own font and colour dialogs (not the desktop's, which lack
// underline, strike-out or the custom colours) around the model's font and colour commands.
namespace quorvel::app {

class CQuorvelView;

/// Runs the font chooser for font command `id`, starting from its font and colour. On OK the
/// font (box fonts at the fixed size, the title font at the size chosen) and the colour are
/// stored and written; returns false on cancel (nothing changes).
bool choose_font(CQuorvelView& view, int id);

/// Runs the colour chooser for colour command `id` with the 16 grey custom colours and stores
/// its result, the starting colour after a cancel. Returns false for an unknown id.
bool choose_colour(CQuorvelView& view, int id);

}  // namespace quorvel::app
