/*
 * Drives the picture decoder end to end. decode_picture_isolated runs a decoder program under
 * PictureLimits and returns a PictureOutcome with any rows. cached_picture keeps one result per
 * file version and depth. Image::create turns a file name into a picture fill and reports through
 * a RecordingHost whose messages the tests read. A stub decoder takes its behaviour from a word in
 * its input file, while real PNGs written with FreeImage check the limits, the cache and colour
 * conversion.
 */
#include "render/picture_decoder.h"

#include <FreeImage.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/fill_style.h"
#include "platform/host.h"
#include "platform/text_codec.h"
#include "render/image.h"
#include "sanitizer.h"
#include "temp_folder.h"
#include "test_paths.h"

using namespace quorvel;
using namespace quorvel::render;
namespace fs = std::filesystem;

namespace {

class PictureDecoder : public ::testing::Test {
protected:
    // Writes the bytes under the fixture folder and returns the full path.
    std::string write_bytes(const std::string& name, const std::string& bytes) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // A black 24-bit picture of the given size, saved as PNG; a failed save fails the test.
    std::string write_png(const std::string& name, int w, int h) {
        const std::string path = (dir / name).string();
        FIBITMAP* b = FreeImage_Allocate(w, h, 24);
        EXPECT_TRUE(FreeImage_Save(FIF_PNG, b, path.c_str(), 0));
        FreeImage_Unload(b);
        return path;
    }

    // Makes a picture fill of `file` as the painters do; returns the messages shown.
    static std::vector<std::u16string> fill(const std::string& file, int mode, Image& image, std::u16string& name_after) {
        char16_t name[model::kFillFileUnits] = {};
        const std::u16string wide = platform::utf8_to_utf16(file);
        // Copies at most kFillFileUnits - 1 units, so the zero-filled array keeps its terminator.
        wide.copy(name, std::min<std::size_t>(wide.size(), model::kFillFileUnits - 1));
        platform::RecordingHost host;
        Image::create(image, host, mode, 32, 4, 3, model::FILL_PICTURE, 0, 0, 0, 0, name, 0, 0);
        // Reads the buffer back after create; the failure tests expect it emptied.
        name_after = name;
        std::vector<std::u16string> texts;
        for (const auto& m : host.messages) texts.push_back(m.text);
        return texts;
    }

    // folder must stay declared before dir: members initialise in declaration order, and dir binds
    // to the path that folder holds.
    test::TempFolder folder{"quorvel_decoder"};
    const fs::path& dir = folder.path();
};

}  // namespace

TEST_F(PictureDecoder, EveryDecoderFailureLeavesThePictureUnreadable) {
    const struct Case {
        const char* behaviour;
        PictureOutcome want;
    } cases[] = {
        {"good", PictureOutcome::read},
        {"crash", PictureOutcome::crashed},
        {"abort", PictureOutcome::crashed},  // as glibc ends a process on a double free
        {"spin", PictureOutcome::limit},
        {"hang", PictureOutcome::timed_out},
        {"garbage", PictureOutcome::unreadable},
        {"short", PictureOutcome::unreadable},
        {"long", PictureOutcome::unreadable},
        {"other-depth", PictureOutcome::unreadable},
        {"exit-1", PictureOutcome::unreadable},
    };
    for (const auto& c : cases) {
        // A busy machine must not turn a spin into a timeout: only the hang meets the clock.
        PictureLimits limits;
        limits.cpu_seconds = 1;
        limits.wall_milliseconds = std::string(c.behaviour) == "hang" ? 300 : 60000;
        // The stub reads the behaviour word from this file, rewritten under one name on each pass.
        const std::string file = write_bytes("order", std::string(c.behaviour) + "\n");
        const PictureDecode got = decode_picture_isolated(file, 24, limits, QUORVEL_PICTURE_STUB);
        EXPECT_EQ(got.outcome, c.want) << c.behaviour;
        EXPECT_EQ(got.picture != nullptr, c.want == PictureOutcome::read) << c.behaviour;
        if (got.picture) {
            EXPECT_EQ(got.picture->width, 2);
            EXPECT_EQ(got.picture->height, 2);
            // 2 pixels of 3 bytes make 6, rounded up to a stride of 8.
            EXPECT_EQ(got.picture->stride, 8u);
            EXPECT_EQ(got.picture->rows[7], 0x42);
        }
    }
    // A decoder path that does not exist gives no_decoder, here with default limits.
    EXPECT_EQ(decode_picture_isolated(write_bytes("x", "good\n"), 24, {}, (dir / "no-such-decoder").string()).outcome,
              PictureOutcome::no_decoder);
}

