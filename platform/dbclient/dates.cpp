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

// The fields of a date text written with every digit in place: "YYYY-MM-DD", "YYYY-MM-DD HH:MM" or
// "YYYY-MM-DD HH:MM:SS", whether or not they make a date; nullopt for any other form. Engines write dates so,
// and this reads them without the general parser, which takes the same fields from them.
std::optional<DateTime> digit_fields(std::string_view text) {
    constexpr std::string_view shape = "0000-00-00 00:00:00";
    if (text.size() != 10 && text.size() != 16 && text.size() != 19) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == '0' ? !digit : text[i] != shape[i]) return std::nullopt;
    }
    auto number = [&text](size_t at, size_t count) {
        int value = 0;
        for (size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    DateTime date;
    date.year = static_cast<int16_t>(number(0, 4));
    date.month = static_cast<uint8_t>(number(5, 2));
    date.day = static_cast<uint8_t>(number(8, 2));
    if (text.size() > 10) {
        date.hour = static_cast<uint8_t>(number(11, 2));
        date.minute = static_cast<uint8_t>(number(14, 2));
    }
    if (text.size() > 16) date.second = static_cast<uint8_t>(number(17, 2));
    return date;
}

bool makes_a_date(const DateTime& date) {
    return value::DateTime::valid_fields(date.year, date.month, date.day, date.hour, date.minute, date.second);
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
    if (auto fields = digit_fields(engine_text)) {
        if (!makes_a_date(*fields)) return std::nullopt;
        return fields;
    }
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
    if (!makes_a_date(date)) return;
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
