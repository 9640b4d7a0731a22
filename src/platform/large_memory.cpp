#include "platform/large_memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace quorvel::platform {

namespace {

// Above the C allocator's largest dynamic mmap threshold every block is a mapping of its own,
// so the advice covers exactly that mapping; smaller blocks are left as they are.
constexpr std::size_t kAdvisedBytes = std::size_t(32) << 20;

// The advice must cover the block's whole mapping (header page and tail included): a mapping
// split into parts with different advice cannot be grown by mremap, and the allocator would then
// grow it by copying, with both copies in memory at the peak.
void advise_huge_pages(void* block) {
#ifdef MADV_HUGEPAGE
    if (block == nullptr) return;
    const std::size_t usable = malloc_usable_size(block);
    if (usable < kAdvisedBytes) return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t begin = start & ~(page - 1);
    const std::uintptr_t end = (start + usable + page - 1) & ~(page - 1);
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)block;
#endif
}

// A large block is asked for a little larger, so that its mapping (the allocator adds a 16-byte
// header and rounds up to pages) is a whole number of huge pages: the kernel then places it on a
// huge-page boundary, and when mremap moves it to grow it, the huge pages move whole instead of
// being split into small ones. Only a matter of speed: any size works.
std::size_t rounded_size(std::size_t bytes) {
    constexpr std::size_t kHuge = std::size_t(2) << 20;
    constexpr std::size_t kSlack = 32;
    if (bytes < kAdvisedBytes || bytes > SIZE_MAX - kHuge - kSlack) return bytes;
    return ((bytes + kSlack + kHuge - 1) & ~(kHuge - 1)) - kSlack;
}

std::size_t g_block_limit = 0;

bool over_limit(std::size_t bytes) { return g_block_limit != 0 && bytes > g_block_limit; }

}  // namespace

void* allocate_large(std::size_t bytes) {
    if (over_limit(bytes)) return nullptr;
    void* block = std::calloc(1, rounded_size(bytes));
    advise_huge_pages(block);
    return block;
}

void* reallocate_large(void* block, std::size_t bytes) {
    if (over_limit(bytes)) return nullptr;
    void* grown = std::realloc(block, rounded_size(bytes));
    advise_huge_pages(grown);
    return grown;
}

void free_large(void* block) { std::free(block); }

std::size_t physical_memory_bytes() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long page = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page <= 0) return 0;
    const auto total = static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(page);
    return total > SIZE_MAX ? SIZE_MAX : static_cast<std::size_t>(total);
}

void set_large_block_limit(std::size_t bytes) { g_block_limit = bytes; }

}  // namespace quorvel::platform
