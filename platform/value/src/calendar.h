// Gregorian calendar arithmetic on day counts (day 0 is 1970-01-01), valid for years 1..9999.
#pragma once

#include <cstdint>

namespace value::calendar {

// Adding this to a day count gives the Julian day number: 2000-01-01 is day 10957, and 2440588 +
// 10957 = 2451545.
inline constexpr std::int64_t julian_day_of_1970 = 2440588;

constexpr bool is_leap_year(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr int days_in_month(int year, int month) {
    constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : lengths[month - 1];
}

/// Days from 1970-01-01 to the date (eras of 400 years, March-based years).
constexpr std::int64_t days_from_civil(int year, int month, int day) {
    // January and February count as the end of the previous year, so a leap day falls on the last
    // day of the shifted year and moves no later month.
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int year_of_era = y - era * 400;
    // Five months from March on take 153 days. With March as month 0, 1 April gives (153 * 1 + 2)
    // / 5 + 1 - 1 = 31.
    const int day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // An era has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    return static_cast<std::int64_t>(era) * 146097 + day_of_era - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

constexpr Civil civil_from_days(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int day_of_era = static_cast<int>(days - era * 146097);
    // The divisions take out the leap days before dividing by 365. Without the last one, day
    // 146096, the era's closing 29 February, would give year 400 instead of 399.
    const int year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const int day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const int shifted_month = (5 * day_of_year + 2) / 153;
    const int day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
    const int month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
    const int year = static_cast<int>(year_of_era + era * 400) + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

/// Day count of 0001-01-01, the first day a DateTime holds.
inline constexpr std::int64_t first_day = days_from_civil(1, 1, 1);

}  // namespace value::calendar
