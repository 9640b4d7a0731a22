// Counts and empty boxes.
// Computes: ancestor and descendant counts (chooser path), the descendant mark of the origin's
// part, empty children and empty parents.
// Reads: father, mother, child lists, asc_number, desc_number; the empty-box settings.
// Writes: asc_number, desc_number; appends empty persons (sex 3) and links them in.
#include "model/tree_counts.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <omp.h>

#include "platform/large_memory.h"

namespace quorvel::model {

namespace {

// The two counting walks, written once for any storage of the links and the numbers: the records
// themselves (count_ancestors, count_descendants) or the compact arrays of count_for_chooser.
// Loops in the data make the numbers depend on the order of the steps (a person met again while
// it is being counted gives its partial sum), so both storages take exactly the same steps.
// A storage gives: father(p), mother(p), children(p) and stored(p) (the stored child list), and
// for the number being counted value(p) (meaningful when not negative), negative(p) and set(p, v).

// A count read here is at most 999999, or, met again through a loop while it is being made, a
// partial sum: below 999999 for descendants (a person waits for a child only while its sum is
// below the cap), at most 999999 plus the depth of the walk for ancestors. Every sum therefore
// stays below 2^31 for any table that memory can hold, as the compact counts need.
template <class Links>
void add_count(Links& l, int p, int part) {
    l.set(p, l.value(p) + l.value(part) + 1);
}

struct AscendFrame {
    int p;
    int stage;  // 0 = enter, 1 = father counted, 2 = mother counted
};

template <class Links>
void walk_ancestors(Links& l, int a, std::vector<AscendFrame>& stack) {
    stack.clear();
    stack.push_back({a, 0});
    while (!stack.empty()) {
        AscendFrame& fr = stack.back();
        const int p = fr.p;
        if (fr.stage == 0) {
            l.set(p, 0);
            fr.stage = 1;
            const int f = l.father(p);
            if (f > 0 && l.negative(f)) {
                stack.push_back({f, 0});
                continue;
            }
        }
        if (fr.stage == 1) {
            const int f = l.father(p);
            if (f > 0) add_count(l, p, f);
            fr.stage = 2;
            const int m = l.mother(p);
            if (m > 0 && l.negative(m)) {
                stack.push_back({m, 0});
                continue;
            }
        }
        const int m = l.mother(p);
        if (m > 0) add_count(l, p, m);
        if (l.value(p) > kMaxCount) l.set(p, kMaxCount);
        stack.pop_back();
    }
}

struct DescendFrame {
    int p;
    int next;      // next stored child to look at
    bool waiting;  // the child at `next` is being counted
};

template <class Links>
void walk_descendants(Links& l, int a, std::vector<DescendFrame>& stack) {
    stack.clear();
    l.set(a, 0);
    stack.push_back({a, 0, false});
    while (!stack.empty()) {
        DescendFrame& fr = stack.back();
        const int p = fr.p;
        const std::int32_t* children = l.children(p);
        if (fr.waiting) {
            add_count(l, p, children[fr.next]);
            ++fr.next;
            fr.waiting = false;
        }
        if (fr.next < l.stored(p) && l.value(p) < kMaxCount) {
            const int c = children[fr.next];
            if (c <= 0) {
                ++fr.next;
            } else if (l.negative(c)) {
                fr.waiting = true;
                l.set(c, 0);
                stack.push_back({c, 0, false});
            } else {
                add_count(l, p, c);
                ++fr.next;
            }
            continue;
        }
        if (l.value(p) > kMaxCount) l.set(p, kMaxCount);
        stack.pop_back();
    }
}

// The records, counting into asc_number (ancestors) or desc_number (descendants).
template <Int128 PersonRecord::*Number>
struct RecordLinks {
    PersonRecord* t;
    int father(int p) const { return t[p].father; }
    int mother(int p) const { return t[p].mother; }
    const std::int32_t* children(int p) const { return t[p].child; }
    int stored(int p) const { return stored_children(t[p]); }
    long long value(int p) const { return static_cast<long long>((t[p].*Number).low); }
    bool negative(int p) const { return (t[p].*Number).is_negative(); }
    void set(int p, long long v) { t[p].*Number = Int128(v); }
};

}  // namespace

void count_ancestors(PersonRecord* t, int a) {
    RecordLinks<&PersonRecord::asc_number> links{t};
    std::vector<AscendFrame> stack;
    walk_ancestors(links, a, stack);
}

void count_descendants(PersonRecord* t, int a) {
    RecordLinks<&PersonRecord::desc_number> links{t};
    std::vector<DescendFrame> stack;
    walk_descendants(links, a, stack);
}

namespace {

// The table's links and numbers as count_for_chooser works on them: a few bytes per person in
// arrays that stay in the cache, instead of the 1592-byte records, which the walks would visit
// in no useful order. One cleared block holds them all (huge pages when it is large: its first
// touch is a good part of the cost), and every part of it is first written by the thread that
// owns that range of persons (see owned_range).
class CompactTable {
public:
    explicit CompactTable(int n) : count(n) {
        const std::size_t entries = static_cast<std::size_t>(n) + 2;
        // kids: every named person is listed under at most two parents.
        const std::size_t words = 7 * entries + 2 * entries;
        block_ = static_cast<std::int32_t*>(platform::allocate_large(words * sizeof(std::int32_t)));
        if (block_ == nullptr) return;
        std::int32_t* next = block_;
        for (std::int32_t** array : {&father, &mother, &named, &total, &first, &asc, &desc}) {
            *array = next;
            next += entries;
        }
        kids = next;
    }
    ~CompactTable() { platform::free_large(block_); }
    CompactTable(const CompactTable&) = delete;
    CompactTable& operator=(const CompactTable&) = delete;
    bool ok() const { return block_ != nullptr; }

