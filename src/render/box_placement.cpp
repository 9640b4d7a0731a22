// Box placement: walks the descendant list, then the ancestor list, works out each box's
// rectangle on the device from the paint's scale, stores it for the mouse, paints the boxes that
// meet the update rectangle (with the uncle and aunt boxes below an ancestor), and has the
// marriage labels and links drawn. Reads the box lists and the paint context; writes the
// boxes' stored rectangles (and their numbers, restored before the paint ends). A reversed time
// axis is read through PaintContext::column_of: the boxes keep their columns as laid out.
//
// A large chart is mostly outside the window, so a paint first finds the boxes it has work with
// through the layout's index (box_index.h): per column, a binary search for the boxes that meet
// the area being painted, and a walk down the tree of link reaches for the boxes whose links can
// touch it. Each box found is then judged by itself, by the same tests a look at every box would
// make, and the boxes with work are painted in list order. The screen paint stores the
// rectangles of the boxes of its window only, and clears those it stored the time before.
#include "render/box_placement.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "render/affinom.h"
#include "render/box_index.h"
#include "render/labels_title.h"
#include "render/links.h"

namespace quorvel::render {

using model::TreeBox;

namespace {

// Box lists shorter than this are mirrored on one thread.
constexpr int kParallelBoxes = 4096;

}  // namespace

void mirror_columns(model::ChartState& st) {
    const int desc = st.desc_count;
    const int asc = st.asc_count;
    const std::int32_t flip_desc = 2 * st.desc_extent - st.tree_extent;
    const std::int32_t flip_asc = st.tree_extent;
    TreeBox* d = st.desc_boxes;
    TreeBox* a = st.asc_boxes;
    // Each iteration writes only its own box.
#pragma omp parallel for schedule(static) if (desc > kParallelBoxes)
    for (int i = 1; i <= desc; ++i) d[i].column = flip_desc - d[i].column;
#pragma omp parallel for schedule(static) if (asc > kParallelBoxes)
    for (int i = 1; i <= asc; ++i) a[i].column = flip_asc - a[i].column;
}

namespace {

bool collapsed_root(const PaintContext& ctx, int i) { return i == 1 && ctx.state.tree_type % 8 == 7; }

// A device y below another by `below` pixels: at a deep zoom the top may already be saturated
// at the device's edge (Y does), so the sum saturates as well rather than wrap.
std::int32_t device_below(std::int32_t y, std::int64_t below) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{y} + below, INT32_MIN, INT32_MAX));
}

// X(c), X(c + larg) and X(c + 1): a column's left and right edges and text origin.
struct ColumnEdges {
    std::int32_t left = 0, right = 0, text = 0;
};

ColumnEdges edges_of(const PaintContext& ctx, int c) {
    return {ctx.X(c), ctx.X(c + ctx.state.larg), ctx.X(c + 1)};
}

// The edges of the last column asked for: boxes come column by column, so one entry saves
// nearly every division across.
class EdgeMemo {
  public:
    const ColumnEdges& get(const PaintContext& ctx, int c) {
        if (!valid_ || c != c_) {
            edges_ = edges_of(ctx, c);
            c_ = c;
            valid_ = true;
        }
        return edges_;
    }

  private:
    bool valid_ = false;
    int c_ = 0;
    ColumnEdges edges_;
};

BoxGeometry base_geometry(const PaintContext& ctx, const TreeBox& box, int c, bool collapsed, const ColumnEdges& e) {
    BoxGeometry g;
    g.c = c;
    g.collapsed = collapsed;
    if (collapsed) {
        g.L = g.R = g.xt = e.right;
    } else {
        g.L = e.left;
        g.R = e.right;
        g.xt = e.text;
    }
    g.T = ctx.Y(box.position - 5);
    g.B = device_below(g.T, ctx.bh);
    g.B2 = g.B;
    g.yC = ctx.Y(box.position);
    return g;
}

int union_count_of(const model::ChartState& st, int person) {
    return person >= 0 ? std::min<int>(st.persons_copy[person].union_count, model::kMaxUnions) : 0;
}

