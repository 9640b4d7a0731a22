#pragma once
// The sanitizer a test build runs under, for the tests that cannot run under one: a sanitizer's
// shadow memory and its allocator's reserved regions do not fit under an address-space limit, and
// a program of the ThreadSanitizer build begun under a file-size limit dies of SIGBUS (in the
// sanitizer's own memory, as LLVM's OpenMP runtime starts).
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define QUORVEL_ADDRESS_SANITIZER 1
#endif
#if defined(__SANITIZE_THREAD__)
#define QUORVEL_THREAD_SANITIZER 1
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer) && !defined(QUORVEL_ADDRESS_SANITIZER)
#define QUORVEL_ADDRESS_SANITIZER 1
#endif
#if __has_feature(thread_sanitizer) && !defined(QUORVEL_THREAD_SANITIZER)
#define QUORVEL_THREAD_SANITIZER 1
#endif
#endif

namespace quorvel::test {

#if defined(QUORVEL_ADDRESS_SANITIZER) || defined(QUORVEL_THREAD_SANITIZER)
inline constexpr const char* kNoAddressSpaceLimit = "an address-space limit cannot hold the sanitizer's shadow memory";
#else
inline constexpr const char* kNoAddressSpaceLimit = nullptr;
#endif

#if defined(QUORVEL_THREAD_SANITIZER)
inline constexpr const char* kNoFileSizeLimitAtStart =
    "a program of the sanitizer build cannot start under a file-size limit";
#else
inline constexpr const char* kNoFileSizeLimitAtStart = nullptr;
#endif

}  // namespace quorvel::test

/// Skips the test (returns from the calling function) in a build whose sanitizer cannot run under
/// an address-space limit.
#define QUORVEL_SKIP_IF_NO_ADDRESS_SPACE_LIMIT() \
    do { \
        if (::quorvel::test::kNoAddressSpaceLimit) GTEST_SKIP() << ::quorvel::test::kNoAddressSpaceLimit; \
    } while (0)

/// Skips the test in a build whose sanitizer cannot start a program under a file-size limit.
#define QUORVEL_SKIP_IF_NO_FILE_SIZE_LIMIT_AT_START() \
    do { \
        if (::quorvel::test::kNoFileSizeLimitAtStart) GTEST_SKIP() << ::quorvel::test::kNoFileSizeLimitAtStart; \
    } while (0)
