#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "model/gedcom_reader.h"

using namespace quorvel::model;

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
    const std::string path = "/tmp/quorvel_large_" + std::to_string(getpid()) + ".ged";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), f), text.size());
    std::fclose(f);

    GedcomBuffer buffer;
    ASSERT_EQ(read_whole_file(buffer, path), 1);
    std::remove(path.c_str());
    ASSERT_EQ(buffer.size(), expected.size());
    EXPECT_EQ(std::memcmp(buffer.data(), expected.data(), expected.size()), 0);
    int found_largest = -1;
    bool numbered = true;
    EXPECT_EQ(count_individuals(buffer, found_largest, &numbered), individuals + individuals / 7);
    EXPECT_EQ(found_largest, 9999999);
    EXPECT_FALSE(numbered);
}
