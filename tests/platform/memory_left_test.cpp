// What the process's limits leave of memory, and the OpenMP threads started while there is some.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <omp.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "collapse_fixture.h"
#include "platform/large_memory.h"
#include "platform/openmp_threads.h"
#include "sanitizer.h"

namespace platform = quorvel::platform;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMegabyte = std::size_t(1) << 20;

// A cgroup file tree of its own under the temporary folder; removed with the object.
struct FakeCgroups {
    fs::path root = fs::temp_directory_path() / ("quorvel_cgroup_" + std::to_string(::getpid()));
    FakeCgroups() { fs::create_directories(root); }
    ~FakeCgroups() { fs::remove_all(root); }
    void write(const std::string& file, const std::string& text) const {
        const fs::path path = root / file;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
};

TEST(MemoryLeft, CgroupLimitsLeaveTheLeastOverTheGroupAndThoseAboveIt) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        const char* proc_cgroup;
        std::size_t left;
    } cases[] = {
        {"unified: own group",
         {{"app/job/memory.max", "3000\n"}, {"app/job/memory.current", "1000\n"}},
         "0::/app/job\n",
         2000},
        {"unified: a parent's limit is tighter",
         {{"app/job/memory.max", "max\n"},
          {"app/job/memory.current", "1000\n"},
          {"app/memory.max", "1500\n"},
          {"app/memory.current", "1200\n"}},
         "0::/app/job\n",
         300},
        {"unified: no limit anywhere", {{"app/memory.max", "max\n"}, {"app/memory.current", "5\n"}}, "0::/app\n",
         SIZE_MAX},
        {"version 1: the memory hierarchy among others",
         {{"memory/box/memory.limit_in_bytes", "8000\n"}, {"memory/box/memory.usage_in_bytes", "500\n"}},
         "5:cpu,cpuacct:/box\n4:memory:/box\n0::/\n",
         7500},
        {"version 1: no limit is a huge number",
         {{"memory/memory.limit_in_bytes", "9223372036854771712\n"}, {"memory/memory.usage_in_bytes", "500\n"}},
         "4:memory:/\n",
         9223372036854771712ull - 500},
        {"over the limit leaves nothing", {{"g/memory.max", "100\n"}, {"g/memory.current", "150\n"}}, "0::/g\n", 0},
        {"a group that is not there", {}, "0::/gone\n4:memory:/gone\n", SIZE_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FakeCgroups groups;
        for (const auto& [file, text] : c.files) groups.write(file, text);
        EXPECT_EQ(platform::cgroup_memory_left(c.proc_cgroup, groups.root.string()), c.left);
    }
}

// The address-space and data limits count what the process already holds.
TEST(MemoryLeft, AddressSpaceAndDataLimitsLeaveWhatIsNotMappedYet) {
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        SCOPED_TRACE(resource == RLIMIT_AS ? "address space" : "data");
        rlimit kept{};
        ASSERT_EQ(::getrlimit(resource, &kept), 0);
        const std::size_t mapped = quorvel::test::mapped_bytes();
        ASSERT_GT(mapped, 0u);
        const rlimit lowered{mapped + 4096 * kMegabyte, kept.rlim_max};
        if (kept.rlim_max != RLIM_INFINITY && kept.rlim_max < lowered.rlim_cur) GTEST_SKIP() << "hard limit";
        ASSERT_EQ(::setrlimit(resource, &lowered), 0);
        const std::size_t left = platform::memory_left_bytes();
        ::setrlimit(resource, &kept);
        // Some of the mapping counts (all of it against the address space, its private
        // writable part against the data limit), and no more than the mapping.
        EXPECT_LT(left, lowered.rlim_cur);
        EXPECT_GE(left, 4000 * kMegabyte);
    }
}

// 1 + ... + 1000 by a parallel loop; `threads` (when given) receives its team's size.
int sum_on_threads(int* threads) {
    int sum = 0;
#pragma omp parallel reduction(+ : sum)
    {
        if (threads != nullptr && omp_get_thread_num() == 0) *threads = omp_get_num_threads();
#pragma omp for
        for (int i = 1; i <= 1000; ++i) sum += i;
    }
    return sum;
}

// Runs in a child: with room for the stacks of two more threads only, the pool starts with what
// can be had, and the parallel loops then run on those threads instead of ending the program.
int start_threads_with_little_memory() {
    rlimit stack{};
    if (::getrlimit(RLIMIT_STACK, &stack) != 0 || stack.rlim_cur == RLIM_INFINITY) return 10;
    const std::size_t thread_stack = static_cast<std::size_t>(stack.rlim_cur) + 64 * 1024;
    const rlimit limit{quorvel::test::mapped_bytes() + 2 * thread_stack + 4 * kMegabyte, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) return 11;
    const int started = platform::start_openmp_threads();
    if (started < 1 || started > 3) return 12;
    if (omp_get_max_threads() != started) return 13;
    int sum = 0;
#pragma omp parallel for reduction(+ : sum)
    for (int i = 1; i <= 1000; ++i) sum += i;
    if (sum != 500500) return 14;
    // A job beside the caller gets no thread that cannot be had either.
    int side_sum = 0;
    {
        const platform::SideJob job([&side_sum] { side_sum = sum_on_threads(nullptr); });
    }
    return side_sum == 500500 ? 0 : 15;
}

// Runs in a child: a job beside the caller runs its loops on threads of its own while the
// caller goes on, and so does one in a child process of its own, which has no side thread.
int run_side_jobs() {
    const int started = platform::start_openmp_threads();
    int side_threads = 0, side_sum = 0;
    {
        const platform::SideJob job([&] { side_sum = sum_on_threads(&side_threads); });
        if (sum_on_threads(nullptr) != 500500) return 20;
    }
    if (side_sum != 500500) return 21;
    if (started > 1 && side_threads < 2) return 22;
#if defined(QUORVEL_THREAD_SANITIZER)
    return 0;  // the sanitizer starts no thread in a child of a process that has threads
#endif
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(20);  // a job that never runs ends the child instead of hanging the test
        int sum = 0;
        {
            const platform::SideJob job([&sum] { sum = sum_on_threads(nullptr); });
        }
        ::_exit(sum == 500500 ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return 23;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 24;
}

TEST(OpenMpThreads, ThePoolStartsWithTheThreadsThatCanBeHad) {
    QUORVEL_SKIP_IF_NO_ADDRESS_SPACE_LIMIT();
    if (omp_get_max_threads() < 4) GTEST_SKIP() << "fewer than four threads";
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no OpenMP threads yet
    EXPECT_EXIT(std::exit(start_threads_with_little_memory()), ::testing::ExitedWithCode(0), "");
}

TEST(OpenMpThreads, AJobBesideTheCallerRunsOnThreadsOfItsOwn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no OpenMP threads yet
    EXPECT_EXIT(std::exit(run_side_jobs()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
