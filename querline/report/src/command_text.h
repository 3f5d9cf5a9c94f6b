#pragma once
// Walking a command's argument text: blanks, keywords with abbreviations, quoted or plain text
// arguments, names and integers. Errors are printed through the host as numbered messages.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "querline/report/host.h"

namespace querline::report {

/// A keyword and its shortest accepted abbreviation (0 = the whole word only).
struct Keyword {
    std::string_view name;
    int minimum;
};

class CommandText {
  public:
    CommandText(std::string_view text, ReportHost& host) : text_(text), host_(host) {}

    void skip_blanks();
    bool at_end();
    std::string_view rest() const { return text_.substr(at_); }
    size_t position() const { return at_; }
    void advance(size_t count) { at_ += count; }
    void set_position(size_t at) { at_ = at; }

    /// 1-based index of the keyword the next word matches; 0 when none does, -1 when only blanks remain.
    /// The text advances over the keyword only when one matched.
    int keyword(std::span<const Keyword> table);
    /// The row (anything with a name and a minimum) whose keyword the next word matches, or nullptr.
    /// The text advances over the keyword only when one matched.
    template <class Row>
    const Row* find_keyword(std::span<const Row> table);

    /// Reads one text argument, quoted (doubled quotes stand for one) or up to a blank or quote.
    /// At most max_length - 1 characters; false after a message.
    bool read_text(size_t max_length, std::string& out);
    /// True when the next non-blank character opens a quoted text.
    bool next_is_quoted();

    /// Reads an identifier of at most 30 characters, folded to lower case; empty when none or too long.
    std::string scan_name(bool report);

    /// A signed decimal integer; nullopt (and nothing consumed) when none is there.
    std::optional<int32_t> scan_integer();

    /// The next word up to a blank (not consumed).
    std::string_view peek_word();

  private:
    void print_line(std::initializer_list<std::string> parts);

    std::string_view text_;
    size_t at_ = 0;
    ReportHost& host_;
};

/// Length of the match of one keyword at the start of text (leading blanks included), 0 when none.
size_t match_keyword(const Keyword& keyword, std::string_view text);

template <class Row>
const Row* CommandText::find_keyword(std::span<const Row> table) {
    if (at_end()) return nullptr;
    for (const Row& row : table) {
        if (size_t used = match_keyword(Keyword{row.name, row.minimum}, rest())) {
            at_ += used;
            return &row;
        }
    }
    return nullptr;
}

bool equal_nocase(std::string_view left, std::string_view right);
char fold_lower(char c);
char fold_upper(char c);
std::string upper_case(std::string_view text);
std::string lower_case(std::string_view text);

/// Prints the bad-value message for the word at the start of text: "<command> <option>" and the word
/// (cut to ten characters); returns the characters to skip.
size_t report_bad_value(ReportHost& host, std::string_view command, std::string_view option, std::string_view text);

/// A name in double quotes with inner double quotes doubled, as CLEAR and the clean-up pass it to COLUMN.
std::string quote_name(std::string_view name);

}  // namespace querline::report
