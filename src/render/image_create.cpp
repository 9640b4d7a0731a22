// The fill-bitmap maker: device bitmaps and packed DIBs from fill descriptions and bitmap ids.
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "model/fill_style.h"
#include "platform/language.h"
#include "render/flag_pictures.h"
#include "render/image.h"
#include "render/palette.h"
#include "render/picture_fill.h"
#include "render/pixel_format.h"
#include "render/raster_gradient.h"
#include "render/raster_pattern.h"
#include "render/raster_plain.h"
#include "render/textures.h"

namespace quorvel::render {

namespace {

// Caption of the unknown-format message box.
constexpr char16_t kCaption[] = u"quorvel";
constexpr ColorRef kFallbackGrey = 0x80808080;

// The depths the pixel and raster helpers are called with; any other depth makes create return
// with nothing built.
bool supported_depth(int bpp) { return bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32; }

// A zeroed buffer of w x h pixels at bpp, or an empty one when the size is unusable or too
// large to allocate.
std::vector<std::uint8_t> pixel_buffer(int w, int h, int bpp) {
    if (w < 1 || h < 1) return {};
    // Multiplying in 64 bits keeps a large w x h from overflowing int: 5000 x 5000 at 32 bits is
    // 100,000,000 bytes, checked against the bitmap limit before anything is allocated.
    const std::uint64_t bytes = std::uint64_t(w) * std::uint64_t(h) * std::uint64_t(bpp / 8);
    if (bytes > platform::Bitmap::kMaxBytes) return {};
    // A failed allocation becomes an empty buffer, which every caller takes as "make nothing".
    try {
        return std::vector<std::uint8_t>(static_cast<std::size_t>(bytes));
    } catch (const std::bad_alloc&) {
        return {};
    }
}

// Sets image.bitmap from unpadded (or `stride`-byte) rows; handle only when it worked.
void set_device_bitmap(Image& image, const std::uint8_t* rows, int bpp, std::size_t stride) {
    // The bitmap is built locally and moved in only when valid, so a failure leaves image.handle
    // null and the bitmap member untouched.
    platform::Bitmap bitmap(image.width, image.height, bpp);
    if (!bitmap.valid()) return;
    bitmap.assign_rows(rows, stride);
    image.bitmap = std::move(bitmap);
    // handle points into the Image itself and is what callers test to see that a device bitmap was
    // made.
    image.handle = &image.bitmap;
}

// A picture of ours (texture or flag) as a device bitmap at the display depth.
bool picture_bitmap(const RgbPicture& picture, int bpp, platform::Bitmap& out) {
    if (!supported_depth(bpp) || picture.width < 1 || picture.height < 1) return false;
    platform::Bitmap bitmap(picture.width, picture.height, bpp);
    if (!bitmap.valid()) return false;
    const std::size_t stride = static_cast<std::size_t>(bitmap.row_bytes());
    std::uint8_t* bits = bitmap.bits();
    const Palette& palette = fixed_palette();
    const int size = bpp / 8;
#pragma omp parallel for schedule(static) if (picture.width * picture.height >= 1 << 16)
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            put_pixel(bits + y * stride + x * size, bpp,
                      picture.pixels[static_cast<std::size_t>(y) * picture.width + x], palette);
    out = std::move(bitmap);
    return true;
}

// Texture as a packed DIB: 24 bits under a 16-bit display, else the display depth (16 bits
// stored 5-5-5), converted from the device bitmap made at the display depth.
void texture_dib(Image& image, const platform::Bitmap& bitmap, int bpp) {
    // Below 16 bits the DIB is 24-bit, so 8-bit palette indices are expanded to blue, green, red
    // bytes.
    const int dib_bpp = bpp < 16 ? 24 : bpp;
    image.dib = allocate_dib(image.width, image.height, static_cast<std::uint16_t>(dib_bpp));
    if (!image.dib) return;
    std::uint8_t* dst = image.dib_bits();
    const std::size_t dst_stride = platform::dib_row_bytes(image.width, dib_bpp);
    const std::size_t src_stride = static_cast<std::size_t>(bitmap.row_bytes());
    const std::uint8_t* src = bitmap.bits();
    const int w = image.width;
    const Palette& palette = fixed_palette();
#pragma omp parallel for schedule(static) if (image.width * image.height >= 1 << 16)
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* s = src + y * src_stride;
        std::uint8_t* d = dst + y * dst_stride;
        for (int x = 0; x < w; ++x) {
            if (bpp == 8) {
                // An 8-bit bitmap indexes our fixed palette.
                const ColorRef c = palette.entries[s[x]];
                d[x * 3] = static_cast<std::uint8_t>(platform::blue_of(c));
                d[x * 3 + 1] = static_cast<std::uint8_t>(platform::green_of(c));
                d[x * 3 + 2] = static_cast<std::uint8_t>(platform::red_of(c));
            } else if (bpp == 16) {
                // A little-endian 5-6-5 pixel; dropping green's lowest bit and shifting red down
                // one gives 5-5-5, e.g. 0xFFFF becomes 0x7FFF.
                const unsigned p = s[x * 2] | s[x * 2 + 1] << 8;
                const unsigned q = ((p >> 1) & 0x7FE0) | (p & 0x1F);
                d[x * 2] = static_cast<std::uint8_t>(q);
                d[x * 2 + 1] = static_cast<std::uint8_t>(q >> 8);
            } else {
                // At 24 and 32 bits both sides share one byte layout, so pixels are copied
                // unchanged.
                std::memcpy(d + x * (bpp / 8), s + x * (bpp / 8), static_cast<std::size_t>(bpp / 8));
            }
        }
    }
}

// The message for a flag id with no picture, e.g. id 12 gives "bitmap n° 12 inconnu".
std::u16string unknown_bitmap_text(int id) {
    std::u16string out = u"bitmap n\u00B0 ";
    for (char c : std::to_string(id)) out += static_cast<char16_t>(c);
    return out + u" inconnu";
}

std::u16string unknown_format_text() {
    // The text follows platform::LANGUE: 1 and 2 pick the other two texts, any other value the
    // default one.
    switch (platform::LANGUE) {
        case 1: return u"Unknow file format";
        case 2: return u"Formato file sconosciuto";
        default: return u"Format inconnu de fichier";
    }
}

}  // namespace

