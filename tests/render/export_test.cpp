/*
 * Tests the export side of the chart. First come the arithmetic of the exported size, the screen,
 * page and clipboard geometry, and the choice of writer from a file's extension. Then come the
 * writers themselves. Their files are decoded again with FreeImage and compared, by pixels, by PNG
 * chunks or byte for byte, with files the library makes itself from the same bitmap. Helpers build
 * the test bitmaps and read files back. The ExportFiles fixture gives each test a temporary folder
 * and a recording host that gathers the messages of failed writes. The last tests lower the
 * process's file-size limit so that writes fail part-way, and check that the old file survives.
 */
#include <FreeImage.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/bitmap.h"
#include "platform/host.h"
#include "platform/profile.h"
#include "platform/system_reason.h"
#include "platform/text_codec.h"
#include "platform/write_errors.h"
#include "render/export_geometry.h"
#include "render/export_writers.h"
#include "temp_folder.h"

using namespace quorvel;
using namespace quorvel::render;
namespace fs = std::filesystem;
using platform::ColorRef;
using platform::rgb;

namespace {

TEST(ExportSize, TheSizeAskedUnlessMemoryOrTheFormatsLimitIt) {
    // Memory set to UINT64_MAX puts no memory bound on the size.
    constexpr std::uint64_t kAny = UINT64_MAX;
    struct Case {
        const char* what;
        std::int32_t width, height, depth;
        int client_w, client_h;
        std::uint64_t memory;
        std::int32_t want_w, want_h;
        ExportLimit limit;
    };
    // Worked numbers for the cases. 1000 rounded down to a multiple of 32 gives 992. 8 bytes a
    // pixel in 96,000,000 bytes allows 12,000,000 pixels, and a square of that is 3464, which
    // monochrome rounds down to 3456. A 100 x 2000 window at width 8192 would be 163,840 tall, so
    // it is cut to 65,500 x 3275. 8 << 28 bytes at 8 a pixel allows 2^28 pixels, or 16384 square.
    const Case cases[] = {
        {"colour: the width asked", 1000, 700, EXPORT_24, 800, 600, kAny, 1000, 700, ExportLimit::none},
        {"monochrome: a multiple of 32", 1000, 700, EXPORT_MONOCHROME, 800, 600, kAny, 992, 700, ExportLimit::none},
        {"no colour pixel bound", 4000, 3000, EXPORT_256, 800, 600, kAny, 4000, 3000, ExportLimit::none},
        {"height 0 keeps the window's ratio", 4000, 0, EXPORT_GREY, 800, 600, kAny, 4000, 3000, ExportLimit::none},
        {"no client width: square", 1024, 0, EXPORT_24, 0, 600, kAny, 1024, 1024, ExportLimit::none},
        {"at least 32 x 1", 31, 0, EXPORT_24, 800, 0, kAny, 32, 1, ExportLimit::none},
        // 8 bytes a colour pixel: 12,000,000 pixels at most, the shape kept.
        {"memory: scaled down", 4000, 4000, EXPORT_24, 800, 600, 8 * 12000000ull, 3464, 3464, ExportLimit::memory},
        {"memory: monochrome width rounded", 4000, 4000, EXPORT_MONOCHROME, 800, 600, 4 * 12000000ull, 3456, 3464,
         ExportLimit::memory},
        {"memory enough to the byte", 2000, 1500, EXPORT_24, 800, 600, 8 * 3000000ull, 2000, 1500, ExportLimit::none},
        // A very tall window: the height passes JPEG's 65,500 pixels.
        {"side: the longest side", 8192, 0, EXPORT_24, 100, 2000, kAny, 3275, 65500, ExportLimit::format},
        {"side: monochrome", 8192, 0, EXPORT_MONOCHROME, 100, 2000, kAny, 3264, 65500, ExportLimit::format},
        // Both sides within JPEG's, but a 24-bit BMP of it would pass 4 GiB.
        {"file size", 40000, 40000, EXPORT_24, 800, 600, kAny, 37837, 37837, ExportLimit::format},
        {"memory below the formats' bound", 40000, 40000, EXPORT_24, 800, 600, 8ull << 28, 16384, 16384,
         ExportLimit::memory},
    };
    // Whatever the case, the result must stay within the longest side, the pixel count and the
    // memory given.
    for (const Case& c : cases) {
        const ExportPlan p = export_size(c.width, c.height, c.depth, c.client_w, c.client_h, c.memory);
        EXPECT_EQ(p.size, (ExportSize{c.want_w, c.want_h})) << c.what << ": " << p.size.width << " x " << p.size.height;
        EXPECT_EQ(p.limit, c.limit) << c.what;
        EXPECT_LE(std::max(p.size.width, p.size.height), kMaxExportSide) << c.what;
        EXPECT_LE(std::int64_t{p.size.width} * p.size.height, kMaxExportPixels) << c.what;
        EXPECT_LE(static_cast<std::uint64_t>(p.size.width) * p.size.height * export_bytes_per_pixel(c.depth), c.memory)
            << c.what;
    }
}

TEST(OutputGeometry, ScreenInsetZoomAndScroll) {
    // A zoom of 4 on an 800 x 600 window: the size is 4 × 798 by 4 × 598, the client is inset by
    // one pixel, and the update rectangle is moved by the scroll of 100, 50.
    const PaintGeometry g = screen_geometry(4, 800, 600, 100, 50);
    EXPECT_EQ(g.size, (platform::Size{4 * 798, 4 * 598}));
    EXPECT_EQ(g.client, (platform::Rect{1, 1, 799, 599}));
    EXPECT_EQ(g.update, (platform::Rect{101, 51, 899, 649}));
    // Only the low 32 bits of the zoom count; a huge product saturates.
    EXPECT_EQ(screen_geometry((std::int64_t{1} << 32) | 2, 10, 10, 0, 0).size, (platform::Size{16, 16}));
    // 2^30 × 998 is far beyond an int32, so the width is held at INT32_MAX.
    EXPECT_EQ(screen_geometry(1 << 30, 1000, 10, 0, 0).size.cx, INT32_MAX);
}

TEST(OutputGeometry, PageTilesOfTheGrid) {
    const int H = 4800, V = 6600;
    // One page: the whole chart on the printable area.
    PaintGeometry one = page_geometry(1, 1, 1, H, V);
    EXPECT_EQ(one.size, (platform::Size{H, V}));
    EXPECT_EQ(one.client, (platform::Rect{0, 0, H, V}));
    // Two across, three down: page 4 is column 1, row 1.
    EXPECT_EQ(page_count(2, 3), 6);
    // Pages run across rows. Page 4 of a 2 x 3 grid is column 1, row 1 counted from 0, so the
    // chart is shifted left by one page and up by one page.
    PaintGeometry p4 = page_geometry(4, 2, 3, H, V);
    EXPECT_EQ(p4.size, (platform::Size{2 * H, 3 * V}));
    EXPECT_EQ(p4.client, (platform::Rect{-H, -V, H, 2 * V}));
    EXPECT_EQ(p4.update, p4.client);
    EXPECT_EQ(page_geometry(5, 2, 3, H, V).client, (platform::Rect{0, -2 * V, 2 * H, V}));
    EXPECT_EQ(page_geometry(6, 2, 3, H, V).client, (platform::Rect{-H, -2 * V, H, V}));
    // Even an empty grid counts as one page; 32 x 32 gives 1024.
    EXPECT_EQ(page_count(0, 0), 1);
    EXPECT_EQ(page_count(32, 32), 1024);
}

TEST(OutputGeometry, ClipboardFrameInHundredthsOfMillimetre) {
    // 800 pixels at 96 dots per inch is 800 / 96 × 2540 = 21166.7 hundredths of a millimetre,
    // rounded to 21167. 600 pixels gives 15875. The painted size here is 600 x 450.
    const ClipboardFrame f = clipboard_frame(800, 600, 96, 96);
    EXPECT_EQ(f.frame_width, 21167);
    EXPECT_EQ(f.frame_height, 15875);
    EXPECT_EQ(f.paint.size, (platform::Size{600, 450}));
    EXPECT_EQ(f.paint.client, (platform::Rect{0, 0, 600, 450}));
    EXPECT_EQ(f.paint.update, f.paint.client);
    EXPECT_EQ(mul_div(5, 1, 2), 3);  // halves round away from zero
    EXPECT_EQ(mul_div(-5, 1, 2), -3);
    // A divisor of 0 gives −1.
    EXPECT_EQ(mul_div(1, 1, 0), -1);
}

TEST(PictureWriterChoice, FirstLetterOfTheExtension) {
    // Only the first letter after the last dot counts, in either case, so ".TXT" takes the TIFF
    // writer. A file with no extension gets no writer, and so does a dot that belongs to a folder
    // name.
    const std::pair<const char*, PictureWriter> cases[] = {
        {"/a/chart.bmp", PictureWriter::bmp},    {"chart.BMP", PictureWriter::bmp},
        {"chart.jpg", PictureWriter::jpeg},      {"chart.JPEG", PictureWriter::jpeg},
        {"chart.tif", PictureWriter::tiff},      {"chart.TXT", PictureWriter::tiff},
        {"chart.png", PictureWriter::png},       {"chart.gif", PictureWriter::none},
        {"chart", PictureWriter::none},          {"/a.b/chart", PictureWriter::none},
        {"chart.", PictureWriter::none},         {"arbre.2024.Png", PictureWriter::png},
    };
    for (const auto& [path, want] : cases) EXPECT_EQ(writer_for(path), want) << path;
}

// The four bytes of v, low byte first, as a BMP header stores them.
std::vector<std::uint8_t> le32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 24)};
}

