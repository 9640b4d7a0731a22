#include "render/png_writer.h"

#include <omp.h>
#include <sys/mman.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

namespace quorvel::render {

namespace {

// About this many filtered bytes per band: enough bands for every core on big pictures, few
// enough that cutting the deflate stream between them costs little.
constexpr std::size_t kBandBytes = std::size_t{1} << 20;

// A chart is mostly flat colour, which the filters turn into long runs of zeros: run-length
// matches alone find them, faster than the general search and in a smaller file.
constexpr int kLevel = 1;
constexpr int kStrategy = Z_RLE;

enum Filter : std::uint8_t { NONE = 0, SUB = 1, UP = 2 };

constexpr std::size_t kPixelBytes = 3;

// A filtered byte's weight for the choice of filter: its distance from 0 as a signed byte.
inline std::uint8_t weight(std::uint8_t v) { return std::min(v, static_cast<std::uint8_t>(0u - v)); }

// One row of the bitmap (B, G, R, padding) as PNG's R, G, B.
void to_rgb(const std::uint8_t* bgrx, int width, std::uint8_t* rgb) {
    for (int x = 0; x < width; ++x, bgrx += 4, rgb += 3) {
        rgb[0] = bgrx[2];
        rgb[1] = bgrx[1];
        rgb[2] = bgrx[0];
    }
}

// Filters `row` (n bytes, 3 per pixel) against the row above (`prev`, zeros above the first
// row) into out[0] (the filter type) and out[1..n], with the filter whose bytes weigh least, as
// the reference library chooses, among None, Sub and Up: on charts (flat colours, lines, text)
// Average and Paeth win nothing worth their time.
void filter_row(const std::uint8_t* row, const std::uint8_t* prev, std::size_t n, std::uint8_t* out) {
    std::uint8_t* f = out + 1;
    if (std::memcmp(row, prev, n) == 0) {
        // The same as the row above: all zeros under Up, which nothing beats.
        out[0] = UP;
        std::memset(f, 0, n);
        return;
    }
    // The first pixel has nothing on its left: Sub keeps it as it is.
    std::uint64_t none = 0, sub = 0, up = 0;
    for (std::size_t i = 0; i < std::min(n, kPixelBytes); ++i) {
        none += weight(row[i]);
        sub += weight(row[i]);
        up += weight(static_cast<std::uint8_t>(row[i] - prev[i]));
    }
    // In blocks whose sums fit 32 bits, so that the loop runs on vector lanes.
    for (std::size_t from = kPixelBytes; from < n; from += 1 << 16) {
        const std::size_t to = std::min(n, from + (1 << 16));
        std::uint32_t a = 0, b = 0, c = 0;
#pragma omp simd reduction(+ : a, b, c)
        for (std::size_t i = from; i < to; ++i) {
            a += weight(row[i]);
            b += weight(static_cast<std::uint8_t>(row[i] - row[i - kPixelBytes]));
            c += weight(static_cast<std::uint8_t>(row[i] - prev[i]));
        }
        none += a;
        sub += b;
        up += c;
    }
    if (none <= sub && none <= up) {
        out[0] = NONE;
        std::memcpy(f, row, n);
    } else if (sub <= up) {
        out[0] = SUB;
        std::memcpy(f, row, std::min(n, kPixelBytes));
#pragma omp simd
        for (std::size_t i = kPixelBytes; i < n; ++i) f[i] = static_cast<std::uint8_t>(row[i] - row[i - kPixelBytes]);
    } else {
        out[0] = UP;
#pragma omp simd
        for (std::size_t i = 0; i < n; ++i) f[i] = static_cast<std::uint8_t>(row[i] - prev[i]);
    }
}

// Pages mapped by the system directly, unmapped in one piece.
class MappedBytes {
  public:
    MappedBytes() = default;
    ~MappedBytes() {
        if (data_ != nullptr) ::munmap(data_, size_);
    }
    MappedBytes(const MappedBytes&) = delete;
    MappedBytes& operator=(const MappedBytes&) = delete;

