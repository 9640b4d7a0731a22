#pragma once
// The lines between boxes, in the chosen style: pipes (tuyau 1), else curves (setaccolade 1),
// else elbows. Called by the box placement once per box, after the box (and for an ancestor box
// after its parents' marriage label), whether or not the box itself was visible.
#include "render/paint_context.h"

namespace quorvel::render {

/// Links of descendant box i (not hidden) to its children and its second parent. `g` is where
/// the placement put the box.
void descendant_links(PaintContext& ctx, int i, const BoxGeometry& g);

/// Links of ancestor box i to its father and mother and to its uncle and aunt boxes.
void ancestor_links(PaintContext& ctx, int i, const BoxGeometry& g);

}  // namespace quorvel::render
