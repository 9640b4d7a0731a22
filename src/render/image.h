#pragma once
// One fill or flag bitmap: either a device bitmap (drawn by blitting) or a packed DIB (drawn by
// stretching), made from a FillStyle or a bitmap id by the fill-bitmap maker.
#include <cstdint>

#include "platform/bitmap.h"

namespace quorvel::render {

struct Image {
    platform::Bitmap* handle = nullptr;  ///< &bitmap when a device bitmap was made; null otherwise and after release
    platform::Bitmap bitmap;             ///< owns the device bitmap
    std::int32_t width = 0;              ///< pixels: the requested size, rounded or replaced as the kind says
    std::int32_t height = 0;
    platform::DibHeader* dib = nullptr;  ///< packed DIB: one malloc block, header then rows, no colour table

    Image() = default;
    ~Image() { release(); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    /// Frees the device bitmap and the DIB; handle and dib become null.
    void release();

    /// The rows of the packed DIB, directly after its header; null without a DIB.
    std::uint8_t* dib_bits() const { return dib ? reinterpret_cast<std::uint8_t*>(dib + 1) : nullptr; }
};

/// The chart's two bitmaps, held beside the chart state: the fill of the boxes (also used for
/// the background) and the cached flag bitmap of ChartState::flag_id. Teardown frees the flag
/// first (members go in reverse order).
struct ChartImages {
    Image box_image;
    Image flag_image;
};

/// Allocates a packed DIB (header + zeroed rows, no colour table) for width x height pixels at
/// `bit_count` bits, bottom-up, uncompressed; size_image = stride x height with the stride
/// rounded up to 4 bytes. Null when the size is negative or it cannot be allocated. Free it
/// with std::free (or let Image::release do it).
platform::DibHeader* allocate_dib(std::int32_t width, std::int32_t height, std::uint16_t bit_count);

}  // namespace quorvel::render
