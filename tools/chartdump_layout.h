#pragma once
// The laid-out chart part of chartdump: the whole open chain on a fresh state, then any
// recompute steps, with columns, positions, numbers and the chart's extents as JSON.
#include <functional>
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
    std::vector<Step> steps;  ///< --rejoue steps in command-line order
    bool quiet = false;       ///< --quiet: the chart alone, no fields (and no steps after a failed read)
};

/// Takes --rejoue ID and the --set NAME=VALUE options that come after the first --rejoue out of
/// args (and --layout, which older command lines give: the chain always runs): each such --set
/// applies before the next --rejoue. False with a message for a malformed one, or for a --set
/// after the last --rejoue.
bool take_layout_options(std::vector<std::string>& args, LayoutOptions& options, std::string& error);

/// Opens `path` as the File commands do, on a fresh state with the tree options' settings, the
/// chooser answering with the origin and type ("cancelled" without an origin), then runs each
/// step, and appends the chart's top-level fields (`origin` ... `zoom`, `desc_boxes`,
/// `asc_boxes`, laid out), then `rejoue_K`, `rejoue_K_desc_boxes`, `rejoue_K_asc_boxes` for
/// step K = 1, 2, ... False with a message for an origin not in the file or a bad setting.
/// `finish`, when given, runs last on the chart as it then stands (the paint) and may append
/// fields; its failure is the chain's.
using ChainFinish = std::function<bool(model::ChartState&, std::vector<std::pair<std::string, std::string>>&,
                                       std::string&)>;
bool chain_fields(const std::string& path, const TreeOptions& tree, const LayoutOptions& options,
                  std::vector<std::pair<std::string, std::string>>& fields, std::string& error,
                  const ChainFinish& finish = {});

}  // namespace quorvel::tools
