// Box sort and child sort. The box sort must give exactly the permutation of a plain exchange
// sort, ties included (later steps depend on the sibling order it leaves), but in O(n log n):
//
// Projected onto the keys <= v, the exchange sort behaves as the same sort run on that
// projection alone, and the order of the keys equal to v is then fixed by the pattern of
// "equal to v" and "smaller than v" slots only. Running that pattern through the sort is a
// queue process: the first s slots (s = number of smaller keys) are fronts; a v at a front is
// sent to the next smaller-key slot, so the v's in flight form a queue that rotates once per
// smaller-key slot before s and is popped into the slots from s on. Rotations and pushes only
// move a head index, so the queue's final order comes from the recorded insert positions,
// placed offline with a Fenwick tree.
#include "model/sort.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

namespace quorvel::model {

namespace {

// Below this many boxes, waking the worker threads costs more than the loop.
constexpr int kParallelFrom = 20000;

bool less128(const Int128& a, const Int128& b) {
    // Numbers are non-negative and below 2^127, where this agrees with the wrapping comparison.
    return a.high < b.high || (a.high == b.high && a.low < b.low);
}

// Counts over positions 0..n-1.
class Fenwick {
public:
    explicit Fenwick(int n) : tree_(static_cast<std::size_t>(n) + 1, 0) {}

