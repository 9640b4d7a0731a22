#include "platform/tempfile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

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
};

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

// A snapshot is written in one piece of a gigabyte or more, mostly to pages never touched
// before: the threads share the copy and the first touch of the pages.
void copy_bytes(char* to, const char* from, std::size_t bytes) {
    constexpr std::size_t kPiece = std::size_t(4) << 20;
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
    return static_cast<ssize_t>(n);
}

// Writes at the position; a gap left by a seek past the end reads as zeros (fresh pages).
ssize_t memory_write(void* cookie, const char* buffer, std::size_t bytes) {
    auto& file = *static_cast<MemoryFile*>(cookie);
    if (bytes == 0) return 0;
    if (file.position > SIZE_MAX - bytes || !reserve(file, file.position + bytes)) {
        errno = ENOSPC;
        return -1;  // the stream reports the error to the caller of fwrite or fflush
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
    // The bytes are in memory already: a stdio buffer would only copy them twice.
    std::setvbuf(stream, nullptr, _IONBF, 0);
    return stream;
}

}  // namespace

std::FILE* open_temporary_file() {
    if (std::FILE* f = open_memory_file()) return f;
    int fd = memfd_create("quorvel-snapshot", MFD_CLOEXEC);
    if (fd >= 0) {
        if (std::FILE* f = fdopen(fd, "w+b")) return f;
        close(fd);
    }
    return std::tmpfile();
}

}  // namespace quorvel::platform
