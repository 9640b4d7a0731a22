// Fuzz target for the picture loader behind picture fills.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_file.h"
#include "platform/text_codec.h"
#include "render/image.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::write_scratch(data, size, ".pic");
    if (path.empty()) return 0;
    const std::u16string name = platform::utf8_to_utf16(path);

    // Depth and crop come from the input's last byte: the file's own header stays untouched.
    static constexpr int kDepths[] = {8, 16, 24, 32};
    const std::uint8_t last = size ? data[size - 1] : 0;
    render::Image image;
    image.width = (last >> 2) & 7;  // 0 keeps the picture's size
    image.height = (last >> 5) & 7;
    platform::DibHeader info{};
    std::vector<std::uint8_t> pixels;
    render::Image::load_picture(image, name.c_str(), info, pixels, kDepths[last & 3]);
    return 0;
}
