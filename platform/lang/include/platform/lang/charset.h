#pragma once
// Character sets: stepping through text by characters, character classes, case, display widths,
// codes and collation, all in the text's own set (a double-byte character is one character of two
// bytes). Every operation is robust on bad input: it never reads past the end of the text it is
// given, and an invalid or truncated byte sequence counts as one character of one byte.
//
// Charset objects are made once for the life of the process and shared; callers hold
// `const Charset*` or references. ASCII characters of ASCII-based sets take inline fast paths.
// The library fills its tables as they are first needed and is meant for one thread: the system
// has no threads of its own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lang {

using CharsetId = std::uint16_t;

/// The character-set ids of the system.
namespace charset_id {
inline constexpr CharsetId ascii = 1;
inline constexpr CharsetId decmcs = 2;
inline constexpr CharsetId latin1 = 31;
inline constexpr CharsetId latin2 = 32;
inline constexpr CharsetId iso88596 = 36;
inline constexpr CharsetId iso88597 = 37;
inline constexpr CharsetId iso88598 = 38;
inline constexpr CharsetId asmo708 = 61;
inline constexpr CharsetId asmo449 = 62;
inline constexpr CharsetId cp852 = 150;
inline constexpr CharsetId cp857 = 156;
inline constexpr CharsetId cp1250 = 170;
inline constexpr CharsetId cp1253 = 174;
inline constexpr CharsetId latin5 = 370;
inline constexpr CharsetId cp737 = 380;
inline constexpr CharsetId cp720 = 558;
inline constexpr CharsetId cp1256 = 560;
inline constexpr CharsetId macarabic = 565;
inline constexpr CharsetId eucjp = 830;
inline constexpr CharsetId sjis = 832;
inline constexpr CharsetId euckr = 840;
inline constexpr CharsetId gb2312 = 850;
inline constexpr CharsetId euctw = 860;
inline constexpr CharsetId big5 = 865;
inline constexpr CharsetId utf8 = 2000;
}  // namespace charset_id

/// Character classes. The values are bits of the library's class tables.
enum class CharClass : std::uint8_t {
    alpha = 1,         // letters (Unicode alphabetic)
    digit = 2,         // decimal digits
    alnum = 3,         // alpha or digit
    blank = 4,         // horizontal blanks: space, tab and other space separators
    space = 8,         // white space, line ends included
    upper = 16,        // upper-case letters
    lower = 32,        // lower-case letters
    punctuation = 64,  // punctuation and symbols
};

/// The first character of a text: its code and its byte length.
struct Decoded {
    std::uint32_t code = 0;  // the character's bytes read as a big-endian number (see Charset::decode)
    std::size_t length = 0;  // 0 only for an empty text
    bool valid = false;      // false for an invalid or truncated sequence (then length is 1)
};

class CharsetData;  // the per-set tables, private to the library

class Charset {
  public:
    CharsetId id() const { return id_; }
    /// Our name of the set, as in the id table ("latin1", "sjis", "UTF-8").
    std::string_view name() const { return name_; }
    /// One byte per character.
    bool single_byte() const { return kind_ == Kind::single_byte; }
    /// Bytes below 0x80 are always ASCII characters of one byte (true for every set of the system
    /// except asmo449, whose letters use the 7-bit range).
    bool ascii_based() const { return ascii_based_; }
    /// The greatest byte length of one character.
    int max_char_length() const { return max_char_length_; }

    // Stepping. `pos` is a byte offset at a character boundary.

    /// Bytes of the character at `pos`: 0 at or past the end, 1 for a bad or truncated sequence.
    std::size_t char_length(std::string_view text, std::size_t pos = 0) const {
        if (pos >= text.size()) return 0;
        if (kind_ == Kind::single_byte || static_cast<unsigned char>(text[pos]) < 0x80) return 1;
        return char_length_multibyte(text, pos);
    }
    /// The number of characters in the text.
    std::size_t count_chars(std::string_view text) const;
    /// The byte length of the first `n` characters (the whole text when it has fewer).
    std::size_t prefix_bytes(std::string_view text, std::size_t n) const;

    // Classes, widths and case of the first character of a text (false / 0 for an empty text).

