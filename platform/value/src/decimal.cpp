// Decimal conversions: text, integers, doubles and the canonical encoding.
#include "decimal_builder.h"
#include "decimal_digits.h"
#include "wide_integer.h"

#include <platform/value/decimal.h>

#include <charconv>
#include <cstring>

namespace value {
namespace {

using wide::u128;

constexpr std::int64_t exponent_limit = 100000;  // far beyond the range; keeps sums in int64
// Headers of positive numbers lie above this value and the complemented headers of negative ones
// below it, so zero sorts between them.
constexpr std::uint16_t encoded_zero_header = 0x8000;

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

/// The coefficient scaled to exactly 38 digits (zero stays zero).
u128 normalized_mantissa(const Decimal& number, int digits) {
    // 1.5 held as 15 has 2 digits and becomes 15 * 10^36; 1.50 held as 150 gives the same result.
    // The largest result is below 10^38, which fits 128 bits.
    return DecimalBuilder::coefficient(number) * wide::power10_128[Decimal::max_digits - digits];
}

}  // namespace

// Writes the digits with the most significant first, without sign or terminator, and returns their
// count. The buffer needs room for wide::max_u128_digits characters.
int write_coefficient_digits(const Decimal& number, char* out) noexcept {
    u128 coefficient = DecimalBuilder::coefficient(number);
    char reversed[wide::max_u128_digits];
    int count = 0;
    // Splitting off 19 digits at a time leaves the digit loop with cheap 64-bit division. A
    // chunk's leading zeros must be written too: the coefficient is at least 2^64 here, more than
    // 10^19, so higher digits still follow.
    while (coefficient >> 64 != 0) {
        constexpr std::uint64_t chunk = 10000000000000000000ull;
        auto part = static_cast<std::uint64_t>(coefficient % chunk);
        coefficient /= chunk;
        for (int i = 0; i < 19; ++i) {
            reversed[count++] = static_cast<char>('0' + part % 10);
            part /= 10;
        }
    }
    auto rest = static_cast<std::uint64_t>(coefficient);
    // The body runs once even for a zero coefficient, which therefore yields "0" and not an empty
    // text.
    do {
        reversed[count++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    for (int i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
    return count;
}

Decimal Decimal::from_int64(std::int64_t number) noexcept {
    const bool negative = number < 0;
    // Negating INT64_MIN directly would overflow. Adding 1 first gives 2^63 - 1 after the
    // negation, and the last + 1 is done in 128 bits.
    const u128 magnitude = negative ? static_cast<u128>(-(number + 1)) + 1 : static_cast<u128>(number);
    return DecimalBuilder::finish(negative, magnitude, 0).value;
}

// Reads the digits as one integer and tracks the power of ten beside it: "12.50e3" gives
// coefficient 1250 and exponent -2 + 3 = 1. Both ".5" and "5." are accepted, but at least one
// digit is required and nothing may follow the number except blanks.
Result<Decimal> Decimal::parse(std::string_view text) noexcept {
    text = trim(text);
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';

    constexpr int small_digits = 19;
    std::uint64_t small = 0;
    u128 coefficient = 0;
    int kept = 0;
    int first_dropped = -1;
    std::int64_t exponent = 0;
    bool seen_digit = false;
    bool seen_point = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.') {
            if (seen_point) return {Decimal(), Error::syntax};
            seen_point = true;
            continue;
        }
        if (!is_digit(c)) break;
        seen_digit = true;
        const int digit = c - '0';
        // Leading zeros do not use up the 38 digits, yet those after the point still move the
        // exponent: "0.05" gives coefficient 5, exponent -2.
        if (kept == 0 && digit == 0) {
            if (seen_point) --exponent;
        } else if (kept < max_digits) {
            // The first 19 digits fit 64 bits, where multiplying is cheaper.
            if (kept < small_digits) {
                small = small * 10 + static_cast<unsigned>(digit);
            } else {
                // The 20th digit moves the value to 128 bits. Shorter numbers are copied over
                // after the loop.
                if (kept == small_digits) coefficient = small;
                coefficient = coefficient * 10 + static_cast<unsigned>(digit);
            }
            ++kept;
            if (seen_point) --exponent;
        } else {
            // Only the first digit beyond the 38 kept decides the rounding. A dropped digit before
            // the point still counts as a power of ten; one after it changes nothing.
            if (first_dropped < 0) first_dropped = digit;
            if (!seen_point) ++exponent;
        }
    }
    if (!seen_digit) return {Decimal(), Error::syntax};

    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        bool exponent_negative = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) exponent_negative = text[at++] == '-';
        if (at >= text.size() || !is_digit(text[at])) return {Decimal(), Error::syntax};
        std::int64_t written = 0;
        for (; at < text.size() && is_digit(text[at]); ++at) {
            // Further digits are consumed but no longer added, so written stays at or below 999999
            // however long the exponent is.
            if (written < exponent_limit) written = written * 10 + (text[at] - '0');
        }
        exponent += exponent_negative ? -written : written;
    }
    if (at != text.size()) return {Decimal(), Error::syntax};
    if (kept <= small_digits) coefficient = small;
    // Rounds half away from zero, as the sign is held apart. Even 38 nines only grow to 10^38,
    // which still fits.
    if (first_dropped >= 5) ++coefficient;
    return DecimalBuilder::finish(negative, coefficient, exponent);
}