TEST_F(PictureDecoder, HostileFilesGiveTheUnknownFormatMessageAndTheProgramGoesOn) {
    // Files that crashed the picture library or kept it busy for minutes in this process.
    const std::string folder = test::data_dir() + "/fuzz/pictures/";
    // Each file is painted in both modes and must give exactly one message, an emptied name and no
    // DIB.
    for (const char* name : {"tga_id_past_end.tga", "psd_depth25.psd", "tga_rle_huge.tga", "tga_rle_wide.tga",
                             "bmp_huge.bmp", "pcx_huge.pcx", "ras_huge.ras", "ras_unknown_type.ras", "ico_past_end.ico"}) {
        for (int mode : {0, 1}) {
            Image image;
            std::u16string name_after;
            const auto texts = fill(folder + name, mode, image, name_after);
            ASSERT_EQ(texts.size(), 1u) << name;
            EXPECT_EQ(texts[0], u"Format inconnu de fichier") << name;
            EXPECT_EQ(name_after, u"") << name;
            EXPECT_EQ(image.dib, nullptr);
            EXPECT_EQ(image.handle != nullptr, mode == 0) << name;  // the grey fill
        }
    }
    Image image;
    std::u16string name_after;
    // A sound small bitmap in mode 1 gives no message and a DIB, so the refusals above are not a
    // blanket failure.
    EXPECT_TRUE(fill(folder + "small.bmp", 1, image, name_after).empty());
    EXPECT_NE(image.dib, nullptr);
}

TEST_F(PictureDecoder, PictureOverTheMemoryLimitIsUnreadable) {
    const std::string file = write_png("big.png", 3000, 3000);  // 27 MB at 24 bits, a few KB on disk
    PictureLimits small;
    // 16 << 20 is 16 MiB, under the 27 MB that 24-bit rows need; any outcome except read passes.
    small.memory = 16 << 20;
    EXPECT_NE(decode_picture_isolated(file, 24, small).outcome, PictureOutcome::read);
    PictureLimits patient;  // however busy the machine
    // Ten minutes of wall clock, so only the default memory limit is in play.
    patient.wall_milliseconds = 600000;
    const PictureDecode whole = decode_picture_isolated(file, 24, patient);
    ASSERT_EQ(whole.outcome, PictureOutcome::read);
    EXPECT_EQ(whole.picture->width, 3000);
    // 3000 pixels of 3 bytes are 9000, already a multiple of four.
    EXPECT_EQ(whole.picture->stride, 9000u);
}

TEST_F(PictureDecoder, EachFileVersionIsDecodedOnce) {
    const std::string file = write_png("fill.png", 5, 4);
    const std::string bad = write_bytes("bad.wbmp", std::string{0, 0, 8, 2, char(0xAA), char(0x55)});
    // The counter is process-wide, so each check compares against the value taken before.
    auto started = [] { return picture_decode_counts().started; };
    const auto before = started();
    for (int paint = 0; paint < 3; ++paint) {
        Image image;
        std::u16string name_after;
        EXPECT_TRUE(fill(file, 1, image, name_after).empty());
        ASSERT_NE(image.dib, nullptr);
        EXPECT_EQ(image.dib->width, 4);  // cropped to the asked size
    }
    // Three paints of one file at one depth started a single decode.
    EXPECT_EQ(started(), before + 1);
    EXPECT_NE(cached_picture(file, 16), nullptr);  // another depth is another decode
    EXPECT_EQ(started(), before + 2);
    for (int paint = 0; paint < 2; ++paint) EXPECT_EQ(cached_picture(bad, 24), nullptr);  // failures are kept too
    EXPECT_EQ(started(), before + 3);

    write_png("fill.png", 6, 4);  // a new version of the file
    const auto changed = cached_picture(file, 24);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->width, 6);
    // Rewriting the file at a new width makes the next lookup decode again and report 6.
    EXPECT_EQ(started(), before + 4);
}

