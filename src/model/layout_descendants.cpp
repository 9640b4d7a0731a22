// Descendant placement: reads the child lists, `hidden`, `column` (the levels) and the union
// counts of the drawing copy; writes `position` of every descendant box. Positions are doubles
// computed in a fixed order (no reassociation): each box takes its moves one by one, in the
// order the step-by-step walk gives them, since the drawing depends on the exact values.
#include "model/layout_descendants.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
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
// DescendantScratch::flags.
constexpr std::uint8_t kHidden = 1;
constexpr std::uint8_t kPlacing = 2;  // its children are placed against each other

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
    Merged(TreeBox* boxes, int count, const std::uint8_t* unions, const DescendantSpacing& z, DescendantScratch& scratch)
        : boxes_(boxes), n_(count), unions_(unions), z_(z), groups_(z.union_room != 0 ? kGroups : 1), stride_(1 + groups_),
          s_(scratch) {}

    // The listed parent of every non-hidden box; false when the lists are not a tree whose
    // children come after their parents, one level below them.
    bool check();
    void place();

private:
    double* column(int node) { return s_.contour.get() + static_cast<std::size_t>(node) * stride_; }
    const double* column(int node) const { return s_.contour.get() + static_cast<std::size_t>(node) * stride_; }
    int group_of(int b) const { return groups_ > 1 ? unions_[b] : 0; }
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
        for (int x = head; x != 0; x = s_.next[x]) {
            double* c = column(x);
            for (int k = 0; k < stride_; ++k) c[k] += d;  // -infinity stays
        }
    }
    // The smallest distance from the contour `left` to the contour `right` where both reach.
    double distance(int left, int right) const {
        double d = kNone;
        for (int l = left, r = right; l != 0 && r != 0; l = s_.next[l], r = s_.next[r]) {
            const double gap = column(r)[0] - reach(column(l));
            if (gap < d) d = gap;
        }
        return d;
    }
    void merge_into(int into, int from);
    void place_children(int j);
    void ensure_contour(std::size_t nodes);

    TreeBox* boxes_;
    int n_;
    const std::uint8_t* unions_;
    const DescendantSpacing& z_;
    const int groups_;
    const int stride_;
    DescendantScratch& s_;
};

bool Merged::check() {
    const std::size_t size = static_cast<std::size_t>(n_) + 1;
    s_.parent.assign(size, 0);
    s_.flags.assign(size, 0);
    s_.kid_start.resize(size + 1);
    // Each thread lists the children of its own range of boxes; the lists are joined after.
    const int most = n_ >= kParallelBoxes ? std::max(omp_get_max_threads(), 1) : 1;
    if (s_.local_kids.size() < static_cast<std::size_t>(most)) s_.local_kids.resize(static_cast<std::size_t>(most));
    std::vector<std::size_t> ends(static_cast<std::size_t>(most) + 1, 0);
    int threads = 1;
    bool ok = true;
    bool out_of_memory = false;
    int* parent = s_.parent.data();
    std::uint8_t* flags = s_.flags.data();
    int* kid_start = s_.kid_start.data();
    s_.level.resize(size);
    int* level = s_.level.data();
#pragma omp parallel num_threads(most) if (most > 1)
    {
        const int t = omp_get_thread_num();
        const int count = omp_get_num_threads();
#pragma omp single
        threads = count;
        std::vector<int>& kids = s_.local_kids[static_cast<std::size_t>(t)];
        kids.clear();
        const int first = 1 + static_cast<int>(static_cast<long long>(n_) * t / count);
        const int last = static_cast<int>(static_cast<long long>(n_) * (t + 1) / count);
        bool mine_ok = true;
        for (int j = first; j <= last && mine_ok; ++j) {
            const TreeBox& box = boxes_[j];
            kid_start[j] = static_cast<int>(kids.size());
            if (hidden(box)) {
                flags[j] = kHidden;
                continue;
            }
            if (box.father != 0 || box.mother != 0 || j == 1) flags[j] = kPlacing;
            level[j] = box.column;
            if (groups_ > 1 && unions_[j] > kMaxUnions) {
                mine_ok = false;
                break;
            }
            for (int slot = 0; slot < kMaxChildren && box.child[slot] != 0; ++slot) {
                const int c = box.child[slot];
                if (c < 1 || c > n_) {
                    mine_ok = false;
                    break;
                }
                if (hidden(boxes_[c])) continue;
                // A child claimed by a second parent (or listed twice) makes no tree.
                int none = 0;
                if (c <= j || static_cast<long long>(boxes_[c].column) != box.column + 1LL ||
                    !std::atomic_ref<int>(parent[c]).compare_exchange_strong(none, j, std::memory_order_relaxed)) {
                    mine_ok = false;
                    break;
                }
                try {
                    kids.push_back(c);
                } catch (const std::bad_alloc&) {
                    // Passed on after the region, which no exception may leave.
                    mine_ok = false;
#pragma omp atomic write
                    out_of_memory = true;
                    break;
                }
            }
        }
        ends[static_cast<std::size_t>(t) + 1] = kids.size();
        if (!mine_ok) {
#pragma omp atomic write
            ok = false;
        }
    }
    if (out_of_memory) throw std::bad_alloc();
    if (!ok) return false;
    for (int t = 0; t < threads; ++t) ends[static_cast<std::size_t>(t) + 1] += ends[static_cast<std::size_t>(t)];
    s_.kids.resize(ends[static_cast<std::size_t>(threads)]);
    int* all = s_.kids.data();
    const int n = n_;
#pragma omp parallel for schedule(static, 1) if (threads > 1)
    for (int t = 0; t < threads; ++t) {
        const int first = 1 + static_cast<int>(static_cast<long long>(n) * t / threads);
        const int last = static_cast<int>(static_cast<long long>(n) * (t + 1) / threads);
        const int offset = static_cast<int>(ends[static_cast<std::size_t>(t)]);
        for (int j = first; j <= last; ++j) kid_start[j] += offset;
        const std::vector<int>& kids = s_.local_kids[static_cast<std::size_t>(t)];
        std::copy(kids.begin(), kids.end(), all + offset);
    }
    kid_start[size] = static_cast<int>(s_.kids.size());
    // Each family's moves go to a part of the move list of its own, as large as it can need:
    // each child's own move and those of the later children.
    s_.move_base.resize(size);
    std::size_t base = 0;
    for (int j = 1; j <= n_; ++j) {
        s_.move_base[j] = static_cast<std::uint32_t>(base);
        const auto k = static_cast<std::size_t>(kid_start[j + 1] - kid_start[j]);
        base += k * (k + 1) / 2;
        if (base > std::numeric_limits<std::uint32_t>::max()) return false;
    }
    s_.moves.resize(base);
    return true;
}

