#include "platform/tempfile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include <omp.h>

namespace quorvel::platform {

namespace {

// The stream's bytes in pages of kPage bytes, each kept packed: a bit per 8-byte word saying
// whether it is zero, then the words that are not. A snapshot of the person table is mostly the
// unused tails of fixed-size texts and lists, so it packs to a fraction of its size, and writing
// it touches that fraction of fresh memory instead of all of it. A page of zeros (a gap left by
// a seek past the end) stores nothing.
constexpr std::size_t kPage = std::size_t(64) << 10;
constexpr std::size_t kPageWords = kPage / 8;
constexpr std::size_t kMaskWords = kPageWords / 64;
// Packing and unpacking run on every thread from this many whole pages on.
constexpr std::size_t kParallelPages = 16;

// One write's packed pages, in one block of their exact size: mapped on its own when large, so
// that a snapshot's memory goes back to the system when the stream is closed or rewritten, and a
// write that the memory cannot hold is refused whole.
struct Block {
    std::uint64_t* words = nullptr;
    std::size_t bytes = 0;
    bool mapped = false;
    std::size_t live = 0;  // pages that still point into it
};

struct PackedPage {
    const std::uint64_t* words = nullptr;  // kMaskWords mask words, then the words that are not zero; null: all zero
    Block* block = nullptr;
};

constexpr std::size_t kMappedBlock = std::size_t(1) << 20;

Block* new_block(std::size_t bytes) {
    auto* block = new (std::nothrow) Block;
    if (block == nullptr) return nullptr;
    block->bytes = bytes;
    if (bytes >= kMappedBlock) {
        void* mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            delete block;
            return nullptr;
        }
#ifdef MADV_HUGEPAGE
        ::madvise(mapped, bytes, MADV_HUGEPAGE);
#endif
        block->words = static_cast<std::uint64_t*>(mapped);
        block->mapped = true;
    } else {
        block->words = static_cast<std::uint64_t*>(std::malloc(bytes));
        if (block->words == nullptr) {
            delete block;
            return nullptr;
        }
    }
    return block;
}

void free_block(Block* block) {
    if (block == nullptr) return;
    if (block->mapped)
        ::munmap(block->words, block->bytes);
    else
        std::free(block->words);
    delete block;
}

// Gives the unused end of a mapped block back, from the first whole system page past `used`
// bytes; the block keeps its first `used` bytes.
void trim_block(Block* block, std::size_t used) {
    if (!block->mapped) return;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t keep = std::max(page, (used + page - 1) / page * page);
    if (keep >= block->bytes) return;
    ::munmap(reinterpret_cast<char*>(block->words) + keep, block->bytes - keep);
    block->bytes = keep;
}

// A page no longer points into its block: the block goes when no page does.
void drop_page(PackedPage& page) {
    if (page.block != nullptr && --page.block->live == 0) free_block(page.block);
    page = PackedPage{};
}

struct MemoryFile {
    std::vector<PackedPage> pages;
    std::size_t size = 0;      // bytes written so far: the end of the stream
    std::size_t position = 0;
    std::FILE* stream = nullptr;  // the stdio stream around it, for read_block
    TemporaryFileReads reads;
    // The last page unpacked for a part of it: stdio reads an unbuffered stream a byte at a time.
    std::size_t cached_page = SIZE_MAX;
    std::unique_ptr<std::uint64_t[]> cache;
    ~MemoryFile() {
        for (PackedPage& page : pages) drop_page(page);
    }
};

// The open in-memory streams: read_block finds a stream's bytes here (stdio does not hand out
// a cookie). Few streams are ever open, one per chart.
std::mutex& registry_mutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<MemoryFile*>& registry() {
    static std::vector<MemoryFile*> files;
    return files;
}

MemoryFile* find(std::FILE* stream) {
    std::lock_guard lock(registry_mutex());
    for (MemoryFile* file : registry()) {
        if (file->stream == stream) return file;
    }
    return nullptr;
}

std::uint64_t load_word(const char* at) {
    std::uint64_t w;
    std::memcpy(&w, at, sizeof w);
    return w;
}

// A page packed on its own, before its block is made: the words, and how many (0: all zero).
struct LoosePage {
    std::unique_ptr<std::uint64_t[]> words;
    std::size_t count = 0;
};

// Packs one page of bytes (read unaligned) into `packed` (room for kMaskWords + kPageWords
// words) and returns how many words it holds: kMaskWords when the page is all zero.
std::size_t pack_words(const char* bytes, std::uint64_t* packed) {
    std::size_t n = kMaskWords;
    for (std::size_t m = 0; m < kMaskWords; ++m) {
        std::uint64_t mask = 0;
        const char* group = bytes + m * 64 * 8;
        for (std::size_t j = 0; j < 64; ++j) {
            const std::uint64_t w = load_word(group + j * 8);
            packed[n] = w;  // kept only when it is not zero: the count moves past it then
            const std::uint64_t used = w != 0;
            n += used;
            mask |= used << j;
        }
        packed[m] = mask;
    }
    return n;
}

// Packs one page of bytes (read unaligned); `ok` becomes false when the memory is refused.
LoosePage pack_page(const char* bytes, bool& ok) {
    std::uint64_t packed[kMaskWords + kPageWords];
    const std::size_t n = pack_words(bytes, packed);
    LoosePage page;
    if (n == kMaskWords) return page;
    // One word more than used: the unpacking reads one ahead of the last word it takes.
    page.words.reset(new (std::nothrow) std::uint64_t[n + 1]);
    if (!page.words) {
        ok = false;
        return page;
    }
    std::memcpy(page.words.get(), packed, n * 8);
    page.words[n] = 0;
    page.count = n + 1;
    return page;
}

// Writes the page's kPage bytes to `to` (unaligned).
void unpack_page(const PackedPage& page, char* to) {
    if (!page.words) {
        std::memset(to, 0, kPage);
        return;
    }
    const std::uint64_t* mask = page.words;
    const std::uint64_t* in = mask + kMaskWords;
    for (std::size_t m = 0; m < kMaskWords; ++m) {
        char* group = to + m * 64 * 8;
        const std::uint64_t bits = mask[m];
        if (bits == 0) {
            std::memset(group, 0, 64 * 8);
            continue;
        }
        if (bits == ~std::uint64_t(0)) {
            std::memcpy(group, in, 64 * 8);
            in += 64;
            continue;
        }
        for (std::size_t j = 0; j < 64; ++j) {
            const std::uint64_t used = (bits >> j) & 1;
            const std::uint64_t w = used ? *in : 0;
            std::memcpy(group + j * 8, &w, 8);
            in += used;
        }
    }
}

const PackedPage kZeroPage{};

const PackedPage& page_at(const MemoryFile& file, std::size_t p) {
    return p < file.pages.size() ? file.pages[p] : kZeroPage;
}

// The unpacked bytes of page p, through the one-page cache; nullptr when memory is refused.
const char* cached(MemoryFile& file, std::size_t p) {
    if (!file.cache) {
        file.cache.reset(new (std::nothrow) std::uint64_t[kPageWords]);
        if (!file.cache) return nullptr;
    }
    if (file.cached_page != p) {
        unpack_page(page_at(file, p), reinterpret_cast<char*>(file.cache.get()));
        file.cached_page = p;
    }
    return reinterpret_cast<const char*>(file.cache.get());
}

// Copies bytes [from, from + bytes) of the stream (within its size) to `to`: whole pages are
// unpacked straight into place, on every thread when there are many; the partial pages at
// either end go through the cache. False when memory is refused.
bool read_bytes(MemoryFile& file, std::size_t from, char* to, std::size_t bytes) {
    if (bytes == 0) return true;
    const std::size_t end = from + bytes;
    const std::size_t first_whole = (from + kPage - 1) / kPage;
    const std::size_t last_whole = end / kPage;  // one past
    if (first_whole >= last_whole) {
        for (std::size_t at = from; at < end;) {
            const std::size_t p = at / kPage;
            const std::size_t n = std::min(end, (p + 1) * kPage) - at;
            const char* page = cached(file, p);
            if (page == nullptr) return false;
            std::memcpy(to + (at - from), page + (at - p * kPage), n);
            at += n;
        }
        return true;
    }
    if (from < first_whole * kPage && !read_bytes(file, from, to, first_whole * kPage - from)) return false;
    const auto whole = static_cast<long long>(last_whole - first_whole);
#pragma omp parallel for schedule(static) if (whole >= static_cast<long long>(kParallelPages))
    for (long long k = 0; k < whole; ++k) {
        const std::size_t p = first_whole + static_cast<std::size_t>(k);
        unpack_page(page_at(file, p), to + (p * kPage - from));
    }
    const std::size_t tail = last_whole * kPage;
    return tail >= end || read_bytes(file, tail, to + (tail - from), end - tail);
}

ssize_t memory_read(void* cookie, char* buffer, std::size_t bytes) {
    auto& file = *static_cast<MemoryFile*>(cookie);
    if (file.position >= file.size) return 0;
    const std::size_t n = bytes < file.size - file.position ? bytes : file.size - file.position;
    if (!read_bytes(file, file.position, buffer, n)) {
        errno = ENOMEM;
        return -1;
    }
    file.position += n;
    ++file.reads.calls;
    file.reads.bytes += n;
    return static_cast<ssize_t>(n);
}

// Whole pages of one write go, packed, straight into blocks of kChunk bytes, each thread
// filling blocks of its own in page order; a block's unused end is given back. Only the packed
// bytes are ever touched, with no packed copy on the way.
constexpr std::size_t kChunk = std::size_t(4) << 20;
constexpr std::size_t kChunkWords = kChunk / 8;

class ChunkWriter {
public:
    ChunkWriter() = default;
    ChunkWriter(const ChunkWriter&) = delete;
    ChunkWriter& operator=(const ChunkWriter&) = delete;
    ~ChunkWriter() { close(); }

