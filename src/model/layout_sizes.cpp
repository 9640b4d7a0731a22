// Drawing sizes of the laid-out chart: the undistorted drawing area (fit_aspect) and the view's
// scroll range at the current zoom (update_scroll_sizes), and the scroll position that keeps the
// window on the chart after a layout. Read the extents the layout wrote.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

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

Shape shape_with(const ChartState& st, double extent) {
    Shape s{};
    s.across = extent + st.larg;
    s.span = st.pos_max - st.pos_min + 10;
    s.ratio = s.across / s.span;
    return s;
}

Shape shape_of(const ChartState& st) { return shape_with(st, st.tree_extent); }

// The fit_aspect rule for a chart of shape `s`.
void fit_shape(const Shape& s, int width, int height, double& out_height, double& out_width) {
    out_height = height;
    out_width = width;
    const double aspect = static_cast<double>(width) / static_cast<double>(height);
    if (aspect > 1.5 * s.ratio) {
        out_width = height * 1.5 * s.across / s.span;
    } else if (0.7 * s.ratio > aspect) {
        out_height = s.span * width / (0.7 * s.across);
    }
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
    fit_shape(shape_of(state), width, height, out_height, out_width);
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

namespace {

// The laid-out chart as the screen paint draws it at the state's zoom in a client of the given
// size, in the drawing's coordinates (client point plus scroll position).
class DrawnChart {
  public:
    DrawnChart(const ChartState& st, platform::ClientSize client) : st_(st) {
        // A chart without ancestors spans its descendant part.
        extent_ = st.asc_count == 0 ? st.desc_extent : st.tree_extent;
        const Shape s = shape_with(st, extent_);
        const auto device = [](std::int64_t v) {
            return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
        };
        fit_shape(s, device(st.zoom * (std::int64_t{client.width} - 2)), device(st.zoom * (std::int64_t{client.height} - 2)),
                  H_, W_);
        across_ = s.across + 18;
        span_ = s.span;
        units_ = 10 + 4 * ((st.daten || st.lieu) && (st.dated || st.lieu_dece) ? 1 : 0);
    }

    struct Rect {
        double left, top, right, bottom;
    };
    /// The person part of a box whose column coordinate is `c` (mirrored as the paint has it).
    Rect box(double c, double position) const {
        return {x(c), y(position - 5), x(c + st_.larg), y(position - 5 + units_)};
    }
    /// Column coordinates: descendant_extent - column, or column for an ancestor box.
    double descendant_c(const TreeBox& b) const {
        return st_.inversion_temps ? b.column + extent_ - st_.desc_extent : st_.desc_extent - b.column;
    }
    double ancestor_c(const TreeBox& b) const { return st_.inversion_temps ? extent_ - b.column : b.column; }

  private:
    double x(double u) const { return (u + 9) / across_ * W_ + 1; }
    double y(double q) const { return (q - st_.pos_min + 5) / span_ * H_ + 1; }

    const ChartState& st_;
    double extent_ = 0, across_ = 1, span_ = 1, W_ = 0, H_ = 0;
    int units_ = 10;
};

}  // namespace

void keep_window_on_chart(ChartState& state, std::int64_t zoom_before) {
    const platform::ViewPort* view = state.view;
    if (!view || state.zoom < 1) return;
    const platform::ClientSize client = view->client_size();
    const double half_w = client.width / 2, half_h = client.height / 2;
    // The drawing's point at the window's centre.
    double cx = state.scroll_x + half_w, cy = static_cast<double>(state.scroll_y) + half_h;
    // The zoom only ever halves here: the point's distance from the drawing's origin (one pixel
    // in) shrinks with it.
    if (zoom_before > state.zoom) {
        const double f = static_cast<double>(state.zoom) / static_cast<double>(zoom_before);
        cx = 1 + (cx - 1) * f;
        cy = 1 + (cy - 1) * f;
    }
    if ((state.desc_count != 0 || state.asc_count != 0) && client.width > 2 && client.height > 2 &&
        state.pos_max - state.pos_min + 10 > 0) {
        // A window that shows no box of the new chart (past its end, or in a gap of it) is
        // brought to the box nearest its centre.
        const DrawnChart chart(state, client);
        bool shown = false;
        double best = INFINITY, bx = cx, by = cy;
        const auto consider = [&](const DrawnChart::Rect& r) {
            if (!(r.right >= cx - half_w && r.left <= cx + half_w && r.bottom >= cy - half_h && r.top <= cy + half_h)) {
                const double dx = std::max({r.left - cx, cx - r.right, 0.0});
                const double dy = std::max({r.top - cy, cy - r.bottom, 0.0});
                const double d = dx * dx + dy * dy;
                if (d < best) best = d, bx = (r.left + r.right) / 2, by = (r.top + r.bottom) / 2;
                return false;
            }
            return true;
        };
        for (int i = 1; i <= state.desc_count && state.desc_boxes && !shown; ++i) {
            const TreeBox& b = state.desc_boxes[i];
            if (b.hidden != 0 || b.empty == BOX_NOT_DRAWN || (b.person == 0 && b.empty == BOX_ORDINARY)) continue;
            shown = consider(chart.box(chart.descendant_c(b), b.position));
        }
        for (int i = 1; i <= state.asc_count && state.asc_boxes && !shown; ++i) {
            const TreeBox& b = state.asc_boxes[i];
            if (b.empty == BOX_NOT_DRAWN || (b.person <= 0 && b.empty != BOX_EMPTY)) continue;
            shown = consider(chart.box(chart.ancestor_c(b), b.position));
        }
        if (!shown && std::isfinite(best)) cx = bx, cy = by;
    }
    const auto position = [](double v) {
        return std::isfinite(v) ? std::clamp(v, 0.0, 4.0e18) : 0.0;
    };
    state.scroll_x = static_cast<int>(std::min(position(cx - half_w), static_cast<double>(INT32_MAX)));
    state.scroll_y = static_cast<std::int64_t>(position(cy - half_h));
}

}  // namespace quorvel::model
