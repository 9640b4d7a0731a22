/*
 * Exercises Image::load_picture, and the picture-file kind 4 of Image::create, on files written to
 * a temporary directory for each process. Test pictures come from FreeImage or from hand-built
 * bytes: ASCII PPM and PGM, a two-plane IFF/LBM, and truncated or damaged files. Their pixels
 * follow sample(), so any misplaced byte shows up as a mismatch. load_picture reads the wanted
 * size from image.width and image.height, crops from the top left, and returns 1 with a padded BGR
 * buffer and a matching header, or 0. Through create, an unreadable file posts one message in the
 * current LANGUE, empties the name and falls back to a grey plain fill.
 */
#include <FreeImage.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <cstdint>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/fill_style.h"
#include "platform/host.h"
#include "platform/language.h"
#include "platform/text_codec.h"
#include "render/image.h"
#include "render/palette.h"

using namespace quorvel;
using namespace quorvel::render;
namespace fs = std::filesystem;

namespace {

// The colour of picture pixel (x, y), distinct enough to catch flips, shifts and channel swaps.
platform::ColorRef sample(int x, int y) { return platform::rgb(x * 7 + 3, y * 11 + 5, (x + y) * 3 + 1); }

class PictureFiles : public ::testing::Test {
protected:
    // The process id in the name keeps test processes that run at the same time from sharing
    // files.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("quorvel_pictures_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    // Removes every file a test wrote, including the damaged copies.
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    // Writes a w x h picture of sample() with FreeImage in `fif`.
    std::string write(FREE_IMAGE_FORMAT fif, const std::string& name, int w, int h) {
        // A 24-bit FreeImage bitmap, filled below pixel by pixel from sample().
        FIBITMAP* b = FreeImage_Allocate(w, h, 24);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto c = sample(x, y);
                RGBQUAD q{BYTE(platform::blue_of(c)), BYTE(platform::green_of(c)), BYTE(platform::red_of(c)), 0};
                FreeImage_SetPixelColor(b, x, h - 1 - y, &q);  // FreeImage counts rows from the bottom
            }
        // Fails the test rather than returning early, so a format FreeImage cannot write shows up
        // at the caller's load.
        EXPECT_TRUE(FreeImage_Save(fif, b, path(name).c_str(), 0));
        FreeImage_Unload(b);
        return path(name);
    }

    std::string write_bytes(const std::string& name, const std::string& bytes) {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }

    // A 16 x 2 IFF/LBM picture with two bit planes, uncompressed: colour index = x % 4.
    std::string write_lbm(const std::string& name) {
        // IFF stores integers big-endian, so these helpers emit the high byte first.
        auto be16 = [](unsigned v) { return std::string{char(v >> 8), char(v & 0xFF)}; };
        auto be32 = [&](unsigned v) { return be16(v >> 16) + be16(v & 0xFFFF); };
        // The BMHD fields, in order, are: width 16, height 2, origin 0,0, 2 planes, no masking, no
        // compression, pad, transparent colour 0, aspect 1:1, and page 16 x 2. Together they total
        // the 20 bytes declared below.
        std::string bmhd = be16(16) + be16(2) + be16(0) + be16(0) + std::string{2, 0, 0, 0} + be16(0) +
                           std::string{1, 1} + be16(16) + be16(2);
        // Four RGB entries: red, green, blue, white.
        std::string cmap = {char(255), 0, 0, 0, char(255), 0, 0, 0, char(255), char(255), char(255), char(255)};
        std::string body;
        // Each row is plane 0 then plane 1, at 2 bytes per plane for 16 pixels. Index = plane0 bit
        // + 2 × plane1 bit. For example, x = 2 has 0x55's bit clear and 0x33's bit set, giving
        // index 2.
        for (int row = 0; row < 2; ++row) body += std::string{char(0x55), char(0x55)} + std::string{char(0x33), char(0x33)};
        // Every chunk length is even, so no IFF pad bytes are needed.
        std::string form = "ILBM" + ("BMHD" + be32(20) + bmhd) + ("CMAP" + be32(12) + cmap) + ("BODY" + be32(body.size()) + body);
        return write_bytes(name, "FORM" + be32(form.size()) + form);
    }