TEST(MonochromeBmp, SixtyFourByTwoByteForByte) {
    // 64 one-bit pixels make 8 bytes a row. The top row gets 0x10 to 0x17 and the bottom row 0xA0
    // to 0xA7.
    platform::Bitmap bitmap(64, 2, 1);
    ASSERT_TRUE(bitmap.valid());
    std::uint8_t* bits = bitmap.bits();
    for (int i = 0; i < 8; ++i) {
        bits[i] = static_cast<std::uint8_t>(0x10 + i);                        // top row
        bits[bitmap.row_bytes() + i] = static_cast<std::uint8_t>(0xA0 + i);   // bottom row
    }
    const ColorRef line = rgb(0x11, 0x22, 0x33);
    const ColorRef background = rgb(0xF1, 0xF2, 0xF3);

    std::vector<std::uint8_t> want = {'B', 'M'};
    auto add = [&want](std::vector<std::uint8_t> b) { want.insert(want.end(), b.begin(), b.end()); };
    // 78 = 14 bytes of file header, 40 of info header, 8 of palette and 16 of pixels. The pixels
    // start at byte 14 + 40 + 8 = 62.
    add(le32(78));  // file size
    add(le32(0));
    add(le32(62));  // pixels offset
    add(le32(40));
    add(le32(64));
    add(le32(2));
    add({1, 0, 1, 0});  // planes, bits per pixel
    add(le32(0));
    add(le32(16));  // image size
    add(le32(3937));
    add(le32(3937));
    add(le32(2));
    add(le32(0));
    add({0x33, 0x22, 0x11, 0});  // colour 0: the lines
    add({0xF3, 0xF2, 0xF1, 0});  // colour 1: the background
    add({0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7});  // bottom row first
    add({0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17});
    ASSERT_EQ(want.size(), 78u);
    EXPECT_EQ(monochrome_bmp(bitmap, line, background), want);

    // A 32-bit bitmap is refused with an empty result instead of a file.
    EXPECT_TRUE(monochrome_bmp(platform::Bitmap(64, 2, 32), line, background).empty());
}

