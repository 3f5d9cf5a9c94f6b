#pragma once
// The tables behind a Charset. Private to the library.

#include <platform/lang/charset.h>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

struct UConverter;

namespace lang {

inline constexpr char32_t no_character = 0xFFFFFFFF;  // a byte that the set does not define
inline constexpr char32_t replacement_character = 0xFFFD;

// Class bits kept per character.
namespace class_bit {
inline constexpr std::uint8_t alpha = 1;
inline constexpr std::uint8_t digit = 2;
inline constexpr std::uint8_t blank = 4;
inline constexpr std::uint8_t space = 8;
inline constexpr std::uint8_t upper = 16;
inline constexpr std::uint8_t lower = 32;
inline constexpr std::uint8_t punctuation = 64;
}  // namespace class_bit

// Class bits and widths of the ASCII bytes, for the sets that are not single-byte (entries from
// 0x80 up are unused).
extern const std::array<std::uint8_t, 256> ascii_byte_classes;
extern const std::array<std::int8_t, 256> ascii_byte_widths;

// Properties of one Unicode character, from ICU.
std::uint8_t unicode_classes(char32_t c);
int unicode_width(char32_t c);
int east_asian_width(char32_t c);  // ambiguous characters count two columns

// The shape of the characters of a multibyte set: a lead byte in [first, last] starts a character of
// `length` bytes whose second byte lies in one of two ranges and whose later bytes lie in [rest_low,
// rest_high]. Lead bytes that no rule names are characters of one byte.
struct LeadRule {
    std::uint8_t first, last, length;
    std::uint8_t second_low1, second_high1, second_low2, second_high2;
    std::uint8_t rest_low, rest_high;
};

class CharsetData {
  public:
    CharsetData() = default;
    ~CharsetData();
    CharsetData(const CharsetData&) = delete;
    CharsetData& operator=(const CharsetData&) = delete;

    // Single-byte sets: everything is a table.
    std::array<char32_t, 256> unicode{};  // no_character for an undefined byte
    std::array<std::uint8_t, 256> classes{};
    std::array<std::int8_t, 256> width{};
    std::array<std::uint8_t, 256> upper{};
    std::array<std::uint8_t, 256> lower{};
    std::unordered_map<char32_t, std::uint8_t> from_unicode;

    // Multibyte sets: the shape rules and ICU converters. `strict` stops on an unmapped character;
    // `lenient` substitutes '?' for characters it cannot encode.
    std::span<const LeadRule> rules;
    UConverter* strict = nullptr;
    UConverter* lenient = nullptr;

    // The Unicode character of one whole character of a multibyte set; nullopt when it does not map.
    // Two-byte characters are looked up in a table per lead byte, filled from ICU at first use.
    std::optional<char32_t> multibyte_to_unicode(std::string_view character) const;
    mutable std::array<std::unique_ptr<std::array<char32_t, 256>>, 256> double_byte;
    // The bytes of a Unicode character in a multibyte set; empty when the set has no such character.
    std::string multibyte_from_unicode(char32_t c) const;
};

// Helpers shared by the files of the library.
std::size_t utf8_char_length(std::string_view text, std::size_t pos);
char32_t utf8_decode(std::string_view character);  // a whole, valid character
void utf8_append(std::string& out, char32_t c);

// The Unicode character of the character that starts at `pos`, and its byte length (at least 1 when
// pos is inside the text). A bad sequence gives replacement_character.
struct UnicodeStep {
    char32_t c;
    std::size_t length;
};
UnicodeStep unicode_at(const Charset& charset, std::string_view text, std::size_t pos);

// The bytes of Unicode character `c` in the set, or nullopt when the set cannot show it.
std::optional<std::string> encode_unicode(const Charset& charset, char32_t c);

}  // namespace lang
