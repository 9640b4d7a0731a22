#include "model/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/chart_state.h"
#include "platform/host.h"
#include "platform/view_port.h"

using namespace quorvel::model;
using quorvel::platform::RecordingHost;
using quorvel::platform::RecordingViewPort;

namespace {

// A chart state with plain sizes: no date or place lines (B = 0), no marriage line, no number
// lines, so g = interval + 10.
struct Chart {
    RecordingHost host;
    RecordingViewPort view;
    ChartState st{host};

    explicit Chart(int interval = 2) {
        st.view = &view;
        st.interval = interval;
        st.lieu_mariage = 0;
        st.lieu_dece = 0;
        st.tri = 9;  // no child sort: the lists stay as the fixture builds them
    }
    int g() const { return st.interval + 10; }

    TreeBox& desc(int k, long long level, long long parent = 0) {
        TreeBox& b = st.desc_boxes[k];
        b.number = Int128(level);
        b.father = parent;
        b.person = 100 + k;
        if (parent > 0) {
            TreeBox& p = st.desc_boxes[parent];
            p.child[p.child_count++] = k;
        }
        st.desc_count = std::max(st.desc_count, k);
        return b;
    }
    TreeBox& asc(int k, long long number, long long father = 0, int mother = 0) {
        TreeBox& b = st.asc_boxes[k];
        b.number = Int128(number);
        b.father = father;
        b.mother = mother;
        b.person = 200 + k;
        st.asc_count = std::max(st.asc_count, k);
        return b;
    }
};

}  // namespace

TEST(Layout, OnePersonChartSpansItsUnions) {
    struct Case {
        int daten, dated, epoux;
        double pos_max;  // 4B + 5 + 2 unions x w, w = 3 x 1 + 4 with the marriage place shown
    };
    for (const Case c : {Case{0, 0, 0, 5 + 14}, Case{1, 1, 0, 9 + 14}, Case{1, 1, 1, 9 + 14}}) {
        Chart chart;
        chart.st.daten = c.daten;
        chart.st.dated = c.dated;
        chart.st.epoux = c.epoux;
        chart.st.lieu_mariage = 1;
        chart.desc(1, 0);
        chart.st.persons_copy[101].union_count = 2;
        ASSERT_EQ(layout_tree(chart.st), 0);
        EXPECT_EQ(chart.st.desc_boxes[1].position, 0);
        EXPECT_EQ(chart.st.pos_min, -5);
        EXPECT_EQ(chart.st.pos_max, c.pos_max) << "daten " << c.daten << " epoux " << c.epoux;
        EXPECT_EQ(chart.st.desc_extent, 0);
    }
}

TEST(Layout, TwoLeafParentsStandGApart) {
    Chart chart;
    chart.st.tree_type = 2;
    chart.asc(1, 1, 2, 3);
    chart.asc(2, 2);
    chart.asc(3, 3);
    ASSERT_EQ(layout_tree(chart.st), 0);
    const double g = chart.g();
    EXPECT_EQ(chart.st.asc_boxes[2].position, -g / 2);
    EXPECT_EQ(chart.st.asc_boxes[3].position, g / 2);
    EXPECT_EQ(chart.st.asc_boxes[1].position, 0);
    // Columns: L + 20 per generation, the ancestor part L to the right of the origin.
    EXPECT_EQ(chart.st.asc_boxes[1].column, 0);
    EXPECT_EQ(chart.st.asc_boxes[2].column, 70);
    EXPECT_EQ(chart.st.tree_extent, 70);
    EXPECT_EQ(chart.st.pos_min, -g / 2 - 5);
    EXPECT_EQ(chart.st.pos_max, g / 2 + 5);
    EXPECT_EQ(chart.st.asc_boxes[2].sosa, Int128(2));
}

TEST(Layout, SiblingSubtreesStandExactlyGApart) {
    struct Case {
        const char* name;
        int hidden_child;  // 0 = none
        std::vector<double> children;
        double parent;
    };
    const double g = 12;
    for (const Case& c : {Case{"three children", 0, {-5 * g / 4, -g / 4, 3 * g / 4}, -g / 4},
                          Case{"one of two hidden", 3, {0, 0}, 0}}) {
        Chart chart;
        chart.desc(1, 0);
        chart.desc(2, 1, 1);
        chart.desc(3, 1, 1);
        if (c.hidden_child == 0) chart.desc(4, 1, 1);
        if (c.hidden_child) chart.st.desc_boxes[c.hidden_child].hidden = 1;
        ASSERT_EQ(layout_tree(chart.st), 0);
        for (std::size_t k = 0; k < c.children.size(); ++k) {
            if (static_cast<int>(k) + 2 == c.hidden_child) continue;
            EXPECT_EQ(chart.st.desc_boxes[k + 2].position, c.children[k]) << c.name << " child " << k;
        }
        EXPECT_EQ(chart.st.desc_boxes[1].position, c.parent) << c.name;
        EXPECT_EQ(chart.st.desc_boxes[2].column, 70) << c.name;
        EXPECT_EQ(chart.st.desc_extent, 70) << c.name;
    }
}

