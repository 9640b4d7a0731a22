// Exact point lists of the links between boxes, worked out by hand from small fixtures. The
// scales are chosen so that X(u) = (u + 9) × 10 and Y(q) = (q + 5) × 10 (or the same divided by
// ten), which keeps every expected point checkable on paper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link_fixture.h"
#include "model/chart_state.h"
#include "platform/host.h"
#include "platform/recording_dc.h"
#include "render/paint_messages.h"
#include "render/link_geometry.h"

using namespace quorvel;
using namespace quorvel::render;
using quorvel::render::test::box_geometry;

namespace {

struct Fixture {
    std::vector<model::TreeBox> boxes{model::TreeBox{}};  // index 0 unused

    int add(int column, double position, std::int64_t father = 0, std::int32_t mother = 0,
            std::vector<int> children = {}, int hidden = 0) {
        model::TreeBox b{};
        b.column = column;
        b.position = position;
        b.father = father;
        b.mother = mother;
        b.hidden = hidden;
        b.person = static_cast<int>(boxes.size());
        for (std::size_t k = 0; k < children.size(); ++k) b.child[k] = children[k];
        b.child_count = static_cast<std::uint8_t>(children.size());
        boxes.push_back(b);
        return static_cast<int>(boxes.size()) - 1;
    }
    int count() const { return static_cast<int>(boxes.size()) - 1; }
};

// tree_extent 70 (two generations), larg 50: X(u) = (u + 9) × W / 138.
LinkScale scale70(double w = 1380, double h = 1000, int bh = 80) {
    LinkScale s;
    s.tree_extent = 70;
    s.larg = 50;
    s.width = w;
    s.height = h;
    s.pos_min = 0;
    s.pos_max = 90;
    s.bh = bh;
    return s;
}

// The descendant fixture: root 1 with children 2 (hidden by the filter), 3 (at the root's
// height) and 4; box 5 is 4's second parent, in the root's generation.
Fixture descendants(int hidden2 = 1) {
    Fixture f;
    f.add(0, 40, 0, 0, {2, 3, 4});
    f.add(70, 10, 1, 0, {}, hidden2);
    f.add(70, 40, 1);
    f.add(70, 70, 1, 5);
    f.add(0, 80);
    return f;
}

// Mirrors the columns as the painter does while the time axis is inverted.
void mirror_descendants(Fixture& f, int desc_extent, int tree_extent) {
    for (std::size_t k = 1; k < f.boxes.size(); ++k)
        f.boxes[k].column = 2 * desc_extent - f.boxes[k].column - tree_extent;
}

void mirror_ancestors(Fixture& f, int tree_extent) {
    for (std::size_t k = 1; k < f.boxes.size(); ++k) f.boxes[k].column = tree_extent - f.boxes[k].column;
}

LinkChart chart_of(const Fixture& f, int tree_type, int desc_extent = 70, int line_height = 12, int setdece = 0) {
    return {f.boxes.data(), f.count(), desc_extent, tree_type, line_height, setdece};
}

std::string desc_plan(const LinkScale& s, const Fixture& f, int i, LinkStyle style, int tree_type = 1,
                      int line_height = 12, int setdece = 0) {
    const LinkChart chart = chart_of(f, tree_type, 70, line_height, setdece);
    const BoxGeometry g = box_geometry(s, f.boxes[i], true, 70, i == 1 && tree_type % 8 == 7);
    return to_string(descendant_link_plan(s, chart, i, g, style));
}

}  // namespace

TEST(LinkScale, MapsLayoutUnitsTruncatingTowardZero) {
    LinkScale s = scale70();
    s.left = 3;
    s.top = -2;
    EXPECT_EQ(s.x(0), 93);
    EXPECT_EQ(s.x(-9), 3);
    EXPECT_EQ(s.x(0.05), 93);     // 90.5 + 3
    EXPECT_EQ(s.x(-9.15), 1);     // -1.5 + 3
    EXPECT_EQ(s.x(-12.15), -28);  // -31.5 + 3 = -28.5, truncated up
    EXPECT_EQ(s.y(40), 448);
    s.width = 1e12;  // far past 32 bits: clamped, not undefined
    EXPECT_EQ(s.x(100), 2147483647);
    EXPECT_EQ(s.x(-100), -2147483648);
}

