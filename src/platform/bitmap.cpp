#include "platform/bitmap.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/large_memory.h"

namespace quorvel::platform {

namespace {

// From this size on, the pages of a new pixel store are brought in by all cores, block by block:
// the kernel clears each page as it first comes in, and one thread alone would do all of it.
constexpr std::size_t kParallelTouchBytes = std::size_t{8} << 20;

// The blocks are the huge pages of the address space, wherever the store starts in one, so that
// no two threads fault the same huge page (each would clear one, and one clearing is thrown
// away); they are handed out one at a time, so that on a busy machine the cores that run take
// more instead of all waiting for one that does not. Writing a byte of each page measured faster
// than asking the system to populate the block (MADV_POPULATE_WRITE), which leaves part of the
// cost to the paint's first writes, on one thread.
void touch_pages(std::uint8_t* bits, std::size_t bytes) {
    constexpr std::size_t kBlock = std::size_t{2} << 20;
    const std::size_t lead = reinterpret_cast<std::uintptr_t>(bits) & (kBlock - 1);
    const auto blocks = static_cast<std::int64_t>((lead + bytes + kBlock - 1) / kBlock);
#pragma omp parallel for schedule(dynamic, 1)
    for (std::int64_t b = 0; b < blocks; ++b) {
        const std::size_t start = static_cast<std::size_t>(b) * kBlock;
        const std::size_t from = b == 0 ? 0 : start - lead;
        const std::size_t end = std::min(bytes, start + kBlock - lead);
        // Already zero (fresh pages are cleared by the kernel): one write per page brings it in.
        for (std::size_t i = from; i < end; i += 4096) reinterpret_cast<volatile std::uint8_t*>(bits)[i] = 0;
    }
}

}  // namespace

void Bitmap::FreeBits::operator()(std::uint8_t* bits) const {
    if (mapped != 0) free_mapping(bits, mapped);
    else free_large(bits);
}

int Bitmap::row_bytes_for(int width, int bits_per_pixel) {
    const std::int64_t bits = std::int64_t{width} * bits_per_pixel;
    return static_cast<int>((bits + 15) / 16 * 2);
}

Bitmap::Bitmap(int width, int height, int bits_per_pixel, BitmapStore store) {
    const bool depth_ok = bits_per_pixel == 1 || bits_per_pixel == 8 || bits_per_pixel == 16 ||
                          bits_per_pixel == 24 || bits_per_pixel == 32;
    if (!depth_ok || width < 1 || height < 1) return;
    const std::int64_t row = (std::int64_t{width} * bits_per_pixel + 15) / 16 * 2;
    if (row * height > static_cast<std::int64_t>(kMaxBytes)) return;
    // Cleared memory straight from the system where the block is large: no second clear.
    const auto bytes = static_cast<std::size_t>(row * height);
    if (store == BitmapStore::mapping)
        bits_ = {static_cast<std::uint8_t*>(allocate_mapping(bytes)), FreeBits{bytes}};
    else
        bits_.reset(static_cast<std::uint8_t*>(allocate_large(bytes)));
    if (!bits_) return;
    if (bytes >= kParallelTouchBytes) touch_pages(bits_.get(), bytes);
    width_ = width;
    height_ = height;
    bpp_ = bits_per_pixel;
    row_bytes_ = static_cast<int>(row);
    size_ = bytes;
}

Bitmap::Bitmap(Bitmap&& other) noexcept {
    other.release();
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    bpp_ = std::exchange(other.bpp_, 0);
    row_bytes_ = std::exchange(other.row_bytes_, 0);
    bits_ = std::move(other.bits_);
    size_ = std::exchange(other.size_, 0);
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    if (this == &other) return *this;
    release();
    other.release();
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    bpp_ = std::exchange(other.bpp_, 0);
    row_bytes_ = std::exchange(other.row_bytes_, 0);
    bits_ = std::move(other.bits_);
    size_ = std::exchange(other.size_, 0);
    return *this;
}

Bitmap::~Bitmap() { release(); }

void Bitmap::release() {
    // Moved out first: the hook deselects this bitmap, which clears the hooks.
    std::function<void()> hook = std::move(release_hook_);
    release_hook_ = nullptr;
    if (hook) hook();
    read_hook_ = nullptr;
}

const std::uint8_t* Bitmap::bits() const {
    if (read_hook_) read_hook_();
    return bits_.get();
}

std::uint8_t* Bitmap::bits() {
    if (read_hook_) read_hook_();
    return bits_.get();
}

void Bitmap::assign_rows(const std::uint8_t* src, std::size_t src_row_bytes) {
    if (!valid() || src == nullptr) return;
    std::uint8_t* dst = bits();
    const std::size_t row = static_cast<std::size_t>(row_bytes_);
    const std::size_t take = std::min(row, src_row_bytes);
    for (int y = 0; y < height_; ++y) {
        std::memcpy(dst + y * row, src + y * src_row_bytes, take);
        std::memset(dst + y * row + take, 0, row - take);
    }
}

ColorRef Bitmap::pixel(int x, int y) const {
    if (!valid() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const std::uint8_t* row = bits() + static_cast<std::size_t>(y) * row_bytes_;
    switch (bpp_) {
        case 32:
        case 24: {
            const std::uint8_t* p = row + static_cast<std::size_t>(x) * (bpp_ / 8);
            return rgb(p[2], p[1], p[0]);
        }
        case 16: {
            const unsigned w = row[2 * x] | row[2 * x + 1] << 8;
            return rgb((w >> 11) << 3, (w >> 5 & 0x3F) << 2, (w & 0x1F) << 3);
        }
        case 8:
            return rgb(row[x], row[x], row[x]);
        default:
            return (row[x / 8] >> (7 - x % 8) & 1) ? rgb(255, 255, 255) : 0;
    }
}

std::size_t dib_row_bytes(std::int32_t width, int bit_count) {
    if (width < 1 || bit_count < 1) return 0;
    return static_cast<std::size_t>((std::int64_t{width} * bit_count + 31) / 32 * 4);
}

std::size_t dib_bits_offset(const DibHeader& header) {
    if (header.compression == BI_BITFIELDS) return header.size + 12;
    return header.size + std::size_t{4} * header.clr_used;
}

DibReader::DibReader(const DibHeader* header, const void* bits) {
    if (header == nullptr || bits == nullptr) return;
    const int bpp = header->bit_count;
    if (bpp != 16 && bpp != 24 && bpp != 32) return;
    if (header->compression != BI_RGB && !(header->compression == BI_BITFIELDS && bpp != 24)) return;
    if (header->width < 1 || header->height == 0 || header->height == INT32_MIN) return;
    const std::int64_t rows = header->height < 0 ? -std::int64_t{header->height} : header->height;
    const std::size_t stride = dib_row_bytes(header->width, bpp);
    if (static_cast<std::int64_t>(stride) * rows > static_cast<std::int64_t>(Bitmap::kMaxBytes)) return;

    if (header->compression == BI_BITFIELDS) {
        std::memcpy(masks_, reinterpret_cast<const std::uint8_t*>(header) + header->size, sizeof masks_);
    } else if (bpp == 16) {
        masks_[0] = 0x7C00;
        masks_[1] = 0x03E0;
        masks_[2] = 0x001F;
    } else {
        masks_[0] = 0xFF0000;
        masks_[1] = 0x00FF00;
        masks_[2] = 0x0000FF;
    }
    for (int i = 0; i < 3; ++i) {
        shifts_[i] = masks_[i] ? std::countr_zero(masks_[i]) : 0;
        widths_[i] = masks_[i] ? std::popcount(masks_[i]) : 0;
    }
    bits_ = static_cast<const std::uint8_t*>(bits);
    bottom_up_ = header->height > 0;
    width_ = header->width;
    rows_ = static_cast<int>(rows);
    bpp_ = bpp;
    stride_ = stride;
    valid_ = true;
}

ColorRef DibReader::pixel(int x, int row_from_top) const {
    const int stored = bottom_up_ ? rows_ - 1 - row_from_top : row_from_top;
    const std::uint8_t* p = bits_ + static_cast<std::size_t>(stored) * stride_ +
                            static_cast<std::size_t>(x) * static_cast<std::size_t>(bpp_ / 8);
    std::uint32_t v = 0;
    switch (bpp_) {
        case 16:
            v = p[0] | p[1] << 8;
            break;
        case 24:
            v = p[0] | p[1] << 8 | p[2] << 16;
            break;
        default:
            v = p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
            break;
    }
    unsigned c[3];
    for (int i = 0; i < 3; ++i) {
        const std::uint32_t field = (v & masks_[i]) >> shifts_[i];
        // Scale a field of any width to 8 bits by replicating its top bits, so full scale stays 255.
        if (widths_[i] == 0) {
            c[i] = 0;
        } else if (widths_[i] >= 8) {
            c[i] = field >> (widths_[i] - 8);
        } else {
            unsigned out = 0;
            for (int filled = 0; filled < 8; filled += widths_[i]) {
                out = (out << widths_[i]) | field;
            }
            c[i] = out >> (((8 + widths_[i] - 1) / widths_[i]) * widths_[i] - 8);
        }
    }
    return rgb(c[0], c[1], c[2]);
}

}  // namespace quorvel::platform
