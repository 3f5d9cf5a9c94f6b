// The eight bytes of a `number` field: an IEEE 754 decimal64 in the binary-integer encoding, in the machine's byte
// order (what a C compiler's _Decimal64 holds on this platform). Sixteen significant digits, exponents -398 to 369.
// The database back end carries these values to and from the server as exact decimal text, so no digit is lost to
// a binary fraction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qzs {

inline constexpr size_t decimal_field_size = 8;
/// Room for the text of any decimal64 value, the NUL included.
inline constexpr size_t decimal_text_room = 176;

/// Plain decimal text of the field ("-12.5", "0.001"); false for an infinity, a NaN or a value beyond what the
/// client's decimals can hold (magnitudes from 1e126 or below 1e-130).
bool decimal_field_text(const uint8_t* field, std::string& text);

/// Reads decimal text (an exponent is allowed) into the field, rounded to sixteen significant digits, halves away
/// from zero; false, leaving the field alone, for text that is not a number.
bool decimal_field_parse(std::string_view text, uint8_t* field);

}  // namespace qzs
