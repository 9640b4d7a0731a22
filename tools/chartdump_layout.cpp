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

// A person named on the command line: a GEDCOM identifier such as "@I12@" (matched by its
// number) or a person index. 0 when there is none such in records 1..count.
int resolve(const model::PersonRecord* persons, int count, const std::string& text) {
    auto parse = [](std::string_view digits, int& value) {
        const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return ec == std::errc() && ptr == digits.data() + digits.size();
    };
    if (!text.empty() && text[0] == '@') {
        std::size_t first = 1;
        while (first < text.size() && (text[first] < '0' || text[first] > '9')) ++first;
        std::size_t last = first;
        while (last < text.size() && text[last] >= '0' && text[last] <= '9') ++last;
        int id = 0;
        if (!parse(std::string_view(text).substr(first, last - first), id) || id <= 0) return 0;
        for (int i = 1; i <= count; ++i) {
            if (persons[i].gedcom_id == id) return i;
        }
        return 0;
    }
    int index = 0;
    if (!parse(text, index) || index < 0 || index > count) return -1;
    return index;
}

// Answers the first chart with the command line's origin and type, and resolves the origins of
// the recompute steps on the table as read.
class LayoutChooser : public platform::PersonChooser {
public:
    LayoutChooser(const TreeOptions& tree, const LayoutOptions& layout) : tree_(tree), layout_(layout) {}

    platform::ChooserAnswer choose(model::PersonRecord* persons, int person_count) override {
        if (answered_) return {};
        answered_ = true;
        for (const auto& step : layout_.steps) step_origins.push_back(resolve(persons, person_count, step.origin));
        if (tree_.origin.empty()) return {};
        const int origin = resolve(persons, person_count, tree_.origin);
        if (origin <= 0) return {};
        return {true, origin, tree_.type};
    }

    std::vector<int> step_origins;  ///< -1 or 0 where the step names no person (0 = ask)

private:
    const TreeOptions& tree_;
    const LayoutOptions& layout_;
    bool answered_ = false;
};

std::string fixed(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", v);
    return text;
}

std::string box_json(const model::ChartState& st, const model::TreeBox& b, bool ancestor) {
    const model::PersonRecord& p = st.persons_copy[b.person];
    std::string name = platform::utf16_to_utf8(std::u16string_view(p.surname));
    if (p.given_names[0] != 0) name += " " + platform::utf16_to_utf8(std::u16string_view(p.given_names));
    JsonArray children;
    for (int k = 0; k < b.child_count && k < model::kMaxChildren; ++k) children.add(std::to_string(b.child[k]));
    JsonObject o;
    o.add("person", b.person)
        .add("gedcom_id", p.gedcom_id)
        .add("name", name)
        .raw("number", b.number.to_string())
        .add("father", b.father)
        .add("mother", b.mother)
        .raw("child", children.str())
        .add("empty", b.empty)
        .add("column", b.column)
        .raw("position", fixed(b.position));
    if (ancestor) {
        o.raw("sosa", b.sosa.to_string());
    } else {
        o.add("aboville", st.persons[b.person].aboville_text);
    }
    return o.str();
}

std::string boxes_json(const model::ChartState& st, const model::TreeBox* boxes, int count, bool ancestor) {
    JsonArray out(true);
    for (int k = 1; k <= count; ++k) out.add(box_json(st, boxes[k], ancestor));
    return out.str();
}

// The message boxes raised since the last call.
std::string take_messages(platform::RecordingHost& host) {
    JsonArray out;
    for (const auto& m : host.messages) {
        out.add(JsonObject()
                    .add("text", platform::utf16_to_utf8(m.text))
                    .add("caption", platform::utf16_to_utf8(m.caption))
                    .add("type", m.type)
                    .str());
    }
    host.messages.clear();
    return out.str();
}

void add_chart(const std::string& prefix, JsonObject header, const model::ChartState& st, int result,
               platform::RecordingHost& host, std::vector<std::pair<std::string, std::string>>& fields) {
    header.add("result", result)
        .add("origin", st.origin)
        .add("asc_root", st.asc_root)
        .add("tree_type", st.tree_type)
        .add("desc_count", st.desc_count)
        .add("asc_count", st.asc_count)
        .add("desc_extent", st.desc_extent)
        .add("tree_extent", st.tree_extent)
        .raw("pos_min", fixed(st.pos_min))
        .raw("pos_max", fixed(st.pos_max))
        .add("zoom", st.zoom)
        .raw("messages", take_messages(host));
    fields.emplace_back(prefix, header.str());
    fields.emplace_back(prefix + "_desc_boxes", boxes_json(st, st.desc_boxes, st.desc_count, false));
    fields.emplace_back(prefix + "_asc_boxes", boxes_json(st, st.asc_boxes, st.asc_count, true));
}

}  // namespace

bool take_layout_options(std::vector<std::string>& args, LayoutOptions& options, std::string& error) {
    std::vector<std::string> rest;
    std::vector<std::string> pending;
    bool stepping = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--layout") {
            options.wanted = true;
            continue;
        }
        const bool ours = a == "--rejoue" || (stepping && a == "--set");
        if (!ours) {
            rest.push_back(a);
            continue;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (a == "--rejoue") {
            options.steps.push_back({value, std::move(pending)});
            pending.clear();
            stepping = true;
            options.wanted = true;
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
    args = std::move(rest);
    return true;
}

bool layout_fields(const std::string& path, const TreeOptions& tree, const LayoutOptions& options,
                   std::vector<std::pair<std::string, std::string>>& fields, std::string& error) {
    platform::RecordingHost host;
    model::ChartState st(host);
    if (!apply_settings(st, tree, error)) return false;
    LayoutChooser chooser(tree, options);
    st.chooser = &chooser;
    st.origin = 0;
    const int opened = model::open_gedcom(st, path);
    add_chart("layout", JsonObject(), st, opened, host, fields);
    for (std::size_t k = 0; k < options.steps.size(); ++k) {
        const LayoutOptions::Step& step = options.steps[k];
        const int origin = k < chooser.step_origins.size() ? chooser.step_origins[k] : -1;
        if (origin < 0 || (origin == 0 && step.origin != "0")) {
            error = "no person " + step.origin + " in the file";
            return false;
        }
        TreeOptions changes;
        changes.settings = step.settings;
        if (!apply_settings(st, changes, error)) return false;
        const int result = st.rejoue(origin);
        JsonArray settings;
        for (const std::string& s : step.settings) {
            std::string quoted;
            append_json_string(quoted, s);
            settings.add(quoted);
        }
        JsonObject header;
        header.add("rejoue", step.origin).raw("settings", settings.str());
        add_chart("rejoue_" + std::to_string(k + 1), header, st, result, host, fields);
    }
    st.chooser = nullptr;
    return true;
}

}  // namespace quorvel::tools
