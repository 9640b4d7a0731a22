#pragma once
// The chart part of chartdump: the tree options of the command line and the box lists as JSON.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dump_json.h"
#include "model/chart_state.h"
#include "platform/host.h"

namespace quorvel::tools {

struct TreeOptions {
    std::string origin;                 ///< "@I12@" (GEDCOM identifier) or a person index; empty: none
    int type = 3;                       ///< chart type the chooser answers with
    std::vector<std::string> settings;  ///< "NAME=VALUE" in command-line order
    bool tree_only = false;             ///< --tree-only: the box lists as the computation leaves them
};

/// Records message boxes and status texts in the order they are raised, as JSON objects
/// {"text", "caption", "type"} (a status text has caption "" and type 0).
class DumpHost : public platform::Host {
public:
    int message_box(std::u16string_view text, std::u16string_view caption, int type) override;
    void set_status_text(std::u16string_view text) override;
    void begin_wait_cursor() override {}
    void end_wait_cursor() override {}
    /// The messages recorded since the last call, as a JSON array.
    std::string take();

    JsonArray messages{true};
};

/// The person an origin names: a GEDCOM identifier such as "@I12@" (matched by the number in it,
/// or as written when the file's identifiers do not number its persons) or a person index in
/// 1..count. 0 when there is none such.
int find_origin(const model::PersonIdentifiers& identifiers, const model::PersonRecord* persons, int count,
                const std::string& origin);

/// One box as JSON: every field but the screen rectangle, with the person's GEDCOM number and
/// name; `laid_out` adds the column, the position (six decimals) and the person's Aboville text.
std::string box_json(const model::ChartState& state, const model::TreeBox& box, bool laid_out);

/// Boxes 1..count of a list, one per line.
std::string boxes_json(const model::ChartState& state, const model::TreeBox* boxes, int count, bool laid_out);

/// Takes the options --origin ID, --type T, --set NAME=VALUE and --tree-only out of args (the rest stays).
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
