// Fuzz target for picture fills: the header checks in this process, where the fuzzer sees their
// coverage, then the picture read as the program reads it, through the decoder process. A decoder
// that crashes, passes a limit or times out is the program working as meant (the picture is
// unreadable); such inputs are reported on stderr and, when QUORVEL_FUZZ_DECODER_FAULTS names a
// folder, kept there to show what the picture library still trips on.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_file.h"
#include "platform/text_codec.h"
#include "render/image.h"
#include "render/picture_checks.h"
#include "render/picture_decoder.h"

using namespace quorvel;

namespace {

void keep_decoder_fault(const std::uint8_t* data, std::size_t size, const char* what) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a names the input
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
    char name[40];
    std::snprintf(name, sizeof name, "%s-%016llx", what, static_cast<unsigned long long>(hash));
    std::fprintf(stderr, "picture_fuzz: decoder %s on input %s (%zu bytes)\n", what, name + std::string(what).size() + 1,
                 size);
    if (const char* folder = std::getenv("QUORVEL_FUZZ_DECODER_FAULTS"))
        std::ofstream(std::string(folder) + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const render::PictureFileView view = render::memory_view(data, size);
    for (auto format : {render::PictureFormat::bmp, render::PictureFormat::ico, render::PictureFormat::pcx,
                        render::PictureFormat::ras, render::PictureFormat::targa, render::PictureFormat::psd})
        render::picture_header_plausible(format, view);

    const std::string path = fuzz::write_scratch(data, size, ".pic");
    if (path.empty()) return 0;
    const std::u16string name = platform::utf8_to_utf16(path);
    // The scratch file is rewritten within one tick of the file times: its version cannot be told.
    render::clear_picture_cache();
    const render::PictureDecodeCounts before = render::picture_decode_counts();

    // Depth and crop come from the input's last byte: the file's own header stays untouched.
    static constexpr int kDepths[] = {8, 16, 24, 32};
    const std::uint8_t last = size ? data[size - 1] : 0;
    render::Image image;
    image.width = (last >> 2) & 7;  // 0 keeps the picture's size
    image.height = (last >> 5) & 7;
    platform::DibHeader info{};
    std::vector<std::uint8_t> pixels;
    render::Image::load_picture(image, name.c_str(), info, pixels, kDepths[last & 3]);

    const render::PictureDecodeCounts after = render::picture_decode_counts();
    auto grew = [&](render::PictureOutcome o) {
        return after.ended[static_cast<int>(o)] > before.ended[static_cast<int>(o)];
    };
    if (grew(render::PictureOutcome::crashed)) keep_decoder_fault(data, size, "crash");
    if (grew(render::PictureOutcome::limit)) keep_decoder_fault(data, size, "limit");
    if (grew(render::PictureOutcome::timed_out)) keep_decoder_fault(data, size, "timeout");
    if (grew(render::PictureOutcome::no_decoder)) {
        std::fprintf(stderr, "picture_fuzz: the decoder program cannot be started\n");
        std::abort();
    }
    return 0;
}
