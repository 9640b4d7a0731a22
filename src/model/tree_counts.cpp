// Counts and empty boxes.
// Computes: ancestor and descendant counts (chooser path), the descendant mark of the origin's
// part, empty children and empty parents.
// Reads: father, mother, child lists, asc_number, desc_number; the empty-box settings.
// Writes: asc_number, desc_number; appends empty persons (sex 3) and links them in.
#include "model/tree_counts.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include <omp.h>

namespace quorvel::model {

namespace {

long long value(const Int128& n) { return static_cast<long long>(n.low); }

bool named(const PersonRecord& r) { return r.surname[0] != 0 || r.first_name[0] != 0; }

void add_capped(Int128& total, const Int128& part) {
    // Both are at most 999999 (or a partial sum below it), so the sum fits easily.
    total = Int128(value(total) + value(part) + 1);
}

}  // namespace

void count_ancestors(PersonRecord* t, int a) {
    // Frame stage: 0 = enter, 1 = father counted, 2 = mother counted.
    struct Frame {
        int p;
        int stage;
    };
    std::vector<Frame> stack;
    stack.push_back({a, 0});
    while (!stack.empty()) {
        Frame& fr = stack.back();
        const int p = fr.p;
        if (fr.stage == 0) {
            t[p].asc_number = Int128(0);
            fr.stage = 1;
            const int f = t[p].father;
            if (f > 0 && t[f].asc_number.is_negative()) {
                stack.push_back({f, 0});
                continue;
            }
        }
        if (fr.stage == 1) {
            const int f = t[p].father;
            if (f > 0) add_capped(t[p].asc_number, t[f].asc_number);
            fr.stage = 2;
            const int m = t[p].mother;
            if (m > 0 && t[m].asc_number.is_negative()) {
                stack.push_back({m, 0});
                continue;
            }
        }
        const int m = t[p].mother;
        if (m > 0) add_capped(t[p].asc_number, t[m].asc_number);
        if (value(t[p].asc_number) > kMaxCount) t[p].asc_number = Int128(kMaxCount);
        stack.pop_back();
    }
}

void count_descendants(PersonRecord* t, int a) {
    struct Frame {
        int p;
        int next;      // next stored child to look at
        bool waiting;  // the child at `next` is being counted
    };
    std::vector<Frame> stack;
    t[a].desc_number = Int128(0);
    stack.push_back({a, 0, false});
    while (!stack.empty()) {
        Frame& fr = stack.back();
        const int p = fr.p;
        if (fr.waiting) {
            add_capped(t[p].desc_number, t[t[p].child[fr.next]].desc_number);
            ++fr.next;
            fr.waiting = false;
        }
        if (fr.next < stored_children(t[p]) && value(t[p].desc_number) < kMaxCount) {
            const int c = t[p].child[fr.next];
            if (c <= 0) {
                ++fr.next;
            } else if (t[c].desc_number.is_negative()) {
                fr.waiting = true;
                t[c].desc_number = Int128(0);
                stack.push_back({c, 0, false});
            } else {
                add_capped(t[p].desc_number, t[c].desc_number);
                ++fr.next;
            }
            continue;
        }
        if (value(t[p].desc_number) > kMaxCount) t[p].desc_number = Int128(kMaxCount);
        stack.pop_back();
    }
}

void count_for_chooser_serially(PersonRecord* t, int count) {
    for (int i = 1; i <= count; ++i) {
        if (named(t[i])) {
            if (t[i].asc_number.is_negative()) count_ancestors(t, i);
            if (t[i].father > 0) add_to_child_list(t[t[i].father], i);
            if (t[i].mother > 0) add_to_child_list(t[t[i].mother], i);
        } else {
            t[i].desc_number = Int128(0);
        }
    }
    for (int i = 1; i <= count; ++i)
        if (t[i].desc_number.is_negative()) count_descendants(t, i);
}

namespace {

// Persons 1..count in an order where both parents of each come before it, from their links
// (0 = none); false when some persons lie on or below a loop of links, which no such order holds.
bool parents_first(const std::vector<std::int32_t>& father, const std::vector<std::int32_t>& mother, int count,
                   std::vector<std::int32_t>& order) {
    const std::size_t n = static_cast<std::size_t>(count) + 1;
    // Each person's children, all of them (named or not): child[first[p]] to child[first[p + 1] - 1].
    std::vector<std::int32_t> first(n + 1, 0);
    for (std::size_t i = 1; i < n; ++i) {
        if (father[i] > 0) ++first[static_cast<std::size_t>(father[i])];
        if (mother[i] > 0) ++first[static_cast<std::size_t>(mother[i])];
    }
    for (std::size_t p = 1; p <= n; ++p) first[p] += first[p - 1];  // one past each person's children
    std::vector<std::int32_t> child(static_cast<std::size_t>(first[n]));
    std::vector<std::uint8_t> parents_left(n, 0);
    for (std::size_t i = 1; i < n; ++i) {
        for (const std::int32_t p : {father[i], mother[i]}) {
            if (p <= 0) continue;
            child[static_cast<std::size_t>(--first[static_cast<std::size_t>(p)])] = static_cast<std::int32_t>(i);
            ++parents_left[i];
        }
    }
    order.clear();
    order.reserve(static_cast<std::size_t>(count));
    for (std::size_t i = 1; i < n; ++i)
        if (parents_left[i] == 0) order.push_back(static_cast<std::int32_t>(i));
    for (std::size_t k = 0; k < order.size(); ++k) {
        const auto p = static_cast<std::size_t>(order[k]);
        for (std::int32_t e = first[p]; e < first[p + 1]; ++e) {
            const std::int32_t c = child[static_cast<std::size_t>(e)];
            if (--parents_left[static_cast<std::size_t>(c)] == 0) order.push_back(c);
        }
    }
    return order.size() == static_cast<std::size_t>(count);
}

}  // namespace

// The walk one person after the other gives each person the same numbers whatever the order of
// the walks when no loop exists: the ancestors count the paths to every ancestor, capped, and
// only the named persons and their ancestors are counted; the descendants count the paths to
// every descendant over the stored child lists (each named child in the lists of its parents,
// in ascending order, the first 35 stored), capped (a walk that stops once the cap is reached
// leaves the cap too). So the numbers are made over compact copies of the links in an order
// where parents come first, without the scattered reads of the records; only the copies in and
// out of the records and the child lists run on every thread.
bool count_for_chooser_compact(PersonRecord* t, int count) {
    const std::size_t n = static_cast<std::size_t>(count) + 1;
    std::vector<std::int32_t> father(n, 0), mother(n, 0);
    std::vector<std::uint8_t> is_named(n, 0);
#pragma omp parallel for schedule(static) if (count >= kParallelRecords)
    for (int i = 1; i <= count; ++i) {
        father[i] = t[i].father;
        mother[i] = t[i].mother;
        is_named[i] = named(t[i]) ? 1 : 0;
    }
    std::vector<std::int32_t> order;
    if (!parents_first(father, mother, count, order)) return false;

    std::vector<std::int32_t> ancestors(n, 0);
    for (const std::int32_t p : order) {
        long long total = 0;
        if (father[p] > 0) total += ancestors[father[p]] + 1;
        if (mother[p] > 0) total += ancestors[mother[p]] + 1;
        ancestors[p] = static_cast<std::int32_t>(std::min(total, kMaxCount));
    }
    // Counted: the named persons and their ancestors. Stored: bit 1 when a person is among the
    // first 35 children of its father's list, bit 2 of its mother's.
    std::vector<std::uint8_t> counted(is_named);
    for (auto k = order.size(); k-- > 0;) {
        const std::int32_t p = order[k];
        if (!counted[p]) continue;
        if (father[p] > 0) counted[father[p]] = 1;
        if (mother[p] > 0) counted[mother[p]] = 1;
    }
    std::vector<std::uint8_t> stored(n, 0);
    {
        std::vector<std::int32_t> listed(n, 0);
        for (std::size_t i = 1; i < n; ++i) {
            if (!is_named[i]) continue;
            if (father[i] > 0 && listed[father[i]]++ < kMaxChildren) stored[i] |= 1;
            if (mother[i] > 0 && listed[mother[i]]++ < kMaxChildren) stored[i] |= 2;
        }
    }
    std::vector<long long> descendants(n, 0);  // sums from the children, then the counts
    for (auto k = order.size(); k-- > 0;) {
        const std::int32_t c = order[k];
        const long long d = is_named[c] ? std::min(descendants[c], kMaxCount) : 0;
        descendants[c] = d;
        if (stored[c] & 1) descendants[father[c]] += d + 1;
        if (stored[c] & 2) descendants[mother[c]] += d + 1;
    }

#pragma omp parallel for schedule(static) if (count >= kParallelRecords)
    for (int i = 1; i <= count; ++i) {
        if (counted[i]) t[i].asc_number = Int128(ancestors[i]);
        t[i].desc_number = Int128(descendants[i]);
    }
    // The child lists: each thread fills those of its own range of parents, in ascending order.
#pragma omp parallel if (count >= kParallelRecords)
    {
        const long long threads = omp_get_num_threads();
        const long long thread = omp_get_thread_num();
        const auto lo = static_cast<std::int32_t>(1 + count * thread / threads);
        const auto hi = static_cast<std::int32_t>(count * (thread + 1) / threads);
        for (int i = 1; i <= count; ++i) {
            if (!is_named[i]) continue;
            if (father[i] >= lo && father[i] <= hi) add_to_child_list(t[father[i]], i);
            if (mother[i] >= lo && mother[i] <= hi) add_to_child_list(t[mother[i]], i);
        }
    }
    return true;
}

void count_for_chooser(PersonRecord* t, int count) {
    // An exception may not leave a parallel region, so its memory is had before; when it cannot
    // be had, the walk one by one needs none.
    try {
        if (count >= kParallelRecords && count_for_chooser_compact(t, count)) return;
    } catch (const std::bad_alloc&) {
    }
    count_for_chooser_serially(t, count);
}

void mark_descendants(PersonRecord* t, int a) {
    struct Frame {
        int p;
        int next;
    };
    std::vector<Frame> stack;
    t[a].desc_number = Int128(1);
    stack.push_back({a, 0});
    while (!stack.empty()) {
        Frame& fr = stack.back();
        const int p = fr.p;
        if (fr.next >= stored_children(t[p])) {
            stack.pop_back();
            continue;
        }
        const int c = t[p].child[fr.next++];
        if (c > 0 && t[c].desc_number.is_zero()) {
            t[c].desc_number = Int128(1);
            stack.push_back({c, 0});
        }
    }
}

void add_empty_descendants(TreeWork& w, int a, int depth) {
    for (int k = 0; k < w.m_ndg; ++k) {
        const int n = append_record(w, Growth::kEmptyChild);
        if (n == 0) continue;
        PersonRecord& r = w.at(n);
        r.sex = SEX_EMPTY;
        r.father = a;
        add_to_child_list(w.at(a), n);
        if (depth > 0) add_empty_descendants(w, n, depth - 1);
    }
}

namespace {

int append_empty_parent(TreeWork& w, int child) {
    const int n = append_record(w, Growth::kReserved);
    if (n == 0) return 0;
    PersonRecord& r = w.at(n);
    r.sex = SEX_EMPTY;
    r.surname[0] = u' ';
    r.first_name[0] = u' ';
    r.given_names[0] = u' ';
    r.birth_place[0] = u' ';
    r.death_place[0] = u' ';
    r.child_count = 1;
    r.child[0] = child;
    return n;
}

}  // namespace

void add_empty_ancestors(TreeWork& w, int i, int depth) {
    for (;;) {
        if (!reserve_two_records(w)) return;
        const int n1 = append_empty_parent(w, i);
        if (n1 == 0) return;
        w.at(i).father = n1;
        if (depth > 0) add_empty_ancestors(w, n1, depth - 1);
        const int n2 = append_empty_parent(w, i);
        if (n2 == 0) return;
        w.at(i).mother = n2;
        if (depth <= 0) return;
        i = n2;
        --depth;
    }
}

}  // namespace quorvel::model
