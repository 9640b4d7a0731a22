// Tree computation.
// Computes: the drawing copy, the chooser's counts, the ancestor part (implex preparation,
// position numbers, empty ancestors, boxes in generation order) and the descendant part (marking,
// pruning, levels, implex step, boxes in person order).
// Reads: persons, person_count, origin, tree_type, setcousin, generation limits, empty-box
// settings; the chooser's answer.
// Writes: persons (links, numbers, appended records), persons_copy, both box lists and counts,
// origin, asc_root, tree_type, the descendant filter.
#include "model/tree_compute.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include <omp.h>

#include "model/implex.h"
#include "model/texte.h"
#include "model/tree_box.h"
#include "model/tree_counts.h"
#include "platform/chooser.h"
#include "platform/host.h"
#include "platform/large_memory.h"
#include "platform/openmp_threads.h"

namespace quorvel::model {

namespace {

constexpr int kReturnFailed = -1;

void show_error(ChartState& s, TreeText text, std::initializer_list<TextArg> args) {
    s.host.message_box(format_text(tree_text(text), args, 128), u"quorvel", platform::MB_STOP);
}

bool valid_person(const ChartState& s, int i) { return i >= 1 && i <= s.person_count; }

int clamp_setting(long long v, int lo, int hi) { return static_cast<int>(std::clamp<long long>(v, lo, hi)); }

// ---- Steps on the whole table.

// Records copied and reset per block, so that the reset finds them still in the cache.
constexpr int kCopyBlock = 256;

// Takes the drawing copy of records 0..person_count, then resets their working fields. Each
// thread copies and resets its own range, block by block: one pass over the table instead of two.
bool make_drawing_copy_and_reset(ChartState& s) {
    const int count = s.person_count;
    const std::size_t records = static_cast<std::size_t>(count) + 1;
    void* copy = platform::reallocate_large(s.persons_copy, records * sizeof(PersonRecord));
    if (copy == nullptr) {
        s.copy_count = 0;  // no chart is drawn from the old copy
        return false;
    }
    s.persons_copy = static_cast<PersonRecord*>(copy);
    s.copy_count = count;
    PersonRecord* t = s.persons;
    PersonRecord* c = s.persons_copy;
    const int blocks = count / kCopyBlock + 1;
#pragma omp parallel for schedule(static) if (count >= kParallelRecords)
    for (int b = 0; b < blocks; ++b) {
        const int first = b * kCopyBlock;
        const int last = std::min(count, first + kCopyBlock - 1);
        std::memcpy(static_cast<void*>(c + first), t + first,
                    static_cast<std::size_t>(last - first + 1) * sizeof(PersonRecord));
        for (int i = first; i <= last; ++i) reset_working_record(t[i], count);
    }
    return true;
}

// The drawing copy of a table just read or reloaded is the snapshot itself: on a chart that
// starts with the chooser, a side thread unpacks the snapshot into the copy while the
// table is counted and the chooser is shown, so that the first touch of the copy's fresh memory
// is not waited for. Nothing reads the copy until wait() (the chooser leaves both box lists
// empty); the thread touches only the snapshot stream and the copy.
class DrawingCopyFill {
public:
    explicit DrawingCopyFill(ChartState& s) : state_(s) {}
    ~DrawingCopyFill() {
        if (!wait()) state_.copy_count = 0;  // no chart is drawn from a partial copy
    }
    DrawingCopyFill(const DrawingCopyFill&) = delete;
    DrawingCopyFill& operator=(const DrawingCopyFill&) = delete;

    // Resizes the copy (false when it cannot be had) and starts filling it from the snapshot; on
    // one thread when no other can be started. The table's working fields are left as read: the
    // chooser's counts, which follow, reset them as they read the links.
    bool start() {
        ChartState& s = state_;
        const int count = s.person_count;
        void* copy = platform::reallocate_large(s.persons_copy, (static_cast<std::size_t>(count) + 1) * sizeof(PersonRecord));
        if (copy == nullptr) {
            s.copy_count = 0;
            return false;
        }
        s.persons_copy = static_cast<PersonRecord*>(copy);
        s.copy_count = count;
        std::FILE* const stream = s.cache_file;
        PersonRecord* const target = s.persons_copy;
        job_.emplace([this, stream, target, count] { ok_ = fill(stream, target, count); });
        return true;
    }

