// Drawing sizes of the laid-out chart: the undistorted drawing area (fit_aspect) and the view's
// scroll range at the current zoom (update_scroll_sizes), and the scroll position that keeps the
// window on the chart after a layout or a new window size. Read the extents the layout wrote.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <vector>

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

// The laid-out chart as the screen paint draws it at a zoom in a client of the given size, in
// the drawing's coordinates (client point plus scroll position).
class DrawnChart {
  public:
    DrawnChart(const ChartState& st, platform::ClientSize client, std::int64_t zoom) : st_(st) {
        // A chart without ancestors spans its descendant part.
        extent_ = st.asc_count == 0 ? st.desc_extent : st.tree_extent;
        const Shape s = shape_with(st, extent_);
        const auto device = [](std::int64_t v) {
            return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
        };
        fit_shape(s, device(zoom * (std::int64_t{client.width} - 2)), device(zoom * (std::int64_t{client.height} - 2)),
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
    /// Column coordinates of a column of the descendant list (descendant_extent - column) or of
    /// the ancestor list (column), each mirrored for a reversed time axis.
    double c_of(bool ancestors, std::int32_t column) const {
        if (ancestors) return st_.inversion_temps ? extent_ - column : column;
        return st_.inversion_temps ? column + extent_ - st_.desc_extent : st_.desc_extent - column;
    }
    double width() const { return W_; }
    double height() const { return H_; }

  private:
    double x(double u) const { return (u + 9) / across_ * W_ + 1; }
    double y(double q) const { return (q - st_.pos_min + 5) / span_ * H_ + 1; }

    const ChartState& st_;
    double extent_ = 0, across_ = 1, span_ = 1, W_ = 0, H_ = 0;
    int units_ = 10;
};

bool drawn_descendant(const TreeBox& b) {
    return b.hidden == 0 && b.empty != BOX_NOT_DRAWN && !(b.person == 0 && b.empty == BOX_ORDINARY);
}
bool drawn_ancestor(const TreeBox& b) { return b.empty != BOX_NOT_DRAWN && !(b.person <= 0 && b.empty != BOX_EMPTY); }

}  // namespace

// The boxes each list draws, at a finite position, by column: the columns in ascending order,
// each column's boxes by position, then box index.
struct DrawnBoxIndex {
    struct Column {
        std::int32_t column = 0;
        int first = 0, last = 0;  // the column's range in position and box
    };
    struct List {
        std::vector<Column> columns;
        std::vector<double> position;
        std::vector<int> box;
    };
    LayoutStamp made;  // the layout the index was made from
    List lists[2];  // the descendant list, the ancestor list
};

namespace {

void index_list(const TreeBox* boxes, int count, bool ancestors, DrawnBoxIndex::List& list) {
    struct Key {
        std::int32_t column;
        double position;
        int box;
        bool operator<(const Key& o) const {
            if (column != o.column) return column < o.column;
            if (position != o.position) return position < o.position;
            return box < o.box;
        }
    };
    std::vector<Key> keys;
    for (int i = 1; i <= count && boxes; ++i) {
        const TreeBox& b = boxes[i];
        // A box at no finite position is drawn nowhere the window can be.
        if ((ancestors ? drawn_ancestor(b) : drawn_descendant(b)) && std::isfinite(b.position))
            keys.push_back({b.column, b.position, i});
    }
    if (!std::is_sorted(keys.begin(), keys.end())) std::sort(keys.begin(), keys.end());
    list.position.reserve(keys.size());
    list.box.reserve(keys.size());
    for (const Key& k : keys) {
        if (list.columns.empty() || list.columns.back().column != k.column)
            list.columns.push_back({k.column, static_cast<int>(list.box.size()), 0});
        list.position.push_back(k.position);
        list.box.push_back(k.box);
        list.columns.back().last = static_cast<int>(list.box.size());
    }
}

// The index of the state's current layout, made when the one kept is of another; null when
// memory lacks for it.
const DrawnBoxIndex* drawn_box_index(ChartState& st) {
    const DrawnBoxIndex* kept = st.drawn_box_index.get();
    if (kept && is_current(kept->made, st)) return kept;
    st.drawn_box_index.reset();
    try {
        auto index = std::make_shared<DrawnBoxIndex>();
        index->made = layout_stamp(st);
        index_list(st.desc_boxes, st.desc_count, false, index->lists[0]);
        index_list(st.asc_boxes, st.asc_count, true, index->lists[1]);
        st.drawn_box_index = std::move(index);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return st.drawn_box_index.get();
}

// The drawn boxes around a window, found column by column: the columns that can meet a point are
// found by a binary search, and in each the boxes by another. Whatever the order of the search,
// what it finds is what a look at every box in list order finds.
class WindowSearch {
  public:
    WindowSearch(const DrawnChart& chart, const DrawnBoxIndex& index) : chart_(chart), index_(index) {}

    /// True when a box meets the rectangle [x0, x1] x [y0, y1].
    bool any_box_meets(double x0, double y0, double x1, double y1) const {
        for (int a = 0; a < 2; ++a) {
            const Columns cols(chart_, index_.lists[a], a == 1);
            for (int k = cols.first_reaching(x0); k < cols.size(); ++k) {
                const DrawnBoxIndex::Column& col = cols.at(k);
                const double c = chart_.c_of(a == 1, col.column);
                if (chart_.box(c, 0).left > x1) break;
                const int j = first_reaching(index_.lists[a], col, c, y0);
                if (j < col.last && chart_.box(c, index_.lists[a].position[static_cast<std::size_t>(j)]).top <= y1)
                    return true;
            }
        }
        return false;
    }

    struct Nearest {
        double d = INFINITY;  // squared distance from the point
        int list = 0, box = 0;
        DrawnChart::Rect rect{};
    };
    /// The box nearest (cx, cy), ties to the first in list order (descendants first); d is
    /// infinite when there is none.
    Nearest nearest(double cx, double cy) const {
        Nearest best;
        for (int a = 0; a < 2; ++a) {
            const Columns cols(chart_, index_.lists[a], a == 1);
            // Columns are met in the order of their distance across, outwards on each side.
            const int k0 = cols.first_reaching(cx);
            for (int k = k0; k < cols.size(); ++k)
                if (!nearest_in(a, cols.at(k), cx, cy, best)) break;
            for (int k = k0 - 1; k >= 0; --k)
                if (!nearest_in(a, cols.at(k), cx, cy, best)) break;
        }
        return best;
    }

  private:
    // A list's columns from left to right as drawn: the mirroring of a list puts them in
    // ascending or descending column order.
    class Columns {
      public:
        Columns(const DrawnChart& chart, const DrawnBoxIndex::List& list, bool ancestors)
            : chart_(chart), list_(list), ancestors_(ancestors) {
            const std::size_t n = list.columns.size();
            rising_ = n < 2 || left(list.columns.front()) <= left(list.columns.back());
        }
        int size() const { return static_cast<int>(list_.columns.size()); }
        const DrawnBoxIndex::Column& at(int k) const {
            return list_.columns[static_cast<std::size_t>(rising_ ? k : size() - 1 - k)];
        }
        /// The first column whose right edge is at x or beyond.
        int first_reaching(double x) const {
            int lo = 0, hi = size();
            while (lo < hi) {
                const int mid = lo + (hi - lo) / 2;
                if (chart_.box(chart_.c_of(ancestors_, at(mid).column), 0).right < x)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            return lo;
        }

      private:
        double left(const DrawnBoxIndex::Column& col) const { return chart_.box(chart_.c_of(ancestors_, col.column), 0).left; }

        const DrawnChart& chart_;
        const DrawnBoxIndex::List& list_;
        bool ancestors_;
        bool rising_ = true;
    };

    // The first box of the column whose bottom edge is at y or below.
    int first_reaching(const DrawnBoxIndex::List& list, const DrawnBoxIndex::Column& col, double c, double y) const {
        int lo = col.first, hi = col.last;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (chart_.box(c, list.position[static_cast<std::size_t>(mid)]).bottom < y)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }

    static double distance(double low, double high, double v) { return std::max({low - v, v - high, 0.0}); }

    // Takes the column's box nearest (cx, cy) into `best` when it is nearer, or as near and
    // earlier in list order. False when the column is farther across than `best` is in all: so
    // are the columns beyond it.
    bool nearest_in(int a, const DrawnBoxIndex::Column& col, double cx, double cy, Nearest& best) const {
        const DrawnBoxIndex::List& list = index_.lists[a];
        const double c = chart_.c_of(a == 1, col.column);
        const DrawnChart::Rect across = chart_.box(c, 0);
        const double dx = distance(across.left, across.right, cx);
        if (dx * dx > best.d) return false;
        const auto dy_of = [&](int j) {
            const DrawnChart::Rect r = chart_.box(c, list.position[static_cast<std::size_t>(j)]);
            return distance(r.top, r.bottom, cy);
        };
        // The distance along falls to the first box reaching cy and grows from it: the nearest
        // boxes are a run around that one.
        const int j = first_reaching(list, col, c, cy);
        double dy = INFINITY;
        if (j > col.first) dy = dy_of(j - 1);
        if (j < col.last) dy = std::min(dy, dy_of(j));
        if (!std::isfinite(dy)) return true;
        const double d = dx * dx + dy * dy;
        if (d > best.d) return true;
        int box = 0;
        for (int k = j - 1; k >= col.first && dy_of(k) == dy; --k) box = box == 0 ? list.box[k] : std::min(box, list.box[k]);
        for (int k = j; k < col.last && dy_of(k) == dy; ++k) box = box == 0 ? list.box[k] : std::min(box, list.box[k]);
        if (d < best.d || (d == best.d && (a < best.list || (a == best.list && box < best.box)))) {
            const TreeBox& b = (a == 1 ? index_.made.asc_boxes : index_.made.desc_boxes)[box];
            best = {d, a, box, chart_.box(c, b.position)};
        }
        return true;
    }

    const DrawnChart& chart_;
    const DrawnBoxIndex& index_;
};

}  // namespace

void keep_window_on_chart(ChartState& state, std::int64_t zoom_before) {
    const platform::ViewPort* view = state.view;
    if (!view || state.zoom < 1) return;
    const platform::ClientSize client = view->client_size();
    platform::ClientSize before = state.scroll_client;
    if (before.width <= 2 || before.height <= 2) before = client;
    state.scroll_client = client;
    // The drawing's point at the window's centre.
    double cx = state.scroll_x + before.width / 2, cy = static_cast<double>(state.scroll_y) + before.height / 2;
    // The point's distance from the drawing's origin (one pixel in) follows the drawing's size:
    // it shrinks with a halved zoom, and a window of another size draws the chart at another.
    double fx = 1, fy = 1;
    if (zoom_before > state.zoom) fx = fy = static_cast<double>(state.zoom) / static_cast<double>(zoom_before);
    if (before.width != client.width || before.height != client.height) {
        const DrawnChart now(state, client, 1), was(state, before, 1);
        const double rx = now.width() / was.width(), ry = now.height() / was.height();
        if (std::isfinite(rx) && std::isfinite(ry) && rx > 0 && ry > 0) fx *= rx, fy *= ry;
    }
    if (fx != 1 || fy != 1) {
        cx = 1 + (cx - 1) * fx;
        cy = 1 + (cy - 1) * fy;
    }
    const double half_w = client.width / 2, half_h = client.height / 2;
    if ((state.desc_count != 0 || state.asc_count != 0) && client.width > 2 && client.height > 2 &&
        state.pos_max - state.pos_min + 10 > 0) {
        // A window that shows no box of the chart (past its end, or in a gap of it) is brought
        // to the box nearest its centre.
        const DrawnChart chart(state, client, state.zoom);
        const DrawnBoxIndex* index = drawn_box_index(state);
        if (index) {
            const WindowSearch search(chart, *index);
            if (!search.any_box_meets(cx - half_w, cy - half_h, cx + half_w, cy + half_h)) {
                const WindowSearch::Nearest n = search.nearest(cx, cy);
                if (std::isfinite(n.d)) cx = (n.rect.left + n.rect.right) / 2, cy = (n.rect.top + n.rect.bottom) / 2;
            }
        }
    }
    const auto position = [](double v) {
        return std::isfinite(v) ? std::clamp(v, 0.0, 4.0e18) : 0.0;
    };
    state.scroll_x = static_cast<int>(std::min(position(cx - half_w), static_cast<double>(INT32_MAX)));
    state.scroll_y = static_cast<std::int64_t>(position(cy - half_h));
}

}  // namespace quorvel::model
