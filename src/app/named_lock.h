#pragma once
// A named lock that exists while any instance of the program runs. Nothing waits on it or
// refuses a second instance; it only marks that the program is running.
#include <string>

namespace quorvel::app {

class NamedLock {
public:
    /// Holds a shared lock on "<name>.lock" in the user's runtime folder ($XDG_RUNTIME_DIR);
    /// without one, holds nothing. Failures are silent.
    explicit NamedLock(const std::string& name);
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace quorvel::app
