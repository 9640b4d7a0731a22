// Links between boxes: pipes, curves and elbows. The geometry (link_geometry.h) plans the
// strokes; this file draws a plan with the paint's pens, line brush and year font.
#include "render/links.h"

#include <string>

#include "render/box_index.h"
#include "render/box_placement.h"
#include "render/link_geometry.h"

namespace quorvel::render {

namespace {

// Pipes win whatever setaccolade holds; elbows are the fallback for any other values of both
// settings.
LinkStyle style_of(const model::ChartState& st) {
    if (st.tuyau == 1) return LinkStyle::pipes;
    return st.setaccolade == 1 ? LinkStyle::curves : LinkStyle::elbows;
}

// Writes the labels plan[first, last) in the year font and the implex colour, then puts back
// the colour, the font and the alignment.
void paint_labels(PaintContext& ctx, const LinkPlan& plan, std::size_t first, std::size_t last) {
    platform::Dc& dc = ctx.dc;
    // A 0 result is taken as a failed selection. It is reported, and the font is not selected back
    // at the end.
    const platform::DcObject old_font = dc.select_object(ctx.state.font_year);
    // Written all the same, in the font then selected.
    if (old_font == 0) ctx.report(u"affinom : SelectObject : 340");
    const platform::ColorRef old_color = dc.text_color();
    dc.set_text_color(ctx.state.m_implexe.couleur);
    // The alignment is set for each label, since every label step carries its own flags.
    for (std::size_t n = first; n < last; ++n) {
        const LinkOp& op = plan[n];
        const std::string digits = std::to_string(op.value);
        dc.set_text_align(op.align);
        // The digits are plain ASCII, so widening them byte by byte gives the UTF-16 text.
        dc.text_out(op.points[0].x, op.points[0].y, std::u16string(digits.begin(), digits.end()));
    }
    dc.set_text_color(old_color);
    if (old_font != 0) dc.select_object(old_font);
    // Alignment is put back to left and top, not to what it was before, because the earlier value
    // is never read.
    dc.set_text_align(platform::TA_LEFT | platform::TA_TOP);
}

void paint_plan(PaintContext& ctx, const LinkPlan& plan) {
    platform::Dc& dc = ctx.dc;
    // Shared across the steps of one plan: only the latest implex_pen selection is remembered for
    // previous_pen and reselect_pen.
    platform::DcObject replaced = 0;  // the pen the implex pen replaced
    for (std::size_t n = 0; n < plan.size(); ++n) {
        const LinkOp& op = plan[n];
        const auto& p = op.points;
        switch (op.kind) {
        case LinkOpKind::line:
            dc.move_to(p[0].x, p[0].y);
            for (std::size_t k = 1; k < p.size(); ++k) dc.line_to(p[k].x, p[k].y);
            break;
        case LinkOpKind::bezier: dc.bezier(p[0], p[1], p[2], p[3]); break;
        case LinkOpKind::frame: dc.frame_rect({p[0].x, p[0].y, p[1].x, p[1].y}, ctx.line_brush); break;
        case LinkOpKind::implex_pen: replaced = dc.select_object(ctx.implex_pen); break;
        case LinkOpKind::previous_pen:
            if (replaced != 0) dc.select_object(replaced);
            break;
        // When no implex pen was selected, or its selection returned 0, pens[0], the link pen, is
        // selected.
        case LinkOpKind::reselect_pen: dc.select_object(replaced != 0 ? replaced : ctx.pens[0]); break;
        case LinkOpKind::label: {
            // Consecutive labels are written in one call, so the font and colour are swapped once
            // per run. For labels at steps 3 to 5 of a 7-step plan, last is 6 and n becomes 5, so
            // the loop's ++n lands on step 6.
            std::size_t last = n + 1;
            while (last < plan.size() && plan[last].kind == LinkOpKind::label) ++last;
            paint_labels(ctx, plan, n, last);
            n = last - 1;
            break;
        }
        }
    }
}

}  // namespace

void descendant_links(PaintContext& ctx, int i, const BoxGeometry& g) {
    const model::ChartState& st = ctx.state;
    // Only the first six fields are given here; crossing stays null, so the geometry works out any
    // crossing flags itself.
    LinkChart chart{st.desc_boxes, st.desc_count, st.desc_extent, st.tree_type, st.line_height, st.setdece};
    chart.mirror = ctx.mirrors_reads();
    chart.column_flip = ctx.column_flip(false);
    paint_plan(ctx, descendant_link_plan(link_scale(ctx), chart, i, g, style_of(st)));
}

void ancestor_links(PaintContext& ctx, int i, const BoxGeometry& g) {
    const model::ChartState& st = ctx.state;
    LinkChart chart{st.asc_boxes, st.asc_count, st.desc_extent, st.tree_type, st.line_height, st.setdece};
    chart.mirror = ctx.mirrors_reads();
    chart.column_flip = ctx.column_flip(true);
    // The index's flags are used only when they hold one entry per ancestor box plus the unused
    // entry 0.
    if (ctx.index != nullptr && ctx.index->crossing.size() == static_cast<std::size_t>(st.asc_count) + 1)
        chart.crossing = ctx.index->crossing.data();
    UncleAuntBox uncles[model::kMaxChildren];
    const int n = uncle_aunt_boxes(ctx, i, uncles);
    std::int32_t ys[model::kMaxChildren];
    // Only each uncle or aunt box's link y goes to the geometry, in the order uncle_aunt_boxes
    // returned them.
    for (int k = 0; k < n; ++k) ys[k] = uncles[k].link;
    paint_plan(ctx, ancestor_link_plan(link_scale(ctx), chart, i, g, std::span<const std::int32_t>(ys, n),
                                       style_of(st)));
}

}  // namespace quorvel::render
