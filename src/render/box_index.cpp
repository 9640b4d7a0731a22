// The painter's index of a layout: the boxes of each column in position order, their links by
// reach, and the crossing flags of the ancestor links (box_index.h).
#include "render/box_index.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "render/link_geometry.h"

namespace quorvel::render {

using model::TreeBox;

namespace {

// Infinite bounds let the first join set a reach's low and high, and padding tree leaves at minus
// infinity never pass a reach test.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Sort key of a placed box; the box index breaks ties so equal positions in a column still get one
// fixed order.
struct Key {
    std::int32_t column;
    double position;
    int box;
};

bool key_before(const Key& a, const Key& b) {
    if (a.column != b.column) return a.column < b.column;
    if (a.position != b.position) return a.position < b.position;
    return a.box < b.box;
}

// Orders a column's links by ascending low, which the prefix search in BoxIndex::links_reaching
// depends on; the box index breaks ties.
bool reach_before(const LinkReach& a, const LinkReach& b) {
    if (a.low != b.low) return a.low < b.low;
    return a.box < b.box;
}

// Widens a reach by one box the links join (std::min and std::max pass over a NaN position as
// the placement's own test does).
void join(LinkReach& r, std::int32_t& col_lo, std::int32_t& col_hi, const TreeBox& b, std::int32_t stacked) {
    r.low = std::min(r.low, b.position);
    r.high = std::max(r.high, b.position);
    r.stacked = std::max(r.stacked, stacked);
    col_lo = std::min(col_lo, b.column);
    col_hi = std::max(col_hi, b.column);
}

// Joins the box, its children up to the first child index that is zero or past the list, and its
// mother. Descendant reaches never carry stacked boxes, so stacked stays 0.
LinkReach descendant_reach(const model::ChartState& st, int i, std::int32_t& col_lo, std::int32_t& col_hi) {
    const TreeBox* boxes = st.desc_boxes;
    const int count = st.desc_count;
    const TreeBox& box = boxes[i];
    LinkReach r{kInfinity, -kInfinity, 0, i};
    join(r, col_lo, col_hi, box, 0);
    for (int n = 0; n < model::kMaxChildren && box.child[n] > 0 && box.child[n] <= count; ++n)
        join(r, col_lo, col_hi, boxes[box.child[n]], 0);
    if (box.mother > 0 && box.mother <= count) join(r, col_lo, col_hi, boxes[box.mother], 0);
    return r;
}

// Father and mother are joined by absolute value, so negative links count too; each joined box
// adds the uncle and aunt stack below it.
LinkReach ancestor_reach(const model::ChartState& st, int i, std::int32_t& col_lo, std::int32_t& col_hi) {
    const TreeBox* boxes = st.asc_boxes;
    const TreeBox& box = boxes[i];
    LinkReach r{kInfinity, -kInfinity, 0, i};
    join(r, col_lo, col_hi, box, stacked_below(st, box));
    // The mother is widened to 64 bits so both links fit one initializer list type.
    for (const std::int64_t link : {box.father, static_cast<std::int64_t>(box.mother)}) {
        const std::int64_t k = std::llabs(link);
        if (k < 1 || k > st.asc_count) continue;
        join(r, col_lo, col_hi, boxes[k], stacked_below(st, boxes[k]));
    }
    return r;
}

// Appends this column's max tree to the list's shared arrays. For 5 links, tree_size is 8 and 16
// nodes are added: leaves 8 to 12 hold the links, leaves 13 to 15 keep minus infinity and 0, and
// node 0 is unused.
void build_tree(IndexedList& list, IndexedColumn& col) {
    const int n = col.last - col.first;
    col.tree_size = static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(n, 1))));
    col.tree = static_cast<int>(list.tree_high.size());
    const std::size_t nodes = 2 * static_cast<std::size_t>(col.tree_size);
    list.tree_high.resize(list.tree_high.size() + nodes, -kInfinity);
    list.tree_stacked.resize(list.tree_stacked.size() + nodes, 0);
    double* high = list.tree_high.data() + col.tree;
    std::int32_t* stacked = list.tree_stacked.data() + col.tree;
    for (int k = 0; k < n; ++k) {
        const LinkReach& r = list.links[static_cast<std::size_t>(col.first + k)];
        high[col.tree_size + k] = r.high;
        stacked[col.tree_size + k] = r.stacked;
    }
    // Parents are filled from the last one up, so both children of each node are final before it
    // is computed.
    for (int node = col.tree_size - 1; node >= 1; --node) {
        high[node] = std::max(high[2 * node], high[2 * node + 1]);
        stacked[node] = std::max(stacked[2 * node], stacked[2 * node + 1]);
    }
}

