// The drawing scale of the links and the links of descendant boxes: curved braces, elbows on a
// bus half-way between two generations, and pipes with a tube collecting the children.
#include "render/link_geometry.h"

#include "render/link_plan_builder.h"

namespace quorvel::render {

using platform::Point;

// Maps a layout column to device x with a 9-unit margin on each side of tree_extent + larg.
// Example: tree_extent 100, larg 20, width 1380, left 0: u = 0 gives 9 / 138 * 1380 = 90 before
// trunc_device.
std::int32_t LinkScale::x(double u) const {
    return trunc_device((u + 9) / (tree_extent + larg + 18) * width + left);
}

// Maps a position to device y with a 5-unit margin above pos_min and below pos_max. Example:
// pos_min 0, pos_max 90, height 1000, top 0: q = 0 gives 5 / 100 * 1000 = 50.
std::int32_t LinkScale::y(double q) const {
    return trunc_device((q - pos_min + 5) / (pos_max - pos_min + 10) * height + top);
}

// Copies the state and context values the link code reads; the client rectangle's left and top
// become the origin of x and y.
LinkScale link_scale(const PaintContext& ctx) {
    const model::ChartState& st = ctx.state;
    LinkScale s;
    s.tree_extent = st.tree_extent;
    s.larg = st.larg;
    s.width = ctx.W;
    s.height = ctx.H;
    s.pos_min = st.pos_min;
    s.pos_max = st.pos_max;
    s.left = ctx.client.left;
    s.top = ctx.client.top;
    s.s = ctx.s;
    s.bh = ctx.bh;
    return s;
}

// Writes each operation on its own line: its kind, then each point as x,y; a label adds its value
// and right or left from the TA_RIGHT bit, and pen steps carry no points.
std::string to_string(const LinkPlan& plan) {
    std::string out;
    auto points = [&out](const std::vector<Point>& ps) {
        for (const Point& p : ps) out += ' ' + std::to_string(p.x) + ',' + std::to_string(p.y);
    };
    for (const LinkOp& op : plan) {
        switch (op.kind) {
        case LinkOpKind::line: out += "line"; points(op.points); break;
        case LinkOpKind::bezier: out += "bezier"; points(op.points); break;
        case LinkOpKind::frame: out += "frame"; points(op.points); break;
        case LinkOpKind::implex_pen: out += "implex_pen"; break;
        case LinkOpKind::previous_pen: out += "previous_pen"; break;
        case LinkOpKind::reselect_pen: out += "reselect_pen"; break;
        case LinkOpKind::label:
            out += "label " + std::to_string(op.value) + ((op.align & platform::TA_RIGHT) ? " right" : " left");
            points(op.points);
            break;
        }
        out += '\n';
    }
    return out;
}

namespace {

// A child entry names a box when positive; the list ends at the first entry that does not (an
// index past the list is taken as its end too).
bool child_entry(const LinkChart& chart, const model::TreeBox& box, int n, int& entry) {
    if (n >= model::kMaxChildren) return false;
    entry = box.child[n];
    return entry > 0 && entry <= chart.count;
}

// The mother link counts only when it names a box in 1..count.
bool second_parent(const LinkChart& chart, const model::TreeBox& box) {
    return box.mother > 0 && box.mother <= chart.count;
}

struct Descendant {
    const LinkScale& sc;
    const LinkChart& chart;
    int i;
    const BoxGeometry& g;
    const model::TreeBox& box;
    detail::PlanBuilder out;

    double larg() const { return sc.larg; }
    // Descendant columns are counted back from desc_extent, after the chart's own mirroring.
    double column_of(int k) const { return static_cast<double>(chart.desc_extent) - chart.column(chart.boxes[k]); }
    std::int32_t link_y(int k) const { return sc.y(chart.boxes[k].position); }
    bool visible(int k) const { return chart.boxes[k].hidden == 0; }

