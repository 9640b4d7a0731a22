#pragma once
// What the painter derives once from a layout, so that a paint costs what the window shows and
// not what the chart holds: the boxes of each generation column in position order (a paint finds
// the boxes that meet the area it paints by a binary search per column), the same boxes ordered
// by the lowest position their links join, with a max tree over the highest (a paint finds the
// links that can reach the area without visiting every box), and the crossing flags of the
// ancestor links. Made at the first paint after a layout and kept in ChartImages for as long as
// ChartState::layout_serial and the box lists stay the same.
//
// Reads: column, position, hidden, child, father, mother, person and child_count of the boxes,
// the child counts of persons_copy, tree_type. Writes: nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "model/chart_state.h"
#include "model/tree_box.h"

namespace quorvel::render {

/// The boxes of one column of one list (box 1 and boxes at no finite position aside).
struct IndexedColumn {
    std::int32_t column = 0;  ///< the boxes' column as laid out (not mirrored)
    int first = 0;            ///< their range [first, last) in IndexedList::order and ::links
    int last = 0;
    /// The columns (as laid out) that the links of these boxes join, their own included.
    std::int32_t reach_lo = 0;
    std::int32_t reach_hi = 0;
    /// Ancestor boxes with an uncle and aunt stack below them (a father in a chart with uncles
    /// and aunts): the fewest and the most boxes of such a stack (the child count of the
    /// father's person). stack_boxes is false when no box of the column has one.
    bool stack_boxes = false;
    std::int32_t stack_min = 0;
    std::int32_t stack_max = 0;
    int tree = 0;       ///< first node of the column's max tree in IndexedList::tree_high
    int tree_size = 0;  ///< leaves of that tree: a power of two, at least last - first
};

/// The reach of one box's links along the columns: the positions of the boxes they join.
struct LinkReach {
    double low = 0;       ///< lowest position of the box and the boxes its links join
    double high = 0;      ///< highest
    std::int32_t stacked = 0;  ///< most uncle and aunt boxes stacked below any of those boxes
    int box = 0;
};

struct IndexedList {
    std::vector<IndexedColumn> columns;
    std::vector<int> order;         ///< box indices, column by column, each column in position order
    std::vector<double> position;   ///< the position of order[k]
    std::vector<LinkReach> links;   ///< column by column, each column by ascending `low`
    /// Per column, a max tree over links[first..last): node 1 is the root, node n has children
    /// 2n and 2n + 1, the leaves follow the links in order (padding leaves reach nowhere).
    std::vector<double> tree_high;
    std::vector<std::int32_t> tree_stacked;
    /// Boxes every paint looks at: box 1 (collapsed in some charts) and boxes at no finite
    /// position, which no search can place; in list order.
    std::vector<int> always;
};

struct BoxIndex {
    model::LayoutStamp made;  ///< the layout the index was made from

    IndexedList desc;  ///< the descendant boxes that are not hidden
    IndexedList asc;
    std::vector<std::uint8_t> crossing;  ///< crossing_flags of the ancestor list (link_geometry.h)

    /// Calls found(k) for each link k of column `col` (an index into list.links) for which
    /// low_ok(low) holds, and may_reach(high, stacked) for every tree node above it (high: the
    /// largest `high`, stacked: the largest `stacked` below the node). low_ok must hold for a
    /// prefix of the lows in ascending order; may_reach must hold for a node whenever it holds
    /// for one of the links below it. In the order of `low`.
    template <class LowOk, class MayReach, class Found>
    static void links_reaching(const IndexedList& list, const IndexedColumn& col, const LowOk& low_ok,
                               const MayReach& may_reach, const Found& found);
};

/// Boxes stacked below ancestor box `box` in a chart with uncles and aunts (0 otherwise): the
/// most children listed for its father's box or person, or for its mother's box.
int stacked_below(const model::ChartState& state, const model::TreeBox& box);

/// Makes the index of the state's current box lists.
std::shared_ptr<const BoxIndex> make_box_index(const model::ChartState& state);

/// The index of the state's current layout: `cache` when it was made from it, else a new one,
/// which `cache` then keeps. A state that has never been laid out (layout_serial 0) gets a new
/// one every time, since nothing tells when its boxes change.
const BoxIndex& box_index(const model::ChartState& state, std::shared_ptr<const BoxIndex>& cache);

template <class LowOk, class MayReach, class Found>
void BoxIndex::links_reaching(const IndexedList& list, const IndexedColumn& col, const LowOk& low_ok,
                              const MayReach& may_reach, const Found& found) {
    // The links of the column whose low end passes: a prefix, since they go by `low`.
    int lo = col.first, hi = col.last;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (low_ok(list.links[static_cast<std::size_t>(mid)].low))
            lo = mid + 1;
        else
            hi = mid;
    }
    const int prefix = lo - col.first;
    if (prefix == 0) return;
    const double* high = list.tree_high.data() + col.tree;
    const std::int32_t* stacked = list.tree_stacked.data() + col.tree;
    // Depth-first over the nodes that cover part of the prefix and may reach.
    struct Node {
        int node, first, size;
    };
    Node stack[64];
    int top = 0;
    stack[top++] = {1, 0, col.tree_size};
    while (top > 0) {
        const Node n = stack[--top];
        if (n.first >= prefix || !may_reach(high[n.node], stacked[n.node])) continue;
        if (n.size == 1) {
            found(col.first + n.first);
            continue;
        }
        const int half = n.size / 2;
        // The right child first, so that the left one comes out first.
        stack[top++] = {2 * n.node + 1, n.first + half, half};
        stack[top++] = {2 * n.node, n.first, half};
    }
}

}  // namespace quorvel::render
