// Dates with times to the second, years 1 to 9999 of the Gregorian calendar (extended back
// before its introduction), and their texts through format models such as "DD-MON-YYYY" or
// "FMMonth DD, YYYY HH12:MI AM". The model elements and the parsing rules are listed in the
// library's documentation page.
#pragma once

#include <platform/value/decimal.h>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace value {

/// A date and time of day. Kept as seconds since 0001-01-01 00:00:00.
class DateTime {
  public:
    static constexpr std::int64_t seconds_per_day = 86400;
    static constexpr int min_year = 1;
    static constexpr int max_year = 9999;

    constexpr DateTime() noexcept = default;  ///< 0001-01-01 00:00:00

    /// Error::syntax when a field is outside its range (month 1..12, day within the month,
    /// hour 0..23, minute and second 0..59, year 1..9999).
    static Result<DateTime> from_fields(int year, int month, int day, int hour = 0, int minute = 0,
                                        int second = 0) noexcept;
    /// True when from_fields takes these fields.
    static bool valid_fields(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) noexcept;
    /// From the astronomical Julian day number (2451545 is 2000-01-01).
    static Result<DateTime> from_julian_day(std::int64_t julian_day) noexcept;
    /// The current local date and time, to the second.
    static DateTime now() noexcept;

    /// All six fields at once, for one calendar conversion instead of one for each.
    struct Fields {
        int year, month, day, hour, minute, second;
    };
    Fields fields() const noexcept;
    int year() const noexcept;
    int month() const noexcept;  ///< 1..12
    int day() const noexcept;    ///< 1..31
    int hour() const noexcept;   ///< 0..23
    int minute() const noexcept;
    int second() const noexcept;
    int day_of_year() const noexcept;  ///< 1..366
    int day_of_week() const noexcept;  ///< 1 Sunday .. 7 Saturday
    std::int64_t julian_day() const noexcept;
    int seconds_of_day() const noexcept;
    std::int64_t seconds_since_epoch() const noexcept { return seconds_; }

    /// The date `days` later (earlier when negative), same time of day; Error::overflow when it
    /// leaves years 1..9999.
    Result<DateTime> add_days(std::int64_t days) const noexcept;
    Result<DateTime> add_seconds(std::int64_t seconds) const noexcept;
    /// later − earlier in days, with the time of day as a fraction (12 hours is 0.5).
    static Decimal days_between(const DateTime& earlier, const DateTime& later) noexcept;
    static std::int64_t seconds_between(const DateTime& earlier, const DateTime& later) noexcept {
        return later.seconds_ - earlier.seconds_;
    }

    friend bool operator==(const DateTime&, const DateTime&) noexcept = default;
    friend auto operator<=>(const DateTime&, const DateTime&) noexcept = default;

  private:
    explicit constexpr DateTime(std::int64_t seconds) noexcept : seconds_(seconds) {}
    std::int64_t seconds_ = 0;
};

/// The model a session uses until told otherwise.
inline constexpr std::string_view default_date_model = "YYYY-MM-DD";
/// The text the database engines exchange.
inline constexpr std::string_view iso_date_time_model = "YYYY-MM-DD HH24:MI:SS";

/// Longest text format_date can write for a model of max_model_length characters.
inline constexpr std::size_t max_model_length = 200;
inline constexpr std::size_t max_date_text_length = 2048;

/// True when the model is valid for formatting (and, with for_input, for reading too: Q, WW, W
/// and IW cannot be read back).
bool is_valid_date_model(std::string_view model, bool for_input = false) noexcept;

/// Writes the date through the model; Error::syntax for an invalid model. Returns the length.
Result<std::size_t> format_date(const DateTime& date, std::string_view model, std::span<char> out) noexcept;
Result<std::string> format_date(const DateTime& date, std::string_view model);

/// A model read once for writing many dates: the same texts as format_date, without reading the
/// model again for each date. Copies share the read model.
class DateModel {
  public:
    /// std::nullopt for a model that format_date refuses.
    static std::optional<DateModel> compile(std::string_view model);
    /// The model's text, as given.
    std::string_view text() const noexcept;
    Result<std::size_t> format(const DateTime& date, std::span<char> out) const noexcept;

  private:
    struct Steps;
    explicit DateModel(std::shared_ptr<const Steps> steps) noexcept : steps_(std::move(steps)) {}
    std::shared_ptr<const Steps> steps_;
};

/// Reads a date through the model. A year or month not given comes from `reference` (the
/// current date for the overload without it), a day not given is 1, a time not given is
/// midnight; two-digit RR years pick the century nearest the reference year.
Result<DateTime> parse_date(std::string_view text, std::string_view model, const DateTime& reference) noexcept;
Result<DateTime> parse_date(std::string_view text, std::string_view model) noexcept;

/// "YYYY-MM-DD HH24:MI:SS", the engines' exchange text.
std::string to_iso_text(const DateTime& date);
/// Reads "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS[.fraction]]" or the same with "T" for the blank;
/// a fraction of a second is dropped.
Result<DateTime> parse_iso_text(std::string_view text) noexcept;

}  // namespace value
