/*
 * Frees an Image's device bitmap and DIB, and allocates packed DIBs as one zeroed block holding
 * the header and then the rows, so a single std::free releases both.
 */
#include "render/image.h"

#include <cstdlib>
#include <new>

namespace quorvel::render {

void Image::release() {
    handle = nullptr;
    bitmap = platform::Bitmap{};
    std::free(dib);
    dib = nullptr;
}

platform::DibHeader* allocate_dib(std::int32_t width, std::int32_t height, std::uint16_t bit_count) {
    if (width < 0 || height < 0) return nullptr;
    // Negative sizes were refused above, so the casts cannot wrap.
    const std::size_t image = platform::dib_row_bytes(width, bit_count) * static_cast<std::size_t>(height);
    if (image > platform::Bitmap::kMaxBytes) return nullptr;
    void* block = std::calloc(1, sizeof(platform::DibHeader) + image);
    if (!block) return nullptr;
    auto* header = new (block) platform::DibHeader;
    header->width = width;
    header->height = height;
    header->bit_count = bit_count;
    header->size_image = static_cast<std::uint32_t>(image);
    return header;
}

}  // namespace quorvel::render
