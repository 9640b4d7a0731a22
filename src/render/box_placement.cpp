// Box placement: walks the descendant list, then the ancestor list, works out each box's
// rectangle on the device from the paint's scale, stores it for the mouse, paints the boxes that
// meet the update rectangle (with the uncle and aunt boxes below an ancestor), and has the
// marriage labels and links drawn. Reads the box lists and the paint context; writes the
// boxes' stored rectangles (and their columns and numbers, restored before the paint ends).
#include "render/box_placement.h"

#include <algorithm>
#include <cstdlib>

#include "render/affinom.h"
#include "render/labels_title.h"
#include "render/links.h"

namespace quorvel::render {

using model::TreeBox;

void mirror_columns(model::ChartState& st) {
    const int desc = st.desc_count;
    const int asc = st.asc_count;
    const std::int32_t flip_desc = 2 * st.desc_extent - st.tree_extent;
    const std::int32_t flip_asc = st.tree_extent;
    TreeBox* d = st.desc_boxes;
    TreeBox* a = st.asc_boxes;
    // Each iteration writes only its own box; small charts are not worth the threads.
#pragma omp parallel for schedule(static) if (desc > 8192)
    for (int i = 1; i <= desc; ++i) d[i].column = flip_desc - d[i].column;
#pragma omp parallel for schedule(static) if (asc > 8192)
    for (int i = 1; i <= asc; ++i) a[i].column = flip_asc - a[i].column;
}

namespace {

bool collapsed_root(const PaintContext& ctx, int i) { return i == 1 && ctx.state.tree_type % 8 == 7; }

BoxGeometry base_geometry(const PaintContext& ctx, const TreeBox& box, int c, bool collapsed) {
    BoxGeometry g;
    g.c = c;
    g.collapsed = collapsed;
    const double larg = ctx.state.larg;
    if (collapsed) {
        g.L = g.R = g.xt = ctx.X(c + larg);
    } else {
        g.L = ctx.X(c);
        g.R = ctx.X(c + larg);
        g.xt = ctx.X(c + 1);
    }
    g.T = ctx.Y(box.position - 5);
    g.B = g.T + ctx.bh;
    g.B2 = g.B;
    g.yC = ctx.Y(box.position);
    return g;
}

int union_count_of(const model::ChartState& st, int person) {
    return person >= 0 ? std::min<int>(st.persons_copy[person].union_count, model::kMaxUnions) : 0;
}

platform::DcObject pen_for(const PaintContext& ctx, int sex) {
    return sex >= 0 && sex <= 2 ? ctx.pens[sex] : ctx.pens[0];
}

bool meets(const platform::Rect& u, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    return !(right < u.left || bottom < u.top || left > u.right || top > u.bottom);
}

// Whether a box's links can touch the update rectangle. Every link, label and connector of a
// box stays within the boxes it joins (plus the gaps between generations and the small texts
// beside them), so a box whose whole neighbourhood lies outside the area being painted is
// skipped: the pixels are the same, and off-screen boxes cost only this test.
class LinkReach {
  public:
    explicit LinkReach(const PaintContext& ctx) : ctx_(ctx) {
        const model::ChartState& st = ctx.state;
        margin_x_ = std::abs(ctx.X(30) - ctx.X(0)) + 2 * std::max(st.largeur_pen, 1) + 2;
        margin_y_ = 2 * ctx.bh + 2 * std::max(st.line_height, 0) + 2 * std::max(st.largeur_pen, 1) + 2;
        unit_ = ctx.box_units();
        stack_step_ = st.interval + unit_;
    }

    void reset() {
        c_min_ = 1e300;
        c_max_ = -1e300;
        q_min_ = 1e300;
        q_max_ = -1e300;
    }
    void add(double c, double q_top, double q_bottom) {
        c_min_ = std::min(c_min_, c);
        c_max_ = std::max(c_max_, c);
        q_min_ = std::min(q_min_, q_top);
        q_max_ = std::max(q_max_, q_bottom);
    }
    void add_box(double c, double position, int stacked) {
        add(c, position - 5, position + unit_ + 5 + static_cast<double>(stacked + 1) * stack_step_ +
                                 2 * ctx_.num());
    }
    bool meets_update() const {
        const double larg = ctx_.state.larg;
        const std::int64_t x0 = std::int64_t{ctx_.X(c_min_)} - margin_x_;
        const std::int64_t x1 = std::int64_t{ctx_.X(c_max_ + larg)} + margin_x_;
        const std::int64_t y0 = std::int64_t{ctx_.Y(q_min_)} - margin_y_;
        const std::int64_t y1 = std::int64_t{ctx_.Y(q_max_)} + margin_y_;
        return meets(ctx_.update, std::min(x0, x1), y0, std::max(x0, x1), y1);
    }