    bool has_class(std::string_view text, CharClass which) const {
        if (text.empty()) return false;
        const auto lead = static_cast<unsigned char>(text[0]);
        if (kind_ == Kind::single_byte || lead < 0x80)
            return (byte_classes_[lead] & static_cast<std::uint8_t>(which)) != 0;
        return has_class_multibyte(text, which);
    }
    /// Columns the first character takes on a terminal: 2 for East Asian wide and fullwidth
    /// characters, 0 for combining marks, zero-width characters and controls, else 1. In the East
    /// Asian multibyte sets, characters of ambiguous width (Greek, Cyrillic, box drawing, user-defined)
    /// take 2, as those sets show them.
    int char_width(std::string_view text) const {
        if (text.empty()) return 0;
        const auto lead = static_cast<unsigned char>(text[0]);
        if (kind_ == Kind::single_byte || lead < 0x80) return byte_widths_[lead];
        return char_width_multibyte(text);
    }
    /// The sum of the widths of all characters of the text.
    int text_width(std::string_view text) const;

    /// The text in upper or lower case; its byte length may differ from the input's.
    std::string to_upper(std::string_view text) const;
    std::string to_lower(std::string_view text) const;
    /// Upper or lower case of a character given by its code (see decode); the code itself when it has
    /// no other case in this set.
    std::uint32_t upper_code(std::uint32_t code) const;
    std::uint32_t lower_code(std::uint32_t code) const;
    /// Negative, 0 or positive as a is before, equal to or after b when case is ignored.
    int compare_nocase(std::string_view a, std::string_view b) const;

    // Codes. A character's code is its bytes in this set read as a big-endian number (at most four
    // bytes): 'A' is 0x41 in every ASCII-based set, a two-byte character 0x82 0xA0 is 0x82A0.

    /// The first character of the text.
    Decoded decode(std::string_view text) const;
    /// The bytes of a code: as many as the code needs (1 below 0x100, 2 below 0x10000, ...).
    static std::string encode(std::uint32_t code);
    /// The Unicode scalar value of the first character; U+FFFD for a bad sequence or an empty text.
    char32_t to_unicode(std::string_view text) const;

    /// Collation order of two texts of this set (root locale rules): negative, 0 or positive.
    int collate(std::string_view a, std::string_view b) const;

    // Used by the library itself. The byte tables give the classes and widths of every byte of a
    // single-byte set, and of the ASCII bytes of the other sets.
    enum class Kind : std::uint8_t { utf8, single_byte, multibyte };
    Charset(CharsetId id, std::string_view name, Kind kind, int max_char_length, bool ascii_based,
            const CharsetData* data, const std::uint8_t* byte_classes, const std::int8_t* byte_widths)
        : id_(id),
          name_(name),
          kind_(kind),
          max_char_length_(max_char_length),
          ascii_based_(ascii_based),
          data_(data),
          byte_classes_(byte_classes),
          byte_widths_(byte_widths) {}
    Kind kind() const { return kind_; }
    const CharsetData* data() const { return data_; }

  private:
    std::size_t char_length_multibyte(std::string_view text, std::size_t pos) const;
    bool has_class_multibyte(std::string_view text, CharClass which) const;
    int char_width_multibyte(std::string_view text) const;

    CharsetId id_;
    std::string_view name_;
    Kind kind_;
    int max_char_length_;
    bool ascii_based_;
    const CharsetData* data_;
    const std::uint8_t* byte_classes_;
    const std::int8_t* byte_widths_;
};

/// The set with this id, or nullptr when the system does not know it (or it cannot be loaded).
const Charset* find_charset(CharsetId id);

/// The set with this name: our names from the id table, "UTF8" and "AL32UTF8" for UTF-8, and common
/// IANA names (ISO-8859-1, windows-1250, Shift_JIS, EUC-KR, Big5, ...). Case, '-', '_' and '.' are
/// ignored. nullptr for an unknown name.
const Charset* find_charset(std::string_view name);

/// UTF-8, the default set.
const Charset& utf8();

/// The set that NLS_LANG's charset part names; UTF-8 when NLS_LANG is unset, has no charset part or
/// names a set that is unknown. Read once, at the first call.
const Charset& default_charset();

}  // namespace lang
