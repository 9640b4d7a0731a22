// Counts and empty boxes.
// Computes: ancestor and descendant counts (chooser path), the descendant mark of the origin's
// part, empty children and empty parents.
// Reads: father, mother, child lists, asc_number, desc_number; the empty-box settings.
// Writes: asc_number, desc_number; appends empty persons (sex 3) and links them in.
#include "model/tree_counts.h"

#include <vector>

namespace quorvel::model {

namespace {

long long value(const Int128& n) { return static_cast<long long>(n.low); }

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
