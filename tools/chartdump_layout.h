#pragma once
// The laid-out chart part of chartdump: the whole open chain on a fresh state, then any
// recompute steps, with columns, positions, numbers and the chart's extents as JSON.
#include <string>
#include <utility>
#include <vector>

#include "chartdump_tree.h"

namespace quorvel::tools {

struct LayoutOptions {
    struct Step {
        std::string origin;                 ///< "@I12@" or a person index
        std::vector<std::string> settings;  ///< "NAME=VALUE" set before this step's rebuild
    };
    bool wanted = false;      ///< --layout or a --rejoue step was given
    std::vector<Step> steps;  ///< --rejoue steps in command-line order
};

/// Takes --layout, --rejoue ID and the --set NAME=VALUE options that come after the first --rejoue out of
/// args: each such --set applies before the next --rejoue. False with a message for a malformed
/// one, or for a --set after the last --rejoue.
bool take_layout_options(std::vector<std::string>& args, LayoutOptions& options, std::string& error);

/// Opens `path` on a fresh state with the tree options' settings, origin and type (the chooser
/// answers as for the tree fields), then runs each step, and appends the fields `layout`,
/// `layout_desc_boxes`, `layout_asc_boxes`, then `rejoue_K`, `rejoue_K_desc_boxes`,
/// `rejoue_K_asc_boxes` for step K = 1, 2, ... False with a message for a bad origin or setting.
bool layout_fields(const std::string& path, const TreeOptions& tree, const LayoutOptions& options,
                   std::vector<std::pair<std::string, std::string>>& fields, std::string& error);

}  // namespace quorvel::tools
