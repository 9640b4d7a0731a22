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
    friend bool operator==(const ExportSize&, const ExportSize&) = default;
};

/// The longest side any writer takes: JPEG's (its library stops at 65,500 pixels); the others
/// take more, but the file name, and with it the format, is chosen after the paint.
inline constexpr std::int32_t kMaxExportSide = 65500;
/// The most pixels a picture may have for its largest file, an uncompressed 24-bit BMP or TIFF,
/// to stay within the 4 GiB that their 32-bit sizes and offsets can address.
inline constexpr std::int64_t kMaxExportPixels = (std::int64_t{1} << 32) / 3 - 4096;

/// Memory one pixel of the export takes at the writer's peak: the painted bitmap (32 bits, or
/// 1 for monochrome) and the library's copies and conversions of it.
std::int64_t export_bytes_per_pixel(std::int32_t depth);

/// Why the picture is smaller than asked.
enum class ExportLimit { none, memory, format };

struct ExportPlan {
    ExportSize size;
    ExportLimit limit = ExportLimit::none;
};

/// The picture size for the export: `width` × `height` as asked (height 0: keep the client
/// area's width to height ratio; a client width of 0 keeps the picture square), at least 32 × 1,
/// the monochrome width rounded down to a multiple of 32. A picture past kMaxExportSide,
/// kMaxExportPixels, or `memory_bytes` at export_bytes_per_pixel is scaled down, both sides by
/// one factor, and `limit` says which bound made it smaller. Computed in 64 bits.
ExportPlan export_size(std::int32_t width, std::int32_t height, std::int32_t depth, int client_width,
                       int client_height, std::uint64_t memory_bytes = UINT64_MAX);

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