  private:
    const PaintContext& ctx_;
    std::int64_t margin_x_ = 0;
    std::int64_t margin_y_ = 0;
    int unit_ = 10;
    int stack_step_ = 10;
    double c_min_ = 0, c_max_ = 0, q_min_ = 0, q_max_ = 0;
};

// Boxes stacked below ancestor box `k` in a chart with uncles and aunts (0 otherwise).
int stacked_below(const model::ChartState& st, const TreeBox& box) {
    if (!(st.tree_type & 8)) return 0;
    int n = 0;
    if (box.father > 0 && box.father <= st.asc_count) {
        const TreeBox& f = st.asc_boxes[box.father];
        n = std::max<int>(f.child_count, st.persons_copy[f.person].child_count);
    }
    if (box.mother > 0 && box.mother <= st.asc_count) n = std::max<int>(n, st.asc_boxes[box.mother].child_count);
    return n;
}

bool descendant_links_reach(const PaintContext& ctx, LinkReach& reach, const TreeBox& box, const BoxGeometry& g) {
    const model::ChartState& st = ctx.state;
    reach.reset();
    reach.add_box(g.c, box.position, -1);
    for (int n = 0; n < model::kMaxChildren && box.child[n] > 0; ++n) {
        if (box.child[n] > st.desc_count) break;
        const TreeBox& child = st.desc_boxes[box.child[n]];
        reach.add_box(st.desc_extent - child.column, child.position, -1);
    }
    if (box.mother > 0 && box.mother <= st.desc_count) {
        const TreeBox& m = st.desc_boxes[box.mother];
        reach.add_box(st.desc_extent - m.column, m.position, -1);
    }
    return reach.meets_update();
}

bool ancestor_links_reach(const PaintContext& ctx, LinkReach& reach, const TreeBox& box) {
    const model::ChartState& st = ctx.state;
    reach.reset();
    reach.add_box(box.column, box.position, stacked_below(st, box));
    for (const std::int64_t link : {box.father, static_cast<std::int64_t>(box.mother)}) {
        const std::int64_t k = std::llabs(link);
        if (k < 1 || k > st.asc_count) continue;
        const TreeBox& p = st.asc_boxes[k];
        reach.add_box(p.column, p.position, stacked_below(st, p));
    }
    return reach.meets_update();
}

void placeholder_line(PaintContext& ctx, const BoxGeometry& g) {
    ctx.dc.move_to(g.L, g.yC);
    ctx.dc.line_to(g.R, g.yC);
}

void store_rect(TreeBox& box, const BoxGeometry& g) {
    box.left = g.L;
    box.right = std::int64_t{g.R} + 1;
    box.top = g.T;
    box.bottom = g.B;
}

void paint_descendants(PaintContext& ctx, LinkReach& reach) {
    model::ChartState& st = ctx.state;
    const platform::Rect u = ctx.update;
    for (int i = 1; i <= st.desc_count; ++i) {
        TreeBox& box = st.desc_boxes[i];
        if (box.hidden != 0) continue;
        const BoxGeometry g = descendant_geometry(ctx, i);
        store_rect(box, g);
        if (meets(u, g.L, g.T, g.R, g.B2)) {
            if (box.empty == model::BOX_NOT_DRAWN || (box.person == 0 && box.empty == model::BOX_ORDINARY)) {
                if (i > 1) placeholder_line(ctx, g);
            } else {
                const bool empty = box.empty == model::BOX_EMPTY;
                const int person = empty ? 0 : box.person;
                const int sex = st.persons_copy[box.person].sex;
                // The box painter must not show the sort key as a number.
                const model::Int128 saved = box.number;
                box.number = model::Int128(0);
                affinom(ctx, g.L, g.T, g.R - g.L, ctx.bh, g.xt - g.L, ctx.dc, empty ? ctx.pens[0] : pen_for(ctx, sex),
                        ctx.box_brush, g.B2 - g.T, ctx.bpp, ctx.W, g.c, ctx.client, person, ctx.flag_dc,
                        model::Int128(0), empty ? 0 : union_count_of(st, box.person), AFFINOM_DESCENDANT, i,
                        g.yC - g.T);
                box.number = saved;
            }
        }
        if (descendant_links_reach(ctx, reach, box, g)) descendant_links(ctx, i, g);
    }
}

void paint_uncles_and_aunts(PaintContext& ctx, int i, const BoxGeometry& g) {
    UncleAuntBox boxes[model::kMaxChildren];
    const int n = uncle_aunt_boxes(ctx, i, boxes);
    const TreeBox& box = ctx.state.asc_boxes[i];
    for (int k = 0; k < n; ++k) {
        const UncleAuntBox& ua = boxes[k];
        const int sex = ctx.state.persons_copy[ua.person].sex;
        affinom(ctx, g.L, ua.top, g.R - g.L, ua.bottom - ua.top, g.xt - g.L, ctx.dc, pen_for(ctx, sex), ctx.box_brush,
                ua.bottom - ua.top, ctx.bpp, ctx.W, g.c, ctx.client, ua.person, ctx.flag_dc, box.sosa, 0,
                AFFINOM_OTHER, i, ua.link - ua.top);
    }
}

void paint_ancestors(PaintContext& ctx, LinkReach& reach) {
    model::ChartState& st = ctx.state;
    const platform::Rect u = ctx.update;
    const bool uncles = (st.tree_type & 8) != 0;
    for (int i = 1; i <= st.asc_count; ++i) {
        TreeBox& box = st.asc_boxes[i];
        const BoxGeometry g = ancestor_geometry(ctx, i);
        std::int32_t bottom = g.B2;
        if (i > 1 && box.father > 0 && uncles && box.father <= st.asc_count) {
            const int n = st.persons_copy[st.asc_boxes[box.father].person].child_count;
            bottom = ctx.Y(box.position - 5 + n * ctx.box_units() + (n - 1) * st.interval + 2 * ctx.num());
        }
        store_rect(box, g);
        if (meets(u, g.L, g.T, g.R, bottom)) {
            const bool empty = box.empty == model::BOX_EMPTY;
            if (box.empty == model::BOX_NOT_DRAWN || (box.person <= 0 && !empty)) {
                if (i > 1) placeholder_line(ctx, g);
            } else if (i == 1 && st.desc_count != 0) {
                // The root was painted as descendant box 1.
            } else {
                // An empty box shows the blank record 0.
                const int record = empty ? 0 : box.person;
                affinom(ctx, g.L, g.T, g.R - g.L, ctx.bh, g.xt - g.L, ctx.dc, pen_for(ctx, st.persons_copy[record].sex),
                        ctx.box_brush, g.B2 - g.T, ctx.bpp, ctx.W, g.c, ctx.client, record, ctx.flag_dc, box.sosa, 0,
                        AFFINOM_ANCESTOR, i, g.yC - g.T);
                if (uncles) paint_uncles_and_aunts(ctx, i, g);
            }
        }
        if (ancestor_links_reach(ctx, reach, box)) {
            marriage_label(ctx, i, g);
            ancestor_links(ctx, i, g);
        }
    }
}

}  // namespace

BoxGeometry descendant_geometry(const PaintContext& ctx, int i) {
    const model::ChartState& st = ctx.state;
    const TreeBox& box = st.desc_boxes[i];
    BoxGeometry g = base_geometry(ctx, box, st.desc_extent - box.column, collapsed_root(ctx, i));
    if (st.epoux != 0) {
        const int unions = union_count_of(st, box.person);
        const int lh = st.line_height;
        const int den = ctx.band_den();
        const int n = (st.lieu_mariage || st.setmariage) + (st.dated_epoux || st.lieud_epoux) +
                      (st.lieun_epoux || st.daten_epoux);
        if (lh > 2)
            g.B2 += unions * (3 * n + 4) * lh / den;
        else if (lh == 2)
            g.B2 += unions * lh * 4 / den;
    }
    return g;
}

BoxGeometry ancestor_geometry(const PaintContext& ctx, int i) {
    const model::ChartState& st = ctx.state;
    const TreeBox& box = st.asc_boxes[i];
    BoxGeometry g = base_geometry(ctx, box, box.column, collapsed_root(ctx, i));
    const int lh = st.line_height;
    const int den = ctx.band_den();
    if (i == 1 && st.epoux != 0 && st.tree_type != 2) {
        const int unions = union_count_of(st, box.person);
        if (lh > 2)
            g.B2 += unions * (3 * st.lieu_mariage + 4) * lh / den;
        else if (lh == 2)
            g.B2 += unions * lh * 4 / den;
    }
    if (st.setsosa == 2 || st.setma_gene == 2) g.B2 += 4 * lh / den;
    return g;
}

int uncle_aunt_boxes(const PaintContext& ctx, int i, UncleAuntBox* out) {
    const model::ChartState& st = ctx.state;
    if (!(st.tree_type & 8) || i < 1 || i > st.asc_count) return 0;
    const TreeBox& box = st.asc_boxes[i];
    const TreeBox* list = nullptr;
    if (box.father > 0 && box.father <= st.asc_count)
        list = &st.asc_boxes[box.father];
    else if (box.mother > 0 && box.mother <= st.asc_count)
        list = &st.asc_boxes[box.mother];
    if (!list) return 0;
    const int units = ctx.box_units();
    const int gap = st.interval;
    const int num2 = 2 * ctx.num();
    int k = 0;
    for (int n = 0; n < model::kMaxChildren && list->child[n] > 0; ++n) {
        const int person = list->child[n];
        if (person == box.person || person > st.person_capacity) continue;
        ++k;
        UncleAuntBox& ua = out[k - 1];
        ua.person = person;
        ua.top = ctx.Y(box.position - 5 + k * (gap + units) + num2);
        ua.bottom = ctx.Y(box.position - 5 + (k + 1) * units + k * gap + num2);
        ua.link = ctx.Y(box.position + k * (gap + units) + num2);
    }
    return k;
}

void place_boxes(PaintContext& ctx) {
    LinkReach reach(ctx);
    paint_descendants(ctx, reach);
    paint_ancestors(ctx, reach);
}

}  // namespace quorvel::render
