#pragma once
// Picture fills made straight from the decoded picture that the cache keeps, with no copy of
// the pixels in between (render/image_picture.cpp).
#include "render/image.h"

namespace quorvel::render {

/// Makes the device bitmap at `depth` (mode 0) or the 24-bit packed DIB (mode 1) of a picture
/// fill from the file `file_name` (UTF-16, at most model::kFillFileUnits units, may be null),
/// cropped to image.width x image.height as Image::load_picture crops. False when the picture
/// cannot be read, or read but not held for want of memory (last_picture_outcome tells which);
/// image.width and image.height are then unchanged.
bool make_picture_fill(Image& image, int mode, int depth, const char16_t* file_name);

}  // namespace quorvel::render