    // Buffer pixels are stored blue, green, red.
    static std::vector<std::uint8_t> bgr(platform::ColorRef c) {
        return {std::uint8_t(platform::blue_of(c)), std::uint8_t(platform::green_of(c)), std::uint8_t(platform::red_of(c))};
    }

    // The width and height written into image are the wanted size, where 0 means the picture's own
    // size. The path is passed to load_picture as UTF-16.
    static int load(const std::string& file, int w, int h, int bpp, Image& image, platform::DibHeader& info,
                    std::vector<std::uint8_t>& pixels) {
        image.width = w;
        image.height = h;
        const std::u16string name = platform::utf8_to_utf16(file);
        return Image::load_picture(image, name.c_str(), info, pixels, bpp);
    }

    fs::path dir;
};

}  // namespace

TEST_F(PictureFiles, CropsToTheRequestedSizeFromTheTopLeft) {
    const std::string file = write(FIF_BMP, "big.bmp", 300, 200);
    struct Case {
        int w, h, want_w, want_h;
    } cases[] = {{0, 0, 300, 200}, {100, 100, 100, 100}, {400, 400, 300, 200}, {0, 50, 300, 50}, {299, 0, 299, 200}};
    for (const auto& c : cases) {
        Image image;
        platform::DibHeader info;
        std::vector<std::uint8_t> pixels;
        ASSERT_EQ(load(file, c.w, c.h, 24, image, info, pixels), 1);
        EXPECT_EQ(image.width, c.want_w);
        EXPECT_EQ(image.height, c.want_h);
        EXPECT_EQ(info.width, c.want_w);
        // For example, a width of 299 takes 897 bytes, padded to 900.
        const std::size_t stride = (c.want_w * 3 + 3) / 4 * 4;
        EXPECT_EQ(info.size_image, stride * c.want_h);
        ASSERT_EQ(pixels.size(), stride * c.want_h);
        // Four corners plus an inner point. Every wanted size is at least 50 high and 100 wide, so
        // (17, 9) is always inside.
        for (auto [x, y] : {std::pair{0, 0}, {c.want_w - 1, 0}, {0, c.want_h - 1}, {c.want_w - 1, c.want_h - 1}, {17, 9}}) {
            const auto* p = pixels.data() + y * stride + x * 3;
            EXPECT_EQ(std::vector<std::uint8_t>(p, p + 3), bgr(sample(x, y))) << c.w << "x" << c.h << " at " << x << "," << y;
        }
        if (stride > std::size_t(c.want_w) * 3) {
            // Only widths whose rows need padding can check it, such as 299 with 3 pad bytes.
            EXPECT_EQ(pixels[stride - 1], 0);  // padding is zero
        }
    }
}

