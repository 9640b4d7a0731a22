#pragma once
// The arithmetic of the chart's output paths: the window paint, the printed page grid, the
// exported picture's size and the clipboard picture's frame. Each returns what is handed to
// `draw` (drawing size and rectangles) so that the callers only supply devices.
#include <cstdint>

#include "platform/dc.h"

namespace quorvel::render {

/// ExportDepth: the colour depth of an exported picture.
enum ExportDepth : std::int32_t {
    EXPORT_MONOCHROME = 0,  ///< 1-bit bitmap, files with the line and background colours
    EXPORT_GREY = 1,        ///< display-depth bitmap, 8-bit grey files
    EXPORT_256 = 2,         ///< display-depth bitmap, 8-bit palette files
    EXPORT_24 = 3,          ///< display-depth bitmap, 24-bit files
};

/// What one paint of the chart is given.
struct PaintGeometry {
    platform::Size size;    ///< drawing size in device pixels
    platform::Rect client;  ///< its top-left corner is the chart's origin
    platform::Rect update;  ///< the area to paint
};

/// The window paint: client area width × height (device pixels), scrolled to (x, y), at `zoom`
/// (only its low 32 bits count). The client is inset by one pixel on every side; the update
/// rectangle is that inset moved by the scroll position. Values past int32 saturate.
PaintGeometry screen_geometry(std::int64_t zoom, int width, int height, std::int64_t x, std::int64_t y);

/// Printed page `page` (1-based) of a grid `across` × `down` pages, each `horzres` × `vertres`
/// printable pixels: the chart is drawn at the size of the whole grid, shifted so that tile
/// (column, row) of the page falls on the sheet. A page count of 0 counts as 1.
PaintGeometry page_geometry(int page, std::uint32_t across, std::uint32_t down, int horzres, int vertres);

/// Pages of a grid, 1 at least; at most 65535 (the page numbers are 16-bit).
int page_count(std::uint32_t across, std::uint32_t down);

/// The exported picture's size in pixels.
struct ExportSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

/// Largest picture, in pixels, painted at the display depth; bigger sizes are scaled down.
inline constexpr std::int64_t kMaxColourPixels = 4169728;

/// The picture size for the export: `width` × `height` as set (height 0: keep the client
/// area's width to height ratio), scaled down to kMaxColourPixels for the colour depths, the
/// width rounded down to a multiple of 32, and at least 32 × 1. Computed in 64 bits; a client
/// width of 0 keeps the picture square.
ExportSize export_size(std::int32_t width, std::int32_t height, std::int32_t depth, int client_width,
                       int client_height);

/// The clipboard's vector picture: a frame of the whole window in hundredths of a millimetre
/// and the chart drawn at three quarters of the window in its upper-left corner.
struct ClipboardFrame {
    std::int32_t frame_width = 0;  ///< hundredths of a millimetre
    std::int32_t frame_height = 0;
    PaintGeometry paint;
};

/// The clipboard picture of a window of width × height pixels at dpi_x × dpi_y dots per inch
/// (a resolution below 1 counts as 96).
ClipboardFrame clipboard_frame(int width, int height, int dpi_x, int dpi_y);

/// a × b / c rounded to the nearest, halves away from zero, in 64 bits; -1 when c is 0.
std::int32_t mul_div(std::int32_t a, std::int32_t b, std::int32_t c);

}  // namespace quorvel::render
