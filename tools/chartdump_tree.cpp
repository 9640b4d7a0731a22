// The chart part of chartdump: runs the tree computation and prints both box lists.
#include "chartdump_tree.h"

#include <charconv>
#include <cstdio>

#include "dump_json.h"
#include "model/settings.h"
#include "model/tree_compute.h"
#include "platform/chooser.h"
#include "platform/text_codec.h"

namespace quorvel::tools {

namespace {

// Succeeds only when the whole text is one number that fits in an int: "12" gives 12, while "12x"
// stops before the x and "" reads nothing, so both fail, as does a value out of range.
bool parse_int(std::string_view text, int& value) {
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

}  // namespace

// Each box is recorded and answered with ID_OK, so a computation that asks a question goes on as
// if it were confirmed.
int DumpHost::message_box(std::u16string_view text, std::u16string_view caption, int type) {
    messages.add(JsonObject()
                     .add("text", platform::utf16_to_utf8(text))
                     .add("caption", platform::utf16_to_utf8(caption))
                     .add("type", type)
                     .str());
    return platform::ID_OK;
}

// Status texts go into the same array as message boxes, so the dump keeps the order in which both
// kinds were raised.
void DumpHost::set_status_text(std::u16string_view text) {
    messages.add(JsonObject().add("text", platform::utf16_to_utf8(text)).add("caption", "").add("type", 0).str());
}

// Starts a fresh one-per-line array, so the next call returns only what was raised after this one.
std::string DumpHost::take() {
    std::string text = messages.str();
    messages = JsonArray(true);
    return text;
}

int find_origin(const model::PersonIdentifiers& identifiers, const model::PersonRecord* persons, int count,
                const std::string& origin) {
    // Identifiers that do not number their persons are matched as written.
    if (!identifiers.empty()) {
        // A hit is returned at once; a miss on an '@' origin is final.
        const int found = identifiers.find(origin);
        // A text without '@' that the identifiers do not know falls through and is tried as a
        // person index.
        if (found != 0 || (!origin.empty() && origin[0] == '@')) return found;
    }
    // Without identifiers, the first run of digits is used: for "@I12@" the scan skips "@I", stops
    // before the closing "@", reads 12, then looks for gedcom_id 12.
    if (!origin.empty() && origin[0] == '@') {
        std::size_t first = 1;
        while (first < origin.size() && (origin[first] < '0' || origin[first] > '9')) ++first;
        std::size_t last = first;
        while (last < origin.size() && origin[last] >= '0' && origin[last] <= '9') ++last;
        int id = 0;
        // With no digits the substring is empty and fails to parse; "@I0@" is rejected by id <= 0.
        if (!parse_int(std::string_view(origin).substr(first, last - first), id) || id <= 0) return 0;
        // Persons are looked up at indexes 1..count.
        for (int i = 1; i <= count; ++i)
            if (persons[i].gedcom_id == id) return i;
        return 0;
    }
    int index = 0;
    // "0", "-3" or an index past count all give 0, the same answer as an unknown origin.
    if (!parse_int(origin, index) || index < 1 || index > count) return 0;
    return index;
}

std::string box_json(const model::ChartState& state, const model::TreeBox& b, bool laid_out) {
    const model::PersonRecord& p = state.persons_copy[b.person];
    std::string name = platform::utf16_to_utf8(std::u16string_view(p.surname));
    // The space and given names are added only when the given names are not empty.
    if (p.given_names[0] != 0) name += " " + platform::utf16_to_utf8(std::u16string_view(p.given_names));
    JsonArray children;
    // At most kMaxChildren entries are written, even when child_count is larger.
    for (int k = 0; k < b.child_count && k < model::kMaxChildren; ++k) children.add(std::to_string(b.child[k]));
    JsonObject o;
    o.add("person", b.person)
        .add("gedcom_id", p.gedcom_id)
        .add("name", name)
        .raw("number", b.number.to_string())
        .raw("sosa", b.sosa.to_string())
        .add("father", b.father)
        .add("mother", b.mother)
        .raw("child", children.str())
        .add("child_count", b.child_count)
        .add("hidden", b.hidden)
        .add("empty", b.empty);
    if (laid_out) {
        char position[64];
        // A fixed six decimals keeps the text of a position the same from one run to the next.
        std::snprintf(position, sizeof position, "%.6f", b.position);
        // The numbering writes the Aboville text into the working table at the box's person.
        o.add("column", b.column).raw("position", position).add("aboville", state.persons[b.person].aboville_text);
    }
    return o.str();
}

std::string boxes_json(const model::ChartState& state, const model::TreeBox* boxes, int count, bool laid_out) {
    JsonArray out(true);
    for (int k = 1; k <= count; ++k) out.add(box_json(state, boxes[k], laid_out));
    return out.str();
}

// Each option that takes a value consumes the next argument. Every other argument stays in `rest`
// in its order. A repeated --origin or --type keeps the last one, while --set values pile up.
bool take_tree_options(std::vector<std::string>& args, TreeOptions& options, std::string& error) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--tree-only") {
            options.tree_only = true;
            continue;
        }
        if (a != "--origin" && a != "--type" && a != "--set") {
            rest.push_back(a);
            continue;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (a == "--origin") {
            options.origin = value;
        } else if (a == "--type") {
            if (!parse_int(value, options.type) ||
                (options.type != 1 && options.type != 2 && options.type != 3 && options.type != 7 && options.type != 15)) {
                error = "--type must be 1, 2, 3, 7 or 15";
                return false;
            }
        } else {
            // Only the '=' is checked here; the name and value are judged when apply_settings
            // runs.
            if (value.find('=') == std::string::npos) {
                error = "--set needs NAME=VALUE";
                return false;
            }
            options.settings.push_back(value);
        }
    }
    args = std::move(rest);
    return true;
}

