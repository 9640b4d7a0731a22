// Layout: reads the sorted box lists, the person tables and the size settings; writes the child
// and sibling lists of the ancestor boxes, column and position of every box, the chart's
// extents and zoom, then numbers the boxes. Positions are doubles computed in a fixed order
// (no reassociation), since the drawing depends on the exact values.
#include "model/layout.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "model/chart_state.h"
#include "model/layout_descendants.h"
#include "model/numbering.h"
#include "model/sort.h"
#include "model/zoom.h"

namespace quorvel::model {

namespace {

constexpr double kFar = 1e50;  // contour value of a column no subtree reaches

int flag(int value) { return value != 0 ? 1 : 0; }

// Number of halvings of an ancestor position number down to 1.
int generation_of(const Int128& number) {
    Int128 n = number;
    const int g = static_cast<int>(sosa_generation(n)) - 1;
    return g < 0 ? 0 : g;
}

int stored(int count) { return count < 0 ? 0 : std::min(count, kMaxChildren); }

// Sizes derived once from the settings, in layout units.
struct Sizes {
    int L;      // box width, truncated
    int B;      // 1 when both a birth and a death line are shown
    int g;      // smallest distance between neighbouring subtrees
    int s;      // room per uncle or aunt beside an ancestor
    int w;      // room per union of a descendant
    int n_asc;  // number line of an ancestor box
    int n_desc; // number line of a descendant box
    bool siblings;       // chart type draws uncles and aunts
    bool marriage_line;  // ancestor fathers get room for the marriage line
    int spouses;         // 1 when the spouses are drawn
};

Sizes sizes_of(const ChartState& st) {
    Sizes z{};
    z.L = static_cast<int>(st.larg);
    z.B = (flag(st.daten) | flag(st.lieu)) & (flag(st.dated) | flag(st.lieu_dece));
    z.g = st.interval + 10 + 4 * z.B;
    z.s = st.interval + 10 + 4 * z.B;
    z.w = 3 * ((flag(st.lieun_epoux) | flag(st.daten_epoux)) + (flag(st.lieud_epoux) | flag(st.dated_epoux)) +
               (flag(st.lieu_mariage) | flag(st.setmariage))) +
          4;
    z.n_asc = 4 * (st.setma_gene | st.setsosa);
    z.n_desc = st.aboville != 0 ? 4 : 0;
    z.siblings = (st.tree_type & 8) != 0;
    z.marriage_line = st.lieu_mariage == 1 || st.setmariage == 1;
    z.spouses = st.epoux != 0 ? 1 : 0;
    return z;
}

// The rectangles of the last paint belong to the boxes as they were placed: the mouse must
// find nothing until the next screen paint stores the new ones.
void forget_rect(TreeBox& box) { box.left = box.right = box.top = box.bottom = 0; }

class Layout {
public:
    Layout(ChartState& st) : st_(st), z_(sizes_of(st)), asc_(st.asc_boxes), desc_(st.desc_boxes) {}

    int run();

private:
    // Ancestor part.
    void ancestor_lists();
    void remove_child(int box, int person, int also_box, bool also);
    int copy_ancestor_nodes();
    int marriage_room(int b, int prev);
    void ancestor_contour_max(int b, int prev);
    void ancestor_contour_min(int b);
    void shift_ancestors(int b, double d);
    bool place_ancestors();
    // Descendant part.
    bool place_descendants();
    void place_ancestor_part_beside();
    void limit_zoom();

    bool allocate_contours(int columns);
    void free_contours();

