// Converting between the window layer's Unicode characters and the codes of a character set.
#include "codes.h"

#include <string>

#include <platform/lang/convert.h>

#include "strings.h"

namespace viewkit {

namespace {

constexpr uint32_t last_scalar = 0x10FFFF;                             // the highest Unicode code point
constexpr uint32_t first_surrogate = 0xD800, last_surrogate = 0xDFFF;  // halves of UTF-16 pairs, no characters

// The caller must pass a valid scalar, as no check is made here. For 0x20AC the three-byte branch
// gives 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C, that is the bytes E2 82 AC.
std::string utf8_of(uint32_t scalar) {
    std::string utf8;
    if (scalar < 0x80) {
        utf8 += static_cast<char>(scalar);
    } else if (scalar < 0x800) {
        utf8 += static_cast<char>(0xC0 | (scalar >> 6));
        utf8 += static_cast<char>(0x80 | (scalar & 0x3F));
    } else if (scalar < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (scalar >> 12));
        utf8 += static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (scalar & 0x3F));
    } else {
        utf8 += static_cast<char>(0xF0 | (scalar >> 18));
        utf8 += static_cast<char>(0x80 | ((scalar >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (scalar & 0x3F));
    }
    return utf8;
}

// Compared by id, so it does not matter whether the set is the same object as lang::utf8().
bool is_utf8(const lang::Charset& set) {
    return set.id() == lang::utf8().id();
}

}  // namespace

const lang::Charset& application_set(yvContext* context) {
    const lang::Charset* set = lang::find_charset(default_charset(context));
    return set ? *set : lang::utf8();
}

const lang::Charset& set_or_application(yvContext* context, uint16_t id) {
    const lang::Charset* set = id ? lang::find_charset(id) : nullptr;
    return set ? *set : application_set(context);
}

uint32_t code_in_set(const lang::Charset& set, uint32_t typed) {
    if (typed < 0x80 && set.ascii_based()) return typed;
    // Zero, surrogate halves and numbers beyond the last code point are no characters and must not
    // reach utf8_of, which would encode them without complaint.
    if (typed == 0 || typed > last_scalar || (typed >= first_surrogate && typed <= last_surrogate)) return 0;
    const std::string utf8 = utf8_of(typed);
    const std::string bytes = is_utf8(set) ? utf8 : lang::convert(utf8, lang::utf8(), set);
    const lang::Decoded decoded = set.decode(bytes);
    // A character the set cannot show comes back as a substitute.
    if (!decoded.valid || decoded.length != bytes.size() || set.to_unicode(bytes) != typed) return 0;
    return decoded.code;
}

uint32_t unicode_of(const lang::Charset& set, uint32_t code) {
    if (code < 0x80 && set.ascii_based()) return code;
    const std::string bytes = lang::Charset::encode(code);
    const lang::Decoded decoded = set.decode(bytes);
    // The length test refuses a number that holds more than one character: in UTF-8, 0x4141
    // becomes two bytes of which the first is a whole character, so 1 differs from 2 and the
    // result is 0.
    if (!decoded.valid || decoded.length != bytes.size()) return 0;
    return set.to_unicode(bytes);
}

}  // namespace viewkit