TEST(LinkScale, MapsLikeThePaintContext) {
    platform::RecordingHost host;
    model::ChartState state(host);
    platform::RecordingDc dc;
    ChartImages images;
    PaintMessages messages;
    PaintContext ctx(state, dc, images, messages);
    state.tree_extent = 213;
    state.larg = 37;
    state.pos_min = -13.5;
    state.pos_max = 402.25;
    ctx.W = 1234.5;
    ctx.H = 987.25;
    ctx.client = {-7, 11, 500, 400};
    ctx.s = 0;
    ctx.bh = 17;
    const LinkScale s = link_scale(ctx);
    EXPECT_EQ(s.s, 0);
    EXPECT_EQ(s.bh, 17);
    for (double u : {-9.0, -3.25, 0.0, 12.5, 250.0, 1e9})
        EXPECT_EQ(s.x(u), ctx.X(u)) << u;
    for (double q : {-20.0, -13.5, 0.0, 77.7, 402.25, -1e12})
        EXPECT_EQ(s.y(q), ctx.Y(q)) << q;
}

TEST(DescendantLinks, CurvesSkipHiddenChildrenAndLabelTheSecondParent) {
    const LinkScale s = scale70();
    const Fixture f = descendants();
    EXPECT_EQ(desc_plan(s, f, 1, LinkStyle::curves),
              "bezier 740,450 640,450 740,450 640,450\n"  // child 3, level with the root
              "line 790,450 740,450\n"
              "line 590,450 640,450\n"
              "bezier 740,450 640,450 740,750 640,750\n"  // child 4
              "line 790,450 740,450\n"
              "line 590,750 640,750\n");
    EXPECT_EQ(desc_plan(s, f, 4, LinkStyle::curves),
              "implex_pen\n"
              "bezier 640,750 740,750 640,850 740,850\n"
              "line 590,750 640,750\n"
              "line 790,850 740,850\n"
              "previous_pen\n"
              "label 5 left 591,712\n"
              "label 5 left 741,850\n");
    // No labels with death years beside the boxes, nor with a line height of 2.
    const std::string unlabelled =
        "implex_pen\nbezier 640,750 740,750 640,850 740,850\nline 590,750 640,750\nline 790,850 740,850\nprevious_pen\n";
    EXPECT_EQ(desc_plan(s, f, 4, LinkStyle::curves, 1, 12, 1), unlabelled);
    EXPECT_EQ(desc_plan(s, f, 4, LinkStyle::curves, 1, 2, 0), unlabelled);
    // A hidden second parent gets no link.
    Fixture hidden = descendants();
    hidden.boxes[5].hidden = 1;
    EXPECT_EQ(desc_plan(s, hidden, 4, LinkStyle::curves), "");
}

TEST(DescendantLinks, CurvesMirrored) {
    LinkScale s = scale70();
    s.s = 0;
    Fixture f = descendants();
    mirror_descendants(f, 70, 70);  // the root now at c = 0, its children at c = 70
    EXPECT_EQ(desc_plan(s, f, 1, LinkStyle::curves),
              "bezier 640,450 740,450 640,450 740,450\n"
              "line 590,450 640,450\n"
              "line 790,450 740,450\n"
              "bezier 640,450 740,450 640,750 740,750\n"
              "line 590,450 640,450\n"
              "line 790,750 740,750\n");
    EXPECT_EQ(desc_plan(s, f, 4, LinkStyle::curves),
              "implex_pen\n"
              "bezier 740,750 640,750 740,850 640,850\n"
              "line 790,750 740,750\n"
              "line 590,850 640,850\n"
              "previous_pen\n"
              "label 5 right 790,712\n"
              "label 5 left 591,850\n");
}

