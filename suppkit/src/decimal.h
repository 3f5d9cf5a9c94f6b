// Decimal text of small numbers for message parameters (std::to_chars would export a table of libstdc++'s).
#pragma once

#include <cstdint>

namespace suppkit {

/// Writes `value` in decimal at `at` (room for 10 digits) and returns the end.
inline char* write_decimal(char* at, std::uint32_t value) {
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    while (count) *at++ = digits[--count];
    return at;
}

}  // namespace suppkit