    void curves();
    void elbows();
    void pipes();
};

void Descendant::curves() {
    const double c = g.c;
    const bool normal = sc.s == 1;
    int entry = 0;
    // The child list is walked up to the first entry that ends it; hidden children are skipped
    // without ending it.
    for (int n = 0; child_entry(chart, box, n, entry); ++n) {
        if (!visible(entry)) continue;
        const double cc = column_of(entry);
        const std::int32_t y0 = g.yC, y1 = link_y(entry);
        // x0 lies 5 units outside the box's left edge and x1 5 units past the child's right edge
        // (sides swap when mirrored); the control points keep both curve ends horizontal.
        const std::int32_t x0 = normal ? sc.x(c - 5) : sc.x(c + larg() + 5);
        const std::int32_t x1 = normal ? sc.x(cc + larg() + 5) : sc.x(cc - 5);
        out.bezier({x0, y0}, {x1, y0}, {x0, y1}, {x1, y1});
        // Short straight pieces join the box's edge and the child's edge to the curve's ends.
        out.line({{normal ? sc.x(c) : sc.x(c + larg()), y0}, {x0, y0}});
        out.line({{normal ? sc.x(cc + larg()) : sc.x(cc), y1}, {x1, y1}});
    }
    // A visible second parent is linked from the box's other side in the implex pen, and numbered
    // at both ends when lines are taller than 2 and setdece is 0.
    if (!second_parent(chart, box) || !visible(box.mother)) return;
    const double cm = column_of(box.mother);
    const std::int32_t ym = link_y(box.mother), yC = g.yC;
    const std::int32_t xd = normal ? sc.x(c + larg() + 5) : sc.x(c - 5);
    const std::int32_t xm = normal ? sc.x(cm - 5) : sc.x(cm + larg() + 5);
    out.step(LinkOpKind::implex_pen);
    out.bezier({xd, yC}, {xm, yC}, {xd, ym}, {xm, ym});
    out.line({{normal ? sc.x(c + larg()) : sc.x(c), yC}, {xd, yC}});
    out.line({{normal ? sc.x(cm) : sc.x(cm + larg()), ym}, {xm, ym}});
    out.step(LinkOpKind::previous_pen);
    if (chart.line_height > 2 && chart.setdece == 0) {
        const std::int32_t ty = g.T + chart.line_height;
        if (normal)
            out.label(box.mother, platform::TA_LEFT | platform::TA_TOP, {g.R + 1, ty});
        else
            out.label(box.mother, platform::TA_RIGHT | platform::TA_TOP, {g.L, ty});
        out.label(box.mother, platform::TA_LEFT | platform::TA_TOP,
                  {normal ? xm + 1 : sc.x(cm + larg()) + 1, ym});
    }
}

void Descendant::elbows() {
    const double c = g.c;
    const bool normal = sc.s == 1;
    // The bus runs 10 units beside the box, on its left when s == 1.
    const std::int32_t xa = normal ? sc.x(c - 10) : sc.x(c + larg() + 10);
    const std::int32_t e = normal ? g.L : g.R;
    const std::int32_t yC = g.yC;
    int entry = 0;
    bool any = false;
    // First pass: only whether any child is visible, since the stub goes out before the children's
    // lines.
    for (int n = 0; child_entry(chart, box, n, entry); ++n) {
        if (visible(entry)) {
            any = true;
            break;
        }
    }
    // The root of a chart whose root is someone else's child leaves no stub.
    if (any && (i != 1 || chart.tree_type == 1 || chart.tree_type == 3)) out.line({{e, yC}, {xa, yC}});
    bool drawn = false;
    std::int32_t first = 0, last = 0;
    for (int n = 0; child_entry(chart, box, n, entry); ++n) {
        if (!visible(entry)) continue;
        const double cc = column_of(entry);
        const std::int32_t yc = link_y(entry);
        // Each child's line runs from its edge to the bus, then along the bus to the box's height
        // when that differs.
        out.line({{normal ? sc.x(cc + larg()) : sc.x(cc), yc}, {xa, yc}});
        if (yc != yC) out.extend({{xa, yC}});
        // first and last follow list order, so the bus spans the first and last visible children's
        // heights.
        if (!drawn) first = yc;
        last = yc;
        drawn = true;
    }
    if (drawn) out.line({{xa, first}, {xa, last}});
    // A visible second parent gets one straight line from the box's other edge to hers.
    if (second_parent(chart, box) && visible(box.mother)) {
        const double cm = column_of(box.mother);
        out.line({{normal ? sc.x(c + larg()) : sc.x(c), yC},
                  {normal ? sc.x(cm) : sc.x(cm + larg()), link_y(box.mother)}});
    }
}

void Descendant::pipes() {
    const double c = g.c;
    const bool normal = sc.s == 1;
    const int sign = 2 * sc.s - 1;
    const std::int32_t q = sc.bh / 8, h = q / 2;
    // t is a thirtieth of a box's device width, signed by direction: a 300-pixel box gives t = 10,
    // or -10 when s is 0.
    const std::int32_t t = ((sc.x(c + 2 * larg()) - sc.x(c + larg())) / 30) * sign;
    const std::int32_t E = normal ? g.L : g.R;
    const std::int32_t xp = normal ? sc.x(c - 10) : sc.x(c + larg() + 10);
    const std::int32_t yC = g.yC, L = g.L, R = g.R;

    // The root has no frame on its children's side.
    if (i > 1) {
        if (normal)
            out.frame(E - 2 * t, yC - q, E + 1, yC + q);
        else
            out.frame(R, yC - q, R - 2 * t, yC + q);
    }
    std::vector<std::int32_t> ys;  // link points of the visible children, in list order
    int entry = 0;
    for (int n = 0; child_entry(chart, box, n, entry); ++n)
        if (visible(entry)) ys.push_back(link_y(entry));

    // Two or more visible children: the box's double pipe into a tube at xp, the tube's cap, then
    // a segment per child chaining down the list.
    if (ys.size() >= 2) {
        if (i > 1) {
            out.line({{E - 2 * t, yC - h}, {xp + t, yC - h}});
            out.line({{E - 2 * t, yC + h}, {xp + t, yC + h}});
            out.line({{xp + t / 2, yC - q}, {xp + t, yC - q}, {xp + t, yC + q}, {xp + t / 2, yC + q}});
        } else {
            out.line({{E, yC + h}, {xp + t, yC + h}});
            out.line({{E, yC - h}, {xp + t, yC - h}});
            out.line({{xp + t / 2, yC + q}, {xp + t, yC + q}, {xp + t, yC - q}, {xp + t / 2, yC - q}});
        }
        const std::int32_t y0 = ys.front();
        out.line({{xp - t / 2, y0 + q}, {xp - t, y0 + q}, {xp - t, y0 - q}, {xp + t / 2, y0 - q}, {xp + t / 2, yC - q}});
        std::int32_t yp = y0;
        for (std::size_t k = 1; k < ys.size(); ++k) {
            const std::int32_t yk = ys[k];
            out.line({{xp - t / 2, yp + q}, {xp - t / 2, yk - q}, {xp - t, yk - q}, {xp - t, yk + q}, {xp - t / 2, yk + q}});
            yp = yk;
        }
        // The tube's other wall closes from the last child back to the box's height.
        out.extend({{xp + t / 2, ys.back() + q}, {xp + t / 2, yC + q}});
    } else if (ys.size() == 1) {
        out.line({{E - 2 * t, yC - h}, {xp - t + 1, yC - h}});
        out.line({{E - 2 * t, yC + h}, {xp - t + 1, yC + h}});
    }

    if (i > 1) {  // the box's own pipe toward its parent's tube
        // The box's pipe toward its parent's tube ends near a point 10 units past the box's far
        // edge.
        const std::int32_t xq = normal ? sc.x(c + larg() + 10) : sc.x(c - 10);
        const std::int32_t e = normal ? R + 2 * t : L + 2 * t;
        if (normal)
            out.frame(R, yC - q, R + 2 * t, yC + q);
        else
            out.frame(L + 2 * t, yC - q, L + 1, yC + q);
        out.line({{xq - t, yC - h}, {e - 1, yC - h}});
        out.line({{xq - t, yC + h}, {e - 1, yC + h}});
    }
}

}  // namespace

LinkPlan descendant_link_plan(const LinkScale& scale, const LinkChart& chart, int i, const BoxGeometry& box,
                              LinkStyle style) {
    // Invalid input gives an empty plan; each style builds into the Descendant's plan, which is
    // moved out at the end.
    if (chart.boxes == nullptr || i < 1 || i > chart.count) return {};
    Descendant d{scale, chart, i, box, chart.boxes[i], {}};
    switch (style) {
    case LinkStyle::curves: d.curves(); break;
    case LinkStyle::elbows: d.elbows(); break;
    case LinkStyle::pipes: d.pipes(); break;
    }
    return std::move(d.out.plan);
}

}  // namespace quorvel::render
