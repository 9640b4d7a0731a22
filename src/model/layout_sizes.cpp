// Drawing sizes of the laid-out chart: the undistorted drawing area (fit_aspect) and the view's
// scroll range at the current zoom (update_scroll_sizes). Read the extents the layout wrote.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/chart_state.h"
#include "model/layout.h"

namespace quorvel::model {

namespace {

// The chart's own shape: across its generations and along them, in layout units.
struct Shape {
    double across;
    double span;
    double ratio;
};

Shape shape_of(const ChartState& st) {
    Shape s{};
    s.across = st.tree_extent + st.larg;
    s.span = st.pos_max - st.pos_min + 10;
    s.ratio = s.across / s.span;
    return s;
}

// Truncation toward zero that stays defined for any double.
std::int64_t truncate_to_int64(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9.2e18) return INT64_MAX;
    if (v <= -9.2e18) return INT64_MIN;
    return static_cast<std::int64_t>(v);
}

}  // namespace

int fit_aspect(const ChartState& state, int width, int height, double& out_height, double& out_width) {
    const Shape s = shape_of(state);
    out_height = height;
    out_width = width;
    const double aspect = static_cast<double>(width) / static_cast<double>(height);
    if (aspect > 1.5 * s.ratio) {
        out_width = height * 1.5 * s.across / s.span;
    } else if (0.7 * s.ratio > aspect) {
        out_height = s.span * width / (0.7 * s.across);
    }
    return 0;
}

ScrollExtent scroll_extent(const ChartState& state, platform::ClientSize client) {
    const std::int64_t inset_width = client.width - 2;
    const std::int64_t inset_height = client.height - 2;
    ScrollExtent e{state.zoom * inset_width, state.zoom * inset_height, inset_width, inset_height};
    // A zero height leaves no ratio to compare: the zoomed client size is used as it is.
    if ((state.desc_count != 0 || state.asc_count != 0) && state.pos_max != state.pos_min &&
        state.tree_extent != 0 && e.height != 0) {
        // The chart as the painter fits it at this zoom (fit_aspect's rule), with one window of
        // room beyond it, never more than the zoomed window: a zoom about any point of the chart
        // can then keep that point under the mouse, also where the chart is smaller than the
        // window, as in the fitted picture of zoom 1.
        const Shape s = shape_of(state);
        const double aspect = static_cast<double>(e.width) / static_cast<double>(e.height);
        if (aspect > 1.5 * s.ratio) {
            e.width = std::min(e.width, truncate_to_int64(e.height * 1.5 * s.across / s.span) + client.width);
        } else if (0.7 * s.ratio > aspect) {
            e.height = std::min(e.height, truncate_to_int64(e.width * s.span / (0.7 * s.across)) + client.height);
        }
    }
    return e;
}

void update_scroll_sizes(ChartState& state) {
    platform::ViewPort* view = state.view;
    if (!view) return;
    if (state.desc_count != 0 || state.asc_count != 0) {
        const ScrollExtent e = scroll_extent(state, view->client_size());
        // Read before the range changes: a view may report its old position back meanwhile.
        const std::int64_t x = e.inset_width > e.width ? 0 : state.scroll_x;
        const std::int64_t y = e.inset_height > e.height ? 0 : state.scroll_y;
        view->set_scroll_sizes(e.width, e.height, 128, 128);
        view->scroll_to_position(x, y);
    }
    view->invalidate();
}

}  // namespace quorvel::model
