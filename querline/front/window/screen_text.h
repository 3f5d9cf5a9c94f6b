// Cells of UTF-8 text on a fixed-pitch screen: a character takes one cell, an East Asian wide character two,
// a combining mark none, and a tab advances to the next multiple of eight.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace querline::window {

constexpr int tab_cells = 8;

/// Decodes the character at `at` and advances past it; a malformed byte stands for itself.
char32_t next_character(std::string_view text, std::size_t& at);
void append_utf8(std::string& out, char32_t c);
/// Cells one character takes (tabs are not characters here: callers handle them).
int character_cells(char32_t c);
/// Cells the text takes from column 0.
int text_cells(std::string_view text);
/// The longest head of the text that fits into `cells` columns.
std::string_view head_within(std::string_view text, int cells);
/// Cells [first, first + count) of the text, tabs as blanks, half of a wide character as a blank, and
/// blanks padding a short line up to `first` (but not past its end).
std::string cell_range(std::string_view text, int first, int count);
/// Column of the byte offset in the text.
int column_of(std::string_view text, std::size_t offset);
/// Byte offset of the first character that starts at or after the column.
std::size_t offset_of(std::string_view text, int column);
/// First occurrence of the pattern at or after `from`; ASCII letters compare without case when asked.
std::size_t find_text(std::string_view text, std::string_view pattern, std::size_t from, bool match_case);

}  // namespace querline::window