TEST(DescendantLinks, Elbows) {
    const LinkScale s = scale70();
    const Fixture f = descendants();
    // The stub and the bus start at the first visible child; the child level with the root
    // needs no vertical segment.
    const std::string children =
        "line 590,450 690,450\n"
        "line 590,750 690,750 690,450\n"
        "line 690,450 690,750\n";
    EXPECT_EQ(desc_plan(s, f, 1, LinkStyle::elbows), "line 790,450 690,450\n" + children);
    EXPECT_EQ(desc_plan(s, f, 1, LinkStyle::elbows, 3), "line 790,450 690,450\n" + children);
    // The collapsed root of a brothers-and-sisters chart, and the root of an ancestors chart
    // with descendants, leave no stub.
    EXPECT_EQ(desc_plan(s, f, 1, LinkStyle::elbows, 7), children);
    EXPECT_EQ(desc_plan(s, f, 1, LinkStyle::elbows, 2), children);
    // Second parent: one straight line in the current pen, no label.
    EXPECT_EQ(desc_plan(s, f, 4, LinkStyle::elbows), "line 590,750 790,850\n");
    Fixture hidden = descendants();
    hidden.boxes[5].hidden = 1;
    EXPECT_EQ(desc_plan(s, hidden, 4, LinkStyle::elbows), "");
    // All children hidden: nothing at all.
    Fixture none = descendants();
    none.boxes[3].hidden = none.boxes[4].hidden = 1;
    EXPECT_EQ(desc_plan(s, none, 1, LinkStyle::elbows), "");

    LinkScale m = scale70();
    m.s = 0;
    Fixture mf = descendants();
    mirror_descendants(mf, 70, 70);
    EXPECT_EQ(desc_plan(m, mf, 1, LinkStyle::elbows),
              "line 590,450 690,450\n"
              "line 790,450 690,450\n"
              "line 790,750 690,750 690,450\n"
              "line 690,450 690,750\n");
    EXPECT_EQ(desc_plan(m, mf, 4, LinkStyle::elbows), "line 790,750 590,850\n");
}

TEST(DescendantLinks, PipesWithATubeForTwoOrMoreChildren) {
    const LinkScale s = scale70();  // bh 80: q 10, h 5; t = (1790 - 1290) / 30 = 16
    const Fixture f = descendants();
    EXPECT_EQ(desc_plan(s, f, 1, LinkStyle::pipes),
              // the root: no fitting, pipes from its edge to the bus
              "line 790,455 706,455\n"
              "line 790,445 706,445\n"
              "line 698,460 706,460 706,440 698,440\n"
              // the tube starts at the first visible child (3), the hidden child 2 is skipped
              "line 682,460 674,460 674,440 698,440 698,440\n"
              "line 682,460 682,740 674,740 674,760 682,760 698,760 698,460\n");
    // A child: a fitting toward its children, none of them, and its own pipe from the bus.
    EXPECT_EQ(desc_plan(s, f, 3, LinkStyle::pipes),
              "frame 58,440 91,460\n"
              "frame 590,440 622,460\n"
              "line 674,445 621,445\n"
              "line 674,455 621,455\n");
}