Result<Decimal> Decimal::from_double(double number) noexcept {
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 0.1 becomes the decimal 0.1 and not its long binary expansion.
    const auto written = std::to_chars(text, text + sizeof text, number, std::chars_format::scientific);
    if (written.ec != std::errc()) return {Decimal(), Error::invalid_operation};
    const std::string_view shortest(text, static_cast<std::size_t>(written.ptr - text));
    // Finite numbers in scientific form contain no letter but 'e', so an 'n' or 'i' means a NaN or
    // an infinity.
    if (shortest.find_first_of("ni") != std::string_view::npos) return {Decimal(), Error::invalid_operation};
    return parse(shortest);
}

Result<Decimal> Decimal::decode(std::span<const std::uint8_t, encoded_size> bytes) noexcept {
    Encoding positive;
    std::memcpy(positive.data(), bytes.data(), encoded_size);
    const std::uint16_t raw = static_cast<std::uint16_t>((positive[0] << 8) | positive[1]);
    // Zero has one accepted form: this header followed by zero bytes. It must be handled before
    // the sign test, which has no place for it.
    if (raw == encoded_zero_header) {
        for (std::size_t i = 2; i < encoded_size; ++i) {
            if (positive[i] != 0) return {Decimal(), Error::syntax};
        }
        return {Decimal(), Error::none};
    }
    const bool negative = raw < encoded_zero_header;
    if (negative) {
        for (auto& byte : positive) byte = static_cast<std::uint8_t>(~byte);
    }
    const int header = (positive[0] << 8) | positive[1];
    const int scientific = header - encoded_zero_header - 1 + min_scientific_exponent;
    // This also catches the header 0x7FFF: its complement is 0x8000, which lands one below the
    // minimum exponent.
    if (scientific < min_scientific_exponent || scientific > max_scientific_exponent) return {Decimal(), Error::syntax};
    u128 mantissa = 0;
    for (std::size_t i = 2; i < encoded_size; ++i) mantissa = (mantissa << 8) | positive[i];
    // Insisting on exactly 38 digits leaves a value one valid encoding; the same number with a
    // shorter mantissa is refused.
    if (mantissa < wide::power10_128[max_digits - 1] || mantissa >= wide::power10_128[max_digits]) {
        return {Decimal(), Error::syntax};
    }
    // The mantissa has 37 digits behind its leading one, so the number 1 arrives as 10^37 with
    // exponent 0 - 37.
    return DecimalBuilder::finish(negative, mantissa, scientific - (max_digits - 1));
}

// Comparing encodings as unsigned bytes gives numeric order: the big-endian header ranks by
// exponent first, then the full-width mantissa decides.
Decimal::Encoding Decimal::encode() const noexcept {
    Encoding bytes{};
    if (is_zero()) {
        bytes[0] = encoded_zero_header >> 8;
        return bytes;
    }
    const auto header =
        static_cast<std::uint16_t>(encoded_zero_header + 1 + scientific_exponent() - min_scientific_exponent);
    bytes[0] = static_cast<std::uint8_t>(header >> 8);
    bytes[1] = static_cast<std::uint8_t>(header);
    u128 mantissa = normalized_mantissa(*this, digits());
    for (std::size_t i = encoded_size; i-- > 2;) {
        bytes[i] = static_cast<std::uint8_t>(mantissa);
        mantissa >>= 8;
    }
    if (negative_) {
        // Complementing the bytes reverses their order, so the negative number with the larger
        // magnitude sorts first, and clears the top bit to mark the sign.
        for (auto& byte : bytes) byte = static_cast<std::uint8_t>(~byte);
    }
    return bytes;
}

