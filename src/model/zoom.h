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

/// The view's client size changed: the chart is drawn to the new size. Halves the zoom while
/// the drawing passes kMaxDrawingExtent (a window grown at the deepest zoom), keeps the window on
/// the chart as after a layout (keep_window_on_chart: the chart point at the window's centre
/// stays there, a window on no box comes onto the nearest one), then sets the scroll range and
/// position for the new size. Returns true when the zoom changed.
bool client_resized(ChartState& state);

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
