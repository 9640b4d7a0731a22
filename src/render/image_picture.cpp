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

// The file name of a FillStyle, as a path; empty when there is none. The buffer holds 128
// units: never read past it, terminated or not.
std::string path_of(const char16_t* file_name) {
    if (!file_name || file_name[0] == 0) return {};
    std::size_t length = 0;
    while (length < static_cast<std::size_t>(model::kFillFileUnits) && file_name[length] != 0) ++length;
    return platform::utf16_to_utf8(std::u16string_view(file_name, length));
}

std::shared_ptr<const DecodedPicture> picture_of(const std::string& path, int bits_per_pixel) {
    if (path.empty()) return nullptr;
    return cached_picture(path, bits_per_pixel);
}

// Crop: a size of 0 (or, defensively, below 0) or beyond the picture takes the picture's.
void crop(Image& image, const DecodedPicture& picture) {
    if (image.height <= 0 || image.height > picture.height) image.height = picture.height;
    if (image.width <= 0 || image.width > picture.width) image.width = picture.width;
}

}  // namespace

bool make_picture_fill(Image& image, int mode, int depth, const char16_t* file_name) {
    const std::string path = path_of(file_name);
    const auto picture = picture_of(path, depth);
    if (!picture) return false;
    const int width = image.width, height = image.height;
    crop(image, *picture);
    if (mode == 0) {
        try {
            platform::Bitmap bitmap(image.width, image.height, depth);
            if (bitmap.valid()) {
                bitmap.assign_rows(picture->rows.get(), picture->stride);
                image.bitmap = std::move(bitmap);
                image.handle = &image.bitmap;
            }
        } catch (const std::bad_alloc&) {
        }
    } else {
        Image::make_dib(image, picture->rows.get(), depth / 8, picture->stride);
    }
    if (image.handle || image.dib) return true;
    // Read, but too large to hold here: said like any picture that cannot be used.
    image.width = width;
    image.height = height;
    note_picture_not_held(path);
    return false;
}

int Image::load_picture(Image& image, const char16_t* file_name, platform::DibHeader& info,
                        std::vector<std::uint8_t>& pixels, int bits_per_pixel) {
    const std::string path = path_of(file_name);
    const auto picture = picture_of(path, bits_per_pixel);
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
        note_picture_not_held(path);
        return 0;
    }
    for (int y = 0; y < image.height; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * stride,
                    picture->rows.get() + static_cast<std::size_t>(y) * picture->stride, row);
    return 1;
}

}  // namespace quorvel::render
