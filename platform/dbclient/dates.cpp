// Dates through platform/value's date type and format models.
#include "dates.h"

#include <platform/value/date_time.h>

namespace dbclient {
namespace {

std::optional<value::DateTime> from_exchange(std::string_view text) {
    auto parsed = value::parse_iso_text(text);
    if (!parsed) return std::nullopt;
    return parsed.value;
}

DateTime fields_of(const value::DateTime& date) {
    const value::DateTime::Fields fields = date.fields();
    DateTime result;
    result.year = static_cast<int16_t>(fields.year);
    result.month = static_cast<uint8_t>(fields.month);
    result.day = static_cast<uint8_t>(fields.day);
    result.hour = static_cast<uint8_t>(fields.hour);
    result.minute = static_cast<uint8_t>(fields.minute);
    result.second = static_cast<uint8_t>(fields.second);
    return result;
}

std::optional<value::DateTime> engine_date(std::string_view engine_text) {
    // Whole seconds only: a fraction or a time zone makes it a timestamp, which has no counterpart.
    if (engine_text.size() != 10 && engine_text.size() != 16 && engine_text.size() != 19) return std::nullopt;
    return from_exchange(engine_text);
}

}  // namespace

std::optional<std::string> canonical_date(std::string_view engine_text) {
    auto date = engine_date(engine_text);
    if (!date) return std::nullopt;
    return value::to_iso_text(*date);
}

std::optional<DateTime> engine_date_fields(std::string_view engine_text) {
    auto date = engine_date(engine_text);
    if (!date) return std::nullopt;
    return fields_of(*date);
}

std::optional<std::string> format_date_text(std::string_view exchange_text, std::string_view model) {
    auto date = from_exchange(exchange_text);
    if (!date) return std::nullopt;
    auto text = value::format_date(*date, model);
    if (!text) return std::nullopt;
    return text.value;
}

std::optional<std::string> parse_date_text(std::string_view text, std::string_view model) {
    auto date = value::parse_date(text, model);
    if (!date) return std::nullopt;
    return value::to_iso_text(date.value);
}

bool valid_date_format(std::string_view model) {
    return value::is_valid_date_model(model);
}

DateTime date_from_exchange(std::string_view exchange_text) {
    auto date = from_exchange(exchange_text);
    return date ? fields_of(*date) : DateTime{};
}

std::string exchange_from_date(const DateTime& date) {
    std::string text;
    write_exchange_date(date, text);
    return text;
}

void write_exchange_date(const DateTime& date, std::string& text) {
    text.clear();
    // Fields that make a date are that date's own, so they are written as they stand.
    if (!value::DateTime::from_fields(date.year, date.month, date.day, date.hour, date.minute, date.second)) return;
    char digits[] = "0000-00-00 00:00:00";
    auto put = [&digits](size_t end, int number, int count) {
        for (; count > 0; --count, number /= 10) digits[--end] = static_cast<char>('0' + number % 10);
    };
    put(4, date.year, 4);
    put(7, date.month, 2);
    put(10, date.day, 2);
    put(13, date.hour, 2);
    put(16, date.minute, 2);
    put(19, date.second, 2);
    text.assign(digits, sizeof digits - 1);
}

}  // namespace dbclient