TEST(DescendantLinks, PipesForOneChildAndInnerBoxes) {
    const LinkScale s = scale70();
    Fixture f = descendants();
    f.boxes[3].hidden = 1;  // only child 4 is left
    EXPECT_EQ(desc_plan(s, f, 1, LinkStyle::pipes),
              "line 758,445 675,445\n"
              "line 758,455 675,455\n");
    // An inner box with two children: fitting, pipes to the bus, tube and its own pipe.
    Fixture g;
    g.add(0, 40, 0, 0, {2});
    g.add(0, 40, 1, 0, {3, 4});  // its column is that of the root, enough for the geometry
    g.add(70, 20, 2);
    g.add(70, 60, 2);
    EXPECT_EQ(desc_plan(s, g, 2, LinkStyle::pipes),
              "frame 758,440 791,460\n"
              "line 758,445 706,445\n"
              "line 758,455 706,455\n"
              "line 698,440 706,440 706,460 698,460\n"
              "line 682,260 674,260 674,240 698,240 698,440\n"
              "line 682,260 682,640 674,640 674,660 682,660 698,660 698,460\n"
              "frame 1290,440 1322,460\n"
              "line 1374,445 1321,445\n"
              "line 1374,455 1321,455\n");
}

TEST(DescendantLinks, PipesMirroredAndCollapsedToTheBus) {
    LinkScale m = scale70();
    m.s = 0;  // t = -16
    Fixture mf = descendants();
    mirror_descendants(mf, 70, 70);
    EXPECT_EQ(desc_plan(m, mf, 1, LinkStyle::pipes),
              "line 590,455 674,455\n"
              "line 590,445 674,445\n"
              "line 682,460 674,460 674,440 682,440\n"
              "line 698,460 706,460 706,440 682,440 682,440\n"
              "line 698,460 698,740 706,740 706,760 698,760 682,760 682,460\n");
    EXPECT_EQ(desc_plan(m, mf, 3, LinkStyle::pipes),
              "frame 1290,440 1322,460\n"
              "frame 758,440 791,460\n"
              "line 706,445 757,445\n"
              "line 706,455 757,455\n");

    // A drawing so small that a box is under 30 pixels wide: t is 0 and every pipe lies on the
    // bus line (X(u) = (u + 9) / 2, the bus at X(60) = 34; q 1, h 0).
    const LinkScale tiny = scale70(69, 100, 8);
    const Fixture f = descendants();
    EXPECT_EQ(desc_plan(tiny, f, 1, LinkStyle::pipes),
              "line 39,45 34,45\n"
              "line 39,45 34,45\n"
              "line 34,46 34,46 34,44 34,44\n"
              "line 34,46 34,46 34,44 34,44 34,44\n"
              "line 34,46 34,74 34,74 34,76 34,76 34,76 34,46\n");
}

namespace {

// The ancestor fixture (tree_extent 140, X(u) = (u + 9) × 10 at W 2080): the root 1, its parents
// 2 and 3, box 4 in their column whose father is box 5 reached by another path (-5), so that its
// link passes under the links of box 3 (whose parents 7 and 8 lie lower than box 5).
Fixture ancestors() {
    Fixture f;
    f.add(0, 40, 2, 3);      // 1
    f.add(70, 10, 5, 6);     // 2
    f.add(70, 40, 7, 8);     // 3
    f.add(70, 70, -5, 9);    // 4
    f.add(140, 5);           // 5
    f.add(140, 15);          // 6
    f.add(140, 35);          // 7
    f.add(140, 45);          // 8
    f.add(140, 80);          // 9
    return f;
}

LinkScale scale140(double w = 2080, double h = 1000, int bh = 80) {
    LinkScale s = scale70(w, h, bh);
    s.tree_extent = 140;
    return s;
}

std::string asc_plan(const LinkScale& s, const Fixture& f, int i, LinkStyle style, int tree_type = 2,
                     std::vector<std::int32_t> uncles = {}, int line_height = 12, int setdece = 0) {
    const LinkChart chart = chart_of(f, tree_type, 0, line_height, setdece);
    const BoxGeometry g = box_geometry(s, f.boxes[i], false, 0, i == 1 && tree_type % 8 == 7);
    return to_string(ancestor_link_plan(s, chart, i, g, uncles, style));
}

}  // namespace

