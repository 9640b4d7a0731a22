#pragma once
// The options reset: every chart option back to a fixed value, in memory and in the profile.

namespace quorvel::model {

class ChartState;

/// Puts every option back in the fixed order of the settings table (a few values differ from
/// the load defaults, and a few are set in memory but written otherwise), deletes the
/// remembered file folder "open", and rebuilds the chart for the person of ancestor box 1 when
/// the chart has ancestor boxes. Not touched: "biologique", the spouse's date and place
/// switches, and the marriage label colour.
void on_reset_options(ChartState& state);

}  // namespace quorvel::model
