// chartdump FILE.ged: reads a GEDCOM file as the program does and prints what it read as JSON on
// standard output (the contract is in tools/README.md). A test driver, not part of the program.
#include <QGuiApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chartdump_tree.h"
#include "chartdump_layout.h"
#include "chartdump_paint.h"
#include "dump_json.h"
#include "model/chart_state.h"
#include "model/dates.h"
#include "model/gedcom_reader.h"
#include "platform/host.h"
#include "platform/openmp_threads.h"
#include "platform/text_codec.h"
#include "platform/write_errors.h"

namespace quorvel::tools {

namespace {

std::string date_json(const model::EventDate& d) {
    return JsonObject()
        .add("qualifier", d.qualifier)
        .add("year", d.year)
        .add("month", d.month)
        .add("day", d.day)
        .add("year2", d.year2)
        .add("month2", d.month2)
        .add("day2", d.day2)
        .str();
}

// The date as boxes print it in the French day/month/year layout.
std::string date_text_utf8(const model::EventDate& date) {
    return platform::utf16_to_utf8(model::date_text(date, model::DATE_FORMAT_DMY_SLASH, model::DATE_FRENCH));
}

std::string person_json(const model::PersonRecord& p, int index) {
    JsonArray spouses;
    for (int k = 0; k < p.union_count && k < model::kMaxUnions; ++k) {
        spouses.add(JsonObject()
                        .add("spouse", p.spouse[k])
                        .raw("date", date_json(p.marriage_date[k]))
                        .add("date_text", date_text_utf8(p.marriage_date[k]))
                        .add("place", p.marriage_place[k])
                        .str());
    }
    JsonArray children;
    for (int k = 0; k < p.child_count && k < model::kMaxChildren; ++k) children.add(std::to_string(p.child[k]));
    return JsonObject()
        .add("index", index)
        .add("gedcom_id", p.gedcom_id)
        .add("sex", p.sex)
        .add("surname", p.surname)
        .add("given_names", p.given_names)
        .add("first_name", p.first_name)
        .raw("birth", date_json(p.birth_date))
        .raw("death", date_json(p.death_date))
        .add("birth_text", date_text_utf8(p.birth_date))
        .add("death_text", date_text_utf8(p.death_date))
        .add("birth_place", p.birth_place)
        .add("death_place", p.death_place)
        .add("father", p.father)
        .add("mother", p.mother)
        .raw("spouses", spouses.str())
        .raw("children", children.str())
        .add("child_count", p.child_count)
        .add("flag_country", p.flag_country)
        .add("flag_region", p.flag_region)
        .add("flag_department", p.flag_department)
        .add("famc", p.famc)
        .add("has_famc", p.has_famc)
        .str();
}

// How the reader numbered the file's persons. Identifiers kept after the read mean reading order
// by identifier (names, @I0@, one number for two identifiers); otherwise the count on the same
// bytes the reader read tells.
const char* numbering_of(const std::string& path, const model::ChartState& state) {
    if (!state.identifiers.empty()) return "reading-order";
    model::GedcomBuffer buffer;
    if (!model::read_whole_file(buffer, path)) return "direct";
    int largest = 0;
    const int count = model::count_individuals(buffer, largest);
    return model::uses_direct_numbering(count, largest) ? "direct" : "reading-order";
}

// --quiet: the chart made by the open chain alone (the file read once), painted, nothing printed.
// Status 1 when the file gave no chart: not read, or no person in it.
int run_quiet(const std::string& path, const TreeOptions& options, LayoutOptions layout, const PaintOptions& paint) {
    layout.quiet = true;
    bool read = true;
    std::vector<std::pair<std::string, std::string>> fields;
    std::string error;
    const bool ok = chain_fields(path, options, layout, fields, error,
                                 [&paint, &read](model::ChartState& st, auto& f, std::string& e) {
                                     if (st.gedcom_path.empty()) {
                                         read = false;
                                         return true;
                                     }
                                     return paint_fields(st, paint, f, e);
                                 });
    if (!ok) {
        std::fprintf(stderr, "chartdump: %s\n", error.c_str());
        return 2;
    }
    if (!read) {
        std::fprintf(stderr, "chartdump: no chart in %s\n", path.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

namespace {

int run_dump(const std::string& path, const TreeOptions& options, const LayoutOptions& layout, const PaintOptions& paint) {
    if (paint.quiet) return run_quiet(path, options, layout, paint);
    DumpHost host;
    model::ChartState state(host);
    std::string error;
    if (!apply_settings(state, options, error)) {
        std::fprintf(stderr, "chartdump: %s\n", error.c_str());
        return 2;
    }
    const int result = model::lireged(state, path);

    JsonArray persons(true);
    if (result > 0)
        for (int i = 1; i <= state.person_count; ++i) persons.add(person_json(state.persons[i], i));

    // Top-level fields one per line; later sections (the chart) append here.
    std::vector<std::pair<std::string, std::string>> fields = {
        {"person_count", std::to_string(result > 0 ? state.person_count : 0)},
        {"code_page", std::to_string(state.code_page)},
        {"gedcom_language", std::to_string(state.gedcom_language)},
        {"numbering", std::string("\"") + numbering_of(path, state) + "\""},
        {"messages", host.messages.str()},
        {"persons", persons.str()},
    };
    if (result > 0) {
        host.take();
        const bool ok = options.tree_only
                            ? tree_fields(state, options, [&host] { return host.take(); }, fields, error)
                            : chain_fields(path, options, layout, fields, error,
                                           paint.wanted() ? ChainFinish([&paint](model::ChartState& st, auto& f,
                                                                                 std::string& e) {
                                               return paint_fields(st, paint, f, e);
                                           })
                                                          : ChainFinish());
        if (!ok) {
            std::fprintf(stderr, "chartdump: %s\n", error.c_str());
            return 2;
        }
    }
    // Everything is made before the first byte is written, so that memory running out leaves
    // no half output; the values are written as they stand rather than copied into one string.
    std::vector<std::string> names(fields.size());
    for (std::size_t k = 0; k < fields.size(); ++k) {
        append_json_string(names[k], fields[k].first);
        names[k] += ": ";
    }
    const auto put = [](std::string_view text) { return std::fwrite(text.data(), 1, text.size(), stdout) == text.size(); };
    bool written = put("{\n");
    for (std::size_t k = 0; k < fields.size() && written; ++k)
        written = put(names[k]) && put(fields[k].second) && put(k + 1 < fields.size() ? ",\n" : "\n");
    if (!written || !put("}\n") || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "chartdump: cannot write the output: %s\n", std::strerror(errno));
        return 2;
    }
    return result < 0 ? 1 : 0;
}

}  // namespace

int run(const std::string& path, const TreeOptions& options, const LayoutOptions& layout, const PaintOptions& paint) {
    try {
        return run_dump(path, options, layout, paint);
    } catch (const std::bad_alloc&) {
        // The program's own operations report memory running out in their messages; this is
        // the driver's own work (the JSON) running out.
        std::fputs("chartdump: out of memory\n", stderr);
        return 3;
    }
}

}  // namespace quorvel::tools

int main(int argc, char** argv) {
    quorvel::platform::fail_writes_past_file_size_limit();
    // As the program does: while memory is there for their stacks.
    quorvel::platform::start_openmp_threads();
    std::vector<std::string> args(argv + 1, argv + argc);
    quorvel::tools::TreeOptions options;
    quorvel::tools::LayoutOptions layout;
    quorvel::tools::PaintOptions paint;
    std::string error;
    if (!quorvel::tools::take_paint_options(args, paint, error) || !quorvel::tools::take_layout_options(args, layout, error) ||
        !quorvel::tools::take_tree_options(args, options, error) || args.size() != 1) {
        if (!error.empty()) std::fprintf(stderr, "chartdump: %s\n", error.c_str());
        std::fprintf(stderr, "usage: chartdump [--origin ID] [--type 1|2|3|7|15] [--set NAME=VALUE]... [--tree-only] "
                             "[--png FILE] [--calls FILE] [--size WxH] [--quiet] FILE.ged [--rejoue ID [--set NAME=VALUE]...]...\n");
        return 2;
    }
    if (paint.quiet && !paint.wanted()) {
        std::fprintf(stderr, "chartdump: --quiet goes with --png or --calls\n");
        return 2;
    }
    if (paint.wanted() && options.tree_only) {
        std::fprintf(stderr, "chartdump: --png and --calls paint the laid-out chart, not --tree-only\n");
        return 2;
    }
    // Fonts need an application object; the picture is painted without a display.
    std::unique_ptr<QGuiApplication> app;
    if (!paint.png.empty()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    return quorvel::tools::run(args[0], options, layout, paint);
}
