#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include <omp.h>

#include "platform/large_memory.h"
#include "platform/tempfile.h"

using namespace quorvel::platform;

namespace {

// What a file holds after a write at `at`: a gap before it reads as zeros.
void write_reference(std::vector<unsigned char>& file, std::size_t at, const std::vector<unsigned char>& bytes) {
    if (file.size() < at + bytes.size()) file.resize(at + bytes.size(), 0);
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

class TemporaryFileStores : public ::testing::TestWithParam<TemporaryStore> {};

// Random writes (random bytes, or mostly runs of zeros), reads and seeks (small ones through the
// stream's buffer, large ones past it, some far past the end; reads by fread and by read_block) checked step by step against a
// vector playing the file, in each store.
TEST_P(TemporaryFileStores, BehavesAsAFileUnderRandomUse) {
    std::FILE* f = open_temporary_file(GetParam());
    if (f == nullptr && GetParam() != TemporaryStore::memory) GTEST_SKIP() << "store not available here";
    ASSERT_NE(f, nullptr);
    std::vector<unsigned char> reference;
    std::size_t position = 0;
    std::mt19937 random(20261214);
    const std::size_t sizes[] = {1, 7, 100, 5000, 70000, std::size_t(3) << 20};
    for (int step = 0; step < 300; ++step) {
        const int op = static_cast<int>(random() % 5);
        const std::size_t size = sizes[random() % std::size(sizes)];
        if (op == 0) {
            // Half the writes mostly zeros, in runs: the in-memory store keeps words that are not.
            std::vector<unsigned char> bytes(size);
            const bool sparse = random() % 2 == 0;
            for (std::size_t k = 0; k < size;) {
                const std::size_t run = std::min<std::size_t>(size - k, 1 + random() % 200);
                const bool zeros = sparse && random() % 4 != 0;
                for (std::size_t e = k + run; k < e; ++k) bytes[k] = zeros ? 0 : static_cast<unsigned char>(random());
            }
            ASSERT_EQ(std::fwrite(bytes.data(), 1, size, f), size) << "step " << step;
            write_reference(reference, position, bytes);
            position += size;
        } else if (op == 1 || op == 2) {
            std::vector<unsigned char> back(size, 0xEE);
            const std::size_t expected = position < reference.size() ? std::min(size, reference.size() - position) : 0;
            const std::size_t got = op == 1 ? std::fread(back.data(), 1, size, f) : read_block(f, back.data(), size);
            ASSERT_EQ(got, expected) << "step " << step << " op " << op;
            ASSERT_TRUE(std::equal(back.begin(), back.begin() + static_cast<std::ptrdiff_t>(expected),
                                   reference.begin() + static_cast<std::ptrdiff_t>(position)))
                << "step " << step << " op " << op;
            position += expected;
            std::clearerr(f);
        }
        // A seek between every read and write, as the C library asks; sometimes past the end.
        const int whence = static_cast<int>(random() % 3);
        const long span = static_cast<long>(reference.size()) + 100000;
        const long target = static_cast<long>(random() % static_cast<unsigned long>(span));
        const long offset = whence == SEEK_SET   ? target
                            : whence == SEEK_CUR ? target - static_cast<long>(position)
                                                 : target - static_cast<long>(reference.size());
        ASSERT_EQ(std::fseek(f, offset, whence), 0) << "step " << step;
        position = static_cast<std::size_t>(target);
        ASSERT_EQ(std::ftell(f), target) << "step " << step;
    }
    // The whole content, the zero-filled gaps included; then a negative position is refused.
    ASSERT_EQ(std::fseek(f, 0, SEEK_END), 0);
    ASSERT_EQ(static_cast<std::size_t>(std::ftell(f)), reference.size());
    ASSERT_EQ(std::fseek(f, 0, SEEK_SET), 0);
    std::vector<unsigned char> all(reference.size() + 1);
    ASSERT_EQ(std::fread(all.data(), 1, all.size(), f), reference.size());
    all.pop_back();
    EXPECT_TRUE(all == reference);
    EXPECT_NE(std::fseek(f, -1, SEEK_SET), 0);
    std::fclose(f);
}

// A pushed-back byte, a read that ends mid-buffer and a write after a read all leave
// read_block where stdio's own position says, with stdio back in step after it.
TEST_P(TemporaryFileStores, ReadBlockFollowsStdioPosition) {
    std::FILE* f = open_temporary_file(GetParam());
    if (f == nullptr && GetParam() != TemporaryStore::memory) GTEST_SKIP() << "store not available here";
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite("0123456789", 1, 10, f), 10u);
    ASSERT_EQ(std::fseek(f, 2, SEEK_SET), 0);
    ASSERT_EQ(std::fgetc(f), '2');
    ASSERT_EQ(std::ungetc('2', f), '2');
    char back[16] = {};
    ASSERT_EQ(read_block(f, back, 3), 3u);
    EXPECT_STREQ(back, "234");
    EXPECT_EQ(std::ftell(f), 5);
    EXPECT_EQ(std::fgetc(f), '5');
    ASSERT_EQ(std::fseek(f, 0, SEEK_CUR), 0);
    ASSERT_EQ(std::fwrite("ab", 1, 2, f), 2u);
    ASSERT_EQ(std::fseek(f, 0, SEEK_CUR), 0);
    char rest[16] = {};
    EXPECT_EQ(read_block(f, rest, sizeof rest), 2u);
    EXPECT_STREQ(rest, "89");
    EXPECT_EQ(read_block(f, rest, sizeof rest), 0u);
    ASSERT_EQ(std::fseek(f, 0, SEEK_SET), 0);
    char all[16] = {};
    EXPECT_EQ(std::fread(all, 1, sizeof all, f), 10u);
    EXPECT_STREQ(all, "012345ab89");
    std::fclose(f);
}

INSTANTIATE_TEST_SUITE_P(Stores, TemporaryFileStores,
                         ::testing::Values(TemporaryStore::memory, TemporaryStore::memfd, TemporaryStore::tmpfile),
                         [](const auto& info) {
                             switch (info.param) {
                                 case TemporaryStore::memory: return std::string("memory");
                                 case TemporaryStore::memfd: return std::string("memfd");
                                 default: return std::string("tmpfile");
                             }
                         });

// A large reload leaves the in-memory stream in one block copy; stdio alone would call the
// stream once per byte.
TEST(TemporaryFile, ReadBlockMovesALargeReadInOneCopy) {
    std::FILE* f = open_temporary_file();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(temporary_file_reads(f).calls, 0u);
    std::vector<unsigned char> bytes(std::size_t(20) << 20);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 2654435761u >> 24);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    ASSERT_EQ(std::fseek(f, 0, SEEK_SET), 0);
    std::vector<unsigned char> back(bytes.size());
    ASSERT_EQ(read_block(f, back.data(), back.size()), back.size());
    EXPECT_TRUE(back == bytes);
    EXPECT_EQ(temporary_file_reads(f).calls, 1u);
    EXPECT_EQ(temporary_file_reads(f).bytes, bytes.size());
    std::fclose(f);
}

