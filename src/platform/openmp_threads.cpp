// Idle OpenMP threads sleep at once instead of spinning. By default libgomp keeps every idle
// thread of a team busy-waiting for some milliseconds after each parallel loop; a chart rebuild
// runs a few dozen loops with serial work between them, so its CPU time doubled and, on a busy
// machine, the spinning threads took the cores the rebuild itself needed. libgomp reads its wait
// policy from the environment only, once, when it is loaded (before any code of ours runs, and a
// setenv before the C library's start is undone by it), so a program started without a policy
// sets the passive one and starts itself again, unchanged otherwise. A policy or spin count
// given by the user is kept.
//
// Every program linked with the platform library gets this: its link options ask for the
// symbol below, which pulls this file out of the archive.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" void quorvel_passive_openmp_threads() {}

namespace {

// The command line of this process, as the kernel keeps it.
bool own_arguments(std::string& text, std::vector<char*>& argv) {
    std::FILE* f = std::fopen("/proc/self/cmdline", "rb");
    if (f == nullptr) return false;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
    if (text.empty() || text.back() != '\0') return false;
    for (std::size_t at = 0; at < text.size(); at = text.find('\0', at) + 1) argv.push_back(&text[at]);
    argv.push_back(nullptr);
    return true;
}

__attribute__((constructor(101))) void start_with_passive_openmp_threads() {
    if (std::getenv("OMP_WAIT_POLICY") != nullptr || std::getenv("GOMP_SPINCOUNT") != nullptr) return;
    std::string text;
    std::vector<char*> argv;
    if (!own_arguments(text, argv)) return;
    if (::setenv("OMP_WAIT_POLICY", "PASSIVE", 1) != 0) return;
    ::execv("/proc/self/exe", argv.data());
    // Not started again: run on with libgomp's default, and say nothing to the child processes.
    ::unsetenv("OMP_WAIT_POLICY");
}

}  // namespace
