#pragma once
// The OpenMP thread pool. libgomp makes a team's threads at the first parallel loop that needs
// them; once memory is exhausted it cannot make them and ends the program ("Thread creation
// failed"). A program starts its pool at once instead: later loops then reuse those threads.

namespace quorvel::platform {

/// Starts the OpenMP threads of the calling thread's parallel loops now, with as many threads
/// as can be had (at most omp_get_max_threads(); one when none can be made), and makes that the
/// number every later parallel loop uses. Returns the number of threads. Call early in main, on
/// the thread that runs the parallel loops, before any large allocation.
int start_openmp_threads();

}  // namespace quorvel::platform
