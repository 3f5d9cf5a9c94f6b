// DateTime: seconds since 0001-01-01, fields through the civil calendar.
#include "calendar.h"

#include <platform/value/date_time.h>

#include <ctime>

namespace value {
namespace {

// Negative, because the calendar functions count days from 1970-01-01. Adding it turns a DateTime
// day into a calendar day; subtracting it goes back.
constexpr std::int64_t epoch_days = calendar::first_day;  // day 0 of DateTime
// The + 1 counts 31 December itself; the - 1 steps back from the following midnight to 23:59:59.
constexpr std::int64_t last_second =
    (calendar::days_from_civil(DateTime::max_year, 12, 31) - epoch_days + 1) * DateTime::seconds_per_day - 1;

}  // namespace

// The month is checked before days_in_month is asked about it. Second 60 is refused, so a leap
// second has no DateTime of its own.
bool DateTime::valid_fields(int year, int month, int day, int hour, int minute, int second) noexcept {
    if (year < min_year || year > max_year || month < 1 || month > 12) return false;
    if (day < 1 || day > calendar::days_in_month(year, month)) return false;
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

// 0001-01-02 00:01:05 is day 1, so it is stored as 86400 + 65 = 86465.
Result<DateTime> DateTime::from_fields(int year, int month, int day, int hour, int minute, int second) noexcept {
    if (!valid_fields(year, month, day, hour, minute, second)) return {DateTime(), Error::syntax};
    const std::int64_t days = calendar::days_from_civil(year, month, day) - epoch_days;
    return {DateTime(days * seconds_per_day + hour * 3600 + minute * 60 + second), Error::none};
}

Result<DateTime> DateTime::from_julian_day(std::int64_t julian_day) noexcept {
    const std::int64_t first = calendar::julian_day_of_1970 + epoch_days;
    // Testing the range first keeps the multiplication below from overflowing. The result is
    // midnight of that day.
    if (julian_day < first || julian_day > first + last_second / seconds_per_day) return {DateTime(), Error::overflow};
    return {DateTime((julian_day - first) * seconds_per_day), Error::none};
}

DateTime DateTime::now() noexcept {
    const std::time_t clock = std::time(nullptr);
    std::tm local{};
    localtime_r(&clock, &local);
    // tm_year counts from 1900 and tm_mon from 0. A leap second can arrive as 60, which
    // from_fields would refuse, so it becomes 59.
    return from_fields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                       local.tm_sec > 59 ? 59 : local.tm_sec)
        .value;
}

// Plain division finds the day because seconds_ is not negative: add_seconds refuses to go below
// 0.
static calendar::Civil civil_of(std::int64_t seconds) {
    return calendar::civil_from_days(seconds / DateTime::seconds_per_day + epoch_days);
}

DateTime::Fields DateTime::fields() const noexcept {
    const calendar::Civil civil = civil_of(seconds_);
    const int of_day = seconds_of_day();
    return {civil.year, civil.month, civil.day, of_day / 3600, of_day / 60 % 60, of_day % 60};
}

int DateTime::year() const noexcept {
    return civil_of(seconds_).year;
}
int DateTime::month() const noexcept {
    return civil_of(seconds_).month;
}
int DateTime::day() const noexcept {
    return civil_of(seconds_).day;
}
int DateTime::hour() const noexcept {
    return seconds_of_day() / 3600;
}
int DateTime::minute() const noexcept {
    return seconds_of_day() / 60 % 60;
}
int DateTime::second() const noexcept {
    return seconds_of_day() % 60;
}
int DateTime::seconds_of_day() const noexcept {
    return static_cast<int>(seconds_ % seconds_per_day);
}

int DateTime::day_of_year() const noexcept {
    const auto civil = civil_of(seconds_);
    return static_cast<int>(seconds_ / seconds_per_day + epoch_days - calendar::days_from_civil(civil.year, 1, 1)) + 1;
}

int DateTime::day_of_week() const noexcept {
    // 1970-01-01 was a Thursday, day 5 counting Sunday as 1.
    const std::int64_t days = seconds_ / seconds_per_day + epoch_days;
    // The remainder takes the sign of days, negative before 1970, hence the + 7. For 1969-12-31
    // days is -1, and (-1 + 7 + 4) % 7 + 1 = 4, a Wednesday.
    return static_cast<int>((days % 7 + 7 + 4) % 7) + 1;
}

std::int64_t DateTime::julian_day() const noexcept {
    return seconds_ / seconds_per_day + epoch_days + calendar::julian_day_of_1970;
}

Result<DateTime> DateTime::add_seconds(std::int64_t seconds) const noexcept {
    // Comparing against the room left, rather than adding first, keeps a huge argument from
    // overflowing. On error the caller gets the unchanged value back.
    if (seconds > last_second - seconds_ || seconds < -seconds_) return {*this, Error::overflow};
    return {DateTime(seconds_ + seconds), Error::none};
}

Result<DateTime> DateTime::add_days(std::int64_t days) const noexcept {
    // One day more than the widest possible shift. This coarse test keeps the product in int64;
    // add_seconds applies the exact bounds.
    const std::int64_t limit = last_second / seconds_per_day + 1;
    if (days > limit || days < -limit) return {*this, Error::overflow};
    return add_seconds(days * seconds_per_day);
}

// Negative when later precedes earlier. Twelve hours apart gives 43200 / 86400 = 0.5.
Decimal DateTime::days_between(const DateTime& earlier, const DateTime& later) noexcept {
    const Decimal seconds = Decimal::from_int64(later.seconds_ - earlier.seconds_);
    return divide(seconds, Decimal::from_int64(seconds_per_day)).value;
}

}  // namespace value
