#pragma once
// The descendant filter: hides the descendant boxes outside the chosen branches (up to four
// chosen boxes with their descendants and the boxes that lead to them from the origin) or
// outside the paternal or maternal line. The ancestor part is never filtered.
// Reads: desc_boxes, desc_count, persons_copy, filter_root, filter_mode. Writes: `hidden` only.
#include <cstdint>
#include <vector>

#include "model/person.h"
#include "model/tree_box.h"

namespace quorvel::model {

class ChartState;

/// Values of ChartState::filter_mode.
enum FilterMode : int { FILTER_CHOSEN = 0, FILTER_PATERNAL = 1, FILTER_MATERNAL = 2 };

/// The descendant boxes 1..count of a chart, as the walks see them. Every link they follow is
/// checked against `count`; each walk shows a box at most once, so implex links cannot make a
/// walk run over the same branch again and again.
class DescendantWalks {
public:
    DescendantWalks(TreeBox* boxes, int count, const PersonRecord* persons);

    /// Shows `box` and every box above it through both parent links.
    void unhide_box_and_parents(int box);
    /// Shows every box below `box` (not `box` itself).
    void unhide_descendants(int box);
    /// Shows `box`, then goes down to each child while the line goes on: through a parent of sex
    /// `mode` (1 male, 2 any other SEX value), and in mode 1 also to a child who bears the
    /// parent's surname (exact comparison).
    void unhide_line(int box, int mode);

private:
    bool valid(std::int64_t box) const { return box >= 1 && box <= count_; }
    /// Starts a walk: no box seen yet.
    void begin();
    /// True the first time `box` is reached in this walk.
    bool first_visit(int box);
    bool same_surname(int a, int b) const;

    TreeBox* boxes_;
    int count_;
    const PersonRecord* persons_;
    std::vector<std::uint8_t> seen_;
    std::vector<int> stack_;
};

/// Applies the filter of `state`: hides every descendant box, then shows the line of
/// `filter_mode` from the origin box, or (mode 0) each box of `filter_root` with its
/// descendants and the boxes above it. Nothing happens without a descendant box.
void apply_descendant_filter(ChartState& state);

}  // namespace quorvel::model
