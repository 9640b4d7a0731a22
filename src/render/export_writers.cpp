/*
 * Writes a painted chart bitmap to a BMP, JPEG, TIFF or PNG file. save_picture dispatches on the
 * writer that writer_for picks from the file name. Each save function first converts the bitmap to
 * the asked depth, through FreeImage or through the local monochrome BMP builder or PNG encoder.
 * It then writes into an AtomicFile, so a failed write leaves any existing file untouched.
 * Failures are shown to the user in a message box, and the function returns false.
 */
#include "render/export_writers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/system_reason.h"
#include "platform/text_codec.h"
#include "render/export_geometry.h"
#include "render/image_freeimage.h"
#include "render/png_writer.h"

namespace quorvel::render {

namespace {

using detail::FiPtr;
using platform::ColorRef;

void report(platform::Host& host, std::u16string_view text) {
    host.message_box(text, u"quorvel", platform::MB_EXCLAMATION);
}

std::u16string widen(std::string_view text) { return {text.begin(), text.end()}; }

// "writer : reason : path", the system's reason in the interface language.
std::u16string file_failure(std::u16string_view writer, int error, const std::string& path) {
    return std::u16string(writer) + u" : " + platform::utf8_to_utf16(platform::system_reason(error)) + u" : " +
           platform::utf8_to_utf16(path);
}

// A file written beside its final name and renamed over it only once it is whole.
class AtomicFile {
  public:
    // When mkstemp or fdopen fails, file_ stays null, and get() returning null is how callers
    // detect it.
    explicit AtomicFile(const std::string& path) {
        std::error_code ec;
        // A link is written through: its target is replaced, the link stays.
        target_ = std::filesystem::is_symlink(path, ec) ? std::filesystem::weakly_canonical(path, ec).string() : path;
        // If either filesystem call failed, the plain path is used as the target.
        if (ec) target_ = path;
        const std::filesystem::path p(target_);
        // The temporary file sits in the target's own directory, so the final rename stays within
        // one filesystem. mkstemp replaces the six X characters.
        std::string temp = (p.parent_path() / ("." + p.filename().string() + ".XXXXXX")).string();
        const int fd = ::mkstemp(temp.data());
        if (fd < 0) return;
        temp_ = temp;
        struct stat st {};
        mode_t mode;
        // An existing target keeps its permission bits. A new file gets 0666 minus the umask, as
        // an ordinary create would.
        if (::stat(target_.c_str(), &st) == 0) {
            mode = st.st_mode & 07777;
        } else {
            // The umask can only be read by setting it, so it is set to 0 and then put back
            // straight away.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        ::fchmod(fd, mode);
        // From here the FILE owns the descriptor. If fdopen fails, the descriptor and the
        // temporary file are removed by hand.
        file_ = ::fdopen(fd, "w+b");
        if (file_ == nullptr) {
            ::close(fd);
            ::unlink(temp_.c_str());
            temp_.clear();
        }
    }
    ~AtomicFile() { discard(); }
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    std::FILE* get() const { return file_; }

    // An empty write succeeds even without an open file. Otherwise the whole count must be
    // written.
    bool write(const void* data, std::size_t bytes) {
        return bytes == 0 || (file_ && std::fwrite(data, 1, bytes, file_) == bytes);
    }

    /// Flushes the file to the disk and puts it under its name.
    bool commit() {
        if (file_ == nullptr) return false;
        // fsync runs before the rename, so the name never points at data that is not yet on disk.
        // An error from fclose still fails the commit, because buffered write errors can surface
        // there.
        bool ok = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
        ok = std::fclose(file_) == 0 && ok;
        file_ = nullptr;
        // The rename runs only if everything before it succeeded. Otherwise the temporary file is
        // removed and the target is left as it was.
        ok = ok && ::rename(temp_.c_str(), target_.c_str()) == 0;
        if (!ok) ::unlink(temp_.c_str());
        temp_.clear();
        return ok;
    }

    // The destructor calls this, so every early return in the save functions drops the unfinished
    // temporary file. After a commit, temp_ is empty and nothing is removed.
    void discard() {
        if (file_ != nullptr) std::fclose(file_);
        file_ = nullptr;
        if (!temp_.empty()) ::unlink(temp_.c_str());
        temp_.clear();
    }

  private:
    std::string target_;
    std::string temp_;
    std::FILE* file_ = nullptr;
};

// Little-endian, as BMP headers store their fields.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFFu);
    put16(out, v >> 16);
}

// A BMP palette entry stores blue, green, red and then a zero byte.
void put_colour(std::vector<std::uint8_t>& out, ColorRef c) {
    out.push_back(static_cast<std::uint8_t>(platform::blue_of(c)));
    out.push_back(static_cast<std::uint8_t>(platform::green_of(c)));
    out.push_back(static_cast<std::uint8_t>(platform::red_of(c)));
    out.push_back(0);
}

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoHeaderBytes = 40;
constexpr std::size_t kPaletteBytes = 8;
// The pixels start after the 14-byte file header, the 40-byte info header and a two-entry palette:
// 62 bytes.
constexpr std::size_t kMonoPixelsOffset = kFileHeaderBytes + kInfoHeaderBytes + kPaletteBytes;

// The four writes each carry their own message code, so the message shows which part failed.
bool save_monochrome_bmp(const platform::Bitmap& bitmap, const std::string& path, ColorRef background,
                         ColorRef line, platform::Host& host) {
    // Line is passed first, so palette entry 0 (a 0 bit) shows in the line colour and entry 1 in
    // the background.
    const std::vector<std::uint8_t> bytes = monochrome_bmp(bitmap, line, background);
    if (bytes.empty()) {
        report(host, u"save_bmp : GetBitmapBits : 99");
        return false;
    }
    AtomicFile file(path);
    if (file.get() == nullptr) {
        report(host, u"save_bmp : _wfopen : 31");
        return false;
    }
    const std::uint8_t* p = bytes.data();
    if (!file.write(p, kFileHeaderBytes)) {
        report(host, u"save_bmp : _lwrite : 44");
        return false;
    }
    if (!file.write(p + kFileHeaderBytes, kInfoHeaderBytes)) {
        report(host, u"save_bmp : _lwrite : 59");
        return false;
    }
    if (!file.write(p + kFileHeaderBytes + kInfoHeaderBytes, kPaletteBytes)) {
        report(host, u"save_bmp : _lwrite : 71");
        return false;
    }
    if (!file.write(p + kMonoPixelsOffset, bytes.size() - kMonoPixelsOffset)) {
        report(host, u"save_bmp : _lwrite : 102");
        return false;
    }
    if (!file.commit()) {
        report(host, u"save_bmp : _lclose : 106");
        return false;
    }
    return true;
}

// ---- FreeImage.

unsigned DLL_CALLCONV io_write(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    // These callbacks let FreeImage write into the AtomicFile's stdio stream instead of opening
    // the path itself.
    return static_cast<unsigned>(std::fwrite(buffer, size, count, static_cast<std::FILE*>(handle)));
}
unsigned DLL_CALLCONV io_read(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    return static_cast<unsigned>(std::fread(buffer, size, count, static_cast<std::FILE*>(handle)));
}
int DLL_CALLCONV io_seek(fi_handle handle, long offset, int origin) {
    return std::fseek(static_cast<std::FILE*>(handle), offset, origin);
}
long DLL_CALLCONV io_tell(fi_handle handle) { return std::ftell(static_cast<std::FILE*>(handle)); }

// The painted bitmap as a FreeImage bitmap (bottom row first), with its two colours when it
// has one bit per pixel. A 32-bit bitmap that is to be written at 24 bits (`as_24`) is taken
// straight to 24 bits, its padding byte dropped as the library's own conversion drops it: one
// copy instead of a 32-bit copy and a conversion of it.
FiPtr to_freeimage(const platform::Bitmap& bitmap, ColorRef colour0, ColorRef colour1, bool as_24 = false) {
    const int bpp = bitmap.bits_per_pixel();
    if (!bitmap.valid() || (bpp != 1 && bpp != 32)) return nullptr;
    const bool direct_24 = as_24 && bpp == 32;
    FiPtr dib(FreeImage_Allocate(bitmap.width(), bitmap.height(), direct_24 ? 24 : bpp, 0xFF, 0xFF00, 0xFF0000));
    if (!dib) return nullptr;
    const std::uint8_t* bits = bitmap.bits();
    const std::size_t stride = static_cast<std::size_t>(bitmap.row_bytes());
    const int h = bitmap.height();
    if (direct_24) {
        const int w = bitmap.width();
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* s = bits + static_cast<std::size_t>(y) * stride;
            BYTE* d = FreeImage_GetScanLine(dib.get(), h - 1 - y);
            for (int x = 0; x < w; ++x, s += 4, d += 3) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
            }
        }
        return dib;
    }
    // Copies the shorter of the two row lengths, so neither buffer is read or written past its
    // row.
    const std::size_t row = std::min<std::size_t>(stride, FreeImage_GetPitch(dib.get()));
    for (int y = 0; y < h; ++y)
        std::memcpy(FreeImage_GetScanLine(dib.get(), h - 1 - y), bits + static_cast<std::size_t>(y) * stride, row);
    if (bpp == 1) {
        // Only 1-bit bitmaps carry a palette: colour0 for bit 0 and colour1 for bit 1.
        RGBQUAD* palette = FreeImage_GetPalette(dib.get());
        for (int i = 0; i < 2; ++i) {
            const ColorRef c = i == 0 ? colour0 : colour1;
            palette[i].rgbRed = static_cast<BYTE>(platform::red_of(c));
            palette[i].rgbGreen = static_cast<BYTE>(platform::green_of(c));
            palette[i].rgbBlue = static_cast<BYTE>(platform::blue_of(c));
            palette[i].rgbReserved = 0;
        }
    }
    return dib;
}

