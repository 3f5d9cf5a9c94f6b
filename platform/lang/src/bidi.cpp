// The bidirectional layout on ICU: the text goes to UTF-16 character by character so that every position maps
// back to one character of the text's own set.
#include "platform/lang/bidi.h"

#include <memory>

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "icu_functions.h"
#include "platform/lang/convert.h"

namespace lang {

// Returns false for a null `out` or when ICU fails; `out` may then be partly filled, so read it
// only after true. Text without characters gives true, with `offsets` holding a single 0.
bool bidi_layout(std::string_view text, const Charset& charset, bool right_to_left, BidiLayout* out) {
    if (!out) return false;
    *out = BidiLayout{};
    std::vector<UChar> units;
    // One entry per UTF-16 unit, naming the character it came from. Characters above U+FFFF take
    // two units, so unit and character positions drift apart: for U+1F600 followed by `a` the
    // entries are 0, 0, 1.
    std::vector<std::uint32_t> unit_to_char;
    std::vector<char32_t> codes;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t length = charset.char_length(text, pos);
        if (length == 0) break;
        char32_t code = charset.to_unicode(text.substr(pos, length));
        out->offsets.push_back(static_cast<std::uint32_t>(pos));
        codes.push_back(code);
        UChar buffer[2];
        int32_t n = 0;
        UBool error = false;
        U16_APPEND(buffer, n, 2, code, error);
        // A code that UTF-16 cannot hold still gets one unit, so every character keeps a place in
        // the visual map.
        if (error) {
            buffer[0] = 0xFFFD;
            n = 1;
        }
        for (int32_t i = 0; i < n; ++i) {
            units.push_back(buffer[i]);
            unit_to_char.push_back(static_cast<std::uint32_t>(codes.size() - 1));
        }
        pos += length;
    }
    // Closes the last character: `offsets` has one entry more than there are characters, and
    // character c spans offsets[c] up to offsets[c + 1]. A one-byte character followed by a
    // two-byte one gives 0, 1, 3.
    out->offsets.push_back(static_cast<std::uint32_t>(text.size()));
    const std::size_t count = codes.size();
    if (count == 0) return true;

    const IcuFunctions& functions = icu();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, decltype(functions.bidi_close)> bidi(
        functions.bidi_open(static_cast<int32_t>(units.size()), 0, &status), functions.bidi_close);
    if (U_FAILURE(status) || !bidi) return false;
    functions.bidi_set_paragraph(bidi.get(), units.data(), static_cast<int32_t>(units.size()),
                                 right_to_left ? UBIDI_RTL : UBIDI_LTR, nullptr, &status);
    if (U_FAILURE(status)) return false;

    out->levels.resize(count);
    out->logical_to_visual.assign(count, 0);
    std::vector<int32_t> visual_units(units.size());
    functions.bidi_visual_map(bidi.get(), visual_units.data(), &status);
    if (U_FAILURE(status)) return false;
    for (std::size_t c = 0; c < count; ++c) out->levels[c] = 0;
    // Characters in visual order: a surrogate pair appears once, at its first visual unit.
    std::vector<bool> seen(count, false);
    for (int32_t unit : visual_units) {
        if (unit < 0) continue;
        std::uint32_t c = unit_to_char[static_cast<std::size_t>(unit)];
        if (seen[c]) continue;
        seen[c] = true;
        out->logical_to_visual[c] = static_cast<std::uint32_t>(out->visual_to_logical.size());
        out->visual_to_logical.push_back(c);
    }
    for (std::size_t unit = 0; unit < units.size(); ++unit)
        out->levels[unit_to_char[unit]] = functions.bidi_level_at(bidi.get(), static_cast<int32_t>(unit));
    for (std::uint32_t c : out->visual_to_logical) {
        std::string_view one = text.substr(out->offsets[c], out->offsets[c + 1] - out->offsets[c]);
        // Odd levels run right to left, where paired signs such as parentheses show their mirror
        // image.
        char32_t mirrored = (out->levels[c] & 1) ? functions.mirror(codes[c]) : codes[c];
        if (mirrored == codes[c]) {
            out->visual.append(one);
            continue;
        }
        // The mirrored character in the text's own set; kept as it is when the set has no such character.
        char bytes[4];
        int32_t n = 0;
        UBool error = false;
        U8_APPEND(reinterpret_cast<uint8_t*>(bytes), n, 4, mirrored, error);
        std::string back = convert(std::string_view(bytes, static_cast<std::size_t>(n)), lang::utf8(), charset);
        // A replacement of another byte length is dropped, so each character takes as many bytes
        // in `visual` as it has in `text`.
        out->visual.append(error || back.size() != one.size() ? std::string(one) : back);
    }
    return true;
}

// The input must already be in visual order, left to right, as the shaping options tell ICU. Every
// failure returns the input unshaped, so the caller still has text to show.
std::string shape_visual(std::string_view utf8_visual) {
    const IcuFunctions& functions = icu();
    UErrorCode status = U_ZERO_ERROR;
    int32_t units = 0;
    functions.utf16_from_utf8(nullptr, 0, &units, utf8_visual.data(), static_cast<int32_t>(utf8_visual.size()),
                              &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::string(utf8_visual);
    // The measuring call has no buffer, so an overflow is its normal outcome. ICU functions do
    // nothing when handed a failed status, hence the reset.
    status = U_ZERO_ERROR;
    std::vector<UChar> text(static_cast<std::size_t>(units) + 1);
    functions.utf16_from_utf8(text.data(), units + 1, nullptr, utf8_visual.data(),
                              static_cast<int32_t>(utf8_visual.size()), &status);
    if (U_FAILURE(status)) return std::string(utf8_visual);
    std::vector<UChar> shaped(static_cast<std::size_t>(units) + 1);
    // The fixed length keeps the number of UTF-16 units: where two letters join into one ligature,
    // a space next to it fills the gap.
    const uint32_t options =
        U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_VISUAL_LTR | U_SHAPE_LENGTH_FIXED_SPACES_NEAR;
    int32_t length = functions.shape_arabic(text.data(), units, shaped.data(), units + 1, options, &status);
    if (U_FAILURE(status)) return std::string(utf8_visual);
    // One UTF-16 unit needs at most 3 bytes of UTF-8; a surrogate pair needs 4 for its two units.
    std::string out(static_cast<std::size_t>(length) * 3 + 1, '\0');
    int32_t bytes = 0;
    functions.utf8_from_utf16(out.data(), static_cast<int32_t>(out.size()), &bytes, shaped.data(), length, &status);
    if (U_FAILURE(status)) return std::string(utf8_visual);
    out.resize(static_cast<std::size_t>(bytes));
    return out;
}

}  // namespace lang
