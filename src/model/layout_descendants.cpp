// Descendant placement: reads the child lists, `hidden`, `column` (the levels) and the union
// counts of the drawing copy; writes `position` of every descendant box. Positions are doubles
// computed in a fixed order (no reassociation): each box takes its moves one by one, in the
// order the step-by-step walk gives them, since the drawing depends on the exact values.
#include "model/layout_descendants.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "platform/large_memory.h"

namespace quorvel::model {

namespace {

constexpr double kFar = 1e50;  // contour value of a column no subtree reaches
constexpr double kNone = std::numeric_limits<double>::infinity();
constexpr int kGroups = kMaxUnions + 1;

bool hidden(const TreeBox& box) { return box.hidden != 0; }

// ---- Step by step.

struct Stepwise {
    TreeBox* boxes;
    const PersonRecord* persons;
    const DescendantSpacing& z;
    double* contour_max;
    double* contour_min;

    void descendant_contour_max(int b) {
        const TreeBox& box = boxes[b];
        const double reach = box.position + z.number + persons[box.person].union_count * z.union_room;
        if (reach > contour_max[box.column]) contour_max[box.column] = reach;
        for (int n = 0; n < kMaxChildren && box.child[n] != 0; ++n) {
            if (!hidden(boxes[box.child[n]])) descendant_contour_max(box.child[n]);
        }
    }

    void descendant_contour_min(int b) {
        const TreeBox& box = boxes[b];
        if (box.position < contour_min[box.column]) contour_min[box.column] = box.position;
        for (int n = 0; n < kMaxChildren && box.child[n] != 0; ++n) {
            if (!hidden(boxes[box.child[n]])) descendant_contour_min(box.child[n]);
        }
    }

    void shift_descendants(int b, double d) {
        TreeBox& box = boxes[b];
        box.position += d;
        for (int n = 0; n < kMaxChildren && box.child[n] != 0; ++n) {
            if (!hidden(boxes[box.child[n]])) shift_descendants(box.child[n], d);
        }
    }
};

// ---- Merged contours.

// A subtree's contour is a list of columns from its root's level down, one node per level.
// Node b starts as box b's own column; merging two contours folds the columns of one into the
// other's nodes level by level, so no node is ever made beyond the one of each box.
//
// A column holds the smallest position and the largest one per union count (-infinity where
// none): a box reaches past its position by its unions' room, and rounding keeps the order of
// positions under a common move, not that of positions plus different rooms. Without union
// room one largest position is enough.
class Merged {
public:
    Merged(TreeBox* boxes, int count, const PersonRecord* persons, const DescendantSpacing& z)
        : boxes_(boxes), n_(count), persons_(persons), z_(z), groups_(z.union_room != 0 ? kGroups : 1),
          stride_(1 + groups_) {}

    // The listed parent of every non-hidden box; false when the lists are not a tree whose
    // children come after their parents, one level below them.
    bool check();
    void place();

private:
    double* column(int node) { return contour_.get() + static_cast<std::size_t>(node) * stride_; }
    const double* column(int node) const { return contour_.get() + static_cast<std::size_t>(node) * stride_; }
    int group_of(int b) const { return groups_ > 1 ? persons_[boxes_[b].person].union_count : 0; }
    // What the subtree's boxes in this column reach, as the walk's contour_max has it.
    double reach(const double* c) const {
        double best = -kNone;
        for (int u = 0; u < groups_; ++u) {
            if (c[1 + u] == -kNone) continue;
            const double r = c[1 + u] + z_.number + u * z_.union_room;
            if (r > best) best = r;
        }
        return best;
    }
    void shift(int head, double d) {
        for (int x = head; x != 0; x = next_[x]) {
            double* c = column(x);
            for (int k = 0; k < stride_; ++k) c[k] += d;  // -infinity stays
        }
    }
    // The smallest distance from the contour `left` to the contour `right` where both reach.
    double distance(int left, int right) const {
        double d = kNone;
        for (int l = left, r = right; l != 0 && r != 0; l = next_[l], r = next_[r]) {
            const double gap = column(r)[0] - reach(column(l));
            if (gap < d) d = gap;
        }
        return d;
    }
    void merge_into(int into, int from);
    void place_children(int j, bool placing);

    TreeBox* boxes_;
    int n_;
    const PersonRecord* persons_;
    const DescendantSpacing& z_;
    const int groups_;
    const int stride_;