BoxGeometry descendant_box(const PaintContext& ctx, int i, const ColumnEdges& e) {
    const model::ChartState& st = ctx.state;
    const TreeBox& box = st.desc_boxes[i];
    BoxGeometry g = base_geometry(ctx, box, st.desc_extent - ctx.column_of(false, box), collapsed_root(ctx, i), e);
    if (st.epoux != 0) {
        const int unions = union_count_of(st, box.person);
        const int lh = st.line_height;
        const int den = ctx.band_den();
        const int n = (st.lieu_mariage || st.setmariage) + (st.dated_epoux || st.lieud_epoux) +
                      (st.lieun_epoux || st.daten_epoux);
        if (lh > 2)
            g.B2 = device_below(g.B2, std::int64_t{unions} * (3 * n + 4) * lh / den);
        else if (lh == 2)
            g.B2 = device_below(g.B2, std::int64_t{unions} * lh * 4 / den);
    }
    return g;
}

BoxGeometry ancestor_box(const PaintContext& ctx, int i, const ColumnEdges& e) {
    const model::ChartState& st = ctx.state;
    const TreeBox& box = st.asc_boxes[i];
    BoxGeometry g = base_geometry(ctx, box, ctx.column_of(true, box), collapsed_root(ctx, i), e);
    const int lh = st.line_height;
    const int den = ctx.band_den();
    if (i == 1 && st.epoux != 0 && st.tree_type != 2) {
        const int unions = union_count_of(st, box.person);
        if (lh > 2)
            g.B2 = device_below(g.B2, std::int64_t{unions} * (3 * st.lieu_mariage + 4) * lh / den);
        else if (lh == 2)
            g.B2 = device_below(g.B2, std::int64_t{unions} * lh * 4 / den);
    }
    if (st.setsosa == 2 || st.setma_gene == 2) g.B2 = device_below(g.B2, std::int64_t{4} * lh / den);
    return g;
}

platform::DcObject pen_for(const PaintContext& ctx, int sex) {
    return sex >= 0 && sex <= 2 ? ctx.pens[sex] : ctx.pens[0];
}

// A device rectangle in 64 bits: the update rectangle, or the window around it.
struct Area {
    std::int64_t left, top, right, bottom;
};

