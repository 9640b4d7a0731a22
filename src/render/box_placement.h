#pragma once
// Where each box of the two lists goes on the device, which boxes meet the area being painted,
// the screen rectangles stored for the mouse, and the walk over both lists that has the boxes,
// their uncle and aunt boxes, marriage labels and links painted. Also the temporary mirroring
// of the time axis.
#include <cstdint>
#include <vector>

#include "model/person.h"
#include "render/paint_context.h"

namespace quorvel::render {

/// Mirrors the columns of every box for a reversed time axis (descendants: 2·desc_extent −
/// column − tree_extent; ancestors: tree_extent − column). Its own inverse.
void mirror_columns(model::ChartState& state);

/// Geometry of descendant box i / ancestor box i (1-based) with the paint's scale; B2 includes
/// the union lines (descendants) or the union lines of box 1 and the number band (ancestors).
BoxGeometry descendant_geometry(const PaintContext& ctx, int i);
BoxGeometry ancestor_geometry(const PaintContext& ctx, int i);

/// One uncle or aunt box below an ancestor box.
struct UncleAuntBox {
    int person = 0;          ///< index into persons_copy
    std::int32_t top = 0;     ///< device y of its top
    std::int32_t bottom = 0;  ///< device y of its bottom
    std::int32_t link = 0;    ///< device y of its link point
};

/// The uncle and aunt boxes that stand below ancestor box i in charts whose tree_type has bit 8
/// (the other children of its father's box, else of its mother's box, the box's own person
/// skipped), in order; returns how many (0 when the chart has none or i is 1). `out` holds up
/// to kMaxChildren boxes.
int uncle_aunt_boxes(const PaintContext& ctx, int i, UncleAuntBox* out);

/// What a paint does with one box.
enum BoxWork : std::uint8_t {
    WORK_NONE = 0,
    WORK_PAINT = 1,  ///< the box meets the update rectangle: it is painted
    WORK_LINKS = 2,  ///< its links (and an ancestor's parents' marriage label) can reach the update
    WORK_RECT = 4,   ///< screen paints: its rectangle can hold a point of the window, so it is stored
};

/// One box of a list that a paint has work with.
struct BoxVisit {
    int box = 0;         ///< 1-based index in its list
    std::uint8_t work = WORK_NONE;
    BoxGeometry g;       ///< where it stands
};

/// The work of descendant box i (ancestors false) or ancestor box i in the paint of `ctx`,
/// judged on the box alone. A hidden descendant box has none.
std::uint8_t box_work(const PaintContext& ctx, bool ancestors, int i);

/// The boxes of one list that the paint of `ctx` has work with, in list order: those found
/// through ctx.index and then judged as box_work does, or, without an index, every box judged.
/// Both give the same boxes.
std::vector<BoxVisit> boxes_to_visit(const PaintContext& ctx, bool ancestors);

/// Paints both box lists with their uncle and aunt boxes, marriage labels and links. A screen
/// paint (ctx.store_rects) clears the rectangles it stored the time before and stores those of
/// the boxes that meet the window: the update rectangle and the pixel around it.
void place_boxes(PaintContext& ctx);

}  // namespace quorvel::render
