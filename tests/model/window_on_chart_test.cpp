// The window on the chart: after a layout or a new window size the scroll position shows the
// chart, the boxes found through the index of drawn boxes being those a look at every box finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "model/chart_state.h"
#include "model/descendant_filter.h"
#include "model/layout.h"
#include "model/recompute.h"
#include "model/tree_compute.h"
#include "model/zoom.h"
#include "platform/chooser.h"
#include "platform/host.h"
#include "platform/view_port.h"
#include "test_paths.h"

using namespace quorvel::model;
namespace platform = quorvel::platform;

namespace {

// Answers the chooser with the person of the most descendants (a descendant or a two-part
// chart) or of the most ancestors.
class LargestChart : public platform::PersonChooser {
public:
    explicit LargestChart(int tree_type) : tree_type_(tree_type) {}
    platform::ChooserAnswer choose(PersonRecord* persons, int count) override {
        int best = 1;
        for (int i = 2; i <= count; ++i) {
            const Int128& n = tree_type_ == TREE_ANCESTORS ? persons[i].asc_number : persons[i].desc_number;
            const Int128& m = tree_type_ == TREE_ANCESTORS ? persons[best].asc_number : persons[best].desc_number;
            if (!n.is_negative() && Int128::compare(n, m) > 0) best = i;
        }
        return {true, best, tree_type_};
    }

private:
    int tree_type_;
};

struct Window {
    platform::RecordingHost host;
    platform::RecordingViewPort view;
    ChartState st{host};

    Window() { st.view = &view; }
};

struct Rect {
    double left, top, right, bottom;
};

// Where the screen paint draws a chart point (c across the columns, mirrored as painted; q along
// them) at the state's zoom in the view's client.
struct Drawing {
    double W = 0, H = 0, across = 1, span = 1, extent = 0;
    const ChartState& st;

    explicit Drawing(ChartState& s) : st(s) {
        const platform::ClientSize client = s.view->client_size();
        const int saved = s.tree_extent;
        if (s.asc_count == 0) s.tree_extent = s.desc_extent;  // as the painter has it
        fit_aspect(s, static_cast<int>(s.zoom * (client.width - 2)), static_cast<int>(s.zoom * (client.height - 2)), H,
                   W);
        extent = s.tree_extent;
        across = s.tree_extent + s.larg + 18;
        s.tree_extent = saved;
        span = s.pos_max - s.pos_min + 10;
    }
    double x(double c) const { return (c + 9) / across * W + 1; }
    double y(double q) const { return (q - st.pos_min + 5) / span * H + 1; }
    // A drawn box's rectangle; false for a box the paint does not draw.
    bool box(bool ancestors, int i, Rect& r) const {
        const TreeBox& b = ancestors ? st.asc_boxes[i] : st.desc_boxes[i];
        if (b.empty == BOX_NOT_DRAWN) return false;
        if (ancestors ? b.person <= 0 && b.empty != BOX_EMPTY : b.hidden != 0 || (b.person == 0 && b.empty == BOX_ORDINARY))
            return false;
        const double c = ancestors ? (st.inversion_temps ? extent - b.column : b.column)
                                   : (st.inversion_temps ? b.column + extent - st.desc_extent : st.desc_extent - b.column);
        const int units = 10 + 4 * ((st.daten || st.lieu) && (st.dated || st.lieu_dece) ? 1 : 0);
        r = {x(c), y(b.position - 5), x(c + st.larg), y(b.position - 5 + units)};
        return true;
    }
};

// The scroll position that shows the chart for a window whose centre is at (cx, cy) of the
// drawing, by a look at every box in list order: the position itself when a box meets the
// window, else the one centred on the nearest box (the first of those as near).
platform::RecordingViewPort::Position looked_at_every_box(ChartState& st, double cx, double cy) {
    const Drawing d(st);
    const platform::ClientSize client = st.view->client_size();
    const double hw = client.width / 2, hh = client.height / 2;
    double best = INFINITY, bx = cx, by = cy;
    bool shown = false;
    for (const bool ancestors : {false, true}) {
        for (int i = 1; i <= (ancestors ? st.asc_count : st.desc_count); ++i) {
            Rect r{};
            if (!d.box(ancestors, i, r)) continue;
            shown = shown || (r.right >= cx - hw && r.left <= cx + hw && r.bottom >= cy - hh && r.top <= cy + hh);
            const double dx = std::max({r.left - cx, cx - r.right, 0.0});
            const double dy = std::max({r.top - cy, cy - r.bottom, 0.0});
            if (dx * dx + dy * dy < best) best = dx * dx + dy * dy, bx = (r.left + r.right) / 2, by = (r.top + r.bottom) / 2;
        }
    }
    if (!shown && std::isfinite(best)) cx = bx, cy = by;
    return {static_cast<std::int64_t>(std::clamp(cx - hw, 0.0, static_cast<double>(INT32_MAX))),
            static_cast<std::int64_t>(std::max(cy - hh, 0.0))};
}

}  // namespace

