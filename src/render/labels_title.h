#pragma once
// The texts the chart painter writes itself: the marriage label between the parents of an
// ancestor box, and the chart title and today's date in corners of the drawing.
#include "render/paint_context.h"

namespace quorvel::render {

/// The marriage label of ancestor box i's parents and its connector to the box (drawn whether or
/// not the box is visible, before the box's links). `g` is where the placement put the box.
void marriage_label(PaintContext& ctx, int i, const BoxGeometry& g);

/// Title and today's date in their corners (p_titre, d_titre), after all tools are released.
/// Uses ctx.client as the painter left it.
void title_and_date(PaintContext& ctx);

}  // namespace quorvel::render
