#pragma once
// Runs a shell command and captures its standard output and exit status, for the tests that
// drive the project's own tools (chartdump).
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace quorvel::test {

struct CommandResult {
    int status = -1;  ///< exit status, -1 when the command could not run or did not exit
    std::string out;  ///< standard output
};

inline CommandResult run_command(const std::string& command) {
    CommandResult r;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return r;
    char block[65536];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, pipe)) > 0) r.out.append(block, got);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace quorvel::test
