#pragma once
// Ordering one paragraph of mixed-direction text for display, by the Unicode bidirectional algorithm.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <platform/lang/charset.h>

namespace lang {

/// One paragraph laid out for display. Positions count characters of the text's set.
struct BidiLayout {
    std::vector<std::uint32_t> logical_to_visual;  // the visual position of each character
    std::vector<std::uint32_t> visual_to_logical;  // the character at each visual position
    std::vector<std::uint8_t> levels;              // embedding level of each character; odd reads right to left
    std::vector<std::uint32_t> offsets;            // byte offset of each character, and the length at the end
    std::string visual;                            // the characters in visual order, mirrored where needed, in the text's set
};

/// Lays the text out; `right_to_left` gives the paragraph direction. False when the text cannot be laid out.
bool bidi_layout(std::string_view text, const Charset& charset, bool right_to_left, BidiLayout* out);

/// Arabic letters of UTF-8 text already in visual order (left to right) in the forms that join them; other
/// text comes back unchanged.
std::string shape_visual(std::string_view utf8_visual);

}  // namespace lang
