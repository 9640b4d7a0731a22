#include "model/tree_box.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace quorvel::model {

bool grow_boxes(TreeBox*& boxes, int& capacity, int count, int wanted) {
    if (count < capacity) return true;  // "at or above": a count past the capacity still grows
    // Doubling keeps the copies of a list that grows to millions of boxes linear in all; near a
    // memory limit smaller steps take the room that is left, as growing by 512 boxes did.
    const long long room = static_cast<long long>(INT_MAX) - count + 1;  // the capacity stays an int
    const long long least = std::min<long long>(kBoxGrowth, room);
    if (least <= 0) return false;
    long long growth = std::max<long long>(kBoxGrowth, count);
    if (wanted > 0 && wanted >= count) growth = std::min<long long>(growth, static_cast<long long>(wanted) + 2 - count);
    growth = std::clamp(growth, least, room);
    for (;; growth = std::max(least, growth / 2)) {
        const std::size_t total = static_cast<std::size_t>(count) + static_cast<std::size_t>(growth);
        if (auto* grown = static_cast<TreeBox*>(std::realloc(boxes, total * sizeof(TreeBox)))) {
            // Boxes above the old block are cleared so that no reader ever sees garbage in them.
            const std::size_t kept = boxes ? static_cast<std::size_t>(capacity) + 1 : 0;
            if (kept < total) std::memset(static_cast<void*>(grown + kept), 0, (total - kept) * sizeof(TreeBox));
            boxes = grown;
            capacity = static_cast<int>(total - 1);
            return true;
        }
        if (growth == least) return false;
    }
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