// Builds one list's index. Box 1 and boxes at a non-finite position go to `always`; every other
// box is keyed by column and position.
void build_list(const model::ChartState& st, bool ancestors, IndexedList& list) {
    const TreeBox* boxes = ancestors ? st.asc_boxes : st.desc_boxes;
    const int count = boxes ? (ancestors ? st.asc_count : st.desc_count) : 0;
    std::vector<Key> keys;
    // Box 1 never gets a key, so count - 1 keys are enough.
    keys.reserve(static_cast<std::size_t>(std::max(count - 1, 0)));
    for (int i = 1; i <= count; ++i) {
        const TreeBox& box = boxes[i];
        // Hidden descendant boxes are left out of the index entirely.
        if (!ancestors && box.hidden != 0) continue;
        if (i == 1 || !std::isfinite(box.position))
            list.always.push_back(i);
        else
            keys.push_back({box.column, box.position, i});
    }
    // Laid-out lists mostly come column by column in position order already.
    if (!std::is_sorted(keys.begin(), keys.end(), key_before)) std::sort(keys.begin(), keys.end(), key_before);

    list.order.resize(keys.size());
    list.position.resize(keys.size());
    list.links.resize(keys.size());
    // Bit 8 of tree_type marks a chart with uncles and aunts.
    const bool uncles = ancestors && (st.tree_type & 8) != 0;
    std::size_t k = 0;
    // Each run of keys with the same column becomes one IndexedColumn. Its reach starts at its own
    // column and is widened by each link's join.
    while (k < keys.size()) {
        IndexedColumn col;
        col.column = keys[k].column;
        col.first = static_cast<int>(k);
        col.reach_lo = col.reach_hi = col.column;
        for (; k < keys.size() && keys[k].column == col.column; ++k) {
            const int i = keys[k].box;
            list.order[k] = i;
            list.position[k] = keys[k].position;
            list.links[k] = ancestors ? ancestor_reach(st, i, col.reach_lo, col.reach_hi)
                                      : descendant_reach(st, i, col.reach_lo, col.reach_hi);
            const TreeBox& box = boxes[i];
            // A valid father gives this box a stack, and its person's child count widens the
            // column's stack bounds.
            if (uncles && box.father > 0 && box.father <= count) {
                const std::int32_t n = st.persons_copy[boxes[box.father].person].child_count;
                col.stack_min = col.stack_boxes ? std::min(col.stack_min, n) : n;
                col.stack_max = col.stack_boxes ? std::max(col.stack_max, n) : n;
                col.stack_boxes = true;
            }
        }
        col.last = static_cast<int>(k);
        const auto first = list.links.begin() + col.first;
        const auto last = list.links.begin() + col.last;
        // After this sort, links[k] no longer lines up with order[k]: links follow low, while
        // order follows position.
        if (!std::is_sorted(first, last, reach_before)) std::sort(first, last, reach_before);
        // The tree must be built after the sort, because its leaves follow the links in their
        // final order.
        build_tree(list, col);
        list.columns.push_back(col);
    }
}

}  // namespace

// Returns 0 unless bit 8 is set; missing or out-of-range parents add nothing.
int stacked_below(const model::ChartState& st, const TreeBox& box) {
    if (!(st.tree_type & 8)) return 0;
    int n = 0;
    if (box.father > 0 && box.father <= st.asc_count) {
        const TreeBox& f = st.asc_boxes[box.father];
        n = std::max<int>(f.child_count, st.persons_copy[f.person].child_count);
    }
    if (box.mother > 0 && box.mother <= st.asc_count) n = std::max<int>(n, st.asc_boxes[box.mother].child_count);
    return n;
}

std::shared_ptr<const BoxIndex> make_box_index(const model::ChartState& st) {
    auto index = std::make_shared<BoxIndex>();
    // The stamp is taken before the lists are read, so box_index can later tell whether this index
    // still matches the layout.
    index->made = model::layout_stamp(st);
    build_list(st, false, index->desc);
    build_list(st, true, index->asc);
    // Crossing flags are made only when an ancestor list exists; otherwise the vector stays empty.
    if (st.asc_boxes && st.asc_count > 0) index->crossing = crossing_flags(st.asc_boxes, st.asc_count);
    return index;
}

const BoxIndex& box_index(const model::ChartState& st, std::shared_ptr<const BoxIndex>& cache) {
    // A stale or absent cache is replaced, and the returned reference stays valid for as long as
    // `cache` holds that index.
    if (!cache || !model::is_current(cache->made, st)) cache = make_box_index(st);
    return *cache;
}

}  // namespace quorvel::render