// A picture with an alpha channel that is opaque up to its last pixel, and palette pictures with
// a transparent colour: each depth gets what the library's own whole-picture conversion gives.
TEST_F(PictureDecoder, AlphaAndTransparentColoursConvertAsTheLibraryConvertsThem) {
    constexpr int w = 37, h = 23;
    auto rgba = [&] {
        FIBITMAP* b = FreeImage_Allocate(w, h, 32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                RGBQUAD q{BYTE(x * 7), BYTE(y * 11), BYTE(x + y * 3), 255};
                FreeImage_SetPixelColor(b, x, y, &q);
            }
        FreeImage_GetScanLine(b, h - 1)[(w - 1) * 4 + FI_RGBA_ALPHA] = 0;  // scanned last
        // The first pixel of the same scanline is half transparent, so conversions meet both a
        // partial and a zero alpha.
        FreeImage_GetScanLine(b, h - 1)[FI_RGBA_ALPHA] = 128;
        return b;
    };
    auto palette = [&](unsigned bpp) {
        FIBITMAP* b = FreeImage_Allocate(w, h, bpp);
        RGBQUAD* colours = FreeImage_GetPalette(b);
        // 256 or 16 palette entries, with pixels cycling through them by x + y.
        const unsigned count = 1u << bpp;
        for (unsigned i = 0; i < count; ++i) colours[i] = RGBQUAD{BYTE(i * 13), BYTE(255 - i * 5), BYTE(i * 29), 0};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                BYTE index = BYTE((x + y) % count);
                FreeImage_SetPixelIndex(b, x, y, &index);
            }
        // Entry 1 is fully transparent, the last entry has alpha 100 and the rest are opaque.
        std::vector<BYTE> alpha(count, 255);
        alpha[1] = 0;
        alpha[count - 1] = 100;
        FreeImage_SetTransparencyTable(b, alpha.data(), static_cast<int>(count));
        return b;
    };
    const struct Case {
        const char* name;
        FIBITMAP* picture;
    } cases[] = {{"rgba.png", rgba()}, {"palette8.png", palette(8)}, {"palette4.png", palette(4)}};
    for (const Case& c : cases) {
        const std::string file = (dir / c.name).string();
        ASSERT_TRUE(FreeImage_Save(FIF_PNG, c.picture, file.c_str(), 0)) << c.name;
        FreeImage_Unload(c.picture);
        FIBITMAP* loaded = FreeImage_Load(FIF_PNG, file.c_str(), 0);
        ASSERT_NE(loaded, nullptr) << c.name;
        for (int depth : {16, 24, 32}) {
            // The expected rows come from FreeImage converting the whole loaded picture to the
            // same depth.
            FIBITMAP* want = depth == 16   ? FreeImage_ConvertTo16Bits565(loaded)
                             : depth == 24 ? FreeImage_ConvertTo24Bits(loaded)
                                           : FreeImage_ConvertTo32Bits(loaded);
            const PictureDecode got = decode_picture_isolated(file, depth);
            ASSERT_EQ(got.outcome, PictureOutcome::read) << c.name << " at " << depth;
            ASSERT_EQ(got.picture->width, w);
            ASSERT_EQ(got.picture->height, h);
            // Only the w*depth/8 pixel bytes are compared, 74, 111 or 148 for 37 pixels. Decoded
            // rows run top-down while FreeImage scanline 0 is the bottom row, hence h - 1 - y.
            const std::size_t row = static_cast<std::size_t>(w) * depth / 8;
            for (int y = 0; y < h; ++y)
                ASSERT_EQ(std::memcmp(got.picture->rows.get() + y * got.picture->stride,
                                      FreeImage_GetScanLine(want, h - 1 - y), row),
                          0)
                    << c.name << " at " << depth << ", row " << y;
            FreeImage_Unload(want);
        }
        FreeImage_Unload(loaded);
    }
}

