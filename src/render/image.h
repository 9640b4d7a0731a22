#pragma once
// One fill or flag bitmap: either a device bitmap (drawn by blitting) or a packed DIB (drawn by
// stretching), made from a FillStyle or a bitmap id by the fill-bitmap maker.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/bitmap.h"
#include "platform/host.h"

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

    // The fill-bitmap maker (render/image_create.cpp, render/image_picture.cpp).

    /// Makes `image` from a fill description or a bitmap id. mode 0: a device bitmap at
    /// `bits_per_pixel` (8, 16, 24 or 32; other depths make nothing) in `bitmap`, `handle` set;
    /// mode 1: a packed DIB in `dib` (plain fills make none). kind is a FillKind: colour1 is the
    /// plain colour, gradient start and pattern background, colour2 the gradient end and pattern
    /// foreground; resource_id the texture id (kind 2) or flag id (kind 5). `file_name` (kind 4,
    /// may be null) is the FillStyle's own buffer: it is emptied when the picture cannot be
    /// read, and the Image is then made as a plain grey fill. Messages go to `host`. The
    /// caller releases the previous content first.
    static void create(Image& image, platform::Host& host, int mode, int bits_per_pixel, int width, int height,
                       int kind, platform::ColorRef colour1, platform::ColorRef colour2, int shape, int variant,
                       char16_t* file_name, int resource_id, int pattern);
    /// Frees the device bitmap and the DIB (handle and dib become null).
    static void destroy(Image& image);
    /// Packs `pixels` (image.height rows of `source_stride` bytes, top row first; 0 means
    /// unpadded rows of width x bytes_per_pixel) into a new bottom-up-stored DIB at
    /// 8 x bytes_per_pixel bits: rows at a stride padded to 4 bytes with zero padding, buffer row 0
    /// stored first. Leaves `dib` null when it cannot be allocated.
    static void make_dib(Image& image, const std::uint8_t* pixels, int bytes_per_pixel, std::size_t source_stride = 0);
    /// Reads a picture file (UTF-16 name) at `bits_per_pixel` (8, 16, 32, else 24) into `pixels`:
    /// rows top first at a stride padded to 4 bytes, cropped to image.width x image.height where
    /// those are non-zero and smaller than the picture (else they take the picture's size).
    /// `info` receives the picture's header with the final width and size_image. Returns 1, or 0
    /// for an unreadable, refused or oversized picture.
    static int load_picture(Image& image, const char16_t* file_name, platform::DibHeader& info,
                            std::vector<std::uint8_t>& pixels, int bits_per_pixel);
};

struct BoxIndex;
struct FixedFontFit;
struct FixedFitTexts;

/// What the painter keeps beside the chart state between paints: the chart's two bitmaps, the
/// fill of the boxes (also used for the background) and the cached flag bitmap of
/// ChartState::flag_id, the index of the boxes of the last layout (render/box_index.h) and the
/// fonts of the last fixed-size pass (render/font_fit.h). Teardown frees the flag first (members go in reverse order).
struct ChartImages {
    std::shared_ptr<const BoxIndex> box_index;
    std::shared_ptr<const FixedFontFit> fixed_fonts;  ///< the last fixed-size pass (font_fit.h)
    std::shared_ptr<FixedFitTexts> fixed_texts;       ///< the lines it measures (font_fit_texts.h)
    Image box_image;
    Image flag_image;
};

/// Allocates a packed DIB (header + zeroed rows, no colour table) for width x height pixels at
/// `bit_count` bits, bottom-up, uncompressed; size_image = stride x height with the stride
/// rounded up to 4 bytes. Null when the size is negative or it cannot be allocated. Free it
/// with std::free (or let Image::release do it).
platform::DibHeader* allocate_dib(std::int32_t width, std::int32_t height, std::uint16_t bit_count);

}  // namespace quorvel::render
