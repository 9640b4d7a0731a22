#pragma once
// Our own PNG encoder for the colour export: a 32-bit bitmap written as 8-bit RGB (the padding
// byte dropped), the rows filtered and deflated in bands on every core. The bands are deflated
// independently and joined by sync flushes into one zlib stream, so the file is a standard PNG
// that any reader takes. Only the pixels are promised: the compression is our own choice.
#include <cstddef>
#include <functional>

#include "platform/bitmap.h"

namespace quorvel::render {

/// Receives the file's bytes in order; false stops the encoding.
using PngSink = std::function<bool(const void* data, std::size_t bytes)>;

/// Writes the whole PNG file of a valid 32-bit `bitmap` (colour type 2, 8 bits per channel, no
/// interlace) through `sink`, with a pHYs chunk of `dots_per_metre` in both directions when it
/// is above 0. False when the bitmap is not a valid 32-bit one, the compressor's memory cannot
/// be had, or the sink refused bytes.
bool encode_png_rgb(const platform::Bitmap& bitmap, int dots_per_metre, const PngSink& sink);

}  // namespace quorvel::render
