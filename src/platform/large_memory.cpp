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

}  // namespace

void* allocate_large(std::size_t bytes) {
    void* block = std::calloc(1, rounded_size(bytes));
    advise_huge_pages(block);
    return block;
}

void* reallocate_large(void* block, std::size_t bytes) {
    void* grown = std::realloc(block, rounded_size(bytes));
    advise_huge_pages(grown);
    return grown;
}

void free_large(void* block) { std::free(block); }

}  // namespace quorvel::platform