class ExportFiles : public ::testing::Test {
  protected:
    std::string path(const std::string& name) const { return (dir / name).string(); }

    test::TempFolder folder{"quorvel_export"};
    const fs::path& dir = folder.path();
    platform::RecordingHost host;
};

// A 64 x 40 colour bitmap in quadrants: red, green / blue, white.
constexpr ColorRef kQuadrants[4] = {rgb(255, 0, 0), rgb(0, 160, 0), rgb(0, 0, 255), rgb(255, 255, 255)};

// Bitmap bytes are blue, green, red, alpha. The quadrant is 2 for the lower half plus 1 for the
// right half.
platform::Bitmap colour_bitmap() {
    platform::Bitmap b(64, 40, 32);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 64; ++x) {
            const ColorRef c = kQuadrants[(y >= 20 ? 2 : 0) + (x >= 32 ? 1 : 0)];
            std::uint8_t* p = b.bits() + y * b.row_bytes() + x * 4;
            p[0] = static_cast<std::uint8_t>(platform::blue_of(c));
            p[1] = static_cast<std::uint8_t>(platform::green_of(c));
            p[2] = static_cast<std::uint8_t>(platform::red_of(c));
            p[3] = 0xFF;
        }
    }
    return b;
}

struct Decoded {
    int width = 0, height = 0, bpp = 0;
    FREE_IMAGE_FORMAT format = FIF_UNKNOWN;
    std::vector<ColorRef> probes;  // at (8, 5), (56, 5), (8, 35), (56, 35)
};

