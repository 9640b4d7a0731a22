// A file opened over the chart on screen: what the chart before is made from is put aside while
// the new file is read, and comes back when the new file gives no chart.
// Reads and writes: the file's part of the state (path, snapshot stream, code page, language,
// identifiers), origin, previous origin, tree type, the descendant filter; rebuilds through
// rejoue.
#include "model/open_or_keep.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

#include "model/chart_state.h"
#include "model/descendant_filter.h"
#include "model/gedcom_reader.h"
#include "model/layout.h"
#include "model/recompute.h"

namespace quorvel::model {

namespace {

// The chart on screen and the file it is made from, taken out of the state.
struct ShownChart {
    explicit ShownChart(ChartState& s)
        : has_chart(s.desc_count != 0 || s.asc_count != 0),
          cache_file(s.cache_file),
          gedcom_path(s.gedcom_path),
          code_page(s.code_page),
          gedcom_language(s.gedcom_language),
          identifiers(std::move(s.identifiers)),
          origin(s.origin),
          asc_root(s.asc_root),
          previous_origin(s.previous_origin),
          tree_type(s.tree_type),
          filter_mode(s.filter_mode) {
        std::copy(std::begin(s.filter_root), std::end(s.filter_root), std::begin(filter_root));
        for (int i = 1; i <= s.desc_count && !filtered; ++i) filtered = s.desc_boxes[i].hidden != 0;
        s.identifiers = PersonIdentifiers();
    }

    // Gives the file back to the state; the new file's snapshot stream, if any, is closed.
    void give_back(ChartState& s) {
        if (s.cache_file != nullptr && s.cache_file != cache_file) std::fclose(s.cache_file);
        s.cache_file = cache_file;
        s.gedcom_path = std::move(gedcom_path);
        s.code_page = code_page;
        s.gedcom_language = gedcom_language;
        s.identifiers = std::move(identifiers);
        s.origin = origin;
        s.asc_root = asc_root;
        s.previous_origin = previous_origin;
        s.tree_type = tree_type;
    }

    bool has_chart;
    std::FILE* cache_file;
    std::string gedcom_path;
    int code_page;
    int gedcom_language;
    PersonIdentifiers identifiers;
    int origin;
    int asc_root;  // the person chosen for the chart (origin may have moved to a parent since)
    int previous_origin;
    int tree_type;
    int filter_root[4] = {};
    int filter_mode;
    bool filtered = false;  // some descendant box was hidden by the filter
};

}  // namespace

int open_or_keep(ChartState& state, const std::string& path) {
    ShownChart shown(state);
    // The new file gets a snapshot stream of its own: the one before may be needed again.
    state.cache_file = nullptr;
    state.origin = 0;
    const int result = open_gedcom(state, path);
    if (result == 0 && (state.desc_count != 0 || state.asc_count != 0)) {
        if (shown.cache_file != nullptr) std::fclose(shown.cache_file);
        return 0;
    }
    shown.give_back(state);
    if (result == kFileNotRead) return result;  // nothing else was touched
    const int kept = result < 0 ? result : kChartKept;
    if (!shown.has_chart) {
        // The table holds the new file: nothing may show it. A rebuild reads the file before.
        state.desc_count = 0;
        state.asc_count = 0;
        state.person_count = 0;
        return kept;
    }
    if (state.rejoue(shown.asc_root) != 0) return -1;
    if (shown.filtered && state.desc_count != 0) {
        std::copy(std::begin(shown.filter_root), std::end(shown.filter_root), std::begin(state.filter_root));
        state.filter_mode = shown.filter_mode;
        apply_descendant_filter(state);
        layout_tree(state);
    }
    return kept;
}

}  // namespace quorvel::model
