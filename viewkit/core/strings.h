// Toolkit-owned and client-owned string descriptors. Toolkit copies live on the context's heap, are
// NUL-terminated and carry an exact length; client copies come from the application's client memory.
#pragma once

#include <string>
#include <string_view>

#include <viewkit/viewkit.h>

namespace viewkit {

/// The byte length a descriptor stands for: -1 resolved to the NUL-terminated length, 0 for no text.
std::size_t resolved_length(const uiString& string);
/// The descriptor's text as a view (empty when it has none).
std::string_view string_view_of(const uiString& string);
/// A toolkit-owned copy of a text with the given character set (0: the application's default).
uiStatus string_from(yvContext* context, uiString* destination, std::string_view text, uint16_t charset = 0);
/// A client-owned copy of a text.
uiStatus client_string_from(yvContext* context, uiString* destination, std::string_view text, uint16_t charset = 0);
/// Points a descriptor at a static text of the toolkit (character set 31).
std::size_t string_from_literal(uiString* destination, const char* text);
/// Replaces a toolkit string by a copy with every '&' doubled, so that the window layer shows it literally.
uiStatus double_ampersands(yvContext* context, uiString* string);
/// Undoes double_ampersands for a text handed back to the application.
std::string single_ampersands(std::string_view stored);
/// The number of CR LF pairs, and the resolved length through `out_length`.
std::size_t count_line_breaks(const uiString& string, std::size_t* out_length);
/// True when a descriptor's text equals a toolkit string's; `ignore_case` compares ASCII letters without case.
/// The descriptor's character set (0: the application's) must be one the application's set can show.
bool strings_equal(yvContext* context, const uiString& stored, const uiString& given, bool ignore_case);
uint16_t default_charset(yvContext* context);
/// A text of a character set (0: the application's) in the window layer's form, UTF-8; the text as it stands when
/// the set is UTF-8 or ASCII, or unknown.
std::string layer_text(yvContext* context, std::string_view text, uint16_t charset = 0);
/// A text read from a native window (UTF-8) in the application's set; as it stands in a UTF-8 or ASCII application.
/// A character the application's set cannot show becomes its substitute.
std::string application_text(yvContext* context, std::string_view layer);

}  // namespace viewkit
