#pragma once
// The tree computation: the working person table becomes the two box lists of one chart, for the
// chart type (`tree_type`) and the cousin mode (`setcousin`) of the chart's state.
#include "model/chart_state.h"

namespace quorvel::model {

/// Chart types (bits: 2 ancestor part, 7 = 7 descendants of a parent, 8 the ancestors' other children).
enum TreeType : int {
    TREE_DESCENDANTS = 1,
    TREE_ANCESTORS = 2,
    TREE_BOTH = 3,
    TREE_SIBLINGS = 7,
    TREE_UNCLES = 15,
};

/// Builds both box lists from `persons` (loaded afresh by the caller before each call), after
/// copying the table into `persons_copy`. With `origin` 0 it first counts every named person's
/// ancestors and descendants and asks `state.chooser` for the person and the chart type.
/// Leaves `desc_count` and `asc_count` at the next free index of each list (at least 1 after a
/// chart), `origin` at the descendant root and `asc_root` at the chosen person.
/// Returns 0 when the chart was built, when the chooser was closed without a choice (both counts
/// 0), when there is no valid origin and when the drawing copy cannot be made; -1 when a box list
/// cannot grow or a person of the descendant part has more than 35 children (after the message),
/// and when memory runs out on the way (after the limited-by-memory message; both lists are then
/// empty). Never throws. `table_is_snapshot` says that `persons` holds records 0..person_count
/// exactly as the snapshot stream does (just read or reloaded): a chart that starts with the
/// chooser then takes its drawing copy from the snapshot while the chooser is shown.
int compute_tree(ChartState& state, bool table_is_snapshot = false);

/// Gives `table` (records 0..count, as loaded from the snapshot) what the person chooser is shown
/// when compute_tree asks it: working fields reset, every named person's ancestors and
/// descendants counted.
void prepare_chooser_table(PersonRecord* table, int count);

}  // namespace quorvel::model