    int count;
    std::int32_t* father = nullptr;
    std::int32_t* mother = nullptr;
    std::int32_t* named = nullptr;  // 1: a surname or a first name
    std::int32_t* total = nullptr;  // named children, stored or not: the records' child_count
    std::int32_t* first = nullptr;  // stored children of p: kids[first[p]] .. kids[first[p] + stored(p) - 1]
    std::int32_t* asc = nullptr;
    std::int32_t* desc = nullptr;
    std::int32_t* kids = nullptr;

private:
    std::int32_t* block_ = nullptr;
};

int stored(const CompactTable& c, int p) { return std::min(c.total[p], kMaxChildren); }

struct CompactAscend {
    CompactTable& c;
    int father(int p) const { return c.father[p]; }
    int mother(int p) const { return c.mother[p]; }
    long long value(int p) const { return c.asc[p]; }
    bool negative(int p) const { return c.asc[p] < 0; }
    void set(int p, long long v) { c.asc[p] = static_cast<std::int32_t>(v); }
};

struct CompactDescend {
    CompactTable& c;
    const std::int32_t* children(int p) const { return c.kids + c.first[p]; }
    int stored(int p) const { return model::stored(c, p); }
    long long value(int p) const { return c.desc[p]; }
    bool negative(int p) const { return c.desc[p] < 0; }
    void set(int p, long long v) { c.desc[p] = static_cast<std::int32_t>(v); }
};

// Persons lo..hi of 1..count that thread `thread` of `threads` owns.
struct Range {
    int lo, hi;
};
Range owned_range(int count, int thread, int threads) {
    const long long n = count;
    return {static_cast<int>(1 + n * thread / threads), static_cast<int>(n * (thread + 1) / threads)};
}

// Reads the links and names, and lists the named children of every person in ascending person
// order (as add_to_child_list appends them) in the compact table. Each thread owns a range of
// persons: it writes only their entries, and scans every child for the parents it owns.
void read_links_and_child_lists(PersonRecord* t, CompactTable& c) {
    const int count = c.count;
    std::vector<int> base;  // first entry of each thread's stored children
#pragma omp parallel if (count >= kParallelRecords)
    {
        const int threads = omp_get_num_threads();
        const int thread = omp_get_thread_num();
#pragma omp single
        base.assign(static_cast<std::size_t>(threads) + 1, 0);
        const auto [lo, hi] = owned_range(count, thread, threads);
        for (int i = lo; i <= hi; ++i) {
            PersonRecord& r = t[i];
            // The links as reset_working_record leaves them; the rest of the reset is written
            // with the counts.
            if (r.father < 0 || r.father > count) r.father = 0;
            if (r.mother < 0 || r.mother > count) r.mother = 0;
            c.father[i] = r.father;
            c.mother[i] = r.mother;
            c.named[i] = r.surname[0] != 0 || r.first_name[0] != 0;
        }
#pragma omp barrier
        for (int i = 1; i <= count; ++i) {
            if (!c.named[i]) continue;
            const int f = c.father[i];
            const int m = c.mother[i];
            if (f >= lo && f <= hi) ++c.total[f];
            if (m >= lo && m <= hi) ++c.total[m];
        }
        int listed = 0;
        for (int i = lo; i <= hi; ++i) {
            c.first[i] = listed;  // within the thread's share for now
            listed += stored(c, i);
        }
        base[static_cast<std::size_t>(thread) + 1] = listed;
#pragma omp barrier
#pragma omp single
        for (int k = 0; k < threads; ++k) base[k + 1] += base[k];
        const int offset = base[thread];
        for (int i = lo; i <= hi; ++i) c.first[i] += offset;
        // Until the walks, asc[p] counts the children listed for p so far.
        for (int i = 1; i <= count; ++i) {
            if (!c.named[i]) continue;
            for (const int p : {c.father[i], c.mother[i]}) {
                if (p >= lo && p <= hi && c.asc[p] < kMaxChildren) c.kids[c.first[p] + c.asc[p]++] = i;
            }
        }
        for (int i = lo; i <= hi; ++i) {
            c.asc[i] = -1;
            c.desc[i] = c.named[i] ? -1 : 0;  // the unnamed count as having no descendants
        }
    }
}

// Writes the child list of each of persons lo..hi into its record, over whatever it held.
void write_child_lists(PersonRecord* t, const CompactTable& c, Range range) {
    for (int i = range.lo; i <= range.hi; ++i) {
        PersonRecord& r = t[i];
        r.child_count = c.total[i];
        const int n = stored(c, i);
        std::copy_n(c.kids + c.first[i], n, r.child);
        std::fill(r.child + n, r.child + kMaxChildren, 0);
    }
}

void walk_all_ancestors(CompactTable& c) {
    CompactAscend links{c};
    std::vector<AscendFrame> stack;
    for (int i = 1; i <= c.count; ++i)
        if (c.named[i] && c.asc[i] < 0) walk_ancestors(links, i, stack);
}

void walk_all_descendants(CompactTable& c) {
    CompactDescend links{c};
    std::vector<DescendFrame> stack;
    for (int i = 1; i <= c.count; ++i)
        if (c.desc[i] < 0) walk_descendants(links, i, stack);
}

// The same counts straight on the records, one walk per person: when the compact table cannot
// be had.
void count_on_records(PersonRecord* t, int count) {
    for (int i = 1; i <= count; ++i) reset_working_record(t[i], count);
    for (int i = 1; i <= count; ++i) {
        if (t[i].surname[0] != 0 || t[i].first_name[0] != 0) {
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

}  // namespace

void count_for_chooser(PersonRecord* t, int count) {
    if (count < 0) return;
    reset_working_record(t[0], count);
    if (count == 0) return;
    CompactTable c(count);
    if (!c.ok()) {
        count_on_records(t, count);
        return;
    }
    read_links_and_child_lists(t, c);
    // The two walks read and write disjoint arrays, one thread each, while the other threads
    // write the child lists into the records; then every thread writes the counts.
#pragma omp parallel if (count >= kParallelRecords)
    {
        const int threads = omp_get_num_threads();
        const int thread = omp_get_thread_num();
        if (thread == 0) walk_all_ancestors(c);
        if (thread == std::min(1, threads - 1)) walk_all_descendants(c);
        if (threads <= 2) {
            if (thread == 0) write_child_lists(t, c, {1, count});
        } else if (thread >= 2) {
            write_child_lists(t, c, owned_range(count, thread - 2, threads - 2));
        }
#pragma omp barrier
#pragma omp for schedule(static)
        for (int i = 1; i <= count; ++i) {
            t[i].asc_number = Int128(static_cast<long long>(c.asc[i]));
            t[i].desc_number = Int128(static_cast<long long>(c.desc[i]));
        }
    }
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
