#include "platform/tempfile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace quorvel::platform {

namespace {

// The stream's bytes in an anonymous mapping of its own, grown by mremap (the pages move, they
// are not copied). Huge pages make the first write of a large snapshot far cheaper than a
// memfd, whose shared memory gets 4 KB pages only.
struct MemoryFile {
    char* data = nullptr;
    std::size_t size = 0;      // bytes written so far: the end of the stream
    std::size_t capacity = 0;  // bytes mapped
    std::size_t position = 0;
    std::FILE* stream = nullptr;  // the stdio stream around it, for read_block
    TemporaryFileReads reads;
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

constexpr std::size_t kGrain = std::size_t(2) << 20;

void advise(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    ::madvise(data, bytes, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

// Maps at least `needed` bytes, keeping the contents; false when the memory is refused.
bool reserve(MemoryFile& file, std::size_t needed) {
    if (needed <= file.capacity) return true;
    std::size_t capacity = file.capacity * 2 > needed ? file.capacity * 2 : needed;
    if (capacity > SIZE_MAX - kGrain) return false;
    capacity = (capacity + kGrain - 1) & ~(kGrain - 1);
    void* mapped = file.data == nullptr
                       ? ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                       : ::mremap(file.data, file.capacity, capacity, MREMAP_MAYMOVE);
    if (mapped == MAP_FAILED) return false;
    advise(mapped, capacity);
    file.data = static_cast<char*>(mapped);
    file.capacity = capacity;
    return true;
}

// A snapshot is written and read back in one piece of a gigabyte or more (written mostly to
// pages never touched before): the threads share the copy and the first touch of the pages.
void copy_bytes(char* to, const char* from, std::size_t bytes) {
    constexpr std::size_t kPiece = std::size_t(4) << 20;
    if (bytes == 0) return;  // an empty stream may have no buffer: memcpy from null is undefined
    if (bytes < 4 * kPiece) {
        std::memcpy(to, from, bytes);
        return;
    }
    const auto pieces = static_cast<long long>((bytes + kPiece - 1) / kPiece);
#pragma omp parallel for schedule(dynamic)
    for (long long k = 0; k < pieces; ++k) {
        const std::size_t at = static_cast<std::size_t>(k) * kPiece;
        std::memcpy(to + at, from + at, bytes - at < kPiece ? bytes - at : kPiece);
    }
}

ssize_t memory_read(void* cookie, char* buffer, std::size_t bytes) {
    auto& file = *static_cast<MemoryFile*>(cookie);
    if (file.position >= file.size) return 0;
    const std::size_t n = bytes < file.size - file.position ? bytes : file.size - file.position;
    std::memcpy(buffer, file.data + file.position, n);
    file.position += n;
    ++file.reads.calls;
    file.reads.bytes += n;
    return static_cast<ssize_t>(n);
}

// Writes at the position; a gap left by a seek past the end reads as zeros (fresh pages).
// Writes all of the bytes or none: on refused memory it returns 0, the error return of a
// cookie write (stdio would take -1 as a count, and its caller would be told that every byte
// was written).
ssize_t memory_write(void* cookie, const char* buffer, std::size_t bytes) {
    auto& file = *static_cast<MemoryFile*>(cookie);
    if (bytes == 0) return 0;
    if (file.position > SIZE_MAX - bytes || !reserve(file, file.position + bytes)) {
        errno = ENOMEM;
        return 0;
    }
    copy_bytes(file.data + file.position, buffer, bytes);
    file.position += bytes;
    if (file.position > file.size) file.size = file.position;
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
    if (file->data != nullptr) ::munmap(file->data, file->capacity);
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
    copy_bytes(static_cast<char*>(buffer), file->data + from, n);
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
