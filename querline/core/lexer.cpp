#include "querline/core/lexer.h"
#include <platform/lang/charset.h>
#include <algorithm>

#include <climits>

namespace querline {

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = to_lower(c);
    return out;
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = to_upper(c);
    return out;
}

bool equal_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (to_lower(a[i]) != to_lower(b[i])) return false;
    return true;
}

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equal_nocase(text.substr(0, prefix.size()), prefix);
}

std::string_view skip_blanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    return text.substr(i);
}

std::string_view trim_right(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && is_blank(text[n - 1])) --n;
    return text.substr(0, n);
}

std::string_view trim(std::string_view text) {
    return trim_right(skip_blanks(text));
}

std::string_view first_word(std::string_view text) {
    text = skip_blanks(text);
    std::size_t i = 0;
    while (i < text.size() && !is_blank(text[i])) ++i;
    return text.substr(0, i);
}

namespace {
bool separates_words(char c) {
    return c == '\0' || c == '\n' || c == ' ' || c == '\t';
}
}  // namespace

std::size_t match_keyword(std::string_view keyword, int minimum, std::string_view input) {
    const std::size_t n = input.size();
    std::size_t i = 0, k = 0, matched = 0;
    while (i < n && (input[i] == ' ' || input[i] == '\t')) ++i;
    while (k < keyword.size() && i < n) {
        if (to_lower(input[i]) != keyword[k]) break;
        while (k < keyword.size() && keyword[k] != ' ' && i < n && to_lower(input[i]) == keyword[k]) {
            ++k;
            ++i;
            ++matched;
        }
        if (k < keyword.size() && keyword[k] == ' ' && i < n && separates_words(input[i])) {
            ++k;
            while (i < n && separates_words(input[i])) ++i;
            continue;
        }
        break;
    }
    bool whole = k == keyword.size();
    bool enough = minimum > 0 && matched >= std::size_t(minimum);
    if (!whole && !enough) return 0;
    if (i < n && is_letter(input[i])) return 0;
    return i;
}

const Keyword* take_keyword(std::string_view& text, std::span<const Keyword> list) {
    std::size_t consumed = 0;
    int row = lookup_keyword(text, list, consumed);
    if (row <= 0) return nullptr;
    text.remove_prefix(consumed);
    return &list[std::size_t(row) - 1];
}

std::string take_word(std::string_view& text) {
    text = skip_blanks(text);
    std::size_t i = 0;
    while (i < text.size() && !is_blank(text[i]) && text[i] != '(' && text[i] != ')' && text[i] != ',') ++i;
    std::string word = lower(text.substr(0, i));
    text.remove_prefix(i);
    return word;
}

TextArgument read_text(std::string_view& text, std::size_t max_length) {
    TextArgument result;
    std::string_view rest = skip_blanks(text);
    if (rest.empty()) {
        result.error = TextError::missing;
        return result;
    }
    std::size_t i = 0;
    if (rest[0] == '\'' || rest[0] == '"') {
        char quote = rest[0];
        i = 1;
        bool closed = false;
        while (i < rest.size()) {
            if (rest[i] == quote) {
                if (i + 1 < rest.size() && rest[i + 1] == quote) {
                    result.value += quote;
                    i += 2;
                    continue;
                }
                closed = true;
                ++i;
                break;
            }
            result.value += rest[i++];
        }
        result.raw = rest.substr(0, i);
        if (!closed) {
            result.error = TextError::unterminated;
            result.quote = quote;
            result.value.clear();
            return result;
        }
    } else {
        while (i < rest.size() && !is_blank(rest[i]) && rest[i] != '\'' && rest[i] != '"') ++i;
        result.value = std::string(rest.substr(0, i));
        result.raw = rest.substr(0, i);
    }
    if (result.value.size() > max_length) {
        result.error = TextError::too_long;
        result.value.clear();
        return result;
    }
    text = rest.substr(i);
    return result;
}

ScannedName scan_name(std::string_view& text, char concat) {
    ScannedName result;
    text = skip_blanks(text);
    std::size_t i = 0;
    while (i < text.size() && is_identifier_char(text[i])) ++i;
    if (i > 30) {
        result.too_long = true;
        text.remove_prefix(i);
        return result;
    }
    result.name = lower(text.substr(0, i));
    text.remove_prefix(i);
    if (i > 0 && concat != 0 && !text.empty() && text[0] == concat) text.remove_prefix(1);
    return result;
}

namespace {
// Digits at the start; saturates instead of wrapping.
std::size_t read_digits(std::string_view text, long long& value) {
    std::size_t i = 0;
    value = 0;
    while (i < text.size() && is_digit(text[i])) {
        int digit = text[i] - '0';
        value = value > (LLONG_MAX - digit) / 10 ? LLONG_MAX : value * 10 + digit;
        ++i;
    }
    return i;
}
}  // namespace

