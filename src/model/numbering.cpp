// Sosa and Aboville numbering. Reads the box links and the sexes, writes TreeBox::sosa and the
// Aboville texts of the working person table.
#include "model/numbering.h"

#include <cstdint>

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

void number_aboville(PersonRecord* persons, int a, int depth) {
    constexpr int kMaxDepth = 63;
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
        PersonRecord& child = persons[children[best]];
        if (child.aboville_text[0] != 0) continue;
        for (int u = 0; u < prefix_length; ++u) child.aboville_text[u] = persons[a].aboville_text[u];
        child.aboville_text[prefix_length] = kAbovilleDigits[k];
        child.aboville_text[prefix_length + 1] = 0;
        number_aboville(persons, children[best], depth + 1);
    }
}

}  // namespace quorvel::model