bool apply_settings(model::ChartState& state, const TreeOptions& options, std::string& error) {
    for (const std::string& s : options.settings) {
        // The split is at the first '=', so "A=b=c" sets A to "b=c". On a failure, the settings
        // before it stay applied.
        const std::size_t eq = s.find('=');
        if (!model::set_setting(state, s.substr(0, eq), s.substr(eq + 1))) {
            error = "unknown setting or bad value: " + s;
            return false;
        }
    }
    return true;
}

bool tree_fields(model::ChartState& state, const TreeOptions& options, const std::function<std::string()>& take_messages,
                 std::vector<std::pair<std::string, std::string>>& fields, std::string& error) {
    platform::ScriptedChooser chooser;
    // With no origin, the chooser is given no answer.
    if (!options.origin.empty()) {
        const int origin = find_origin(state.identifiers, state.persons, state.person_count, options.origin);
        if (origin == 0) {
            error = "no person " + options.origin + " in the file";
            return false;
        }
        chooser.answers.push_back({true, origin, options.type});
    }
    // The chooser lives on this stack frame, so it is attached only while the computation runs and
    // detached right after.
    state.chooser = &chooser;
    // The origin is cleared so that the computation takes its origin from the chooser, as an open
    // does.
    state.origin = 0;
    // With no persons, nothing is computed and the fields report result 0 and the state as it
    // stands.
    const int result = state.person_count > 0 ? model::compute_tree(state) : 0;
    state.chooser = nullptr;
    fields.emplace_back("origin", std::to_string(state.origin));
    fields.emplace_back("asc_root", std::to_string(state.asc_root));
    fields.emplace_back("tree_type", std::to_string(state.tree_type));
    fields.emplace_back("tree_result", std::to_string(result));
    fields.emplace_back("tree_messages", take_messages());
    // The computation leaves each count at the next free index.
    fields.emplace_back("desc_boxes", boxes_json(state, state.desc_boxes, state.desc_count - 1, false));
    fields.emplace_back("asc_boxes", boxes_json(state, state.asc_boxes, state.asc_count - 1, false));
    return true;
}

}  // namespace quorvel::tools
