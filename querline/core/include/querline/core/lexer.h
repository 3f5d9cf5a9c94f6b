// The small text routines every command handler walks its arguments with: blanks, words, keywords with
// abbreviations, quoted texts, names and integers. Keywords are lower-case ASCII; input is UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace querline {

/// Blank: space, tab, newline, vertical tab, form feed, carriage return.
constexpr bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
constexpr bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool is_identifier_char(char c) {
    return is_letter(c) || is_digit(c) || c == '_';
}
constexpr char to_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
constexpr char to_upper(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

std::string lower(std::string_view text);
std::string upper(std::string_view text);
bool equal_nocase(std::string_view a, std::string_view b);
bool starts_with_nocase(std::string_view text, std::string_view prefix);

std::string_view skip_blanks(std::string_view text);
std::string_view trim_right(std::string_view text);
std::string_view trim(std::string_view text);
/// The run of non-blank characters at the start of the text (after blanks).
std::string_view first_word(std::string_view text);

/// Characters of the input consumed when the keyword matches (leading blanks included), 0 when it does not.
/// A blank inside the keyword matches one or more blanks (or NUL line separators) of the input; with a
/// nonzero minimum the first `minimum` characters or more match; the next input character is never a letter.
std::size_t match_keyword(std::string_view keyword, int minimum, std::string_view input);

struct Keyword {
    std::string_view name;
    int minimum = 0;
    int value = 0;
};

/// 1-based index of the first matching row, 0 when none matches, -1 when the text holds only blanks.
/// `consumed` is set to the blanks skipped plus the characters matched.
template <class Row>
int lookup_keyword(std::string_view text, std::span<const Row> rows, std::size_t& consumed) {
    std::size_t blanks = text.size() - skip_blanks(text).size();
    consumed = blanks;
    if (blanks == text.size()) return -1;
    std::string_view rest = text.substr(blanks);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (std::size_t n = match_keyword(rows[i].name, rows[i].minimum, rest)) {
            consumed += n;
            return int(i) + 1;
        }
    }
    return 0;
}

/// Looks the next word up in a small keyword list; returns the row or nothing, and advances the text.
const Keyword* take_keyword(std::string_view& text, std::span<const Keyword> list);

/// The next word, folded to lower case; a word ends at a blank, "(", ")" or ",". Advances the text.
std::string take_word(std::string_view& text);

/// Result of reading one text argument.
enum class TextError { none, missing, unterminated, too_long };
struct TextArgument {
    std::string value;
    TextError error = TextError::none;
    char quote = 0;        // the quote that was never closed
    std::string_view raw;  // the argument as typed, for messages
};
/// Reads one text argument: quoted by ' or " (a doubled quote stands for one), or up to the next blank or
/// quote. At most `max_length` characters. Advances the text past the token on success.
TextArgument read_text(std::string_view& text, std::size_t max_length);
/// The text as read_text reads it back as one argument: unchanged when it has no blank or quote, else in
/// single quotes with its single quotes doubled.
std::string quote_if_needed(std::string_view text);

/// Scans an identifier (letters, digits, "_"; at most 30, folded to lower case). An over-long name is skipped
/// whole and gives an empty name with `too_long` set. A `concat` character right after the name is consumed.
struct ScannedName {
    std::string name;
    bool too_long = false;
};
ScannedName scan_name(std::string_view& text, char concat);

/// A decimal integer at the start of the text (leading blanks and a sign allowed). Returns the characters
/// consumed (0 when it does not begin with a number, "0abc" included); the value does not wrap.
std::size_t scan_integer(std::string_view text, long long& value);
/// The whole text as a decimal integer with an optional sign; nothing when it is not one or does not fit.
std::optional<long long> parse_whole_integer(std::string_view text);
/// The whole text as decimal digits only; nothing otherwise (an empty text too).
std::optional<long long> parse_digits(std::string_view text);

/// Bytes of the text to put on a line of `width` display columns: behind the last blank within the width,
/// else the whole characters that fit (at least one).
std::size_t wrap_point(std::string_view text, std::size_t width);
/// Display columns of a text: wide characters take two, combining marks none.
std::size_t display_width(std::string_view text);
/// The longest prefix of at most `columns` display columns, whole characters only.
std::string_view cut_to_width(std::string_view text, std::size_t columns);
/// Characters of a text, and its first `count` characters.
std::size_t character_count(std::string_view text);
std::string_view first_characters(std::string_view text, std::size_t count);

/// The line as it may be echoed or spooled: the password of a logon text in CONNECT, COPY or a logon answer
/// is replaced by asterisks.
std::string mask_logon_text(std::string_view logon);
std::string mask_passwords_in_command(std::string_view line);

}  // namespace querline