namespace {

// The address space of this process now, in bytes.
std::size_t mapped_bytes() {
    // The first field of /proc/self/statm is the total size in pages, scaled here by the page
    // size; an unreadable file gives 0.
    unsigned long pages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Run in a process of its own: a picture read, then not held, as a device bitmap (from the cache)
// and as a DIB (a new decode at 24 bits). The exit code is 0 when both were said and forgotten.
int fill_without_memory(const std::string& file) {
    // The cache is filled at 32 bits before the limit is set; code 10 means that first decode
    // failed.
    const auto cached = cached_picture(file, 32);
    if (!cached || cached->width != 3000) return 10;
    // Room for neither another copy at 32 bits nor the rows of a decode at 24 bits.
    const rlimit limit{mapped_bytes() + (std::size_t(16) << 20), RLIM_INFINITY};
    // The limit binds the whole process, which is why the test runs this in a child; code 11 means
    // it could not be set.
    if (::setrlimit(RLIMIT_AS, &limit) != 0) return 11;
    for (int mode : {0, 1}) {
        char16_t name[model::kFillFileUnits] = {};
        const std::u16string wide = platform::utf8_to_utf16(file);
        wide.copy(name, wide.size());
        platform::RecordingHost host;
        Image image;
        Image::create(image, host, mode, 32, 0, 0, model::FILL_PICTURE, 0, 0, 0, 0, name, 0, 0);
        // Codes 20, 30 and 40 plus the mode tell which expectation failed in which mode.
        if (host.messages.size() != 1 || host.messages[0].text != u"Format inconnu de fichier") return 20 + mode;
        if (name[0] != 0) return 30 + mode;
        if (last_picture_outcome(file) != PictureOutcome::no_memory) return 40 + mode;
    }
    return 0;
}

}  // namespace

TEST_F(PictureDecoder, PictureReadButNotHeldIsSaidAndForgotten) {
    QUORVEL_SKIP_IF_NO_ADDRESS_SPACE_LIMIT();
    const std::string file = write_png("large.png", 3000, 3000);  // 36 MB at 32 bits, 27 MB at 24
    // The threadsafe style starts the child afresh and reruns only this test, so the address-space
    // limit never reaches the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(fill_without_memory(file)), ::testing::ExitedWithCode(0), "");
}

TEST_F(PictureDecoder, FifoIsRefusedWithoutWaitingForAWriter) {
    const std::string fifo = (dir / "pipe.png").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading blocks until a writer appears, so it must be refused as
    // not_a_file instead, like the missing path below.
    EXPECT_EQ(decode_picture_isolated(fifo, 24).outcome, PictureOutcome::not_a_file);
    Image image;
    std::u16string name_after;
    EXPECT_EQ(fill(fifo, 0, image, name_after).size(), 1u);
    EXPECT_EQ(decode_picture_isolated((dir / "missing.png").string(), 24).outcome, PictureOutcome::not_a_file);
}

TEST_F(PictureDecoder, DecoderOfTheBuildTreeIsFound) {
    const std::string& path = picture_decoder_path();
    // The decoder is found by its program name inside the build tree.
    EXPECT_EQ(fs::path(path).filename(), "quorvel-picture");
    EXPECT_TRUE(path.starts_with(test::binary_dir())) << path;
}
