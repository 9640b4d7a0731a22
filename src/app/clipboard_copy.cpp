#include "app/clipboard_copy.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QSvgGenerator>
#include <cmath>

#include "app/output_paint.h"
#include "app/quorvel_view.h"
#include "platform/qt/qt_dc.h"
#include "render/draw.h"
#include "render/export_geometry.h"

namespace quorvel::app {

namespace {

// The whole chart at three quarters of the window, in a frame of the whole window.
QByteArray chart_svg(CQuorvelView& view, const platform::ClientSize& client, render::PaintMessages& messages) {
    const int dpi_x = view.logicalDpiX();
    const int dpi_y = view.logicalDpiY();
    render::ClipboardFrame f = render::clipboard_frame(client.width, client.height, dpi_x, dpi_y);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // width × 2540 / dpi hundredths of a millimetre: the frame, in millimetres.
    svg.setResolution(dpi_x);
    svg.setSize(QSize(client.width, client.height));
    svg.setViewBox(QRect(0, 0, client.width, client.height));
    svg.setTitle(QStringLiteral("Quorvel"));
    svg.setDescription(QStringLiteral("Quorvel"));
    {
        QPainter painter(&svg);
        platform::QtDc dc(painter);
        render::ChartImages images;
        render::draw(view.state(), images, dc, f.paint.size, f.paint.client, f.paint.update, messages);
    }
    return buffer.data();
}

}  // namespace

QMimeData* chart_clipboard_data(CQuorvelView& view) {
    const platform::ClientSize client = view.client_size();
    render::PaintMessages messages(&view);
    auto* data = new QMimeData;
    // Painted afresh rather than read back from the screen, which compositors may not allow.
    QImage bitmap;
    if (client.width > 0 && client.height > 0) bitmap = QImage(client.width, client.height, QImage::Format_RGB32);
    if (!bitmap.isNull()) {  // a bitmap that cannot be had leaves the entry without one
        bitmap.fill(Qt::white);
        const int dpm = static_cast<int>(std::lround(view.logicalDpiX() * view.devicePixelRatioF() / 0.0254));
        bitmap.setDotsPerMeterX(dpm);
        bitmap.setDotsPerMeterY(dpm);
        render::ChartImages images;
        OnDraw(view.state(), images, bitmap, messages);
        data->setImageData(bitmap);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (bitmap.save(&buffer, "PNG")) data->setData(QStringLiteral("image/png"), png);
    }
    data->setData(QStringLiteral("image/svg+xml"), chart_svg(view, client, messages));
    messages.flush(view);
    return data;
}

void on_copy_picture(CQuorvelView& view) {
    QWidget* window = view.window();
    if (window->isMinimized()) window->showNormal();
    window->raise();
    view.repaint();
    QApplication::clipboard()->setMimeData(chart_clipboard_data(view));
}

}  // namespace quorvel::app
