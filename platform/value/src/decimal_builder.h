// Turns an exact or truncated intermediate result into a canonical Decimal.
#pragma once

#include "wide_integer.h"

#include <platform/value/decimal.h>

#include <cstdint>

namespace value {

struct DecimalBuilder {
    using u128 = wide::u128;

    static u128 coefficient(const Decimal& number) { return (static_cast<u128>(number.high_) << 64) | number.low_; }

    /// sign × coefficient × 10^exponent, rounded to 38 digits (halves away from zero: only the
    /// first dropped digit matters, so truncated intermediates round correctly too).
    static Result<Decimal> finish(bool negative, wide::U256 coefficient, std::int64_t exponent) noexcept {
        const int digits = wide::digit_count(coefficient);
        if (digits > Decimal::max_digits) {
            const int drop = digits - Decimal::max_digits;
            wide::scale_down(coefficient, drop - 1);
            const std::uint64_t first_dropped = wide::divide_small(coefficient, 10);
            if (first_dropped >= 5) coefficient = wide::add(coefficient, wide::U256(1));
            exponent += drop;
        }
        return finish(negative, coefficient.low_128(), exponent);
    }

    /// For a coefficient already below 10^38, or exactly 10^38 after rounding up.
    static Result<Decimal> finish(bool negative, u128 coefficient, std::int64_t exponent) noexcept {
        if (coefficient == 0) return {Decimal(), Error::none};
        if (coefficient >> 64 == 0) {
            auto small = static_cast<std::uint64_t>(coefficient);
            while (small % 10 == 0) {
                small /= 10;
                ++exponent;
            }
            coefficient = small;
        } else {
            while (wide::divisible_by_10(coefficient)) {
                coefficient /= 10;
                ++exponent;
            }
        }
        const int digits = wide::digit_count(coefficient);
        const std::int64_t scientific = exponent + digits - 1;
        if (scientific > Decimal::max_scientific_exponent) return {Decimal(), Error::overflow};
        if (scientific < Decimal::min_scientific_exponent) return {Decimal(), Error::none};
        Decimal number;
        number.low_ = static_cast<std::uint64_t>(coefficient);
        number.high_ = static_cast<std::uint64_t>(coefficient >> 64);
        number.exponent_ = static_cast<std::int32_t>(exponent);
        number.negative_ = negative;
        number.digits_ = static_cast<std::uint8_t>(digits);
        return {number, Error::none};
    }
};

}  // namespace value