    ChartState& st_;
    const Sizes z_;
    TreeBox* asc_;
    TreeBox* desc_;
    std::vector<std::uint8_t> unions_;  // union count of each descendant box's person
    // What the ancestor placement reads and writes of each ancestor box.
    struct AncestorNode {
        double position = 0;
        int father = 0;   // positive links only, else 0
        int mother = 0;
        int column = 0;
        int father_children = 0;  // uncles and aunts listed by the father's box
        int e_father = 0;  // room for the uncles and aunts on the father's side
        int e2 = 0;        // room for the uncles and aunts on the side that has them
        int room_from = 0; // the box marriage_room last answered for, and its answer
        int room = 0;
        bool even = false;  // a father's position number
    };
    std::vector<AncestorNode> nodes_;
};

bool Layout::allocate_contours(int columns) {
    const std::size_t n = static_cast<std::size_t>(columns) + 1;
    st_.contour_max = static_cast<double*>(std::malloc(n * sizeof(double)));
    st_.contour_min = static_cast<double*>(std::malloc(n * sizeof(double)));
    if (st_.contour_max && st_.contour_min) return true;
    free_contours();
    st_.host.message_box(u"layout_tree : malloc", u"quorvel", platform::MB_STOP);
    return false;
}

void Layout::free_contours() {
    std::free(st_.contour_max);
    std::free(st_.contour_min);
    st_.contour_max = st_.contour_min = nullptr;
}

// Removes every entry `person` from the sibling list of ancestor box `box`: the last entry
// takes its slot and the scan goes on at the next slot. After each removal, when `also`, the
// person is removed from the list of box `also_box` too.
void Layout::remove_child(int box, int person, int also_box, bool also) {
    TreeBox& b = asc_[box];
    for (int n = 0; n < b.child_count; ++n) {
        if (b.child[n] != person) continue;
        const int last = b.child_count - 1;
        if (n != last) b.child[n] = b.child[last];
        b.child[last] = 0;  // keeps the list 0-terminated for readers that walk it
        --b.child_count;
        if (also && also_box >= 1 && also_box <= st_.asc_count) remove_child(also_box, person, 0, false);
    }
}

void Layout::ancestor_lists() {
    const int n = st_.asc_count;
    const PersonRecord* copy = st_.persons_copy;
    for (int j = 1; j <= n; ++j) {
        TreeBox& box = asc_[j];
        const PersonRecord& record = copy[box.person];
        const int count = stored(record.child_count);
        for (int k = 0; k < kMaxChildren; ++k) box.child[k] = k < count ? record.child[k] : 0;
        box.child_count = static_cast<std::uint8_t>(count);
    }
    auto valid = [n](long long k) { return k >= 1 && k <= n; };
    // Each ancestor leaves its parents' lists, which then hold the uncles and aunts. Implex
    // chains are followed to the box that draws the parent; a chain is never longer than the
    // list, which also stops a malformed cycle.
    for (int j = 1; j <= n; ++j) {
        const int p = asc_[j].person;
        bool father_side = false;
        long long d = j;
        if (asc_[j].father != 0) {
            const long long first = std::llabs(asc_[j].father);
            long long f = first;
            for (int steps = 0; valid(f) && asc_[f].father < 0 && steps < n; ++steps) {
                d = f;
                f = std::llabs(asc_[f].father);
            }
            if (valid(f)) {
                const bool also = f != first && copy[p].mother != 0;
                remove_child(static_cast<int>(f), p, std::abs(asc_[d].mother), also);
            }
            father_side = true;
        }
        if (asc_[j].mother != 0) {
            const int first = std::abs(asc_[j].mother);
            int m = first;
            for (int steps = 0; valid(m) && asc_[m].mother < 0 && steps < n; ++steps) m = std::abs(asc_[m].mother);
            if (valid(m)) {
                const bool also = m != first && copy[p].father != 0 && father_side;
                remove_child(m, p, static_cast<int>(std::llabs(asc_[d].father)), also);
            }
        }
    }
}

// The walks below visit each ancestor box once per generation under it: they run on this
// compact copy of what they read, which stays in the cache where the boxes would not.
// Returns the deepest generation.
int Layout::copy_ancestor_nodes() {
    const int n = st_.asc_count;
    auto link = [n](long long k) { return k >= 1 && k <= n ? static_cast<int>(k) : 0; };
    nodes_.assign(static_cast<std::size_t>(n) + 1, AncestorNode{});
    int deepest = 0;
    for (int j = 1; j <= n; ++j) {
        TreeBox& box = asc_[j];
        box.column = generation_of(box.number);
        box.position = 0;
        deepest = std::max(deepest, box.column);
        AncestorNode& node = nodes_[static_cast<std::size_t>(j)];
        node.father = link(box.father);
        node.mother = link(box.mother);
        node.column = box.column;
        node.even = (box.number.low & 1) == 0;
        if (node.father > 0) node.father_children = asc_[node.father].child_count;
        if (z_.siblings) {
            if (node.father > 0) {
                node.e_father = z_.s * node.father_children;
                node.e2 = node.e_father;
            } else if (node.mother > 0) {
                node.e2 = z_.s * asc_[node.mother].child_count;
            }
        }
    }
    return deepest;
}

// 4 when the person of ancestor box b has a dated union with the mother of box `prev`.
int Layout::marriage_room(int b, int prev) {
    AncestorNode& node = nodes_[static_cast<std::size_t>(b)];
    if (node.room_from == prev) return node.room;
    const PersonRecord& record = st_.persons[asc_[b].person];
    const int spouse = asc_[nodes_[static_cast<std::size_t>(prev)].mother].person;
    const int unions = std::min<int>(record.union_count, kMaxUnions);
    int room = 0;
    for (int r = 0; r < unions; ++r) {
        const bool dated = record.marriage_date[r].year != 0 || record.marriage_place[r][0] != 0;
        if (dated && record.spouse[r] == spouse) {
            room = 4;
            break;
        }
    }
    node.room_from = prev;
    node.room = room;
    return room;
}

void Layout::ancestor_contour_max(int b, int prev) {
    for (;;) {
        const AncestorNode& box = nodes_[static_cast<std::size_t>(b)];
        int e = box.e_father;
        if (z_.marriage_line && box.even) {
            const AncestorNode& from = nodes_[static_cast<std::size_t>(prev)];
            if (from.father > 0 && from.mother > 0) e += marriage_room(b, prev);
        }
        if (box.e2 > e) e = box.e2;
        const double reach = box.position + e + z_.n_asc;
        if (reach > st_.contour_max[box.column]) st_.contour_max[box.column] = reach;
        if (box.father > 0) ancestor_contour_max(box.father, b);
        if (box.mother <= 0) return;
        prev = b;
        b = box.mother;
    }
}

void Layout::ancestor_contour_min(int b) {
    for (;;) {
        const AncestorNode& box = nodes_[static_cast<std::size_t>(b)];
        if (box.position < st_.contour_min[box.column]) st_.contour_min[box.column] = box.position;
        if (box.father > 0) ancestor_contour_min(box.father);
        if (box.mother <= 0) return;
        b = box.mother;
    }
}

void Layout::shift_ancestors(int b, double d) {
    for (;;) {
        AncestorNode& box = nodes_[static_cast<std::size_t>(b)];
        box.position += d;
        if (box.father > 0) shift_ancestors(box.father, d);
        if (box.mother <= 0) return;
        b = box.mother;
    }
}

bool Layout::place_ancestors() {
    const int n = st_.asc_count;
    const int deepest = copy_ancestor_nodes();
    st_.tree_extent = deepest;
    if (!allocate_contours(deepest)) return false;
    AncestorNode* nodes = nodes_.data();
    double* cmax = st_.contour_max;
    double* cmin = st_.contour_min;
    const double g = z_.g;
    // Deepest boxes first: the boxes are sorted by position number.
    for (int j = n; j >= 1; --j) {
        AncestorNode& box = nodes[j];
        const int f = box.father;
        const int m = box.mother;
        if (f > 0 && m > 0) {
            for (int c = box.column; c <= deepest; ++c) {
                cmax[c] = -kFar;
                cmin[c] = kFar;
            }
            ancestor_contour_max(f, j);
            const AncestorNode& mother = nodes[m];
            if (mother.position < cmin[mother.column]) cmin[mother.column] = mother.position;
            if (mother.father > 0) ancestor_contour_min(mother.father);
            if (mother.mother > 0) ancestor_contour_min(mother.mother);
            double d = g;
            for (int c = box.column; c <= deepest; ++c) {
                const double gap = cmin[c] - cmax[c];
                if (gap < d) d = gap;
            }
            if (g > d) {
                const double half = (g - d) / 2;
                shift_ancestors(f, -half);
                shift_ancestors(m, half);
            }
            box.position = (nodes[m].position + nodes[f].position) / 2;
        } else if (f > 0) {
            box.position = nodes[f].position;
        } else if (m > 0) {
            box.position = nodes[m].position;
        } else {
            box.position = 0;
        }
    }
    for (int j = 1; j <= n; ++j) asc_[j].position = nodes[j].position;
    free_contours();
    return true;
}

bool Layout::place_descendants() {
    const int n = st_.desc_count;
    int deepest = 0;
    // The person records are large and scattered: each union count is read once, here.
    std::vector<std::uint8_t>& unions = unions_;
    unions.assign(static_cast<std::size_t>(n) + 1, 0);
    const PersonRecord* copy = st_.persons_copy;
    std::uint8_t* union_of = unions.data();
#pragma omp parallel for schedule(static) reduction(max : deepest) if (n >= kParallelBoxes)
    for (int j = 1; j <= n; ++j) {
        TreeBox& box = desc_[j];
        forget_rect(box);
        box.column = box.hidden ? 0 : static_cast<int>(box.number.low);
        box.position = 0;
        deepest = std::max(deepest, box.column);
        if (!box.hidden || j == 1) union_of[j] = copy[box.person].union_count;
    }
    st_.desc_extent = deepest;
    if (!allocate_contours(deepest)) return false;
    const DescendantSpacing spacing{z_.g, z_.n_desc, z_.w * z_.spouses};
    bool merged = false;
    try {
        merged = place_descendants_merged(desc_, n, unions.data(), spacing, st_.descendant_scratch);
    } catch (const std::bad_alloc&) {
        free_contours();
        st_.host.message_box(u"layout_tree : malloc", u"quorvel", platform::MB_STOP);
        return false;
    }
    if (!merged) place_descendants_stepwise(desc_, n, st_.persons_copy, spacing, st_.contour_max, st_.contour_min, deepest);
    free_contours();

    const int step = z_.L + 20;
    st_.pos_min = desc_[1].position;
    st_.pos_max = desc_[1].position + unions[1] * z_.w;
    for (int j = 2; j <= n; ++j) {
        TreeBox& box = desc_[j];
        if (box.hidden) continue;
        box.column = static_cast<int>(box.number.low) * step;
        if (box.position < st_.pos_min) {
            st_.pos_min = box.position;
        } else if (box.position + unions[static_cast<std::size_t>(j)] * z_.w > st_.pos_max) {
            st_.pos_max = box.position + unions[static_cast<std::size_t>(j)] * z_.w;
        }
    }
    st_.pos_min -= 5;
    st_.pos_max += 4 * z_.B + 5;
    st_.asc_pos_min = st_.pos_min;
    st_.asc_pos_max = st_.pos_max;
    st_.desc_extent = st_.desc_extent * step;
    return true;
}

void Layout::place_ancestor_part_beside() {
    const int n = st_.asc_count;
    const int step = z_.L + 20;
    const int a0 = st_.tree_type % 8 == 7 ? 0 : z_.L;
    // The ancestor part stands on the descendant root's line.
    const bool beside = st_.desc_count > 0;
    const double origin = beside ? desc_[1].position : 0;
    TreeBox& root = asc_[1];
    const AncestorNode& top = nodes_[1];
    st_.asc_pos_min = top.position;
    st_.asc_pos_max = top.position;
    if (top.father > 0 && z_.siblings) st_.asc_pos_max = top.position + z_.s * top.father_children;
    root.column = step * top.column + st_.desc_extent;
    if (beside) root.position = top.position + origin;
    const int room = st_.interval + 10 + 4 * (z_.B + (st_.setsosa | st_.setma_gene));
    for (int j = 2; j <= n; ++j) {
        const AncestorNode& node = nodes_[static_cast<std::size_t>(j)];
        const double position = node.position;
        if (position < st_.asc_pos_min) {
            st_.asc_pos_min = position;
        } else if (node.father > 0 && z_.siblings) {
            const double reach = position + room * node.father_children;
            if (reach > st_.asc_pos_max) st_.asc_pos_max = reach;
        } else if (position > st_.asc_pos_max) {
            st_.asc_pos_max = position;
        }
        TreeBox& box = asc_[j];
        box.column = step * node.column - z_.L + st_.desc_extent + a0;
        if (beside) box.position = position + origin;
    }
    st_.tree_extent = step * st_.tree_extent + st_.desc_extent;
    if (beside) {
        st_.asc_pos_min += origin;
        st_.asc_pos_max += origin;
    }
    st_.asc_pos_min -= 5;
    st_.asc_pos_max += 4 * z_.B + 5;
    st_.pos_min = st_.asc_pos_min = std::min(st_.pos_min, st_.asc_pos_min);
    st_.pos_max = st_.asc_pos_max = std::max(st_.pos_max, st_.asc_pos_max);
}

void Layout::limit_zoom() {
    if (st_.zoom <= 1) return;
    auto too_big = [this] {
        const double z = static_cast<double>(st_.zoom);
        return !zoom_fits_device(st_, st_.zoom) || 20 * z > st_.pos_max - st_.pos_min;
    };
    const std::int64_t before = st_.zoom;
    while (st_.zoom > 1 && too_big()) st_.zoom /= 2;
    // The window goes on showing the chart: the position follows a lowered zoom, and a window
    // the new chart leaves empty comes onto its boxes.
    keep_window_on_chart(st_, before);
    if (st_.zoom > 1) update_scroll_sizes(st_);
}

int Layout::run() {
    // The descendant boxes forget theirs as they are placed.
    for (int i = 1; i <= st_.asc_count; ++i) forget_rect(asc_[i]);
    sort_children(desc_, st_.desc_count, asc_, st_.asc_count, st_.persons_copy, st_.tri);
    ancestor_lists();
    if (st_.tree_type % 8 == 7) {
        if (st_.asc_count >= 1) asc_[1].empty = BOX_NOT_DRAWN;
        if (st_.desc_count >= 1) desc_[1].empty = BOX_NOT_DRAWN;
    }
    if (st_.asc_count > 0) {
        if (!place_ancestors()) {
            for (int i = 1; i <= st_.desc_count; ++i) forget_rect(desc_[i]);
            return -1;
        }
    } else {
        st_.tree_extent = 0;
    }
    if (st_.desc_count > 0) {
        if (!place_descendants()) return -1;
    } else {
        st_.desc_extent = 0;
        st_.pos_min = st_.pos_max = st_.asc_pos_min = st_.asc_pos_max = 0;
    }
    if (st_.asc_count > 0) place_ancestor_part_beside();
    limit_zoom();
    if (st_.asc_count > 0) {
        asc_[1].sosa = Int128(1);
        number_sosa(asc_, 1, st_.persons_copy);
    }
    if (st_.desc_count > 0) number_descendants(st_.persons, st_.person_capacity + 1, desc_[1].person, st_.desc_count);
    return 0;
}

}  // namespace

int layout_tree(ChartState& state) {
    ++state.layout_serial;
    state.stored_rects.clear();  // every rectangle is forgotten
    state.mouse_rects.clear();
    state.drawn_box_index.reset();  // made again when the window asks
    const int result = Layout(state).run();
    state.rects_forgotten_serial = state.layout_serial;
    return result;
}

}  // namespace quorvel::model