    /// Room for `bytes` bytes (more than 0), in pages the system clears as they are first
    /// touched; false when they cannot be had.
    bool allocate(std::size_t bytes) {
        void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return false;
        data_ = static_cast<std::uint8_t*>(p);
        size_ = bytes;
        return true;
    }
    std::uint8_t* data() const { return data_; }

  private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// One band of rows, filtered and deflated on its own.
struct Band {
    std::size_t deflated = 0;  // bytes in the band's slot of the output
    std::uint32_t adler = 1;   // of the filtered bytes
    std::size_t filtered = 0;
};

// What one thread works in, used for all its bands: fresh memory is slow to come by, and the
// bands together are as large as the picture.
struct Workspace {
    std::unique_ptr<std::uint8_t[]> above, row, filtered;
    z_stream z{};
    bool deflating = false;

    Workspace(std::size_t row_bytes, std::size_t band_bytes) {
        if (deflateInit2(&z, kLevel, Z_DEFLATED, -15, 8, kStrategy) != Z_OK) throw std::bad_alloc();
        deflating = true;
        above.reset(new std::uint8_t[row_bytes]);
        row.reset(new std::uint8_t[row_bytes]);
        filtered.reset(new std::uint8_t[band_bytes]);
    }
    ~Workspace() {
        if (deflating) deflateEnd(&z);
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // Deflates `bytes` filtered bytes as raw deflate, ended by a sync flush (more bands follow)
    // or as the stream's end (`last`), into the `room` bytes at `to`; the bytes written, or 0
    // when they did not fit.
    std::size_t deflate_band(std::size_t bytes, bool last, std::uint8_t* to, std::size_t room) {
        if (deflateReset(&z) != Z_OK) return 0;
        z.next_in = filtered.get();
        z.avail_in = static_cast<uInt>(bytes);
        z.next_out = to;
        z.avail_out = static_cast<uInt>(room);
        const int rc = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        // The room holds the whole band: one call does it all.
        if (last ? rc != Z_STREAM_END : (rc != Z_OK || z.avail_in != 0 || z.avail_out == 0)) return 0;
        return room - z.avail_out;
    }
};

void put32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

struct Span {
    const void* data;
    std::size_t bytes;
};

// A chunk made of `parts`: length, type, data, CRC of type and data.
bool write_chunk(const PngSink& sink, const char (&type)[5], std::initializer_list<Span> parts) {
    std::size_t length = 0;
    for (const Span& s : parts) length += s.bytes;
    std::uint8_t head[8];
    put32(head, static_cast<std::uint32_t>(length));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    if (!sink(head, 8)) return false;
    for (const Span& s : parts) {
        if (s.bytes == 0) continue;
        crc = crc32_z(crc, static_cast<const Bytef*>(s.data), s.bytes);
        if (!sink(s.data, s.bytes)) return false;
    }
    std::uint8_t tail[4];
    put32(tail, static_cast<std::uint32_t>(crc));
    return sink(tail, 4);
}

}  // namespace

bool encode_png_rgb(const platform::Bitmap& bitmap, int dots_per_metre, const PngSink& sink) {
    if (!bitmap.valid() || bitmap.bits_per_pixel() != 32) return false;
    const int width = bitmap.width();
    const int height = bitmap.height();
    const std::size_t n = std::size_t{3} * static_cast<std::size_t>(width);
    const std::size_t stride = static_cast<std::size_t>(bitmap.row_bytes());
    const std::uint8_t* bits = bitmap.bits();
    const int rows_per_band = static_cast<int>(std::clamp<std::size_t>(kBandBytes / (n + 1), 1, INT32_MAX));
    const int band_count = (height + rows_per_band - 1) / rows_per_band;
    std::vector<Band> bands;
    try {
        bands.resize(static_cast<std::size_t>(band_count));
    } catch (const std::bad_alloc&) {
        return false;
    }

    // The bands are independent: each converts its own rows and the one above them. The bands'
    // threads allocate nothing: glibc gives a thread an arena of its own at its first allocation,
    // 64 MB of address space that the thread keeps for good, and the next export would lack it.
    // So the calling thread makes one workspace per thread, and the bands deflate into slots of
    // one mapping, each as large as a band's bound: untouched pages cost nothing, and one mapping
    // is unmapped at once (unmapping is slow while other threads run).
    const std::size_t band_bytes = (n + 1) * static_cast<std::size_t>(std::min(rows_per_band, height));
    std::vector<std::unique_ptr<Workspace>> spaces;
    try {
        const int threads = std::min(band_count, omp_get_max_threads());
        spaces.reserve(static_cast<std::size_t>(threads));
        while (spaces.size() < static_cast<std::size_t>(threads))
            spaces.push_back(std::make_unique<Workspace>(n, band_bytes));
    } catch (const std::bad_alloc&) {
        if (spaces.empty()) return false;
    }
    // The bound is for a finished stream; a sync flush adds an empty block of a few bytes.
    const std::size_t slot = deflateBound(&spaces.front()->z, static_cast<uLong>(band_bytes)) + 64;
    MappedBytes output;
    if (!output.allocate(slot * static_cast<std::size_t>(band_count))) return false;
    const int team = static_cast<int>(spaces.size());
    std::atomic<bool> failed = false;
#pragma omp parallel num_threads(team) if (team > 1)
    {
        Workspace& work = *spaces[static_cast<std::size_t>(omp_get_thread_num())];
#pragma omp for schedule(dynamic, 1)
        for (int k = 0; k < band_count; ++k) {
            if (failed) continue;
            Band& band = bands[static_cast<std::size_t>(k)];
            const int first = k * rows_per_band;
            const int end = std::min(height, first + rows_per_band);
            std::uint8_t* above = work.above.get();
            std::uint8_t* row = work.row.get();
            if (first > 0)
                to_rgb(bits + (first - 1) * stride, width, above);
            else
                std::memset(above, 0, n);
            for (int y = first; y < end; ++y) {
                to_rgb(bits + y * stride, width, row);
                filter_row(row, above, n, work.filtered.get() + (n + 1) * static_cast<std::size_t>(y - first));
                std::swap(above, row);
            }
            band.filtered = (n + 1) * static_cast<std::size_t>(end - first);
            band.adler = static_cast<std::uint32_t>(adler32_z(1, work.filtered.get(), band.filtered));
            std::uint8_t* to = output.data() + slot * static_cast<std::size_t>(k);
            band.deflated = work.deflate_band(band.filtered, k == band_count - 1, to, slot);
            if (band.deflated == 0) failed = true;
        }
    }
    if (failed) return false;
    std::uint32_t adler = 1;
    for (const Band& band : bands)
        adler = static_cast<std::uint32_t>(adler32_combine(adler, band.adler, static_cast<z_off_t>(band.filtered)));

    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!sink(kSignature, sizeof kSignature)) return false;
    std::uint8_t header[13];
    put32(header, static_cast<std::uint32_t>(width));
    put32(header + 4, static_cast<std::uint32_t>(height));
    header[8] = 8;   // bits per channel
    header[9] = 2;   // RGB
    header[10] = 0;  // deflate
    header[11] = 0;  // adaptive filters
    header[12] = 0;  // no interlace
    if (!write_chunk(sink, "IHDR", {{header, sizeof header}})) return false;
    if (dots_per_metre > 0) {
        std::uint8_t phys[9];
        put32(phys, static_cast<std::uint32_t>(dots_per_metre));
        put32(phys + 4, static_cast<std::uint32_t>(dots_per_metre));
        phys[8] = 1;  // per metre
        if (!write_chunk(sink, "pHYs", {{phys, sizeof phys}})) return false;
    }
    // The zlib wrapper around the bands: a 32 KB window, the fastest level's flag.
    static constexpr std::uint8_t kZlibHeader[2] = {0x78, 0x01};
    std::uint8_t trailer[4];
    put32(trailer, adler);
    for (int k = 0; k < band_count; ++k) {
        const Span head{kZlibHeader, k == 0 ? sizeof kZlibHeader : 0};
        const std::size_t at = slot * static_cast<std::size_t>(k);
        const Span deflated{output.data() + at, bands[static_cast<std::size_t>(k)].deflated};
        const Span tail{trailer, k == band_count - 1 ? sizeof trailer : 0};
        if (!write_chunk(sink, "IDAT", {head, deflated, tail})) return false;
    }
    return write_chunk(sink, "IEND", {});
}

}  // namespace quorvel::render
