#pragma once
// The picture files of the chart export: our own monochrome BMP and, for every other file, the
// FreeImage writers with the conversions each depth asks for. Every writer writes a temporary
// file beside the chosen name and renames it over that name once the whole file is written, so
// a failed write (disk full, no permission) leaves no half-written file under the chosen name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"
#include "platform/host.h"

namespace quorvel::render {

/// Which writer a file name selects: the first character of its extension.
enum class PictureWriter { none, bmp, jpeg, tiff, png };

/// B/b BMP, J/j JPEG, T/t TIFF, P/p PNG; none for any other letter or a name without an
/// extension (a dot in a folder name does not count).
PictureWriter writer_for(std::string_view path);

/// The whole monochrome BMP file of a 1-bit bitmap (bit 0: `line`, bit 1: `background`):
/// 62 bytes of headers and palette at 3937 pixels per metre, then the rows bottom row first,
/// width / 8 bytes each rounded up to 4. Empty when the bitmap is not a valid 1-bit bitmap.
std::vector<std::uint8_t> monochrome_bmp(const platform::Bitmap& bitmap, platform::ColorRef line,
                                         platform::ColorRef background);

/// The writers. `bitmap` is the painted bitmap (1 or 32 bits per pixel), `depth` the
/// ExportDepth chosen, `line` and `background` the chart's line and background colours (the
/// two colours of a 1-bit picture). Failures are reported on `host` (caption "quorvel",
/// exclamation) and leave any file of that name as it was. True when the file was written.
bool save_bmp(const platform::Bitmap& bitmap, int depth, const std::string& path, platform::ColorRef background,
              platform::ColorRef line, platform::Host& host);
bool save_jpeg(const platform::Bitmap& bitmap, int depth, const std::string& path, platform::Host& host);
bool save_png(const platform::Bitmap& bitmap, int depth, const std::string& path, platform::ColorRef background,
              platform::ColorRef line, platform::Host& host);
bool save_tiff(const platform::Bitmap& bitmap, const std::string& path, platform::ColorRef background,
               platform::ColorRef line, platform::Host& host);

/// Runs the writer that `writer` names; false for PictureWriter::none (nothing written).
bool save_picture(PictureWriter writer, const platform::Bitmap& bitmap, int depth, const std::string& path,
                  platform::ColorRef background, platform::ColorRef line, platform::Host& host);

}  // namespace quorvel::render