void Image::create(Image& image, platform::Host& host, int mode, int bits_per_pixel, int width, int height, int kind,
                   ColorRef colour1, ColorRef colour2, int shape, int variant, char16_t* file_name, int resource_id,
                   int pattern) {
    // These fields are overwritten without freeing, which is why the caller releases earlier
    // content first.
    image.dib = nullptr;
    image.width = width;
    image.height = height;
    image.handle = nullptr;
    const int bpp = bits_per_pixel;

    switch (kind) {
        case model::FILL_PLAIN: {
            // Plain fills exist only as device bitmaps; in mode 1 dib stays null.
            if (mode != 0 || !supported_depth(bpp)) return;
            auto buffer = pixel_buffer(width, height, bpp);
            if (buffer.empty()) return;
            cal_plein_bpp(bpp, colour1, width, height, buffer.data());
            set_device_bitmap(image, buffer.data(), bpp, row_bytes(width, bpp));
            return;
        }
        case model::FILL_GRADIENT:
        case model::FILL_PATTERN: {
            if (kind == model::FILL_PATTERN) {
                // Pattern fills are trimmed to whole multiples of 8 pixels: 37 x 20 becomes 32 x
                // 16.
                image.width = width - width % 8;
                image.height = height - height % 8;
            }
            // A DIB is always built at 24 bits whatever the display depth; an unknown mode still
            // returns with nothing made.
            const int depth = mode == 0 ? bpp : 24;
            if (mode != 0 && mode != 1) return;
            if (!supported_depth(depth)) return;
            auto buffer = pixel_buffer(image.width, image.height, depth);
            if (buffer.empty()) return;
            if (kind == model::FILL_GRADIENT)
                cal_degrade_bpp(depth, shape, variant, colour1, colour2, image.width, image.height, buffer.data());
            else
                cal_motif_bpp(depth, pattern, colour1, colour2, image.width, image.height, buffer.data());
            if (mode == 0) set_device_bitmap(image, buffer.data(), depth, row_bytes(image.width, depth));
            else make_dib(image, buffer.data(), 3);
            return;
        }
        case model::FILL_TEXTURE: {
            if (mode != 0 && mode != 1) return;
            platform::Bitmap bitmap;
            // The texture's own size replaces the requested width and height.
            if (!picture_bitmap(texture_picture(resource_id), bpp, bitmap)) return;
            image.width = bitmap.width();
            image.height = bitmap.height();
            if (mode == 1) {
                // In mode 1 the DIB is converted from the display-depth bitmap, and that local
                // bitmap is not stored in the Image.
                texture_dib(image, bitmap, bpp);
                return;
            }
            image.bitmap = std::move(bitmap);
            image.handle = &image.bitmap;
            return;
        }
        case model::FILL_PICTURE: {
            if (mode != 0 && mode != 1) return;
            const int depth = mode == 0 ? bpp : 24;
            // A depth we cannot draw at is no fault of the file: keep it and make nothing.
            if (!supported_depth(depth)) return;
            // On success make_picture_fill has set handle or dib and the cropped size.
            if (make_picture_fill(image, mode, depth, file_name)) return;
            // An empty name fails silently; a named file that cannot be used is reported.
            if (file_name && file_name[0] != 0)
                host.message_box(unknown_format_text(), kCaption, platform::MB_STOP_OKCANCEL);
            // Emptying the caller's FillStyle name sends later calls with it down the silent
            // empty-name path.
            if (file_name) file_name[0] = 0;
            // Recurses once as a plain grey fill at the requested size; in mode 1 this makes no
            // DIB, since plain fills are device bitmaps only.
            create(image, host, mode, bpp, width, height, model::FILL_PLAIN, kFallbackGrey, colour2, shape, variant,
                   file_name, resource_id, pattern);
            return;
        }
        case model::FILL_RESOURCE: {
            // Flags ignore mode: they are always made as device bitmaps at the display depth.
            RgbPicture picture;
            if (!flag_picture(resource_id, picture)) {
                // A missing flag is reported, while a failed conversion (such as an unsupported
                // depth) is silent.
                host.message_box(unknown_bitmap_text(resource_id), u"quorvel : image : create : LoadBitmap",
                                 platform::MB_STOP_OKCANCEL);
                return;
            }
            platform::Bitmap bitmap;
            if (!picture_bitmap(picture, bpp, bitmap)) return;
            image.width = bitmap.width();
            image.height = bitmap.height();
            image.bitmap = std::move(bitmap);
            image.handle = &image.bitmap;
            return;
        }
        default: return;
    }
}

