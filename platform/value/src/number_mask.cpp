// Number masks: parsing once, then formatting every value of a column through the parsed form.
#include "decimal_builder.h"
#include "decimal_digits.h"

#include <platform/value/number_format.h>

#include <cstring>

namespace value {
namespace {

// Turns a mask text into counts, flags and a bit set, then lays out decimals with them in a fixed
// number of characters. Parsing settles the output width, so both formatters and the overflow fill
// return that same width. A value is rounded as a magnitude, its digits go into a body with blanks
// for unused positions, and last the sign and dollar are set against the first visible character.
// Formatting changes nothing in the mask, so one parsed mask serves many values.
constexpr char overflow_mark = '#';
constexpr int max_integer_positions = 63;  // one bit each in the group mask
constexpr int exponent_width = 4;          // "E+nn"

// Folds ASCII letters without consulting the locale; other characters pass through unchanged.
char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// `word` must be in upper case, since only the text is folded. `at` must not exceed text.size(),
// or the unsigned subtraction wraps.
bool starts_with_word(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (upper(text[at + i]) != word[i]) return false;
    }
    return true;
}

/// Scales by 10^places exactly (a mask's V); Error::overflow past the range.
Result<Decimal> shift_point(const Decimal& number, int places) {
    if (number.is_zero() || places == 0) return {number, Error::none};
    // The coefficient stays and only the exponent moves, so no digit is lost: 1.25 shifted by two
    // places goes from 125 × 10^-2 to 125 × 10^0.
    return DecimalBuilder::finish(number.is_negative(), DecimalBuilder::coefficient(number),
                                  static_cast<std::int64_t>(number.exponent()) + places);
}

}  // namespace

// Reads the mask once from left to right and returns nullopt at the first element that is unknown,
// repeated or out of order.
std::optional<NumberMask> NumberMask::parse(std::string_view text) noexcept {
    if (text.empty() || text.size() > max_length) return std::nullopt;
    NumberMask mask;
    int groups = 0;
    bool sign_given = false;
    bool after_point = false;  // after "." or V
    bool seen_suffix = false;  // MI, PR or a trailing S ends the mask
    for (std::size_t at = 0; at < text.size();) {
        const char c = upper(text[at]);
        if (seen_suffix) return std::nullopt;
        // After EEEE only a sign suffix may follow, so further digits, commas or a second EEEE are
        // refused here.
        if (mask.scientific_ && c != 'S' && !starts_with_word(text, at, "MI") && !starts_with_word(text, at, "PR")) {
            return std::nullopt;
        }
        if (c == '9' || c == '0') {
            if (after_point) {
                ++mask.fraction_digits_;
            } else {
                if (mask.integer_digits_ >= max_integer_positions) return std::nullopt;
                // Only the leftmost 0 matters, because each integer position from there on prints
                // a digit: 0999 shows 12 as 0012.
                if (c == '0' && mask.first_zero_ < 0) mask.first_zero_ = mask.integer_digits_;
                ++mask.integer_digits_;
            }
            ++at;
        } else if (c == ',') {
            if (after_point || mask.integer_digits_ == 0) return std::nullopt;
            // Bit k means a comma after integer position k, counted from the left: 9,999 sets bit
            // 0. Finding the bit already set means two commas in a row.
            const std::uint64_t bit = std::uint64_t{1} << (mask.integer_digits_ - 1);
            if (mask.group_after_ & bit) return std::nullopt;
            mask.group_after_ |= bit;
            ++groups;
            ++at;
        } else if (c == '.') {
            if (after_point) return std::nullopt;
            mask.has_point_ = after_point = true;
            ++at;
        } else if (c == 'V') {
            if (after_point) return std::nullopt;
            mask.scale_ = after_point = true;
            ++at;
        } else if (c == '$') {
            if (mask.has_dollar_) return std::nullopt;
            mask.has_dollar_ = true;
            ++at;
        } else if (c == 'B') {
            if (mask.blank_zero_) return std::nullopt;
            mask.blank_zero_ = true;
            ++at;
        } else if (c == 'S') {
            if (sign_given) return std::nullopt;
            sign_given = true;
            if (at == 0) {
                mask.sign_ = Sign::leading_s;
            } else if (at + 1 == text.size()) {
                mask.sign_ = Sign::trailing_s;
                seen_suffix = true;
            } else {
                return std::nullopt;
            }
            ++at;
        } else if (starts_with_word(text, at, "MI") || starts_with_word(text, at, "PR")) {
            if (sign_given || at + 2 != text.size()) return std::nullopt;
            sign_given = seen_suffix = true;
            mask.sign_ = c == 'M' ? Sign::trailing_mi : Sign::brackets;
            at += 2;
        } else if (starts_with_word(text, at, "EEEE")) {
            // Scientific output has a single integer digit, so grouping commas and the V shift
            // have no place in it.
            if (mask.integer_digits_ == 0 || groups != 0 || mask.scale_) return std::nullopt;
            mask.scientific_ = true;
            at += 4;
        } else {
            return std::nullopt;
        }
    }
    if (mask.integer_digits_ + mask.fraction_digits_ == 0) return std::nullopt;

    // S9,999.99 has six digits, one comma, one point and one sign column, which makes 9, as in
    // +1,234.50. V takes no column.
    int width = mask.integer_digits_ + mask.fraction_digits_ + groups;
    if (mask.has_point_) ++width;
    if (mask.has_dollar_) ++width;
    if (mask.scientific_) width += exponent_width;
    // A sign column is reserved even when the mask names no sign, so a minus always has room.
    width += mask.sign_ == Sign::brackets ? 2 : 1;
    mask.width_ = static_cast<std::int16_t>(width);
    return mask;
}