    void fill_ones() {
        const int n = static_cast<int>(tree_.size()) - 1;
        for (int i = 1; i <= n; ++i) tree_[i] = i & -i;
    }
    void add(int pos, int delta) {
        for (int i = pos + 1; i < static_cast<int>(tree_.size()); i += i & -i) tree_[i] += delta;
    }
    /// Sum over positions 0..pos-1.
    int prefix(int pos) const {
        int sum = 0;
        for (int i = pos; i > 0; i -= i & -i) sum += tree_[i];
        return sum;
    }
    /// Position of the k-th counted slot (k >= 1).
    int kth(int k) const {
        const int n = static_cast<int>(tree_.size()) - 1;
        int pos = 0;
        int step = 1;
        while (step * 2 <= n) step *= 2;
        for (; step > 0; step /= 2) {
            if (pos + step <= n && tree_[pos + step] < k) {
                pos += step;
                k -= tree_[pos];
            }
        }
        return pos;  // 0-based: the slot after the last one skipped
    }

private:
    std::vector<int> tree_;
};

// Appends to `order` the exchange-sort order of one group of equal keys, given at their old
// indices `xs` (ascending); s keys are smaller, and below[x] counts those at old indices before x.
void place_group(const int* xs, int g, int s, const std::vector<int>& below, std::vector<int>& order) {
    std::vector<int> insert_at;  // insertion j goes before the head of a queue of j entries
    std::vector<int> inserted;
    std::vector<int> tail;       // slots s.. in order: an old index, or -1 for the next queue entry
    insert_at.reserve(static_cast<std::size_t>(g));
    inserted.reserve(static_cast<std::size_t>(g));
    tail.reserve(static_cast<std::size_t>(g));

    int head = 0;
    int size = 0;
    int slot = 0;
    auto smaller_run = [&](int run) {
        const int fronts = std::min(run, std::max(0, s - slot));
        if (size > 0) head = static_cast<int>((static_cast<long long>(head) + fronts % size) % size);
        for (int k = fronts; k < run; ++k) tail.push_back(-1);
        slot += run;
    };

    int before = 0;
    for (int k = 0; k < g; ++k) {
        const int c = below[xs[k]];
        smaller_run(c - before);
        before = c;
        if (slot < s) {
            insert_at.push_back(head);
            inserted.push_back(xs[k]);
            ++size;
            head = size == 1 ? 0 : head + 1;
        } else {
            tail.push_back(xs[k]);
        }
        ++slot;
    }
    smaller_run(s - before);

    std::vector<int> queue(static_cast<std::size_t>(size));
    if (size > 0) {
        Fenwick free_slots(size);
        free_slots.fill_ones();
        for (int j = size - 1; j >= 0; --j) {
            const int at = free_slots.kth(insert_at[j] + 1);
            queue[at] = inserted[j];
            free_slots.add(at, -1);
        }
    }
    int next = 0;
    for (int entry : tail) {
        order.push_back(entry >= 0 ? entry : queue[(head + next++) % size]);
    }
}

// Old indices ordered by key, equal keys in index order. Generation levels (small numbers) go by a
// counting sort, in linear time; other keys by a comparison sort.
void order_by_key(const Int128* keys, int n, std::vector<int>& by_key) {
    by_key.resize(static_cast<std::size_t>(n));
    const std::uint64_t small_limit = static_cast<std::uint64_t>(n) + 1024;
    std::uint64_t largest = 0;
    bool small = true;
    for (int i = 0; i < n && small; ++i) {
        small = keys[i].high == 0 && keys[i].low <= small_limit;
        largest = std::max(largest, keys[i].low);
    }
    if (small) {
        std::vector<int> start(static_cast<std::size_t>(largest) + 2, 0);
        for (int i = 0; i < n; ++i) ++start[keys[i].low + 1];
        for (std::size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];
        for (int i = 0; i < n; ++i) by_key[start[keys[i].low]++] = i;
        return;
    }
    for (int i = 0; i < n; ++i) by_key[i] = i;
    std::stable_sort(by_key.begin(), by_key.end(), [keys](int a, int b) { return less128(keys[a], keys[b]); });
}

}  // namespace

bool exchange_sort_order(const Int128* keys, int n, std::vector<int>& order) {
    try {
        order.clear();
        if (n <= 0) return true;
        order.reserve(static_cast<std::size_t>(n));
        std::vector<int> by_key;
        order_by_key(keys, n, by_key);
        // Rank of each key among the distinct keys, and whether any key occurs twice.
        std::vector<int> rank(static_cast<std::size_t>(n));
        int ranks = 0;
        bool ties = false;
        for (int a = 0; a < n; ++ranks) {
            int b = a + 1;
            while (b < n && !less128(keys[by_key[a]], keys[by_key[b]])) ++b;
            ties = ties || b - a > 1;
            for (int q = a; q < b; ++q) rank[by_key[q]] = ranks;
            a = b;
        }
        // For each old index, how many smaller keys stand before it: one pass in index order
        // over a tree of the ranks, which stays in the cache when the keys are few.
        std::vector<int> below;
        if (ties) {
            below.resize(static_cast<std::size_t>(n));
            Fenwick seen(ranks);
            for (int x = 0; x < n; ++x) {
                below[x] = seen.prefix(rank[x]);
                seen.add(rank[x], 1);
            }
        }
        int s = 0;
        for (int a = 0; a < n;) {
            int b = a + 1;
            while (b < n && rank[by_key[b]] == rank[by_key[a]]) ++b;
            if (b - a == 1) {
                order.push_back(by_key[a]);
            } else {
                place_group(&by_key[a], b - a, s, below, order);
            }
            s += b - a;
            a = b;
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool sort_box_list(TreeBox* boxes, int n, bool ancestor_list) {
    if (n <= 0) return true;
    std::vector<int> perm;  // new index -> old index, 1-based
    std::vector<int> inv;   // old index -> new index, 1-based
    std::vector<char> done;
    try {
        std::vector<Int128> keys(static_cast<std::size_t>(n));
#pragma omp parallel for schedule(static) if (n > kParallelFrom)
        for (int i = 0; i < n; ++i) keys[i] = boxes[i + 1].number;
        std::vector<int> order;
        if (!exchange_sort_order(keys.data(), n, order)) return false;
        perm.resize(static_cast<std::size_t>(n) + 1);
        inv.resize(static_cast<std::size_t>(n) + 1);
        done.assign(static_cast<std::size_t>(n) + 1, 0);
        perm[0] = inv[0] = 0;
        for (int i = 1; i <= n; ++i) perm[i] = order[i - 1] + 1;
    } catch (const std::bad_alloc&) {
        return false;
    }
#pragma omp parallel for schedule(static) if (n > kParallelFrom)
    for (int i = 1; i <= n; ++i) inv[perm[i]] = i;

    // Move every box to its new index, one permutation cycle at a time.
    for (int i = 1; i <= n; ++i) {
        if (done[i] || perm[i] == i) continue;
        const TreeBox first = boxes[i];
        int j = i;
        while (perm[j] != i) {
            boxes[j] = boxes[perm[j]];
            done[j] = 1;
            j = perm[j];
        }
        boxes[j] = first;
        done[j] = 1;
    }

    if (!ancestor_list) {
#pragma omp parallel for schedule(static) if (n > kParallelFrom)
        for (int i = 1; i <= n; ++i) {
            TreeBox& box = boxes[i];
            // A link past the list would read outside the table; it is dropped instead.
            if (box.father > 0) box.father = box.father <= n ? inv[box.father] : 0;
            if (box.mother > 0) box.mother = box.mother <= n ? inv[box.mother] : 0;
            box.hidden = 0;
        }
    } else {
        for (int i = 1; i <= n; ++i) {
            TreeBox& box = boxes[i];
            if (box.father > n || box.father < -n) {
                box.father = 0;
            } else if (box.father > 0) {
                box.father = inv[box.father];
            } else if (box.father < 0) {
                box.father = -inv[-box.father];
            }
            if (box.mother > n || box.mother < -n) {
                box.mother = 0;
            } else if (box.mother > 0) {
                box.mother = inv[box.mother];
            } else if (box.mother < 0) {
                box.mother = -inv[-box.mother];
            }
        }
    }
    return true;
}

int triged(TreeBox* desc_boxes, int desc_count, TreeBox* asc_boxes, int asc_count, int tree_type,
           platform::Host& host) {
    if (tree_type != 2 && !sort_box_list(desc_boxes, desc_count, false)) {
        host.message_box(u"triged : malloc : 23", u"quorvel", platform::MB_STOP);
        return -1;
    }
    if ((tree_type & 2) && !sort_box_list(asc_boxes, asc_count, true)) {
        host.message_box(u"triged : malloc : 54", u"quorvel", platform::MB_STOP);
        return -1;
    }
    return 0;
}

bool child_key_less(const PersonRecord& a, const PersonRecord& b, int tri) {
    switch (tri) {
        case SORT_BY_GIVEN_NAMES:
            for (int k = 0; k < kGivenNamesUnits; ++k) {
                const std::uint16_t x = a.given_names[k];
                const std::uint16_t y = b.given_names[k];
                if (x != y) return x < y;  // a text ending first (0) is smaller
                if (x == 0) return false;
            }
            return false;
        case SORT_BY_BIRTH_YEAR: return a.birth_date.year < b.birth_date.year;
        case SORT_BY_DEATH_YEAR: return a.death_date.year < b.death_date.year;
        default: return false;
    }
}

namespace {

// Lists hold at most 35 entries, so the exchange sort itself is cheap and gives the tie order.
template <typename Key>
void exchange_sort(std::int32_t* list, int n, Key&& less_than) {
    for (int m = 0; m + 1 < n; ++m) {
        for (int e = m + 1; e < n; ++e) {
            if (less_than(list[e], list[m])) std::swap(list[e], list[m]);
        }
    }
}

int stored_count(int count) { return count < 0 ? 0 : std::min(count, kMaxChildren); }

}  // namespace

void sort_children(TreeBox* desc_boxes, int desc_count, const TreeBox* asc_boxes, int asc_count,
                   PersonRecord* persons_copy, int tri) {
    if (tri < SORT_BY_GIVEN_NAMES || tri > SORT_BY_DEATH_YEAR) return;
    // One thread sorts the ancestor lists (two boxes may share a record, so they stay on one
    // thread) while the others, then that one too, share the descendant boxes: each of those
    // sorts only its own list, and the keys of its children lie scattered over the drawing copy.
#pragma omp parallel if (desc_count + asc_count > kParallelFrom)
    {
#pragma omp single nowait
        for (int j = 1; j <= asc_count; ++j) {
            PersonRecord& record = persons_copy[asc_boxes[j].person];
            exchange_sort(record.child, stored_count(record.child_count), [&](int x, int y) {
                return child_key_less(persons_copy[x], persons_copy[y], tri);
            });
        }
#pragma omp for schedule(dynamic, 1024) nowait
        for (int j = 1; j <= desc_count; ++j) {
            TreeBox& box = desc_boxes[j];
            exchange_sort(box.child, stored_count(box.child_count), [&](int x, int y) {
                return child_key_less(persons_copy[desc_boxes[x].person], persons_copy[desc_boxes[y].person],
                                      tri);
            });
        }
    }
}

}  // namespace quorvel::model