// The power of ten of the leading digit: 1250 held as 125 with exponent 1 gives 1 + 3 - 1 = 3.
int Decimal::scientific_exponent() const noexcept {
    return is_zero() ? 0 : exponent_ + digits() - 1;
}

Decimal Decimal::operator-() const noexcept {
    Decimal negated = *this;
    // Zero keeps its sign clear; otherwise to_text would print "-0".
    if (!is_zero()) negated.negative_ = !negative_;
    return negated;
}

Decimal Decimal::abs() const noexcept {
    Decimal magnitude = *this;
    magnitude.negative_ = false;
    return magnitude;
}

std::strong_ordering operator<=>(const Decimal& left, const Decimal& right) noexcept {
    if (left.sign() != right.sign()) return left.sign() <=> right.sign();
    if (left.is_zero()) return std::strong_ordering::equal;
    std::strong_ordering magnitude = left.scientific_exponent() <=> right.scientific_exponent();
    if (magnitude == std::strong_ordering::equal) {
        // With equal leading powers, scaling both to 38 digits makes the coefficients comparable
        // whatever their trailing zeros.
        magnitude = normalized_mantissa(left, left.digits()) <=> normalized_mantissa(right, right.digits());
    }
    // Putting 0 on the left swaps less and greater: of two negative numbers, the one with the
    // larger magnitude is the smaller.
    if (left.negative_) return 0 <=> magnitude;
    return magnitude;
}

// Rounds half away from zero; a negative scale rounds left of the point. For 2.345 at scale 2,
// drop is -2 + 3 = 1, the dropped digit is 5, and 234 becomes 235.
Result<Decimal> Decimal::round(int scale) const noexcept {
    const std::int64_t drop = -static_cast<std::int64_t>(scale) - exponent_;
    if (drop <= 0) return {*this, Error::none};
    const int count = digits();
    // When drop equals count the work must go on: 0.7 at scale 0 loses its single digit but rounds
    // up to 1. With one more place, as in 0.07, the first dropped digit is 0.
    if (drop > count) return {Decimal(), Error::none};
    wide::U256 coefficient(DecimalBuilder::coefficient(*this));
    wide::scale_down(coefficient, static_cast<int>(drop - 1));
    const std::uint64_t first_dropped = wide::divide_small(coefficient, 10);
    if (first_dropped >= 5) coefficient = wide::add(coefficient, wide::U256(1));
    return DecimalBuilder::finish(negative_, coefficient, -static_cast<std::int64_t>(scale));
}

Decimal Decimal::truncate(int scale) const noexcept {
    const std::int64_t drop = -static_cast<std::int64_t>(scale) - exponent_;
    if (drop <= 0) return *this;
    // Unlike in round, drop equal to the digit count already means zero, since no dropped digit
    // can carry upward.
    if (drop >= digits()) return Decimal();
    wide::U256 coefficient(DecimalBuilder::coefficient(*this));
    wide::scale_down(coefficient, static_cast<int>(drop));
    return DecimalBuilder::finish(negative_, coefficient, -static_cast<std::int64_t>(scale)).value;
}

Result<std::int64_t> Decimal::to_int64() const noexcept {
    const auto rounded = round(0);
    if (!rounded) return {0, rounded.error};
    const Decimal& whole = rounded.value;
    if (whole.is_zero()) return {0, Error::none};
    // An exponent of 19 means 20 digits, more than int64 can hold. Leaving here also keeps the
    // product below under 10^19.
    if (whole.scientific_exponent() > 18) return {0, Error::overflow};
    const u128 magnitude = DecimalBuilder::coefficient(whole) * wide::power10_128[whole.exponent_];
    const u128 limit = static_cast<u128>(INT64_MAX) + (whole.negative_ ? 1 : 0);
    if (magnitude > limit) return {0, Error::overflow};
    // Negating as unsigned wraps instead of overflowing, so a magnitude of 2^63 correctly becomes
    // INT64_MIN.
    if (whole.negative_) return {static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(magnitude)), Error::none};
    return {static_cast<std::int64_t>(magnitude), Error::none};
}

