#pragma once
// Picture files for fills are decoded by the quorvel-picture program in a process of its own,
// with limits on its memory and CPU time and a wall-clock timeout, because the picture library
// is not safe against hostile files: a crash, a limit or a timeout there only makes the picture
// unreadable. Each file version is decoded once: the pixels are kept by path, depth, size and
// modification time, so a repaint never decodes again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "render/picture_protocol.h"

namespace quorvel::render {

/// A whole picture (not cropped) at one depth.
struct DecodedPicture {
    platform::DibHeader info;  ///< the picture's own header, as the decoder read it
    int width = 0;             ///< pixels
    int height = 0;
    int bit_count = 0;         ///< 8, 16, 24 or 32; 8-bit pixels index fixed_palette()
    std::size_t stride = 0;    ///< bytes per row: width x depth padded to 4
    std::unique_ptr<std::uint8_t[]> rows;  ///< height rows of stride bytes, top row first

    std::size_t size_bytes() const { return stride * static_cast<std::size_t>(height); }
};

/// How one decode ended; everything but `read` means "cannot be read" to the user.
enum class PictureOutcome {
    read,
    unreadable,  ///< refused by the decoder, not a picture, or a malformed answer
    not_a_file,  ///< missing, or not a regular file
    crashed,     ///< the decoder died of a signal
    limit,       ///< the decoder went over its CPU-time limit
    timed_out,   ///< the decoder took longer than the wall-clock limit and was killed
    no_decoder,  ///< the decoder program could not be started
    no_memory,   ///< read, but this process has not the memory to hold the picture
};
inline constexpr int kPictureOutcomes = 8;

/// Limits of one decoder process.
struct PictureLimits {
    std::uint64_t memory = kPictureMaxBytes + (std::uint64_t(256) << 20);  ///< address space a decode may add, bytes
    int cpu_seconds = 20;
    /// A backstop for a decoder that stops without using CPU; generous, as a busy machine must
    /// not make a sound picture unreadable (the fill would forget it).
    int wall_milliseconds = 60000;
};

struct PictureDecode {
    PictureOutcome outcome = PictureOutcome::unreadable;
    std::shared_ptr<const DecodedPicture> picture;  ///< set when outcome is read
};

/// Decodes the picture file at `path` (UTF-8) at `bits_per_pixel` (8, 16, 32, else 24) in a new
/// decoder process, bypassing the cache. `decoder` names the decoder program; empty means
/// picture_decoder_path(). Blocks until the process ends or is killed.
PictureDecode decode_picture_isolated(const std::string& path, int bits_per_pixel, const PictureLimits& limits = {},
                                      const std::string& decoder = {});

/// The picture at `path` and `bits_per_pixel` as decode_picture_isolated gives it, from the cache
/// when this version of the file was decoded before (failures are kept too, but for a missing
/// decoder and a lack of memory). Null when the picture cannot be read. Any thread.
std::shared_ptr<const DecodedPicture> cached_picture(const std::string& path, int bits_per_pixel);

/// How the last cached_picture call for `path` ended (from the cache when it answered from
/// there), so that a failure can be explained; `unreadable` when another path was asked for since.
PictureOutcome last_picture_outcome(const std::string& path);

/// Records that the picture at `path`, read, could not be held (no memory for its pixels), for
/// last_picture_outcome.
void note_picture_not_held(const std::string& path);

/// Decoder processes started by cached_picture so far, and how they ended (indexed by
/// PictureOutcome).
struct PictureDecodeCounts {
    std::uint64_t started = 0;
    std::uint64_t ended[kPictureOutcomes] = {};
};
PictureDecodeCounts picture_decode_counts();

/// Forgets every cached picture.
void clear_picture_cache();

/// The decoder program: beside this program, else where it is installed, else, for a program
/// running from the build tree, where it was built. Empty when there is none.
const std::string& picture_decoder_path();

}  // namespace quorvel::render
