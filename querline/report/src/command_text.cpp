/*
 * Cuts a command's arguments into keywords, texts, names and integers by moving one shared cursor,
 * at_, over the text. The readers skip blanks first and leave the cursor before an argument they
 * reject, except that scan_name passes over a name that is too long. match_keyword and
 * report_bad_value know nothing of the cursor: they return a length, counted with the leading
 * blanks, that the caller can add to its position. Case folding covers ASCII letters only, for
 * keywords and names alike.
 */
#include "command_text.h"

#include <charconv>

#include "text_width.h"

namespace querline::report {
namespace {

constexpr size_t max_name_length = 30;
constexpr size_t shown_word_length = 10;

// Bytes from 0x80 up count as letters, so the bytes of a UTF-8 character stay together in a name.
// The cast is needed because char may be signed.
bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_name_char(char c) {
    return is_letter(c) || is_digit(c) || c == '_' || c == '$' || c == '#';
}
bool is_quote(char c) {
    return c == '\'' || c == '"';
}

}  // namespace

char fold_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
char fold_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool equal_nocase(std::string_view left, std::string_view right) {
    if (left.size() != right.size()) return false;
    for (size_t i = 0; i < left.size(); ++i)
        if (fold_lower(left[i]) != fold_lower(right[i])) return false;
    return true;
}

std::string upper_case(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = fold_upper(c);
    return out;
}

std::string lower_case(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = fold_lower(c);
    return out;
}

// Counts how many characters agree, then accepts the whole word or an abbreviation of at least the
// minimum. For width with minimum 3, wid and widt match but wi does not.
size_t match_keyword(const Keyword& keyword, std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    size_t matched = 0;
    while (matched < keyword.name.size() && i < text.size() && fold_lower(text[i]) == keyword.name[matched]) {
        ++i;
        ++matched;
    }
    bool whole = matched == keyword.name.size();
    bool enough = keyword.minimum > 0 && matched >= static_cast<size_t>(keyword.minimum);
    if (matched == 0 || !(whole || enough)) return 0;
    // A letter straight after the match means a different word, so widths is refused. Other
    // characters may follow directly: wid10 matches wid and leaves 10 for scan_integer.
    if (i < text.size() && is_letter(text[i])) return 0;
    return i;
}

// Messages that share one line: each text comes without a line end, the line gets one.
void CommandText::print_line(std::initializer_list<std::string> parts) {
    std::string line;
    for (const auto& part : parts) line += part;
    host_.print(line + "\n");
}

void CommandText::skip_blanks() {
    while (at_ < text_.size() && is_blank(text_[at_])) ++at_;
}

bool CommandText::at_end() {
    skip_blanks();
    return at_ >= text_.size();
}

int CommandText::keyword(std::span<const Keyword> table) {
    if (at_end()) return -1;
    for (size_t k = 0; k < table.size(); ++k) {
        // The first matching row wins, so table order settles any overlap.
        if (size_t used = match_keyword(table[k], rest())) {
            at_ += used;
            return static_cast<int>(k + 1);
        }
    }
    return 0;
}

bool CommandText::next_is_quoted() {
    skip_blanks();
    return at_ < text_.size() && is_quote(text_[at_]);
}

std::string_view CommandText::peek_word() {
    skip_blanks();
    size_t end = at_;
    while (end < text_.size() && !is_blank(text_[end])) ++end;
    return text_.substr(at_, end - at_);
}

// On failure out is empty and the cursor stands at the start of the argument.
bool CommandText::read_text(size_t max_length, std::string& out) {
    out.clear();
    if (at_end()) {
        host_.print_message(ReportText::text_missing, {});
        return false;
    }
    size_t start = at_;
    char quote = text_[at_];
    if (is_quote(quote)) {
        size_t i = at_ + 1;
        for (;;) {
            if (i >= text_.size()) {
                std::string_view begin = text_.substr(start, shown_word_length);
                print_line({host_.message_text(ReportText::text_beginning, {begin}),
                            host_.message_text(ReportText::closing_quote_missing, {std::string_view(&quote, 1)})});
                out.clear();
                return false;
            }
            if (text_[i] == quote) {
                // Only the quote that opened the text counts: 'it''s' gives it's, and a " inside
                // it is an ordinary character.
                if (i + 1 < text_.size() && text_[i + 1] == quote) {
                    out += quote;
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            out += text_[i++];
        }
        at_ = i;
    } else {
        // A quote ends plain text as well as a blank does, so abc'd' is read as two arguments.
        size_t i = at_;
        while (i < text_.size() && !is_blank(text_[i]) && !is_quote(text_[i])) out += text_[i++];
        at_ = i;
    }
    // With max_length 101, a text of 100 characters passes and one of 101 fails. Doubled quotes
    // count once, since out is measured and not the source.
    if (out.size() + 1 > max_length) {
        std::string_view begin = text_.substr(start, shown_word_length);
        std::string cut = out.size() > shown_word_length ? host_.message_text(ReportText::text_cut_marker, {}) : "";
        std::string limit = max_length <= 2
                                ? host_.message_text(ReportText::text_too_long_one_character, {})
                                : host_.message_text(ReportText::text_too_long, {std::to_string(max_length - 1)});
        print_line({host_.message_text(ReportText::text_beginning, {begin}), cut, limit});
        out.clear();
        at_ = start;
        return false;
    }
    return true;
}

std::string CommandText::scan_name(bool report) {
    std::string name;
    if (at_end()) {
        if (report) host_.print_message(ReportText::name_missing, {});
        return name;
    }
    while (at_ < text_.size() && is_name_char(text_[at_])) {
        // Reached at the 31st character, so a name of exactly 30 passes. The rest is skipped so
        // that it is not read as the next word.
        if (name.size() == max_name_length) {
            if (report) host_.print_message(ReportText::name_too_long, {std::to_string(max_name_length)});
            while (at_ < text_.size() && is_name_char(text_[at_])) ++at_;
            name.clear();
            return name;
        }
        name += fold_lower(text_[at_++]);
    }
    return name;
}

std::optional<int32_t> CommandText::scan_integer() {
    skip_blanks();
    size_t i = at_;
    if (i < text_.size() && (text_[i] == '+' || text_[i] == '-')) ++i;
    size_t digits = i;
    while (i < text_.size() && is_digit(text_[i])) ++i;
    if (i == digits) return std::nullopt;
    long long value = 0;
    // std::from_chars accepts a minus sign but no plus, so a leading plus is stepped over.
    const char* first = text_.data() + (text_[at_] == '+' ? at_ + 1 : at_);
    auto [end, error] = std::from_chars(first, text_.data() + i, value);
    // at_ has not moved yet, so a number beyond 32 bits is left unread.
    if (error != std::errc() || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    at_ = i;
    return static_cast<int32_t>(value);
}

size_t report_bad_value(ReportHost& host, std::string_view command, std::string_view option, std::string_view text) {
    size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !is_blank(text[i])) ++i;
    std::string_view word = text.substr(start, i - start);
    std::string name(command);
    if (!option.empty()) {
        name += ' ';
        name += option;
    }
    // The word counts as cut when the prefix is shorter than it; only then do the marker and the
    // dots appear.
    std::string_view shown = word.substr(0, prefix_characters(word, shown_word_length));
    bool cut = shown.size() < word.size();
    std::string marker = cut ? host.message_text(ReportText::invalid_value_long_marker, {}) : "";
    host.print_message(ReportText::invalid_value, {name, marker, shown, cut ? "..." : ""});
    return i;
}

// The result can be read back by read_text: a"b becomes "a""b", which gives a"b again.
std::string quote_name(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') out += '"';
    }
    out += '"';
    return out;
}

}  // namespace querline::report
