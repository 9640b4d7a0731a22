#pragma once
// What the picture decoder process (quorvel-picture) and the program say to each other.
//
// The program starts the decoder with the picture file open on its standard input, a pipe on its
// standard output and these arguments: the depth wanted (8, 16, 24 or 32 bits), the CPU-time limit
// in seconds and the address-space limit in bytes. The decoder answers with one PictureReply and,
// when it could read the picture, `height` rows of `stride` bytes each, top row first, then exits
// with status 0. Anything else (another exit, a signal, a short or malformed answer) means the
// picture cannot be read.
#include <cstdint>

#include "platform/bitmap.h"

namespace quorvel::render {

/// Pictures beyond these are refused as unreadable: the sizes come from the file. The byte limit
/// holds for the picture at 32 bits, the largest depth it is converted to.
inline constexpr std::uint64_t kPictureMaxSide = 32768;
inline constexpr std::uint64_t kPictureMaxBytes = std::uint64_t(1) << 30;

/// Whether a picture of w x h pixels stays within the limits at 32 bits.
inline constexpr bool picture_size_acceptable(std::uint64_t w, std::uint64_t h) {
    if (w == 0 || h == 0 || w > kPictureMaxSide || h > kPictureMaxSide) return false;
    return ((w * 4 + 3) & ~std::uint64_t(3)) * h <= kPictureMaxBytes;
}

inline constexpr char kPictureReplyMagic[8] = {'Q', 'V', 'P', 'I', 'C', 'T', '0', '1'};

enum PictureReplyStatus : std::uint32_t {
    PICTURE_READ = 0,        ///< rows follow
    PICTURE_UNREADABLE = 1,  ///< refused or not decodable; nothing follows
};

struct PictureReply {
    char magic[8] = {};
    std::uint32_t status = PICTURE_UNREADABLE;
    std::int32_t width = 0;      ///< pixels, whole picture (no crop)
    std::int32_t height = 0;
    std::uint32_t bit_count = 0;  ///< the depth asked for (8, 16, 24 or 32)
    std::uint64_t stride = 0;     ///< bytes per row: width x depth padded to 4 bytes
    platform::DibHeader info;     ///< the decoded picture's own header, as FreeImage gave it
    std::uint32_t palette[256] = {};  ///< 8 bits: the picture's colours, 0x00BBGGRR per index
};

}  // namespace quorvel::render
