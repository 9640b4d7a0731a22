// Picture files for picture fills. The pixels come from the decoder process through the picture
// cache (render/picture_decoder.h); FreeImage never sees the file in this process.
#include <cstring>
#include <new>
#include <string>

#include "model/fill_style.h"
#include "platform/text_codec.h"
#include "render/image.h"
#include "render/picture_decoder.h"
#include "render/picture_fill.h"

namespace quorvel::render {

namespace {

std::shared_ptr<const DecodedPicture> picture_of(const char16_t* file_name, int bits_per_pixel) {
    if (!file_name || file_name[0] == 0) return nullptr;
    // The FillStyle buffer holds 128 units; never read past it, terminated or not.
    std::size_t length = 0;
    while (length < static_cast<std::size_t>(model::kFillFileUnits) && file_name[length] != 0) ++length;
    return cached_picture(platform::utf16_to_utf8(std::u16string_view(file_name, length)), bits_per_pixel);
}

// Crop: a size of 0 (or, defensively, below 0) or beyond the picture takes the picture's.
void crop(Image& image, const DecodedPicture& picture) {
    if (image.height <= 0 || image.height > picture.height) image.height = picture.height;
    if (image.width <= 0 || image.width > picture.width) image.width = picture.width;
}

}  // namespace

bool make_picture_fill(Image& image, int mode, int depth, const char16_t* file_name) {
    const auto picture = picture_of(file_name, depth);
    if (!picture) return false;
    crop(image, *picture);
    if (mode == 0) {
        platform::Bitmap bitmap(image.width, image.height, depth);
        if (!bitmap.valid()) return true;  // read, but too large to hold: no bitmap, no message
        bitmap.assign_rows(picture->rows.get(), picture->stride);
        image.bitmap = std::move(bitmap);
        image.handle = &image.bitmap;
    } else {
        Image::make_dib(image, picture->rows.get(), depth / 8, picture->stride);
    }
    return true;
}

int Image::load_picture(Image& image, const char16_t* file_name, platform::DibHeader& info,
                        std::vector<std::uint8_t>& pixels, int bits_per_pixel) {
    const auto picture = picture_of(file_name, bits_per_pixel);
    if (!picture) return 0;
    crop(image, *picture);
    const int bpp = picture->bit_count;
    const std::size_t row = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(bpp / 8);
    const std::size_t stride = (row + 3) & ~std::size_t(3);

    info = picture->info;
    info.width = image.width;
    info.height = image.height;
    info.size_image = static_cast<std::uint32_t>(stride * static_cast<std::size_t>(image.height));
    try {
        pixels.assign(info.size_image, 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    for (int y = 0; y < image.height; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * stride,
                    picture->rows.get() + static_cast<std::size_t>(y) * picture->stride, row);
    return 1;
}

}  // namespace quorvel::render
