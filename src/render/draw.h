#pragma once
// The chart painter: paints the laid-out chart of a ChartState onto one device context. The
// screen, each printed page, the picture export and the clipboard copy all call it; they differ
// only in the size and the two rectangles they pass.
#include "model/chart_state.h"
#include "platform/dc.h"
#include "render/image.h"
#include "render/paint_messages.h"

namespace quorvel::render {

/// Who is painting. The zoom enlarges the background on the screen only: the export, the
/// printer and the clipboard paint as at zoom 1, so their background is neither stretched nor
/// misplaced. Only the screen paint stores the box rectangles that the mouse hit-tests.
enum class PaintTarget { screen, picture };

/// Paints the chart of `view` on `dc`.
/// - size: the drawing width and height in device units before they are fitted to the chart's
///   aspect ratio;
/// - client: the drawing origin (left, top); right and bottom bound the background tiling and
///   place the title corners. Lowered by one at right and bottom after a plain background;
/// - update: the area to paint; boxes outside it are not painted.
/// Writes into `view` the stored box rectangles (screen only), tree_extent, flag_id, line_height,
/// year_font_ok; setsosa, aboville and setma_gene hold 0 or 1 afterwards. `images` holds the
/// fill and flag bitmaps between paints. Failures are collected in `messages`; the caller shows
/// them (PaintMessages::flush) once the paint has returned.
void draw(model::ChartState& view, ChartImages& images, platform::Dc& dc, platform::Size size,
          platform::Rect& client, const platform::Rect& update, PaintMessages& messages,
          PaintTarget target = PaintTarget::picture);

}  // namespace quorvel::render
