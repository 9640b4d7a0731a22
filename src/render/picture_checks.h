#pragma once
// Cheap checks of a picture file's header, made before any decoder sees the file: a header whose
// fields point past the end of the file, or that declares more pixel data than the file can hold,
// is refused. The decoders would otherwise read past their buffers or spend minutes and gigabytes
// on a few bytes that declare a huge picture.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace quorvel::render {

/// The formats whose headers are checked; the others pass.
enum class PictureFormat { other, bmp, ico, pcx, ras, targa, psd };

/// A file seen through reads at an offset.
struct PictureFileView {
    std::uint64_t size = 0;  ///< the file's length in bytes
    /// Reads exactly `n` bytes at `offset` into `out`; false when it cannot.
    std::function<bool(std::uint64_t offset, void* out, std::size_t n)> read;
};

/// False when the header of `file`, read as `format`, is cut, points past the end of the file,
/// or declares more pixel data than even the densest packing could fit in the file.
bool picture_header_plausible(PictureFormat format, const PictureFileView& file);

/// A view of `size` bytes in memory (they outlive the view).
PictureFileView memory_view(const std::uint8_t* data, std::size_t size);

}  // namespace quorvel::render
