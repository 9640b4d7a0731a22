#include "platform/large_memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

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

namespace {

// Whole pages; from the advised size on, whole huge pages, as rounded_size gives the allocator's.
std::size_t mapping_length(std::size_t bytes) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t unit = bytes >= kAdvisedBytes ? std::size_t(2) << 20 : page;
    if (bytes > SIZE_MAX - unit) return 0;
    return (bytes + unit - 1) / unit * unit;
}

}  // namespace

void* allocate_mapping(std::size_t bytes) {
    const std::size_t length = mapping_length(bytes);
    if (over_limit(bytes) || length == 0) return nullptr;
    void* block = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
    if (length >= kAdvisedBytes) ::madvise(block, length, MADV_HUGEPAGE);
#endif
    return block;
}

void free_mapping(void* block, std::size_t bytes) {
    if (block != nullptr) ::munmap(block, mapping_length(bytes));
}

void release_free_memory() { ::malloc_trim(0); }

std::size_t physical_memory_bytes() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long page = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page <= 0) return 0;
    const auto total = static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(page);
    return total > SIZE_MAX ? SIZE_MAX : static_cast<std::size_t>(total);
}

void set_large_block_limit(std::size_t bytes) { g_block_limit = bytes; }

namespace {

// A whole (small) file as text; empty when it cannot be read.
std::string read_text(const char* path) {
    std::string text;
    std::FILE* f = std::fopen(path, "r");
    if (f == nullptr) return text;
    char block[4096];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, f)) > 0) text.append(block, got);
    std::fclose(f);
    return text;
}

// The first number of a small text file (up to its first non-digit), or nothing ("max", no file).
bool read_number(const std::string& path, unsigned long long& value) {
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr) return false;
    char text[64];
    const std::size_t got = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    const auto [end, error] = std::from_chars(text, text + got, value);
    return error == std::errc() && end != text;
}

// Bytes of one "Name:   1234 kB" line of /proc/self/status; false when it is missing.
bool status_bytes(const std::string& status, std::string_view name, unsigned long long& bytes) {
    const std::size_t at = status.find(name);
    if (at == std::string::npos) return false;
    std::size_t digits = at + name.size();
    while (digits < status.size() && (status[digits] == ' ' || status[digits] == '\t')) ++digits;
    unsigned long long kilobytes = 0;
    const auto [end, error] = std::from_chars(status.data() + digits, status.data() + status.size(), kilobytes);
    if (error != std::errc() || end == status.data() + digits) return false;
    bytes = kilobytes * 1024;
    return true;
}

// What a soft resource limit leaves once `used` bytes count against it.
std::size_t limit_left(int resource, unsigned long long used) {
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
    const unsigned long long left = limit.rlim_cur > used ? limit.rlim_cur - used : 0;
    return left > SIZE_MAX ? SIZE_MAX : static_cast<std::size_t>(left);
}

// The least that `limit_file` less `usage_file` leaves in the group `dir` and those above it, up
// to `top`.
std::size_t group_left(std::string dir, const std::string& top, const char* limit_file, const char* usage_file) {
    std::size_t least = SIZE_MAX;
    for (;;) {
        unsigned long long limit = 0;
        unsigned long long usage = 0;
        if (read_number(dir + "/" + limit_file, limit) && read_number(dir + "/" + usage_file, usage)) {
            const unsigned long long left = limit > usage ? limit - usage : 0;
            least = std::min<unsigned long long>(least, left > SIZE_MAX ? SIZE_MAX : left);
        }
        if (dir.size() <= top.size()) return least;
        dir.erase(dir.rfind('/'));
    }
}

}  // namespace

std::size_t cgroup_memory_left(std::string_view proc_cgroup, const std::string& root) {
    std::size_t least = SIZE_MAX;
    while (!proc_cgroup.empty()) {
        const std::size_t end = std::min(proc_cgroup.find('\n'), proc_cgroup.size());
        const std::string_view line = proc_cgroup.substr(0, end);
        proc_cgroup.remove_prefix(std::min(end + 1, proc_cgroup.size()));
        // "hierarchy-id:controllers:path"; the path may itself hold colons.
        const std::size_t first = line.find(':');
        const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos) continue;
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        std::string path(line.substr(second + 1));
        while (!path.empty() && path.back() == '/') path.pop_back();
        if (path.find("/..") != std::string::npos) continue;
        if (controllers.empty()) {
            least = std::min(least, group_left(root + path, root, "memory.max", "memory.current"));
            continue;
        }
        std::string_view list = controllers;
        bool memory = false;
        while (!list.empty() && !memory) {
            const std::size_t comma = std::min(list.find(','), list.size());
            memory = list.substr(0, comma) == "memory";
            list.remove_prefix(std::min(comma + 1, list.size()));
        }
        if (memory) {
            const std::string top = root + "/memory";
            least = std::min(least, group_left(top + path, top, "memory.limit_in_bytes", "memory.usage_in_bytes"));
        }
    }
    return least;
}

std::size_t memory_left_bytes() {
    const std::string status = read_text("/proc/self/status");
    unsigned long long mapped = 0;
    unsigned long long data = 0;
    std::size_t least = SIZE_MAX;
    // Without the sizes a limit cannot be weighed: the whole limit is then taken as left.
    least = std::min(least, limit_left(RLIMIT_AS, status_bytes(status, "VmSize:", mapped) ? mapped : 0));
    least = std::min(least, limit_left(RLIMIT_DATA, status_bytes(status, "VmData:", data) ? data : 0));
    return std::min(least, cgroup_memory_left(read_text("/proc/self/cgroup"), "/sys/fs/cgroup"));
}

}  // namespace quorvel::platform
