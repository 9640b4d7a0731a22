#pragma once
// The conditions of the update rules, over the chart state. The rule rows themselves are data
// (tables/update_rules.cpp).
#include "model/chart_state.h"

namespace quorvel::app::predicates {

/// True when the state member equals `value` (a check mark for one setting value).
template <auto Member, auto Value>
bool equals(const model::ChartState& state) {
    return state.*Member == Value;
}

/// True when the state member is non-zero (the tool-bar flags).
template <auto Member>
bool is_set(const model::ChartState& state) {
    return state.*Member != 0;
}

/// The chart has at least one box (a new origin can be chosen).
bool has_boxes(const model::ChartState& state);
/// The chart has more than one box in one of its lists (filter, export).
bool has_several_boxes(const model::ChartState& state);
/// A previous origin is known.
bool has_previous_origin(const model::ChartState& state);
/// The ancestor part has at least two boxes (ancestor-based tree types).
bool has_ancestors(const model::ChartState& state);
/// The chosen person (ancestor box 1) has a child in its box (descendants).
bool root_has_children(const model::ChartState& state);
/// The view is zoomed in (zoom out possible).
bool is_zoomed_in(const model::ChartState& state);

}  // namespace quorvel::app::predicates