// A write large enough that each thread packs its pages into several blocks (dense pages, pages
// of zeros, runs of each), at an offset that leaves partial pages at both ends, then a rewrite
// of a part of it across those blocks: the stream reads back as the bytes, on one thread or many.
TEST(TemporaryFile, LargeWritesAcrossManyBlocksReadBack) {
    std::vector<unsigned char> bytes(std::size_t(48) << 20);
    std::uint32_t seed = 7;
    for (std::size_t page = 0; page < bytes.size() / 65536; ++page) {
        const bool zeros = page % 5 == 3 || page % 11 == 0;
        for (std::size_t k = page * 65536; k < (page + 1) * 65536; ++k) {
            seed = seed * 1103515245u + 12345u;
            bytes[k] = zeros || (seed >> 28) == 0 ? 0 : static_cast<unsigned char>(seed >> 16);
        }
    }
    for (const int threads : {1, 8}) {
        SCOPED_TRACE(threads);
        const int saved = omp_get_max_threads();
        omp_set_num_threads(threads);
        std::FILE* f = open_temporary_file();
        ASSERT_NE(f, nullptr);
        std::vector<unsigned char> reference;
        const std::size_t at = 1000;
        ASSERT_EQ(std::fseek(f, static_cast<long>(at), SEEK_SET), 0);
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        write_reference(reference, at, bytes);
        const std::size_t part = std::size_t(13) << 20;
        const std::vector<unsigned char> rewrite(bytes.rbegin(), bytes.rbegin() + static_cast<std::ptrdiff_t>(part));
        ASSERT_EQ(std::fseek(f, 5'000'000, SEEK_SET), 0);
        ASSERT_EQ(std::fwrite(rewrite.data(), 1, rewrite.size(), f), rewrite.size());
        write_reference(reference, 5'000'000, rewrite);
        omp_set_num_threads(saved);
        ASSERT_EQ(std::fseek(f, 0, SEEK_SET), 0);
        std::vector<unsigned char> back(reference.size() + 1);
        ASSERT_EQ(read_block(f, back.data(), back.size()), reference.size());
        back.pop_back();
        EXPECT_TRUE(back == reference);
        std::fclose(f);
    }
}

// Rewriting from the start (as each snapshot does) keeps what lies past the new bytes.
TEST(TemporaryFile, RewriteFromStartDoesNotTruncate) {
    std::FILE* f = open_temporary_file();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite("abcdef", 1, 6, f), 6u);
    ASSERT_EQ(std::fseek(f, 0, SEEK_SET), 0);
    ASSERT_EQ(std::fwrite("XY", 1, 2, f), 2u);
    ASSERT_EQ(std::fflush(f), 0);
    ASSERT_EQ(std::fseek(f, 0, SEEK_SET), 0);
    char back[8] = {};
    ASSERT_EQ(std::fread(back, 1, sizeof back, f), 6u);
    EXPECT_STREQ(back, "XYcdef");
    std::fclose(f);
}

// Blocks large enough for the huge-page advice stay ordinary allocator blocks: cleared at first,
// contents kept through growth by either allocator, freed by either.
TEST(LargeMemory, GrowsKeepingContentsAndStaysAllocatorCompatible) {
    for (const std::size_t bytes : {std::size_t(1000), std::size_t(40) << 20}) {
        auto* block = static_cast<std::uint32_t*>(allocate_large(bytes));
        ASSERT_NE(block, nullptr);
        const std::size_t n = bytes / sizeof(std::uint32_t);
        for (std::size_t i = 0; i < n; i += 997) ASSERT_EQ(block[i], 0u);
        for (std::size_t i = 0; i < n; ++i) block[i] = static_cast<std::uint32_t>(i * 2654435761u);
        block = static_cast<std::uint32_t*>(reallocate_large(block, bytes * 3));
        ASSERT_NE(block, nullptr);
        block = static_cast<std::uint32_t*>(std::realloc(block, bytes * 5));
        ASSERT_NE(block, nullptr);
        for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(block[i], static_cast<std::uint32_t>(i * 2654435761u)) << i;
        block = static_cast<std::uint32_t*>(reallocate_large(block, bytes / 2));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block[n / 2 - 1], static_cast<std::uint32_t>((n / 2 - 1) * 2654435761u));
        free_large(block);
    }
    void* fresh = reallocate_large(nullptr, 64);  // as realloc(nullptr, n)
    EXPECT_NE(fresh, nullptr);
    std::free(fresh);
}
