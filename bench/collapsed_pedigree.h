#pragma once
// A collapsed pedigree built straight into a view's person table: every generation is one
// couple, the children of the couple above, so an ancestor of generation g is reached by
// 2^(g-1) paths. Cousin mode 2 copies every path, which makes the largest ancestor charts of
// the fewest persons.
#include <cstdlib>
#include <cstring>

#include "model/chart_state.h"
#include "model/person.h"

namespace quorvel::bench {

/// Fills records 1..2g+1 of a fresh table of `s`: the couple of each generation are the
/// children of the couple above; the last record is the chosen person, whose index is returned.
inline int collapsed_pedigree(model::ChartState& s, int generations) {
    using model::PersonRecord;
    const int count = 2 * generations + 1;
    auto* t = static_cast<PersonRecord*>(
        std::realloc(static_cast<void*>(s.persons), sizeof(PersonRecord) * (count + 1025)));
    if (t == nullptr) std::abort();
    s.persons = t;
    s.person_capacity = count + 1024;
    std::memset(static_cast<void*>(t), 0, sizeof(PersonRecord) * (count + 1));
    for (int i = 1; i <= count; ++i) {
        t[i].surname[0] = i % 2 ? u'M' : u'W';
        t[i].index = i;
        t[i].sex = i % 2 ? 1 : 2;
        if (i > 2) {
            const int couple = i % 2 ? i - 2 : i - 3;  // the man of the couple above
            t[i].father = couple;
            t[i].mother = couple + 1;
        }
    }
    s.person_count = count;
    return count;
}

}  // namespace quorvel::bench
