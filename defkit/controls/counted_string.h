// Counted strings inside the library: the readable forms of the _WGSTR operations.
#pragma once

#include <defkit/counted_string.h>

#include <string_view>

namespace defkit::controls {

/// The string's length in bytes: the stored one, or the measured one for -1; 0 for a null text.
size_t source_length(const uiString& string);
/// The destination becomes a client copy of the source; 0 or wgStrNoMemory (text then null).
int copy_string(yvContext* context, uiString& destination, const uiString& source);
/// Appends; 0 or wgStrNoMemory (destination unchanged).
int append_string(yvContext* context, uiString& destination, const uiString& source);
/// Releases the text; the character set stays.
void clear_string(yvContext* context, uiString& string);
/// A view of the string's bytes (empty for a null text).
std::string_view string_view(const uiString& string);

}  // namespace defkit::controls
