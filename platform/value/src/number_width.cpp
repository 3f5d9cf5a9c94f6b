// A number written within a column width, as a report shows numbers that have no mask.
#include "decimal_digits.h"

#include <platform/value/number_format.h>

#include <cstring>

namespace value {
namespace {

// Writes a decimal right-aligned in exactly the given number of characters. Two helpers each try
// one notation on the magnitude and report how many digits they show, or -1 when it does not fit.
// Fixed notation wins when it shows as many digits as the number has, or at least as many as
// scientific. The sign is added last, in a column set aside before the helpers run.
constexpr char overflow_mark = '#';

// Holds unsigned text without a terminator; only the first `length` characters are meaningful.
struct Text {
    char chars[Decimal::max_text_length + 8];
    int length = 0;
};

/// Digits the number shows in fixed notation (from its first nonzero digit on) within `room` characters, or -1 when its
/// integer part does not fit. Fills `text` without a leading zero before the point.
int fixed_text(const Decimal& number, int room, Text& text) {
    const int integer_digits = number.scientific_exponent() >= 0 ? number.scientific_exponent() + 1 : 0;
    if (integer_digits > room) return -1;
    // One character goes to the point: 123.456 in 6 characters leaves 6 - 3 - 1 = 2 places and
    // gives 123.46.
    const int places = integer_digits >= room - 1 ? 0 : room - integer_digits - 1;
    const auto rounded = number.abs().round(places);
    if (!rounded) return -1;
    const Decimal& value = rounded.value;
    if (!value.is_zero() && value.scientific_exponent() + 1 > room) return -1;  // rounded up to a new digit
    if (value.is_zero()) {
        text.chars[0] = '0';
        text.length = 1;
        return 0;
    }
    char plain[Decimal::max_text_length];
    std::size_t length = value.to_text(plain);
    const char* start = plain;
    if (length > 1 && plain[0] == '0' && plain[1] == '.') {
        ++start;
        --length;
    }
    if (static_cast<int>(length) > room) return -1;
    std::memcpy(text.chars, start, length);
    text.length = static_cast<int>(length);
    // Trailing zeros of an integer are held in the exponent, so they are added back: 1200 is 12 ×
    // 10^2 and counts 4 digits.
    return value.digits() + (value.exponent() > 0 ? value.exponent() : 0);
}

int exponent_length(int exponent) {
    return (exponent <= -100 || exponent >= 100) ? 5 : 4;
}

/// Scientific text with the mantissa padded to fill `room`; the digits kept, or -1 when none fit.
int scientific_text(const Decimal& number, int room, Text& text) {
    const Decimal magnitude = number.abs();
    int exponent = magnitude.scientific_exponent();
    int mantissa_room = room - exponent_length(exponent);
    if (mantissa_room < 1) return -1;
    // A point is worth its column only with a digit after it, so a room of 2 still gives one
    // digit.
    int digits = mantissa_room >= 3 ? mantissa_room - 1 : 1;
    auto rounded = magnitude.round(digits - 1 - exponent);
    if (!rounded) return -1;
    // A carry leaves a 1 followed by zeros, so the layout can be redone for the new exponent
    // without rounding again. The exponent may change length, as from E+99 to E+100.
    if (rounded.value.scientific_exponent() != exponent) {
        exponent = rounded.value.scientific_exponent();
        mantissa_room = room - exponent_length(exponent);
        if (mantissa_room < 1) return -1;
        digits = mantissa_room >= 3 ? mantissa_room - 1 : 1;
    }
    char coefficient[max_coefficient_digits];
    const int count = write_coefficient_digits(rounded.value, coefficient);
    char* at = text.chars;
    *at++ = coefficient[0];
    if (digits > 1) {
        *at++ = '.';
        // Zeros dropped from the coefficient are written back as padding, and the returned count
        // includes them.
        for (int i = 1; i < digits; ++i) *at++ = i < count ? coefficient[i] : '0';
    }
    *at++ = 'E';
    *at++ = exponent < 0 ? '-' : '+';
    const int shown = exponent < 0 ? -exponent : exponent;
    if (shown >= 100) *at++ = static_cast<char>('0' + shown / 100);
    *at++ = static_cast<char>('0' + shown / 10 % 10);
    *at++ = static_cast<char>('0' + shown % 10);
    text.length = static_cast<int>(at - text.chars);
    return digits;
}

}  // namespace

std::size_t write_in_width(const Decimal& number, int width, std::span<char> out) noexcept {
    if (width < 1 || out.size() < static_cast<std::size_t>(width)) return 0;
    const auto size = static_cast<std::size_t>(width);
    // A negative number in width 1 has no room left, so both helpers are skipped and the mark is
    // written.
    const int room = width - (number.is_negative() ? 1 : 0);

    Text fixed;
    Text scientific;
    const int fixed_digits = room >= 1 ? fixed_text(number, room, fixed) : -1;
    const int number_digits = number.digits() + (number.exponent() > 0 ? number.exponent() : 0);
    const bool fixed_exact = fixed_digits >= 0 && (number.is_zero() || fixed_digits == number_digits);
    const Text* chosen = nullptr;
    if (fixed_exact) {
        chosen = &fixed;
    } else {
        const int scientific_digits = room >= 1 ? scientific_text(number, room, scientific) : -1;
        // Zero digits means the fixed text rounded to a bare 0, so scientific is tried before it:
        // 0.00001 in 4 characters fits neither way and ends as 0 through the last branch.
        if (fixed_digits > 0 && fixed_digits >= scientific_digits) {
            chosen = &fixed;
        } else if (scientific_digits > 0) {
            chosen = &scientific;
        } else if (fixed_digits >= 0) {
            chosen = &fixed;
        }
    }
    if (chosen == nullptr) {
        std::memset(out.data(), overflow_mark, size);
        return size;
    }
    // A value that rounds to zero shows no sign.
    const bool signed_text = number.is_negative() && !(chosen->length == 1 && chosen->chars[0] == '0');
    const int length = chosen->length + (signed_text ? 1 : 0);
    char* at = out.data();
    // The padding cannot be negative, because each helper keeps its text within `room` and the
    // sign's column was already taken off.
    std::memset(at, ' ', static_cast<std::size_t>(width - length));
    at += width - length;
    if (signed_text) *at++ = '-';
    std::memcpy(at, chosen->chars, static_cast<std::size_t>(chosen->length));
    return size;
}

std::string write_in_width(const Decimal& number, int width) {
    // A width of zero or less gives an empty string.
    std::string text(width > 0 ? static_cast<std::size_t>(width) : 0, ' ');
    write_in_width(number, width, text);
    return text;
}

}  // namespace value
