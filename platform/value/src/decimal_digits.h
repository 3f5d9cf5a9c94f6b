// The digits of a Decimal's coefficient, for the text and formatting code.
#pragma once

#include "wide_integer.h"

#include <platform/value/decimal.h>

namespace value {

inline constexpr int max_coefficient_digits = wide::max_u128_digits;

/// Writes the coefficient's digits ("0" for zero), most significant first; returns the count.
int write_coefficient_digits(const Decimal& number, char* out) noexcept;

/// The digit of `number` at 10^power (0 outside its digits), from its written coefficient.
inline int digit_at(const char* digits, int count, int exponent, int power) noexcept {
    const int index = count - 1 - (power - exponent);
    return index >= 0 && index < count ? digits[index] - '0' : 0;
}

}  // namespace value
