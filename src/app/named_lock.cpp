#include "app/named_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

namespace quorvel::app {

NamedLock::NamedLock(const std::string& name) {
    // Only the per-user runtime folder: a shared folder such as /tmp would let another user
    // plant a link under our name.
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    if (dir == nullptr || dir[0] != '/') return;
    const std::string path = std::string(dir) + "/" + name + ".lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return;
    if (::flock(fd_, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

NamedLock::~NamedLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace quorvel::app