// FreeImage is initialised and released around each decode. A file it cannot load leaves the sizes
// at 0 and no probes.
Decoded decode(const std::string& file) {
    Decoded d;
    FreeImage_Initialise(FALSE);
    d.format = FreeImage_GetFileType(file.c_str(), 0);
    if (FIBITMAP* dib = FreeImage_Load(d.format, file.c_str(), 0)) {
        d.width = static_cast<int>(FreeImage_GetWidth(dib));
        d.height = static_cast<int>(FreeImage_GetHeight(dib));
        d.bpp = static_cast<int>(FreeImage_GetBPP(dib));
        FIBITMAP* rgb24 = FreeImage_ConvertTo24Bits(dib);
        for (auto [x, y] : {std::pair{8, 5}, {56, 5}, {8, 35}, {56, 35}}) {
            RGBQUAD q{};
            // FreeImage counts rows from the bottom, so y is flipped to read the picture top-down.
            FreeImage_GetPixelColor(rgb24, x, d.height - 1 - y, &q);
            d.probes.push_back(rgb(q.rgbRed, q.rgbGreen, q.rgbBlue));
        }
        FreeImage_Unload(rgb24);
        FreeImage_Unload(dib);
    }
    FreeImage_DeInitialise();
    return d;
}

// Compares the three 8-bit channels separately, each within the tolerance.
bool near(ColorRef a, ColorRef b, int tolerance) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > tolerance) return false;
    }
    return true;
}

// The library's grey levels weigh the channels as for HDTV.
ColorRef grey_of(ColorRef c) {
    // For example, pure red gives 255 × 2126 / 10000 = 54, so rgb(54, 54, 54).
    const int l = (platform::red_of(c) * 2126 + platform::green_of(c) * 7152 + platform::blue_of(c) * 722) / 10000;
    return rgb(l, l, l);
}