TEST(AncestorLinks, CrossingFlags) {
    // Box 4's link parents are 5 (at 5) and 9 (at 80); box 3 above it has parents 7 and 8 (35, 45).
    Fixture f = ancestors();
    EXPECT_EQ(crossing_flags(f.boxes.data(), f.count())[4], 1);  // box 3's parents lie below box 5
    f.boxes[5].position = 50;
    EXPECT_EQ(crossing_flags(f.boxes.data(), f.count())[4], 0);  // ... but not below 50
    f.boxes[5].position = 5;
    f.boxes[9].position = 20;
    EXPECT_EQ(crossing_flags(f.boxes.data(), f.count())[4], 3);  // both parents passed
    f.boxes[3].column = 0;                                        // another column stops the scan
    EXPECT_EQ(crossing_flags(f.boxes.data(), f.count())[4], 0);

    // The scan never reaches box 2, whose parents (5 and 15) lie below those of box 3.
    Fixture g = ancestors();
    g.boxes[7].position = g.boxes[8].position = 0;
    EXPECT_EQ(crossing_flags(g.boxes.data(), g.count())[3], 0);
    // An implex link of the box above is followed too: box 3 drawn with box 9 (at 80) as father.
    g = ancestors();
    g.boxes[3].father = -9;
    g.boxes[3].mother = 0;
    g.boxes[5].position = 70;
    EXPECT_EQ(crossing_flags(g.boxes.data(), g.count())[4], 1);
    // The nearest box above that passes gives the bits: box 4 for box 5, not box 3 further up.
    Fixture h;
    h.add(0, 0, 2, 3);     // 1
    h.add(70, -10);        // 2
    h.add(70, 0, 6, 7);    // 3: parents at 100
    h.add(70, 10, 8, 8);   // 4: parent at 30
    h.add(70, 20, 9, 10);  // 5: parents at 20 and 50
    for (double p : {100.0, 100.0, 30.0, 20.0, 50.0}) h.add(140, p);
    const std::vector<std::uint8_t> flags = crossing_flags(h.boxes.data(), h.count());
    EXPECT_EQ(flags[4], 3);
    EXPECT_EQ(flags[5], 1);
}

TEST(AncestorLinks, CurvesWithACrossingLinkAndItsLabels) {
    const LinkScale s = scale140();
    const Fixture f = ancestors();
    EXPECT_EQ(asc_plan(s, f, 1, LinkStyle::curves),
              "bezier 670,450 710,450 670,150 710,150\n"
              "bezier 670,450 710,450 670,450 710,450\n"
              "line 590,450 670,450\n"
              "line 790,150 710,150\n"
              "line 790,450 710,450\n");
    EXPECT_EQ(asc_plan(s, f, 4, LinkStyle::curves),
              "implex_pen\n"
              "bezier 1370,750 1410,750 1370,100 1410,100\n"
              "previous_pen\n"
              "bezier 1370,750 1410,750 1370,850 1410,850\n"
              "label 9 left 1291,712\n"
              "label 9 right 1489,100\n"
              "label 9 right 1489,850\n"
              "reselect_pen\n"
              "line 1290,750 1370,750\n"
              "line 1490,100 1410,100\n"
              "line 1490,850 1410,850\n");
    // setdece 1: the crossing link is still drawn in the implex pen, without labels.
    EXPECT_EQ(asc_plan(s, f, 4, LinkStyle::curves, 2, {}, 12, 1),
              "implex_pen\n"
              "bezier 1370,750 1410,750 1370,100 1410,100\n"
              "previous_pen\n"
              "bezier 1370,750 1410,750 1370,850 1410,850\n"
              "line 1290,750 1370,750\n"
              "line 1490,100 1410,100\n"
              "line 1490,850 1410,850\n");
}

TEST(AncestorLinks, CurvesMirrored) {
    LinkScale s = scale140();
    s.s = 0;
    Fixture f = ancestors();
    mirror_ancestors(f, 140);
    EXPECT_EQ(asc_plan(s, f, 4, LinkStyle::curves),
              "implex_pen\n"
              "bezier 710,750 670,750 710,100 670,100\n"
              "previous_pen\n"
              "bezier 710,750 670,750 710,850 670,850\n"
              "label 9 right 790,712\n"
              "label 9 left 591,100\n"
              "label 9 left 591,850\n"
              "reselect_pen\n"
              "line 790,750 710,750\n"
              "line 590,100 670,100\n"
              "line 590,850 670,850\n");
}

