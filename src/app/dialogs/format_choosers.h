#pragma once
// The Format menu's choosers: Qt's own font and colour dialogs (not the desktop's, which lack
// underline, strike-out or the custom colours) around the model's font and colour commands.
#include <cstdint>

#include "platform/log_font.h"

class QWidget;

namespace quorvel::app {

class CQuorvelView;

/// Runs the font chooser owned by `owner` from `font` and `colour` (its colour button included),
/// showing the face that really draws a face the machine lacks. On OK what the user changed is
/// put into `font` (the size only for a `title` font, whose size counts) and the colour into
/// `colour`; the rest stays as stored. Returns false on cancel, leaving both as they were.
bool run_font_chooser(QWidget* owner, platform::LogFont& font, std::uint32_t& colour, bool title);

/// Runs the font chooser for font command `id`, starting from its font and colour. On OK the
/// font (box fonts at the fixed size, the title font at the size chosen) and the colour are
/// stored and written; returns false on cancel (nothing changes).
bool choose_font(CQuorvelView& view, int id);

/// Runs the colour chooser for colour command `id` with the 16 grey custom colours and stores
/// its result, the starting colour after a cancel. Returns false for an unknown id.
bool choose_colour(CQuorvelView& view, int id);

}  // namespace quorvel::app
