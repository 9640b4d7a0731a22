#pragma once
// Zoom by powers of two: 1 shows the whole chart in the window, each step in doubles the
// scrollable area. The scroll range and position go to the state's view port.
namespace quorvel::model {

class ChartState;

/// True when one more zoom-in step would put the drawing past its coordinate limits or make the
/// boxes larger than the chart gives room for (judged at the current zoom).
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
