/*
 * Converts between decimal text and the eight-byte decimal64 encoding by way of a sign, a
 * whole-number coefficient and a power of ten. Reading a field unpacks the bits, writes the parts
 * as scientific text and lets the client's decimal type turn that into plain text. Parsing runs
 * the other way and rounds before the bits are packed.
 */
#include "database/decimal_field.h"

#include <platform/value/decimal.h>

#include <cstring>

namespace qzs {

namespace {

constexpr int exponent_bias = 398;
constexpr int max_biased_exponent = 767;
constexpr int digits = 16;
constexpr uint64_t max_coefficient = 9'999'999'999'999'999ull;
constexpr uint64_t small_coefficient_limit = 1ull << 53;
constexpr uint64_t special_mask = 3ull << 61;
constexpr uint64_t infinity_mask = 0xFull << 59;

struct Unpacked {
    bool negative = false;
    uint64_t coefficient = 0;
    int exponent = 0;
};

bool unpack(uint64_t bits, Unpacked& parts) {
    parts.negative = (bits >> 63) != 0;
    if ((bits & special_mask) == special_mask) {
        if ((bits & infinity_mask) == infinity_mask) return false;
        parts.exponent = static_cast<int>((bits >> 51) & 0x3FF) - exponent_bias;
        // This layout stores only the low 51 bits; the three bits above them are an implied binary
        // 100, so its coefficients start at 2^53.
        parts.coefficient = (bits & ((1ull << 51) - 1)) | (4ull << 51);
        if (parts.coefficient > max_coefficient) parts.coefficient = 0;  // a non-canonical form reads as zero
    } else {
        parts.exponent = static_cast<int>((bits >> 53) & 0x3FF) - exponent_bias;
        parts.coefficient = bits & (small_coefficient_limit - 1);
    }
    return true;
}

uint64_t pack(const Unpacked& parts) {
    uint64_t sign = parts.negative ? 1ull << 63 : 0;
    auto biased = static_cast<uint64_t>(parts.exponent + exponent_bias);
    if (parts.coefficient < small_coefficient_limit) return sign | biased << 53 | parts.coefficient;
    return sign | special_mask | biased << 51 | (parts.coefficient & ((1ull << 51) - 1));
}

}  // namespace

bool decimal_field_text(const uint8_t* field, std::string& text) {
    uint64_t bits;
    std::memcpy(&bits, field, sizeof bits);
    Unpacked parts;
    if (!unpack(bits, parts)) return false;
    std::string scientific = (parts.negative ? "-" : "") + std::to_string(parts.coefficient) + "E" +
                             std::to_string(parts.exponent);
    auto number = value::Decimal::parse(scientific);
    if (!number) return false;
    text = number.value.to_string();
    return true;
}

bool decimal_field_parse(std::string_view text, uint8_t* field) {
    auto parsed = value::Decimal::parse(text);
    if (!parsed) return false;
    value::Decimal number = parsed.value;
    if (number.digits() > digits) {
        // Turns sixteen significant digits into a count of decimal places: 1.2345678901234567 has
        // scientific exponent 0, so 15 places are kept.
        auto rounded = number.round(digits - 1 - number.scientific_exponent());
        if (!rounded) return false;
        number = rounded.value;
    }
    Unpacked parts;
    parts.negative = number.is_negative();
    if (!number.is_zero()) {
        // At most sixteen digits are left, so the coefficient fits the low half.
        parts.coefficient = number.coefficient_low();
        parts.exponent = number.exponent();
    }
    // The field is written only after this check, so a refused number leaves it untouched.
    if (parts.exponent + exponent_bias < 0 || parts.exponent + exponent_bias > max_biased_exponent) return false;
    uint64_t bits = pack(parts);
    std::memcpy(field, &bits, sizeof bits);
    return true;
}

}  // namespace qzs