std::size_t scan_integer(std::string_view text, long long& value) {
    value = 0;
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::size_t digits = read_digits(text.substr(i), value);
    if (digits == 0) {
        value = 0;
        return 0;
    }
    i += digits;
    if (negative) value = -value;
    if (value == 0 && i < text.size() && !is_blank(text[i])) return 0;
    return i;
}

std::optional<long long> parse_whole_integer(std::string_view text) {
    long long value = 0;
    std::size_t used = scan_integer(text, value);
    if (used == 0 || !skip_blanks(text.substr(used)).empty()) return std::nullopt;
    if (value == LLONG_MAX || value == -LLONG_MAX) return std::nullopt;
    return value;
}

std::optional<long long> parse_digits(std::string_view text) {
    long long value = 0;
    if (text.empty() || read_digits(text, value) != text.size() || value == LLONG_MAX) return std::nullopt;
    return value;
}

std::size_t wrap_point(std::string_view text, std::size_t width) {
    const lang::Charset& charset = lang::default_charset();
    std::size_t columns = 0, at = 0, behind_blank = 0;
    while (at < text.size()) {
        std::size_t length = std::max<std::size_t>(1, charset.char_length(text, at));
        std::size_t columns_after = columns + std::size_t(charset.char_width(text.substr(at, length)));
        if (columns_after > width) break;
        columns = columns_after;
        at += length;
        if (is_blank(text[at - length])) behind_blank = at;
    }
    if (at >= text.size()) return text.size();
    if (behind_blank > 0) return behind_blank;
    // No blank within the width: break at it, but never before the first character.
    return at > 0 ? at : std::max<std::size_t>(1, charset.char_length(text, 0));
}

std::size_t display_width(std::string_view text) {
    return std::size_t(lang::default_charset().text_width(text));
}

std::string_view cut_to_width(std::string_view text, std::size_t columns) {
    const lang::Charset& charset = lang::default_charset();
    std::size_t at = 0, seen = 0;
    while (at < text.size()) {
        std::size_t length = std::max<std::size_t>(1, charset.char_length(text, at));
        std::size_t width = std::size_t(charset.char_width(text.substr(at, length)));
        if (seen + width > columns) break;
        seen += width;
        at += length;
    }
    return text.substr(0, at);
}

std::size_t character_count(std::string_view text) {
    return lang::default_charset().count_chars(text);
}

std::string_view first_characters(std::string_view text, std::size_t count) {
    return text.substr(0, lang::default_charset().prefix_bytes(text, count));
}

std::string mask_logon_text(std::string_view logon) {
    std::size_t slash = logon.find('/');
    std::size_t at = logon.find('@');
    if (slash == std::string_view::npos || (at != std::string_view::npos && at < slash)) return std::string(logon);
    std::size_t end = at == std::string_view::npos ? logon.size() : at;
    if (end == slash + 1) return std::string(logon);
    std::string out(logon.substr(0, slash + 1));
    out += "********";
    out += logon.substr(end);
    return out;
}

std::string mask_passwords_in_command(std::string_view line) {
    std::string_view rest = skip_blanks(line);
    std::size_t lead = line.size() - rest.size();
    if (std::size_t n = match_keyword("connect", 4, rest)) {
        std::string_view word = trim(rest.substr(n));
        if (word.empty()) return std::string(line);
        std::size_t at = std::size_t(word.data() - line.data());
        return std::string(line.substr(0, at)) + mask_logon_text(word) + std::string(line.substr(at + word.size()));
    }
    if (match_keyword("copy", 4, rest)) {
        std::string out(line.substr(0, lead));
        std::string_view walk = rest;
        bool mask_next = false;
        while (!walk.empty()) {
            std::size_t blanks = walk.size() - skip_blanks(walk).size();
            out += walk.substr(0, blanks);
            walk.remove_prefix(blanks);
            std::string_view word = first_word(walk);
            if (word.empty()) break;
            out += mask_next ? mask_logon_text(word) : std::string(word);
            mask_next = equal_nocase(word, "from") || equal_nocase(word, "to");
            walk.remove_prefix(word.size());
        }
        return out;
    }
    return std::string(line);
}

std::string quote_if_needed(std::string_view text) {
    bool plain = !text.empty();
    for (char c : text)
        if (is_blank(c) || c == '\'' || c == '"') plain = false;
    if (plain) return std::string(text);
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') out += c;
    }
    return out + "'";
}

}  // namespace querline
