#pragma once
// A new origin asked of the person chooser while a chart is shown. The chooser is given a table
// of its own, loaded from the snapshot, so the chart and everything it is drawn from stay as they
// are until a person has been chosen: a chooser closed without a choice changes nothing.

namespace quorvel::model {

class ChartState;

/// rejoue(0) for the chart on screen. With a chart, a snapshot and the memory for a second
/// table, the chooser runs on that table first; a choice then rebuilds the chart through
/// rejoue(0) with the chooser's answer given again, and a chooser closed without a choice leaves
/// the boxes, the origin, the tree type, the previous origin and every other value untouched
/// and returns 0. Otherwise (no chart, no snapshot, no memory) it is rejoue(0). Either way the
/// status line ends on its idle text.
int rejoue_asking(ChartState& state);

}  // namespace quorvel::model
