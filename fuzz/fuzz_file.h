#pragma once
// The readers under test take a path, so each input is written to one scratch file that lives as
// long as the process (in /dev/shm where there is one, so runs cost no disk time).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace quorvel::fuzz {

/// Writes data to this process's scratch file (named with `suffix`) and returns its path; an
/// empty path when it cannot be written.
inline std::string write_scratch(const std::uint8_t* data, std::size_t size, const char* suffix) {
    static std::string path;
    if (path.empty()) {
        const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(dir) + "/quorvel-fuzz-XXXXXX" + suffix;
        const int fd = mkstemps(pattern.data(), static_cast<int>(std::char_traits<char>::length(suffix)));
        if (fd < 0) return {};
        close(fd);
        path = pattern;
        // The file goes when the process ends normally; a crash leaves it for inspection.
        std::atexit([] { std::remove(path.c_str()); });
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return {};
    // An empty input may come with a null pointer, which fwrite must not be given.
    const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok ? path : std::string();
}

}  // namespace quorvel::fuzz
