// Unsigned integers of 128 and 256 bits for the decimal arithmetic: exact products of two
// 38-digit coefficients and quotients carried to 40 digits fit in 256 bits (10^77 < 2^256).
#pragma once

#include <array>
#include <cstdint>

namespace value::wide {

using u128 = unsigned __int128;

inline constexpr int max_u128_digits = 39;  // 2^128 - 1 has 39 digits

constexpr std::array<u128, max_u128_digits> make_powers_128() {
    std::array<u128, max_u128_digits> powers{};
    u128 power = 1;
    for (auto& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}
inline constexpr std::array<u128, max_u128_digits> power10_128 = make_powers_128();

/// Digits of a 128-bit number, 1 for zero.
constexpr int digit_count(u128 number) {
    int count = 1;
    while (count < max_u128_digits && number >= power10_128[count]) ++count;
    return count;
}

/// Four 64-bit limbs, least significant first.
struct U256 {
    std::uint64_t limb[4] = {0, 0, 0, 0};

    constexpr U256() = default;
    constexpr explicit U256(u128 number)
        : limb{static_cast<std::uint64_t>(number), static_cast<std::uint64_t>(number >> 64), 0, 0} {}

    constexpr bool is_zero() const { return (limb[0] | limb[1] | limb[2] | limb[3]) == 0; }
    constexpr bool fits_128() const { return (limb[2] | limb[3]) == 0; }
    constexpr u128 low_128() const { return (static_cast<u128>(limb[1]) << 64) | limb[0]; }

    friend constexpr bool operator==(const U256&, const U256&) = default;
    friend constexpr int compare(const U256& left, const U256& right) {
        for (int i = 3; i >= 0; --i) {
            if (left.limb[i] != right.limb[i]) return left.limb[i] < right.limb[i] ? -1 : 1;
        }
        return 0;
    }
    friend constexpr bool operator<(const U256& left, const U256& right) { return compare(left, right) < 0; }
    friend constexpr bool operator>=(const U256& left, const U256& right) { return compare(left, right) >= 0; }
};

constexpr U256 add(const U256& left, const U256& right) {
    U256 sum;
    u128 carry = 0;
    for (int i = 0; i < 4; ++i) {
        carry += static_cast<u128>(left.limb[i]) + right.limb[i];
        sum.limb[i] = static_cast<std::uint64_t>(carry);
        carry >>= 64;
    }
    return sum;
}

/// left - right; left must not be smaller.
constexpr U256 subtract(const U256& left, const U256& right) {
    U256 difference;
    std::uint64_t borrow = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint64_t a = left.limb[i];
        const std::uint64_t b = right.limb[i];
        const std::uint64_t d = a - b - borrow;
        borrow = (a < b || (a == b && borrow)) ? 1 : 0;
        difference.limb[i] = d;
    }
    return difference;
}

/// number × factor; the caller keeps the product below 2^256.
constexpr U256 multiply_small(const U256& number, std::uint64_t factor) {
    U256 product;
    u128 carry = 0;
    for (int i = 0; i < 4; ++i) {
        carry += static_cast<u128>(number.limb[i]) * factor;
        product.limb[i] = static_cast<std::uint64_t>(carry);
        carry >>= 64;
    }
    return product;
}

constexpr U256 multiply(u128 left, u128 right) {
    const std::uint64_t a[2] = {static_cast<std::uint64_t>(left), static_cast<std::uint64_t>(left >> 64)};
    const std::uint64_t b[2] = {static_cast<std::uint64_t>(right), static_cast<std::uint64_t>(right >> 64)};
    U256 product;
    for (int i = 0; i < 2; ++i) {
        u128 carry = 0;
        for (int j = 0; j < 2; ++j) {
            carry += static_cast<u128>(a[i]) * b[j] + product.limb[i + j];
            product.limb[i + j] = static_cast<std::uint64_t>(carry);
            carry >>= 64;
        }
        product.limb[i + 2] = static_cast<std::uint64_t>(carry);
    }
    return product;
}

/// Divides in place by a 64-bit divisor and returns the remainder.
constexpr std::uint64_t divide_small(U256& number, std::uint64_t divisor) {
    u128 remainder = 0;
    for (int i = 3; i >= 0; --i) {
        const u128 part = (remainder << 64) | number.limb[i];
        number.limb[i] = static_cast<std::uint64_t>(part / divisor);
        remainder = part % divisor;
    }
    return static_cast<std::uint64_t>(remainder);
}

inline constexpr int max_u256_digits = 78;  // 2^256 - 1 has 78 digits

constexpr std::array<U256, max_u256_digits> make_powers_256() {
    std::array<U256, max_u256_digits> powers{};
    U256 power(1);
    for (auto& entry : powers) {
        entry = power;
        power = multiply_small(power, 10);
    }
    return powers;
}
inline constexpr std::array<U256, max_u256_digits> power10_256 = make_powers_256();

constexpr int digit_count(const U256& number) {
    if (number.fits_128()) return digit_count(number.low_128());
    int count = max_u128_digits;
    while (count < max_u256_digits && number >= power10_256[count]) ++count;
    return count;
}

/// number × 10^exponent; the caller keeps the product below 2^256.
constexpr U256 scale_up(U256 number, int exponent) {
    constexpr int chunk = 19;
    constexpr std::uint64_t chunk_power = 10000000000000000000ull;
    for (; exponent >= chunk; exponent -= chunk) number = multiply_small(number, chunk_power);
    if (exponent > 0) number = multiply_small(number, static_cast<std::uint64_t>(power10_128[exponent]));
    return number;
}

/// Divides in place by 10^exponent; returns true when a nonzero remainder was dropped.
constexpr bool scale_down(U256& number, int exponent) {
    constexpr int chunk = 19;
    constexpr std::uint64_t chunk_power = 10000000000000000000ull;
    bool dropped = false;
    for (; exponent >= chunk; exponent -= chunk) dropped |= divide_small(number, chunk_power) != 0;
    if (exponent > 0) dropped |= divide_small(number, static_cast<std::uint64_t>(power10_128[exponent])) != 0;
    return dropped;
}

constexpr U256 shift_left_one(const U256& number) {
    U256 shifted;
    for (int i = 3; i > 0; --i) shifted.limb[i] = (number.limb[i] << 1) | (number.limb[i - 1] >> 63);
    shifted.limb[0] = number.limb[0] << 1;
    return shifted;
}

constexpr int bit_length(const U256& number) {
    for (int i = 3; i >= 0; --i) {
        if (number.limb[i] != 0) return i * 64 + 64 - __builtin_clzll(number.limb[i]);
    }
    return 0;
}

constexpr bool test_bit(const U256& number, int bit) { return (number.limb[bit / 64] >> (bit % 64)) & 1; }

/// floor(dividend / divisor) for a nonzero divisor, by shifting and subtracting.
constexpr U256 divide(const U256& dividend, const U256& divisor) {
    U256 quotient;
    U256 remainder;
    for (int bit = bit_length(dividend) - 1; bit >= 0; --bit) {
        remainder = shift_left_one(remainder);
        if (test_bit(dividend, bit)) remainder.limb[0] |= 1;
        if (remainder >= divisor) {
            remainder = subtract(remainder, divisor);
            quotient.limb[bit / 64] |= std::uint64_t{1} << (bit % 64);
        }
    }
    return quotient;
}

constexpr U256 shift_right(const U256& number, int bits) {
    U256 shifted;
    const int limbs = bits / 64;
    const int rest = bits % 64;
    for (int i = 0; i + limbs < 4; ++i) {
        std::uint64_t part = number.limb[i + limbs] >> rest;
        if (rest != 0 && i + limbs + 1 < 4) part |= number.limb[i + limbs + 1] << (64 - rest);
        shifted.limb[i] = part;
    }
    return shifted;
}

/// floor(sqrt(number)), digit by digit in base 2.
constexpr U256 square_root(U256 number) {
    U256 root;
    int shift = bit_length(number) - 1;
    if (shift > 0) shift -= shift % 2;
    for (; shift >= 0; shift -= 2) {
        U256 bit;
        bit.limb[shift / 64] = std::uint64_t{1} << (shift % 64);
        const U256 trial = add(root, bit);
        root = shift_right(root, 1);
        if (number >= trial) {
            number = subtract(number, trial);
            root = add(root, bit);
        }
    }
    return root;
}

}  // namespace value::wide
