#pragma once
// Time: a monotonic clock for intervals, the wall clock for dates, and sleeping.

#include <cstdint>

namespace base {

/// Milliseconds and microseconds of a monotonic clock (unaffected by changes of the wall clock).
std::int64_t monotonic_ms();
std::int64_t monotonic_us();

/// Seconds since 1970-01-01 UTC.
std::int64_t wall_clock_seconds();

/// A moment broken down in the local time zone.
struct LocalTime {
    int year;      // e.g. 2024
    int month;     // 1 to 12
    int day;       // 1 to 31
    int hour;      // 0 to 23
    int minute;    // 0 to 59
    int second;    // 0 to 60
    int weekday;   // 0 = Sunday
    int year_day;  // 0 to 365
};

/// The moment `seconds` (since 1970 UTC) in local time.
LocalTime local_time(std::int64_t seconds);

/// Sleeps at least `ms` milliseconds (nothing for 0 or less).
void sleep_ms(std::int64_t ms);

}  // namespace base
