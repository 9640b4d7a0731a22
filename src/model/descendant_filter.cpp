/*
 * Hides every descendant box of a chart, then shows again the boxes the filter keeps, using
 * iterative depth-first walks over the boxes' parent and child links. DescendantWalks reuses one
 * seen_ array and one stack_ for all its walks. begin() clears seen_, so each walk marks a box
 * only once, while boxes shown by an earlier walk stay shown. apply_descendant_filter hides boxes
 * 1..count first, then runs either one line walk from box 1 or, for each chosen root, a descendant
 * walk followed by a parent walk.
 */
#include "model/descendant_filter.h"

#include <algorithm>

#include "model/chart_state.h"

namespace quorvel::model {

DescendantWalks::DescendantWalks(TreeBox* boxes, int count, const PersonRecord* persons)
    : boxes_(boxes), count_(boxes ? std::max(count, 0) : 0), persons_(persons),
      seen_(static_cast<std::size_t>(count_) + 1, 0) {}

void DescendantWalks::begin() { std::fill(seen_.begin(), seen_.end(), 0); }

bool DescendantWalks::first_visit(int box) {
    std::uint8_t& seen = seen_[static_cast<std::size_t>(box)];
    if (seen) return false;
    seen = 1;
    return true;
}

void DescendantWalks::unhide_box_and_parents(int box) {
    if (!valid(box)) return;
    begin();
    stack_.assign(1, box);
    while (!stack_.empty()) {
        const int b = stack_.back();
        stack_.pop_back();
        // A box reached through both parents (implex) is pushed twice, and its second pop is
        // skipped here.
        if (!first_visit(b)) continue;
        TreeBox& t = boxes_[b];
        t.hidden = 0;
        if (valid(t.father)) stack_.push_back(static_cast<int>(t.father));
        if (valid(t.mother)) stack_.push_back(t.mother);
    }
}

void DescendantWalks::unhide_descendants(int box) {
    if (!valid(box)) return;
    begin();
    first_visit(box);  // the box itself stays as it is, also when a child list leads back to it
    stack_.assign(1, box);
    while (!stack_.empty()) {
        const TreeBox& t = boxes_[stack_.back()];
        stack_.pop_back();
        for (int slot = 0; slot < kMaxChildren; ++slot) {
            const int c = t.child[slot];
            // Child slots are filled from the front, so the first value below 1 ends the list.
            if (c < 1) break;
            // Children are marked seen when pushed rather than when popped, so each is pushed at
            // most once.
            if (!valid(c) || !first_visit(c)) continue;
            boxes_[c].hidden = 0;
            stack_.push_back(c);
        }
    }
}

bool DescendantWalks::same_surname(int a, int b) const {
    const char16_t* x = persons_[a].surname;
    const char16_t* y = persons_[b].surname;
    for (int i = 0; i < kSurnameUnits; ++i) {
        if (x[i] != y[i]) return false;
        if (x[i] == 0) return true;
    }
    return true;
}

void DescendantWalks::unhide_line(int box, int mode) {
    if (!valid(box) || persons_ == nullptr) return;
    begin();
    stack_.assign(1, box);
    while (!stack_.empty()) {
        const int b = stack_.back();
        stack_.pop_back();
        if (!first_visit(b)) continue;
        TreeBox& t = boxes_[b];
        t.hidden = 0;
        // A negative person index is read as person 0.
        const int p = std::max(t.person, 0);
        const bool through_parent = persons_[p].sex == mode;
        for (int slot = 0; slot < kMaxChildren; ++slot) {
            const int c = t.child[slot];
            if (c < 1) break;
            if (!valid(c)) continue;
            // In paternal mode, a child of a parent of the other sex is still followed when it has
            // the same surname as that parent.
            if (through_parent || (mode == FILTER_PATERNAL && same_surname(std::max(boxes_[c].person, 0), p)))
                stack_.push_back(c);
        }
    }
}

void apply_descendant_filter(ChartState& s) {
    const int count = s.desc_count;
    if (count < 1 || s.desc_boxes == nullptr) return;
    TreeBox* boxes = s.desc_boxes;
#pragma omp parallel for schedule(static) if (count >= 100000)
    // Slot 0 is left alone, and the loop runs in parallel only from 100000 boxes.
    for (int i = 1; i <= count; ++i) boxes[i].hidden = 1;
    DescendantWalks walks(boxes, count, s.persons_copy);
    if (s.filter_mode != FILTER_CHOSEN) {
        walks.unhide_line(1, s.filter_mode);
        return;
    }
    for (int b : s.filter_root) {
        // Entries of 0 or below are unused roots.
        if (b <= 0) continue;
        walks.unhide_descendants(b);
        // The descendant walk leaves b itself untouched, so this second walk is what shows b and
        // its ancestors.
        walks.unhide_box_and_parents(b);
    }
}

}  // namespace quorvel::model
