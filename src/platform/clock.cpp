/*
 * Answers today's local date from the system clock, unless a date set through set_fixed_today is
 * waiting; both functions share that date under one mutex.
 */
#include "platform/clock.h"

#include <ctime>
#include <mutex>

namespace quorvel::platform {

namespace {
std::mutex fixed_mutex;
std::optional<LocalDate> fixed_date;
}  // namespace

LocalDate local_today() {
    {
        std::lock_guard lock(fixed_mutex);
        // The lock is held only for this check, so the clock is read outside it.
        if (fixed_date) return *fixed_date;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // When the conversion fails, the answer is 1 January 1970.
    if (localtime_r(&now, &local) == nullptr) return {1970, 1, 1};
    // tm_year counts from 1900 and tm_mon from 0, so a tm_year of 116 with tm_mon 0 gives year
    // 2016, month 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void set_fixed_today(std::optional<LocalDate> date) {
    std::lock_guard lock(fixed_mutex);
    fixed_date = date;
}

}  // namespace quorvel::platform
