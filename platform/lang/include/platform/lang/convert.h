#pragma once
// Conversion of text between character sets, and the blank-to-tab compression of output lines.

#include <platform/lang/charset.h>

#include <span>
#include <string>
#include <string_view>

namespace lang {

/// The text converted from `from` to `to`. A character that `to` cannot show becomes a substitute
/// ('?' in most sets); a bad byte of the input becomes one substitute. Never fails.
std::string convert(std::string_view text, const Charset& from, const Charset& to);

/// True when a conversion from `from` to `to` never changes the byte length of a text, so that it can
/// be done in the text's own buffer (the same set, or two single-byte sets).
bool converts_in_place(const Charset& from, const Charset& to);

/// Converts `text` in its own buffer; false (text unchanged) when converts_in_place is false.
bool convert_in_place(std::span<char> text, const Charset& from, const Charset& to);

/// An upper bound of (converted bytes / input bytes) for a conversion from `from` to `to`, at least 1.
int size_factor(const Charset& from, const Charset& to);

/// The line with runs of blanks that reach a tab stop (every 8 columns) replaced by tabs, as a
/// terminal with hardware tabs would show it, and trailing blanks removed. A lone blank is kept as
/// a blank. Columns count display widths; `start_column` is the column of the line's first character
/// (a tab moves to the next multiple of 8 after it). Tabs already in the line are kept.
std::string blanks_to_tabs(std::string_view line, const Charset& charset, int start_column = 0);
/// blanks_to_tabs, appended to `out`: only the part of `out` that it appended is trimmed.
void append_blanks_to_tabs(std::string& out, std::string_view line, const Charset& charset, int start_column = 0);
/// blanks_to_tabs into `out`, which has room for line.size() characters (the result is never longer); returns
/// the length of the result.
std::size_t blanks_to_tabs_into(char* out, std::string_view line, const Charset& charset, int start_column = 0);

}  // namespace lang