FiPtr to_24(FiPtr dib) {
    // A null or 24-bit image passes through unchanged. A failed conversion yields null, and
    // save_freeimage reports it.
    if (!dib || FreeImage_GetBPP(dib.get()) == 24) return dib;
    return FiPtr(FreeImage_ConvertTo24Bits(dib.get()));
}

FiPtr to_grey(FiPtr dib) {
    // Images below 24 bits, such as 1-bit ones, are widened to 24 bits before the 8-bit grey
    // conversion.
    if (dib && FreeImage_GetBPP(dib.get()) < 24) dib = to_24(std::move(dib));
    if (!dib) return nullptr;
    return FiPtr(FreeImage_ConvertTo8Bits(dib.get()));
}

FiPtr to_palette(FiPtr dib) {
    if (!dib || FreeImage_GetBPP(dib.get()) == 8) return dib;
    dib = to_24(std::move(dib));
    if (!dib) return nullptr;
    // An 8-bit image is kept as it is. Anything else goes to 24 bits and is then quantized to a
    // palette with Wu's method.
    return FiPtr(FreeImage_ColorQuantize(dib.get(), FIQ_WUQUANT));
}

bool save_freeimage(FIBITMAP* dib, const char* format, const std::string& path, std::u16string_view writer,
                    platform::Host& host, int flags = 0) {
    // A null image here means an earlier conversion failed.
    if (dib == nullptr) {
        report(host, std::u16string(writer) + u" : FreeImage_Convert");
        return false;
    }
    AtomicFile file(path);
    if (file.get() == nullptr) {
        report(host, file_failure(writer, errno, path));
        return false;
    }
    FreeImageIO io{io_read, io_write, io_seek, io_tell};
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFIFFromFormat(format);
    // A save also counts as failed when the stream has recorded an error, even if the library
    // reported success.
    if (!FreeImage_SaveToHandle(fif, dib, &io, file.get(), flags) || std::ferror(file.get())) {
        report(host, std::u16string(writer) + u" : FreeImage_Save : " + widen(path));
        return false;
    }
    if (!file.commit()) {
        report(host, file_failure(writer, errno, path));
        return false;
    }
    return true;
}