TEST(AncestorLinks, Elbows) {
    const LinkScale s = scale140();
    Fixture f = ancestors();
    EXPECT_EQ(asc_plan(s, f, 1, LinkStyle::elbows),
              "line 690,150 690,450 690,450\n"
              "line 590,450 690,450\n"
              "line 790,150 690,150\n"
              "line 790,450 690,450\n");
    EXPECT_EQ(asc_plan(s, f, 4, LinkStyle::elbows),
              "implex_pen\n"
              "line 1390,100 1390,750 1390,850\n"
              "previous_pen\n"
              "line 1290,750 1390,750\n"
              "line 1490,100 1390,100\n"
              "line 1490,850 1390,850\n");
    // A single known parent: both parent values are hers, one line from her height.
    f.boxes[2].father = 0;
    EXPECT_EQ(asc_plan(s, f, 2, LinkStyle::elbows),
              "line 1390,200 1390,150\n"
              "line 1290,150 1390,150\n"
              "line 1490,200 1390,200\n"
              "line 1490,200 1390,200\n");
    // No parent at all: nothing.
    f.boxes[2].mother = 0;
    EXPECT_EQ(asc_plan(s, f, 2, LinkStyle::elbows), "");
}

TEST(AncestorLinks, CollapsedRootAndUncles) {
    const LinkScale s = scale140();
    const Fixture f = ancestors();
    // Types 7 and 15: the root is a point; m = (70 + 0) / 2 = 35.
    EXPECT_EQ(asc_plan(s, f, 1, LinkStyle::curves, 7),
              "bezier 420,450 460,450 420,150 460,150\n"
              "bezier 420,450 460,450 420,450 460,450\n"
              "line 340,450 420,450\n"
              "line 790,150 460,150\n"
              "line 790,450 460,450\n");
    EXPECT_EQ(asc_plan(s, f, 1, LinkStyle::elbows, 7),
              "line 440,150 440,450 440,450\n"
              "line 240,450 440,450\n"
              "line 790,150 440,150\n"
              "line 790,450 440,450\n");
    // Uncles and aunts (bit 8) below box 2: a curve from the bus back to each one's edge, drawn
    // before the parents' links; never for box 1.
    const std::string uncles = asc_plan(s, f, 2, LinkStyle::elbows, 10, {250, 350});
    EXPECT_EQ(uncles.substr(0, uncles.find("line")),
              "bezier 1390,150 1290,150 1390,250 1290,250\n"
              "bezier 1390,150 1290,150 1390,350 1290,350\n");
    EXPECT_EQ(asc_plan(s, f, 1, LinkStyle::elbows, 10, {550}).find("bezier"), std::string::npos);
}

