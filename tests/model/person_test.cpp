/*
 * Checks the person table helpers: how init_persons clears a range of records, the byte-exact
 * snapshot round trip through write_snapshot, read_snapshot_count and read_snapshot_records, and
 * how a failed write leaves the stream.
 */
#include "model/person.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace quorvel::model;

TEST(PersonTable, InitPersonsClearsOnlyTheRangeAndMarksDescendantsUncounted) {
    std::vector<PersonRecord> table(8);
    // Filling everything with 0x5A lets records outside the range show as untouched. The range
    // 5..5 clears record 5 only and sets its desc_number to all ones.
    std::memset(static_cast<void*>(table.data()), 0x5A, sizeof(PersonRecord) * table.size());
    init_persons(table.data(), 5, 5);
    EXPECT_EQ(table[5].desc_number.high, -1);
    EXPECT_EQ(table[5].desc_number.low, ~std::uint64_t(0));
    EXPECT_EQ(table[5].gedcom_id, 0);
    EXPECT_EQ(table[5].surname[0], 0);
    EXPECT_EQ(table[4].gedcom_id, 0x5A5A5A5A);
    EXPECT_EQ(table[6].gedcom_id, 0x5A5A5A5A);
}

TEST(PersonTable, SnapshotRoundTripsByteForByte) {
    std::vector<PersonRecord> table(4);
    init_persons(table.data(), 0, 3);
    std::memcpy(table[1].surname, u"Dupr\u00E9", 12);
    table[2].birth_date = EventDate{DATE_BETWEEN, 0, 1850, 3, 12, 1852, 0, 0};
    table[3].asc_number = Int128(0x0102030405060708LL);
    table[3].child_count = 36;

    // The stream starts null. write_snapshot hands back through the reference the file it wrote,
    // which the test then reads and closes.
    std::FILE* stream = nullptr;
    ASSERT_EQ(write_snapshot(stream, table.data(), 3), 0);
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(std::fseek(stream, 0, SEEK_END), 0);
    // 6372 bytes are a 4-byte count plus four records of 1592 bytes. A count of 3 still writes
    // records 0 through 3.
    EXPECT_EQ(std::ftell(stream), 6372);

    // The stored layout is the documented one: count, then records with asc_number high then low.
    std::vector<unsigned char> bytes(6372);
    std::rewind(stream);
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), stream), bytes.size());
    EXPECT_EQ(bytes[0], 3);
    // Record 3 starts after the count and after records 0 to 2.
    const std::size_t rec3 = 4 + 3 * 1592;
    EXPECT_EQ(bytes[rec3 + 1400], 0x08);  // low half, least significant byte first
    EXPECT_EQ(bytes[rec3 + 1448], 36);

    std::vector<PersonRecord> back(4);
    EXPECT_EQ(read_snapshot_count(stream), 3);
    ASSERT_EQ(read_snapshot_records(stream, back.data(), 3), 0);
    // All four records, record 0 included, must come back byte for byte.
    EXPECT_EQ(std::memcmp(back.data(), table.data(), sizeof(PersonRecord) * 4), 0);

    // A shorter snapshot rewrites from offset 0 and leaves the older bytes behind.
    ASSERT_EQ(write_snapshot(stream, table.data(), 1), 0);
    EXPECT_EQ(read_snapshot_count(stream), 1);
    ASSERT_EQ(std::fseek(stream, 0, SEEK_END), 0);
    EXPECT_EQ(std::ftell(stream), 6372);
    std::fclose(stream);
}

// Writes to /dev/full fail, so write_snapshot returns -1 and sets the stream to null. Systems
// without that device skip the test.
TEST(PersonTable, FailedSnapshotWriteDropsTheStream) {
    std::vector<PersonRecord> table(2);
    init_persons(table.data(), 0, 1);
    std::FILE* stream = std::fopen("/dev/full", "wb");
    if (!stream) GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(write_snapshot(stream, table.data(), 1), -1);
    EXPECT_EQ(stream, nullptr);
}
