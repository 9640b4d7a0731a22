#pragma once
// Pixel containers of the drawing layer: our device bitmap (what a memory Dc paints into and what
// blits copy from) and the packed device-independent bitmap that Dc::stretch_dib draws.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace quorvel::platform {

/// A colour as 0x00BBGGRR: red in the low byte.
using ColorRef = std::uint32_t;

constexpr ColorRef rgb(unsigned r, unsigned g, unsigned b) {
    return (r & 0xFFu) | (g & 0xFFu) << 8 | (b & 0xFFu) << 16;
}
constexpr unsigned red_of(ColorRef c) { return c & 0xFFu; }
constexpr unsigned green_of(ColorRef c) { return c >> 8 & 0xFFu; }
constexpr unsigned blue_of(ColorRef c) { return c >> 16 & 0xFFu; }

/// Where a bitmap's pixel store comes from.
enum class BitmapStore {
    heap,     ///< the C allocator's (allocate_large)
    mapping,  ///< a mapping of its own (allocate_mapping), whose pages go back to the system with it
};

/// A device bitmap: rows top to bottom, each row padded to a multiple of 2 bytes.
/// Pixel layouts: 32 bits B, G, R, padding (never alpha); 24 bits B, G, R; 16 bits one
/// little-endian word (R >> 3) << 11 | (G >> 2) << 5 | (B >> 3); 8 bits a palette index (no
/// palette is kept); 1 bit most significant bit leftmost, 1 = white, 0 = black.
class Bitmap {
  public:
    /// The largest pixel store a bitmap may have; bigger requests make an empty bitmap.
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 30;

    Bitmap() = default;
    /// A bitmap of zero bytes (black); empty (!valid()) when width or height is below 1, the
    /// depth is not 1, 8, 16, 24 or 32, or the store would exceed kMaxBytes.
    /// `store` mapping is for a large picture made for once (an export): a small one, such as a
    /// one-bit picture, would otherwise come from the allocator's heap and, freed, stay there.
    Bitmap(int width, int height, int bits_per_pixel, BitmapStore store = BitmapStore::heap);
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    /// A bitmap that is destroyed, moved from or assigned to while selected into a memory Dc is
    /// first taken out of it (the Dc goes back to its own 1 × 1 bitmap), so no Dc paints into
    /// freed pixels.
    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;
    ~Bitmap();

    bool valid() const { return bits_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    int bits_per_pixel() const { return bpp_; }
    /// Bytes per row: width × depth rounded up to a multiple of 16 bits.
    int row_bytes() const { return row_bytes_; }
    static int row_bytes_for(int width, int bits_per_pixel);

    /// The pixel store, row_bytes() × height() bytes, top row first. Reading through these brings
    /// in whatever a Dc painting into this bitmap has not written through yet.
    const std::uint8_t* bits() const;
    std::uint8_t* bits();
    std::size_t size_bytes() const { return size_; }

    /// Copies `height()` rows of `src_row_bytes` each (the shorter of that and row_bytes() is
    /// taken; the rest of each row is zeroed).
    void assign_rows(const std::uint8_t* src, std::size_t src_row_bytes);

    /// The colour at (x, y); 0 outside the bitmap. 8-bit pixels read as grey levels.
    ColorRef pixel(int x, int y) const;

    /// For the Dc that has this bitmap selected: called before every read of the bits (a Dc that
    /// paints through a copy writes it back), and when the bitmap is about to go away.
    void set_read_hook(std::function<void()> hook) { read_hook_ = std::move(hook); }
    void set_release_hook(std::function<void()> hook) { release_hook_ = std::move(hook); }

  private:
    int width_ = 0;
    int height_ = 0;
    int bpp_ = 0;
    int row_bytes_ = 0;
    struct FreeBits {
        std::size_t mapped;  // the bytes of a BitmapStore::mapping store; 0 for the heap
        FreeBits() noexcept : mapped(0) {}
        explicit FreeBits(std::size_t bytes) noexcept : mapped(bytes) {}
        void operator()(std::uint8_t* bits) const;
    };
    std::unique_ptr<std::uint8_t[], FreeBits> bits_;
    std::size_t size_ = 0;
    std::function<void()> read_hook_;
    std::function<void()> release_hook_;

    void release();  // runs and clears the release hook
};

/// Compression values of a DIB header.
enum DibCompression : std::uint32_t { BI_RGB = 0, BI_BITFIELDS = 3 };

/// The 40-byte header of a packed device-independent bitmap, fields in file order.
struct DibHeader {
    std::uint32_t size = 40;  ///< bytes of this header
    std::int32_t width = 0;   ///< pixels
    std::int32_t height = 0;  ///< > 0: bottom-up (first stored row at the bottom); < 0: top-down
    std::uint16_t planes = 1;
    std::uint16_t bit_count = 0;         ///< 16, 24 or 32 are drawn
    std::uint32_t compression = BI_RGB;  ///< BI_BITFIELDS: three colour masks follow the header
    std::uint32_t size_image = 0;
    std::int32_t x_pels_per_meter = 0;
    std::int32_t y_pels_per_meter = 0;
    std::uint32_t clr_used = 0;  ///< colours in the table that follows the header
    std::uint32_t clr_important = 0;
};
static_assert(sizeof(DibHeader) == 40);

/// Bytes of one stored DIB row: padded to a multiple of 4.
std::size_t dib_row_bytes(std::int32_t width, int bit_count);

/// Where the pixel bits start, counted from the header: its size, then 12 bytes of masks for
/// BI_BITFIELDS, else 4 bytes per used colour.
std::size_t dib_bits_offset(const DibHeader& header);

/// Reads the pixels of a DIB given as a header (with its masks behind it when BI_BITFIELDS) and
/// its bits. 16 bits without masks are 5-5-5; with masks, any contiguous masks.
class DibReader {
  public:
    /// valid() is false for a null header or bits, a width below 1, a height of 0, sizes beyond
    /// Bitmap::kMaxBytes, or a depth or compression other than 16/24/32 with BI_RGB or BI_BITFIELDS.
    DibReader(const DibHeader* header, const void* bits);

    bool valid() const { return valid_; }
    int width() const { return width_; }
    int height() const { return rows_; }  ///< number of rows, always positive
    bool bottom_up() const { return bottom_up_; }

    /// The colour of the pixel at column x of the row shown `row_from_top` rows below the
    /// picture's top edge; the caller keeps both in range.
    ColorRef pixel(int x, int row_from_top) const;

  private:
    const std::uint8_t* bits_ = nullptr;
    bool valid_ = false;
    bool bottom_up_ = true;
    int width_ = 0;
    int rows_ = 0;
    int bpp_ = 0;
    std::size_t stride_ = 0;
    std::uint32_t masks_[3] = {};
    int shifts_[3] = {};
    int widths_[3] = {};
};

}  // namespace quorvel::platform
