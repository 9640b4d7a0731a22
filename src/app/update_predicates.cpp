#include "app/update_predicates.h"

namespace quorvel::app::predicates {

bool has_boxes(const model::ChartState& state) { return state.desc_count != 0 || state.asc_count != 0; }

bool has_several_boxes(const model::ChartState& state) { return state.asc_count > 1 || state.desc_count > 1; }

bool has_previous_origin(const model::ChartState& state) { return state.previous_origin != 0; }

bool has_ancestors(const model::ChartState& state) { return state.asc_count >= 2; }

bool root_has_children(const model::ChartState& state) {
    // Without an ancestor part there is no box 1 to look at (the list may not even exist).
    return state.asc_count >= 1 && state.asc_boxes != nullptr && state.asc_boxes[1].child_count > 0;
}

bool is_zoomed_in(const model::ChartState& state) { return state.zoom >= 2; }

}  // namespace quorvel::app::predicates