// A 32-bit bitmap as a 24-bit PNG through our own encoder, which uses every core; the file
// says 72 dots per inch, as the library's writer says for the bitmaps it makes.
bool save_png_rgb(const platform::Bitmap& bitmap, const std::string& path, platform::Host& host) {
    AtomicFile file(path);
    if (file.get() == nullptr) {
        report(host, file_failure(u"save_png", errno, path));
        return false;
    }
    constexpr int kDotsPerMetre = 2835;
    // The encoder writes its bytes through this sink straight into the temporary file.
    const PngSink sink = [&file](const void* data, std::size_t bytes) { return file.write(data, bytes); };
    if (!encode_png_rgb(bitmap, kDotsPerMetre, sink)) {
        report(host, u"save_png : FreeImage_Save : " + widen(path));
        return false;
    }
    if (!file.commit()) {
        report(host, file_failure(u"save_png", errno, path));
        return false;
    }
    return true;
}

}  // namespace

PictureWriter writer_for(std::string_view path) {
    // Only the last path component counts. A dot in a directory name, as in "dir.d/chart", gives
    // none.
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos || dot + 1 >= name.size()) return PictureWriter::none;
    // Only the first letter of the extension decides, in either case: "x.jpg", "x.JPEG" and "x.j"
    // all give jpeg. A name ending in a dot gives none.
    switch (name[dot + 1]) {
        case 'B': case 'b': return PictureWriter::bmp;
        case 'J': case 'j': return PictureWriter::jpeg;
        case 'T': case 't': return PictureWriter::tiff;
        case 'P': case 'p': return PictureWriter::png;
        default: return PictureWriter::none;
    }
}