Area area_of(const platform::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

bool meets(const Area& u, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    return !(right < u.left || bottom < u.top || left > u.right || top > u.bottom);
}

// Whether a box's links can touch the update rectangle. Every link, label and connector of a
// box stays within the boxes it joins (plus the gaps between generations and the small texts
// beside them), so a box whose whole neighbourhood lies outside the area being painted is
// skipped: the pixels are the same, and off-screen boxes cost only this test. The test runs in
// layout units against the update rectangle mapped back once, with a unit of slack for the
// truncations, so it costs no division per box.
class LinkWindow {
  public:
    explicit LinkWindow(const PaintContext& ctx) : ctx_(ctx) {
        const model::ChartState& st = ctx.state;
        const double across = st.tree_extent + st.larg + 18;
        const double span = st.pos_max - st.pos_min + 10;
        const platform::Rect& u = ctx.update;
        const double pen = 2.0 * std::max(st.largeur_pen, 1) + 2;
        unit_ = ctx.box_units();
        stack_step_ = st.interval + unit_;
        if (!(ctx.W > 0) || !(ctx.H > 0)) return;  // no scale to invert: everything may reach
        // Device pixels to layout units along each axis.
        const double per_x = across / ctx.W;
        const double per_y = span / ctx.H;
        const double margin_x = 30 + pen * per_x + 1;
        const double margin_y = (2.0 * ctx.bh + 2.0 * std::max(st.line_height, 0) + pen) * per_y + 1;
        // Inverse of X(u) = (u + 9) / across × W + left and of Y(q) = (q − pos_min + 5) / span × H + top.
        u_lo_ = (u.left - ctx.client.left) * per_x - 9 - margin_x - st.larg;
        u_hi_ = (u.right - ctx.client.left) * per_x - 9 + margin_x;
        q_lo_ = (u.top - ctx.client.top) * per_y + st.pos_min - 5 - margin_y;
        q_hi_ = (u.bottom - ctx.client.top) * per_y + st.pos_min - 5 + margin_y;
    }

    /// The extent of the boxes a link joins, in layout units.
    struct Extent {
        double c_min = 1e300, c_max = -1e300, q_min = 1e300, q_max = -1e300;
    };
    /// Adds a box at column coordinate c and `position`, with `stacked` boxes below it.
    void add_box(Extent& e, double c, double position, int stacked) const {
        e.c_min = std::min(e.c_min, c);
        e.c_max = std::max(e.c_max, c);
        e.q_min = std::min(e.q_min, position - 5);
        double bottom = position + unit_ + 5;
        if (stacked > 0) bottom += static_cast<double>(stacked + 1) * stack_step_ + 2 * ctx_.num();
        e.q_max = std::max(e.q_max, bottom);
    }
    bool meets(const Extent& e) const {
        return e.c_max >= u_lo_ && e.c_min <= u_hi_ && e.q_max >= q_lo_ && e.q_min <= q_hi_;
    }
    /// Whether boxes whose link points lie at positions lo..hi can meet the update along the columns.
    bool positions_meet(double lo, double hi) const { return hi + unit_ + 5 >= q_lo_ && lo - 5 <= q_hi_; }

    // The same tests in parts, for the search through the index: each holds for a set of boxes
    // whenever add_box and meets would hold for one of them.
    /// Boxes at column coordinates lo..hi may meet the update across the columns.
    bool columns_meet(double lo, double hi) const { return hi >= u_lo_ && lo <= u_hi_; }
    /// A box whose position is `low` (the lowest of its set) may meet the update from above.
    bool low_meets(double low) const { return low - 5 <= q_hi_; }
    /// Boxes at positions up to `high`, with at most `stacked` boxes below one of them, may
    /// meet the update from below. Exact bounds need a stack step that is not negative.
    bool high_meets(double high, int stacked) const {
        double bottom = high + unit_ + 5;
        if (stacked > 0) bottom += std::max(0.0, static_cast<double>(stacked + 1) * stack_step_ + 2 * ctx_.num());
        return bottom >= q_lo_;
    }
    bool searchable() const { return stack_step_ >= 0; }

  private:
    const PaintContext& ctx_;
    double u_lo_ = -1e300, u_hi_ = 1e300, q_lo_ = -1e300, q_hi_ = 1e300;
    int unit_ = 10;
    int stack_step_ = 10;
};

bool descendant_links_reach(const PaintContext& ctx, const LinkWindow& w, const TreeBox& box, const BoxGeometry& g) {
    const model::ChartState& st = ctx.state;
    LinkWindow::Extent e;
    w.add_box(e, g.c, box.position, 0);
    if (w.meets(e)) return true;
    // Most boxes of a large chart are far from the window: their children's positions (one
    // read each) settle it before any column is looked at.
    const TreeBox* boxes = st.desc_boxes;
    const int count = st.desc_count;
    double lo = box.position, hi = box.position;
    for (int n = 0; n < model::kMaxChildren && box.child[n] > 0 && box.child[n] <= count; ++n) {
        const double p = boxes[box.child[n]].position;
        lo = std::min(lo, p);
        hi = std::max(hi, p);
    }
    if (box.mother > 0 && box.mother <= count) {
        lo = std::min(lo, boxes[box.mother].position);
        hi = std::max(hi, boxes[box.mother].position);
    }
    if (!w.positions_meet(lo, hi)) return false;
    for (int n = 0; n < model::kMaxChildren && box.child[n] > 0 && box.child[n] <= count; ++n) {
        const TreeBox& child = boxes[box.child[n]];
        w.add_box(e, st.desc_extent - ctx.column_of(false, child), child.position, 0);
    }
    if (box.mother > 0 && box.mother <= count) {
        const TreeBox& m = boxes[box.mother];
        w.add_box(e, st.desc_extent - ctx.column_of(false, m), m.position, 0);
    }
    return w.meets(e);
}

bool ancestor_links_reach(const PaintContext& ctx, const LinkWindow& w, const TreeBox& box) {
    const model::ChartState& st = ctx.state;
    LinkWindow::Extent e;
    w.add_box(e, ctx.column_of(true, box), box.position, stacked_below(st, box));
    for (const std::int64_t link : {box.father, static_cast<std::int64_t>(box.mother)}) {
        const std::int64_t k = std::llabs(link);
        if (k < 1 || k > st.asc_count) continue;
        const TreeBox& p = st.asc_boxes[k];
        w.add_box(e, ctx.column_of(true, p), p.position, stacked_below(st, p));
    }
    return w.meets(e);
}

void store_rect(TreeBox& box, const BoxGeometry& g) {
    box.left = g.L;
    box.right = std::int64_t{g.R} + 1;
    box.top = g.T;
    box.bottom = g.B;
}

// The rectangles the last screen paint stored go: another zoom or scroll position would leave
// them where the boxes no longer are.
void forget_stored_rects(model::ChartState& st) {
    for (const int k : st.stored_rects) {
        TreeBox* box = nullptr;
        if (k > 0 && k <= st.desc_count && st.desc_boxes) box = &st.desc_boxes[k];
        if (k < 0 && -k <= st.asc_count && st.asc_boxes) box = &st.asc_boxes[-k];
        if (box) box->left = box->right = box->top = box->bottom = 0;
    }
    st.stored_rects.clear();
    st.mouse_rects.clear();
}

// Lists for the mouse a stored rectangle that holds a point (left < x < right, top < y < bottom).
void list_for_mouse(model::ChartState& st, const TreeBox& box, int k) {
    if (box.right - box.left >= 2 && box.bottom - box.top >= 2)
        st.mouse_rects.push_back({box.left, box.top, box.right, box.bottom, k});
}

// The visibility bottom of ancestor box i: the fill's, or that of the uncle and aunt stack below.
std::int64_t ancestor_visible_bottom(const PaintContext& ctx, int i, const BoxGeometry& g) {
    const model::ChartState& st = ctx.state;
    const TreeBox& box = st.asc_boxes[i];
    if (i > 1 && box.father > 0 && (st.tree_type & 8) && box.father <= st.asc_count) {
        const int n = st.persons_copy[st.asc_boxes[box.father].person].child_count;
        return ctx.Y(box.position - 5 + n * ctx.box_units() + (n - 1) * st.interval + 2 * ctx.num());
    }
    return g.B2;
}

// The window the mouse points into: the update rectangle and the pixel around it (the screen
// paints the client area one pixel in from each edge).
Area mouse_area(const PaintContext& ctx) {
    const Area u = area_of(ctx.update);
    return {u.left - 1, u.top - 1, u.right + 1, u.bottom + 1};
}

// What the paint does with box i of a list, each test made on the box alone.
std::uint8_t judge(const PaintContext& ctx, const LinkWindow& w, bool ancestors, int i, BoxGeometry& g, EdgeMemo& memo) {
    const model::ChartState& st = ctx.state;
    std::uint8_t work = WORK_NONE;
    std::int64_t bottom = 0;
    if (ancestors) {
        const TreeBox& box = st.asc_boxes[i];
        g = ancestor_box(ctx, i, memo.get(ctx, ctx.column_of(true, box)));
        bottom = ancestor_visible_bottom(ctx, i, g);
        if (ancestor_links_reach(ctx, w, box)) work |= WORK_LINKS;
    } else {
        const TreeBox& box = st.desc_boxes[i];
        if (box.hidden != 0) return WORK_NONE;
        g = descendant_box(ctx, i, memo.get(ctx, st.desc_extent - ctx.column_of(false, box)));
        bottom = g.B2;
        if (descendant_links_reach(ctx, w, box, g)) work |= WORK_LINKS;
    }
    if (meets(area_of(ctx.update), g.L, g.T, g.R, bottom)) work |= WORK_PAINT;
    if (ctx.store_rects && meets(mouse_area(ctx), g.L, g.T, std::int64_t{g.R} + 1, std::max<std::int64_t>(g.B, bottom)))
        work |= WORK_RECT;
    return work;
}

// The column a box laid out in column `raw` stands in during this paint: mirrored while the
// time axis is (as mirror_columns does it).
std::int32_t current_column(const PaintContext& ctx, bool ancestors, std::int32_t raw) {
    return ctx.s != 0 ? raw : ctx.column_flip(ancestors) - raw;
}

// The placement's column coordinate c of a column.
int col_c(const PaintContext& ctx, bool ancestors, std::int32_t column) {
    return ancestors ? column : ctx.state.desc_extent - column;
}

// The boxes of one column of the index that may meet `a`: a range of the column's position order.
// Each bound below holds for every box of the column and grows with the position, as Y does.
void boxes_meeting(const PaintContext& ctx, const IndexedList& list, const IndexedColumn& col, bool ancestors,
                   const Area& a, std::vector<int>& out) {
    const model::ChartState& st = ctx.state;
    const ColumnEdges e = edges_of(ctx, col_c(ctx, ancestors, current_column(ctx, ancestors, col.column)));
    if (std::int64_t{e.right} + 1 < a.left || e.left > a.right) return;
    // Below the person part: the union lines (descendants) or the number band (ancestors), at
    // most, and the uncle and aunt stack.
    std::int64_t below = 0;
    const int lh = st.line_height;
    const int den = ctx.band_den();
    if (!ancestors && st.epoux != 0) {
        const int n = (st.lieu_mariage || st.setmariage) + (st.dated_epoux || st.lieud_epoux) +
                      (st.lieun_epoux || st.daten_epoux);
        if (lh > 2)
            below = std::int64_t{model::kMaxUnions} * (3 * n + 4) * lh / den;
        else if (lh == 2)
            below = std::int64_t{model::kMaxUnions} * lh * 4 / den;
    }
    if (ancestors && (st.setsosa == 2 || st.setma_gene == 2)) below = 4 * lh / den;
    const int units = ctx.box_units();
    const int n = col.stack_max;
    auto lowest = [&](double p) {
        std::int64_t b = std::int64_t{ctx.Y(p - 5)} + ctx.bh + below;
        if (col.stack_boxes) b = std::max<std::int64_t>(b, ctx.Y(p - 5 + n * units + (n - 1) * st.interval + 2 * ctx.num()));
        return b;
    };
    const double* pos = list.position.data();
    // First box whose lowest point reaches a.top, first box whose top passes a.bottom.
    const double* first = std::partition_point(pos + col.first, pos + col.last, [&](double p) { return lowest(p) < a.top; });
    const double* last = std::partition_point(first, pos + col.last, [&](double p) { return ctx.Y(p - 5) <= a.bottom; });
    for (const double* p = first; p != last; ++p) out.push_back(list.order[static_cast<std::size_t>(p - pos)]);
}

}  // namespace

