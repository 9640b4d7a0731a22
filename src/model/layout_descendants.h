#pragma once
// Descendant placement of the layout: the position of every descendant box, subtrees placed
// bottom-up and sibling subtrees moved until they stand exactly the spacing apart where they
// come closest. Two ways to the same doubles: the merged contours (each box visited a bounded
// number of times) and the step-by-step walk that the merge reproduces bit for bit.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/person.h"
#include "model/tree_box.h"
#include "platform/large_memory.h"

namespace quorvel::model {

/// Below this many boxes a parallel loop over a box list costs more than it saves.
inline constexpr int kParallelBoxes = 20000;

/// Sizes of the descendant placement, layout units.
struct DescendantSpacing {
    int g;           ///< distance of neighbouring subtrees where they come closest
    int number;      ///< number line under a descendant box (N)
    int union_room;  ///< room per union of a box's person when the spouses are drawn, else 0
};

/// Working memory of the merged placement. A chart state keeps one between layouts: a large
/// chart's rebuild then reuses the pages it already has instead of asking for fresh ones.
struct DescendantScratch {
    struct FreeLarge {
        void operator()(double* block) const { platform::free_large(block); }
    };
    std::unique_ptr<double, FreeLarge> contour;  ///< one node of columns per box
    std::size_t contour_doubles = 0;
    std::vector<int> parent;      ///< listed parent, both boxes non-hidden; 0 none
    std::vector<int> next;        ///< the next deeper node of a contour, 0 at its deepest level
    std::vector<int> kid_start;   ///< each box's non-hidden children: kids[kid_start[j]..kid_start[j + 1])
    std::vector<int> kids;
    std::vector<std::vector<int>> local_kids;  ///< per thread while the lists are made
    std::vector<std::uint8_t> flags;
    std::vector<double> pos;      ///< positions while the placement runs
    // Moves a box's subtree took while its parent's children were placed, in order.
    std::vector<std::uint32_t> moves_at;
    std::vector<std::uint8_t> move_count;
    std::vector<double> moves;
    std::vector<std::uint32_t> move_base;  ///< where each family's moves start in `moves`
    std::vector<int> level;       ///< each non-hidden box's level
    std::vector<int> level_ends;  ///< last box of each level, when the boxes come level by level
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

/// The same with the union counts of the boxes' persons read beforehand (`unions[j]` for every
/// non-hidden box j) and the working memory of `scratch`.
bool place_descendants_merged(TreeBox* boxes, int count, const std::uint8_t* unions, const DescendantSpacing& spacing,
                              DescendantScratch& scratch);

/// The same placement walked step by step: for each child slot the contours of the earlier
/// children's subtrees and of the child's are gathered again over every column into
/// `contour_max` and `contour_min` (deepest + 1 entries each), and the subtrees are moved box by
/// box. Its cost grows with the square of the family sizes and the depth; it is the reference
/// that place_descendants_merged reproduces and its fallback.
void place_descendants_stepwise(TreeBox* boxes, int count, const PersonRecord* persons, const DescendantSpacing& spacing,
                                double* contour_max, double* contour_min, int deepest);

}  // namespace quorvel::model
