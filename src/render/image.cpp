#include "render/image.h"

#include <cstdlib>
#include <new>

#include "render/pixel_format.h"

namespace quorvel::render {

void Image::release() {
    handle = nullptr;
    bitmap = DeviceBitmap{};
    std::free(dib);
    dib = nullptr;
}

BitmapInfoHeader* allocate_dib(std::int32_t width, std::int32_t height, std::uint16_t bit_count) {
    if (width < 0 || height < 0) return nullptr;
    const std::size_t stride = dib_row_bytes(row_bytes(width, bit_count));
    const std::size_t image = stride * static_cast<std::size_t>(height);
    if (image > 0xFFFFFFFFu) return nullptr;
    void* block = std::calloc(1, sizeof(BitmapInfoHeader) + image);
    if (!block) return nullptr;
    auto* header = new (block) BitmapInfoHeader;
    header->width = width;
    header->height = height;
    header->bit_count = bit_count;
    header->size_image = static_cast<std::uint32_t>(image);
    return header;
}

}  // namespace quorvel::render
