// Header checks of the picture formats whose decoders trust their headers. Each check reads a
// few fixed fields and compares what they declare with the file's length; the smallest data a
// declared picture can take is the plain size for uncompressed data, and for run-length data one
// run per longest run the format allows.
#include "render/picture_checks.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace quorvel::render {

namespace {

using u64 = std::uint64_t;

// Products of header fields saturate instead of wrapping, so a huge declaration stays huge.
u64 mul(u64 a, u64 b) {
    if (a != 0 && b > UINT64_MAX / a) return UINT64_MAX;
    return a * b;
}
u64 add(u64 a, u64 b) { return b > UINT64_MAX - a ? UINT64_MAX : a + b; }
u64 ceil_div(u64 a, u64 b) { return a / b + (a % b != 0); }

unsigned le16(const std::uint8_t* p) { return p[0] | p[1] << 8; }
std::uint32_t le32(const std::uint8_t* p) { return le16(p) | std::uint32_t(le16(p + 2)) << 16; }
unsigned be16(const std::uint8_t* p) { return p[0] << 8 | p[1]; }
std::uint32_t be32(const std::uint8_t* p) { return std::uint32_t(be16(p)) << 16 | be16(p + 2); }
u64 be64(const std::uint8_t* p) { return u64(be32(p)) << 32 | be32(p + 4); }

// Bytes left in the file from `offset` on (0 when the offset is past the end).
u64 left(const PictureFileView& file, u64 offset) { return offset < file.size ? file.size - offset : 0; }

bool read(const PictureFileView& file, u64 offset, void* out, std::size_t n) {
    return offset <= file.size && n <= file.size - offset && file.read(offset, out, n);
}

// Uncompressed rows of `bits` bits per pixel, each row padded to `align` bytes.
u64 row_bytes(u64 width, u64 bits, u64 align) { return mul(ceil_div(mul(width, bits), 8 * align), align); }

bool targa(const PictureFileView& file) {
    std::uint8_t h[18];
    if (!read(file, 0, h, sizeof h)) return false;
    const unsigned id_length = h[0], map_type = h[1], type = h[2];
    const u64 map_length = le16(h + 5), map_entry_bits = h[7];
    const u64 width = le16(h + 12), height = le16(h + 14), depth = h[16];
    u64 data = 18 + id_length;
    if (map_type == 1) data = add(data, mul(map_length, ceil_div(map_entry_bits, 8)));
    if (data > file.size) return false;
    const u64 pixels = mul(width, height);
    const u64 pixel_bytes = ceil_div(depth, 8);
    switch (type) {
        case 1: case 2: case 3: return mul(pixels, pixel_bytes) <= left(file, data);
        // A run packet is one count byte and one pixel for up to 128 pixels.
        case 9: case 10: case 11: return mul(ceil_div(pixels, 128), 1 + pixel_bytes) <= left(file, data);
        default: return true;
    }
}

bool bmp(const PictureFileView& file) {
    std::uint8_t h[34] = {};
    if (!read(file, 0, h, 18)) return false;
    const u64 bits_offset = le32(h + 10), info_size = le32(h + 14);
    if (bits_offset > file.size || add(14, info_size) > file.size) return false;
    u64 width, height, depth, compression = 0;
    if (info_size == 12) {
        if (!read(file, 18, h + 18, 8)) return false;
        width = le16(h + 18);
        height = le16(h + 20);
        depth = le16(h + 24);
    } else if (info_size >= 16) {
        if (!read(file, 18, h + 18, info_size >= 20 ? 16 : 12)) return false;
        const auto w = static_cast<std::int32_t>(le32(h + 18)), ht = static_cast<std::int32_t>(le32(h + 22));
        if (w <= 0 || ht == 0) return false;
        width = static_cast<u64>(w);
        height = static_cast<u64>(ht < 0 ? -std::int64_t{ht} : std::int64_t{ht});  // below 0: stored top row first
        depth = le16(h + 28);
        if (info_size >= 20) compression = le32(h + 30);
    } else {
        return false;
    }
    if (width == 0 || height == 0) return false;
    // Uncompressed (plain or with colour masks): every row is stored; the last one may lack its padding.
    if ((compression == 0 || compression == 3 || compression == 6) && depth != 0) {
        const u64 data = bits_offset ? bits_offset : 14 + info_size;
        const u64 stride = row_bytes(width, depth, 4);
        const u64 need = add(mul(height - 1, stride), ceil_div(mul(width, depth), 8));
        return need <= left(file, data);
    }
    return true;
}

bool pcx(const PictureFileView& file) {
    std::uint8_t h[128];
    if (!read(file, 0, h, sizeof h)) return false;
    const unsigned encoding = h[2];
    const u64 bits = h[3], planes = h[65], line = le16(h + 66);
    const unsigned x0 = le16(h + 4), y0 = le16(h + 6), x1 = le16(h + 8), y1 = le16(h + 10);
    if (x1 < x0 || y1 < y0 || planes == 0 || bits == 0) return false;
    const u64 width = x1 - x0 + 1, height = y1 - y0 + 1;
    if (mul(line, 8) < mul(width, bits)) return false;  // a line shorter than the picture's width
    const u64 total = mul(mul(line, planes), height);
    if (encoding == 0) return total <= left(file, 128);
    // A run is a count byte (up to 63) and a value byte.
    return mul(ceil_div(total, 63), 2) <= left(file, 128);
}

bool ras(const PictureFileView& file) {
    std::uint8_t h[32];
    if (!read(file, 0, h, sizeof h)) return false;
    const u64 width = be32(h + 4), height = be32(h + 8), depth = be32(h + 12);
    const u64 type = be32(h + 20), map_length = be32(h + 28);
    if (width == 0 || height == 0 || depth == 0) return false;
    const u64 data = add(32, map_length);
    if (data > file.size) return false;
    const u64 total = mul(row_bytes(width, depth, 2), height);
    // A run is the escape byte, a count (up to 256) and a value. The reader takes every other
    // type, unknown ones too, as plain rows.
    if (type == 2) return mul(ceil_div(total, 256), 3) <= left(file, data);
    return total <= left(file, data);
}

bool psd(const PictureFileView& file) {
    std::uint8_t h[26];
    if (!read(file, 0, h, sizeof h)) return false;
    const unsigned version = be16(h + 4);
    const u64 channels = be16(h + 12), height = be32(h + 14), width = be32(h + 18), depth = be16(h + 22);
    if (version != 1 && version != 2) return false;
    if (channels == 0 || width == 0 || height == 0) return false;
    if (depth != 1 && depth != 8 && depth != 16 && depth != 32) return false;
    // Colour mode data, image resources, layers and masks: a length each, then their data.
    u64 pos = 26;
    for (int section = 0; section < 3; ++section) {
        std::uint8_t n[8];
        const std::size_t size = section == 2 && version == 2 ? 8 : 4;
        if (!read(file, pos, n, size)) return false;
        pos = add(add(pos, size), size == 8 ? be64(n) : be32(n));
        if (pos > file.size) return false;
    }
    std::uint8_t c[2];
    if (!read(file, pos, c, 2)) return false;
    const u64 rest = left(file, pos + 2);
    const u64 row = row_bytes(width, depth, 1);
    const u64 rows = mul(channels, height);
    switch (be16(c)) {
        case 0: return mul(rows, row) <= rest;
        // A table of row lengths, then rows of packed runs of up to 128 bytes, two bytes each.
        case 1: return mul(rows, add(version == 2 ? 4 : 2, mul(ceil_div(row, 128), 2))) <= rest;
        default: return true;
    }
}

bool ico(const PictureFileView& file) {
    std::uint8_t h[6];
    if (!read(file, 0, h, sizeof h)) return false;
    const unsigned count = le16(h + 4);
    if (le16(h) != 0 || (le16(h + 2) != 1 && le16(h + 2) != 2) || count == 0) return false;
    std::vector<std::uint8_t> dir(std::size_t(count) * 16);
    if (!read(file, 6, dir.data(), dir.size())) return false;
    for (unsigned i = 0; i < count; ++i) {
        const std::uint8_t* e = dir.data() + i * 16;
        if (add(le32(e + 12), le32(e + 8)) > file.size) return false;
    }
    // The picture read is the first: its bitmap (unless it is a PNG) must fit in its entry.
    const u64 offset = le32(dir.data() + 12), length = le32(dir.data() + 8);
    std::uint8_t b[40];
    if (length < 8 || !read(file, offset, b, 8)) return false;
    if (std::memcmp(b, "\x89PNG", 4) == 0) return true;
    if (length < sizeof b || !read(file, offset, b, sizeof b)) return false;
    const auto w = static_cast<std::int32_t>(le32(b + 4)), ht = static_cast<std::int32_t>(le32(b + 8));
    const u64 header = le32(b), depth = le16(b + 14), used = le32(b + 32);
    if (w <= 0 || ht <= 1 || depth == 0 || header < 40) return false;
    const u64 width = static_cast<u64>(w), height = static_cast<u64>(ht) / 2;  // the mask's rows count twice
    const u64 colours = depth <= 8 ? (used ? used : u64(1) << depth) : used;
    const u64 need = add(add(header, mul(colours, 4)),
                         add(mul(row_bytes(width, depth, 4), height), mul(row_bytes(width, 1, 4), height)));
    return need <= length;
}

}  // namespace

bool picture_header_plausible(PictureFormat format, const PictureFileView& file) {
    switch (format) {
        case PictureFormat::bmp: return bmp(file);
        case PictureFormat::ico: return ico(file);
        case PictureFormat::pcx: return pcx(file);
        case PictureFormat::ras: return ras(file);
        case PictureFormat::targa: return targa(file);
        case PictureFormat::psd: return psd(file);
        case PictureFormat::other: return true;
    }
    return true;
}

PictureFileView memory_view(const std::uint8_t* data, std::size_t size) {
    return {size, [data, size](std::uint64_t offset, void* out, std::size_t n) {
                if (offset > size || n > size - offset) return false;
                if (n) std::memcpy(out, data + offset, n);
                return true;
            }};
}

}  // namespace quorvel::render
