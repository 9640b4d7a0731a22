// UTF-16 to UTF-8 in pieces on every thread gives the bytes of the one-thread conversion, wherever
// the cuts fall among pairs, lone surrogates and an odd last byte.
#include <omp.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text_codec.h"

using namespace quorvel::platform;

namespace {

std::string serial(const std::string& bytes, bool big) {
    std::string out(utf16_to_utf8_room(bytes.size()), '#');
    out.resize(utf16_bytes_to_utf8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), big, out.data()));
    return out;
}

// The pieces' bytes, with a guard after them that write() must leave.
std::string in_pieces(const std::string& bytes, bool big, std::size_t piece_units, std::size_t* pieces = nullptr) {
    const Utf16ToUtf8Pieces conversion(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), big,
                                       piece_units);
    if (pieces != nullptr) *pieces = conversion.pieces();
    std::string out(conversion.size() + 8, '#');
    conversion.write(out.data());
    EXPECT_EQ(out.substr(conversion.size()), std::string(8, '#')) << "written past its size";
    out.resize(conversion.size());
    return out;
}

// Where two outputs first differ, rather than the texts of megabytes that EXPECT_EQ would print.
testing::AssertionResult same_bytes(const std::string& got, const std::string& expected) {
    if (got == expected) return testing::AssertionSuccess();
    const auto at = static_cast<std::size_t>(
        std::mismatch(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(std::min(got.size(), expected.size())),
                      expected.begin())
            .first -
        got.begin());
    return testing::AssertionFailure() << got.size() << " bytes against " << expected.size()
                                       << ", the first difference at byte " << at << ": "
                                       << testing::PrintToString(got.substr(at, 8)) << " instead of "
                                       << testing::PrintToString(expected.substr(at, 8));
}

std::string encode(const std::vector<char16_t>& units, bool big) {
    std::string bytes;
    for (const char16_t u : units) {
        const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
        bytes.push_back(big ? hi : lo);
        bytes.push_back(big ? lo : hi);
    }
    return bytes;
}

// One unit of each kind the conversion tells apart: 1, 2 and 3 bytes, high and low surrogates.
constexpr char16_t kKinds[] = {u'A', u'\u00E9', u'\u20AC', char16_t(0xD83D), char16_t(0xDE00)};

}  // namespace

// Texts made of one unit of each kind the conversion tells apart, in both byte orders, with and
// without an odd last byte, cut every 1 to 6 units: every text of up to three units (cuts next to
// the ends), and all texts of five units one after the other (a pair, a lone or a doubled
// surrogate at every offset from a cut).
TEST(Utf16Pieces, EveryShortTextAtEveryCutGivesTheSerialBytes) {
    constexpr std::size_t kKindCount = std::size(kKinds);
    const auto text = [](std::size_t length, std::size_t code, std::vector<char16_t>& units) {
        for (std::size_t k = 0; k < length; ++k, code /= kKindCount) units.push_back(kKinds[code % kKindCount]);
    };
    std::vector<std::vector<char16_t>> texts;
    for (std::size_t length = 0, count = 1; length <= 3; ++length, count *= kKindCount) {
        for (std::size_t code = 0; code < count; ++code) text(length, code, texts.emplace_back());
    }
    std::vector<char16_t>& all = texts.emplace_back();
    for (std::size_t code = 0; code < kKindCount * kKindCount * kKindCount * kKindCount * kKindCount; ++code)
        text(5, code, all);
    for (const std::vector<char16_t>& units : texts) {
        for (const bool big : {false, true}) {
            for (const bool odd : {false, true}) {
                std::string bytes = encode(units, big);
                if (odd) bytes.push_back('\x41');
                const std::string expected = serial(bytes, big);
                for (std::size_t piece = 1; piece <= 6; ++piece) {
                    ASSERT_TRUE(same_bytes(in_pieces(bytes, big, piece), expected))
                        << testing::PrintToString(units.size() < 10 ? bytes : "all five-unit texts")
                        << (big ? " big-endian" : "") << ", pieces of " << piece;
                }
            }
        }
    }
}

// Long random texts, many surrogates among them, through pieces of a few units (many threads at
// once) and of the size the reader uses.
TEST(Utf16Pieces, RandomTextsGiveTheSerialBytes) {
    ASSERT_GT(omp_get_max_threads(), 1) << "the pieces are converted in parallel only with several threads";
    std::mt19937 random(20261215);
    for (int round = 0; round < 12; ++round) {
        const std::size_t length = round < 8 ? 1 + random() % 5000 : (std::size_t(1) << 20) + random() % 1000;
        std::vector<char16_t> units(length);
        for (char16_t& u : units) {
            const unsigned kind = random() % 16;
            if (kind < 4) u = static_cast<char16_t>(0xD800 + random() % 0x400);       // high surrogate
            else if (kind < 8) u = static_cast<char16_t>(0xDC00 + random() % 0x400);  // low surrogate
            else u = static_cast<char16_t>(random() % 0x10000);
        }
        for (const bool big : {false, true}) {
            std::string bytes = encode(units, big);
            if (round % 2 == 1) bytes.push_back('\xD8');
            const std::string expected = serial(bytes, big);
            for (const std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{100}}) {
                if (piece == 1 && length > 5000) continue;  // a million pieces: long, and nothing more
                std::size_t pieces = 0;
                EXPECT_TRUE(same_bytes(in_pieces(bytes, big, piece, &pieces), expected))
                    << "round " << round << (big ? " big-endian" : "") << ", pieces of " << piece;
                if (length >= std::size_t(1) << 20) {
                    EXPECT_GT(pieces, 8u) << "the size's own pieces";
                }
            }
        }
    }
}

// A source that fails gives no measure; one whose text changes between the measure and the
// write (a longer character in a piece) gives a failed write that stays within its size.
TEST(Utf16Pieces, ASourceThatFailsOrChangesIsRefused) {
    std::string bytes = encode(std::vector<char16_t>(5000, u'a'), false);
    const std::size_t changed = 3000;  // a byte of some piece in the middle
    const Utf16ToUtf8Pieces::Source failing = [&](std::size_t offset, std::size_t length, unsigned char* into) {
        std::memcpy(into, bytes.data() + offset, length);
        return offset > changed || offset + length <= changed;
    };
    EXPECT_FALSE(Utf16ToUtf8Pieces(failing, bytes.size(), false, 100).measured());
    const Utf16ToUtf8Pieces::Source changing = [&](std::size_t offset, std::size_t length, unsigned char* into) {
        std::memcpy(into, bytes.data() + offset, length);
        return true;
    };
    const Utf16ToUtf8Pieces conversion(changing, bytes.size(), false, 50);
    ASSERT_TRUE(conversion.measured());
    ASSERT_EQ(conversion.pieces(), 100u);
    ASSERT_EQ(conversion.size(), 5000u);
    bytes[changed] = '\xE9';
    std::string out(conversion.size() + 8, '#');
    EXPECT_FALSE(conversion.write(out.data()));
    EXPECT_EQ(out.substr(conversion.size()), std::string(8, '#'));
}
