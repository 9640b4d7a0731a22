#include "app/output_paint.h"

#include <QPainter>

#include "platform/qt/qt_dc.h"
#include "render/draw.h"
#include "render/export_geometry.h"

namespace quorvel::app {

void OnDraw(model::ChartState& state, render::ChartImages& images, QImage& picture,
            render::PaintMessages& messages) {
    if (picture.width() < 3 || picture.height() < 3) return;
    const std::int64_t x = state.scroll_x;
    const std::int64_t y = state.scroll_y;
    render::PaintGeometry g = render::screen_geometry(state.zoom, picture.width(), picture.height(), x, y);
    // The painter's origin follows the scroll position: the chart is drawn in the coordinates
    // of the whole scrolled area.
    QPainter painter(&picture);
    painter.translate(static_cast<double>(-x), static_cast<double>(-y));
    platform::QtDc dc(painter);
    render::draw(state, images, dc, g.size, g.client, g.update, messages, render::PaintTarget::screen);
}

}  // namespace quorvel::app