    std::vector<int> parent_;  // listed parent, both boxes non-hidden; 0 none
    std::size_t move_total_ = 0;
    // stride_ doubles per node; a large block (a million boxes with union room take 48 MB),
    // fresh at each layout, so it asks for huge pages.
    struct FreeLarge {
        void operator()(double* block) const { platform::free_large(block); }
    };
    std::unique_ptr<double, FreeLarge> contour_;
    std::vector<int> next_;         // the next deeper node of a contour, 0 at its deepest level
    // Moves a box's subtree took while its parent's children were placed, in order.
    std::vector<std::uint32_t> moves_at_;
    std::vector<std::uint8_t> move_count_;
    std::vector<double> moves_;
    // Scratch of one family.
    std::vector<int> kids_;
    std::vector<double> now_, to_left_, to_child_;
    std::vector<char> moved_;
};

bool Merged::check() {
    parent_.assign(static_cast<std::size_t>(n_) + 1, 0);
    move_total_ = 0;
    for (int j = 1; j <= n_; ++j) {
        const TreeBox& box = boxes_[j];
        if (hidden(box)) continue;
        if (groups_ > 1 && persons_[box.person].union_count > kMaxUnions) return false;
        std::size_t kids = 0;
        for (int slot = 0; slot < kMaxChildren && box.child[slot] != 0; ++slot) {
            const int c = box.child[slot];
            if (c < 1 || c > n_) return false;
            if (hidden(boxes_[c])) continue;
            if (c <= j || parent_[c] != 0 || static_cast<long long>(boxes_[c].column) != box.column + 1LL) return false;
            parent_[c] = j;
            ++kids;
        }
        move_total_ += kids * (kids + 1) / 2;  // at most: each child's own move and the later ones'
    }
    return true;
}

// Both contours start at the same level; where `from` goes deeper its nodes carry on `into`.
void Merged::merge_into(int into, int from) {
    for (int a = into, b = from; b != 0; a = next_[a], b = next_[b]) {
        double* x = column(a);
        const double* y = column(b);
        x[0] = std::min(x[0], y[0]);
        for (int u = 1; u < stride_; ++u) x[u] = std::max(x[u], y[u]);
        if (next_[a] == 0) {
            next_[a] = next_[b];
            return;
        }
    }
}

// The children of j against the contour of the earlier ones, then j at their mean; j's
// contour is its own column over theirs merged. A box's position holds its place among its
// own subtree until every move is known.
void Merged::place_children(int j, bool placing) {
    TreeBox& box = boxes_[j];
    kids_.clear();
    for (int slot = 0; slot < kMaxChildren && box.child[slot] != 0; ++slot) {
        if (!hidden(boxes_[box.child[slot]])) kids_.push_back(box.child[slot]);
    }
    const std::size_t k = kids_.size();
    now_.assign(k, 0);
    to_left_.assign(k, 0);
    to_child_.assign(k, 0);
    moved_.assign(k, 0);
    const double g = z_.g;
    int left = 0;
    for (std::size_t i = 0; i < k; ++i) {
        const int c = kids_[i];
        now_[i] = boxes_[c].position;
        if (placing && left != 0) {
            // Columns below the shallower subtree have a box on one side only: they never
            // decide the distance.
            const double d = distance(left, c);
            double on_left = 0, on_child = 0;
            bool move = false;
            if (g > d) {
                const double half = (g - d) / 2;
                on_left = -half;
                on_child = half;
                move = true;
            }
            if (d > g && d < 1e10) {
                const double half = (d - g) / 2;
                on_left = half;
                on_child = -half;
                move = true;
            }
            if (move) {
                shift(left, on_left);
                shift(c, on_child);
                for (std::size_t e = 0; e < i; ++e) now_[e] += on_left;
                now_[i] += on_child;
                moved_[i] = 1;
                to_left_[i] = on_left;
                to_child_[i] = on_child;
            }
        }
        if (left == 0) {
            left = c;
        } else {
            merge_into(left, c);
        }
    }
    // Each child took its own move, then those of the later children's placements.
    for (std::size_t i = 0; i < k; ++i) {
        const int c = kids_[i];
        moves_at_[c] = static_cast<std::uint32_t>(moves_.size());
        if (moved_[i]) moves_.push_back(to_child_[i]);
        for (std::size_t e = i + 1; e < k; ++e) {
            if (moved_[e]) moves_.push_back(to_left_[e]);
        }
        move_count_[c] = static_cast<std::uint8_t>(moves_.size() - moves_at_[c]);
    }
    double sum = 0;
    for (std::size_t i = 0; i < k; ++i) sum += now_[i];
    const double position = k > 0 ? sum / static_cast<int>(k) : 0;
    box.position = position;
    double* own = column(j);
    own[0] = position;
    std::fill(own + 1, own + stride_, -kNone);
    own[1 + group_of(j)] = position;
    next_[j] = left;
}

void Merged::place() {
    const std::size_t size = static_cast<std::size_t>(n_) + 1;
    contour_.reset(static_cast<double*>(platform::allocate_large(size * static_cast<std::size_t>(stride_) * sizeof(double))));
    if (!contour_) throw std::bad_alloc();
    next_.assign(size, 0);
    moves_at_.assign(size, 0);
    move_count_.assign(size, 0);
    moves_.reserve(move_total_);
    for (int j = n_; j >= 1; --j) {
        const TreeBox& box = boxes_[j];
        if (hidden(box)) continue;
        place_children(j, box.father != 0 || box.mother != 0 || j == 1);
    }
    contour_.reset();
    // Each box's place in its subtree, then the moves of its subtree and of every subtree
    // above it, nearest first; a subtree that never moved is skipped in one step. The
    // contour links are no longer needed: they hold the nearest subtree that moved.
    std::vector<int>& carrier = next_;
    for (int x = 1; x <= n_; ++x) {
        if (hidden(boxes_[x])) continue;
        const int p = parent_[x];
        carrier[x] = move_count_[x] > 0 ? x : (p != 0 ? carrier[p] : 0);
        double v = boxes_[x].position;
        for (int y = carrier[x]; y != 0; y = parent_[y] != 0 ? carrier[parent_[y]] : 0) {
            const double* m = moves_.data() + moves_at_[y];
            for (int k = 0; k < move_count_[y]; ++k) v += m[k];
        }
        boxes_[x].position = v;
    }
}

}  // namespace

bool place_descendants_merged(TreeBox* boxes, int count, const PersonRecord* persons, const DescendantSpacing& spacing) {
    Merged merged(boxes, count, persons, spacing);
    if (!merged.check()) return false;
    merged.place();
    return true;
}

void place_descendants_stepwise(TreeBox* boxes, int count, const PersonRecord* persons, const DescendantSpacing& spacing,
                                double* contour_max, double* contour_min, int deepest) {
    Stepwise walk{boxes, persons, spacing, contour_max, contour_min};
    const double g = spacing.g;
    for (int j = count; j >= 1; --j) {
        TreeBox& box = boxes[j];
        if (hidden(box)) continue;
        if (box.father != 0 || box.mother != 0 || j == 1) {
            for (int slot = 0; slot < kMaxChildren && box.child[slot] != 0; ++slot) {
                const int c = box.child[slot];
                if (hidden(boxes[c])) continue;
                for (int col = 0; col <= deepest; ++col) {
                    contour_max[col] = -kFar;
                    contour_min[col] = kFar;
                }
                for (int e = 0; e < slot; ++e) {
                    if (!hidden(boxes[box.child[e]])) walk.descendant_contour_max(box.child[e]);
                }
                walk.descendant_contour_min(c);
                double d = contour_min[0] - contour_max[0];
                for (int col = 1; col <= deepest; ++col) {
                    const double gap = contour_min[col] - contour_max[col];
                    if (gap < d) d = gap;
                }
                if (g > d) {
                    const double half = (g - d) / 2;
                    for (int e = 0; e < slot; ++e) {
                        if (!hidden(boxes[box.child[e]])) walk.shift_descendants(box.child[e], -half);
                    }
                    walk.shift_descendants(c, half);
                }
                if (d > g && d < 1e10) {
                    const double half = (d - g) / 2;
                    for (int e = 0; e < slot; ++e) {
                        if (!hidden(boxes[box.child[e]])) walk.shift_descendants(box.child[e], half);
                    }
                    walk.shift_descendants(c, -half);
                }
            }
        }
        double sum = 0;
        int n = 0;
        for (int slot = 0; slot < kMaxChildren && box.child[slot] != 0; ++slot) {
            const TreeBox& child = boxes[box.child[slot]];
            if (hidden(child)) continue;
            sum += child.position;
            ++n;
        }
        box.position = n > 0 ? sum / n : 0;
    }
}

}  // namespace quorvel::model
