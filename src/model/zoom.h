#pragma once
// Zoom by powers of two: 1 shows the whole chart in the window, each step in doubles the
// scrollable area. The scroll range and position go to the state's view port.
#include <cstdint>

namespace quorvel::model {

class ChartState;

/// Largest extent, in device pixels, of the drawing at a zoom: the drawing (zoom x the inset
/// client size), its stored box rectangles and the scroll positions are 32-bit device values, and
/// a click doubles a scroll position before the zoom-in is judged, so half the 32-bit range.
/// Any chart can be zoomed until its boxes are readable within it.
inline constexpr std::int64_t kMaxDrawingExtent = std::int64_t{1} << 30;

/// True when the drawing at `zoom` stays within kMaxDrawingExtent on both axes for the view's
/// client size (without a view, for a client of one pixel).
bool zoom_fits_device(const ChartState& state, std::int64_t zoom);

/// Halves the zoom while the drawing passes kMaxDrawingExtent (after the window grew), then sets
/// the scroll range. Returns true when the zoom changed.
bool keep_zoom_within_device(ChartState& state);

/// True when one more zoom-in step would put the drawing past kMaxDrawingExtent (judged at the
/// doubled zoom) or make the boxes larger than the chart gives room for (judged at the current
/// zoom).
bool zoom_in_refused(const ChartState& state);

/// Doubles the zoom unless refused, then sets the scroll range; the position is `scroll_x` /
/// `scroll_y` (0 on an axis where the area fits the window). Repaints, also without a chart.
/// Returns false when refused (nothing changes, no repaint).
bool zoom_in(ChartState& state);

/// Halves the zoom (nothing at zoom 1), sets the scroll range and keeps the position inside it.
/// Returns false at zoom 1.
bool zoom_out(ChartState& state);

/// Back to zoom 1: the scroll position and the scroll range of zoom 1, and a repaint.
void zoom_default(ChartState& state);

}  // namespace quorvel::model