void Image::destroy(Image& image) { image.release(); }

void Image::make_dib(Image& image, const std::uint8_t* pixels, int bytes_per_pixel, std::size_t source_stride) {
    // Cleared first so that every early return leaves dib null.
    image.dib = nullptr;
    // Only 1 to 4 bytes per pixel map to DIB depths of 8 to 32 bits.
    if (bytes_per_pixel < 1 || bytes_per_pixel > 4) return;
    image.dib = allocate_dib(image.width, image.height, static_cast<std::uint16_t>(8 * bytes_per_pixel));
    if (!image.dib) return;
    const std::size_t row = static_cast<std::size_t>(image.width) * bytes_per_pixel;
    // A source stride of 0 means tightly packed rows: width 10 at 3 bytes gives 30-byte source
    // rows, copied into 32-byte DIB rows whose two padding bytes stay zero from calloc.
    const std::size_t from = source_stride ? source_stride : row;
    const std::size_t to = platform::dib_row_bytes(image.width, 8 * bytes_per_pixel);
    std::uint8_t* dst = image.dib_bits();
    // Source row y lands at DIB row y, so the top source row is stored first in the bottom-up
    // layout.
    for (int y = 0; y < image.height; ++y) std::memcpy(dst + y * to, pixels + y * from, row);
}

}  // namespace quorvel::render
