// Descendant side of implex handling.
// Computes: generation levels with the loop check, then by mode: copies of persons descending
// through both parents with all their descendants (2), placeholders in level gaps (1, 3), cuts.
// Reads: child lists, father, mother, desc_number; setcousin.
// Writes: desc_number, father, mother; appends placeholders and copies.
#include <algorithm>
#include <vector>

#include "model/implex.h"
#include "model/texte.h"

namespace quorvel::model {

namespace {

// The interface text table's loop warning.
constexpr TextKey kDescendantLoopText = 29;

std::uint64_t D(TreeWork& w, int i) { return counter(w.at(i).desc_number); }
void set_level(TreeWork& w, int i, std::uint64_t n) { w.at(i).desc_number = Int128(static_cast<long long>(n)); }

}  // namespace

void check_descendant_loops(TreeWork& w, int a) {
    for (int s = 0; s < stored_children(w.at(a)); ++s) {
        const int c = w.at(a).child[s];
        if (c <= 0) continue;
        if (D(w, c) < D(w, a) + 1) {
            set_level(w, c, D(w, a) + 1);
            if (D(w, c) < kLoopLimit)
                check_descendant_loops(w, c);
            else
                report_loop(w, a, texte(kDescendantLoopText));
        }
    }
}

namespace {

// Copies in the descendant part. The persons with a given parent are kept in ascending lists, so
// each copied person finds its children without scanning the table; the records matched, their
// order and the records appended are those of a scan of the whole table.
class DescendantCopier {
public:
    explicit DescendantCopier(TreeWork& w) : w_(w), kids_(static_cast<std::size_t>(w.count()) + 1) {
        for (int i = 1; i <= w.count(); ++i) {
            const int f = w.at(i).father;
            const int m = w.at(i).mother;
            if (f > 0) kids_[f].push_back(i);
            if (m > 0 && m != f) kids_[m].push_back(i);
        }
    }

    void run() {
        for (int j = 1; j <= w_.count(); ++j) {
            const int f = w_.at(j).father;
            const int m = w_.at(j).mother;
            if (D(w_, j) < 2 || f <= 0 || m <= 0) continue;
            const int n = append_copy(w_, j);
            if (n == 0) {
                w_.at(j).mother = 0;
                unlink(j, m);
                continue;
            }
            note_new(n);
            if (D(w_, m) <= D(w_, f)) {
                w_.at(n).mother = m;
                w_.at(j).mother = 0;
                set_level(w_, n, D(w_, m) + 1);
                unlink(j, m);
                kids_[m].push_back(n);
            } else {
                w_.at(n).father = f;
                w_.at(j).father = 0;
                set_level(w_, n, D(w_, f) + 1);
                unlink(j, f);
                kids_[f].push_back(n);
            }
            duplicate_descendants(j);
        }
    }

private:
    // Copies key's descendants under its copy, the last record of the table.
    void duplicate_descendants(int key) {
        const int k = w_.count();
        if (k < 2) return;
        for (std::size_t idx = 0; idx < kids_[key].size(); ++idx) {
            const int i = kids_[key][idx];
            // A scan of the table stops before the last record it has grown to.
            if (i >= w_.count()) break;
            const bool by_mother = w_.at(i).mother == key;
            if (D(w_, i) < 2 || (!by_mother && w_.at(i).father != key)) continue;
            const int n = append_copy(w_, i);
            if (n == 0) continue;
            note_new(n);
            if (by_mother)
                w_.at(n).mother = k;
            else
                w_.at(n).father = k;
            kids_[k].push_back(n);
            set_level(w_, n, D(w_, k) + 1);
            duplicate_descendants(i);
        }
    }

    void note_new(int n) {
        if (kids_.size() <= static_cast<std::size_t>(n)) kids_.resize(static_cast<std::size_t>(n) + 1);
    }

    // j no longer names parent q (unless by its other link).
    void unlink(int j, int q) {
        if (w_.at(j).father == q || w_.at(j).mother == q) return;
        auto& list = kids_[q];
        list.erase(std::remove(list.begin(), list.end(), j), list.end());
    }

    TreeWork& w_;
    std::vector<std::vector<int>> kids_;
};

// A level more than one below a parent's: the link needs a placeholder (or a cut).
bool has_level_gap(TreeWork& w, int j) {
    if (D(w, j) < 2) return false;
    const int f = w.at(j).father;
    const int m = w.at(j).mother;
    return (f > 0 && D(w, j) > D(w, f) + 1) || (m > 0 && D(w, j) > D(w, m) + 1);
}

// The first person whose links skip a level (count + 1 when none does), searched on every
// thread: persons before it are left as they are, so the step-by-step pass starts there.
int first_level_gap(TreeWork& w) {
    const int count = w.count();
    int first = count + 1;
#pragma omp parallel for schedule(static) reduction(min : first) if (count >= kParallelRecords)
    for (int j = 1; j <= count; ++j)
        if (j < first && has_level_gap(w, j)) first = j;
    return first;
}

void fill_level_gaps(TreeWork& w) {
    for (int j = first_level_gap(w); j <= w.count(); ++j) {
        if (D(w, j) < 2) continue;
        const int f = w.at(j).father;
        if (f > 0 && D(w, j) > D(w, f) + 1) {
            const int n = append_placeholder(w, Growth::kCopy, f, 0);
            if (n) set_level(w, n, D(w, j) - 1);
            w.at(j).father = n;
        }
        const int m = w.at(j).mother;
        if (m > 0 && D(w, j) > D(w, m) + 1) {
            const int n = append_placeholder(w, Growth::kCopy, 0, m);
            if (n) set_level(w, n, D(w, j) - 1);
            w.at(j).mother = n;
        }
    }
}

void cut_links(TreeWork& w) {
    // Each person's own links change, by levels that do not: any order gives the same links.
    const int count = w.count();
#pragma omp parallel for schedule(static) if (count >= kParallelRecords)
    for (int j = 1; j <= count; ++j) {
        if (D(w, j) < 2) continue;
        PersonRecord& r = w.at(j);
        if (r.father > 0 && D(w, j) > D(w, r.father) + 1) r.father = 0;
        if (r.mother > 0 && D(w, j) > D(w, r.mother) + 1) r.mother = 0;
        if (r.father != 0 && r.mother != 0) r.mother = 0;
    }
}

}  // namespace

void descendant_implex_step(TreeWork& w) {
    switch (w.setcousin) {
        case COUSIN_COPY: DescendantCopier(w).run(); break;
        case COUSIN_OPTIMISED:
        case COUSIN_LINK: fill_level_gaps(w); break;
        default: cut_links(w); break;
    }
}

}  // namespace quorvel::model
