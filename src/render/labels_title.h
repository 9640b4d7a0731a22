#pragma once
// The texts the chart painter writes itself: the marriage label of each couple of the ancestor
// part (a filled rectangle between the parents' boxes, with a curve down to their child) and
// the chart's title and today's date in corners of the drawing.
#include <cstdint>
#include <optional>
#include <string>

#include "model/person.h"
#include "model/tree_box.h"
#include "platform/clock.h"
#include "platform/dc.h"
#include "render/link_geometry.h"
#include "render/paint_context.h"

namespace quorvel::render {

/// The marriage label of ancestor box i's parents and its connector to the box (drawn whether or
/// not the box is visible, before the box's links). `g` is where the placement put the box.
void marriage_label(PaintContext& ctx, int i, const BoxGeometry& g);

/// Title and today's date in their corners (p_titre, d_titre), after all tools are released.
/// Uses ctx.client as the painter left it.
void title_and_date(PaintContext& ctx);

/// The union of `father` whose marriage labels the couple: the first whose spouse is
/// `mother_person`, else the only union when he has exactly one; -1 when there is none.
int label_union(const model::PersonRecord& father, int mother_person);

/// Where the marriage label of ancestor box i's parents goes.
struct MarriageLabelGeometry {
    std::int32_t xa1 = 0;  ///< text start; the rectangle runs from xa1 - 3 to xa2 - 1
    std::int32_t xa2 = 0;
    std::int32_t yt = 0;   ///< rectangle top; the text starts one pixel lower
    std::int32_t yb = 0;   ///< rectangle bottom
    platform::Point from;  ///< the connector: a curve from the label's side ...
    platform::Point to;    ///< ... to the child's link point
};

/// The values beside the scale that place a label.
struct LabelChart {
    const model::TreeBox* boxes = nullptr;  ///< the ancestor list, 1-based
    int count = 0;
    int tree_type = 0;
    int interval = 0;   ///< spacing between boxes, layout units
    int b = 0;          ///< birth line shown (0 or 1)
    int d = 0;          ///< death line shown (0 or 1)
    int num = 0;        ///< numbers shown: setsosa OR setma_gene, with their paint values (0..2)
    int tuyau = 0;      ///< pipes: the connector ends further from the child
    /// A reversed time axis read from boxes that keep their columns as laid out (LinkChart).
    bool mirror = false;
    std::int32_t column_flip = 0;
    std::int32_t column(const model::TreeBox& box) const { return mirror ? column_flip - box.column : box.column; }
};

/// The label of ancestor box i (whose father and mother links must be positive, valid boxes);
/// `box` is box i's geometry.
MarriageLabelGeometry marriage_label_geometry(const LinkScale& scale, const LabelChart& chart, int i,
                                              const BoxGeometry& box);

/// Today's date as the date corner writes it: day, month and the two-digit year after "20"
/// ("07/03/2016").
std::u16string date_text(const platform::LocalDate& date);

/// Where a TitleCorner (1 top left, 2 top right, 3 bottom left, 4 bottom right) puts its text,
/// in device coordinates: the left and top corners use 0, not the client rectangle's origin.
/// nullopt for any other value.
struct CornerPlace {
    platform::Point at;
    unsigned align = 0;  ///< TextAlign flags
};
std::optional<CornerPlace> corner_place(int corner, const platform::Rect& client);

}  // namespace quorvel::render
