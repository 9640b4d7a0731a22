#include "platform/tempfile.h"

#include <sys/mman.h>
#include <unistd.h>

namespace quorvel::platform {

std::FILE* open_temporary_file() {
    int fd = memfd_create("quorvel-snapshot", MFD_CLOEXEC);
    if (fd >= 0) {
        if (std::FILE* f = fdopen(fd, "w+b")) return f;
        close(fd);
    }
    return std::tmpfile();
}

}  // namespace quorvel::platform