TEST(AncestorLinks, DoublePipesWithTheJunctionBlocks) {
    // tree_extent 70: u = 10, su = 10; bh 80: q 10, h 5. Parents at 20 and 60.
    const LinkScale s = scale70();
    Fixture f;
    f.add(0, 40, 2, 3);
    f.add(70, 20);
    f.add(70, 60);
    EXPECT_EQ(asc_plan(s, f, 1, LinkStyle::pipes),
              "frame 590,440 601,460\n"
              "frame 771,240 791,260\n"
              "frame 771,640 791,660\n"
              "line 660,460 680,460 680,480 700,480 700,420 680,420 680,440 660,440 660,460\n"
              "line 600,455 660,455\n"
              "line 600,445 660,445\n"
              "line 770,245 685,245 685,420\n"
              "line 770,655 685,655 685,480\n"
              "line 770,255 695,255 695,420\n"
              "line 770,645 695,645 695,480\n");
    // The junction block by the box's height against its parents'.
    struct Case {
        double position;
        std::string block;
    } cases[] = {
        {20, "line 660,260 680,260 680,280 700,280 700,260 720,260 720,240 660,240 660,260\n"},
        {60, "line 660,660 720,660 720,640 700,640 700,620 680,620 680,640 660,640 660,660\n"},
        {10, "line 680,280 700,280 700,260 720,260 720,240 700,240 700,220 680,220 680,280\n"},
        {80, ""},
    };
    for (const Case& c : cases) {
        f.boxes[1].position = c.position;
        const std::string plan = asc_plan(s, f, 1, LinkStyle::pipes);
        const std::size_t at = plan.find("line");
        const std::string block = at == std::string::npos ? "" : plan.substr(at, plan.find('\n', at) + 1 - at);
        if (c.block.empty())
            EXPECT_EQ(block.find("line 660,"), std::string::npos) << c.position << "\n" << plan;  // the box's pipe only
        else
            EXPECT_EQ(block, c.block) << c.position;
    }
    // Above both parents, the box's pipes turn up into the block.
    f.boxes[1].position = 10;
    const std::string above = asc_plan(s, f, 1, LinkStyle::pipes);
    EXPECT_NE(above.find("line 600,155 685,155 685,220\nline 600,145 695,145 695,220\n"), std::string::npos) << above;
}

TEST(AncestorLinks, SingleLinePipesWhenAUnitIsOnePixel) {
    const LinkScale s = scale70(138, 100, 8);  // X(u) = u + 9, Y(q) = q + 5, u 1, q 1, h 0
    Fixture f;
    f.add(0, 40, 2, 3);
    f.add(70, 20);
    f.add(70, 60);
    EXPECT_EQ(asc_plan(s, f, 1, LinkStyle::pipes),
              "frame 59,44 61,46\n"
              "frame 78,24 80,26\n"
              "frame 78,64 80,66\n"
              "line 66,46 68,46 68,48 70,48 70,42 68,42 68,44 66,44 66,46\n"
              "line 59,45 66,45\n"
              "line 77,25 69,25\n"
              "line 77,65 69,65\n"
              "line 69,25 69,42\n"
              "line 69,65 69,48\n");
    // One known parent (the mother): she stands in for the father, one straight line to her.
    f.boxes[1].father = 0;
    EXPECT_EQ(asc_plan(s, f, 1, LinkStyle::pipes),
              "frame 59,44 61,46\n"
              "frame 78,64 80,66\n"
              "line 61,45 77,65\n");
}

TEST(AncestorLinks, PipesMirroredWithUncles) {
    LinkScale s = scale140();  // u = 10, su = -10 when mirrored
    s.s = 0;
    Fixture f = ancestors();
    mirror_ancestors(f, 140);
    // Box 2 (c = 70, L 790, R 1290, yC 150) with one known parent and an uncle below it; bit 8.
    f.boxes[2].mother = 0;  // father box 5 at c = 0, position 5
    f.boxes[2].position = 10;
    const std::string plan = asc_plan(s, f, 2, LinkStyle::pipes, 10, {250});
    EXPECT_EQ(plan,
              // the uncle's fitting and double pipe into the tube beside the box (Ec = 790)
              "frame 771,240 791,260\n"
              "line 771,245 760,245\n"
              "line 771,255 760,255\n"
              "line 760,260 760,240 750,240 750,160 760,160\n"
              "line 740,260 740,160\n"
              "line 760,260 740,260\n"
              "line 760,160 760,140 730,140 730,160 740,160\n"
              // the box's and the father's fittings, then the pipe with a gap for the tube
              "frame 771,140 791,160\n"
              "frame 590,90 611,110\n"
              "line 770,145 760,95\n"
              "line 730,145 610,95\n"
              "line 770,155 760,105\n"
              "line 730,155 610,105\n");
}
