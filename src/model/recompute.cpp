// Open and recompute. Reads the file (or the snapshot stream), drives the tree computation, the
// box sort and the layout, and writes the descendant child lists and the longest-text lengths.
#include "model/recompute.h"

#include <algorithm>
#include <cstdio>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <vector>

#include <omp.h>

#include "model/chart_state.h"
#include "model/gedcom_reader.h"
#include "model/layout.h"
#include "model/sort.h"
#include "model/texte.h"
#include "model/tree_compute.h"
#include "model/tree_compute_work.h"

namespace quorvel::model {

namespace {

void show_stop(ChartState& state, std::u16string_view text) {
    state.host.message_box(text, u"quorvel", platform::MB_STOP);
}

template <std::size_t N>
int text_length(const char16_t (&field)[N]) {
    int n = 0;
    while (n < static_cast<int>(N) && field[n] != 0) ++n;
    return n;
}

// The tree computation leaves each count one above the last box it filled, or 0 when a list
// failed. The counts become the number of boxes, never negative and never past the list.
void settle_counts(ChartState& state) {
    state.desc_count = std::clamp(state.desc_count - 1, 0, std::max(state.desc_capacity, 0));
    state.asc_count = std::clamp(state.asc_count - 1, 0, std::max(state.asc_capacity, 0));
}

// Sort, child lists and layout of the boxes the computation made. Returns -1 when the sort
// could not run.
int finish_chart(ChartState& state) {
    if (triged(state.desc_boxes, state.desc_count, state.asc_boxes, state.asc_count, state.tree_type,
               state.host) != 0) {
        return -1;
    }
    build_child_lists(state);
    if (state.desc_count != 0 || state.asc_count != 0) layout_tree(state);
    return 0;
}

// Memory ran out in the middle of a read or a rebuild (its work memory is freed by now): the
// chart of the persons read is left empty, with the message that memory lacks to draw it. The
// file and its snapshot stay as they were, so a smaller chart can still be asked for.
void end_out_of_memory(ChartState& state) {
    state.desc_count = 0;
    state.asc_count = 0;
    try {
        show_stop(state, format_text(texte(kTextChartOutOfMemory), {state.copy_count}, 128));
    } catch (const std::bad_alloc&) {
        // Not even the message could be made: the empty chart says it.
    }
}

// Reloads the person table from the snapshot stream. Returns 0, or -1 after its message.
int reload_snapshot(ChartState& state) {
    if (std::fseek(state.cache_file, 0, SEEK_SET) != 0) {
        show_stop(state, u"rejoue : GetMenuString : 33");
        return -1;
    }
    const int count = read_snapshot_count(state.cache_file);
    // The snapshot was written from the table, so a count past it means a damaged stream.
    if (count < 0 || count > state.person_capacity) {
        show_stop(state, u"rejoue : fread : 37");
        return -1;
    }
    if (read_snapshot_records(state.cache_file, state.persons, count) != 0) {
        show_stop(state, u"rejoue : fread : 41");
        return -1;
    }
    state.person_count = count;
    return 0;
}

// However a rebuild ends, its progress texts do not stay in the message line.
class IdleTextAtEnd {
public:
    explicit IdleTextAtEnd(platform::Host& host) : host_(host) {}
    ~IdleTextAtEnd() { host_.set_status_text(texte(kTextIdle)); }
    IdleTextAtEnd(const IdleTextAtEnd&) = delete;
    IdleTextAtEnd& operator=(const IdleTextAtEnd&) = delete;

private:
    platform::Host& host_;
};

}  // namespace

void build_child_lists(ChartState& state) {
    const PersonRecord* copy = state.persons_copy;
    TreeBox* desc = state.desc_boxes;
    const TreeBox* asc = state.asc_boxes;
    const int n = state.desc_count;
    const int asc_count = state.asc_count;
    if (n < 1 && asc_count < 1) return;
    const int root = n >= 1 ? desc[1].person : asc[1].person;
    int surname = text_length(copy[root].surname);
    int first_name = text_length(copy[root].first_name);
    int given_names = text_length(copy[root].given_names);
    if (n >= 1) {
        desc[1].father = 0;
        // A pass in box order gives each parent its children in increasing order. Each thread
        // makes that pass for its own range of parents: it clears their lists and reads their
        // links into a compact array, then scans all the links there, in the cache.
        std::vector<std::int32_t> parent_of(static_cast<std::size_t>(n) + 1);
#pragma omp parallel if (n > kParallelBoxes)
        {
            const long long threads = omp_get_num_threads();
            const long long t = omp_get_thread_num();
            const int lo = static_cast<int>(1 + n * t / threads);
            const int hi = static_cast<int>(n * (t + 1) / threads);
            for (int j = lo; j <= hi; ++j) {
                std::fill(std::begin(desc[j].child), std::end(desc[j].child), 0);
                desc[j].child_count = 0;
                const long long f = desc[j].father;
                parent_of[j] = f < 1 || f > n ? 0 : static_cast<std::int32_t>(f);
            }
#pragma omp barrier
            for (int m = 1; m <= n; ++m) {
                const int f = parent_of[m];
                if (f < lo || f > hi) continue;
                TreeBox& parent = desc[f];
                if (parent.child_count < kMaxChildren) parent.child[parent.child_count++] = m;
            }
        }
    }
    // The boxes' records lie scattered over the drawing copy, so the reads wait on memory: many
    // threads, each fetching the name fields a few boxes ahead, keep many of them in flight.
    const int boxes = n + asc_count;
#pragma omp parallel for schedule(static) reduction(max : surname, first_name, given_names) if (boxes > kParallelBoxes)
    for (int k = 1; k <= boxes; ++k) {
        if (k + 6 <= boxes) {
            const char* ahead = reinterpret_cast<const char*>(&copy[k + 6 <= n ? desc[k + 6].person : asc[k + 6 - n].person]);
            for (std::size_t at = offsetof(PersonRecord, first_name); at < offsetof(PersonRecord, birth_place); at += 64)
                __builtin_prefetch(ahead + at);
        }
        const PersonRecord& p = copy[k <= n ? desc[k].person : asc[k - n].person];
        surname = std::max(surname, text_length(p.surname));
        first_name = std::max(first_name, text_length(p.first_name));
        given_names = std::max(given_names, text_length(p.given_names));
    }
    state.max_surname_len = surname;
    state.max_first_name_len = first_name;
    state.max_given_names_len = given_names;
}

int open_gedcom(ChartState& state, const std::string& path) {
    try {
        const int read = lireged(state, path);
        if (read == kFileNotRead) return kFileNotRead;
        if (read <= 0) return -1;
        state.gedcom_path = path;
        compute_tree(state, true);
        if (state.desc_count == 0 && state.asc_count == 0) return 0;
        settle_counts(state);
        return finish_chart(state);
    } catch (const std::bad_alloc&) {
        end_out_of_memory(state);
        return -1;
    }
}

int ChartState::rejoue(int new_origin) {
    const IdleTextAtEnd idle(host);
    origin = new_origin;
    int result = 0;
    try {
        std::optional<platform::WaitCursor> wait;
        if (cache_file) {
            if (reload_snapshot(*this) != 0) return -1;
        } else {
            if (gedcom_path.empty()) return 0;  // no file opened yet
            wait.emplace(host);
            if (lireged(*this, gedcom_path) <= 0) return -1;
        }
        // A refused chart still leaves the boxes it made sorted and laid out; the failure is
        // reported after that.
        const int computed = compute_tree(*this, true);
        if (desc_count != 0 || asc_count != 0) {
            settle_counts(*this);
            if (finish_chart(*this) != 0) return -1;
        }
        result = computed == -1 ? -1 : 0;
    } catch (const std::bad_alloc&) {
        end_out_of_memory(*this);
        result = -1;
    }
    if (view) view->invalidate();
    return result;
}

}  // namespace quorvel::model
