#pragma once
// The chart layout: a contour (tidy-tree) layout per generation that gives every box its column
// and its position, the extents of the chart, the zoom limit, and the two drawing sizes derived
// from the laid-out chart.
#include <cstdint>

#include "platform/view_port.h"

namespace quorvel::model {

class ChartState;

/// Lays out both box lists of `state` (counts = number of boxes, links renumbered by the box
/// sort): child sort by `tri`, ancestor child and sibling lists, `column` and `position` of every
/// box, `desc_extent`, `tree_extent`, `pos_min`, `pos_max` (and the `asc_pos_` pair), the zoom
/// limit (with update_scroll_sizes when the zoom stays above 1), then the Sosa and Aboville
/// numbering. Returns 0, or -1 after the stop message "layout_tree : malloc" when the contour
/// arrays cannot be allocated (the layout then stops where it was).
int layout_tree(ChartState& state);

/// The height and width to draw the laid-out chart with in an area of `width` x `height`
/// pixels so that it is not distorted: the area itself unless its aspect ratio W / H is more
/// than 1.5 times the chart's (then the width shrinks) or less than 0.7 times (the height
/// shrinks). The result value carries no meaning.
int fit_aspect(const ChartState& state, int width, int height, double& out_height, double& out_width);

/// The view's scroll range at the current zoom: the inset client size (client less one pixel on
/// each side) times `zoom`; when the chart has boxes, on the axis where fit_aspect narrows the
/// drawing, the drawing's size plus one client size, if that is less.
struct ScrollExtent {
    std::int64_t width;
    std::int64_t height;
    std::int64_t inset_width;   ///< client width - 2
    std::int64_t inset_height;  ///< client height - 2
};
ScrollExtent scroll_extent(const ChartState& state, platform::ClientSize client);

/// After a layout or a new window size: the scroll position (`scroll_x`, `scroll_y`) that shows
/// the laid-out chart. The chart point at the window's centre keeps its place in the chart when
/// the zoom was lowered from `zoom_before` and when the client size differs from
/// `scroll_client`, the size the position was kept for before (the chart is drawn to the
/// window's size); then a window that would show no box (past the chart's end, or in a gap of
/// it) is centred on the box nearest its centre. `scroll_client` becomes the client size. Finds
/// the boxes through an index of the layout's drawn boxes by column, made at the first call
/// after a layout (without memory for it, only the centre is kept). Needs the view's client
/// size: without a view nothing changes.
void keep_window_on_chart(ChartState& state, std::int64_t zoom_before);

/// Sets the view's scroll range for the current zoom (scroll_extent) and its scroll position, then
/// repaints the whole view. With no box it only repaints; with no view it does nothing.
void update_scroll_sizes(ChartState& state);

}  // namespace quorvel::model
