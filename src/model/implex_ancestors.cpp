// Ancestor side of implex handling.
// Computes: generation counters with the loop check, placeholders in generation gaps, copies of
// repeated ancestors (mode 2), the position numbers with mode 1's father/mother exchanges.
// Reads: father, mother, asc_number, child_count; setcousin, m_gene.
// Writes: asc_number, child_count (reached-from child), father and mother (cut, negative implex
// links, moved to placeholders or copies, exchanged); appends placeholders and copies.
#include <utility>
#include <vector>

#include "model/implex.h"

namespace quorvel::model {

namespace {

Int128& A(TreeWork& w, int i) { return w.at(i).asc_number; }

bool valid_index(const TreeWork& w, int i) { return i >= 0 && i <= w.count(); }

void set_counter(TreeWork& w, int i, std::uint64_t n) { A(w, i) = Int128(static_cast<long long>(n)); }

}  // namespace

void check_ancestor_loops(TreeWork& w, int p) {
    for (;;) {
        const int f = w.at(p).father;
        if (f > 0 && counter(A(w, p)) >= counter(A(w, f))) {
            set_counter(w, f, counter(A(w, p)) + 1);
            if (counter(A(w, p)) < kLoopLimit)
                check_ancestor_loops(w, f);
            else
                report_loop(w, p);
        }
        const int m = w.at(p).mother;
        if (m > 0 && counter(A(w, p)) >= counter(A(w, m))) {
            set_counter(w, m, counter(A(w, p)) + 1);
            if (counter(A(w, p)) < kLoopLimit) {
                p = m;
                continue;
            }
            report_loop(w, p);
        }
        return;
    }
}

void cut_ancestor_generations(TreeWork& w) {
    const int count = w.count();
    const std::uint64_t limit = static_cast<std::uint64_t>(w.m_gene);
    PersonRecord* t = w.state.persons;
#pragma omp parallel for schedule(static) if(count >= kParallelRecords)
    for (int i = 1; i <= count; ++i) {
        if (counter(t[i].asc_number) >= limit) {
            t[i].father = 0;
            t[i].mother = 0;
        }
    }
}

namespace {

struct GapFiller {
    TreeWork& w;
    std::vector<std::uint8_t> examined;

    bool first_visit(int p) {
        if (static_cast<std::size_t>(p) >= examined.size()) examined.resize(static_cast<std::size_t>(w.count()) + 1, 0);
        if (examined[p]) return false;
        examined[p] = 1;
        return true;
    }

    // Generation gap between p and its parent q: q's counter more than one above p's.
    bool gap(int p, int q) { return counter(A(w, p)) + 1 < counter(A(w, q)); }

