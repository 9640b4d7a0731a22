#include "app/print_chart.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "model/chart_state.h"
#include "platform/host.h"
#include "platform/qt/qt_dc.h"
#include "render/draw.h"
#include "render/export_geometry.h"

namespace quorvel::app {

bool print_chart(QPrinter& printer, model::ChartState& state, platform::Host& host) {
    const std::uint32_t across = state.m_miseenpage.m_largeur;
    const std::uint32_t down = state.m_miseenpage.m_hauteur;
    const int pages = render::page_count(across, down);
    int first = 1;
    int last = pages;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::min(printer.fromPage(), pages);
        last = std::clamp(printer.toPage() > 0 ? printer.toPage() : pages, first, pages);
    }
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    render::ChartImages images;
    render::PaintMessages messages(&host);
    for (int page = first; page <= last; ++page) {
        if (page != first) printer.newPage();
        const platform::WaitCursor wait(host);
        platform::QtDc dc(painter);
        // The printable area of the page, in printer pixels; the mapping stays one to one.
        render::PaintGeometry g = render::page_geometry(page, across, down, dc.device_caps(platform::HORZRES),
                                                        dc.device_caps(platform::VERTRES));
        render::draw(state, images, dc, g.size, g.client, g.update, messages);
    }
    painter.end();
    messages.flush(host);
    return true;
}

}  // namespace quorvel::app
