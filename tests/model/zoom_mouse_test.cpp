#include <gtest/gtest.h>

#include <string>

#include "model/chart_state.h"
#include "model/layout.h"
#include "model/mouse.h"
#include "model/recompute.h"
#include "model/zoom.h"
#include "platform/chooser.h"
#include "platform/host.h"
#include "platform/view_port.h"
#include "test_paths.h"

using namespace quorvel::model;
namespace platform = quorvel::platform;

namespace {

struct Chart {
    platform::RecordingHost host;
    platform::RecordingViewPort view;
    platform::ScriptedChooser chooser;
    ChartState st{host};

    Chart() {
        st.view = &view;
        st.chooser = &chooser;
    }
    void open(int person, int type) {
        chooser.answers.push_back({true, person, type});
        st.origin = 0;
        ASSERT_EQ(open_gedcom(st, quorvel::test::data_dir() + "/recompute_family.ged"), 0);
    }
    // A chart shape of our own: its extents decide the zoom limits and the scroll range.
    void shape(double pos_min, double pos_max, int tree_extent, double larg = 50) {
        st.desc_count = 1;
        st.pos_min = pos_min;
        st.pos_max = pos_max;
        st.tree_extent = tree_extent;
        st.larg = larg;
    }
    // Places descendant box i at the rectangle as a screen paint would have stored it.
    void place(int i, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
        TreeBox& b = st.desc_boxes[i];
        b.left = left;
        b.top = top;
        b.right = right;
        b.bottom = bottom;
    }
};

TEST(Zoom, LimitsAreTheDeviceCoordinatesAndTheBoxSize) {
    // Client 802 x 602: the inset is 800 x 600, and the drawing of zoom z is z x 800 wide.
    const std::int64_t deepest = kMaxDrawingExtent / 800;  // 1342177: the last zoom that fits
    struct Case {
        const char* what;
        double pos_min, pos_max;
        int tree_extent;
        std::int64_t zoom;
        bool refused;
    };
    const Case cases[] = {
        {"room to grow", 0, 5000, 5000, 1, false},
        // Positions far past a million layout units: the drawing, not the layout, bounds the zoom.
        {"a chart of millions of units", 0, 9.0e6, 5000, 1, false},
        {"deep zoom of a long chart", -4.0e7, 4.0e7, 5000, 1 << 19, false},  // 2^20 x 800 fits
        {"the doubled drawing would pass 2^30", -4.0e7, 4.0e7, 5000, 1 << 20, true},
        {"the zoom is already the deepest", -4.0e7, 4.0e7, 5000, deepest, true},
        {"boxes already bigger both ways", 0, 30, 10, 2, true},
        {"boxes bigger one way only", 0, 30, 500, 2, false},
    };
    for (const Case& c : cases) {
        Chart chart;
        chart.shape(c.pos_min, c.pos_max, c.tree_extent);
        chart.st.zoom = c.zoom;
        EXPECT_EQ(zoom_in_refused(chart.st), c.refused) << c.what;
        const int repaints = chart.view.invalidations;
        EXPECT_EQ(zoom_in(chart.st), !c.refused) << c.what;
        EXPECT_EQ(chart.st.zoom, c.refused ? c.zoom : 2 * c.zoom) << c.what;
        EXPECT_EQ(chart.view.invalidations, repaints + (c.refused ? 0 : 1)) << c.what;
        if (!c.refused) {
            EXPECT_LE(chart.view.scroll_sizes.back().total_width, kMaxDrawingExtent) << c.what;
            EXPECT_LE(chart.view.scroll_sizes.back().total_height, kMaxDrawingExtent) << c.what;
        }
    }
}

TEST(Zoom, TheDeviceLimitFollowsTheLargerSideOfTheWindow) {
    Chart chart;
    chart.shape(-4.0e7, 4.0e7, 5000);
    chart.view.client = {202, 4098};  // inset 200 x 4096: the height decides
    EXPECT_TRUE(zoom_fits_device(chart.st, kMaxDrawingExtent / 4096));
    EXPECT_FALSE(zoom_fits_device(chart.st, kMaxDrawingExtent / 4096 + 1));
    // A window grown at the deepest zoom brings the zoom back within the limit, and the scroll
    // range with it.
    chart.view.client = {202, 1026};  // inset 1024
    chart.st.zoom = kMaxDrawingExtent / 1024;
    EXPECT_FALSE(client_resized(chart.st));
    chart.view.client = {202, 4098};
    EXPECT_TRUE(client_resized(chart.st));
    EXPECT_EQ(chart.st.zoom, kMaxDrawingExtent / 4096);
    EXPECT_EQ(chart.view.scroll_sizes.back().total_height, kMaxDrawingExtent);
    // Without a view the zoom itself stays within the limit.
    chart.st.view = nullptr;
    EXPECT_TRUE(zoom_fits_device(chart.st, kMaxDrawingExtent));
    EXPECT_FALSE(zoom_fits_device(chart.st, 2 * kMaxDrawingExtent));
}

TEST(Mouse, ScrollPositionsOfTheDeepestZoomStayInTheirRange) {
    // A click doubles the position: at the deepest zoom the doubled value passes 32 bits and is
    // kept at the largest position rather than wrapped.
    Chart chart;
    chart.shape(-4.0e7, 4.0e7, 5000);
    chart.st.zoom = 1 << 19;
    EXPECT_EQ(left_button_down(chart.st, {}, {100, 50}, {kMaxDrawingExtent + 5, kMaxDrawingExtent}).kind,
              MouseAction::zoom_in);
    EXPECT_EQ(chart.st.scroll_x, INT32_MAX);
    EXPECT_EQ(chart.st.scroll_y, 2 * kMaxDrawingExtent + 50);
    // A drag from there neither wraps nor goes below 0.
    chart.st.drag_x = 500;
    chart.st.drag_y = 0;
    drag_to(chart.st, {0, 0});
    EXPECT_EQ(chart.st.scroll_x, INT32_MAX);
    chart.st.scroll_x = 10;
    chart.st.drag_x = 0;
    drag_to(chart.st, {500, 0});
    EXPECT_EQ(chart.st.scroll_x, 0);
}

TEST(Mouse, AClickWhoseZoomWouldBeRefusedChangesNothing) {
    // The window paints from the stored position: a click must not store the doubled one for a
    // zoom that does not come.
    struct Case {
        const char* what;
        double pos_min, pos_max;
        int tree_extent;
        std::int64_t zoom;
    };
    const Case cases[] = {
        {"the deepest zoom", -4.0e7, 4.0e7, 5000, kMaxDrawingExtent / 800},
        {"boxes already bigger both ways", 0, 30, 10, 2},
        {"no chart", 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        Chart chart;
        chart.shape(c.pos_min, c.pos_max, c.tree_extent);
        if (c.tree_extent == 0) chart.st.desc_count = 0;
        chart.st.zoom = c.zoom;
        chart.st.scroll_x = 1200;
        chart.st.scroll_y = 900;
        ASSERT_TRUE(zoom_in_refused(chart.st)) << c.what;
        EXPECT_EQ(left_button_down(chart.st, {}, {100, 50}, {1200, 900}).kind, MouseAction::none) << c.what;
        EXPECT_EQ(chart.st.zoom, c.zoom) << c.what;
        EXPECT_EQ(chart.st.scroll_x, 1200) << c.what;
        EXPECT_EQ(chart.st.scroll_y, 900) << c.what;
        EXPECT_TRUE(chart.view.scroll_sizes.empty() && chart.view.positions.empty()) << c.what;
        EXPECT_EQ(chart.view.invalidations, 0) << c.what;
    }
}

TEST(Zoom, WithoutAChartZoomInIsRefused) {
    Chart chart;
    EXPECT_FALSE(zoom_in(chart.st));
    EXPECT_EQ(chart.st.zoom, 1);
}

TEST(Zoom, ScrollRangeFollowsTheZoomAndTheChartShape) {
    Chart chart;  // client 802 x 602: inset 800 x 600
    chart.shape(0, 1000, 1000);
    chart.st.scroll_x = 300;
    chart.st.scroll_y = 200;
    ASSERT_TRUE(zoom_in(chart.st));
    ASSERT_EQ(chart.view.scroll_sizes.size(), 1u);
    // 1600 x 1200 is within the chart's aspect (1050 / 1010) band: kept.
    EXPECT_EQ(chart.view.scroll_sizes[0].total_width, 1600);
    EXPECT_EQ(chart.view.scroll_sizes[0].total_height, 1200);
    EXPECT_EQ(chart.view.scroll_sizes[0].page_width, 128);
    EXPECT_EQ(chart.view.positions.back().x, 300);
    EXPECT_EQ(chart.view.positions.back().y, 200);

    // A tall chart: the drawing's width shrinks to 1.5 x its aspect, and the range keeps one
    // window beyond it.
    Chart tall;
    tall.shape(0, 9990, 950);  // across 1000, span 10000
    tall.st.scroll_x = 300;
    ASSERT_TRUE(zoom_in(tall.st));
    EXPECT_EQ(tall.view.scroll_sizes[0].total_width, static_cast<std::int64_t>(1200 * 1.5 * 1000 / 10000) + 802);
    EXPECT_EQ(tall.view.positions.back().x, 300);
}

TEST(Zoom, ZoomOutKeepsThePositionInsideTheSmallerArea) {
    Chart chart;
    chart.shape(0, 1000, 1000);
    chart.st.zoom = 4;  // area 3200 x 2400 -> 1600 x 1200
    chart.st.scroll_x = 2000;
    chart.st.scroll_y = 100;
    ASSERT_TRUE(zoom_out(chart.st));
    EXPECT_EQ(chart.st.zoom, 2);
    EXPECT_EQ(chart.st.scroll_x, 800);  // 1600 - 800
    EXPECT_EQ(chart.st.scroll_y, 100);
    ASSERT_TRUE(zoom_out(chart.st));
    EXPECT_EQ(chart.st.scroll_x, 0);
    EXPECT_FALSE(zoom_out(chart.st));  // zoom 1: nothing
    EXPECT_EQ(chart.st.zoom, 1);
}

TEST(Zoom, DefaultZoomResetsThePositionAndTheRange) {
    Chart chart;
    chart.shape(0, 1000, 1000);
    chart.st.zoom = 8;
    chart.st.scroll_x = 900;
    chart.st.scroll_y = 700;
    zoom_default(chart.st);
    EXPECT_EQ(chart.st.zoom, 1);
    EXPECT_EQ(chart.st.scroll_x, 0);
    EXPECT_EQ(chart.st.scroll_y, 0);
    ASSERT_FALSE(chart.view.scroll_sizes.empty());
    EXPECT_EQ(chart.view.scroll_sizes.back().total_width, 800);
    EXPECT_EQ(chart.view.scroll_sizes.back().total_height, 600);
    EXPECT_EQ(chart.view.positions.back().x, 0);
    EXPECT_EQ(chart.view.positions.back().y, 0);
}

TEST(Mouse, PlainClicksZoomAboutThePoint) {
    Chart chart;
    chart.shape(0, 1000, 1000);
    chart.st.zoom = 2;
    // The document point 100 + 40 = 140 is at 280 after the doubling; scrolled to 280 - 100.
    MouseAction a = left_button_down(chart.st, {}, {100, 50}, {40, 30});
    EXPECT_EQ(a.kind, MouseAction::zoom_in);
    EXPECT_EQ(chart.st.scroll_x, 180);
    EXPECT_EQ(chart.st.scroll_y, 110);

    a = right_button_down(chart.st, {}, {100, 50}, {400, 300});
    EXPECT_EQ(a.kind, MouseAction::zoom_out);
    EXPECT_EQ(chart.st.scroll_x, 0);  // zoom 2 goes back to the origin
    EXPECT_EQ(chart.st.scroll_y, 0);
    chart.st.zoom = 4;
    right_button_down(chart.st, {}, {100, 50}, {400, 300});
    EXPECT_EQ(chart.st.scroll_x, 100);
    EXPECT_EQ(chart.st.scroll_y, 100);
    chart.st.zoom = 1;
    EXPECT_EQ(right_button_down(chart.st, {}, {100, 50}, {0, 0}).kind, MouseAction::none);
}

TEST(Mouse, HitTestUsesTheDocumentPointStrictlyInsideAndSkipsHiddenBoxes) {
    Chart chart;
    chart.open(1, 1);
    ASSERT_GE(chart.st.desc_count, 3);
    chart.place(1, 100, 100, 200, 150);
    chart.place(2, 300, 100, 400, 150);
    chart.place(3, 300, 100, 400, 150);  // under box 2
    struct Case {
        MousePoint client, scroll;
        BoxHit::List list;
        int index;
    };
    const Case cases[] = {
        {{150, 120}, {0, 0}, BoxHit::descendant, 1},
        {{100, 120}, {0, 0}, BoxHit::none, 0},       // on the edge
        {{50, 20}, {100, 100}, BoxHit::descendant, 1},  // after a scroll: 150, 120
        {{350, 120}, {0, 0}, BoxHit::descendant, 2},   // the first hit wins
        {{10, 10}, {0, 0}, BoxHit::none, 0},
    };
    for (const Case& c : cases) {
        const BoxHit hit = hit_test(chart.st, {c.client.x + c.scroll.x, c.client.y + c.scroll.y});
        EXPECT_EQ(hit.list, c.list) << c.client.x << "," << c.client.y;
        EXPECT_EQ(hit.index, c.index) << c.client.x << "," << c.client.y;
    }
    chart.st.desc_boxes[2].hidden = 1;
    EXPECT_EQ(hit_test(chart.st, {350, 120}).index, 3);
    EXPECT_FALSE(name_under_mouse(chart.st, {150, 120}, {0, 0}).empty());
    EXPECT_TRUE(name_under_mouse(chart.st, {10, 10}, {0, 0}).empty());
}

TEST(Mouse, HitTestAfterZoomAndScrollFindsTheBoxThePaintStored) {
    // Rectangles are stored in document coordinates at the zoom they were painted with: after a
    // zoom the old ones are forgotten and the new paint stores the doubled ones.
    Chart chart;
    chart.open(1, 1);
    chart.place(2, 1000, 800, 1100, 860);
        EXPECT_EQ(hit_test(chart.st, {150 + 900, 30 + 800}).index, 2);  // client 150,30 scrolled 900,800
    layout_tree(chart.st);
    EXPECT_EQ(hit_test(chart.st, {1050, 830}).list, BoxHit::none);
}

TEST(Mouse, CtrlClicksChooseTheOriginOrThePersonCard) {
    Chart chart;
    chart.open(1, 1);  // descendants of Jean Martin
    ASSERT_GE(chart.st.desc_count, 3);
    int childless = 0, parent = 0;
    for (int i = 2; i <= chart.st.desc_count; ++i) {
        if (chart.st.desc_boxes[i].child_count == 0 && !childless) childless = i;
        if (chart.st.desc_boxes[i].child_count > 0 && !parent) parent = i;
    }
    ASSERT_TRUE(childless && parent);
    chart.place(childless, 10, 10, 50, 50);
    chart.place(parent, 100, 10, 150, 50);
    const MouseKeys ctrl{true, false, false};
    chart.st.previous_origin = 0;
    EXPECT_EQ(left_button_down(chart.st, ctrl, {20, 20}, {0, 0}).kind, MouseAction::none);
    EXPECT_EQ(chart.st.previous_origin, 0);
    const MouseAction a = left_button_down(chart.st, ctrl, {120, 20}, {0, 0});
    EXPECT_EQ(a, (MouseAction{MouseAction::new_origin, chart.st.desc_boxes[parent].person}));
    EXPECT_EQ(chart.st.previous_origin, chart.st.desc_boxes[1].person);
    // Outside every box: nothing, and no zoom.
    EXPECT_EQ(left_button_down(chart.st, ctrl, {500, 500}, {0, 0}).kind, MouseAction::none);
    EXPECT_EQ(right_button_down(chart.st, ctrl, {500, 500}, {0, 0}).kind, MouseAction::none);
    // The card of a descendant box only when bit 0 of the tree type is set.
    EXPECT_EQ(right_button_down(chart.st, ctrl, {20, 20}, {0, 0}).kind, MouseAction::person_card);
    chart.st.tree_type = 2;
    EXPECT_EQ(right_button_down(chart.st, ctrl, {20, 20}, {0, 0}).kind, MouseAction::none);
}

TEST(Mouse, CtrlClickOnAnAncestorWithoutParentsRebuildsOnlyForBothParts) {
    Chart chart;
    chart.open(3, 2);  // ancestors of Paul
    ASSERT_GE(chart.st.asc_count, 2);
    int top = 0;
    for (int i = 2; i <= chart.st.asc_count; ++i)
        if (chart.st.asc_boxes[i].father == 0 && chart.st.asc_boxes[i].mother == 0) top = i;
    ASSERT_GT(top, 0);
    TreeBox& b = chart.st.asc_boxes[top];
    b.left = 10, b.top = 10, b.right = 50, b.bottom = 50;
    const MouseKeys ctrl{true, false, false};
    EXPECT_EQ(left_button_down(chart.st, ctrl, {20, 20}, {0, 0}).kind, MouseAction::none);
    chart.st.tree_type = 3;
    EXPECT_EQ(left_button_down(chart.st, ctrl, {20, 20}, {0, 0}).kind, MouseAction::new_origin);
    EXPECT_EQ(chart.st.previous_origin, chart.st.asc_boxes[1].person);
    EXPECT_EQ(right_button_down(chart.st, ctrl, {20, 20}, {0, 0}).kind, MouseAction::person_card);
}

// A view port that, like a scroll bar given a new range, reports its old position back into the
// state before it is scrolled.
struct ReportingViewPort : platform::RecordingViewPort {
    ChartState* state = nullptr;
    void set_scroll_sizes(std::int64_t w, std::int64_t h, int pw, int ph) override {
        RecordingViewPort::set_scroll_sizes(w, h, pw, ph);
        state->scroll_x = 0;
        state->scroll_y = 0;
    }
};

TEST(Mouse, AClickZoomsAboutItsPointAlsoWhenTheViewReportsItsOldPosition) {
    Chart chart;
    ReportingViewPort view;
    view.state = &chart.st;
    chart.st.view = &view;
    chart.shape(0, 1000, 1000);
    left_button_down(chart.st, {}, {500, 300}, {0, 0});
    ASSERT_TRUE(zoom_in(chart.st));
    EXPECT_EQ(view.positions.back().x, 500);
    EXPECT_EQ(view.positions.back().y, 300);
    chart.st.scroll_x = 700;
    ASSERT_TRUE(zoom_out(chart.st));
    EXPECT_EQ(view.positions.back().x, 0);  // 800 - 800: the whole width fits again
}

TEST(Mouse, ShiftDragPansAndStopsAtZero) {
    Chart chart;
    chart.shape(0, 1000, 1000);
    chart.st.zoom = 4;
    chart.st.scroll_x = 100;
    chart.st.scroll_y = 100;
    left_button_down(chart.st, {false, true, true}, {300, 300}, {100, 100});
    EXPECT_EQ(chart.st.drag_x, 300);
    drag_to(chart.st, {250, 260});  // mouse left and up: the chart follows, the view scrolls on
    EXPECT_EQ(chart.st.scroll_x, 150);
    EXPECT_EQ(chart.st.scroll_y, 140);
    EXPECT_EQ(chart.view.positions.back().x, 150);
    drag_to(chart.st, {600, 600});
    EXPECT_EQ(chart.st.scroll_x, 0);
    EXPECT_EQ(chart.st.scroll_y, 0);
}

}  // namespace
