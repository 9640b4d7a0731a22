#pragma once
// The OpenMP thread pool. libgomp makes a team's threads at the first parallel loop that needs
// them; once memory is exhausted it cannot make them and ends the program ("Thread creation
// failed"). A program starts its pool at once instead: later loops then reuse those threads.

#include <functional>
#include <thread>
#include <utility>

namespace quorvel::platform {

/// Starts the OpenMP threads of the calling thread's parallel loops now, with as many threads
/// as can be had (at most omp_get_max_threads(); one when none can be made), and makes that the
/// number every later parallel loop uses. Returns the number of threads. Call early in main, on
/// the thread that runs the parallel loops, before any large allocation.
int start_openmp_threads();

/// Runs a job on a thread beside the caller, which goes on meanwhile; its parallel loops run on
/// OpenMP threads of its own. Those are the threads of a side thread that start_openmp_threads
/// makes with the pool, while memory is there (as many as can then be had besides the pool);
/// without it (not started, busy, or in a child process), the job gets a new thread whose loops
/// run on that thread alone, so that no OpenMP thread is ever made later, when memory may be
/// short; when not even that thread can be made, the job runs at once. The destructor waits.
class SideJob {
public:
    template <typename Job>
    explicit SideJob(Job job) : job_(std::move(job)) {
        start();
    }
    ~SideJob() { wait(); }
    SideJob(const SideJob&) = delete;
    SideJob& operator=(const SideJob&) = delete;

    /// Waits for the job to end.
    void wait();

private:
    void start();

    std::function<void()> job_;
    std::thread own_;
    bool on_side_thread_ = false;
};

}  // namespace quorvel::platform
