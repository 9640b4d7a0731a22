#pragma once
// Descendant placement of the layout: the position of every descendant box, subtrees placed
// bottom-up and sibling subtrees moved until they stand exactly the spacing apart where they
// come closest. Two ways to the same doubles: the merged contours (each box visited a bounded
// number of times) and the step-by-step walk that the merge reproduces bit for bit.
#include "model/person.h"
#include "model/tree_box.h"

namespace quorvel::model {

/// Sizes of the descendant placement, layout units.
struct DescendantSpacing {
    int g;           ///< distance of neighbouring subtrees where they come closest
    int number;      ///< number line under a descendant box (N)
    int union_room;  ///< room per union of a box's person when the spouses are drawn, else 0
};

/// Places boxes 1..count of a descendant list whose `column` holds each non-hidden box's level
/// and whose `position` is 0: for j = count down to 1, the non-hidden children of each
/// non-hidden box j (that has a parent link or is box 1) are placed one after the other against
/// the contour of the earlier ones, then j stands at the mean of its children. `persons` is the
/// drawing copy (union counts). Each subtree keeps its contour (per column the smallest position
/// and, per union count, the largest), moved and merged into its parent's as the placement
/// climbs; since every box of a subtree takes the same moves, in the same order, as the
/// step-by-step walk gives it, the positions are the same doubles. Returns false, changing
/// nothing, when the lists are not the tree this needs (a child listed twice or before its
/// parent, a non-hidden child not one level below its parent, more than kMaxUnions unions):
/// place_descendants_stepwise then gives the positions. Throws std::bad_alloc.
bool place_descendants_merged(TreeBox* boxes, int count, const PersonRecord* persons, const DescendantSpacing& spacing);

/// The same placement walked step by step: for each child slot the contours of the earlier
/// children's subtrees and of the child's are gathered again over every column into
/// `contour_max` and `contour_min` (deepest + 1 entries each), and the subtrees are moved box by
/// box. Its cost grows with the square of the family sizes and the depth; it is the reference
/// that place_descendants_merged reproduces and its fallback.
void place_descendants_stepwise(TreeBox* boxes, int count, const PersonRecord* persons, const DescendantSpacing& spacing,
                                double* contour_max, double* contour_min, int deepest);

}  // namespace quorvel::model
