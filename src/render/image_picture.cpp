// Picture files read through FreeImage for picture fills.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "model/fill_style.h"
#include "platform/text_codec.h"
#include "render/image.h"
#include "render/image_freeimage.h"
#include "render/palette.h"
#include "render/pixel_format.h"

namespace quorvel::render {

namespace {

using detail::FiPtr;

// Pictures beyond these are refused as unreadable: the sizes come from the file.
constexpr std::uint64_t kMaxSide = 32768;
constexpr std::uint64_t kMaxBytes = std::uint64_t(1) << 30;

bool accepted_type(FREE_IMAGE_FORMAT fif) {
    switch (fif) {
        case FIF_BMP: case FIF_ICO: case FIF_JPEG: case FIF_KOALA: case FIF_LBM: case FIF_PBM: case FIF_PGM:
        case FIF_PPM: case FIF_PCD: case FIF_PCX: case FIF_PNG: case FIF_RAS: case FIF_TARGA: case FIF_TIFF:
        case FIF_PSD:
            return true;
        default:
            return false;
    }
}

// Whether a picture of w x h at 32 bits (the largest we convert to) stays within the limits.
bool acceptable_size(std::uint64_t w, std::uint64_t h) {
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
    return ((w * 4 + 3) & ~std::uint64_t(3)) * h <= kMaxBytes;
}

FiPtr convert(FiPtr picture, int bits_per_pixel) {
    const unsigned bpp = FreeImage_GetBPP(picture.get());
    switch (bits_per_pixel) {
        case 8: {
            if (bpp == 8) return picture;
            if (bpp != 24) picture = FiPtr(FreeImage_ConvertTo24Bits(picture.get()));
            if (!picture) return picture;
            return FiPtr(FreeImage_ColorQuantize(picture.get(), FIQ_WUQUANT));
        }
        case 16: return bpp == 16 ? std::move(picture) : FiPtr(FreeImage_ConvertTo16Bits565(picture.get()));
        case 32: return bpp == 32 ? std::move(picture) : FiPtr(FreeImage_ConvertTo32Bits(picture.get()));
        default: return bpp == 24 ? std::move(picture) : FiPtr(FreeImage_ConvertTo24Bits(picture.get()));
    }
}

// FreeImage's detection does not tell the plain-text PBM, PGM and PPM forms (P1, P2, P3) from the
// raw ones (P4, P5, P6); only the plain-text forms are read.
bool plain_text_pnm(const std::string& path) {
    char magic[2] = {};
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        const std::size_t got = std::fread(magic, 1, 2, f);
        std::fclose(f);
        if (got != 2) return false;
    }
    return magic[0] == 'P' && (magic[1] == '1' || magic[1] == '2' || magic[1] == '3');
}

// FreeImage's IFF reader runs on forever over some truncated files, so an IFF file is read only
// when its chunks lie within the file and it has a bitmap header and a body.
bool sound_iff(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    auto be32 = [](const unsigned char* p) {
        return std::uint64_t(p[0]) << 24 | std::uint64_t(p[1]) << 16 | std::uint64_t(p[2]) << 8 | p[3];
    };
    bool header = false, body = false, sound = false;
    unsigned char head[12];
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long end = std::ftell(f);
        std::rewind(f);
        if (end >= 12 && std::fread(head, 1, 12, f) == 12 && std::memcmp(head, "FORM", 4) == 0) {
            const std::uint64_t form_end = 8 + be32(head + 4);
            sound = form_end <= static_cast<std::uint64_t>(end);
            std::uint64_t pos = 12;
            while (sound && pos + 8 <= form_end) {
                unsigned char chunk[8];
                if (std::fseek(f, static_cast<long>(pos), SEEK_SET) != 0 || std::fread(chunk, 1, 8, f) != 8) {
                    sound = false;
                    break;
                }
                const std::uint64_t length = be32(chunk + 4);
                if (pos + 8 + length > form_end) {
                    sound = false;
                    break;
                }
                if (std::memcmp(chunk, "BMHD", 4) == 0 && length >= 20) header = true;
                if (std::memcmp(chunk, "BODY", 4) == 0) body = true;
                pos += 8 + length + (length & 1);
            }
        }
    }
    std::fclose(f);
    return sound && header && body;
}

}  // namespace