std::vector<std::uint8_t> monochrome_bmp(const platform::Bitmap& bitmap, ColorRef line, ColorRef background) {
    std::vector<std::uint8_t> out;
    // An empty result means the bitmap was invalid or not 1-bit. save_monochrome_bmp treats it as
    // failure.
    if (!bitmap.valid() || bitmap.bits_per_pixel() != 1) return out;
    const std::uint32_t width = static_cast<std::uint32_t>(bitmap.width());
    const std::uint32_t height = static_cast<std::uint32_t>(bitmap.height());
    const std::size_t row = platform::dib_row_bytes(bitmap.width(), 1);
    const std::uint32_t image_bytes = static_cast<std::uint32_t>(row * height);
    out.reserve(kMonoPixelsOffset + image_bytes);
    // File header: the type, the total size, a zero reserved field and the pixel offset.
    put16(out, 0x4D42);
    put32(out, static_cast<std::uint32_t>(kMonoPixelsOffset) + image_bytes);
    put32(out, 0);
    put32(out, static_cast<std::uint32_t>(kMonoPixelsOffset));
    // Info header: its size, width and a positive height (rows stored bottom first), 1 plane, 1
    // bit per pixel, no compression, the image size, the two resolution fields in pixels per
    // metre, 2 colours used and 0 important.
    put32(out, static_cast<std::uint32_t>(kInfoHeaderBytes));
    put32(out, width);
    put32(out, height);
    put16(out, 1);
    put16(out, 1);
    put32(out, 0);
    put32(out, image_bytes);
    put32(out, 3937);
    put32(out, 3937);
    put32(out, 2);
    put32(out, 0);
    put_colour(out, line);
    put_colour(out, background);
    const std::uint8_t* bits = bitmap.bits();
    const std::size_t take = std::min<std::size_t>(row, bitmap.row_bytes());
    // Walks from the last bitmap row to the first, so the file's bottom-up order holds. Each row
    // is cut or zero-padded to the file's row length.
    for (std::uint32_t y = height; y-- > 0;) {
        const std::uint8_t* src = bits + static_cast<std::size_t>(y) * bitmap.row_bytes();
        out.insert(out.end(), src, src + take);
        out.insert(out.end(), row - take, 0);
    }
    return out;
}

