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

}  // namespace

std::optional<std::string> canonical_date(std::string_view engine_text) {
    // Whole seconds only: a fraction or a time zone makes it a timestamp, which has no counterpart.
    std::string_view text = engine_text;
    if (text.size() != 10 && text.size() != 16 && text.size() != 19) return std::nullopt;
    auto date = from_exchange(text);
    if (!date) return std::nullopt;
    return value::to_iso_text(*date);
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
    DateTime result;
    if (auto date = from_exchange(exchange_text)) {
        result.year = static_cast<int16_t>(date->year());
        result.month = static_cast<uint8_t>(date->month());
        result.day = static_cast<uint8_t>(date->day());
        result.hour = static_cast<uint8_t>(date->hour());
        result.minute = static_cast<uint8_t>(date->minute());
        result.second = static_cast<uint8_t>(date->second());
    }
    return result;
}

std::string exchange_from_date(const DateTime& date) {
    auto made = value::DateTime::from_fields(date.year, date.month, date.day, date.hour, date.minute, date.second);
    if (!made) return {};
    return value::to_iso_text(made.value);
}

}  // namespace dbclient