    // Waits for the fill; false when the snapshot could not be read whole.
    bool wait() {
        job_.reset();
        return ok_;
    }

private:
    static bool fill(std::FILE* stream, PersonRecord* target, int count) noexcept {
        try {
            return read_snapshot_records(stream, target, count) == 0;
        } catch (...) {
            return false;
        }
    }

    ChartState& state_;
    std::optional<platform::SideJob> job_;
    bool ok_ = true;
};

// True when the snapshot stream holds records 0..person_count (the caller vouches that they are
// the table's): its count says so.
bool snapshot_holds_table(const ChartState& s) {
    return s.cache_file != nullptr && read_snapshot_count(s.cache_file) == s.person_count;
}

void set_asc_numbers(ChartState& s, int root) {
    const int count = s.person_count;
    PersonRecord* t = s.persons;
#pragma omp parallel for schedule(static) if(count >= kParallelRecords)
    for (int i = 0; i <= count; ++i) t[i].asc_number = Int128(0);
    t[root].asc_number = Int128(1);
}

void clear_numbering(ChartState& s, int root) {
    const int count = s.person_count;
    PersonRecord* t = s.persons;
#pragma omp parallel for schedule(static) if(count >= kParallelRecords)
    for (int i = 1; i <= count; ++i) {
        t[i].asc_number = Int128(0);
        t[i].child_count = 0;
    }
    t[root].asc_number = Int128(1);
}

void set_desc_numbers(ChartState& s, long long value) {
    const int count = s.person_count;
    PersonRecord* t = s.persons;
#pragma omp parallel for schedule(static) if(count >= kParallelRecords)
    for (int i = 0; i <= count; ++i) t[i].desc_number = Int128(value);
}

// ---- Types 7 and 15: the descendant part starts at a parent of the chosen person.

void move_root_to_parent(TreeWork& w) {
    ChartState& s = w.state;
    const int c = s.asc_root;
    const int f = s.persons[c].father;
    const int m = s.persons[c].mother;
    if (f > 0) {
        s.origin = f;
        rebuild_child_lists(w);
        // Half-siblings by another mother leave the father's list and lose their father.
        int slot = 0;
        while (slot < stored_children(s.persons[f])) {
            PersonRecord& father = s.persons[f];
            const int k = father.child[slot];
            if (k > 0 && s.persons[k].mother != s.persons[c].mother) {
                s.persons[k].father = 0;
                const int last = stored_children(father) - 1;
                father.child[slot] = father.child[last];
                father.child[last] = 0;
                --father.child_count;
                continue;
            }
            ++slot;
        }
    } else if (m > 0) {
        s.origin = m;
    } else if (s.persons[c].child_count > 1) {
        s.asc_root = s.persons[c].child[0];
    }
}

// ---- Ancestor part.

void prepare_ancestors(TreeWork& w) {
    ChartState& s = w.state;
    switch (w.setcousin) {
        case COUSIN_OPTIMISED:
        case COUSIN_LINK:
            check_ancestor_loops(w, s.asc_root);
            cut_ancestor_generations(w);
            fill_generation_gaps(w, s.asc_root);
            set_asc_numbers(s, s.asc_root);
            break;
        case COUSIN_COPY:
            duplicate_ancestors(w, s.asc_root);
            set_asc_numbers(s, s.asc_root);
            break;
        default: break;
    }
}

void number_ancestors(TreeWork& w) {
    ChartState& s = w.state;
    // The exchange search walks reached-from children down to the chosen person: start from clean ones.
    clear_numbering(s, s.asc_root);
    int attempt = 0;
    while (resolve_implex(w, s.asc_root, attempt) == 1) {
        clear_numbering(s, s.asc_root);
        ++attempt;
    }
}

bool positive(const Int128& n) { return !n.is_negative() && !n.is_zero(); }

void mark_unknown_places(PersonRecord& r) {
    if (r.birth_place[0] == 0) r.birth_place[0] = u'?', r.birth_place[1] = 0;
    if (r.death_place[0] == 0) r.death_place[0] = u'?', r.death_place[1] = 0;
}

// Appends box for person j at `count` and grows the list (no further than for `wanted`, the
// count the list will reach); false when it cannot grow.
bool append_box(TreeBox*& boxes, int& count, int& capacity, const TreeBox& box, int wanted) {
    if (boxes == nullptr || count > capacity) return false;
    boxes[count] = box;
    ++count;
    return grow_boxes(boxes, capacity, count, wanted);  // grows at or above the capacity
}

// Bit length of a position number: the generation of its person (1 for the chosen person).
int generation_of(const Int128& a) {
    if (a.high != 0) return 128 - __builtin_clzll(static_cast<std::uint64_t>(a.high));
    return a.low == 0 ? 0 : 64 - __builtin_clzll(a.low);
}

// Boxes in generation order and, within a generation, in person order: the order of one scan of
// the table per generation, given here by a counting sort over a single scan.
int make_ancestor_boxes(ChartState& s) {
    const int count = s.person_count;
    constexpr int kGenerations = 128;
    std::vector<std::uint8_t> generation(static_cast<std::size_t>(count) + 1, 0);
    int start[kGenerations + 2] = {};
#pragma omp parallel for schedule(static) reduction(+ : start[:kGenerations + 2]) if (count >= kParallelRecords)
    for (int j = 1; j <= count; ++j) {
        const Int128& a = s.persons[j].asc_number;
        if (a.is_negative() || a.is_zero()) continue;
        const int g = generation_of(a);
        generation[j] = static_cast<std::uint8_t>(g);
        ++start[g + 1];
    }
    for (int g = 1; g <= kGenerations + 1; ++g) start[g] += start[g - 1];
    std::vector<int> order(static_cast<std::size_t>(start[kGenerations + 1]));
    for (int j = 1; j <= count; ++j)
        if (generation[j] != 0) order[start[generation[j]]++] = j;

    auto box_of_record = [&s](PersonRecord& r) {
        mark_unknown_places(r);
        TreeBox box{};
        box.number = r.asc_number;
        box.father = r.father;
        box.mother = r.mother;
        box.person = r.index;
        box.empty = r.sex == SEX_EMPTY ? BOX_EMPTY : BOX_ORDINARY;
        return box;
    };
    const int boxes = static_cast<int>(order.size());
    const int base = s.asc_count;
    // With room for every box (a rebuild's case) each box's index is known: they are made on
    // every thread. Otherwise one by one, as the list's growth rule requires.
    if (s.asc_boxes != nullptr && base + boxes < s.asc_capacity) {
#pragma omp parallel for schedule(static) if (boxes >= kParallelRecords)
        for (int k = 0; k < boxes; ++k) {
            PersonRecord& r = s.persons[order[k]];
            s.asc_boxes[base + k] = box_of_record(r);
            r.child_count = base + k;
        }
        s.asc_count = base + boxes;
        return 0;
    }
    for (const int j : order) {
        PersonRecord& r = s.persons[j];
        const TreeBox box = box_of_record(r);
        r.child_count = s.asc_count;
        if (!append_box(s.asc_boxes, s.asc_count, s.asc_capacity, box, base + boxes)) {
            for (int i = j; i <= count; ++i) s.persons[i].child_count = 0;
            s.asc_count = 0;
            s.desc_count = 0;
            show_error(s, TreeText::kBoxListFull, {s.asc_capacity});
            return kReturnFailed;
        }
    }
    return 0;
}

// Box index of the person a link names, sign kept.
template <typename Link>
Link box_of(const ChartState& s, Link link) {
    const long long p = link < 0 ? -static_cast<long long>(link) : static_cast<long long>(link);
    if (p == 0 || p > s.person_count) return 0;
    const Link box = static_cast<Link>(s.persons[p].child_count);
    return link < 0 ? static_cast<Link>(-box) : box;
}

int build_ancestor_part(TreeWork& w, int n0) {
    ChartState& s = w.state;
    set_asc_numbers(s, s.asc_root);
    prepare_ancestors(w);
    number_ancestors(w);
    if (w.m_nag != 0) {
        for (int i = n0; i >= 1; --i) {
            const PersonRecord& r = s.persons[i];
            if (r.father == 0 && r.mother == 0 && positive(r.asc_number)) add_empty_ancestors(w, i, w.m_nag - 1);
        }
        set_asc_numbers(s, s.asc_root);
        prepare_ancestors(w);
        number_ancestors(w);
    }
    if (make_ancestor_boxes(s) != 0) return kReturnFailed;
    const int boxes = s.asc_count;
#pragma omp parallel for schedule(static) if(boxes >= kParallelRecords)
    for (int k = 1; k < boxes; ++k) {
        s.asc_boxes[k].father = box_of(s, s.asc_boxes[k].father);
        s.asc_boxes[k].mother = box_of(s, s.asc_boxes[k].mother);
    }
    if (s.tree_type != TREE_ANCESTORS) {
        const int count = s.person_count;
        PersonRecord* t = s.persons;
#pragma omp parallel for schedule(static) if(count >= kParallelRecords)
        for (int i = 1; i <= count; ++i) {
            if (t[i].father < 0) t[i].father = -t[i].father;
            if (t[i].mother < 0) t[i].mother = -t[i].mother;
        }
    }
    return 0;
}

// ---- Descendant part.

// Persons below the origin in the child lists as they stand.
std::vector<std::uint8_t> reach_from(const ChartState& s, int origin) {
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(s.person_count) + 1, 0);
    std::vector<int> stack{origin};
    seen[origin] = 1;
    while (!stack.empty()) {
        const int p = stack.back();
        stack.pop_back();
        const PersonRecord& r = s.persons[p];
        for (int k = 0; k < stored_children(r); ++k) {
            const int c = r.child[k];
            if (c > 0 && c <= s.person_count && !seen[c]) {
                seen[c] = 1;
                stack.push_back(c);
            }
        }
    }
    return seen;
}

void add_empty_descendant_boxes(TreeWork& w, int n0) {
    ChartState& s = w.state;
    // Only the origin's part keeps its empty boxes (the others are pruned right after), so only
    // it gets them: the chart is the same, and a large file does not fill the table with them.
    const std::vector<std::uint8_t> in_part = reach_from(s, s.origin);
    for (int i = n0; i >= 1; --i)
        if (in_part[i] && s.persons[i].child_count == 0) add_empty_descendants(w, i, w.m_ngd - 1);
}

void prune_to_descendants(ChartState& s) {
    const int count = s.person_count;
    PersonRecord* t = s.persons;
    auto marked = [t](int i) { return t[i].desc_number == Int128(1); };
#pragma omp parallel for schedule(static) if(count >= kParallelRecords)
    for (int i = 1; i <= count; ++i) {
        if (!marked(i)) {
            t[i].father = 0;
            t[i].mother = 0;
            t[i].child_count = 0;
            continue;
        }
        if (t[i].father > 0 && !marked(t[i].father)) t[i].father = 0;
        if (t[i].mother > 0 && !marked(t[i].mother)) t[i].mother = 0;
    }
    if (t[count].desc_number.is_zero()) --s.person_count;
    const int last = s.person_count;
#pragma omp parallel for schedule(static) if(last >= kParallelRecords)
    for (int i = 0; i <= last; ++i) {
        if (t[i].father > last) t[i].father = 0;
        if (t[i].mother > last) t[i].mother = 0;
    }
}

int largest_child_count(const ChartState& s) {
    int largest = 0;
    const int count = s.person_count;
    const PersonRecord* t = s.persons;
#pragma omp parallel for schedule(static) reduction(max : largest) if(count >= kParallelRecords)
    for (int i = 1; i <= count; ++i) largest = std::max(largest, t[i].child_count);
    return largest;
}

void limit_descendant_generations(TreeWork& w) {
    const int count = w.count();
    const std::uint64_t limit = static_cast<std::uint64_t>(w.m_gened);
    PersonRecord* t = w.state.persons;
#pragma omp parallel for schedule(static) if(count >= kParallelRecords)
    for (int i = 1; i <= count; ++i) {
        if (counter(t[i].desc_number) > limit) {
            t[i].father = 0;
            t[i].mother = 0;
            t[i].desc_number = Int128(0);
        }
    }
}

// The box of record r, its desc_number already lowered to the level.
TreeBox descendant_box(const ChartState& s, const PersonRecord& r) {
    const PersonRecord* t = s.persons;
    auto in_chart = [&](int p) { return p > 0 && p <= s.person_count && !t[p].desc_number.is_negative(); };
    TreeBox box{};
    box.number = r.desc_number;
    box.person = r.index;
    const int mother = in_chart(r.mother) ? r.mother : 0;
    if (in_chart(r.father)) {
        box.father = r.father;
        box.mother = mother;
    } else {
        box.father = mother;
        box.mother = 0;
    }
    box.empty = r.sex == SEX_EMPTY ? BOX_EMPTY : BOX_ORDINARY;
    return box;
}

// Lowers every desc_number by one (the marks become levels from 0, -1 = not in the chart) and
// makes a box for each record left at 0 or above, in record order. Each thread takes a range of
// records: it counts its boxes, and once every range's first box index is known, makes them;
// when the list must grow on the way, the boxes are made one by one as the list's growth rule
// requires.
int make_descendant_boxes(ChartState& s) {
    const int count = s.person_count;
    PersonRecord* t = s.persons;
    std::vector<int> first_box(static_cast<std::size_t>(omp_get_max_threads()) + 1, 0);
    bool one_by_one = false;
    int next_free = 0;
#pragma omp parallel if (count >= kParallelRecords)
    {
        const long long threads = omp_get_num_threads();
        const long long thread = omp_get_thread_num();
        const int lo = static_cast<int>((count + 1LL) * thread / threads);
        const int hi = static_cast<int>((count + 1LL) * (thread + 1) / threads) - 1;
        int boxes = 0;
        for (int i = lo; i <= hi; ++i) {
            --t[i].desc_number;
            if (i >= 1 && !t[i].desc_number.is_negative()) ++boxes;
        }
        first_box[thread + 1] = boxes;
#pragma omp barrier
#pragma omp single
        {
            first_box[0] = s.desc_count;
            for (long long k = 1; k <= threads; ++k) first_box[k] += first_box[k - 1];
            next_free = first_box[threads];
            // The list grows once its count reaches the capacity.
            one_by_one = next_free >= s.desc_capacity || s.desc_boxes == nullptr;
        }
        if (!one_by_one) {
            int k = first_box[thread];
            for (int j = std::max(lo, 1); j <= hi; ++j) {
                PersonRecord& r = t[j];
                if (r.desc_number.is_negative()) continue;
                s.desc_boxes[k] = descendant_box(s, r);
                r.child_count = k++;
            }
        }
    }
    if (one_by_one) {
        for (int j = 1; j <= count; ++j) {
            PersonRecord& r = t[j];
            if (r.desc_number.is_negative()) continue;
            const TreeBox box = descendant_box(s, r);
            r.child_count = s.desc_count;
            if (!append_box(s.desc_boxes, s.desc_count, s.desc_capacity, box, next_free)) {
                s.desc_count = 0;
                show_error(s, TreeText::kBoxListFull, {s.desc_capacity});
                return kReturnFailed;
            }
        }
    } else {
        s.desc_count = next_free;
    }
    const int boxes = s.desc_count;
#pragma omp parallel for schedule(static) if(boxes >= kParallelRecords)
    for (int k = 1; k < boxes; ++k) {
        if (s.desc_boxes[k].father > 0) s.desc_boxes[k].father = box_of(s, s.desc_boxes[k].father);
        if (s.desc_boxes[k].mother > 0) s.desc_boxes[k].mother = box_of(s, s.desc_boxes[k].mother);
    }
    return 0;
}

// Frontiers this large are expanded on every thread.
constexpr int kParallelFrontier = 2048;

// Appends to `next` the stored children c of the frontier's persons for which take(c) is true,
// in no particular order: every caller's result is the same in any order. Returns the largest
// child count among the frontier's persons. The records lie scattered over the table, so many
// threads (and a prefetch a few persons ahead) keep many reads in flight.
template <typename Take>
int expand_frontier(const PersonRecord* t, const std::vector<int>& frontier, std::vector<int>& next, Take take) {
    next.clear();
    const int n = static_cast<int>(frontier.size());
    int largest = 0;
    // An exception may not leave a parallel region: memory running out is passed on after it.
    std::atomic<bool> out_of_memory{false};
#pragma omp parallel if (n >= kParallelFrontier)
    {
        std::vector<int> mine;
#pragma omp for schedule(dynamic, 256) reduction(max : largest) nowait
        for (int k = 0; k < n; ++k) {
            if (k + 8 < n) {
                __builtin_prefetch(&t[frontier[k + 8]].child_count);
                __builtin_prefetch(&t[frontier[k + 8]].child[0]);
            }
            const PersonRecord& r = t[frontier[k]];
            largest = std::max(largest, r.child_count);
            const int stored = stored_children(r);
            for (int j = 0; j < stored; ++j) {
                const int c = r.child[j];
                if (c > 0 && take(c)) {
                    try {
                        mine.push_back(c);
                    } catch (const std::bad_alloc&) {
                        out_of_memory.store(true, std::memory_order_relaxed);
                    }
                }
            }
        }
#pragma omp critical(quorvel_tree_frontier)
        try {
            next.insert(next.end(), mine.begin(), mine.end());
        } catch (const std::bad_alloc&) {
            out_of_memory.store(true, std::memory_order_relaxed);
        }
    }
    if (out_of_memory.load(std::memory_order_relaxed)) throw std::bad_alloc();
    return largest;
}

// The generation level of every person below the origin over the stored child lists, as the
// marking and the loop check give them one by one: the length of the longest path from the
// origin (which is at 1), 0 for a person not below it. Found generation by generation on every
// thread, the persons of a generation being those whose parents in the part all come before it.
// `largest` gets the largest child count in the part. Returns false on a loop or on a level that
// the loop check stops at: the step-by-step walk then runs, with its message.
bool descendant_levels(const ChartState& s, std::vector<std::uint8_t>& level, int& largest) {
    static_assert(kLoopLimit <= 256, "levels below the loop limit are kept in bytes");
    const int count = s.person_count;
    const int origin = s.origin;
    const PersonRecord* t = s.persons;
    std::vector<int> parents_in_part(static_cast<std::size_t>(count) + 1, 0);
    std::vector<std::uint8_t> reached(static_cast<std::size_t>(count) + 1, 0);
    std::vector<int> frontier{origin};
    std::vector<int> next;
    reached[origin] = 1;
    long long in_part = 1;
    largest = 0;
    while (!frontier.empty()) {
        largest = std::max(largest, expand_frontier(t, frontier, next, [&](int c) {
            std::atomic_ref<int>(parents_in_part[c]).fetch_add(1, std::memory_order_relaxed);
            return std::atomic_ref<std::uint8_t>(reached[c]).exchange(1, std::memory_order_relaxed) == 0;
        }));
        in_part += static_cast<long long>(next.size());
        frontier.swap(next);
    }
    if (parents_in_part[origin] != 0) return false;  // the origin is its own descendant

    level.assign(static_cast<std::size_t>(count) + 1, 0);
    level[origin] = 1;
    frontier.assign(1, origin);
    long long placed = 1;
    for (std::uint64_t generation = 1; !frontier.empty(); ++generation) {
        expand_frontier(t, frontier, next, [&](int c) {
            return std::atomic_ref<int>(parents_in_part[c]).fetch_sub(1, std::memory_order_relaxed) == 1;
        });
        if (next.empty()) break;
        if (generation + 1 >= kLoopLimit) return false;
        const int n = static_cast<int>(next.size());
#pragma omp parallel for schedule(static) if (n >= kParallelFrontier)
        for (int k = 0; k < n; ++k) level[next[k]] = static_cast<std::uint8_t>(generation + 1);
        placed += n;
        frontier.swap(next);
    }
    return placed == in_part;  // fewer: some persons of the part lie on a loop
}

// What the marking, the pruning, the loop check and the generation limit leave, from the levels
// and the largest child count in the part found beforehand, in one pass over the table (each
// record's changes depend only on its own fields and the levels). Returns false when a person
// has more children than a list holds: the table is then left as the marking and pruning leave
// it, and `largest` says how many.
bool apply_descendant_levels(TreeWork& w, const std::vector<std::uint8_t>& level, int& largest) {
    ChartState& s = w.state;
    PersonRecord* t = s.persons;
    const int count = s.person_count;
    // The last record leaves the table when it is not in the part.
    const int last = level[count] == 0 ? count - 1 : count;
    const bool refused = largest > kMaxChildren;
    const int origin = s.origin;
    const int limit = w.m_gened;
#pragma omp parallel for schedule(static) if (count >= kParallelRecords)
    for (int i = 0; i <= count; ++i) {
        PersonRecord& r = t[i];
        if (i >= 1) {
            if (level[i] == 0) {
                r.father = 0;
                r.mother = 0;
                r.child_count = 0;
            } else {
                if (r.father > 0 && level[r.father] == 0) r.father = 0;
                if (r.mother > 0 && level[r.mother] == 0) r.mother = 0;
            }
        }
        if (i <= last) {
            if (r.father > last) r.father = 0;
            if (r.mother > last) r.mother = 0;
        }
        if (refused) {
            r.desc_number = Int128(level[i] != 0 ? 1 : 0);
            continue;
        }
        const int lv = i <= last ? level[i] : 0;
        if (i == origin || lv > limit) {
            r.father = 0;
            r.mother = 0;
        }
        r.desc_number = Int128(lv > limit ? 0 : lv);
    }
    s.person_count = last;
    return !refused;
}

int build_descendant_part(TreeWork& w, int n0) {
    ChartState& s = w.state;
    rebuild_child_lists(w);
    if (w.m_ngd != 0) add_empty_descendant_boxes(w, n0);
    std::vector<std::uint8_t> level;
    int largest = 0;
    bool accepted = false;
    if (descendant_levels(s, level, largest)) {
        accepted = apply_descendant_levels(w, level, largest);
    } else {
        set_desc_numbers(s, 0);
        mark_descendants(s.persons, s.origin);
        prune_to_descendants(s);
        largest = largest_child_count(s);
        accepted = largest <= kMaxChildren;
        if (accepted) {
            set_desc_numbers(s, 0);
            s.persons[s.origin].father = 0;
            s.persons[s.origin].mother = 0;
            s.persons[s.origin].desc_number = Int128(1);
            check_descendant_loops(w, s.origin);
            limit_descendant_generations(w);
        }
    }
    if (!accepted) {
        show_error(s, TreeText::kTooManyChildren, {kMaxChildren, largest});
        s.desc_count = 1;
        return kReturnFailed;
    }
    descendant_implex_step(w);
    return make_descendant_boxes(s);
}

}  // namespace

