#pragma once
// Measuring and cutting UTF-8 text in display columns: combining marks take none, East Asian wide and
// full-width characters take two, everything else one. Bytes that are not valid UTF-8 count one each.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace querline::report {

/// Display columns of one character starting at text[at]; `length` receives its byte count.
int char_width(std::string_view text, size_t at, size_t& length);

/// Display columns of the whole text.
int display_width(std::string_view text);

/// Bytes of the longest prefix that fits in `columns` display columns, not splitting a character;
/// `used` receives the columns that prefix takes.
size_t prefix_fitting(std::string_view text, int columns, int& used);

/// True when the first `count` bytes are all printable ASCII ("!" to "~" and the blank): one byte, one column,
/// and no line end among them.
bool printable_ascii(const char* text, size_t count);

/// The high bit of every byte of an eight-byte word that is not printable ASCII (under the blank or over "~"), so
/// nonzero exactly when the word holds such a byte.
inline uint64_t unprintable_bytes(uint64_t word) {
    constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    const uint64_t below_blank = (word - ones * 0x20) & ~word;  // a byte under the blank borrows
    const uint64_t above_tilde = (word + ones) | word;          // a byte over "~" reaches 0x80
    return (below_blank | above_tilde) & highs;
}

/// Bytes of the first `count` characters (fewer when the text is shorter).
size_t prefix_characters(std::string_view text, size_t count);

inline bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace querline::report
