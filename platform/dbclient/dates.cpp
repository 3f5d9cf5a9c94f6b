// Dates through platform/value's date type and format models.
#include "dates.h"

#include <array>
#include <cstring>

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

// The number that `count` digits at `at` write, or -1 when one of them is no digit.
int digits_at(std::string_view text, size_t at, size_t count) {
    int number = 0;
    for (size_t i = at; i < at + count; ++i) {
        const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
        if (digit > 9) return -1;
        number = number * 10 + static_cast<int>(digit);
    }
    return number;
}

// The fields of a date text written with every digit in place: "YYYY-MM-DD", "YYYY-MM-DD HH:MM" or
// "YYYY-MM-DD HH:MM:SS", whether or not they make a date; nullopt for any other form. Engines write dates so,
// and this reads them without the general parser, which takes the same fields from them.
std::optional<DateTime> digit_fields(std::string_view text) {
    const size_t size = text.size();
    if (size != 10 && size != 16 && size != 19) return std::nullopt;
    if (text[4] != '-' || text[7] != '-') return std::nullopt;
    const int year = digits_at(text, 0, 4), month = digits_at(text, 5, 2), day = digits_at(text, 8, 2);
    int hour = 0, minute = 0, second = 0;
    if (size > 10) {
        if (text[10] != ' ' || text[13] != ':') return std::nullopt;
        hour = digits_at(text, 11, 2);
        minute = digits_at(text, 14, 2);
    }
    if (size > 16) {
        if (text[16] != ':') return std::nullopt;
        second = digits_at(text, 17, 2);
    }
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0) return std::nullopt;
    DateTime date;
    date.year = static_cast<int16_t>(year);
    date.month = static_cast<uint8_t>(month);
    date.day = static_cast<uint8_t>(day);
    date.hour = static_cast<uint8_t>(hour);
    date.minute = static_cast<uint8_t>(minute);
    date.second = static_cast<uint8_t>(second);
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
    static constexpr auto pairs = [] {
        std::array<char, 200> digits{};
        for (int i = 0; i < 100; ++i) {
            digits[2 * i] = static_cast<char>('0' + i / 10);
            digits[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
        return digits;
    }();
    char written[] = "0000-00-00 00:00:00";
    auto put = [&written](size_t at, int number) { std::memcpy(written + at, &pairs[2 * number], 2); };
    put(0, date.year / 100);
    put(2, date.year % 100);
    put(5, date.month);
    put(8, date.day);
    put(11, date.hour);
    put(14, date.minute);
    put(17, date.second);
    text.assign(written, sizeof written - 1);
}

}  // namespace dbclient