// Needs room for width_ characters at `out`; the span overload of format checks this before any
// formatter runs.
std::size_t NumberMask::fill_overflow(char* out) const noexcept {
    std::memset(out, overflow_mark, static_cast<std::size_t>(width_));
    return static_cast<std::size_t>(width_);
}

namespace {

/// Puts the sign, the dollar and the body together: the leading marks float up to the first
/// character of the body, and the body's leading blanks move to the front.
std::size_t assemble(char* out, int width, const char* body, int body_length, bool dollar, char leading_sign,
                     char trailing_mark) {
    int skip = 0;
    while (skip < body_length && body[skip] == ' ') ++skip;
    char prefix[2];
    int prefix_length = 0;
    if (leading_sign != 0) prefix[prefix_length++] = leading_sign;
    if (dollar) prefix[prefix_length++] = '$';
    const int trailing_length = trailing_mark != 0 ? 1 : 0;
    // The mask $9,999 has width 7. For -12 the body is three blanks and 12, so content is 2 + 5 -
    // 3 = 4 and the result is three blanks followed by -$12.
    const int content = prefix_length + body_length - skip + trailing_length;
    int at = 0;
    for (; at < width - content; ++at) out[at] = ' ';
    for (int i = 0; i < prefix_length; ++i) out[at++] = prefix[i];
    for (int i = skip; i < body_length; ++i) out[at++] = body[i];
    if (trailing_length) out[at++] = trailing_mark;
    return static_cast<std::size_t>(width);
}

}  // namespace

std::size_t NumberMask::format(const Decimal& number, std::span<char> out) const noexcept {
    // A buffer that is too small is left untouched and reported as 0, which differs from overflow:
    // that fills the width with marks and returns it.
    if (out.size() < static_cast<std::size_t>(width_)) return 0;
    return scientific_ ? format_scientific(number, out.data()) : format_fixed(number, out.data());
}

std::string NumberMask::format(const Decimal& number) const {
    std::string text(static_cast<std::size_t>(width_), ' ');
    format(number, text);
    return text;
}

// Sets only the marks its style uses, so callers must start both at 0, meaning no character. A
// blank trailing mark does take a column, which keeps the digits of positive and negative values
// aligned.
void NumberMask::sign_marks(bool negative, char& leading, char& trailing) const noexcept {
    switch (sign_) {
        case Sign::leading_minus:
            leading = negative ? '-' : 0;
            break;
        case Sign::leading_s:
            leading = negative ? '-' : '+';
            break;
        case Sign::trailing_s:
            trailing = negative ? '-' : '+';
            break;
        case Sign::trailing_mi:
            trailing = negative ? '-' : ' ';
            break;
        case Sign::brackets:
            leading = negative ? '<' : 0;
            trailing = negative ? '>' : ' ';
            break;
    }
}

