// quorvel-picture: reads one picture file for the program, in a process of its own, so that a
// picture library fault on a hostile file costs this process and never the program. The program
// starts it (render/picture_decoder.cpp) with the file on standard input and reads the answer
// from standard output; render/picture_protocol.h says what they exchange.
//
// Memory is kept near one decoded picture: the rows are converted to the wanted depth one at a
// time on their way out, so the picture is never held twice where FreeImage can convert by line.
#include <FreeImage.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "render/picture_checks.h"
#include "render/picture_protocol.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUORVEL_PICTURE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVEL_PICTURE_ASAN 1
#endif
#endif

namespace {

using namespace quorvel::render;

struct FiUnload {
    void operator()(FIBITMAP* b) const { FreeImage_Unload(b); }
};
using FiPtr = std::unique_ptr<FIBITMAP, FiUnload>;

constexpr int kIn = 0;
constexpr int kOut = 1;

// ---- the file on standard input ----

std::uint64_t g_file_size = 0;

bool read_at(std::uint64_t offset, void* out, std::size_t n) {
    auto* p = static_cast<char*>(out);
    while (n > 0) {
        const ssize_t got = pread(kIn, p, n, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        n -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

PictureFileView file_view() { return {g_file_size, read_at}; }

unsigned DLL_CALLCONV io_read(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    return static_cast<unsigned>(std::fread(buffer, size, count, static_cast<std::FILE*>(handle)));
}
unsigned DLL_CALLCONV io_write(void*, unsigned, unsigned, fi_handle) { return 0; }
int DLL_CALLCONV io_seek(fi_handle handle, long offset, int origin) {
    return std::fseek(static_cast<std::FILE*>(handle), offset, origin);
}
long DLL_CALLCONV io_tell(fi_handle handle) { return std::ftell(static_cast<std::FILE*>(handle)); }

FreeImageIO g_io{io_read, io_write, io_seek, io_tell};

// ---- which files are read ----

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

PictureFormat checked_format(FREE_IMAGE_FORMAT fif) {
    switch (fif) {
        case FIF_BMP: return PictureFormat::bmp;
        case FIF_ICO: return PictureFormat::ico;
        case FIF_PCX: return PictureFormat::pcx;
        case FIF_RAS: return PictureFormat::ras;
        case FIF_TARGA: return PictureFormat::targa;
        case FIF_PSD: return PictureFormat::psd;
        default: return PictureFormat::other;
    }
}

// FreeImage's detection does not tell the plain-text PBM, PGM and PPM forms (P1, P2, P3) from the
// raw ones (P4, P5, P6); only the plain-text forms are read.
bool plain_text_pnm() {
    char magic[2];
    return read_at(0, magic, 2) && magic[0] == 'P' && (magic[1] == '1' || magic[1] == '2' || magic[1] == '3');
}

// FreeImage's IFF reader runs on forever over some truncated files, so an IFF file is read only
// when its chunks lie within the file and it has a bitmap header and a body.
bool sound_iff() {
    auto be32 = [](const unsigned char* p) {
        return std::uint64_t(p[0]) << 24 | std::uint64_t(p[1]) << 16 | std::uint64_t(p[2]) << 8 | p[3];
    };
    unsigned char head[12];
    if (!read_at(0, head, 12) || std::memcmp(head, "FORM", 4) != 0) return false;
    const std::uint64_t form_end = 8 + be32(head + 4);
    if (form_end > g_file_size) return false;
    bool header = false, body = false;
    for (std::uint64_t pos = 12; pos + 8 <= form_end;) {
        unsigned char chunk[8];
        if (!read_at(pos, chunk, 8)) return false;
        const std::uint64_t length = be32(chunk + 4);
        if (pos + 8 + length > form_end) return false;
        if (std::memcmp(chunk, "BMHD", 4) == 0 && length >= 20) header = true;
        if (std::memcmp(chunk, "BODY", 4) == 0) body = true;
        pos += 8 + length + (length & 1);
    }
    return header && body;
}

// ---- depth conversion ----

int output_depth(int asked) { return asked == 8 || asked == 16 || asked == 32 ? asked : 24; }

bool is_565(FIBITMAP* b) {
    return FreeImage_GetRedMask(b) == FI16_565_RED_MASK && FreeImage_GetGreenMask(b) == FI16_565_GREEN_MASK &&
           FreeImage_GetBlueMask(b) == FI16_565_BLUE_MASK;
}

// Whether rows of `b` convert to `depth` one line at a time (else the whole picture is converted).
bool converts_by_line(FIBITMAP* b, int depth) {
    if (FreeImage_GetImageType(b) != FIT_BITMAP) return false;
    const unsigned bpp = FreeImage_GetBPP(b);
    if (depth == 8) return bpp == 8;
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

std::uint64_t picture_bytes(std::uint64_t width, std::uint64_t height, std::uint64_t bpp) {
    return ((width * bpp + 31) / 32) * 4 * height;
}

// The picture memory a read of `b` (a header or a whole picture) at `depth` takes at its peak:
// the decoded picture, plus the whole converted copies where lines cannot be converted alone.
std::uint64_t peak_bytes(FIBITMAP* b, int depth) {
    const std::uint64_t w = FreeImage_GetWidth(b), h = FreeImage_GetHeight(b);
    std::uint64_t peak = picture_bytes(w, h, FreeImage_GetBPP(b));
    if (converts_by_line(b, depth)) return peak;
    if (depth == 8) return peak + picture_bytes(w, h, 24) + picture_bytes(w, h, 8);
    return peak + picture_bytes(w, h, static_cast<unsigned>(depth));
}

bool picture_acceptable(FIBITMAP* b, int depth) {
    return picture_size_acceptable(FreeImage_GetWidth(b), FreeImage_GetHeight(b)) &&
           peak_bytes(b, depth) <= kPictureMaxBytes;
}

FiPtr convert_whole(FiPtr picture, int depth) {
    const unsigned bpp = FreeImage_GetBPP(picture.get());
    const bool bitmap = FreeImage_GetImageType(picture.get()) == FIT_BITMAP;
    switch (depth) {
        case 8: {
            if (!bitmap || bpp != 24) picture = FiPtr(FreeImage_ConvertTo24Bits(picture.get()));
            if (!picture) return picture;
            return FiPtr(FreeImage_ColorQuantize(picture.get(), FIQ_WUQUANT));
        }
        case 16: return FiPtr(FreeImage_ConvertTo16Bits565(picture.get()));
        case 32: return FiPtr(FreeImage_ConvertTo32Bits(picture.get()));
        default: return FiPtr(FreeImage_ConvertTo24Bits(picture.get()));
    }
}

// What converting the lines of one picture to `depth` needs, read from the picture once: the
// library works some of it out anew on every call (whether a 32-bit picture has transparency
// takes a scan of its pixels up to the first one that is not opaque), which per line made an
// opaque picture's conversion quadratic.
struct LineConversion {
    LineConversion(FIBITMAP* b, int depth_wanted)
        : depth(depth_wanted),
          bpp(FreeImage_GetBPP(b)),
          palette(FreeImage_GetPalette(b)),
          // Only palette pictures carry their transparency into 32 bits through the table.
          transparent(bpp <= 8 && FreeImage_IsTransparent(b)),
          table(FreeImage_GetTransparencyTable(b)),
          count(FreeImage_GetTransparencyCount(b)),
          rgb565(bpp == 16 && is_565(b)) {}

    void convert(BYTE* to, BYTE* from, int width) const;

    int depth;
    unsigned bpp;
    RGBQUAD* palette;
    bool transparent;
    BYTE* table;
    int count;
    bool rgb565;
};

// Converts one line of the picture (FIT_BITMAP, see converts_by_line).
void LineConversion::convert(BYTE* to, BYTE* from, int width) const {
    const std::size_t same = (static_cast<std::size_t>(width) * bpp + 7) / 8;
    if (static_cast<int>(bpp) == depth) {
        std::memcpy(to, from, same);
        return;
    }
    switch (depth) {
        case 16:
            switch (bpp) {
                case 1: FreeImage_ConvertLine1To16_565(to, from, width, palette); break;
                case 4: FreeImage_ConvertLine4To16_565(to, from, width, palette); break;
                case 8: FreeImage_ConvertLine8To16_565(to, from, width, palette); break;
                case 24: FreeImage_ConvertLine24To16_565(to, from, width); break;
                case 32: FreeImage_ConvertLine32To16_565(to, from, width); break;
            }
            break;
        case 32:
            switch (bpp) {
                case 1:
                    if (transparent) FreeImage_ConvertLine1To32MapTransparency(to, from, width, palette, table, count);
                    else FreeImage_ConvertLine1To32(to, from, width, palette);
                    break;
                case 4:
                    if (transparent) FreeImage_ConvertLine4To32MapTransparency(to, from, width, palette, table, count);
                    else FreeImage_ConvertLine4To32(to, from, width, palette);
                    break;
                case 8:
                    if (transparent) FreeImage_ConvertLine8To32MapTransparency(to, from, width, palette, table, count);
                    else FreeImage_ConvertLine8To32(to, from, width, palette);
                    break;
                case 16:
                    if (rgb565) FreeImage_ConvertLine16To32_565(to, from, width);
                    else FreeImage_ConvertLine16To32_555(to, from, width);
                    break;
                case 24: FreeImage_ConvertLine24To32(to, from, width); break;
            }
            break;
        default:
            switch (bpp) {
                case 1: FreeImage_ConvertLine1To24(to, from, width, palette); break;
                case 4: FreeImage_ConvertLine4To24(to, from, width, palette); break;
                case 8: FreeImage_ConvertLine8To24(to, from, width, palette); break;
                case 16:
                    if (rgb565) FreeImage_ConvertLine16To24_565(to, from, width);
                    else FreeImage_ConvertLine16To24_555(to, from, width);
                    break;
                case 32: FreeImage_ConvertLine32To24(to, from, width); break;
            }
            break;
    }
}

// ---- the answer ----

bool write_all(const void* data, std::size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t put = write(kOut, p, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        p += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

int refuse() {
    PictureReply reply;
    std::memcpy(reply.magic, kPictureReplyMagic, sizeof reply.magic);
    reply.status = PICTURE_UNREADABLE;
    return write_all(&reply, sizeof reply) ? 0 : 1;
}

// Sends `picture` at `depth`, top row first; the picture is given up as early as possible.
int send(FiPtr picture, int depth) {
    if (!converts_by_line(picture.get(), depth)) {
        picture = convert_whole(std::move(picture), depth);
        if (!picture || FreeImage_GetBPP(picture.get()) != static_cast<unsigned>(depth)) return refuse();
    }
    FIBITMAP* b = picture.get();
    const int width = static_cast<int>(FreeImage_GetWidth(b)), height = static_cast<int>(FreeImage_GetHeight(b));
    PictureReply reply;
    std::memcpy(reply.magic, kPictureReplyMagic, sizeof reply.magic);
    reply.status = PICTURE_READ;
    reply.width = width;
    reply.height = height;
    reply.bit_count = static_cast<std::uint32_t>(depth);
    reply.stride = picture_bytes(static_cast<unsigned>(width), 1, static_cast<unsigned>(depth));
    std::memcpy(static_cast<void*>(&reply.info), FreeImage_GetInfoHeader(b), sizeof reply.info);
    // Converted by line: the header describes the picture as sent.
    reply.info.bit_count = static_cast<std::uint16_t>(depth);
    if (depth > 8) reply.info.clr_used = reply.info.clr_important = 0;
    if (depth == 8) {
        const RGBQUAD* pal = FreeImage_GetPalette(b);
        const unsigned colours = FreeImage_GetColorsUsed(b);
        for (unsigned i = 0; pal && i < colours && i < 256; ++i)
            reply.palette[i] = pal[i].rgbRed | pal[i].rgbGreen << 8 | std::uint32_t(pal[i].rgbBlue) << 16;
    }
    if (!write_all(&reply, sizeof reply)) return 1;
    std::vector<BYTE> line(reply.stride, 0);
    const std::size_t pitch = FreeImage_GetPitch(b);
    BYTE* bits = FreeImage_GetBits(b);
    const LineConversion conversion(b, depth);
    // FreeImage keeps the bottom row first.
    for (int y = height - 1; y >= 0; --y) {
        conversion.convert(line.data(), bits + static_cast<std::size_t>(y) * pitch, width);
        if (!write_all(line.data(), line.size())) return 1;
    }
    return 0;
}

int decode(int asked_depth) {
    const int depth = output_depth(asked_depth);
    struct stat st;
    if (fstat(kIn, &st) != 0 || !S_ISREG(st.st_mode)) return refuse();
    g_file_size = static_cast<std::uint64_t>(st.st_size);
    std::FILE* in = fdopen(kIn, "rb");
    if (!in) return refuse();

    FreeImage_Initialise(FALSE);
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFileTypeFromHandle(&g_io, in, 0);
    if (!accepted_type(fif)) return refuse();
    if ((fif == FIF_PBM || fif == FIF_PGM || fif == FIF_PPM) && !plain_text_pnm()) return refuse();
    if (fif == FIF_LBM && !sound_iff()) return refuse();
    if (!picture_header_plausible(checked_format(fif), file_view())) return refuse();

    // Where the reader can give the header alone, a huge picture is refused before decoding.
    if (FreeImage_FIFSupportsNoPixels(fif)) {
        std::rewind(in);
        FiPtr header{FreeImage_LoadFromHandle(fif, &g_io, in, FIF_LOAD_NOPIXELS)};
        if (header && !picture_acceptable(header.get(), depth)) return refuse();
    }
    std::rewind(in);
    FiPtr picture{FreeImage_LoadFromHandle(fif, &g_io, in, 0)};
    if (!picture || !FreeImage_HasPixels(picture.get())) return refuse();
    if (!picture_acceptable(picture.get(), depth)) return refuse();
    return send(std::move(picture), depth);
}

bool parse(const char* text, unsigned long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(text, &end, 10);
    return errno == 0 && end != text && *end == 0;
}

void limit(int resource, rlim_t value) {
    rlimit r{value, value};
    setrlimit(resource, &r);
}

// The address space in use now, so that the limit counts what the decode adds to it.
rlim_t address_space_now() {
    unsigned long pages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

int main(int argc, char** argv) {
    // Arguments: depth, CPU seconds, address-space bytes (see picture_protocol.h).
    unsigned long long depth = 0, cpu = 0, memory = 0;
    if (argc != 4 || !parse(argv[1], depth) || !parse(argv[2], cpu) || !parse(argv[3], memory)) {
        std::fprintf(stderr, "usage: quorvel-picture DEPTH CPU-SECONDS ADDRESS-SPACE-BYTES < picture\n");
        return 2;
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    limit(RLIMIT_CORE, 0);
    rlimit cpu_limit{static_cast<rlim_t>(cpu), static_cast<rlim_t>(cpu) + 1};
    setrlimit(RLIMIT_CPU, &cpu_limit);
    // Under AddressSanitizer the address space is reserved up front; the program bounds the
    // allocations through the sanitizer's options instead.
#if !defined(QUORVEL_PICTURE_ASAN)
    limit(RLIMIT_AS, address_space_now() + static_cast<rlim_t>(memory));
#endif
    return decode(static_cast<int>(depth));
}
