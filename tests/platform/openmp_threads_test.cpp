#include <gtest/gtest.h>
#include <omp.h>
#include <strings.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

double process_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

// Regression: after each parallel loop every idle thread of the team spun for milliseconds,
// doubling a rebuild's CPU time. The program starts with the passive wait policy, so the
// threads of a finished loop use no CPU while the main thread waits.
TEST(OpenMpThreads, IdleThreadsSleepAfterAParallelLoop) {
    const char* policy = std::getenv("OMP_WAIT_POLICY");
    if (std::getenv("GOMP_SPINCOUNT") != nullptr || (policy != nullptr && strcasecmp(policy, "PASSIVE") != 0))
        GTEST_SKIP() << "a wait policy given by the user is kept";
    ASSERT_NE(policy, nullptr) << "the program did not start itself with the passive policy";
    if (omp_get_max_threads() < 2) GTEST_SKIP() << "one thread only";
    std::vector<double> values(1 << 20, 1.0);
    for (int round = 0; round < 3; ++round) {
#pragma omp parallel for schedule(static)
        for (int i = 0; i < static_cast<int>(values.size()); ++i) values[i] = values[i] * 1.5 + 1;
    }
    const double before = process_cpu_ms();
    ::usleep(300000);
    // Spinning threads would take milliseconds each; sleeping ones take next to nothing.
    EXPECT_LT(process_cpu_ms() - before, 15.0);
}
