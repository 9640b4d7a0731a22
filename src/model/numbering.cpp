// Sosa and Aboville numbering. Reads the box links and the sexes, writes TreeBox::sosa and the
// Aboville texts of the working person table.
#include "model/numbering.h"

#include <omp.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace quorvel::model {

namespace {

Int128 parent_number(const Int128& child, const PersonRecord& parent) {
    Int128 n = child + child;
    if (parent.sex == SEX_OTHER) n = n + Int128(1);
    return n;
}

}  // namespace

void number_sosa(TreeBox* asc_boxes, int b, const PersonRecord* persons_copy) {
    for (;;) {
        const TreeBox& box = asc_boxes[b];
        if (box.father > 0) {
            TreeBox& father = asc_boxes[box.father];
            father.sosa = parent_number(box.sosa, persons_copy[father.person]);
            number_sosa(asc_boxes, static_cast<int>(box.father), persons_copy);
        }
        if (box.mother <= 0) return;
        TreeBox& mother = asc_boxes[box.mother];
        mother.sosa = parent_number(box.sosa, persons_copy[mother.person]);
        b = box.mother;
    }
}

namespace {

constexpr int kMaxDepth = 63;

// Numbers the children of person a: each child that `claim` accepts gets a's text and its
// digit, then `descend` goes on below it. Children are taken in birth-year order.
template <typename Claim, typename Descend>
void number_family(PersonRecord* persons, int a, int depth, Claim claim, Descend descend) {
    if (depth >= kMaxDepth) return;
    const PersonRecord& parent = persons[a];
    int children[kMaxChildren];
    std::int16_t years[kMaxChildren];
    bool picked[kMaxChildren] = {};
    int count = 0;
    while (count < kMaxChildren && parent.child[count] != 0) {
        children[count] = parent.child[count];
        ++count;
    }
    // On a large table every record is a cache miss: the children's lines (the text written
    // and the list read on the way down) are asked for together, not one miss at a time.
    for (int k = 0; k < count; ++k) {
        const PersonRecord* child = persons + children[k];
        __builtin_prefetch(&child->aboville_text[0], 1);
        __builtin_prefetch(&child->child[0]);
    }
    for (int k = 0; k < count; ++k) years[k] = static_cast<std::int16_t>(persons[children[k]].birth_date.year);

    int prefix_length = 0;
    while (prefix_length < kAbovilleUnits - 2 && parent.aboville_text[prefix_length] != 0) ++prefix_length;

    for (int k = 0; k < count; ++k) {
        // A picked flag rather than a sentinel year, so that no real year can be picked twice.
        int best = -1;
        for (int m = 0; m < count; ++m) {
            if (!picked[m] && (best < 0 || years[m] < years[best])) best = m;
        }
        picked[best] = true;
        const char16_t first = prefix_length > 0 ? parent.aboville_text[0] : kAbovilleDigits[k];
        if (!claim(children[best], first)) continue;
        PersonRecord& child = persons[children[best]];
        for (int u = 1; u < prefix_length; ++u) child.aboville_text[u] = parent.aboville_text[u];
        if (prefix_length > 0) child.aboville_text[prefix_length] = kAbovilleDigits[k];
        child.aboville_text[prefix_length + 1] = 0;
        descend(children[best], depth + 1);
    }
}

// The numbering with the families of the upper generations numbered side by side, one
// generation at a time; below them each family's whole branch is numbered by one thread. Who
// claims a child first decides its number only when two paths reach it, so such a meeting is
// noted and the numbering then starts again one family after the other.
class ParallelAboville {
public:
    ParallelAboville(PersonRecord* persons, int records) : persons_(persons), claimed_(static_cast<std::size_t>(records), 0) {}

    // False when two paths met; the texts it wrote are then empty again.
    bool run(int root) {
        std::vector<Family> level{{root, 0}};
        std::vector<std::vector<Family>> next(static_cast<std::size_t>(omp_get_max_threads()));
        while (!level.empty() && !met_.load(std::memory_order_relaxed)) {
            const long long n = static_cast<long long>(level.size());
            // A generation's families are numbered side by side; the end of the loop orders
            // their texts before the next generation reads them.
#pragma omp parallel for schedule(dynamic, 1)
            for (long long k = 0; k < n; ++k) {
                const Family f = level[static_cast<std::size_t>(k)];
                walk(f.person, f.depth, next[static_cast<std::size_t>(omp_get_thread_num())]);
            }
            level.clear();
            for (std::vector<Family>& found : next) {
                level.insert(level.end(), found.begin(), found.end());
                found.clear();
            }
        }
        if (!met_.load(std::memory_order_relaxed)) return true;
        for (std::size_t i = 0; i < claimed_.size(); ++i) {
            if (claimed_[i]) persons_[i].aboville_text[0] = 0;
        }
        return false;
    }

private:
    static constexpr int kSplitDepth = 8;  // families above it are numbered generation by generation

    struct Family {
        int person;
        int depth;
    };

    bool claim(int c, char16_t first) {
        std::atomic_ref<char16_t> head(persons_[c].aboville_text[0]);
        std::atomic_ref<std::uint8_t> mine(claimed_[static_cast<std::size_t>(c)]);
        if (head.load(std::memory_order_acquire) != 0) {
            // A text from before the numbering is kept, as one after it would be; one written
            // by another path means the paths met.
            if (mine.load(std::memory_order_relaxed) != 0) met_.store(true, std::memory_order_relaxed);
            return false;
        }
        std::uint8_t none = 0;
        if (!mine.compare_exchange_strong(none, 1, std::memory_order_relaxed)) {
            met_.store(true, std::memory_order_relaxed);
            return false;
        }
        head.store(first, std::memory_order_release);
        return true;
    }

    // Numbers a's family; the families of the upper generations go to `later`, the others are
    // numbered at once.
    void walk(int a, int depth, std::vector<Family>& later) {
        if (met_.load(std::memory_order_relaxed)) return;
        number_family(
            persons_, a, depth, [this](int c, char16_t first) { return claim(c, first); },
            [this, &later](int c, int below) {
                if (below < kSplitDepth)
                    later.push_back({c, below});
                else
                    walk(c, below, later);
            });
    }

    PersonRecord* persons_;
    std::vector<std::uint8_t> claimed_;
    std::atomic<bool> met_{false};
};

}  // namespace

void number_aboville(PersonRecord* persons, int a, int depth) {
    number_family(
        persons, a, depth,
        [persons](int c, char16_t first) {
            PersonRecord& child = persons[c];
            if (child.aboville_text[0] != 0) return false;
            child.aboville_text[0] = first;
            return true;
        },
        [persons](int c, int below) { number_aboville(persons, c, below); });
}

void number_descendants(PersonRecord* persons, int records, int a, int boxes) {
    // Below this many boxes the threads cost more than they save.
    constexpr int kParallelFrom = 20000;
    if (boxes < kParallelFrom || a < 0 || a >= records) {
        number_aboville(persons, a, 0);
        return;
    }
    ParallelAboville numbering(persons, records);
    if (!numbering.run(a)) number_aboville(persons, a, 0);
}

}  // namespace quorvel::model
