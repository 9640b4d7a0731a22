// The links of ancestor boxes: to the father and mother (curves, elbows or pipes with their
// junction block), to the uncle and aunt boxes below the box, and the crossing test that draws
// links passing under the links of the boxes above in the implex pen.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>

#include "render/link_geometry.h"
#include "render/link_plan_builder.h"

namespace quorvel::render {

using platform::Point;

// Negative links are followed by their absolute value, and a missing father or mother stands in
// for the other, so a single known parent gives both links the same box. Returns true only if both
// resulting indices lie in 1..count.
bool link_parents(const model::TreeBox& box, int count, std::int64_t& father, std::int64_t& mother) {
    if (box.father == 0 && box.mother == 0) return false;
    father = box.father < 0 ? -box.father : box.father;
    mother = box.mother < 0 ? -static_cast<std::int64_t>(box.mother) : box.mother;
    if (box.father == 0) father = mother;
    if (box.mother == 0) mother = father;
    return father >= 1 && father <= count && mother >= 1 && mother <= count;
}

std::vector<std::uint8_t> crossing_flags(const model::TreeBox* boxes, int count) {
    // Index 0 is unused so flags are read by box number; a negative count still gives one entry.
    std::vector<std::uint8_t> flags(static_cast<std::size_t>(std::max(count, 0)) + 1, 0);
    // A link of box i is flagged by the nearest box j above it in its column (j >= 3, no other
    // column between) whose lowest parent lies lower than that link's parent; the bits are those
    // of that box j. The lowest parents of the boxes above, from the top of the column down,
    // that no nearer box hides (one lower or as low is nearer): strictly decreasing, so the
    // nearest that passes a height is found by a binary search. NaN positions never pass, as
    // no comparison with them holds.
    std::vector<double> above;
    for (int i = 1; i <= count; ++i) {
        const model::TreeBox& box = boxes[i];
        // A box in a different column from the one before starts afresh, so nothing above it
        // carries over.
        if (i > 1 && box.column != boxes[i - 1].column) above.clear();
        std::int64_t f = 0, m = 0;
        if (!above.empty() && link_parents(box, count, f, m)) {
            const double pf = boxes[f].position;
            const double pm = boxes[m].position;
            // The box above must lie lower than either parent: than the higher of the two.
            const double t = std::isnan(pf) ? pm : std::isnan(pm) ? pf : std::min(pf, pm);
            // Example: above = {50, 30, 20} and t = 25: the partition point is at 20, so the
            // nearest passing box has low 30; with pf = 25 and pm = 40 only bit 1, the father
            // link, is set.
            const auto passed = std::partition_point(above.begin(), above.end(), [t](double low) { return low > t; });
            if (passed != above.begin()) {
                const double low = *std::prev(passed);
                flags[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((low > pf ? 1 : 0) | (low > pm ? 2 : 0));
            }
        }
        // Boxes 1 and 2 never flag links below them.
        if (i >= 3) {
            double low = -std::numeric_limits<double>::infinity();
            // low becomes the lowest position among the box's non-zero, in-range parent links;
            // with none it stays at minus infinity.
            for (const std::int64_t link : {box.father, static_cast<std::int64_t>(box.mother)}) {
                const std::int64_t k = link < 0 ? -link : link;
                if (link != 0 && k <= count && boxes[k].position > low) low = boxes[k].position;
            }
            while (!above.empty() && above.back() <= low) above.pop_back();
            above.push_back(low);
        }
    }
    return flags;
}

namespace {

// The quantities shared by every link style of one ancestor box.
struct Ancestor {
    const LinkScale& sc;
    const LinkChart& chart;
    int i;
    const BoxGeometry& g;
    const model::TreeBox& box;
    std::span<const std::int32_t> uncles;  // link points of the uncle and aunt boxes drawn
    int crossing;                          // crossing flags of the box
    detail::PlanBuilder out;

    std::int64_t fb = 0, mb = 0;  // parents' boxes, each standing in for a missing other
    // Parent columns, after mirroring, and parent positions.
    double cF = 0, pF = 0, cM = 0, pM = 0;
    // Device coordinates: xL and xR the junction (equal unless curves), xs where the child's stub
    // starts, yF and yM the parents' link heights, EF and EM the x of the parent boxes' edges
    // where the links end.
    std::int32_t xL = 0, xR = 0, xs = 0, yF = 0, yM = 0, EF = 0, EM = 0;

    bool setup(LinkStyle style);
    void uncle_curves();
    void curves_or_elbows(bool curves);
    void pipes();
    void pipe_uncles(std::int32_t Ec, std::int32_t su, std::int32_t u, std::int32_t q, std::int32_t h);
};

bool Ancestor::setup(LinkStyle style) {
    // When link_parents rejects the box, it draws no parent links.
    if (!link_parents(box, chart.count, fb, mb)) return false;
    const model::TreeBox& f = chart.boxes[fb];
    const model::TreeBox& m = chart.boxes[mb];
    cF = chart.column(f);
    pF = f.position;
    cM = chart.column(m);
    pM = m.position;
    const double cmin = std::min(cF, cM);
    const double c = g.c, larg = sc.larg;
    const int s = sc.s;
    // Curves spread the junction a units either way, +2 when s == 1 and -2 otherwise; other styles
    // use one junction x.
    const double a = style == LinkStyle::curves ? 2.0 * (2 * s - 1) : 0.0;
    if (i == 1 && chart.tree_type % 8 == 7) {  // the collapsed root
        // The junction lies half-way between the smaller parent column and the box's column; xs
        // lies 20 units before it (10 with curves), after it when mirrored.
        const double mid = (cmin + c) / 2;
        const double k = style == LinkStyle::curves ? 1 : 0;
        xL = sc.x(mid + (1 - s) * larg - a);
        xR = sc.x(mid + (1 - s) * larg + a);
        xs = s == 1 ? sc.x(mid + 10 * k - 20) : sc.x(mid + larg - 10 * k + 20);
    } else {
        // Otherwise the junction is half-way between the box's right edge c + larg and the smaller
        // parent column, and the stub starts at the box's right edge (left when mirrored).
        const double gap = (cmin + c + larg) / 2;
        xL = sc.x(gap - a);
        xR = sc.x(gap + a);
        xs = s == 1 ? g.R : g.L;
    }
    yF = sc.y(pF);
    yM = sc.y(pM);
    // (1 - s) * larg moves each end to the parent box's right edge when mirrored; normally it is
    // the column itself, the left edge.
    EF = sc.x(cF + (1 - s) * larg);
    EM = sc.x(cM + (1 - s) * larg);
    // Uncle and aunt links are kept only for a non-root box with a person when tree_type has bit
    // 8.
    if (!(i > 1 && box.person > 0 && (chart.tree_type & 8))) uncles = {};
    return true;
}

void Ancestor::uncle_curves() {
    // Each uncle or aunt link curves from the junction at the child's height to the box's right
    // edge (left when mirrored) at that link's height.
    const std::int32_t xb = sc.x(g.c + sc.s * sc.larg);
    for (const std::int32_t ys : uncles) out.bezier({xL, g.yC}, {xb, g.yC}, {xL, ys}, {xb, ys});
}

void Ancestor::curves_or_elbows(bool curves) {
    const std::int32_t yC = g.yC;
    uncle_curves();
    const int flags = crossing;
    if (curves) {
        auto father = [&] { out.bezier({xL, yC}, {xR, yC}, {xL, yF}, {xR, yF}); };
        auto mother = [&] { out.bezier({xL, yC}, {xR, yC}, {xL, yM}, {xR, yM}); };
        // No crossing: both links in the current pen.
        if (flags == 0) {
            father();
            mother();
        } else {
            // Flagged links are drawn in the implex pen first; previous_pen then restores the pen
            // for the unflagged ones.
            out.step(LinkOpKind::implex_pen);
            if (flags & 1) father();
            if (flags & 2) mother();
            out.step(LinkOpKind::previous_pen);
            if (!(flags & 1)) father();
            if (!(flags & 2)) mother();
        }
        // Crossed curves are also numbered when lines are taller than 2 and setdece is 0: the
        // number goes beside the box and at both parent ends, then reselect_pen follows.
        if (flags > 0 && chart.line_height > 2 && chart.setdece == 0) {
            // The number is the mother's box, or the father's when the mother link is zero.
            const int value = static_cast<int>(box.mother != 0 ? mb : fb);
            const std::int32_t ty = g.T + chart.line_height;
            if (sc.s == 1) {
                out.label(value, platform::TA_LEFT | platform::TA_TOP, {g.R + 1, ty});
                out.label(value, platform::TA_RIGHT | platform::TA_TOP, {sc.x(cF) - 1, yF});
                out.label(value, platform::TA_RIGHT | platform::TA_TOP, {sc.x(cF) - 1, yM});
            } else {
                const std::int32_t x = sc.x(cM + sc.larg) + 1;
                out.label(value, platform::TA_RIGHT | platform::TA_TOP, {g.L, ty});
                out.label(value, platform::TA_LEFT | platform::TA_TOP, {x, yF});
                out.label(value, platform::TA_LEFT | platform::TA_TOP, {x, yM});
            }
            out.step(LinkOpKind::reselect_pen);
        }
    } else {
        // Elbows draw the whole father-and-mother leg in the implex pen if either link is flagged.
        if (flags > 0) out.step(LinkOpKind::implex_pen);
        out.line({{xR, yF}, {xL, yC}});
        // The mother's leg is added only when her position differs from the father's, continuing
        // the polyline from the junction.
        if (pM != pF) out.extend({{xR, yM}});
        if (flags > 0) out.step(LinkOpKind::previous_pen);
    }
    // The child's stub and the two horizontal ends at the parents are always in the current pen.
    out.line({{xs, yC}, {xL, yC}});
    out.line({{EF, yF}, {xR, yF}});
    out.line({{EM, yM}, {xR, yM}});
}

void Ancestor::pipe_uncles(std::int32_t Ec, std::int32_t su, std::int32_t u, std::int32_t q, std::int32_t h) {
    const bool normal = sc.s == 1;
    // A pipe of one pixel per unit or less is drawn as single lines; wider ones as two walls with
    // caps.
    const bool single = std::abs(su) <= 1;
    // Each uncle's pipe joins the height of the one before, starting from the child's.
    std::int32_t yp = g.yC;
    for (const std::int32_t ys : uncles) {
        // A short frame beside the box marks each uncle's height.
        if (normal)
            out.frame(g.R, ys - q, g.R + 2 * u + 1, ys + q);
        else
            out.frame(g.L + 1 - 2 * u, ys - q, g.L + 1, ys + q);
        if (single) {
            // Single form: one line from the tube out to 4 su, then back to the previous height.
            out.line({{Ec + 2 * su + 1, ys}, {Ec + 4 * su, ys}, {Ec + 4 * su, yp}});
        } else {
            // Wider form: the two walls at ys ± h into the tube, and the tube's walls between 3 su
            // and 5 su from Ec running back to the previous height.
            out.line({{Ec + 2 * su + 1, ys - h}, {Ec + 3 * su, ys - h}});
            out.line({{Ec + 2 * su + 1, ys + h}, {Ec + 3 * su, ys + h}});
            out.line({{Ec + 3 * su, ys + q}, {Ec + 3 * su, ys - q}, {Ec + 4 * su, ys - q}, {Ec + 4 * su, yp + q},
                      {Ec + 3 * su, yp + q}});
            out.line({{Ec + 5 * su, ys + q}, {Ec + 5 * su, yp + q}});
        }
        yp = ys;
    }
    // After the last uncle the tube is closed and capped at the child's height.
    if (!uncles.empty() && !single) {
        const std::int32_t yC = g.yC;
        out.line({{Ec + 3 * su, yp + q}, {Ec + 5 * su, yp + q}});
        out.line({{Ec + 3 * su, yC + q}, {Ec + 3 * su, yC - q}, {Ec + 6 * su, yC - q}, {Ec + 6 * su, yC + q},
                  {Ec + 5 * su, yC + q}});
    }
}

void Ancestor::pipes() {
    const bool normal = sc.s == 1;
    // q is half a pipe's width and h half of that: bh 40 gives q = 5, h = 2.
    const std::int32_t q = sc.bh / 8, h = q / 2;
    // u is the device width of one layout unit, the ratio LinkScale::x uses: width 1380 over 100 +
    // 20 + 18 = 138 units gives u = 10.
    const std::int32_t u = static_cast<std::int32_t>(sc.width / (sc.tree_extent + sc.larg + 18));
    // su is u signed by direction: +u when s == 1, -u when s is 0.
    const std::int32_t su = u * (2 * sc.s - 1);
    const bool single = std::abs(su) <= 1;
    const std::int32_t Ec = sc.x(g.c + sc.s * sc.larg);
    const std::int32_t xb = xL;
    const std::int32_t yC = g.yC, L = g.L, R = g.R;

    pipe_uncles(Ec, su, u, q, h);
    // The double pipe to the father leaves a gap for the uncle tube only when that tube is drawn.
    const bool uncle_gap = (chart.tree_type & 8) && !uncles.empty();

    // The stub frame is skipped for the root when tree_type has bit 4; the root's frame is half as
    // wide as other boxes'.
    if (!(i == 1 && (chart.tree_type & 4))) {
        const std::int32_t w = i == 1 ? u : 2 * u;
        if (normal)
            out.frame(R, yC - q, R + w + 1, yC + q);
        else
            out.frame(L - w + 1, yC - q, L + 1, yC + q);
    }
    if (normal)
        out.frame(EF - 2 * u + 1, yF - q, EF + 1, yF + q);
    else
        out.frame(EF, yF - q, EF + 2 * u + 1, yF + q);

    // Both parents at one height: one pipe to the father's frame ends the drawing, with no mother
    // frame or junction block.
    if (pF == pM) {
        if (single) {
            out.line({{Ec + 2 * su, yC}, {EF - 2 * su, yF}});
        } else if (uncle_gap) {  // a gap lets the uncle and aunt tube pass
            out.line({{Ec + 2 * su, yC - h}, {Ec + 3 * su, yF - h}});
            out.line({{Ec + 6 * su, yC - h}, {EF - 2 * su, yF - h}});
            out.line({{Ec + 2 * su, yC + h}, {Ec + 3 * su, yF + h}});
            out.line({{Ec + 6 * su, yC + h}, {EF - 2 * su, yF + h}});
        } else {
            out.line({{Ec + 2 * su, yC - h}, {EF - 2 * su, yF - h}});
            out.line({{Ec + 2 * su, yC + h}, {EF - 2 * su, yF + h}});
        }
        return;
    }

    if (normal)
        out.frame(EM - 2 * u + 1, yM - q, EM + 1, yM + q);
    else
        out.frame(EM, yM - q, EM + 2 * u + 1, yM + q);

    // The junction block's shape depends on where the child's height lies against the parents':
    // between them, level with one, or above the father.
    const bool between = yF < yC && yC < yM;
    if (between) {
        out.line({{xb - 3 * su, yC + q}, {xb - su, yC + q}, {xb - su, yC + 3 * q}, {xb + su, yC + 3 * q},
                  {xb + su, yC - 3 * q}, {xb - su, yC - 3 * q}, {xb - su, yC - q}, {xb - 3 * su, yC - q},
                  {xb - 3 * su, yC + q}});
    } else if (yC == yF) {
        out.line({{xb - 3 * su, yC + q}, {xb - su, yC + q}, {xb - su, yC + 3 * q}, {xb + su, yC + 3 * q},
                  {xb + su, yC + q}, {xb + 3 * su, yC + q}, {xb + 3 * su, yC - q}, {xb - 3 * su, yC - q},
                  {xb - 3 * su, yC + q}});
    } else if (yC == yM) {
        out.line({{xb - 3 * su, yC + q}, {xb + 3 * su, yC + q}, {xb + 3 * su, yC - q}, {xb + su, yC - q},
                  {xb + su, yC - 3 * q}, {xb - su, yC - 3 * q}, {xb - su, yC - q}, {xb - 3 * su, yC - q},
                  {xb - 3 * su, yC + q}});
    } else if (yC < yF) {
        out.line({{xb - su, yF + 3 * q}, {xb + su, yF + 3 * q}, {xb + su, yF + q}, {xb + 3 * su, yF + q},
                  {xb + 3 * su, yF - q}, {xb + su, yF - q}, {xb + su, yF - 3 * q}, {xb - su, yF - 3 * q},
                  {xb - su, yF + 3 * q}});
    }

    // Single-line pipes: the stub runs to the block's centre when the child is above the father,
    // else to its near side.
    if (single) {
        const std::int32_t start = i == 1 ? xs : Ec + 2 * su;
        out.line({{start, yC}, {yC < yF ? xb : xb - 3 * su, yC}});
        // Between: each parent's line meets the block's top or bottom.
        if (between) {
            out.line({{EF - 2 * su, yF}, {xb, yF}});
            out.line({{EM - 2 * su, yM}, {xb, yM}});
            out.line({{xb, yF}, {xb, yC - 3 * q}});
            out.line({{xb, yM}, {xb, yC + 3 * q}});
        } else if (yC != yM) {
            out.line({{EF - 2 * su, yF}, {xb + 3 * su, yF}});
            out.line({{EM - 2 * su, yM}, {xb + 3 * su, yM}});
            if (yC < yF) out.line({{xb, yF - 3 * q}, {xb, yC}});
            out.line({{xb, yF + 3 * q}, {xb, yM - 3 * q}});
        }
        return;
    }

    // Double-wall pipes: half is the half-spacing of the vertical walls.
    const std::int32_t half = su / 2;
    // The stub's walls pause at the uncle tube only for a non-root box with a positive father
    // link.
    const bool gap = i > 1 && box.father > 0 && uncle_gap;
    std::int32_t start = Ec + 2 * su;
    // The root's stub starts beside xs, one unit further out when its frame was skipped.
    if (i == 1) start = (chart.tree_type & 4) ? xs + 2 * su : xs + su;
    for (const int side : {+1, -1}) {
        const std::int32_t y = yC + side * h;
        if (gap) {
            out.line({{start, y}, {Ec + 3 * su, y}});
            // A one-point line starts a new polyline past the tube; the extend below continues it.
            out.line({{Ec + 6 * su, y}});
        } else {
            out.line({{start, y}});
        }
        // Above the father, each wall turns up at xb ∓ half to the block's top; otherwise it stops
        // at the block's near side.
        if (yC < yF) {
            const std::int32_t x = side > 0 ? xb - half : xb + half;
            out.extend({{x, y}, {x, yF - 3 * q}});
        } else {
            out.extend({{xb - 3 * su, y}});
        }
    }
    // Between the parents, each parent's two walls run in to xb ± half and on to the block's top
    // or bottom.
    if (between) {
        out.line({{EF - 2 * su, yF - h}, {xb - half, yF - h}, {xb - half, yC - 3 * q}});
        out.line({{EM - 2 * su, yM + h}, {xb - half, yM + h}, {xb - half, yC + 3 * q}});
        out.line({{EF - 2 * su, yF + h}, {xb + half, yF + h}, {xb + half, yC - 3 * q}});
        out.line({{EM - 2 * su, yM - h}, {xb + half, yM - h}, {xb + half, yC + 3 * q}});
    }
}

}  // namespace

LinkPlan ancestor_link_plan(const LinkScale& scale, const LinkChart& chart, int i, const BoxGeometry& box,
                            std::span<const std::int32_t> uncle_ys, LinkStyle style) {
    // A null box list or an index outside 1..count gives an empty plan.
    if (chart.boxes == nullptr || i < 1 || i > chart.count) return {};
    int crossing = 0;
    // Flags precomputed in the chart are used when given; otherwise curves and elbows compute the
    // whole list for this one box, and pipes use none.
    if (chart.crossing != nullptr) {
        crossing = chart.crossing[i];
    } else if (style != LinkStyle::pipes) {
        crossing = crossing_flags(chart.boxes, chart.count)[static_cast<std::size_t>(i)];
    }
    Ancestor a{scale, chart, i, box, chart.boxes[i], uncle_ys, crossing, {}};
    // No valid parents: empty plan.
    if (!a.setup(style)) return {};
    if (style == LinkStyle::pipes)
        a.pipes();
    else
        a.curves_or_elbows(style == LinkStyle::curves);
    return std::move(a.out.plan);
}

}  // namespace quorvel::render
