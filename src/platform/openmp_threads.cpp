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
//
// start_openmp_threads makes the pool of threads early, while memory is there for their stacks.
#include "platform/openmp_threads.h"

#include <omp.h>
#include <pthread.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>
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

namespace quorvel::platform {

namespace {

// Holds the probe threads until all of them are made, so that they exist together as the
// pool's threads will.
struct Gate {
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t opened = PTHREAD_COND_INITIALIZER;
    bool open = false;
};

void* wait_at_gate(void* argument) {
    Gate& gate = *static_cast<Gate*>(argument);
    pthread_mutex_lock(&gate.lock);
    while (!gate.open) pthread_cond_wait(&gate.opened, &gate.lock);
    pthread_mutex_unlock(&gate.lock);
    return nullptr;
}

// How many threads (the caller's included, at most `wanted`) can exist at once.
int threads_to_be_had(int wanted) {
    Gate gate;
    std::vector<pthread_t> made;
    made.reserve(static_cast<std::size_t>(wanted));
    for (int k = 1; k < wanted; ++k) {
        pthread_t thread;
        if (pthread_create(&thread, nullptr, wait_at_gate, &gate) != 0) break;
        made.push_back(thread);
    }
    pthread_mutex_lock(&gate.lock);
    gate.open = true;
    pthread_cond_broadcast(&gate.opened);
    pthread_mutex_unlock(&gate.lock);
    for (const pthread_t thread : made) pthread_join(thread, nullptr);
    return static_cast<int>(made.size()) + 1;
}

// The side thread: one job at a time, run with its own pool of OpenMP threads. Made once and
// never ended (it waits for jobs until the process ends); a child process made by fork does not
// have it.
class SideThread {
public:
    // Makes the side thread and its pool; null when the thread cannot be made.
    static SideThread* make(int threads) {
        auto* side = new SideThread;
        try {
            std::thread([side, threads] { side->serve(threads); }).detach();
        } catch (const std::system_error&) {
            delete side;
            return nullptr;
        }
        std::unique_lock<std::mutex> lock(side->mutex_);
        side->changed_.wait(lock, [side] { return side->ready_; });
        return side;
    }

    // Hands the job over; false when the thread is busy or not this process's.
    bool take(std::function<void()>* job) {
        if (owner_ != ::getpid()) return false;
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!done_) return false;
        job_ = job;
        done_ = false;
        changed_.notify_all();
        return true;
    }

    void wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return done_; });
    }

private:
    void serve(int threads) {
        omp_set_num_threads(threads);
#pragma omp parallel
        {
        }
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            ready_ = true;
        }
        changed_.notify_all();
        for (;;) {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return job_ != nullptr; });
            std::function<void()>* job = job_;
            lock.unlock();
            (*job)();
            lock.lock();
            job_ = nullptr;
            done_ = true;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()>* job_ = nullptr;
    bool ready_ = false;
    bool done_ = true;
    const pid_t owner_ = ::getpid();
};

SideThread* g_side = nullptr;

}  // namespace

int start_openmp_threads() {
    const int wanted = omp_get_max_threads();
    const int threads = wanted > 1 ? threads_to_be_had(wanted) : 1;
    if (threads < wanted) omp_set_num_threads(threads);
    int started = 1;
#pragma omp parallel
    {
#pragma omp single
        started = omp_get_num_threads();
    }
    // The side thread's pool: as many threads as can still be had beside the pool's, itself
    // included.
    if (g_side == nullptr && started > 1) {
        const int side = threads_to_be_had(started + 1) - 1;
        if (side >= 1) g_side = SideThread::make(side);
    }
    return started;
}

void SideJob::start() {
    if (g_side != nullptr && g_side->take(&job_)) {
        on_side_thread_ = true;
        return;
    }
    try {
        own_ = std::thread([this] {
            omp_set_num_threads(1);
            job_();
        });
    } catch (const std::system_error&) {
        job_();
    }
}

void SideJob::wait() {
    if (on_side_thread_) {
        g_side->wait();
        on_side_thread_ = false;
    }
    if (own_.joinable()) own_.join();
}

}  // namespace quorvel::platform
