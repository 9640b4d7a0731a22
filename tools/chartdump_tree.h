#pragma once
// The chart part of chartdump: the tree options of the command line and the box lists as JSON.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/chart_state.h"

namespace quorvel::tools {

struct TreeOptions {
    std::string origin;                 ///< "@I12@" (GEDCOM identifier) or a person index; empty: none
    int type = 3;                       ///< chart type the chooser answers with
    std::vector<std::string> settings;  ///< "NAME=VALUE" in command-line order
};

/// Takes the options --origin ID, --type T and --set NAME=VALUE out of args (the rest stays).
/// Returns false with a message for a malformed one.
bool take_tree_options(std::vector<std::string>& args, TreeOptions& options, std::string& error);

/// Sets every --set value as if loaded from the profile. False with a message for a bad one.
bool apply_settings(model::ChartState& state, const TreeOptions& options, std::string& error);

/// Computes the chart as opening the file does, the chooser answering with the origin and the
/// type (it answers "cancelled" without --origin), and returns the top-level fields `origin`,
/// `asc_root`, `tree_type`, `tree_result`, `tree_messages` (what `take_messages` gives after the
/// computation), `desc_boxes` and `asc_boxes`. False with a message for an origin not in the file.
bool tree_fields(model::ChartState& state, const TreeOptions& options, const std::function<std::string()>& take_messages,
                 std::vector<std::pair<std::string, std::string>>& fields, std::string& error);

}  // namespace quorvel::tools
