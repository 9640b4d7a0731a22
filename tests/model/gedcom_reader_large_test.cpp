#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/gedcom_reader.h"
#include "platform/text_codec.h"

using namespace quorvel::model;

namespace {

// Writes text to a file, reads it whole and checks that the buffer holds `expected`.
void read_as_file(const std::string& text, const std::string& expected, GedcomBuffer& buffer) {
    const std::string path = "/tmp/quorvel_large_" + std::to_string(getpid()) + ".ged";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), f), text.size());
    std::fclose(f);
    ASSERT_EQ(read_whole_file(buffer, path), 1);
    std::remove(path.c_str());
    ASSERT_EQ(buffer.size(), expected.size());
    EXPECT_EQ(std::memcmp(buffer.data(), expected.data(), expected.size()), 0);
}

}  // namespace

// A text large enough to be read and counted in pieces by several threads: lines of every
// length, so that piece boundaries fall at every place in a line, records that only look like
// individuals, CR LF ends, identifiers whose largest number sits in the middle, and one late
// identifier that numbers no person, which only one piece sees.
TEST(GedcomReaderLarge, PiecesReadAndCountAsOneWhole) {
    std::string text;
    std::string expected;
    text.reserve(std::size_t(90) << 20);
    expected.reserve(std::size_t(90) << 20);
    int individuals = 0;
    for (int k = 1; text.size() < (std::size_t(80) << 20); ++k) {
        const int number = k == 400000 ? 9999999 : k;
        const std::string id = k == 700000 ? "@I0@" : "@I" + std::to_string(number) + "@";
        std::string record = "0 " + id + " INDI\n1 NAME " +
                             std::string(static_cast<std::size_t>(k % 97), 'n') + " /S/\n";
        if (k % 5 == 0) record += "1 @I99999999@ INDI\n0 @F" + std::to_string(k) + "@ FAM\n";
        if (k % 7 == 0) record += "0 @X" + std::to_string(k) + "@ INDIVIDUAL\n";
        ++individuals;
        expected += record;
        if (k % 3 == 0) record.insert(record.find('\n'), 1, '\r');  // CR LF reads as LF
        text += record;
    }
    GedcomBuffer buffer;
    read_as_file(text, expected, buffer);
    if (HasFatalFailure()) return;
    int found_largest = -1;
    bool numbered = true;
    EXPECT_EQ(count_individuals(buffer, found_largest, &numbered), individuals + individuals / 7);
    EXPECT_EQ(found_largest, 9999999);
    EXPECT_FALSE(numbered);
}

// A large text is turned to text mode by several threads, each its pieces: CR LF pairs, lone
// CRs and NULs must read the same wherever a piece ends (a CR as a piece's last byte and its LF
// the next piece's first), and a Ctrl+Z still ends the data.
TEST(GedcomReaderLarge, LineEndsReadTheSameWhereverPiecesEnd) {
    // 13 bytes, so that over the text every part of the pattern meets a piece boundary.
    const std::string pattern("ab\r\ncd\r\re\0f\r\n", 13);
    std::string text;
    text.reserve(std::size_t(72) << 20);
    while (text.size() < (std::size_t(70) << 20)) text += pattern;
    const std::size_t stop = text.size() - 1000;
    text[stop] = 0x1A;
    std::string expected;
    expected.reserve(text.size());
    for (std::size_t i = 0; i < stop; ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < stop && text[i + 1] == '\n') continue;
        expected.push_back(c == '\r' || c == '\0' ? '\n' : c);
    }
    GedcomBuffer buffer;
    read_as_file(text, expected, buffer);
}

// A UTF-16 file large enough to be converted in many pieces straight from the file reads as the
// one-thread conversion of its bytes does, bad units included: little- and big-endian, with and
// without a byte-order mark, of even and odd length.
TEST(GedcomReaderLarge, Utf16FilesReadInPiecesAsInOne) {
    std::u16string units;
    std::uint32_t seed = 11;
    const auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int k = 1; units.size() < (std::size_t(3) << 20); ++k) {
        units += u"0 @I" + std::u16string(1, static_cast<char16_t>(u'0' + k % 10)) + u"@ INDI\r\n1 NAME ";
        for (std::uint32_t c = 0, n = next(60); c < n; ++c) {
            const std::uint32_t kind = next(20);
            if (kind < 5) units += u"\U0001F600";  // a pair: many of them meet the pieces' cuts
            else if (kind == 5) units += char16_t(0xD800 + next(0x400));  // high surrogate, alone or not
            else if (kind == 6) units += char16_t(0xDC00 + next(0x400));  // low surrogate
            else if (kind == 7) units += u"\u00E9\u20AC";
            else units += static_cast<char16_t>(u'a' + next(26));
        }
        units += u" /S/\r\n";
    }
    for (const bool big : {false, true}) {
        for (const bool mark : {false, true}) {
            for (const bool odd : {false, true}) {
                SCOPED_TRACE(std::string(big ? "big" : "little") + "-endian" + (mark ? ", marked" : "") + (odd ? ", odd" : ""));
                std::string text = mark ? (big ? "\xFE\xFF" : "\xFF\xFE") : "";
                for (const char16_t u : units) {
                    text.push_back(static_cast<char>(big ? u >> 8 : u & 0xFF));
                    text.push_back(static_cast<char>(big ? u & 0xFF : u >> 8));
                }
                if (odd) text.push_back('\x30');
                const std::size_t skip = mark ? 2 : 0;
                std::string utf8(quorvel::platform::utf16_to_utf8_room(text.size() - skip), '\0');
                utf8.resize(quorvel::platform::utf16_bytes_to_utf8(
                    reinterpret_cast<const unsigned char*>(text.data()) + skip, text.size() - skip, big, utf8.data()));
                std::string expected;  // CR LF reads as LF
                for (std::size_t i = 0; i < utf8.size(); ++i)
                    if (utf8[i] != '\r') expected.push_back(utf8[i]);
                GedcomBuffer buffer;
                read_as_file(text, expected, buffer);
                EXPECT_EQ(buffer.encoding(), big ? RawEncoding::utf16_be : RawEncoding::utf16_le);
            }
        }
    }
}
