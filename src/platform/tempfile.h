#pragma once
#include <cstddef>
#include <cstdio>

namespace quorvel::platform {

/// Where an anonymous temporary stream keeps its bytes.
enum class TemporaryStore {
    memory,   ///< the process's own memory (huge pages where the system gives them)
    memfd,    ///< an anonymous shared-memory file
    tmpfile,  ///< the C library's temporary file
};

/// Opens an anonymous read/write binary stream that disappears when closed. It lives in the
/// process's own memory so writing and rereading a large snapshot costs no disk time; falls back
/// to a memfd, then to tmpfile(). Writing past the end extends it (a gap reads as zeros);
/// rewriting from the start never truncates. Only the fallbacks have a descriptor (fileno); a
/// write that cannot be stored fails (fwrite reports fewer items, the error indicator is set).
/// Returns nullptr when nothing works.
std::FILE* open_temporary_file();

/// The same stream kept in one given store only (tests and benchmarks compare them); nullptr
/// when that store is not available.
std::FILE* open_temporary_file(TemporaryStore store);

/// Reads up to `bytes` bytes at the stream's position into `buffer`, as
/// fread(buffer, 1, bytes, stream) does, and returns the number read; the position moves past
/// them. Works on any stream, but moves the bytes of a stream of open_temporary_file in one copy
/// (a plain fread on it would go byte by byte). A short count means the end of the data or an
/// error; the end-of-file indicator is then not necessarily set. On that stream a byte pushed
/// back with ungetc counts by its position only (the stream's own byte is read).
std::size_t read_block(std::FILE* stream, void* buffer, std::size_t bytes);

/// What left an in-memory temporary stream so far, for tests: calls that moved bytes out of it
/// and the bytes they moved. All zero for any other stream.
struct TemporaryFileReads {
    std::size_t calls = 0;
    std::size_t bytes = 0;
};
TemporaryFileReads temporary_file_reads(std::FILE* stream);

}  // namespace quorvel::platform
