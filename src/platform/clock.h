#pragma once
// Today's local date, as the chart's date corner shows it. Tests and reproducible pictures fix
// the date instead of reading the clock.
#include <optional>

namespace quorvel::platform {

struct LocalDate {
    int year = 0;   ///< e.g. 2016
    int month = 0;  ///< 1..12
    int day = 0;    ///< 1..31
    friend bool operator==(const LocalDate&, const LocalDate&) = default;
};

/// Today's date in the local time zone, or the date fixed by set_fixed_today.
LocalDate local_today();

/// Makes local_today answer `date` from now on (for tests and reproducible output); nullopt
/// goes back to the clock.
void set_fixed_today(std::optional<LocalDate> date);

}  // namespace quorvel::platform