// Both contours start at the same level; where `from` goes deeper its nodes carry on `into`.
void Merged::merge_into(int into, int from) {
    for (int a = into, b = from; b != 0; a = s_.next[a], b = s_.next[b]) {
        double* x = column(a);
        const double* y = column(b);
        x[0] = std::min(x[0], y[0]);
        for (int u = 1; u < stride_; ++u) x[u] = std::max(x[u], y[u]);
        if (s_.next[a] == 0) {
            s_.next[a] = s_.next[b];
            return;
        }
    }
}

// The children of j against the contour of the earlier ones, then j at their mean; j's
// contour is its own column over theirs merged. A box's position holds its place among its
// own subtree until every move is known.
void Merged::place_children(int j) {
    const bool placing = (s_.flags[j] & kPlacing) != 0;
    const int* kids = s_.kids.data() + s_.kid_start[j];
    const std::size_t k = static_cast<std::size_t>(s_.kid_start[j + 1] - s_.kid_start[j]);
    double now[kMaxChildren] = {}, to_left[kMaxChildren] = {}, to_child[kMaxChildren] = {};
    bool moved[kMaxChildren] = {};
    const double g = z_.g;
    int left = 0;
    for (std::size_t i = 0; i < k; ++i) {
        const int c = kids[i];
        now[i] = s_.pos[c];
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
                for (std::size_t e = 0; e < i; ++e) now[e] += on_left;
                now[i] += on_child;
                moved[i] = true;
                to_left[i] = on_left;
                to_child[i] = on_child;
            }
        }
        if (left == 0) {
            left = c;
        } else {
            merge_into(left, c);
        }
    }
    // Each child took its own move, then those of the later children's placements; the
    // family writes them in its own part of the list.
    std::uint32_t at = s_.move_base[j];
    for (std::size_t i = 0; i < k; ++i) {
        const int c = kids[i];
        s_.moves_at[c] = at;
        if (moved[i]) s_.moves[at++] = to_child[i];
        for (std::size_t e = i + 1; e < k; ++e) {
            if (moved[e]) s_.moves[at++] = to_left[e];
        }
        s_.move_count[c] = static_cast<std::uint8_t>(at - s_.moves_at[c]);
    }
    double sum = 0;
    for (std::size_t i = 0; i < k; ++i) sum += now[i];
    const double position = k > 0 ? sum / static_cast<int>(k) : 0;
    s_.pos[j] = position;
    double* own = column(j);
    own[0] = position;
    std::fill(own + 1, own + stride_, -kNone);
    own[1 + group_of(j)] = position;
    s_.next[j] = left;
}