std::uint8_t box_work(const PaintContext& ctx, bool ancestors, int i) {
    const LinkWindow w(ctx);
    EdgeMemo memo;
    BoxGeometry g;
    return judge(ctx, w, ancestors, i, g, memo);
}

std::vector<BoxVisit> boxes_to_visit(const PaintContext& ctx, bool ancestors) {
    const model::ChartState& st = ctx.state;
    const int count = ancestors ? st.asc_count : st.desc_count;
    const LinkWindow w(ctx);
    std::vector<int> found;
    const BoxIndex* index = ctx.index;
    const IndexedList* list = index ? (ancestors ? &index->asc : &index->desc) : nullptr;
    // The bounds of the search hold for a scale that keeps its order and stacks that grow
    // downwards; any other chart is looked at box by box.
    const double span = st.pos_max - st.pos_min + 10;
    const bool searchable = list && span > 0 && ctx.H >= 0 && st.interval >= 0 && w.searchable();
    if (!searchable) {
        for (int i = 1; i <= count; ++i) found.push_back(i);
    } else {
        found = list->always;
        const Area a = mouse_area(ctx);
        for (const IndexedColumn& col : list->columns) {
            boxes_meeting(ctx, *list, col, ancestors, a, found);
            const double c0 = col_c(ctx, ancestors, current_column(ctx, ancestors, col.reach_lo));
            const double c1 = col_c(ctx, ancestors, current_column(ctx, ancestors, col.reach_hi));
            if (!w.columns_meet(std::min(c0, c1), std::max(c0, c1))) continue;
            BoxIndex::links_reaching(
                *list, col, [&](double low) { return w.low_meets(low); },
                [&](double high, std::int32_t stacked) { return w.high_meets(high, stacked); },
                [&](int k) { found.push_back(list->links[static_cast<std::size_t>(k)].box); });
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
    }
    std::vector<BoxVisit> visits;
    EdgeMemo memo;
    for (const int i : found) {
        BoxVisit v{i, WORK_NONE, {}};
        v.work = judge(ctx, w, ancestors, i, v.g, memo);
        if (v.work != WORK_NONE) visits.push_back(v);
    }
    return visits;
}

namespace {

void placeholder_line(PaintContext& ctx, const BoxGeometry& g) {
    ctx.dc.move_to(g.L, g.yC);
    ctx.dc.line_to(g.R, g.yC);
}

void paint_descendant(PaintContext& ctx, int i, const BoxGeometry& g) {
    model::ChartState& st = ctx.state;
    TreeBox& box = st.desc_boxes[i];
    if (box.empty == model::BOX_NOT_DRAWN || (box.person == 0 && box.empty == model::BOX_ORDINARY)) {
        if (i > 1) placeholder_line(ctx, g);
        return;
    }
    const bool empty = box.empty == model::BOX_EMPTY;
    const int sex = st.persons_copy[box.person].sex;
    // The box painter must not show the sort key as a number.
    const model::Int128 saved = box.number;
    box.number = model::Int128(0);
    affinom(ctx, g.L, g.T, g.R - g.L, ctx.bh, g.xt - g.L, ctx.dc, empty ? ctx.pens[0] : pen_for(ctx, sex),
            ctx.box_brush, g.B2 - g.T, ctx.bpp, ctx.W, g.c, ctx.client, empty ? 0 : box.person, ctx.flag_dc,
            model::Int128(0), empty ? 0 : union_count_of(st, box.person), AFFINOM_DESCENDANT, i, g.yC - g.T);
    box.number = saved;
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

void paint_ancestor(PaintContext& ctx, int i, const BoxGeometry& g) {
    model::ChartState& st = ctx.state;
    const TreeBox& box = st.asc_boxes[i];
    const bool empty = box.empty == model::BOX_EMPTY;
    if (box.empty == model::BOX_NOT_DRAWN || (box.person <= 0 && !empty)) {
        if (i > 1) placeholder_line(ctx, g);
        return;
    }
    if (i == 1 && st.desc_count != 0) return;  // the root was painted as descendant box 1
    // An empty box shows the blank record 0.
    const int record = empty ? 0 : box.person;
    affinom(ctx, g.L, g.T, g.R - g.L, ctx.bh, g.xt - g.L, ctx.dc, pen_for(ctx, st.persons_copy[record].sex),
            ctx.box_brush, g.B2 - g.T, ctx.bpp, ctx.W, g.c, ctx.client, record, ctx.flag_dc, box.sosa, 0,
            AFFINOM_ANCESTOR, i, g.yC - g.T);
    if (st.tree_type & 8) paint_uncles_and_aunts(ctx, i, g);
}

}  // namespace

BoxGeometry descendant_geometry(const PaintContext& ctx, int i) {
    const TreeBox& box = ctx.state.desc_boxes[i];
    return descendant_box(ctx, i, edges_of(ctx, ctx.state.desc_extent - ctx.column_of(false, box)));
}

BoxGeometry ancestor_geometry(const PaintContext& ctx, int i) {
    return ancestor_box(ctx, i, edges_of(ctx, ctx.column_of(true, ctx.state.asc_boxes[i])));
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
    model::ChartState& st = ctx.state;
    std::shared_ptr<const BoxIndex> own;
    if (ctx.index == nullptr) {  // made from the columns as laid out
        const bool unmirror = ctx.s == 0 && !ctx.mirror_on_read;
        if (unmirror) mirror_columns(st);
        own = make_box_index(st);
        if (unmirror) mirror_columns(st);
        ctx.index = own.get();
    }
    const std::vector<BoxVisit> desc = boxes_to_visit(ctx, false);
    const std::vector<BoxVisit> asc = boxes_to_visit(ctx, true);
    if (ctx.store_rects) {
        forget_stored_rects(st);
        for (const BoxVisit& v : desc)
            if (v.work & WORK_RECT) {
                store_rect(st.desc_boxes[v.box], v.g);
                st.stored_rects.push_back(v.box);
                list_for_mouse(st, st.desc_boxes[v.box], v.box);
            }
        for (const BoxVisit& v : asc)
            if (v.work & WORK_RECT) {
                store_rect(st.asc_boxes[v.box], v.g);
                st.stored_rects.push_back(-v.box);
                list_for_mouse(st, st.asc_boxes[v.box], -v.box);
            }
        // After a layout only what the screen paints store holds a rectangle.
        if (st.rects_forgotten_serial == st.layout_serial) st.rects_listed_serial = st.layout_serial;
    }
    for (const BoxVisit& v : desc) {
        if (v.work & WORK_PAINT) paint_descendant(ctx, v.box, v.g);
        if (v.work & WORK_LINKS) descendant_links(ctx, v.box, v.g);
    }
    for (const BoxVisit& v : asc) {
        if (v.work & WORK_PAINT) paint_ancestor(ctx, v.box, v.g);
        if (v.work & WORK_LINKS) {
            marriage_label(ctx, v.box, v.g);
            ancestor_links(ctx, v.box, v.g);
        }
    }
    if (own) ctx.index = nullptr;
}

}  // namespace quorvel::render
