#pragma once
// Where the lines between the chart's boxes go: curved braces, right-angled elbows and pipes,
// worked out as plans of strokes over device points from the laid-out box lists and the drawing
// scale. The link painter (links.h) turns a plan into drawing calls; keeping the geometry
// apart lets tests compare exact point lists.
//
// Reads: TreeBox position, column, child, hidden, father, mother, person of the list given.
// Writes: nothing.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/tree_box.h"
#include "platform/dc.h"
#include "render/paint_context.h"

namespace quorvel::render {

/// The drawing scale the links use: layout units to device pixels, the orientation and the box
/// height. Built once per paint by the painter.
struct LinkScale {
    double tree_extent = 0;  ///< layout width of the chart without the box width
    double larg = 50;        ///< box width, layout units
    double width = 0;        ///< W: drawing width, device units
    double height = 0;       ///< H: drawing height, device units
    double pos_min = 0;      ///< extent of the box positions
    double pos_max = 0;
    int left = 0;            ///< drawing origin (client.left, client.top)
    int top = 0;
    int s = 1;               ///< 1 normally, 0 when the time axis is mirrored
    int bh = 0;              ///< box height, device units

    /// X(u): a layout coordinate across the columns, with a 9-unit margin on each side.
    std::int32_t x(double u) const;
    /// Y(q): a layout position along a column, with a 5-unit margin at each end.
    std::int32_t y(double q) const;
};

/// The scale of a paint, mapping exactly as ctx.X and ctx.Y.
LinkScale link_scale(const PaintContext& ctx);

enum class LinkStyle : std::uint8_t { curves, elbows, pipes };

/// The chart-wide values the link geometry reads beside the scale.
struct LinkChart {
    const model::TreeBox* boxes = nullptr;  ///< the list the box belongs to, 1-based
    int count = 0;                           ///< boxes in that list
    int desc_extent = 0;                     ///< descendant column coordinate = desc_extent - column
    int tree_type = 0;                       ///< TreeType (bit 4: collapsed root, bit 8: uncles and aunts)
    int line_height = 0;                     ///< the paint's text line height (labels need > 2)
    int setdece = 0;                         ///< death years beside the boxes: no link labels
    /// Ancestor lists: the crossing flags of crossing_flags(boxes, count), or null to have them
    /// worked out at each call.
    const std::uint8_t* crossing = nullptr;
    /// A reversed time axis read from boxes that keep their columns as laid out: each column is
    /// read as column_flip − column.
    bool mirror = false;
    std::int32_t column_flip = 0;
    std::int32_t column(const model::TreeBox& box) const { return mirror ? column_flip - box.column : box.column; }
};

/// One step of a plan.
enum class LinkOpKind : std::uint8_t {
    line,          ///< move to points[0], straight lines through the others, in the current pen
    bezier,        ///< cubic Bézier: points[0] to points[3], control points points[1], points[2]
    frame,         ///< a fitting: one-pixel frame with the line brush, (left, top) (right, bottom)
    implex_pen,    ///< select the implex pen, keeping the pen it replaces
    previous_pen,  ///< select back the pen the implex pen replaced
    reselect_pen,  ///< select again the pen that was current before the implex pen
    label,         ///< write `value` ("%d") at points[0] with `align`, in the year font and implex colour
};

struct LinkOp {
    LinkOpKind kind = LinkOpKind::line;
    std::vector<platform::Point> points;
    unsigned align = 0;  ///< label: TextAlign flags
    int value = 0;       ///< label: the box index written
};

using LinkPlan = std::vector<LinkOp>;

/// One line per step ("line 1,2 3,4", "frame 1,2 3,4", "label 7 right 5,6", ...), for tests.
std::string to_string(const LinkPlan& plan);

/// The links of descendant box i (geometry `box`) to its visible children and to its second
/// parent, in the given style. Hidden child boxes get no link in any style.
LinkPlan descendant_link_plan(const LinkScale& scale, const LinkChart& chart, int i, const BoxGeometry& box,
                              LinkStyle style);

/// The links of ancestor box i to its parents and to its uncle and aunt boxes, whose link points
/// are `uncle_ys` (in drawing order; empty when none are painted). A box with neither a father
/// nor a mother link gets an empty plan.
LinkPlan ancestor_link_plan(const LinkScale& scale, const LinkChart& chart, int i, const BoxGeometry& box,
                            std::span<const std::int32_t> uncle_ys, LinkStyle style);

/// The parents an ancestor box's links go to: |father| and |mother|, each standing in for the
/// other when it is 0. False when the box has neither or one lies outside boxes 1..count.
bool link_parents(const model::TreeBox& box, int count, std::int64_t& father, std::int64_t& mother);

/// Crossing flags of every ancestor box (1-based; entry 0 unused), with pF and pM the positions
/// of the box's link parents: bit 1 when a box above it in its column has a parent lower than
/// pF, bit 2 likewise against pM; the bits are those of the nearest such box, and the boxes
/// looked at go up the column to box 3 at most. Such links cross the links of the boxes above
/// and are drawn in the implex pen. Linear in the boxes but for a binary search each.
std::vector<std::uint8_t> crossing_flags(const model::TreeBox* boxes, int count);

}  // namespace quorvel::render
