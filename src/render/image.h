#pragma once
// One fill or flag bitmap: either a device bitmap (drawn by blitting) or a packed DIB (drawn by
// stretching), made from a FillStyle or a bitmap id by the fill-bitmap maker.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvel::render {

/// The 40-byte header of a packed DIB, little-endian as stored.
struct BitmapInfoHeader {
    std::uint32_t size = 40;
    std::int32_t width = 0;
    std::int32_t height = 0;  ///< positive: the first stored row is shown at the bottom
    std::uint16_t planes = 1;
    std::uint16_t bit_count = 0;
    std::uint32_t compression = 0;  ///< 0: uncompressed RGB
    std::uint32_t size_image = 0;   ///< row stride (multiple of 4) x height
    std::int32_t x_pels_per_meter = 0;
    std::int32_t y_pels_per_meter = 0;
    std::uint32_t clr_used = 0;
    std::uint32_t clr_important = 0;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

/// A device bitmap's pixels: rows top to bottom at a stride of a multiple of 2 bytes (odd-width
/// 8- and 24-bit rows carry one zero byte), in the formats of render/pixel_format.h.
struct DeviceBitmap {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bits_per_pixel = 0;
    std::size_t stride = 0;
    std::vector<std::uint8_t> bits;
};

struct Image {
    DeviceBitmap* handle = nullptr;  ///< &bitmap when a device bitmap was made; null otherwise and after release
    DeviceBitmap bitmap;             ///< owns the device bitmap's pixels
    std::int32_t width = 0;          ///< pixels: the requested size, rounded or replaced as the kind says
    std::int32_t height = 0;
    BitmapInfoHeader* dib = nullptr;  ///< packed DIB: one malloc block, header then rows, no colour table

    Image() = default;
    ~Image() { release(); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    /// Frees the device bitmap and the DIB; handle and dib become null.
    void release();

    /// The rows of the packed DIB, directly after its header; null without a DIB.
    std::uint8_t* dib_bits() const { return dib ? reinterpret_cast<std::uint8_t*>(dib + 1) : nullptr; }
};

/// Allocates a packed DIB (header + zeroed rows) for width x height pixels at `bit_count` bits;
/// size_image = stride x height with the stride rounded up to 4 bytes. Null when it cannot be
/// allocated. Free it with std::free (or let Image::release do it).
BitmapInfoHeader* allocate_dib(std::int32_t width, std::int32_t height, std::uint16_t bit_count);

}  // namespace quorvel::render
