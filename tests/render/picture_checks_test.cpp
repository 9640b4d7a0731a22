/*
 * Builds minimal headers for six picture formats in memory and checks picture_header_plausible
 * against them. Each sizing rule is pinned by one file that just fits and one that claims more
 * than it holds. Endian byte writers feed the per-format builders, and each builder returns header
 * bytes followed by a chosen count of zero data bytes. For run-length data the checker may only
 * count the fewest bytes an encoder could need, and a compression it cannot bound is let through.
 */
#include "render/picture_checks.h"

#include <gtest/gtest.h>

#include <string>

using namespace quorvel::render;

namespace {

// le16 puts the low byte first and be16 the high byte first; the 32-bit forms join two halves in
// the same order, so le32(0x12345678) gives 78 56 34 12.
std::string le16(unsigned v) { return {char(v & 0xFF), char(v >> 8 & 0xFF)}; }
std::string le32(unsigned v) { return le16(v & 0xFFFF) + le16(v >> 16); }
std::string be16(unsigned v) { return {char(v >> 8 & 0xFF), char(v & 0xFF)}; }
std::string be32(unsigned v) { return be16(v >> 16) + be16(v & 0xFFFF); }
std::string zeros(std::size_t n) { return std::string(n, '\0'); }

// An 18-byte targa header with no colour map and a zero origin, followed by id_length id bytes and
// the data. Type 2 is stored plainly and type 10 is run-length in the cases below.
std::string tga(unsigned type, unsigned id_length, unsigned w, unsigned h, unsigned depth, std::size_t data) {
    return std::string{char(id_length), 0, char(type)} + zeros(5) + zeros(4) + le16(w) + le16(h) + char(depth) + '\0' +
           zeros(id_length) + zeros(data);
}

// A 14-byte file header and a 40-byte info header with one plane and the last 20 info bytes zero;
// the bits offset defaults to 54, right after both. A negative height passes through unsigned as
// its two's-complement bytes, which is how the top-down case is built.
std::string bmp(int w, int h, unsigned depth, unsigned compression, std::size_t data, unsigned bits_offset = 54) {
    return "BM" + le32(54 + unsigned(data)) + le32(0) + le32(bits_offset) + le32(40) + le32(unsigned(w)) + le32(unsigned(h)) +
           le16(1) + le16(depth) + le32(compression) + zeros(20) + zeros(data);
}

// A 128-byte header at 8 bits and one plane whose window runs to w-1 and h-1; line is the
// bytes-per-line field, free to differ from the width.
std::string pcx(unsigned encoding, unsigned w, unsigned h, unsigned line, std::size_t data) {
    return std::string{10, 5, char(encoding), 8} + le16(0) + le16(0) + le16(w - 1) + le16(h - 1) + zeros(52) +
           std::string("\0\1", 2) + le16(line) + zeros(60) + zeros(data);
}

// A 32-byte big-endian header whose map type is 1 only when map is nonzero, followed by map
// colour-map bytes and the data.
std::string ras(unsigned type, unsigned w, unsigned h, unsigned depth, unsigned map, std::size_t data) {
    return be32(0x59a66a95) + be32(w) + be32(h) + be32(depth) + be32(0) + be32(type) + be32(map ? 1 : 0) + be32(map) +
           zeros(map) + zeros(data);
}

// Height is written before width, colour mode is 3, and the colour-mode and layer sections are
// empty; the resources section has the given length.
std::string psd(unsigned channels, unsigned w, unsigned h, unsigned depth, unsigned compression, std::size_t data,
                unsigned resources = 0) {
    return "8BPS" + be16(1) + zeros(6) + be16(channels) + be32(h) + be32(w) + be16(depth) + be16(3) + be32(0) +
           be32(resources) + zeros(resources) + be32(0) + be16(compression) + zeros(data);
}

// A one-entry directory (6 bytes plus a 16-byte entry, image at offset 22) and its image: a png
// signature plus data, or a 40-byte bitmap header with height 2*h. entry_size is only what the
// entry declares, so cases can set it apart from the bytes present.
std::string ico(unsigned w, unsigned h, unsigned depth, unsigned entry_size, std::size_t data, bool png = false) {
    const std::string image = png ? std::string("\x89PNG\r\n\x1a\n", 8) + zeros(data)
                                  : le32(40) + le32(w) + le32(2 * h) + le16(1) + le16(depth) + zeros(24) + zeros(data);
    return le16(0) + le16(1) + le16(1) + std::string{char(w), char(h), 0, 0} + le16(1) + le16(depth) + le32(entry_size) +
           le32(22) + image;
}

bool plausible(PictureFormat format, const std::string& bytes) {
    return picture_header_plausible(format, memory_view(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace

// Worked sizes: 7 by 5 targa pixels at 24 bits need 105 bytes. At 128 by 2, run-length needs two
// packets of one count byte plus three colour bytes, 8 in all. An id length of 0x40 is 64 bytes,
// but only 27 follow the header. An ico entry is 40 + 16 rows of 64 + 16 mask rows of 4 = 1128.
TEST(PictureChecks, RefuseHeadersThatDeclareMoreThanTheFileHolds) {
    const struct Case {
        const char* what;
        PictureFormat format;
        std::string bytes;
        bool sound;
    } cases[] = {
        {"tga plain, exact", PictureFormat::targa, tga(2, 0, 7, 5, 24, 7 * 5 * 3), true},
        {"tga plain, one byte short", PictureFormat::targa, tga(2, 0, 7, 5, 24, 7 * 5 * 3 - 1), false},
        {"tga run-length, one run per 128 pixels", PictureFormat::targa, tga(10, 0, 128, 2, 24, 2 * 4), true},
        {"tga run-length, huge", PictureFormat::targa, tga(10, 0, 12112, 13322, 24, 6), false},
        {"tga image id past the end", PictureFormat::targa,
         tga(10, 0, 7, 5, 24, 0).replace(0, 1, 1, char(0x40)) + zeros(27), false},
        {"tga cut inside its header", PictureFormat::targa, tga(2, 0, 1, 1, 24, 0).substr(0, 17), false},
        {"bmp exact", PictureFormat::bmp, bmp(3, 2, 24, 0, 2 * 12), true},
        {"bmp last row without padding", PictureFormat::bmp, bmp(3, 2, 24, 0, 12 + 9), true},
        {"bmp top-down", PictureFormat::bmp, bmp(3, -2, 24, 0, 2 * 12), true},
        {"bmp huge", PictureFormat::bmp, bmp(16000, 16000, 24, 0, 46), false},
        {"bmp run-length cannot be bounded", PictureFormat::bmp, bmp(16000, 16000, 8, 1, 46), true},
        {"bmp data offset past the end", PictureFormat::bmp, bmp(1, 1, 24, 0, 4, 5000), false},
        {"pcx plain", PictureFormat::pcx, pcx(0, 4, 3, 4, 12), true},
        {"pcx run-length, one run per 63 bytes", PictureFormat::pcx, pcx(1, 63, 2, 63, 4), true},
        {"pcx run-length, huge", PictureFormat::pcx, pcx(1, 16000, 16000, 16000, 20), false},
        {"pcx line shorter than the width", PictureFormat::pcx, pcx(0, 8, 1, 4, 4), false},
        {"ras plain, rows padded to 16 bits", PictureFormat::ras, ras(1, 3, 2, 8, 0, 8), true},
        {"ras plain, short", PictureFormat::ras, ras(1, 3, 2, 8, 0, 7), false},
        {"ras run-length, huge", PictureFormat::ras, ras(2, 16000, 16000, 24, 0, 68), false},
        {"ras of an unknown type, huge", PictureFormat::ras, ras(0x640000, 16000, 16000, 24, 0, 68), false},
        {"ras colour map past the end", PictureFormat::ras, ras(1, 1, 1, 8, 768, 2).substr(0, 300), false},
        {"psd plain", PictureFormat::psd, psd(3, 5, 7, 8, 0, 3 * 5 * 7), true},
        {"psd plain, short", PictureFormat::psd, psd(3, 5, 7, 8, 0, 3 * 5 * 7 - 1), false},
        {"psd depth 25", PictureFormat::psd, psd(3, 5, 7, 25, 0, 200), false},
        {"psd run-length", PictureFormat::psd, psd(3, 5, 7, 8, 1, 3 * 7 * 4), true},
        {"psd resources past the end", PictureFormat::psd, psd(3, 5, 7, 8, 0, 0, 1000).substr(0, 100), false},
        {"ico bitmap", PictureFormat::ico, ico(16, 16, 32, 40 + 16 * 64 + 16 * 4, 16 * 64 + 16 * 4), true},
        {"ico bitmap larger than its entry", PictureFormat::ico, ico(16, 16, 32, 600, 600 - 40), false},
        {"ico entry past the end", PictureFormat::ico, ico(16, 16, 32, 1128, 600), false},
        {"ico png", PictureFormat::ico, ico(16, 16, 32, 40, 32, true), true},
        {"other formats pass", PictureFormat::other, "x", true},
    };
    // A 3-pixel bmp row at 24 bits is 9 bytes stored at 12, and the last row may stop at 9. Three
    // ras pixels at 8 bits pad to 4 bytes, so two rows need 8 and 7 is short.
    for (const auto& c : cases) EXPECT_EQ(plausible(c.format, c.bytes), c.sound) << c.what;
}

TEST(PictureChecks, EmptyAndCutFilesAreRefused) {
    for (auto format : {PictureFormat::bmp, PictureFormat::ico, PictureFormat::pcx, PictureFormat::ras,
                        PictureFormat::targa, PictureFormat::psd}) {
        EXPECT_FALSE(plausible(format, "")) << int(format);
        // 17 zero bytes stay one short of targa's 18-byte header, the smallest built above.
        EXPECT_FALSE(plausible(format, zeros(17))) << int(format);
    }
}