std::size_t NumberMask::format_fixed(const Decimal& number, char* out) const noexcept {
    // With V the digits after it become integer positions and no decimals remain: 99V9 has three
    // positions and shows 1.2 as 12.
    const int integer_positions = integer_digits_ + (scale_ ? fraction_digits_ : 0);
    const int places = scale_ ? 0 : fraction_digits_;
    const auto shifted = shift_point(number, scale_ ? fraction_digits_ : 0);
    if (!shifted) return fill_overflow(out);
    const Decimal& scaled = shifted.value;
    const auto rounded = scaled.abs().round(places);
    if (!rounded) return fill_overflow(out);
    const Decimal& magnitude = rounded.value;
    // Counted after rounding, since a carry can add a digit: 9.99 at one place becomes 10.0 and
    // needs two positions. Values below 1 count as none.
    const int whole_digits =
        magnitude.scientific_exponent() >= 0 && !magnitude.is_zero() ? magnitude.scientific_exponent() + 1 : 0;
    if (whole_digits > integer_positions) return fill_overflow(out);
    if (blank_zero_ && magnitude.is_zero()) {
        std::memset(out, ' ', static_cast<std::size_t>(width_));
        return static_cast<std::size_t>(width_);
    }

    char digits[max_coefficient_digits];
    const int count = write_coefficient_digits(magnitude, digits);
    const int exponent = magnitude.exponent();
    char body[2 * max_integer_positions + 128];
    int length = 0;
    // With B, a nonzero value below 1 leaves the integer part blank, even where the mask has a 0.
    const bool blank_integer = blank_zero_ && whole_digits == 0;
    int first_shown = integer_positions - whole_digits;
    if (first_zero_ >= 0 && first_zero_ < first_shown) first_shown = first_zero_;
    if (blank_integer) first_shown = integer_positions;
    // Without decimals a zero would otherwise print nothing, so the last position is forced to
    // show 0. With decimals, 99.9 shows 0.5 as .5.
    if (first_shown == integer_positions && places == 0 && !blank_integer) first_shown = integer_positions - 1;
    for (int position = 0; position < integer_positions; ++position) {
        const bool shown = position >= first_shown;
        const int power = integer_positions - 1 - position;
        body[length++] = shown ? static_cast<char>('0' + digit_at(digits, count, exponent, power)) : ' ';
        // A comma appears only after a shown digit. The bound comes first because V can add
        // positions beyond those the group bits describe, and the shift count must stay below 64.
        if (position < integer_digits_ && (group_after_ >> position & 1)) body[length++] = shown ? ',' : ' ';
    }
    if (has_point_) body[length++] = '.';
    for (int place = 1; place <= places; ++place) {
        body[length++] = static_cast<char>('0' + digit_at(digits, count, exponent, -place));
    }

    // A negative value that rounds to zero loses its sign: -0.04 under 9.9 prints as .0 without a
    // minus.
    const bool negative = scaled.is_negative() && !magnitude.is_zero();
    char leading = 0;
    char trailing = 0;
    sign_marks(negative, leading, trailing);
    return assemble(out, width_, body, length, has_dollar_, leading, trailing);
}

std::size_t NumberMask::format_scientific(const Decimal& number, char* out) const noexcept {
    const Decimal magnitude_in = number.abs();
    int exponent = magnitude_in.scientific_exponent();
    Decimal magnitude = magnitude_in;
    if (!magnitude_in.is_zero()) {
        // Keeps one digit plus the mask's decimals: 12345 with two decimals has exponent 4, so it
        // is rounded at -2 places to 12300.
        const auto rounded = magnitude_in.round(fraction_digits_ - exponent);
        if (!rounded) return fill_overflow(out);
        magnitude = rounded.value;
        // Read again because rounding can carry: 9.996 with two decimals becomes 10.00, which must
        // print as 1.00E+01.
        exponent = magnitude.scientific_exponent();
    }
    // The width allows two exponent digits, so tiny values such as 1E-100 overflow as well as huge
    // ones.
    if (exponent >= 100 || exponent <= -100) return fill_overflow(out);
    if (blank_zero_ && magnitude.is_zero()) {
        std::memset(out, ' ', static_cast<std::size_t>(width_));
        return static_cast<std::size_t>(width_);
    }

    char digits[max_coefficient_digits];
    const int count = write_coefficient_digits(magnitude, digits);
    const int coefficient_exponent = magnitude.exponent();
    char body[max_integer_positions + 128];
    int length = 0;
    // Integer positions beyond the first stay blank; assemble moves these blanks in front of the
    // sign.
    for (int position = 1; position < integer_digits_; ++position) body[length++] = ' ';
    body[length++] = static_cast<char>('0' + digit_at(digits, count, coefficient_exponent, exponent));
    if (has_point_) body[length++] = '.';
    for (int place = 1; place <= fraction_digits_; ++place) {
        body[length++] = static_cast<char>('0' + digit_at(digits, count, coefficient_exponent, exponent - place));
    }
    body[length++] = 'E';
    body[length++] = exponent < 0 ? '-' : '+';
    const int shown = exponent < 0 ? -exponent : exponent;
    body[length++] = static_cast<char>('0' + shown / 10);
    body[length++] = static_cast<char>('0' + shown % 10);

    const bool negative = number.is_negative() && !magnitude.is_zero();
    char leading = 0;
    char trailing = 0;
    sign_marks(negative, leading, trailing);
    return assemble(out, width_, body, length, has_dollar_, leading, trailing);
}

}  // namespace value
