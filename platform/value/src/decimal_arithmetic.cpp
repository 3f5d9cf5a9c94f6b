// Decimal arithmetic: exact intermediates in 256 bits, one rounding to 38 digits at the end.
#include "decimal_builder.h"
#include "wide_integer.h"

#include <platform/value/decimal.h>

namespace value {
namespace {

using wide::u128;
using wide::U256;

// When the smaller operand lies at least this many places below the larger one's 38-digit coefficient,
// it is less than a hundredth of the last kept digit and cannot change the rounded sum.
constexpr int negligible_shift = 40;

u128 coefficient(const Decimal& number) {
    return DecimalBuilder::coefficient(number);
}

Result<Decimal> add_signed(const Decimal& left, bool left_negative, const Decimal& right, bool right_negative) {
    if (right.is_zero()) return {left_negative == left.is_negative() ? left : -left, Error::none};
    if (left.is_zero()) return {right_negative == right.is_negative() ? right : -right, Error::none};

    // Let `big` have the larger exponent and widen its coefficient to 38 digits.
    const bool left_big = left.exponent() >= right.exponent();
    const Decimal& big = left_big ? left : right;
    const Decimal& small = left_big ? right : left;
    const bool big_negative = left_big ? left_negative : right_negative;
    const bool small_negative = left_big ? right_negative : left_negative;

    const int widen = Decimal::max_digits - big.digits();
    U256 big_coefficient(coefficient(big) * wide::power10_128[widen]);
    std::int64_t big_exponent = static_cast<std::int64_t>(big.exponent()) - widen;
    if (big_exponent < small.exponent()) {
        // Widening went past the small operand's exponent: scale back to it exactly.
        big_coefficient = U256(coefficient(big) * wide::power10_128[big.exponent() - small.exponent()]);
        big_exponent = small.exponent();
    }
    const std::int64_t shift = big_exponent - small.exponent();
    if (shift >= negligible_shift) return DecimalBuilder::finish(big_negative, big_coefficient, big_exponent);

    big_coefficient = wide::scale_up(big_coefficient, static_cast<int>(shift));
    const U256 small_coefficient(coefficient(small));
    if (big_negative == small_negative) {
        return DecimalBuilder::finish(big_negative, wide::add(big_coefficient, small_coefficient), small.exponent());
    }
    if (big_coefficient >= small_coefficient) {
        return DecimalBuilder::finish(big_negative, wide::subtract(big_coefficient, small_coefficient),
                                      small.exponent());
    }
    return DecimalBuilder::finish(small_negative, wide::subtract(small_coefficient, big_coefficient), small.exponent());
}

}  // namespace

Result<Decimal> add(const Decimal& left, const Decimal& right) noexcept {
    return add_signed(left, left.is_negative(), right, right.is_negative());
}

Result<Decimal> subtract(const Decimal& left, const Decimal& right) noexcept {
    return add_signed(left, left.is_negative(), right, !right.is_negative());
}

Result<Decimal> multiply(const Decimal& left, const Decimal& right) noexcept {
    if (left.is_zero() || right.is_zero()) return {Decimal(), Error::none};
    return DecimalBuilder::finish(left.is_negative() != right.is_negative(),
                                  wide::multiply(coefficient(left), coefficient(right)),
                                  static_cast<std::int64_t>(left.exponent()) + right.exponent());
}

Result<Decimal> divide(const Decimal& dividend, const Decimal& divisor) noexcept {
    if (divisor.is_zero()) return {Decimal(), Error::division_by_zero};
    if (dividend.is_zero()) return {Decimal(), Error::none};
    // Scale the dividend so that the quotient has at least 39 digits: the 39th decides the rounding.
    const int scale = Decimal::max_digits + 1 + divisor.digits() - dividend.digits();
    const U256 numerator = wide::scale_up(U256(coefficient(dividend)), scale);
    const U256 quotient = wide::divide(numerator, coefficient(divisor));
    return DecimalBuilder::finish(dividend.is_negative() != divisor.is_negative(), quotient,
                                  static_cast<std::int64_t>(dividend.exponent()) - divisor.exponent() - scale);
}

Result<Decimal> square_root(const Decimal& number) noexcept {
    if (number.is_negative()) return {Decimal(), Error::invalid_operation};
    if (number.is_zero()) return {Decimal(), Error::none};
    // Widen the coefficient to 75 or 76 digits with an even exponent, so that the root has
    // exactly 38 digits; then round up when the true root lies at or past root + 1/2, that is
    // when widened >= root^2 + root + 1/4.
    int scale = 76 - number.digits();
    if ((number.exponent() - scale) % 2 != 0) --scale;
    const U256 widened = wide::scale_up(U256(coefficient(number)), scale);
    const U256 root = wide::square_root(widened);
    const u128 root_value = root.low_128();
    const U256 remainder = wide::subtract(widened, wide::multiply(root_value, root_value));
    const u128 rounded = remainder.fits_128() && remainder.low_128() <= root_value ? root_value : root_value + 1;
    return DecimalBuilder::finish(false, rounded, (static_cast<std::int64_t>(number.exponent()) - scale) / 2);
}

}  // namespace value