double Decimal::to_double() const noexcept {
    char text[max_text_length];
    const std::size_t length = to_scientific_text(text);
    double number = 0;
    // from_chars picks the nearest double in one rounding, where scaling by powers of ten could
    // round several times.
    std::from_chars(text, text + length, number);  // the whole range lies inside the double range
    return number;
}

// Writes plain notation without a terminator and returns the length, or 0 with nothing written
// when out is too small. Three layouts: 12 with exponent 2 is "1200", 5 with -3 is "0.005", 1234
// with -2 is "12.34".
std::size_t Decimal::to_text(std::span<char> out) const noexcept {
    char digits_text[wide::max_u128_digits];
    const int count = write_coefficient_digits(*this, digits_text);
    const int sign_length = negative_ ? 1 : 0;
    // Must match the branches below exactly, as they write without further checks. In the middle
    // case the 2 stands for "0.", followed by -exponent_ digits.
    const int needed = exponent_ >= 0        ? sign_length + count + (is_zero() ? 0 : exponent_)
                       : -exponent_ >= count ? sign_length + 2 - exponent_
                                             : sign_length + count + 1;
    if (out.size() < static_cast<std::size_t>(needed)) return 0;
    char* at = out.data();
    if (negative_) *at++ = '-';
    if (exponent_ >= 0) {
        std::memcpy(at, digits_text, static_cast<std::size_t>(count));
        at += count;
        if (!is_zero()) {
            std::memset(at, '0', static_cast<std::size_t>(exponent_));
            at += exponent_;
        }
    } else if (-exponent_ >= count) {
        *at++ = '0';
        *at++ = '.';
        // For 5 with exponent -3 this is 3 - 1 = 2 zeros between the point and the 5.
        const int zeros = -exponent_ - count;
        std::memset(at, '0', static_cast<std::size_t>(zeros));
        at += zeros;
        std::memcpy(at, digits_text, static_cast<std::size_t>(count));
        at += count;
    } else {
        const int whole = count + exponent_;
        std::memcpy(at, digits_text, static_cast<std::size_t>(whole));
        at += whole;
        *at++ = '.';
        std::memcpy(at, digits_text + whole, static_cast<std::size_t>(count - whole));
        at += count - whole;
    }
    return static_cast<std::size_t>(at - out.data());
}

std::string Decimal::to_string() const {
    char text[max_text_length];
    return std::string(text, to_text(text));
}

// Writes one digit before the point and a signed exponent of at least two digits: 1250 is
// "1.25E+03". As in to_text, 0 means out was too small.
std::size_t Decimal::to_scientific_text(std::span<char> out) const noexcept {
    char digits_text[wide::max_u128_digits];
    const int count = write_coefficient_digits(*this, digits_text);
    const int exponent_digits = (scientific_exponent() >= 100 || scientific_exponent() <= -100) ? 3 : 2;
    // A single digit gets no point, hence 1 rather than count + 1. The 2 covers 'E' and the
    // exponent's sign.
    const int needed = (negative_ ? 1 : 0) + (count > 1 ? count + 1 : 1) + 2 + exponent_digits;
    if (out.size() < static_cast<std::size_t>(needed)) return 0;
    char* at = out.data();
    if (negative_) *at++ = '-';
    *at++ = digits_text[0];
    if (count > 1) {
        *at++ = '.';
        std::memcpy(at, digits_text + 1, static_cast<std::size_t>(count - 1));
        at += count - 1;
    }
    int exponent = scientific_exponent();
    *at++ = 'E';
    *at++ = exponent < 0 ? '-' : '+';
    if (exponent < 0) exponent = -exponent;
    if (exponent >= 100) *at++ = static_cast<char>('0' + exponent / 100);
    *at++ = static_cast<char>('0' + exponent / 10 % 10);
    *at++ = static_cast<char>('0' + exponent % 10);
    return static_cast<std::size_t>(at - out.data());
}

std::string Decimal::to_scientific_string() const {
    char text[max_text_length];
    return std::string(text, to_scientific_text(text));
}

}  // namespace value