    // Packs the page at `bytes` into the current block; false when no block can be had.
    bool add(const char* bytes, PackedPage& out) {
        std::uint64_t packed[kMaskWords + kPageWords];
        const std::size_t n = pack_words(bytes, packed);
        out = PackedPage{};
        if (n == kMaskWords) return true;
        // One word more than used: the unpacking reads one ahead of the last word it takes.
        if (block_ == nullptr || used_ + n + 1 > kChunkWords) {
            close();
            try {
                blocks.reserve(blocks.size() + 1);
            } catch (const std::bad_alloc&) {
                return false;
            }
            block_ = new_block(kChunk);
            if (block_ == nullptr) return false;
            blocks.push_back(block_);
            used_ = 0;
        }
        std::uint64_t* at = block_->words + used_;
        std::memcpy(at, packed, n * 8);
        at[n] = 0;
        used_ += n + 1;
        out.words = at;
        out.block = block_;
        return true;
    }

    // Trims the current block to what it holds.
    void close() {
        if (block_ != nullptr) trim_block(block_, used_ * 8);
        block_ = nullptr;
    }

    std::vector<Block*> blocks;  // every block made, in order

private:
    Block* block_ = nullptr;
    std::size_t used_ = 0;  // words of block_ in use
};

// Writes at the position; a gap left by a seek past the end reads as zeros (empty pages).
// Writes all of the bytes or none: every page is packed anew before any replaces its old one,
// and on refused memory it returns 0, the error return of a cookie write (stdio would take -1
// as a count, and its caller would be told that every byte was written).
ssize_t memory_write(void* cookie, const char* buffer, std::size_t bytes) {
    auto& file = *static_cast<MemoryFile*>(cookie);
    if (bytes == 0) return 0;
    const auto refuse = [] {
        errno = ENOMEM;
        return ssize_t(0);
    };
    if (file.position > SIZE_MAX - kPage - bytes) return refuse();
    const std::size_t from = file.position;
    const std::size_t end = from + bytes;
    const std::size_t first = from / kPage;
    const std::size_t count = (end + kPage - 1) / kPage - first;
    std::vector<LoosePage> fresh;
    std::unique_ptr<char[]> edge;
    try {
        if (file.pages.size() < first + count) file.pages.resize(first + count);
        fresh.resize(count);
    } catch (const std::bad_alloc&) {
        return refuse();
    }
    // The partial pages at either end are unpacked, changed and packed again, one by one.
    bool ok = true;
    for (const std::size_t p : {first, first + count - 1}) {
        const std::size_t lo = std::max(from, p * kPage);
        const std::size_t hi = std::min(end, (p + 1) * kPage);
        if (lo == p * kPage && hi == (p + 1) * kPage) continue;
        if (!edge) edge.reset(new (std::nothrow) char[kPage]);
        if (!edge) return refuse();
        unpack_page(file.pages[p], edge.get());
        std::memcpy(edge.get() + (lo - p * kPage), buffer + (lo - from), hi - lo);
        fresh[p - first] = pack_page(edge.get(), ok);
        if (count == 1) break;
    }
    if (!ok) return refuse();
    // The edges get a block each; the whole pages go to their threads' blocks.
    std::vector<PackedPage> packed;
    std::vector<Block*> made;
    const auto discard = [&made] {
        for (Block* block : made) free_block(block);
        made.clear();
    };
    try {
        packed.resize(count);
        made.reserve(2);
    } catch (const std::bad_alloc&) {
        return refuse();
    }
    for (std::size_t k = 0; k < count; ++k) {
        if (fresh[k].count == 0) continue;
        Block* block = new_block(fresh[k].count * 8);
        if (block == nullptr) {
            discard();
            return refuse();
        }
        made.push_back(block);
        std::memcpy(block->words, fresh[k].words.get(), fresh[k].count * 8);
        packed[k] = PackedPage{block->words, block};
    }
    const std::size_t whole_first = from % kPage == 0 ? first : first + 1;  // first whole page
    const std::size_t whole_end = end / kPage;                             // one past the last
    const auto whole = static_cast<long long>(whole_end > whole_first ? whole_end - whole_first : 0);
    const bool parallel = whole >= static_cast<long long>(kParallelPages);
    std::vector<ChunkWriter> writers;
    try {
        writers = std::vector<ChunkWriter>(parallel ? static_cast<std::size_t>(omp_get_max_threads()) : 1);
    } catch (const std::bad_alloc&) {
        discard();
        return refuse();
    }
    const auto threads = static_cast<long long>(writers.size());
#pragma omp parallel for schedule(static, 1) reduction(&& : ok) num_threads(static_cast<int>(threads)) if (parallel)
    for (long long t = 0; t < threads; ++t) {
        // Thread t packs its own run of pages, in order, into its writer's blocks.
        ChunkWriter& writer = writers[static_cast<std::size_t>(t)];
        const long long lo = whole * t / threads;
        const long long hi = whole * (t + 1) / threads;
        for (long long k = lo; k < hi && ok; ++k) {
            const std::size_t p = whole_first + static_cast<std::size_t>(k);
            ok = writer.add(buffer + (p * kPage - from), packed[p - first]);
        }
        writer.close();
    }
    for (ChunkWriter& writer : writers) {
        for (Block* block : writer.blocks) {
            try {
                made.push_back(block);
            } catch (const std::bad_alloc&) {
                free_block(block);
                ok = false;
            }
        }
        writer.blocks.clear();
    }
    if (!ok) {
        discard();
        return refuse();
    }
    // Every page is packed: only now do they replace the old ones.
    for (std::size_t k = 0; k < count; ++k) {
        PackedPage& page = file.pages[first + k];
        drop_page(page);
        page = packed[k];
        if (page.block != nullptr) ++page.block->live;
    }
    if (file.cached_page >= first && file.cached_page < first + count) file.cached_page = SIZE_MAX;
    file.position = end;
    if (end > file.size) file.size = end;
    return static_cast<ssize_t>(bytes);
}

int memory_seek(void* cookie, off64_t* offset, int whence) {
    auto& file = *static_cast<MemoryFile*>(cookie);
    off64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<off64_t>(file.position);
    else if (whence == SEEK_END)
        base = static_cast<off64_t>(file.size);
    else if (whence != SEEK_SET)
        return -1;
    if ((*offset < 0 && base + *offset < 0) || (*offset > 0 && base > INT64_MAX - *offset)) {
        errno = EINVAL;
        return -1;
    }
    file.position = static_cast<std::size_t>(base + *offset);
    *offset = base + *offset;
    return 0;
}

int memory_close(void* cookie) {
    auto* file = static_cast<MemoryFile*>(cookie);
    {
        std::lock_guard lock(registry_mutex());
        auto& files = registry();
        files.erase(std::remove(files.begin(), files.end(), file), files.end());
    }
    delete file;
    return 0;
}

std::FILE* open_memory_file() {
    auto* file = new (std::nothrow) MemoryFile;
    if (file == nullptr) return nullptr;
    const cookie_io_functions_t io{memory_read, memory_write, memory_seek, memory_close};
    std::FILE* stream = ::fopencookie(file, "w+b", io);
    if (stream == nullptr) {
        delete file;
        return nullptr;
    }
    // Unbuffered: every read, write and seek reaches the functions above, so the stream stays
    // a correct file under any mix of them (stdio's buffer on a cookie stream loses track of
    // the position when a write follows a read-ahead). Large reads go through read_block, since
    // stdio reads an unbuffered cookie stream one byte per call.
    std::setvbuf(stream, nullptr, _IONBF, 0);
    file->stream = stream;
    {
        std::lock_guard lock(registry_mutex());
        registry().push_back(file);
    }
    return stream;
}

std::FILE* open_memfd_file() {
    const int fd = memfd_create("quorvel-snapshot", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    std::FILE* f = fdopen(fd, "w+b");
    if (f == nullptr) close(fd);
    return f;
}

}  // namespace

std::FILE* open_temporary_file(TemporaryStore store) {
    switch (store) {
        case TemporaryStore::memory:
            return open_memory_file();
        case TemporaryStore::memfd:
            return open_memfd_file();
        case TemporaryStore::tmpfile:
            return std::tmpfile();
    }
    return nullptr;
}

std::FILE* open_temporary_file() {
    if (std::FILE* f = open_memory_file()) return f;
    if (std::FILE* f = open_memfd_file()) return f;
    return std::tmpfile();
}

std::size_t read_block(std::FILE* stream, void* buffer, std::size_t bytes) {
    MemoryFile* file = find(stream);
    // A stream with a descriptor reads a request larger than its buffer straight into the
    // caller's memory already.
    if (file == nullptr) return std::fread(buffer, 1, bytes, stream);
    // stdio's position counts a pushed-back byte; the seek afterwards drops whatever stdio
    // holds and puts both back in step.
    const off64_t at = ftello64(stream);
    if (at < 0) return 0;
    const auto from = static_cast<std::size_t>(at);
    const std::size_t n = from < file->size ? std::min(bytes, file->size - from) : 0;
    if (!read_bytes(*file, from, static_cast<char*>(buffer), n)) return 0;
    if (n > 0) {
        ++file->reads.calls;
        file->reads.bytes += n;
    }
    if (fseeko64(stream, static_cast<off64_t>(from + n), SEEK_SET) != 0) return 0;
    return n;
}

TemporaryFileReads temporary_file_reads(std::FILE* stream) {
    const MemoryFile* file = find(stream);
    return file != nullptr ? file->reads : TemporaryFileReads{};
}

}  // namespace quorvel::platform