    void fill(int p) {
        for (;;) {
            // A person reached again has nothing left to fill: its ancestors are not walked twice.
            if (!first_visit(p)) return;
            const int f = w.at(p).father;
            if (f > 0 && gap(p, f)) {
                const int m = w.at(p).mother;
                const std::uint64_t next = counter(A(w, p)) + 1;
                if (m > 0 && gap(p, m)) {
                    const int n = append_placeholder(w, Growth::kAncestorPlaceholder, f, m);
                    w.at(p).father = n;
                    w.at(p).mother = 0;
                    if (n) set_counter(w, n, next);
                } else {
                    const int n = append_placeholder(w, Growth::kAncestorPlaceholder, f, 0);
                    w.at(p).father = n;
                    if (n) set_counter(w, n, next);
                }
            }
            if (w.at(p).father > 0) fill(w.at(p).father);
            const int m = w.at(p).mother;
            if (m > 0 && gap(p, m)) {
                const int n = append_placeholder(w, Growth::kAncestorPlaceholder, 0, m);
                w.at(p).mother = n;
                if (n) set_counter(w, n, counter(A(w, p)) + 1);
            }
            if (w.at(p).mother <= 0) return;
            p = w.at(p).mother;
        }
    }
};

}  // namespace

void fill_generation_gaps(TreeWork& w, int p) {
    GapFiller filler{w, std::vector<std::uint8_t>(static_cast<std::size_t>(w.count()) + 1, 0)};
    filler.fill(p);
}

namespace {

// A copy of parent q standing in for p's link, or 0 when the table is full.
int copy_ancestor(TreeWork& w, int q) {
    const int n = append_copy(w, q);
    if (n == 0) return 0;
    w.at(n).father = w.at(q).father;
    w.at(n).mother = w.at(q).mother;
    w.at(n).desc_number = Int128(0);
    set_counter(w, n, counter(A(w, q)) + 1);
    return n;
}

bool not_reached(const Int128& a) { return a.is_zero() || a.is_negative(); }

}  // namespace

void duplicate_ancestors(TreeWork& w, int root) {
    // Explicit stack: chains of copies can be long where the data are deeply collapsed.
    struct Frame {
        int p;
        bool father_done;
    };
    const std::uint64_t limit = static_cast<std::uint64_t>(w.m_gene);
    std::vector<Frame> stack;
    stack.push_back({root, false});
    while (!stack.empty()) {
        const int p = stack.back().p;
        if (!stack.back().father_done) {
            if (counter(A(w, p)) > limit) {
                w.at(p).father = 0;
                w.at(p).mother = 0;
                stack.pop_back();
                continue;
            }
            const int f = w.at(p).father;
            if (f > 0) {
                if (not_reached(A(w, f)))
                    set_counter(w, f, counter(A(w, p)) + 1);
                else
                    w.at(p).father = copy_ancestor(w, f);
            }
            stack.back().father_done = true;
            const int nf = w.at(p).father;
            if (nf > 0) {
                stack.push_back({nf, false});
                continue;
            }
        }
        const int m = w.at(p).mother;
        if (m > 0) {
            if (not_reached(A(w, m)))
                set_counter(w, m, counter(A(w, p)) + 1);
            else
                w.at(p).mother = copy_ancestor(w, m);
        }
        const int nm = w.at(p).mother;
        if (nm <= 0) {
            stack.pop_back();
        } else {
            stack.back() = {nm, false};
        }
    }
}

namespace {

void exchange_parents(TreeWork& w, int x) {
    PersonRecord& r = w.at(x);
    std::swap(r.father, r.mother);
}

int reached_from(TreeWork& w, int x) {
    const int c = w.at(x).child_count;
    return valid_index(w, c) ? c : 0;
}

// q was first reached through c1 and is now reached again from p. Reads both position numbers
// bit by bit from the lowest, walking down one generation per step from p and from c1: the first
// person below p whose line up runs through its mother, or below c1 through its father, has its
// parents exchanged. Returns 1 after an exchange, 0 when it gives up.
int exchange_search(TreeWork& w, int p, int q) {
    const int c1 = reached_from(w, q);
    const Int128 ap = A(w, p);
    const Int128 ac1 = A(w, c1);
    Int128 t(2);
    int x = p;
    int y = c1;
    for (;;) {
        if (Int128::compare(t, ap) >= 0) return 0;
        x = reached_from(w, x);
        if (!(ap % t).is_zero()) {
            exchange_parents(w, x);
            return 1;
        }
        y = reached_from(w, y);
        if (ac1 % t != t - Int128(1)) {
            exchange_parents(w, y);
            return 1;
        }
        t = t * Int128(2);
    }
}

bool worth_exchanging(TreeWork& w, int p, int q, int attempt) {
    return attempt < kMaxExchangeAttempts && Int128::compare(A(w, p), A(w, q) / Int128(2) + Int128(1)) > 0;
}

}  // namespace

int resolve_implex(TreeWork& w, int p, int attempt) {
    const Int128 limit = power_of_two(w.m_gene - 1);
    const int f = w.at(p).father;
    if (f > 0) {
        if (A(w, f).is_zero()) {
            if (Int128::compare(A(w, p), limit) >= 0) {
                w.at(p).father = 0;
            } else {
                A(w, f) = A(w, p) * Int128(2);
                w.at(f).child_count = p;
                if (resolve_implex(w, f, attempt) == 1) return 1;
            }
        } else if (w.setcousin == COUSIN_OPTIMISED) {
            if (worth_exchanging(w, p, f, attempt)) {
                if (exchange_search(w, p, f) == 1) return 1;
            } else {
                w.at(p).father = -f;
            }
        } else {
            w.at(p).father = w.setcousin == COUSIN_LINK ? -f : 0;
        }
    }
    const int m = w.at(p).mother;
    if (m > 0) {
        if (A(w, m).is_zero()) {
            if (Int128::compare(A(w, p), limit) >= 0) {
                w.at(p).mother = 0;
                return 0;
            }
            A(w, m) = A(w, p) * Int128(2) + Int128(1);
            w.at(m).child_count = p;
            return resolve_implex(w, m, attempt);
        }
        if (w.setcousin == COUSIN_OPTIMISED) {
            if (worth_exchanging(w, p, m, attempt)) return exchange_search(w, p, m);
            w.at(p).mother = -m;
            return 0;
        }
        w.at(p).mother = w.setcousin == COUSIN_LINK ? -m : 0;
    }
    return 0;
}

}  // namespace quorvel::model