TEST_F(ExportFiles, EveryFormatAndDepthDecodesBack) {
    const platform::Bitmap bitmap = colour_bitmap();
    struct Case {
        const char* name;
        int depth;
        FREE_IMAGE_FORMAT format;
        int bpp;
        bool grey;
        int tolerance;
    };
    // Lossless writers of 24 bits must match exactly. Grey and palette writers are allowed small
    // differences, and JPEG much larger ones. Grey TIFF is written at 24 bits, so its probes are
    // compared with the original colours.
    const Case cases[] = {
        {"g.bmp", EXPORT_GREY, FIF_BMP, 8, true, 2},    {"p.bmp", EXPORT_256, FIF_BMP, 8, false, 4},
        {"c.bmp", EXPORT_24, FIF_BMP, 24, false, 0},    {"g.jpg", EXPORT_GREY, FIF_JPEG, 8, true, 24},
        {"p.jpg", EXPORT_256, FIF_JPEG, 24, false, 40}, {"c.jpg", EXPORT_24, FIF_JPEG, 24, false, 40},
        {"g.png", EXPORT_GREY, FIF_PNG, 8, true, 2},    {"p.png", EXPORT_256, FIF_PNG, 8, false, 4},
        {"c.png", EXPORT_24, FIF_PNG, 24, false, 0},    {"g.tif", EXPORT_GREY, FIF_TIFF, 24, false, 0},
        {"c.TXT", EXPORT_24, FIF_TIFF, 24, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(c.name);
        ASSERT_TRUE(save_picture(writer_for(file), bitmap, c.depth, file, rgb(255, 255, 255), 0, host));
        const Decoded d = decode(file);
        EXPECT_EQ(d.format, c.format);
        EXPECT_EQ(d.width, 64);
        EXPECT_EQ(d.height, 40);
        EXPECT_EQ(d.bpp, c.bpp);
        ASSERT_EQ(d.probes.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            const ColorRef want = c.grey ? grey_of(kQuadrants[i]) : kQuadrants[i];
            EXPECT_TRUE(near(d.probes[i], want, c.tolerance)) << std::hex << d.probes[i] << " want " << want;
        }
    }
    EXPECT_TRUE(host.messages.empty());
    // Nothing but the pictures is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), std::size(cases));
}

// A picture with every kind of row the PNG filters meet: flat colours, rows repeating the one
// above, noise and a gradient, with a padding byte that is never part of a pixel.
platform::Bitmap varied_bitmap(int width, int height) {
    platform::Bitmap b(width, height, 32);
    // A fixed seed makes the noise the same on every run.
    std::mt19937 random(20261215);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = b.bits() + static_cast<std::size_t>(y) * b.row_bytes();
        // Rows 1, 6, 11 and so on copy the row above, which always exists because y is at least 1.
        if (y % 5 == 1) {
            std::memcpy(row, row - b.row_bytes(), b.row_bytes());
            continue;
        }
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = row + x * 4;
            if (x < width / 3) {
                const ColorRef c = kQuadrants[(y / 40) % 4];
                p[0] = static_cast<std::uint8_t>(platform::blue_of(c));
                p[1] = static_cast<std::uint8_t>(platform::green_of(c));
                p[2] = static_cast<std::uint8_t>(platform::red_of(c));
            } else if (x < 2 * width / 3) {
                for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(random());
            } else {
                p[0] = static_cast<std::uint8_t>(x * 7 + y);
                p[1] = static_cast<std::uint8_t>(x - y);
                p[2] = static_cast<std::uint8_t>(y * 3);
            }
            // The alpha byte is random and must never reach the file's pixels.
            p[3] = static_cast<std::uint8_t>(random());
        }
    }
    return b;
}

// Every pixel of a picture file, top row first.
std::vector<ColorRef> pixels_of(const std::string& file) {
    std::vector<ColorRef> out;
    FreeImage_Initialise(FALSE);
    if (FIBITMAP* dib = FreeImage_Load(FreeImage_GetFileType(file.c_str(), 0), file.c_str(), 0)) {
        FIBITMAP* rgb24 = FreeImage_ConvertTo24Bits(dib);
        const int w = static_cast<int>(FreeImage_GetWidth(rgb24));
        const int h = static_cast<int>(FreeImage_GetHeight(rgb24));
        for (int y = 0; y < h; ++y) {
            // FreeImage rows are stored bottom-up, and each 24-bit pixel holds blue, green, red in
            // that order.
            const BYTE* p = FreeImage_GetScanLine(rgb24, h - 1 - y);
            for (int x = 0; x < w; ++x, p += 3) out.push_back(rgb(p[2], p[1], p[0]));
        }
        FreeImage_Unload(rgb24);
        FreeImage_Unload(dib);
    }
    FreeImage_DeInitialise();
    return out;
}

