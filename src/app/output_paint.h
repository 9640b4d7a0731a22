#pragma once
// The window's paint of the chart, shared by the view and the clipboard copy: the visible part
// of the chart at the current zoom and scroll position.
#include <QImage>

#include "model/chart_state.h"
#include "render/image.h"
#include "render/paint_messages.h"

namespace quorvel::app {

/// Paints on `picture` (the client area, device pixels) what the window shows: the chart at the
/// zoom and scroll position of `state`, client inset by one pixel. A picture under 3 pixels on a
/// side is left as it is. Failures are collected in `messages`.
void OnDraw(model::ChartState& state, render::ChartImages& images, QImage& picture,
            render::PaintMessages& messages);

}  // namespace quorvel::app