// Every node is written by its box's own placement before any merge reads it, so the block
// needs no clearing; it is kept between layouts, since fresh pages are cleared by the kernel.
void Merged::ensure_contour(std::size_t nodes) {
    const std::size_t doubles = nodes * static_cast<std::size_t>(stride_);
    if (s_.contour && s_.contour_doubles >= doubles) return;
    s_.contour.reset();
    s_.contour_doubles = 0;
    s_.contour.reset(static_cast<double*>(platform::allocate_large(doubles * sizeof(double))));
    if (!s_.contour) throw std::bad_alloc();
    s_.contour_doubles = doubles;
}

void Merged::place() {
    const std::size_t size = static_cast<std::size_t>(n_) + 1;
    ensure_contour(size);
    s_.next.assign(size, 0);
    s_.pos.assign(size, 0);
    s_.moves_at.assign(size, 0);
    s_.move_count.assign(size, 0);
    // A family's placement touches its own subtree only: the families of one level are
    // independent once the deeper levels are placed.
    std::vector<int>& level_ends = s_.level_ends;
    level_ends.clear();
    bool by_level = n_ >= kParallelBoxes;
    for (int j = 1, last = -1; j <= n_ && by_level; ++j) {
        if (s_.flags[j] & kHidden) continue;
        const int level = s_.level[j];
        if (level < last) by_level = false;
        if (level != last && last >= 0) level_ends.push_back(j - 1);
        last = level;
    }
    if (!by_level) {
        for (int j = n_; j >= 1; --j) {
            if (s_.flags[j] & kHidden) continue;
            place_children(j);
        }
    } else {
        level_ends.push_back(n_);
        for (std::size_t l = level_ends.size(); l-- > 0;) {
            const int first = l > 0 ? level_ends[l - 1] + 1 : 1;
            const int last = level_ends[l];
#pragma omp parallel for schedule(dynamic, 512) if (last - first >= 4096)
            for (int j = last; j >= first; --j) {
                if (s_.flags[j] & kHidden) continue;
                place_children(j);
            }
        }
    }
    // Each box's place in its subtree, then the moves of its subtree and of every subtree
    // above it, nearest first; a subtree that never moved is skipped in one step. The
    // contour links are no longer needed: they hold the nearest subtree that moved.
    std::vector<int>& carrier = s_.next;
    for (int x = 1; x <= n_; ++x) {
        if (s_.flags[x] & kHidden) continue;
        const int p = s_.parent[x];
        carrier[x] = s_.move_count[x] > 0 ? x : (p != 0 ? carrier[p] : 0);
    }
    // The boxes no longer depend on each other: each adds its own chain of moves.
    const int* parent = s_.parent.data();
    const int* carriers = carrier.data();
    const std::uint8_t* flags = s_.flags.data();
    const std::uint8_t* move_count = s_.move_count.data();
    const std::uint32_t* moves_at = s_.moves_at.data();
    const double* moves = s_.moves.data();
    double* pos = s_.pos.data();
    TreeBox* boxes = boxes_;
    const int n = n_;
#pragma omp parallel for schedule(static) if (n >= kParallelBoxes)
    for (int x = 1; x <= n; ++x) {
        if (flags[x] & kHidden) continue;
        double v = pos[x];
        for (int y = carriers[x]; y != 0; y = parent[y] != 0 ? carriers[parent[y]] : 0) {
            const double* m = moves + moves_at[y];
            for (int k = 0; k < move_count[y]; ++k) v += m[k];
        }
        pos[x] = v;
        boxes[x].position = v;
    }
}

}  // namespace

bool place_descendants_merged(TreeBox* boxes, int count, const std::uint8_t* unions, const DescendantSpacing& spacing,
                              DescendantScratch& scratch) {
    Merged merged(boxes, count, unions, spacing, scratch);
    if (!merged.check()) return false;
    merged.place();
    return true;
}

bool place_descendants_merged(TreeBox* boxes, int count, const PersonRecord* persons, const DescendantSpacing& spacing) {
    std::vector<std::uint8_t> unions(static_cast<std::size_t>(std::max(count, 0)) + 1, 0);
    for (int j = 1; j <= count; ++j) {
        if (!hidden(boxes[j])) unions[static_cast<std::size_t>(j)] = persons[boxes[j].person].union_count;
    }
    DescendantScratch scratch;
    return place_descendants_merged(boxes, count, unions.data(), spacing, scratch);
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