TEST_F(PictureFiles, ReadsEachAcceptedFormat) {
    // ASCII PPM (P3), with four pixels as RGB triples.
    const std::string ppm_ascii = write_bytes("a.ppm", "P3\n2 2\n255\n255 0 0  0 255 0\n0 0 255  10 20 30\n");
    const std::pair<std::string, std::vector<platform::ColorRef>> ascii_files[] = {
        {ppm_ascii, {platform::rgb(255, 0, 0), platform::rgb(0, 255, 0), platform::rgb(0, 0, 255), platform::rgb(10, 20, 30)}},
        {write_bytes("a.pgm", "P2\n2 2\n255\n0 64\n128 255\n"),
         {platform::rgb(0, 0, 0), platform::rgb(64, 64, 64), platform::rgb(128, 128, 128), platform::rgb(255, 255, 255)}},
    };
    for (const auto& [file, colours] : ascii_files) {
        Image image;
        platform::DibHeader info;
        std::vector<std::uint8_t> pixels;
        ASSERT_EQ(load(file, 0, 0, 24, image, info, pixels), 1) << file;
        // Width 2 at 24 bits pads 6 bytes to 8, so row 1 starts at byte 8.
        EXPECT_EQ(std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 6),
                  (std::vector<std::uint8_t>{bgr(colours[0])[0], bgr(colours[0])[1], bgr(colours[0])[2], bgr(colours[1])[0],
                                             bgr(colours[1])[1], bgr(colours[1])[2]}));
        EXPECT_EQ(std::vector<std::uint8_t>(pixels.begin() + 8, pixels.begin() + 11), bgr(colours[2])) << file;
    }
    // Each file is 5 x 3, so rows take 15 bytes padded to 16, hence y × 16.
    for (auto [fif, name] : {std::pair{FIF_BMP, "s.bmp"}, {FIF_PNG, "s.png"}, {FIF_TIFF, "s.tif"}, {FIF_TARGA, "s.tga"}}) {
        const std::string file = write(fif, name, 5, 3);
        Image image;
        platform::DibHeader info;
        std::vector<std::uint8_t> pixels;
        ASSERT_EQ(load(file, 0, 0, 24, image, info, pixels), 1) << name;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                const auto* p = pixels.data() + y * 16 + x * 3;
                EXPECT_EQ(std::vector<std::uint8_t>(p, p + 3), bgr(sample(x, y))) << name << " " << x << "," << y;
            }
    }
    Image image;
    platform::DibHeader info;
    std::vector<std::uint8_t> pixels;
    ASSERT_EQ(load(write_lbm("p.lbm"), 0, 0, 24, image, info, pixels), 1);
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.height, 2);
    // Colour index x % 4 over the map red, green, blue, white, on both rows.
    const platform::ColorRef map[] = {platform::rgb(255, 0, 0), platform::rgb(0, 255, 0), platform::rgb(0, 0, 255),
                                      platform::rgb(255, 255, 255)};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 16; ++x) {
            // 16 pixels × 3 bytes = 48 bytes, already a multiple of 4.
            const auto* p = pixels.data() + y * 48 + x * 3;
            EXPECT_EQ(std::vector<std::uint8_t>(p, p + 3), bgr(map[x % 4])) << x << "," << y;
        }
}

TEST_F(PictureFiles, ConvertsToEachDepth) {
    const std::string file = write(FIF_PNG, "d.png", 6, 4);
    // 12 is not one of the handled depths and lands on 3 bytes per pixel, like 24.
    for (int bpp : {8, 16, 32, 24, 12}) {
        Image image;
        platform::DibHeader info;
        std::vector<std::uint8_t> pixels;
        ASSERT_EQ(load(file, 0, 0, bpp, image, info, pixels), 1) << bpp;
        const int bytes = bpp == 8 ? 1 : bpp == 16 ? 2 : bpp == 32 ? 4 : 3;
        EXPECT_EQ(info.bit_count, bytes * 8);
        // Width 6 gives strides of 8, 12, 24 and 20 bytes for 1, 2, 4 and 3 bytes per pixel.
        const std::size_t stride = (6 * bytes + 3) / 4 * 4;
        ASSERT_EQ(pixels.size(), stride * 4);
        const auto c = sample(4, 1);
        const auto* p = pixels.data() + 1 * stride + 4 * bytes;
        switch (bytes) {
            case 2: {
                // A little-endian 5-6-5 word: red in the top 5 bits, green in 6 and blue in 5.
                const unsigned word = p[0] | p[1] << 8;
                EXPECT_EQ(word, (platform::red_of(c) >> 3) << 11 | (platform::green_of(c) >> 2) << 5 | platform::blue_of(c) >> 3);
                break;
            }
            // At 32 bits only the first three bytes of each pixel are checked.
            case 4: EXPECT_EQ(std::vector<std::uint8_t>(p, p + 3), bgr(c)); break;
            case 3: EXPECT_EQ(std::vector<std::uint8_t>(p, p + 3), bgr(c)); break;
            case 1: {
                // 24 distinct colours quantise exactly; the index is then the fixed palette's nearest.
                EXPECT_EQ(*p, fixed_palette().nearest_index(c));
                break;
            }
        }
    }
}