TEST(Layout, NestedSubtreesArePushedApartWhereTheyComeClosest) {
    // Two children, each with two children of its own: the grandchildren decide the spacing.
    Chart chart;
    const double g = chart.g();
    chart.desc(1, 0);
    chart.desc(2, 1, 1);
    chart.desc(3, 1, 1);
    chart.desc(4, 2, 2);
    chart.desc(5, 2, 2);
    chart.desc(6, 2, 3);
    chart.desc(7, 2, 3);
    ASSERT_EQ(layout_tree(chart.st), 0);
    const TreeBox* b = chart.st.desc_boxes;
    EXPECT_EQ(b[6].position - b[5].position, g);
    EXPECT_EQ(b[5].position - b[4].position, g);
    EXPECT_EQ(b[7].position - b[6].position, g);
    EXPECT_EQ(b[2].position, (b[4].position + b[5].position) / 2);
    EXPECT_EQ(b[1].position, (b[2].position + b[3].position) / 2);
    EXPECT_EQ(b[1].position, 0);
}

TEST(Layout, ZoomIsHalvedUntilTheChartFits) {
    struct Case {
        std::int64_t zoom, expected;
        int scroll_updates;
    };
    // Two children g = 90 apart: positions span 90 + 10 = 100 units.
    for (const Case c : {Case{8, 4, 1}, Case{4, 4, 1}, Case{64, 4, 1}, Case{1, 1, 0}}) {
        Chart chart(80);
        chart.st.zoom = c.zoom;
        chart.desc(1, 0);
        chart.desc(2, 1, 1);
        chart.desc(3, 1, 1);
        ASSERT_EQ(layout_tree(chart.st), 0);
        ASSERT_EQ(chart.st.pos_max - chart.st.pos_min, 100);
        EXPECT_EQ(chart.st.zoom, c.expected) << "zoom " << c.zoom;
        EXPECT_EQ(static_cast<int>(chart.view.scroll_sizes.size()), c.scroll_updates) << "zoom " << c.zoom;
    }
}

namespace {

struct Point {
    double x, y;
};

// Where the painter draws the chart point (u across the columns, q along them) at the state's
// zoom in the view's client: the drawing's coordinates (client point plus scroll position).
Point drawn_at(ChartState& st, double u, double q) {
    const RecordingViewPort& view = *static_cast<RecordingViewPort*>(st.view);
    const int saved = st.tree_extent;
    if (st.asc_count == 0) st.tree_extent = st.desc_extent;  // as the painter has it
    double H = 0, W = 0;
    fit_aspect(st, static_cast<int>(st.zoom * (view.client.width - 2)), static_cast<int>(st.zoom * (view.client.height - 2)),
               H, W);
    const double across = st.tree_extent + st.larg + 18;
    st.tree_extent = saved;
    return {(u + 9) / across * W + 1, (q - st.pos_min + 5) / (st.pos_max - st.pos_min + 10) * H + 1};
}

// The chart point at the middle of the window.
Point window_centre(const ChartState& st) {
    const RecordingViewPort& view = *static_cast<RecordingViewPort*>(st.view);
    return {st.scroll_x + view.client.width / 2.0, st.scroll_y + view.client.height / 2.0};
}

}  // namespace

