#pragma once
// The chooser's answer in the shell's tests, which run without anyone to answer a dialog: the
// named person with the most descendants (the first in file order on a tie) and a descendant
// chart; nobody named gives "closed without a choice".
#include "model/int128.h"
#include "model/person.h"
#include "model/tree_compute.h"
#include "platform/chooser.h"

namespace quorvel::test {

inline platform::ChooserAnswer most_descendants(model::PersonRecord* persons, int person_count) {
    int best = 0;
    for (int i = 1; i <= person_count; ++i) {
        const model::PersonRecord& p = persons[i];
        if (p.surname[0] == 0 && p.first_name[0] == 0) continue;
        if (p.desc_number.is_negative()) continue;
        if (best == 0 || model::Int128::compare(p.desc_number, persons[best].desc_number) > 0) best = i;
    }
    if (best == 0) return {};
    return {true, best, model::TREE_DESCENDANTS};
}

}  // namespace quorvel::test
