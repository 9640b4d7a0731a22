#pragma once
// The person box: fill and outline by fill kind, union bars, flag, name, birth, death, number and
// union lines, and the years beside the box. Called by the box placement once per painted box.
#include <cstdint>

#include "model/int128.h"
#include "platform/dc.h"
#include "render/paint_context.h"

namespace quorvel::render {

/// What kind of box affinom paints.
enum AffinomKind : int { AFFINOM_OTHER = 0, AFFINOM_ANCESTOR = 1, AFFINOM_DESCENDANT = 2 };

/// Paints one person box. The arguments, in order: the box's left and top edges; its width (the
/// right edge is left + width, outlines reach right + 1); the height of the person part; the x
/// offset of the text lines from left; the device context; the outline pen (chosen by sex); the
/// plain brush (plain fills only); the fill height (the fill reaches top + fill_height); the
/// colour depth; the drawing width W; the box's column coordinate c in layout units; the origin
/// (the client rectangle, its left is used); the person index into persons_copy (0 for an empty
/// box); the flag memory context (null when no flags are drawn); the box's Sosa number; the
/// number of unions to paint; the kind (AffinomKind); the box index in its list (1 = root); the
/// offset of the link point from top (the years are written there). Failures are reported to
/// ctx; state written: old_font, flag_id, flag_old_bitmap and images.flag_image.
void affinom(PaintContext& ctx, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t person_height,
             std::int32_t text_offset, platform::Dc& dc, platform::DcObject outline_pen, platform::DcObject plain_brush,
             std::int32_t fill_height, int bits_per_pixel, double drawing_width, int column,
             const platform::Rect& origin, int person, platform::Dc* flag_dc, model::Int128 sosa, int union_count,
             int kind, int box_index, std::int32_t link_offset);

}  // namespace quorvel::render