void prepare_chooser_table(PersonRecord* table, int count) { count_for_chooser(table, count); }

namespace {

// The file was read whole: only the chart cannot be made.
int copy_failed(ChartState& s) {
    s.host.message_box(format_text(texte(kTextChartOutOfMemory), {s.person_count}, 128), u"quorvel",
                       platform::MB_STOP);
    s.person_count = 0;
    s.desc_count = 0;
    s.asc_count = 0;
    return 0;
}

int compute_chart(ChartState& s, bool table_is_snapshot) {
    if (s.persons == nullptr) {  // the table could not be allocated at all: nothing to draw
        s.desc_count = 0;
        s.asc_count = 0;
        return 0;
    }
    DrawingCopyFill fill(s);
    const bool in_background = s.origin == 0 && table_is_snapshot && snapshot_holds_table(s);
    const bool copied = in_background ? fill.start() : make_drawing_copy_and_reset(s);
    if (!copied) return copy_failed(s);

    TreeWork w{s};
    w.setcousin = s.setcousin;
    w.m_gene = clamp_setting(s.m_generations.m_gene, 1, 126);
    w.m_gened = clamp_setting(s.m_generations.m_gened, 1, 126);
    w.m_ngd = clamp_setting(s.m_casevide.m_ngd, 0, 126);
    w.m_ndg = clamp_setting(s.m_casevide.m_ndg, 1, kMaxChildren);
    w.m_nag = clamp_setting(s.m_casevide.m_nag, 0, 126);

    if (s.origin != 0) {
        s.asc_root = s.origin;
        if (w.m_ngd != 0) rebuild_child_lists(w);
    }
    std::optional<platform::WaitCursor> wait;
    if (s.origin == 0) {
        count_for_chooser(s.persons, s.person_count);
        s.host.set_status_text(tree_text(TreeText::kListLoading));
        s.desc_count = 0;
        s.asc_count = 0;
        const platform::ChooserAnswer answer =
            s.chooser ? s.chooser->choose(s.persons, s.person_count) : platform::ChooserAnswer{};
        if (!fill.wait()) return copy_failed(s);
        const int type = answer.tree_type;
        const bool known_type = type == TREE_DESCENDANTS || type == TREE_ANCESTORS || type == TREE_BOTH ||
                                type == TREE_SIBLINGS || type == TREE_UNCLES;
        if (!answer.ok || !valid_person(s, answer.person) || !known_type) return 0;
        s.tree_type = type;
        s.origin = answer.person;
        s.asc_root = answer.person;
        wait.emplace(s.host);
    }

    std::fill(std::begin(s.filter_root), std::end(s.filter_root), 0);
    s.filter_mode = 0;
    if (!valid_person(s, s.origin)) {
        // No chart: both counts say so, whatever the previous chart left.
        s.desc_count = 0;
        s.asc_count = 0;
        return 0;
    }
    s.desc_count = 1;
    s.asc_count = 1;
    s.host.set_status_text(tree_text(TreeText::kComputing));

    if ((s.tree_type & TREE_SIBLINGS) == TREE_SIBLINGS) move_root_to_parent(w);
    const int n0 = s.person_count;

    int result = 0;
    if (s.tree_type & TREE_ANCESTORS) result = build_ancestor_part(w, n0);
    if (result == 0 && s.tree_type != TREE_ANCESTORS) result = build_descendant_part(w, n0);
    // The links that needed more records were cut: the chart is drawn, with a word on why it stops.
    if (w.memory_limited) {
        // The counts are the next free indices; the descendant list of an ancestors chart holds none.
        const int boxes = std::max(s.desc_count - 1, 0) + std::max(s.asc_count - 1, 0);
        show_error(s, TreeText::kChartLimitedByMemory, {boxes});
    }
    return result == 0 ? 0 : kReturnFailed;
}

}  // namespace

int compute_tree(ChartState& s, bool table_is_snapshot) {
    ++s.layout_serial;
    try {
        return compute_chart(s, table_is_snapshot);
    } catch (const std::bad_alloc&) {
        // Memory ran out on the way (the work memory of the steps is freed by now): no chart
        // rather than part of one.
        s.desc_count = 0;
        s.asc_count = 0;
        try {
            s.host.message_box(format_text(texte(kTextChartOutOfMemory), {s.copy_count}, 128), u"quorvel",
                               platform::MB_STOP);
        } catch (const std::bad_alloc&) {
            // Not even the message could be made: the empty chart says it.
        }
        return kReturnFailed;
    }
}

}  // namespace quorvel::model
