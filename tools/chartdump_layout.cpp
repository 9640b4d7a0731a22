// The laid-out chart part of chartdump: open_gedcom and rejoue on a fresh state, then both box
// lists with their columns, positions and numbers, and the chart's extents.
#include "chartdump_layout.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "dump_json.h"
#include "model/chart_state.h"
#include "model/recompute.h"
#include "platform/chooser.h"
#include "platform/host.h"
#include "platform/text_codec.h"

namespace quorvel::tools {

namespace {

// A recompute step's person: "0" asks the chooser (0); -1 when the file has no such person.
int step_origin(const model::PersonIdentifiers& identifiers, const model::PersonRecord* persons, int count,
                const std::string& text) {
    // Only the exact text "0" means ask the chooser. A lookup that finds nothing, or a
    // non-positive index, becomes -1 so that chain_fields can tell a missing person from a request
    // to ask.
    if (text == "0") return 0;
    const int found = find_origin(identifiers, persons, count, text);
    return found > 0 ? found : -1;
}

// Answers the first chart with the command line's origin and type, and resolves the origins of
// the recompute steps on the table as read.
class LayoutChooser : public platform::PersonChooser {
public:
    // Holds references only, so the options and the identifier table must outlive the chooser; in
    // chain_fields they are parameters or locals of the same call.
    LayoutChooser(const TreeOptions& tree, const LayoutOptions& layout, const model::PersonIdentifiers& identifiers)
        : tree_(tree), layout_(layout), identifiers_(identifiers) {}

    // Only the first call answers; any later call gets the default answer. The step origins are
    // resolved here, on the person table as open_gedcom passes it, one entry per step in order.
    platform::ChooserAnswer choose(model::PersonRecord* persons, int person_count) override {
        if (answered_) return {};
        answered_ = true;
        for (const auto& step : layout_.steps) step_origins.push_back(step_origin(identifiers_, persons, person_count, step.origin));
        if (tree_.origin.empty()) return {};
        const int origin = find_origin(identifiers_, persons, person_count, tree_.origin);
        // The failure is only recorded here; chain_fields turns it into an error once open_gedcom
        // returns.
        if (origin <= 0) {
            origin_missing = true;
            return {};
        }
        return {true, origin, tree_.type};
    }

    std::vector<int> step_origins;  ///< -1 or 0 where the step names no person (0 = ask)
    bool origin_missing = false;    ///< the first chart's origin is not in the file

private:
    const TreeOptions& tree_;
    const LayoutOptions& layout_;
    const model::PersonIdentifiers& identifiers_;
    bool answered_ = false;
};

// Six decimals, so 2.5 prints as 2.500000.
std::string fixed(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", v);
    return text;
}

// The chart's own fields after an open or a rebuild, then what it raised.
void add_chart_fields(JsonObject& o, const model::ChartState& st) {
    // These are the same values chain_fields records after the open, repeated inside each step's
    // header.
    o.add("desc_count", st.desc_count)
        .add("asc_count", st.asc_count)
        .add("desc_extent", st.desc_extent)
        .add("tree_extent", st.tree_extent)
        .raw("pos_min", fixed(st.pos_min))
        .raw("pos_max", fixed(st.pos_max))
        .add("zoom", st.zoom);
}

}  // namespace

// Removes --layout, each --rejoue with its value, and any --set that comes after the first
// --rejoue. A --set that comes before the first --rejoue stays among the arguments for the tree
// options.
bool take_layout_options(std::vector<std::string>& args, LayoutOptions& options, std::string& error) {
    std::vector<std::string> rest;
    std::vector<std::string> pending;
    bool stepping = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--layout") continue;
        const bool ours = a == "--rejoue" || (stepping && a == "--set");
        if (!ours) {
            rest.push_back(a);
            continue;
        }
        // A flag given as the last argument has no value, and this is an error.
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (a == "--rejoue") {
            // A vector that has been moved from is left in an unspecified state, so it is cleared
            // before it gathers again.
            options.steps.push_back({value, std::move(pending)});
            pending.clear();
            stepping = true;
        } else {
            if (value.find('=') == std::string::npos) {
                error = "--set needs NAME=VALUE";
                return false;
            }
            pending.push_back(value);
        }
    }
    if (!pending.empty()) {
        error = "--set after the last --rejoue has no step";
        return false;
    }
    // The arguments are replaced only on success; on any error they are left as they came in.
    args = std::move(rest);
    return true;
}