TEST_F(PictureFiles, RefusesOtherTypesCorruptAndOversizedFiles) {
    std::string png_start;
    {
        // Only the first 60 bytes of a valid PNG are kept, giving a file cut inside its data.
        const std::string ok = write(FIF_PNG, "ok.png", 20, 20);
        std::ifstream in(ok, std::ios::binary);
        png_start.assign(60, '\0');
        in.read(png_start.data(), 60);
    }
    // BMP headers are little-endian.
    auto le16 = [](unsigned v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
    auto le32 = [&](unsigned v) { return le16(v & 0xFFFF) + le16(v >> 16); };
    // A BMP header that claims 40000 x 2 pixels at 24 bits with next to no data behind it.
    const std::string huge_bmp = "BM" + le32(54 + 16) + le32(0) + le32(54) + le32(40) + le32(40000) + le32(2) + le16(1) +
                                 le16(24) + le32(0) + le32(0) + le32(0) + le32(0) + le32(0) + le32(0) + std::string(16, 'x');
    // Refused inputs: a WBMP, a binary P6 PPM, a truncated PNG, plain text, a BMP whose header
    // claims far more pixels than its data holds, a PNG one pixel wider than the 32768 accepted
    // below, a truncated IFF, and a file that does not exist.
    const std::string files[] = {
        write_bytes("w.wbmp", std::string{0, 0, 8, 2, char(0xAA), char(0x55)}),
        write_bytes("raw.ppm", "P6\n2 1\n255\n" + std::string{char(255), 0, 0, 0, char(255), 0}),
        write_bytes("cut.png", png_start),
        write_bytes("text.png", "not a picture at all"),
        write_bytes("huge.bmp", huge_bmp),
        write(FIF_PNG, "wide.png", 32769, 1),  // small file, but wider than any picture we take
        // An IFF file cut inside its bitmap header: the reader would otherwise never return.
        write_bytes("cut.lbm", std::string("FORM\0\0\0\x44ILBMBMHD\0\0\0\x14\0\x10\0\x02\0\0\0\0\x02\xe6\0\0\0\0\x01\x01", 36)),
        path("missing.png"),
    };
    for (const auto& file : files) {
        Image image;
        platform::DibHeader info;
        std::vector<std::uint8_t> pixels;
        EXPECT_EQ(load(file, 0, 0, 24, image, info, pixels), 0) << file;
    }
}

TEST_F(PictureFiles, SurvivesDamagedFiles) {
    // Bytes of small valid files overwritten at fixed pseudo-random places: every load either
    // fails or yields a buffer that matches its header.
    const std::string sources[] = {write(FIF_BMP, "m.bmp", 9, 7), write(FIF_PNG, "m.png", 9, 7), write_lbm("m.lbm"),
                                   write_bytes("m.ppm", "P3\n3 2\n255\n1 2 3 4 5 6 7 8 9\n9 8 7 6 5 4 3 2 1\n")};
    // A fixed seed and a linear congruential step make the damage the same on every run.
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    std::vector<std::string> files;
    for (const auto& source : sources) {
        std::ifstream in(source, std::ios::binary);
        const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (int round = 0; round < 60; ++round) {
            std::string damaged = original;
            // Three bytes, each at a random place, are replaced by the top byte of the next value.
            for (int k = 0; k < 3; ++k) damaged[next() % damaged.size()] = static_cast<char>(next() >> 24);
            // Every seventh round also cuts the file to a random length, which may be zero. That
            // gives 9 truncated files out of the 60 made from each source.
            if (round % 7 == 0) damaged.resize(next() % damaged.size());
            files.push_back(write_bytes("damaged" + std::to_string(files.size()), damaged));
        }
    }
    // Each load starts a decoder process: a few run at once.
    std::atomic<std::size_t> taken{0};
    auto work = [&] {
        // Each worker takes the next unused index from the shared atomic counter until all files
        // have been handed out. Every file is therefore loaded once, at both depths.
        for (std::size_t i; (i = taken++) < files.size();) {
            for (int bpp : {8, 24}) {
                Image image;
                platform::DibHeader info;
                std::vector<std::uint8_t> pixels;
                // A refused file is acceptable. An accepted one must have a positive size and a
                // buffer exactly as large as its header states.
                if (load(files[i], 0, 0, bpp, image, info, pixels) == 0) continue;
                EXPECT_GT(image.width, 0);
                EXPECT_GT(image.height, 0);
                EXPECT_EQ(pixels.size(), info.size_image);
                // For example, a 9-pixel row at 24 bits takes 27 bytes, padded to 28.
                EXPECT_EQ(info.size_image, (std::size_t(image.width) * bpp / 8 + 3) / 4 * 4 * image.height);
            }
        }
    };
    std::vector<std::thread> workers;
    // The four workers are joined before the test ends, so every expectation is recorded within
    // it.
    for (int t = 0; t < 4; ++t) workers.emplace_back(work);
    for (auto& w : workers) w.join();
}

TEST_F(PictureFiles, NameFillingTheWholeBufferIsReadNoFurther) {
    // 128 units and no terminator: the name is cut at the buffer's end, not read past it.
    char16_t name[model::kFillFileUnits];
    std::fill(std::begin(name), std::end(name), u'a');
    platform::RecordingHost host;
    Image image;
    // Kind 4 in mode 0 with the unterminated name. The message is posted, the name emptied and a
    // plain-fill bitmap still made.
    Image::create(image, host, 0, 32, 2, 2, 4, 0, 0, 0, 0, name, 0, 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(name[0], u'\0');
    EXPECT_NE(image.handle, nullptr);
}

TEST_F(PictureFiles, TakesPicturesUpToTheSizeLimit) {
    Image image;
    platform::DibHeader info;
    std::vector<std::uint8_t> pixels;
    // Exactly 32768 pixels wide is accepted. At 32 bits the rows need no padding, so the buffer is
    // 32768 × 4 bytes.
    ASSERT_EQ(load(write(FIF_PNG, "widest.png", 32768, 1), 0, 0, 32, image, info, pixels), 1);
    EXPECT_EQ(image.width, 32768);
    EXPECT_EQ(pixels.size(), 32768u * 4);
}

TEST_F(PictureFiles, UnreadablePictureWarnsForgetsTheFileAndFallsBackToGrey) {
    const std::string file = write_bytes("bad.wbmp", std::string{0, 0, 8, 2, char(0xAA), char(0x55)});
    const std::pair<int, std::u16string> texts[] = {
        {1, u"Unknow file format"}, {2, u"Formato file sconosciuto"}, {0, u"Format inconnu de fichier"}, {3, u"Format inconnu de fichier"}};
    for (const auto& [langue, text] : texts) {
        platform::LANGUE = langue;
        for (int mode : {0, 1}) {
            platform::RecordingHost host;
            // Zero-filled because u16string::copy writes no terminator.
            char16_t name[model::kFillFileUnits] = {};
            const std::u16string wide = platform::utf8_to_utf16(file);
            wide.copy(name, wide.size());
            Image image;
            Image::create(image, host, mode, 32, 4, 3, 4, 0x00123456, 0, 0, 0, name, 0, 0);
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].text, text);
            EXPECT_EQ(host.messages[0].caption, u"quorvel");
            EXPECT_EQ(host.messages[0].type, 17);
            EXPECT_EQ(name[0], u'\0');
            EXPECT_EQ(image.dib, nullptr);  // a plain fill makes no DIB
            if (mode == 0) {
                ASSERT_NE(image.handle, nullptr);
                EXPECT_EQ(image.handle->width(), 4);
                EXPECT_EQ(image.handle->height(), 3);
                // The first 4 bytes at 32 bits hold one pixel. The fallback is grey, not the c1 of
                // 0x00123456 that was passed.
                EXPECT_EQ(std::vector<std::uint8_t>(image.handle->bits(), image.handle->bits() + 4),
                          (std::vector<std::uint8_t>{0x80, 0x80, 0x80, 0x80}));
            } else {
                // In DIB mode the fallback plain fill makes nothing at all.
                EXPECT_EQ(image.handle, nullptr);
            }
        }
    }
    // LANGUE is global, so it is reset before the cases below and the tests that follow.
    platform::LANGUE = platform::LANG_FRENCH;

    // A depth that cannot be drawn keeps the file and says nothing.
    {
        const std::string good = write(FIF_PNG, "good.png", 3, 3);
        char16_t name[model::kFillFileUnits] = {};
        const std::u16string wide = platform::utf8_to_utf16(good);
        wide.copy(name, wide.size());
        platform::RecordingHost host;
        Image image;
        // Depth 15 is refused before the file is judged, so the name survives and no message is
        // posted.
        Image::create(image, host, 0, 15, 4, 3, 4, 0, 0, 0, 0, name, 0, 0);
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(std::u16string(name), wide);
        EXPECT_EQ(image.handle, nullptr);
    }

    // An empty file name fails silently.
    platform::RecordingHost host;
    char16_t empty[model::kFillFileUnits] = {};
    Image image;
    // An empty name posts no message, and a device bitmap is still made.
    Image::create(image, host, 0, 32, 4, 3, 4, 0, 0, 0, 0, empty, 0, 0);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_NE(image.handle, nullptr);
}