// A rebuild at a deep zoom: the layout may lower the zoom, and the chart may be smaller than the
// one the window was on. The window goes on showing the chart.
TEST(Layout, AfterALayoutTheWindowShowsTheChart) {
    enum Where { kOnBox, kPast, kGap };  // centred on box 3, far past the chart's end, on its empty corner
    struct Case {
        const char* what;
        std::int64_t zoom, expected;
        Where where;
    };
    const Case cases[] = {
        {"halved once: the box stays in the middle", 8, 4, kOnBox},
        {"halved four times", 64, 4, kOnBox},
        {"zoom kept: the position too", 4, 4, kOnBox},
        {"zoom kept, position past the chart", 4, 4, kPast},
        {"halved, position past the chart", 64, 4, kPast},
        {"zoom kept, a window on no box", 4, 4, kGap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Chart chart(80);  // positions span 100 units: 20 x zoom must stay within them
        chart.desc(1, 0);
        chart.desc(2, 1, 1);
        chart.desc(3, 1, 1);
        ChartState& st = chart.st;
        ASSERT_EQ(layout_tree(st), 0);
        // Box 3's link point, half-way across its column.
        const TreeBox& box = st.desc_boxes[3];
        const double u = st.desc_extent - box.column + st.larg / 2, q = box.position;
        st.zoom = c.zoom;
        if (c.where == kPast) {
            st.scroll_x = 50000000;
            st.scroll_y = 40000000;
        } else {
            // Box 3, or the chart's bottom right corner (the root stands half-way down at the
            // right, its children at the left).
            const Point p = c.where == kOnBox ? drawn_at(st, u, q) : drawn_at(st, st.desc_extent + st.larg, st.pos_max);
            st.scroll_x = static_cast<int>(p.x) - chart.view.client.width / 2;
            st.scroll_y = static_cast<std::int64_t>(p.y) - chart.view.client.height / 2;
        }
        const int x_before = st.scroll_x;
        ASSERT_EQ(layout_tree(st), 0);
        ASSERT_EQ(st.zoom, c.expected);
        const Point centre = window_centre(st);
        if (c.where == kOnBox) {
            const Point now = drawn_at(st, u, q);
            EXPECT_NEAR(centre.x, now.x, 2);
            EXPECT_NEAR(centre.y, now.y, 2);
            if (c.zoom == c.expected) {
                EXPECT_EQ(st.scroll_x, x_before);
            }
        } else {
            // The window shows a box.
            bool shown = false;
            for (int i = 1; i <= st.desc_count; ++i) {
                const TreeBox& b = st.desc_boxes[i];
                const double col = st.desc_extent - b.column;
                const Point top_left = drawn_at(st, col, b.position - 5);
                const Point bottom_right = drawn_at(st, col + st.larg, b.position + 5);
                shown = shown || (bottom_right.x >= st.scroll_x && top_left.x <= st.scroll_x + chart.view.client.width &&
                                  bottom_right.y >= st.scroll_y && top_left.y <= st.scroll_y + chart.view.client.height);
            }
            EXPECT_TRUE(shown) << "window at " << st.scroll_x << "," << st.scroll_y;
        }
        ASSERT_FALSE(chart.view.positions.empty());
        EXPECT_EQ(chart.view.positions.back().x, st.scroll_x);
        EXPECT_EQ(chart.view.positions.back().y, st.scroll_y);
    }
}

TEST(Layout, BrothersAndSistersChartHidesBoxOneAndShiftsAncestorColumns) {
    std::vector<int> columns[2];
    for (int type : {3, 7}) {
        Chart chart;
        chart.st.tree_type = type;
        chart.desc(1, 0);
        chart.asc(1, 1, 2, 3);
        chart.asc(2, 2);
        chart.asc(3, 3);
        ASSERT_EQ(layout_tree(chart.st), 0);
        const bool seven = type == 7;
        EXPECT_EQ(chart.st.asc_boxes[1].empty, seven ? BOX_NOT_DRAWN : BOX_ORDINARY);
        EXPECT_EQ(chart.st.desc_boxes[1].empty, seven ? BOX_NOT_DRAWN : BOX_ORDINARY);
        for (int k = 1; k <= 3; ++k) columns[seven].push_back(chart.st.asc_boxes[k].column);
    }
    EXPECT_EQ(columns[1][0], columns[0][0]);
    EXPECT_EQ(columns[1][1], columns[0][1] - 50);
    EXPECT_EQ(columns[1][2], columns[0][2] - 50);
}

TEST(Layout, AncestorListsHoldTheStoredUnclesAndAunts) {
    // The father's record counts 40 children and stores 35, the chosen person among them.
    Chart chart;
    chart.st.tree_type = 2 | 8;
    chart.asc(1, 1, 2, 3);
    chart.asc(2, 2);
    chart.asc(3, 3);
    PersonRecord& father = chart.st.persons_copy[202];
    PersonRecord& mother = chart.st.persons_copy[203];
    father.child_count = 40;
    for (int k = 0; k < kMaxChildren; ++k) father.child[k] = k == 10 ? 201 : 300 + k;
    mother.child_count = 2;
    mother.child[0] = 201;
    mother.child[1] = 400;
    ASSERT_EQ(layout_tree(chart.st), 0);
    const TreeBox& f = chart.st.asc_boxes[2];
    const TreeBox& m = chart.st.asc_boxes[3];
    EXPECT_EQ(f.child_count, 34);
    EXPECT_EQ(std::count(f.child, f.child + kMaxChildren, 201), 0);
    EXPECT_EQ(f.child[10], 300 + 34) << "the last entry takes the removed one's slot";
    EXPECT_EQ(m.child_count, 1);
    EXPECT_EQ(m.child[0], 400);
    // Room for the father's siblings widens the ancestor part: s x 34 beside the root.
    EXPECT_EQ(chart.st.pos_max, chart.st.asc_boxes[1].position + 12 * 34 + 5);
}

TEST(Layout, ImplexFatherChainTakesTheChildFromBothParentsLists) {
    // Box 2's own father is drawn in box 4 (an implex link): the chosen person leaves the list of
    // box 4, at the end of the father chain, and the list of box 2's mother, box 5.
    Chart chart;
    chart.st.tree_type = 2 | 8;
    chart.asc(1, 1, 2, 3);
    chart.asc(2, 2, -4, 5);
    chart.asc(3, 3);
    chart.asc(4, 4);
    chart.asc(5, 5);
    PersonRecord* copy = chart.st.persons_copy;
    copy[201].mother = 203;
    copy[204].child_count = 2;
    copy[204].child[0] = 201;
    copy[204].child[1] = 203;
    copy[205].child_count = 2;
    copy[205].child[0] = 201;
    copy[205].child[1] = 999;
    ASSERT_EQ(layout_tree(chart.st), 0);
    const TreeBox& four = chart.st.asc_boxes[4];
    ASSERT_EQ(four.child_count, 1);
    EXPECT_EQ(four.child[0], 203);
    EXPECT_EQ(four.child[1], 0);
    const TreeBox& five = chart.st.asc_boxes[5];
    ASSERT_EQ(five.child_count, 1);
    EXPECT_EQ(five.child[0], 999);
}

TEST(FitAspect, ShrinksTheSideThatWouldDistortTheChart) {
    Chart chart;
    chart.st.tree_extent = 50;
    chart.st.larg = 50;  // across 100
    chart.st.pos_min = -5;
    chart.st.pos_max = 45;  // span 60: R = 100 / 60
    struct Case {
        int width, height;
        double out_width, out_height;
    };
    for (const Case c : {Case{500, 100, 100 * 1.5 * 100 / 60, 100},  // W / H = 3R: width 1.5R x H
                         Case{180, 100, 180, 100},                   // within 0.7R .. 1.5R
                         Case{100, 200, 100, 60 * 100 / (0.7 * 100)}}) {
        double out_w = 0, out_h = 0;
        fit_aspect(chart.st, c.width, c.height, out_h, out_w);
        EXPECT_DOUBLE_EQ(out_w, c.out_width) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(out_h, c.out_height) << c.width << "x" << c.height;
    }
}

// Narrowed to the drawing plus one client size: a click on the chart can keep its point.
TEST(UpdateScrollSizes, ZoomedClientSizeNarrowedToTheChartShape) {
    struct Case {
        const char* name;
        int client_w, client_h;
        int boxes;
        double pos_min, pos_max;
        int tree_extent;
        std::int64_t total_w, total_h;  // -1: no scroll sizes set
    };
    for (const Case& c : {
             Case{"no box only repaints", 802, 602, 0, -5, 45, 50, -1, -1},
             Case{"equal positions: unadjusted", 802, 602, 1, 7, 7, 50, 1600, 1200},
             Case{"no extent: unadjusted", 802, 602, 1, -5, 45, 0, 1600, 1200},
             Case{"zero height: unadjusted", 802, 2, 1, -5, 45, 50, 1600, 0},
             Case{"wide window: width narrowed", 3002, 302, 1, -5, 45, 50, 1500 + 3002, 600},
             Case{"tall window: height narrowed", 302, 3002, 1, -5, 45, 50, 600, 514 + 3002},
             Case{"narrowed by less than a window: unadjusted", 1202, 302, 1, -5, 45, 50, 2400, 600},
         }) {
        Chart chart;
        chart.st.zoom = 2;
        chart.st.scroll_x = 30;
        chart.st.scroll_y = 40;
        chart.view.client = {c.client_w, c.client_h};
        chart.st.desc_count = c.boxes;
        chart.st.pos_min = c.pos_min;
        chart.st.pos_max = c.pos_max;
        chart.st.tree_extent = c.tree_extent;
        chart.st.larg = 50;
        update_scroll_sizes(chart.st);
        EXPECT_EQ(chart.view.invalidations, 1) << c.name;
        if (c.total_w < 0) {
            EXPECT_TRUE(chart.view.scroll_sizes.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(chart.view.scroll_sizes.size(), 1u) << c.name;
        EXPECT_EQ(chart.view.scroll_sizes[0].total_width, c.total_w) << c.name;
        EXPECT_EQ(chart.view.scroll_sizes[0].total_height, c.total_h) << c.name;
        EXPECT_EQ(chart.view.scroll_sizes[0].page_width, 128) << c.name;
        // The kept scroll position only where the total exceeds the inset client size.
        ASSERT_EQ(chart.view.positions.size(), 1u);
        EXPECT_EQ(chart.view.positions[0].x, c.client_w - 2 > c.total_w ? 0 : 30) << c.name;
        EXPECT_EQ(chart.view.positions[0].y, c.client_h - 2 > c.total_h ? 0 : 40) << c.name;
    }
}