// Real charts at zooms where the window falls in gaps, the window all over the drawing and past
// it: the position kept is the one a look at every box gives.
TEST(WindowOnChart, TheIndexFindsWhatALookAtEveryBoxFinds) {
    struct Case {
        const char* what;
        const char* file;
        int tree_type;
        int inversion;
        bool filtered;
    };
    const Case cases[] = {
        {"descendants", "kennedy.ged", TREE_DESCENDANTS, 0, false},
        {"descendants, time reversed", "bourbon.ged", TREE_DESCENDANTS, 1, false},
        {"descendants filtered", "bourbon.ged", TREE_DESCENDANTS, 0, true},
        {"ancestors", "bourbon.ged", TREE_ANCESTORS, 0, false},
        {"ancestors, time reversed", "bourbon.ged", TREE_ANCESTORS, 1, false},
        {"both parts", "kennedy.ged", TREE_BOTH, 0, false},
        {"both parts, time reversed", "kennedy.ged", TREE_BOTH, 1, false},
        {"siblings", "bach.ged", TREE_SIBLINGS, 0, false},
        {"uncles and aunts", "bach.ged", TREE_UNCLES, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Window w;
        LargestChart chooser(c.tree_type);
        w.st.chooser = &chooser;
        w.st.inversion_temps = c.inversion;
        ASSERT_EQ(open_gedcom(w.st, quorvel::test::gedcom_dir() + "/" + c.file), 0);
        ChartState& st = w.st;
        ASSERT_GT(st.desc_count + st.asc_count, 10);
        if (c.filtered) {
            st.filter_root[0] = 2;
            apply_descendant_filter(st);
            ASSERT_EQ(layout_tree(st), 0);
        }
        int shown = 0, moved = 0;
        for (const std::int64_t zoom : {1, 4, 32, 256}) {
            st.zoom = zoom;
            const Drawing d(st);
            for (int gx = -2; gx <= 22; ++gx) {
                for (int gy = -2; gy <= 22; ++gy) {
                    // The window's centre on a grid over the drawing and a little past it.
                    const double cx = std::floor(d.W * gx / 20), cy = std::floor(d.H * gy / 20);
                    st.scroll_x = static_cast<int>(std::max(cx - w.view.client.width / 2, 0.0));
                    st.scroll_y = static_cast<std::int64_t>(std::max(cy - w.view.client.height / 2, 0.0));
                    const auto expected = looked_at_every_box(st, st.scroll_x + w.view.client.width / 2,
                                                              static_cast<double>(st.scroll_y) + w.view.client.height / 2);
                    const int x = st.scroll_x;
                    const std::int64_t y = st.scroll_y;
                    keep_window_on_chart(st, zoom);
                    ASSERT_EQ(st.scroll_x, expected.x) << "zoom " << zoom << " at " << gx << ", " << gy;
                    ASSERT_EQ(st.scroll_y, expected.y) << "zoom " << zoom << " at " << gx << ", " << gy;
                    ++(st.scroll_x == x && st.scroll_y == y ? shown : moved);
                }
            }
        }
        // Both ways were taken.
        EXPECT_GT(shown, 0);
        EXPECT_GT(moved, 0);

        // A window smaller than the gaps, half-way between two boxes of a column.
        w.view.client = {42, 42};
        st.scroll_client = w.view.client;
        st.zoom = 256;
        const Drawing d(st);
        for (const bool ancestors : {false, true}) {
            const TreeBox* boxes = ancestors ? st.asc_boxes : st.desc_boxes;
            for (int k = 1; k < (ancestors ? st.asc_count : st.desc_count); ++k) {
                Rect a{}, b{};
                if (boxes[k].column != boxes[k + 1].column || !d.box(ancestors, k, a) || !d.box(ancestors, k + 1, b)) continue;
                if (a.top > b.top) std::swap(a, b);
                st.scroll_x = static_cast<int>((a.left + a.right) / 2) - 21;
                st.scroll_y = static_cast<std::int64_t>((a.bottom + b.top) / 2) - 21;
                const auto expected = looked_at_every_box(st, st.scroll_x + 21, static_cast<double>(st.scroll_y) + 21);
                keep_window_on_chart(st, st.zoom);
                ASSERT_EQ(st.scroll_x, expected.x) << "between boxes " << k << " and " << k + 1;
                ASSERT_EQ(st.scroll_y, expected.y) << "between boxes " << k << " and " << k + 1;
            }
        }
    }
}

// The chart is drawn to the window's size: a window of another size goes on showing the chart
// point at its centre, and a window on no box comes onto the chart, as after a layout. A window
// grown past the drawing's limit at the deepest zoom halves the zoom.
TEST(WindowOnChart, AWindowOfANewSizeStaysOnTheChart) {
    enum Where { kOnBox, kPast };  // centred on a box, or far past the chart's end
    struct Case {
        const char* what;
        platform::ClientSize size;
        std::int64_t zoom, expected;
        Where where;
    };
    const std::int64_t deep = std::int64_t{1} << 20;  // 2^20 x 800 fits the drawing, x 1600 not
    const Case cases[] = {
        {"grown both ways", {1602, 1002}, 8, 8, kOnBox},
        {"grown across", {1602, 602}, 8, 8, kOnBox},
        {"grown along", {802, 1202}, 8, 8, kOnBox},
        {"shrunk", {402, 302}, 8, 8, kOnBox},
        {"zoom 2", {1602, 1002}, 2, 2, kOnBox},
        {"grown past the drawing's limit", {1602, 1002}, deep, deep / 2, kOnBox},
        {"grown, the window past the chart", {1602, 1002}, 8, 8, kPast},
        {"shrunk, the window past the chart", {402, 302}, 8, 8, kPast},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Window w;
        LargestChart chooser(TREE_BOTH);
        w.st.chooser = &chooser;
        ASSERT_EQ(open_gedcom(w.st, quorvel::test::data_dir() + "/recompute_family.ged"), 0);
        ChartState& st = w.st;
        client_resized(st);  // the window as first shown
        st.zoom = c.zoom;
        // The box farthest from the drawing's edges at the top and the left.
        bool ancestors = false;
        int i = 0;
        Rect r{};
        for (const bool a : {false, true}) {
            for (int k = 1; k <= (a ? st.asc_count : st.desc_count); ++k) {
                Rect b{};
                if (Drawing(st).box(a, k, b) && (i == 0 || std::min(b.left, b.top) > std::min(r.left, r.top)))
                    ancestors = a, i = k, r = b;
            }
        }
        ASSERT_NE(i, 0);
        const double u = (r.left + r.right) / 2 - 1, v = (r.top + r.bottom) / 2 - 1;  // from the drawing's origin
        if (c.where == kPast) {
            st.scroll_x = 50000000;
            st.scroll_y = 40000000;
        } else {
            st.scroll_x = static_cast<int>(u + 1) - w.view.client.width / 2;
            st.scroll_y = static_cast<std::int64_t>(v + 1) - w.view.client.height / 2;
        }
        const int x_before = st.scroll_x;
        const std::int64_t y_before = st.scroll_y;
        const platform::ClientSize first = w.view.client;
        w.view.client = c.size;
        EXPECT_EQ(client_resized(st), c.expected != c.zoom);
        EXPECT_EQ(st.zoom, c.expected);
        const Drawing d(st);
        const double cx = st.scroll_x + c.size.width / 2, cy = static_cast<double>(st.scroll_y) + c.size.height / 2;
        ASSERT_TRUE(d.box(ancestors, i, r));
        if (c.where == kOnBox) {
            // The box's centre, where the drawing of the new size puts it, is at the window's.
            EXPECT_NEAR(cx, (r.left + r.right) / 2, 2);
            EXPECT_NEAR(cy, (r.top + r.bottom) / 2, 2);
        } else {
            EXPECT_EQ(looked_at_every_box(st, cx, cy).x, st.scroll_x) << "the window shows no box";
            EXPECT_EQ(looked_at_every_box(st, cx, cy).y, st.scroll_y) << "the window shows no box";
        }
        // The view is told the range and the position of the new size.
        ASSERT_FALSE(w.view.positions.empty());
        EXPECT_EQ(w.view.positions.back().x, st.scroll_x);
        EXPECT_EQ(w.view.positions.back().y, st.scroll_y);
        // And back to the first size, where the zoom was kept: the window is where it was.
        if (c.where == kOnBox && c.expected == c.zoom) {
            w.view.client = first;
            EXPECT_FALSE(client_resized(st));
            EXPECT_NEAR(st.scroll_x, x_before, 2);
            EXPECT_NEAR(static_cast<double>(st.scroll_y), static_cast<double>(y_before), 2);
        }
    }
}