TEST_F(PictureFiles, PictureFillsAsDeviceBitmapAndAsDib) {
    const std::string file = write(FIF_PNG, "fill.png", 7, 5);
    char16_t name[model::kFillFileUnits] = {};
    const std::u16string wide = platform::utf8_to_utf16(file);
    wide.copy(name, wide.size());
    platform::RecordingHost host;

    Image dib_image;
    // A requested size of 0 x 0 takes the picture's 7 x 5. The DIB is 24-bit despite the 32-bit
    // display, and 21-byte rows pad to 24, so size_image is 24 × 5.
    Image::create(dib_image, host, 1, 32, 0, 0, 4, 0, 0, 0, 0, name, 0, 0);
    ASSERT_NE(dib_image.dib, nullptr);
    EXPECT_EQ(dib_image.handle, nullptr);
    EXPECT_EQ(dib_image.dib->width, 7);
    EXPECT_EQ(dib_image.dib->height, 5);
    EXPECT_EQ(dib_image.dib->bit_count, 24);
    EXPECT_EQ(dib_image.dib->size_image, 24u * 5);
    // Buffer row 0 (the picture's top row) is the first stored row.
    EXPECT_EQ(std::vector<std::uint8_t>(dib_image.dib_bits() + 3, dib_image.dib_bits() + 6), bgr(sample(1, 0)));
    EXPECT_EQ(std::vector<std::uint8_t>(dib_image.dib_bits() + 24 * 4, dib_image.dib_bits() + 24 * 4 + 3), bgr(sample(0, 4)));

    Image bitmap_image;
    // Mode 0 with 3 x 2 crops from the top left, so pixel (2, 1) keeps sample's colour.
    Image::create(bitmap_image, host, 0, 32, 3, 2, 4, 0, 0, 0, 0, name, 0, 0);
    ASSERT_NE(bitmap_image.handle, nullptr);
    EXPECT_EQ(bitmap_image.handle->width(), 3);
    EXPECT_EQ(bitmap_image.handle->height(), 2);
    EXPECT_EQ(bitmap_image.handle->pixel(2, 1), sample(2, 1));
    EXPECT_TRUE(host.messages.empty());
    // A picture that loads leaves its name in place.
    EXPECT_EQ(std::u16string(name), wide);
}