// The file the library's writer makes of the bitmap as the writers once had it make it: a
// 32-bit copy, the library's own conversions, default options.
void library_file(const platform::Bitmap& b, FREE_IMAGE_FORMAT format, int depth, const std::string& file) {
    FreeImage_Initialise(FALSE);
    // A 32-bit FreeImage bitmap whose masks match the bitmap's blue, green, red byte order. The
    // rows are copied upside down.
    FIBITMAP* dib = FreeImage_Allocate(b.width(), b.height(), 32, 0xFF, 0xFF00, 0xFF0000);
    for (int y = 0; y < b.height(); ++y)
        std::memcpy(FreeImage_GetScanLine(dib, b.height() - 1 - y), b.bits() + static_cast<std::size_t>(y) * b.row_bytes(),
                    b.row_bytes());
    // Grey becomes 8 bits except for TIFF, which gets 24. 256-colour output is quantized with Wu's
    // method except for JPEG and TIFF, which stay at 24 bits.
    FIBITMAP* out = depth == EXPORT_GREY && format != FIF_TIFF ? FreeImage_ConvertTo8Bits(dib) : FreeImage_ConvertTo24Bits(dib);
    if (depth == EXPORT_256 && format != FIF_JPEG && format != FIF_TIFF) {
        FIBITMAP* quantized = FreeImage_ColorQuantize(out, FIQ_WUQUANT);
        FreeImage_Unload(out);
        out = quantized;
    }
    FreeImage_Save(format, out, file.c_str(), 0);
    FreeImage_Unload(out);
    FreeImage_Unload(dib);
    FreeImage_DeInitialise();
}

std::string file_bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The chunks of a PNG file: type and data.
std::vector<std::pair<std::string, std::string>> png_chunks(const std::string& png) {
    std::vector<std::pair<std::string, std::string>> out;
    // Skips the 8-byte signature. Each chunk takes 4 bytes of length, 4 of type, the data and 4 of
    // CRC, so 12 + length in all. The loop stops at a chunk that the file cuts short.
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        std::uint32_t length = 0;
        for (int i = 0; i < 4; ++i) length = length << 8 | static_cast<std::uint8_t>(png[at + i]);
        if (at + 12 + length > png.size()) break;
        out.emplace_back(png.substr(at + 4, 4), png.substr(at + 8, length));
        at += 12 + length;
    }
    return out;
}