// Works on a fresh state with its own host, separate from any state the caller holds.
bool chain_fields(const std::string& path, const TreeOptions& tree, const LayoutOptions& options,
                  std::vector<std::pair<std::string, std::string>>& fields, std::string& error,
                  const ChainFinish& finish) {
    DumpHost host;
    model::ChartState st(host);
    if (!apply_settings(st, tree, error)) return false;
    LayoutChooser chooser(tree, options, st.identifiers);
    st.chooser = &chooser;
    st.origin = 0;
    const int opened = model::open_gedcom(st, path);
    // The chooser is a local object, so it is detached before any later call could reach it.
    st.chooser = nullptr;
    if (chooser.origin_missing) {
        error = "no person " + tree.origin + " in the file";
        return false;
    }
    // Without fields (--quiet) the chart is all that is wanted: a file not read has none to rebuild.
    if (options.quiet && st.gedcom_path.empty()) return !finish || finish(st, fields, error);
    fields.emplace_back("origin", std::to_string(st.origin));
    fields.emplace_back("asc_root", std::to_string(st.asc_root));
    fields.emplace_back("tree_type", std::to_string(st.tree_type));
    fields.emplace_back("tree_result", std::to_string(opened));
    // take() empties the host, so each step's "messages" holds only what that step raised.
    fields.emplace_back("tree_messages", host.take());
    fields.emplace_back("desc_count", std::to_string(st.desc_count));
    fields.emplace_back("asc_count", std::to_string(st.asc_count));
    fields.emplace_back("desc_extent", std::to_string(st.desc_extent));
    fields.emplace_back("tree_extent", std::to_string(st.tree_extent));
    fields.emplace_back("pos_min", fixed(st.pos_min));
    fields.emplace_back("pos_max", fixed(st.pos_max));
    fields.emplace_back("zoom", std::to_string(st.zoom));
    if (!options.quiet) {
        fields.emplace_back("desc_boxes", boxes_json(st, st.desc_boxes, st.desc_count, true));
        fields.emplace_back("asc_boxes", boxes_json(st, st.asc_boxes, st.asc_count, true));
    }
    for (std::size_t k = 0; k < options.steps.size(); ++k) {
        const LayoutOptions::Step& step = options.steps[k];
        // If open_gedcom never asked the chooser, step_origins is short, and the missing entry
        // counts as -1.
        const int origin = k < chooser.step_origins.size() ? chooser.step_origins[k] : -1;
        if (origin < 0) {
            error = "no person " + step.origin + " in the file";
            return false;
        }
        TreeOptions changes;
        changes.settings = step.settings;
        // Settings are applied to the same state, so each step also carries the settings of
        // earlier steps.
        if (!apply_settings(st, changes, error)) return false;
        const int result = st.rejoue(origin);
        if (options.quiet) continue;
        JsonArray settings;
        for (const std::string& s : step.settings) {
            std::string quoted;
            // Each setting is quoted as a JSON string, so a=1 becomes "a=1".
            append_json_string(quoted, s);
            settings.add(quoted);
        }
        JsonObject header;
        header.add("rejoue", step.origin)
            .raw("settings", settings.str())
            .add("result", result)
            .add("origin", st.origin)
            .add("asc_root", st.asc_root)
            .add("tree_type", st.tree_type);
        add_chart_fields(header, st);
        header.raw("messages", host.take());
        // Steps are numbered from 1, giving rejoue_1, rejoue_1_desc_boxes and rejoue_1_asc_boxes.
        const std::string prefix = "rejoue_" + std::to_string(k + 1);
        fields.emplace_back(prefix, header.str());
        fields.emplace_back(prefix + "_desc_boxes", boxes_json(st, st.desc_boxes, st.desc_count, true));
        fields.emplace_back(prefix + "_asc_boxes", boxes_json(st, st.asc_boxes, st.asc_count, true));
    }
    // An empty finish counts as success; otherwise its result is returned.
    return !finish || finish(st, fields, error);
}

}  // namespace quorvel::tools
