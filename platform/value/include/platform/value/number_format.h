// Numbers as a report shows them: written within a column width at the default settings, or
// through a number mask such as "999,990.99", "$9,999PR" or "9.99EEEE". Both write exactly the
// width's characters into a caller's buffer and allocate nothing, since a report calls them for
// every value of every row.
#pragma once

#include <platform/value/decimal.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace value {

/// Writes the number right-aligned in exactly `width` characters:
/// fixed notation rounded to the places that fit, without a leading zero before the point
/// (".5"); scientific notation ("1.2346E+10") when the integer part does not fit or fixed
/// notation would keep fewer digits; `width` '#' characters when even that cannot fit.
/// A width below 1, or an out smaller than the width, writes nothing. Returns the count written.
std::size_t write_in_width(const Decimal& number, int width, std::span<char> out) noexcept;
std::string write_in_width(const Decimal& number, int width);

/// A parsed number mask. Elements (letters in either case):
///   9  a digit; leading zeros show as blanks          0  a digit; zeros shown from here on
///   ,  a group separator inside the integer digits    .  the decimal point (at most one)
///   $  a dollar sign before the first digit            B  blanks for a zero integer part
///   S  leading or trailing "+" / "-"                   MI trailing "-" (blank when positive)
///   PR negative values in angle brackets "<5>"         V  multiplies by 10^(digits after it)
///   EEEE scientific notation "E+nn"
/// Without S, MI or PR one leading position holds a "-". A value that does not fit shows
/// width() '#' characters.
class NumberMask {
  public:
    static constexpr std::size_t max_length = 100;  ///< longest mask text accepted

    /// The mask, or std::nullopt when the text is not a valid mask.
    static std::optional<NumberMask> parse(std::string_view text) noexcept;
    /// True when the text is a valid mask.
    static bool is_valid(std::string_view text) noexcept { return parse(text).has_value(); }

    /// The characters every formatted value takes.
    int width() const noexcept { return width_; }
    /// Writes exactly width() characters into out; nothing when out is smaller. Returns the count.
    std::size_t format(const Decimal& number, std::span<char> out) const noexcept;
    std::string format(const Decimal& number) const;

  private:
    enum class Sign : std::uint8_t { leading_minus, leading_s, trailing_s, trailing_mi, brackets };

    NumberMask() = default;
    std::size_t format_fixed(const Decimal& number, char* out) const noexcept;
    std::size_t format_scientific(const Decimal& number, char* out) const noexcept;
    std::size_t fill_overflow(char* out) const noexcept;
    void sign_marks(bool negative, char& leading, char& trailing) const noexcept;

    // Integer digit positions, most significant first; group_after bit i set when a ","
    // follows integer position i.
    std::uint64_t group_after_ = 0;
    std::int16_t integer_digits_ = 0;
    std::int16_t fraction_digits_ = 0;  // after "." or after V
    std::int16_t first_zero_ = -1;      // integer position of the first "0", -1 for none
    std::int16_t width_ = 0;
    bool has_point_ = false;
    bool has_dollar_ = false;
    bool blank_zero_ = false;  // B
    bool scale_ = false;       // V
    bool scientific_ = false;  // EEEE
    Sign sign_ = Sign::leading_minus;
};

}  // namespace value
