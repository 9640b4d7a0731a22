#include "model/tree_box.h"

#include <cstdlib>
#include <cstring>

namespace quorvel::model {

bool grow_boxes(TreeBox*& boxes, int& capacity, int count) {
    if (count < capacity) return true;  // "at or above": a count past the capacity still grows
    const std::size_t total = static_cast<std::size_t>(count) + kBoxGrowth;
    auto* grown = static_cast<TreeBox*>(std::realloc(boxes, total * sizeof(TreeBox)));
    if (!grown) return false;
    // Boxes above the old block are cleared so that no reader ever sees garbage in them.
    const std::size_t kept = boxes ? static_cast<std::size_t>(capacity) + 1 : 0;
    if (kept < total) std::memset(static_cast<void*>(grown + kept), 0, (total - kept) * sizeof(TreeBox));
    boxes = grown;
    capacity = count + kBoxGrowth - 1;
    return true;
}

namespace {

int text_length(const char16_t* text, int units) {
    int n = 0;
    while (n < units && text[n] != 0) ++n;
    return n;
}

}  // namespace

int label_length(const PersonRecord& p, int first_name_mode) {
    int length = text_length(p.surname, kSurnameUnits);
    switch (first_name_mode) {
        case 1: return length + 2;
        case 2: return length + text_length(p.first_name, kFirstNameUnits);
        case 3: return length + text_length(p.given_names, kGivenNamesUnits);
        default: return length;
    }
}

int longest_name_box(const TreeBox* desc_boxes, const TreeBox* asc_boxes, int desc_count, int asc_count,
                     int first_name_mode, const PersonRecord* persons) {
    int result = 1;
    int longest = label_length(persons[asc_boxes[1].person], first_name_mode);
    for (int k = 2; k <= desc_count; ++k) {
        const int length = label_length(persons[desc_boxes[k].person], first_name_mode);
        if (length > longest) {
            longest = length;
            result = k;
        }
    }
    for (int k = 2; k <= asc_count; ++k) {
        const int length = label_length(persons[asc_boxes[k].person], first_name_mode);
        if (length > longest) {
            longest = length;
            result = -k;
        }
    }
    return result;
}

}  // namespace quorvel::model
