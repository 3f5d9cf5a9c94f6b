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

constexpr int bit_length_128(u128 number) {
    const auto high = static_cast<std::uint64_t>(number >> 64);
    if (high != 0) return 128 - __builtin_clzll(high);
    const auto low = static_cast<std::uint64_t>(number);
    return low == 0 ? 0 : 64 - __builtin_clzll(low);
}

/// Digits of a 128-bit number, 1 for zero: an estimate from the bit length (log10 2 is about
/// 1233/4096), corrected by one comparison.
constexpr int digit_count(u128 number) {
    const int estimate = (bit_length_128(number) * 1233) >> 12;  // digits - 1 or digits
    const int count = estimate + (estimate < max_u128_digits && number >= power10_128[estimate] ? 1 : 0);
    return count == 0 ? 1 : count;
}

/// True when the number ends in a zero digit: even and, since 2^64 leaves 1 modulo 5, the sum
/// of its halves divisible by 5. Spares a 128-bit division for most numbers.
constexpr bool divisible_by_10(u128 number) {
    const auto low = static_cast<std::uint64_t>(number);
    const auto high = static_cast<std::uint64_t>(number >> 64);
    return (low & 1) == 0 && (low % 5 + high % 5) % 5 == 0;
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
    int top = 3;
    while (top > 0 && number.limb[top] == 0) --top;  // most values use one or two limbs
    if (top == 0) {
        const std::uint64_t remainder = number.limb[0] % divisor;
        number.limb[0] /= divisor;
        return remainder;
    }
    u128 remainder = 0;
    for (int i = top; i >= 0; --i) {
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

constexpr int bit_length(const U256& number);

constexpr int digit_count(const U256& number) {
    if (number.fits_128()) return digit_count(number.low_128());
    const int estimate = (bit_length(number) * 1233) >> 12;
    return estimate + (estimate < max_u256_digits && number >= power10_256[estimate] ? 1 : 0);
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

constexpr int bit_length(const U256& number) {
    for (int i = 3; i >= 0; --i) {
        if (number.limb[i] != 0) return i * 64 + 64 - __builtin_clzll(number.limb[i]);
    }
    return 0;
}

/// floor(dividend / divisor) for a nonzero divisor: by 64-bit limbs when the divisor has one,
/// else by schoolbook division with two-limb quotient estimates (Knuth's algorithm D).
constexpr U256 divide(U256 dividend, u128 divisor) {
    if (divisor >> 64 == 0) {
        divide_small(dividend, static_cast<std::uint64_t>(divisor));
        return dividend;
    }
    // Normalize so that the divisor's top bit is set; the dividend gains a fifth limb.
    const int shift = __builtin_clzll(static_cast<std::uint64_t>(divisor >> 64));
    const u128 v = divisor << shift;
    const std::uint64_t v1 = static_cast<std::uint64_t>(v >> 64);
    const std::uint64_t v0 = static_cast<std::uint64_t>(v);
    std::uint64_t u[5] = {};
    for (int i = 0; i < 4; ++i) {
        u[i] |= dividend.limb[i] << shift;
        if (shift != 0) u[i + 1] = dividend.limb[i] >> (64 - shift);
    }
    U256 quotient;
    for (int j = 2; j >= 0; --j) {
        const u128 top = (static_cast<u128>(u[j + 2]) << 64) | u[j + 1];
        u128 estimate = top / v1;
        u128 rest = top % v1;
        while (estimate >> 64 != 0 || estimate * v0 > ((rest << 64) | u[j])) {
            --estimate;
            rest += v1;
            if (rest >> 64 != 0) break;
        }
        // u[j..j+2] -= estimate × v
        const auto q = static_cast<std::uint64_t>(estimate);
        const u128 product_low = static_cast<u128>(q) * v0;
        const u128 product_high = static_cast<u128>(q) * v1 + (product_low >> 64);
        const std::uint64_t parts[3] = {static_cast<std::uint64_t>(product_low),
                                        static_cast<std::uint64_t>(product_high),
                                        static_cast<std::uint64_t>(product_high >> 64)};
        std::uint64_t borrow = 0;
        for (int i = 0; i < 3; ++i) {
            const u128 difference = static_cast<u128>(u[j + i]) - parts[i] - borrow;
            u[j + i] = static_cast<std::uint64_t>(difference);
            borrow = (difference >> 64) != 0 ? 1 : 0;
        }
        std::uint64_t digit = q;
        if (borrow != 0) {
            // The estimate was one too large: add the divisor back.
            --digit;
            u128 carry = 0;
            const std::uint64_t divisor_limbs[3] = {v0, v1, 0};
            for (int i = 0; i < 3; ++i) {
                carry += static_cast<u128>(u[j + i]) + divisor_limbs[i];
                u[j + i] = static_cast<std::uint64_t>(carry);
                carry >>= 64;
            }
        }
        quotient.limb[j] = digit;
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
