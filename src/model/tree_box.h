#pragma once
// One drawn person of a chart and the two 1-based box lists that hold them. Boxes name their
// person by index into the drawing copy of the person table, never by pointer, and other parts
// keep box indices, never pointers, because growth may move a list.
#include <cstdint>

#include "model/int128.h"
#include "model/person.h"

namespace quorvel::model {

/// Values of TreeBox::empty.
enum BoxEmptiness : std::uint8_t {
    BOX_ORDINARY = 0,
    BOX_EMPTY = 1,      ///< empty box of the empty-boxes option (its record has sex SEX_EMPTY)
    BOX_NOT_DRAWN = 2,  ///< its person is drawn by the other list
};

struct TreeBox {
    std::int64_t left;    ///< screen rectangle as last drawn, device units; (x, y) is inside
    std::int64_t right;   ///< when left < x < right and top < y < bottom
    std::int64_t top;
    std::int64_t bottom;
    double position;                   ///< place along the generation column, layout units
    std::int32_t child[kMaxChildren];  ///< descendant box: box indices; ancestor box: person indices; 0 after the last
    std::int32_t hidden;               ///< descendant boxes: non-zero when hidden by the descendant filter
    Int128 number;       ///< sort key: generation level (descendants) or position number (ancestors)
    Int128 sosa;         ///< ancestor boxes: the Sosa number shown
    std::int64_t father; ///< parent box in the same list, 0 none; ancestors: -k = drawn in box k (implex)
    std::int32_t mother; ///< ancestors: mother's box (negative = implex); descendants: second parent box or 0
    std::int32_t column;       ///< generation coordinate across the chart, layout units
    std::int32_t person;       ///< index into persons_copy; 0 for a placeholder or an empty box
    std::uint8_t child_count;  ///< entries used in child, at most 35
    std::uint8_t empty;        ///< BoxEmptiness
};

/// Least number of boxes added at a growth of a list.
inline constexpr int kBoxGrowth = 512;

/// Growth rule of a box list, called after the box at index `count` - 1 was filled and the count
/// incremented: when `count` reaches `capacity`, reallocates `boxes` to `count` + g boxes (contents
/// kept, new boxes cleared) and sets `capacity` to `count` + g - 1, so one spare box always stays
/// above the capacity. g doubles the list (`count`, at least 512), but no further than needed for
/// the count to reach `wanted` without another growth (the count the caller will reach, when it
/// knows it; 0 when not); when that much cannot be had, g is halved down to 512 before the growth
/// fails. Returns false when even 512 more boxes cannot be had; `boxes` and `capacity` are then
/// unchanged and the caller reports it. `boxes` is a malloc block (or null).
bool grow_boxes(TreeBox*& boxes, int& capacity, int count, int wanted = 0);

/// The box with the longest name label, for the font fitting: 1 (ancestor box 1, the root), a
/// descendant box number k > 1, or -k for an ancestor box number k > 1. The label length is the
/// surname's plus, by `first_name_mode` (FirstNameMode): 1 two, 2 the first name's, 3 the given
/// names'. Ties keep the earlier box. `persons` is the drawing copy.
int longest_name_box(const TreeBox* desc_boxes, const TreeBox* asc_boxes, int desc_count, int asc_count,
                     int first_name_mode, const PersonRecord* persons);

/// The name label length longest_name_box compares.
int label_length(const PersonRecord& person, int first_name_mode);

}  // namespace quorvel::model