// Our encoder: the pixels of the bitmap at every size (one band or several), and the same
// header and resolution as the library's writer gives the same bitmap.
TEST_F(ExportFiles, ColourPngHasTheBitmapsPixelsAndTheLibrarysHeader) {
    // The sizes range from one pixel, through a single tall column, to a picture large enough to
    // need several bands.
    for (auto [w, h] : {std::pair{1, 1}, {5, 3}, {1, 700}, {700, 1200}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const platform::Bitmap bitmap = varied_bitmap(w, h);
        const std::string ours = path("ours.png");
        const std::string theirs = path("theirs.png");
        ASSERT_TRUE(save_png(bitmap, EXPORT_24, ours, 0, 0, host));
        library_file(bitmap, FIF_PNG, EXPORT_24, theirs);
        const std::vector<ColorRef> pixels = pixels_of(ours);
        ASSERT_EQ(pixels.size(), std::size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(pixels[std::size_t(y) * w + x], bitmap.pixel(x, y)) << x << "," << y;
        EXPECT_EQ(pixels, pixels_of(theirs));

        auto chunks = png_chunks(file_bytes(ours));
        auto library = png_chunks(file_bytes(theirs));
        ASSERT_GE(chunks.size(), 4u);
        ASSERT_GE(library.size(), 4u);
        // The header and resolution chunks must match the library's. The IDAT chunks in between
        // may differ in number and compression.
        EXPECT_EQ(chunks[0], library[0]);  // IHDR
        EXPECT_EQ(chunks[1], library[1]);  // pHYs
        EXPECT_EQ(chunks.back(), library.back());
        EXPECT_EQ(chunks.back().first, "IEND");
        for (std::size_t i = 2; i + 1 < chunks.size(); ++i) EXPECT_EQ(chunks[i].first, "IDAT");
    }
    EXPECT_TRUE(host.messages.empty());
}

// The other writers take a 32-bit bitmap straight to 24 bits: the files are those the library
// made from its own conversion, byte for byte; the PNG files it still writes differ only in
// their compression.
TEST_F(ExportFiles, WritersKeepTheLibrarysPixels) {
    const platform::Bitmap bitmap = varied_bitmap(300, 200);
    struct Case {
        const char* name;
        FREE_IMAGE_FORMAT format;
        int depth;
        bool same_bytes;
    };
    const Case cases[] = {
        {"c.bmp", FIF_BMP, EXPORT_24, true},   {"p.bmp", FIF_BMP, EXPORT_256, true},
        {"g.bmp", FIF_BMP, EXPORT_GREY, true}, {"c.jpg", FIF_JPEG, EXPORT_24, true},
        {"p.jpg", FIF_JPEG, EXPORT_256, true}, {"g.jpg", FIF_JPEG, EXPORT_GREY, true},
        {"c.tif", FIF_TIFF, EXPORT_24, true},  {"g.tif", FIF_TIFF, EXPORT_GREY, true},
        {"p.png", FIF_PNG, EXPORT_256, false}, {"g.png", FIF_PNG, EXPORT_GREY, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string ours = path(c.name);
        const std::string theirs = path(std::string("library_") + c.name);
        // Line and background colours are 0; these depths do not use them.
        ASSERT_TRUE(save_picture(writer_for(ours), bitmap, c.depth, ours, 0, 0, host));
        library_file(bitmap, c.format, c.depth, theirs);
        const std::vector<ColorRef> pixels = pixels_of(ours);
        EXPECT_EQ(pixels.size(), 300u * 200u);
        EXPECT_TRUE(pixels == pixels_of(theirs));
        // The PNG files differ only in compression, so only their pixels are compared.
        if (c.same_bytes) {
            EXPECT_TRUE(file_bytes(ours) == file_bytes(theirs));
        }
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ExportFiles, MonochromeTakesTheLineAndBackgroundColours) {
    // 64 one-bit pixels per row: bytes 4 to 7 cover the right 32 pixels and are set to 1.
    platform::Bitmap bitmap(64, 40, 1);
    // Left half drawn (0), right half background (1).
    for (int y = 0; y < 40; ++y)
        for (int i = 4; i < 8; ++i) bitmap.bits()[y * bitmap.row_bytes() + i] = 0xFF;
    const ColorRef line = rgb(200, 30, 40);
    const ColorRef background = rgb(250, 240, 200);
    struct Case {
        const char* name;
        int bpp;
        ColorRef left, right;
    };
    // A JPEG of a monochrome picture comes out black and white instead of in the line and
    // background colours.
    const Case cases[] = {
        {"m.bmp", 1, line, background},
        {"m.png", 8, line, background},
        {"m.tif", 24, line, background},
        {"m.jpg", 24, rgb(0, 0, 0), rgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(c.name);
        ASSERT_TRUE(save_picture(writer_for(file), bitmap, EXPORT_MONOCHROME, file, background, line, host));
        const Decoded d = decode(file);
        EXPECT_EQ(d.width, 64);
        EXPECT_EQ(d.bpp, c.bpp);
        ASSERT_EQ(d.probes.size(), 4u);
        // Only the black JPEG probes get a tolerance of 8.
        const int tolerance = c.bpp == 24 && c.left == 0 ? 8 : 0;
        EXPECT_TRUE(near(d.probes[0], c.left, tolerance)) << std::hex << d.probes[0];
        EXPECT_TRUE(near(d.probes[3], c.right, tolerance)) << std::hex << d.probes[3];
    }
}

TEST_F(ExportFiles, FailedWriteIsReportedAndKeepsTheOldFile) {
    const platform::Bitmap colour = colour_bitmap();
    platform::Bitmap mono(64, 2, 1);
    // The folder does not exist, so both saves must fail and report, and no file may appear.
    const std::string missing = path("no/such/folder/chart.png");
    EXPECT_FALSE(save_png(colour, EXPORT_24, missing, 0, 0, host));
    EXPECT_FALSE(save_bmp(mono, EXPORT_MONOCHROME, path("no/such/chart.bmp"), 0, 0, host));
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].text, u"save_bmp : _wfopen : 31");
    EXPECT_FALSE(fs::exists(missing));

    // A bitmap the writer cannot take (no pixels) leaves the existing file as it was.
    const std::string kept = path("kept.png");
    std::ofstream(kept) << "old";
    // A bitmap with no pixels is refused before the existing file is touched.
    EXPECT_FALSE(save_png(platform::Bitmap(), EXPORT_24, kept, 0, 0, host));
    std::ifstream in(kept);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    // The folder holds only kept.png.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// A disk that fills up mid-file: the writes fail past a file-size limit.
TEST_F(ExportFiles, AFileCutShortLeavesTheOldFileWhole) {
    const std::string bmp = path("chart.bmp");
    const std::string mono = path("mono.bmp");
    for (const std::string& p : {bmp, mono}) std::ofstream(p) << "old";
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the test
    // process.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // 200 bytes is less than either file. The 64 x 40 monochrome BMP alone is 14 + 40 + 8 + 320 =
    // 382 bytes.
    small.rlim_cur = 200;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool colour_written = save_bmp(colour_bitmap(), EXPORT_24, bmp, 0, 0, host);
    const bool mono_written = save_bmp(platform::Bitmap(64, 40, 1), EXPORT_MONOCHROME, mono, 0, 0, host);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(colour_written);
    EXPECT_FALSE(mono_written);
    ASSERT_EQ(host.messages.size(), 2u);
    // Buffered: the fault shows on a row or when the file is closed.
    EXPECT_TRUE(host.messages[1].text == u"save_bmp : _lwrite : 102" ||
                host.messages[1].text == u"save_bmp : _lclose : 106");
    for (const std::string& p : {bmp, mono}) {
        std::ifstream in(p);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old") << p;
    }
    // Only the two old files remain; no partly written or temporary file is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

// Run in a process of its own that starts as the program does, under a file-size limit: the
// settings save and the picture export fail and say so, leave no file behind, and the process
// goes on. Exit code 0 when they did.
int save_past_the_file_size_limit(const fs::path& dir) {
    platform::fail_writes_past_file_size_limit();
    // A soft limit of 4096 bytes with no hard limit.
    const rlimit limit{4096, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    platform::RecordingHost host;
    platform::IniProfile profile((dir / "Quorvel.ini").string(), &host);
    // A 20,000-character title cannot fit under the limit, so the write must return false.
    if (profile.write_string("Settings", "titre", std::u16string(20000, u'x'))) return 11;
    // Exactly one message, and its text must contain the system's reason for EFBIG.
    if (host.messages.size() != 1 || host.messages[0].text.find(platform::utf8_to_utf16(platform::system_reason(EFBIG))) == std::u16string::npos)
        return 12;
    const std::string bmp = (dir / "chart.bmp").string();  // 7,734 bytes
    if (save_bmp(colour_bitmap(), EXPORT_24, bmp, 0, 0, host)) return 13;
    if (host.messages.size() != 2) return 14;
    // Only the settings' lock file is left: no settings, no picture, no temporary file.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != "Quorvel.ini.lock") return 15;
    return 0;
}

TEST_F(ExportFiles, PastTheFileSizeLimitSavesFailAndSaySoAndTheProgramGoesOn) {
    // The threadsafe style re-runs the test binary for the child, so the file-size limit set there
    // never reaches the test process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(save_past_the_file_size_limit(dir)), ::testing::ExitedWithCode(0), "");
}

}  // namespace