int Image::load_picture(Image& image, const char16_t* file_name, platform::DibHeader& info,
                        std::vector<std::uint8_t>& pixels, int bits_per_pixel) {
    if (!file_name || file_name[0] == 0) return 0;
    // The FillStyle buffer holds 128 units; never read past it, terminated or not.
    std::size_t length = 0;
    while (length < static_cast<std::size_t>(model::kFillFileUnits) && file_name[length] != 0) ++length;
    const std::u16string_view name(file_name, length);
    const std::string path = platform::utf16_to_utf8(name);

    detail::FreeImageUse use;
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(path.c_str(), 0);
    if (!accepted_type(fif)) return 0;
    if ((fif == FIF_PBM || fif == FIF_PGM || fif == FIF_PPM) && !plain_text_pnm(path)) return 0;
    if (fif == FIF_LBM && !sound_iff(path)) return 0;

    // Look at the header first where the reader can, so a huge picture is never decoded.
    if (FiPtr header{FreeImage_Load(fif, path.c_str(), FIF_LOAD_NOPIXELS)}) {
        if (!acceptable_size(FreeImage_GetWidth(header.get()), FreeImage_GetHeight(header.get()))) return 0;
    }
    FiPtr picture{FreeImage_Load(fif, path.c_str(), 0)};
    if (!picture || !FreeImage_HasPixels(picture.get())) return 0;
    if (!acceptable_size(FreeImage_GetWidth(picture.get()), FreeImage_GetHeight(picture.get()))) return 0;
    picture = convert(std::move(picture), bits_per_pixel);
    if (!picture) return 0;

    const int bpp = static_cast<int>(FreeImage_GetBPP(picture.get()));
    const int pic_w = static_cast<int>(FreeImage_GetWidth(picture.get()));
    const int pic_h = static_cast<int>(FreeImage_GetHeight(picture.get()));
    const std::size_t pitch = FreeImage_GetPitch(picture.get());
    const std::uint8_t* bits = FreeImage_GetBits(picture.get());

    // Crop: a size of 0 (or, defensively, below 0) or beyond the picture takes the picture's.
    if (image.height <= 0 || image.height > pic_h) image.height = pic_h;
    if (image.width <= 0 || image.width > pic_w) image.width = pic_w;
    const std::size_t row = row_bytes(image.width, bpp);
    const std::size_t stride = (row + 3) & ~std::size_t(3);

    std::memcpy(static_cast<void*>(&info), FreeImage_GetInfoHeader(picture.get()), sizeof info);
    info.width = image.width;
    info.height = image.height;
    info.size_image = static_cast<std::uint32_t>(stride * static_cast<std::size_t>(image.height));
    try {
        pixels.assign(info.size_image, 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // FreeImage keeps the bottom row first: picture row y (from the top) is stored row pic_h-1-y.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(pixels.data() + y * stride, bits + static_cast<std::size_t>(pic_h - 1 - y) * pitch, row);

    if (bpp == 8) {
        // 8-bit device bitmaps index our fixed palette: map the picture's own palette onto it.
        const RGBQUAD* pal = FreeImage_GetPalette(picture.get());
        const unsigned colours = FreeImage_GetColorsUsed(picture.get());
        std::uint8_t map[256] = {};
        for (unsigned i = 0; i < 256; ++i) {
            const RGBQUAD q = pal && i < colours ? pal[i] : RGBQUAD{0, 0, 0, 0};
            map[i] = fixed_palette().nearest_index(q.rgbRed | q.rgbGreen << 8 | q.rgbBlue << 16);
        }
        for (int y = 0; y < image.height; ++y)
            for (std::size_t x = 0; x < row; ++x) pixels[y * stride + x] = map[pixels[y * stride + x]];
    }
    return 1;
}

}  // namespace quorvel::render
