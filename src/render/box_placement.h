#pragma once
// Where each box of the two lists goes on the device, which boxes meet the area being painted,
// the screen rectangles stored for the mouse, and the walk over both lists that has the boxes,
// their uncle and aunt boxes, marriage labels and links painted. Also the temporary mirroring
// of the time axis.
#include <cstdint>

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

/// Paints both box lists with their uncle and aunt boxes, marriage labels and links, and stores
/// every box's screen rectangle.
void place_boxes(PaintContext& ctx);

}  // namespace quorvel::render
