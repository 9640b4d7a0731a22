/*
 * Checks that local_today returns a date fixed by set_fixed_today, and falls back to the real date
 * once cleared.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"

using namespace quorvel;

TEST(Clock, TestsCanFixToday) {
    platform::set_fixed_today(platform::LocalDate{2016, 3, 7});
    EXPECT_EQ(platform::local_today(), (platform::LocalDate{2016, 3, 7}));
    // The real date is unknown here, so only plausible ranges are checked.
    platform::set_fixed_today(std::nullopt);
    const platform::LocalDate now = platform::local_today();
    EXPECT_GE(now.year, 2020);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
}
