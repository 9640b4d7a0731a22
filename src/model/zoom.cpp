// Zoom by powers of two within the limits of the drawing's device coordinates.
#include "model/zoom.h"

#include <algorithm>

#include "model/chart_state.h"
#include "model/layout.h"

namespace quorvel::model {

namespace {

bool has_boxes(const ChartState& state) { return state.desc_count != 0 || state.asc_count != 0; }

}  // namespace

bool zoom_fits_device(const ChartState& state, std::int64_t zoom) {
    if (zoom < 1) return true;
    const platform::ClientSize client = state.view ? state.view->client_size() : platform::ClientSize{3, 3};
    const std::int64_t inset = std::max<std::int64_t>({std::int64_t{client.width} - 2, std::int64_t{client.height} - 2, 1});
    return zoom <= kMaxDrawingExtent / inset;
}

bool client_resized(ChartState& state) {
    const std::int64_t before = state.zoom;
    while (state.zoom > 1 && !zoom_fits_device(state, state.zoom)) state.zoom /= 2;
    keep_window_on_chart(state, before);
    update_scroll_sizes(state);
    return state.zoom != before;
}

bool zoom_in_refused(const ChartState& state) {
    if (!zoom_fits_device(state, 2 * state.zoom)) return true;
    const double z = static_cast<double>(state.zoom);
    // Boxes already taller and wider than the chart has room for at double size.
    const double extent = static_cast<double>(static_cast<unsigned>(state.tree_extent));
    return 20 * z > state.pos_max - state.pos_min && 2 * state.larg * z > extent + state.larg;
}

bool zoom_in(ChartState& state) {
    if (zoom_in_refused(state)) return false;
    state.zoom *= 2;
    update_scroll_sizes(state);
    return true;
}

bool zoom_out(ChartState& state) {
    if (state.zoom <= 1) return false;
    state.zoom /= 2;
    platform::ViewPort* view = state.view;
    if (!view) return true;
    if (has_boxes(state)) {
        const ScrollExtent e = scroll_extent(state, view->client_size());
        // The position stays where it was as far as the smaller area allows (read before the
        // range changes: a view may report its old position back meanwhile).
        const std::int64_t x = std::max<std::int64_t>(std::min<std::int64_t>(state.scroll_x, e.width - e.inset_width), 0);
        const std::int64_t y = std::max<std::int64_t>(std::min(state.scroll_y, e.height - e.inset_height), 0);
        view->set_scroll_sizes(e.width, e.height, 128, 128);
        state.scroll_x = static_cast<int>(x);
        state.scroll_y = y;
        view->scroll_to_position(x, y);
    }
    view->invalidate();
    return true;
}

void zoom_default(ChartState& state) {
    state.zoom = 1;
    state.scroll_x = 0;
    state.scroll_y = 0;
    platform::ViewPort* view = state.view;
    if (!view) return;
    const ScrollExtent e = scroll_extent(state, view->client_size());
    view->set_scroll_sizes(std::max<std::int64_t>(e.width, 0), std::max<std::int64_t>(e.height, 0), 128, 128);
    view->scroll_to_position(0, 0);
    view->invalidate();
}

}  // namespace quorvel::model
