// Exact decimal numbers of up to 38 significant digits, the number type of query results,
// substitution variables and report computes. Every operation works on the stack: nothing allocates
// but the functions that return a std::string.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace value {

/// Why an operation gave no value.
enum class Error : std::uint8_t {
    none,
    syntax,    ///< the text is not a number (or not a valid mask, date or model)
    overflow,  ///< the magnitude is 10^126 or more, or does not fit the integer type
    division_by_zero,
    invalid_operation  ///< square root of a negative number; NaN or infinity given
};

/// A value or the reason there is none. Converts to true when it holds a value.
template <typename T>
struct Result {
    T value{};
    Error error = Error::none;
    explicit operator bool() const noexcept { return error == Error::none; }
};

/// A decimal number: sign × coefficient × 10^exponent, the coefficient below 10^38.
/// Kept canonical (no trailing zeros in the coefficient, zero is +0), so 1.0 and 1.00 are the
/// same value in every respect. Magnitudes run from 10^-130 to just below 10^126; results
/// smaller than 10^-130 become zero, larger ones are Error::overflow. Results are rounded to
/// 38 significant digits, halves away from zero.
class Decimal {
  public:
    static constexpr int max_digits = 38;
    static constexpr int max_scientific_exponent = 125;   ///< largest exponent of d.ddd×10^e
    static constexpr int min_scientific_exponent = -130;  ///< smallest exponent of d.ddd×10^e
    static constexpr std::size_t encoded_size = 18;
    /// Longest text to_text or to_scientific_text can write (sign, point, zeros, digits).
    static constexpr std::size_t max_text_length = 172;

    using Encoding = std::array<std::uint8_t, encoded_size>;

    constexpr Decimal() noexcept = default;  ///< zero

    /// The exact value of an integer.
    static Decimal from_int64(std::int64_t number) noexcept;
    /// Reads "42", "  -.5 ", "1.5E3", "+7e-2": blanks around, a sign, digits with at most one
    /// point and at least one digit, an optional exponent. More than 38 digits are rounded.
    static Result<Decimal> parse(std::string_view text) noexcept;
    /// The decimal whose text is the shortest that reads back as the same double (0.1 gives 0.1);
    /// Error::overflow from 1e126 up, Error::invalid_operation for NaN and infinities.
    static Result<Decimal> from_double(double number) noexcept;
    /// Reads the canonical encoding; Error::syntax for bytes that no Decimal encodes to.
    static Result<Decimal> decode(std::span<const std::uint8_t, encoded_size> bytes) noexcept;

    /// The nearest integer, halves away from zero; Error::overflow outside the int64 range.
    Result<std::int64_t> to_int64() const noexcept;
    /// The nearest double.
    double to_double() const noexcept;
    /// Plain text without exponent or trailing zeros: "0.3", "-12", "1000000". Returns the
    /// length, or 0 (writing nothing) when out is too small; max_text_length always suffices.
    std::size_t to_text(std::span<char> out) const noexcept;
    std::string to_string() const;
    /// Scientific text with all significant digits: "1.5E+03", "-3E-07", "0E+00". Returns the
    /// length, or 0 when out is too small.
    std::size_t to_scientific_text(std::span<char> out) const noexcept;
    std::string to_scientific_string() const;
    /// Fixed-size bytes: equal numbers give equal bytes, and the bytes compare (memcmp) in the
    /// order of the numbers.
    Encoding encode() const noexcept;

    bool is_zero() const noexcept { return low_ == 0 && high_ == 0; }
    bool is_negative() const noexcept { return negative_; }
    bool is_integer() const noexcept { return exponent_ >= 0; }
    /// -1, 0 or 1.
    int sign() const noexcept { return is_zero() ? 0 : (negative_ ? -1 : 1); }
    /// Count of significant digits (1 for zero).
    int digits() const noexcept { return digits_; }
    /// The exponent of the leading digit: 2 for 123.4, -1 for 0.5, 0 for zero.
    int scientific_exponent() const noexcept;

    Decimal operator-() const noexcept;
    Decimal abs() const noexcept;
    /// Rounds to `scale` digits after the point (negative: to tens, hundreds, ...), halves away
    /// from zero. Overflow only when rounding up reaches 10^126.
    Result<Decimal> round(int scale) const noexcept;
    /// Drops the digits after `scale` places, toward zero.
    Decimal truncate(int scale) const noexcept;

    friend bool operator==(const Decimal&, const Decimal&) noexcept = default;
    friend std::strong_ordering operator<=>(const Decimal& left, const Decimal& right) noexcept;

    // The coefficient's two halves and the exponent, for the formatting code of this library.
    std::uint64_t coefficient_low() const noexcept { return low_; }
    std::uint64_t coefficient_high() const noexcept { return high_; }
    int exponent() const noexcept { return exponent_; }

  private:
    friend struct DecimalBuilder;  // the library's arithmetic, behind the public functions

    std::uint64_t low_ = 0;
    std::uint64_t high_ = 0;
    std::int32_t exponent_ = 0;
    bool negative_ = false;
    std::uint8_t digits_ = 1;  // of the coefficient, kept because formatting asks for it often
};

Result<Decimal> add(const Decimal& left, const Decimal& right) noexcept;
Result<Decimal> subtract(const Decimal& left, const Decimal& right) noexcept;
Result<Decimal> multiply(const Decimal& left, const Decimal& right) noexcept;
/// Rounded to 38 significant digits; Error::division_by_zero for a zero divisor.
Result<Decimal> divide(const Decimal& dividend, const Decimal& divisor) noexcept;
/// Rounded to 38 significant digits; Error::invalid_operation below zero.
Result<Decimal> square_root(const Decimal& number) noexcept;

}  // namespace value