bool save_bmp(const platform::Bitmap& bitmap, int depth, const std::string& path, ColorRef background, ColorRef line,
              platform::Host& host) {
    if (depth == EXPORT_MONOCHROME) return save_monochrome_bmp(bitmap, path, background, line, host);
    const detail::FreeImageUse library;
    // Grey keeps the 32-bit copy for to_grey. Every other depth is taken straight to 24 bits, and
    // then to a palette for EXPORT_256.
    FiPtr dib = to_freeimage(bitmap, line, background, depth != EXPORT_GREY);
    if (!dib) {
        report(host, u"save_bmp : GetBitmapBits : 112");
        return false;
    }
    if (depth == EXPORT_GREY) {
        dib = to_grey(std::move(dib));
    } else if (depth == EXPORT_256) {
        dib = to_palette(std::move(dib));
    } else {
        dib = to_24(std::move(dib));
    }
    return save_freeimage(dib.get(), "BMP", path, u"save_bmp", host);
}

bool save_jpeg(const platform::Bitmap& bitmap, int depth, const std::string& path, platform::Host& host) {
    const detail::FreeImageUse library;
    // No palette colours are given, so a 1-bit bitmap saves in black and white.
    FiPtr dib = to_freeimage(bitmap, platform::rgb(0, 0, 0), platform::rgb(255, 255, 255), depth != EXPORT_GREY);
    if (!dib) {
        report(host, u"save_jpeg : GetBitmapBits");
        return false;
    }
    dib = depth == EXPORT_GREY ? to_grey(std::move(dib)) : to_24(std::move(dib));
    return save_freeimage(dib.get(), "JPEG", path, u"save_jpeg", host);
}

bool save_png(const platform::Bitmap& bitmap, int depth, const std::string& path, ColorRef background, ColorRef line,
              platform::Host& host) {
    // 24-bit colour from a 32-bit bitmap goes through the local encoder. Every other case uses
    // FreeImage.
    if (depth == EXPORT_24 && bitmap.valid() && bitmap.bits_per_pixel() == 32) return save_png_rgb(bitmap, path, host);
    const detail::FreeImageUse library;
    // Only the palette depth is taken straight to 24 bits, because to_palette quantizes from 24
    // bits anyway.
    FiPtr dib = to_freeimage(bitmap, line, background, depth == EXPORT_256);
    if (!dib) {
        host.message_box(u"GetBitmapBits", u"GetBitmapBits", platform::MB_EXCLAMATION);
        return false;
    }
    if (depth == EXPORT_GREY) {
        dib = to_grey(std::move(dib));
    } else if (depth == EXPORT_24) {
        dib = to_24(std::move(dib));
    } else {
        dib = to_palette(std::move(dib));
    }
    // Only the pixels are promised, not the compression.
    return save_freeimage(dib.get(), "PNG", path, u"save_png", host, PNG_Z_BEST_SPEED);
}

bool save_tiff(const platform::Bitmap& bitmap, const std::string& path, ColorRef background, ColorRef line,
               platform::Host& host) {
    const detail::FreeImageUse library;
    FiPtr dib = to_freeimage(bitmap, line, background, true);
    if (!dib) {
        report(host, u"save_tiff : GetBitmapBits");
        return false;
    }
    // TIFF is always written at 24 bits, whatever depth was asked.
    dib = to_24(std::move(dib));
    return save_freeimage(dib.get(), "TIFF", path, u"save_tiff", host);
}

bool save_picture(PictureWriter writer, const platform::Bitmap& bitmap, int depth, const std::string& path,
                  ColorRef background, ColorRef line, platform::Host& host) {
    switch (writer) {
        case PictureWriter::bmp: return save_bmp(bitmap, depth, path, background, line, host);
        case PictureWriter::jpeg: return save_jpeg(bitmap, depth, path, host);
        case PictureWriter::tiff: return save_tiff(bitmap, path, background, line, host);
        case PictureWriter::png: return save_png(bitmap, depth, path, background, line, host);
        case PictureWriter::none: break;
    }
    // PictureWriter::none returns false with no message, so the caller has to report an unknown
    // format.
    return false;
}

}  // namespace quorvel::render
