/*
 * Converts text between character sets, with Unicode as the middle step. Equal sets and pure ASCII
 * between ASCII-based sets are plain copies; a multibyte target collects UTF-16 and hands it to
 * ICU in runs; other targets are written one character at a time, through the reverse map or as
 * UTF-8. What a single-byte or multibyte target cannot show becomes '?'. The in-place form and the
 * size factor rest on the same rule, that a single-byte pair keeps the length.
 */
#include "charset_data.h"
#include "icu_functions.h"

#include <platform/lang/convert.h>

#include <unicode/utf16.h>
#include <cstring>

namespace lang {

namespace {

bool all_ascii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// '?' is looked up because a set may hold it at another byte; the ASCII code serves if it has
// none.
char single_byte_substitute(const Charset& to) {
    const auto& map = to.data()->from_unicode;
    const auto it = map.find(U'?');
    return it == map.end() ? '?' : static_cast<char>(it->second);
}

// Non-ASCII text, as UTF-16, into a multibyte set through ICU, with '?' for what the set cannot show.
// ICU takes 32-bit lengths, so a long text goes in pieces that end between characters.
void append_from_utf16(std::string& result, std::u16string_view pivot, const Charset& to) {
    constexpr std::size_t piece_units = 1 << 20;
    UConverter* converter = to.data()->lenient;
    std::size_t start = 0;
    while (start < pivot.size()) {
        std::size_t end = std::min(pivot.size(), start + piece_units);
        // A piece must not end between the halves of a surrogate pair. If unit 1048575 is a lead,
        // the piece stops before it and the next one starts with the whole pair.
        if (end < pivot.size() && U16_IS_LEAD(pivot[end - 1])) --end;
        const auto units = static_cast<int32_t>(end - start);
        std::string piece(UCNV_GET_MAX_BYTES_FOR_STRING(units, to.max_char_length()), '\0');
        UErrorCode status = U_ZERO_ERROR;
        const int32_t written = icu().from_utf16(converter, piece.data(), static_cast<int32_t>(piece.size()),
                                                 reinterpret_cast<const UChar*>(pivot.data() + start), units, &status);
        if (U_FAILURE(status)) {
            // A failed piece still leaves a trace, one '?' for each UTF-16 unit.
            result.append(end - start, '?');
        } else {
            result.append(piece.data(), static_cast<std::size_t>(written));
        }
        start = end;
    }
}

// Into a multibyte set. Control codes are written as they stand (some ICU tables swap control codes
// that the common tables keep); runs of other characters go to ICU.
std::string encode_multibyte(std::string_view text, const Charset& from, const Charset& to) {
    std::string result;
    result.reserve(text.size());
    std::u16string pivot;
    for (std::size_t pos = 0; pos < text.size();) {
        const UnicodeStep step = unicode_at(from, text, pos);
        pos += step.length;
        if (step.c < 0x20 || step.c == 0x7F) {
            // The collected run must be written before the control code, or the two would change
            // places.
            append_from_utf16(result, pivot, to);
            pivot.clear();
            result += static_cast<char>(step.c);
        } else if (step.c < 0x10000) {
            pivot += static_cast<char16_t>(step.c);
        } else {
            pivot += static_cast<char16_t>(U16_LEAD(step.c));
            pivot += static_cast<char16_t>(U16_TRAIL(step.c));
        }
    }
    // Writes what follows the last control code.
    append_from_utf16(result, pivot, to);
    return result;
}

}  // namespace

std::string convert(std::string_view text, const Charset& from, const Charset& to) {
    if (from.id() == to.id()) return std::string(text);
    if (from.ascii_based() && to.ascii_based() && all_ascii(text)) return std::string(text);
    if (to.kind() == Charset::Kind::multibyte) return encode_multibyte(text, from, to);

    std::string result;
    result.reserve(to.kind() == Charset::Kind::utf8 ? text.size() * 2 : text.size());
    const char substitute = to.single_byte() ? single_byte_substitute(to) : '?';
    for (std::size_t pos = 0; pos < text.size();) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        // Safe to test byte by byte, since `pos` is always at the start of a character here.
        if (lead < 0x80 && from.ascii_based() && to.ascii_based()) {
            result += static_cast<char>(lead);
            ++pos;
            continue;
        }
        const UnicodeStep step = unicode_at(from, text, pos);
        pos += step.length;
        if (to.kind() == Charset::Kind::utf8) {
            utf8_append(result, step.c);
            continue;
        }
        const auto& map = to.data()->from_unicode;
        const auto it = map.find(step.c);
        result += it == map.end() ? substitute : static_cast<char>(it->second);
    }
    return result;
}

bool converts_in_place(const Charset& from, const Charset& to) {
    return from.id() == to.id() || (from.single_byte() && to.single_byte());
}

bool convert_in_place(std::span<char> text, const Charset& from, const Charset& to) {
    if (!converts_in_place(from, to)) return false;
    const std::string converted = convert(std::string_view(text.data(), text.size()), from, to);
    // Both sets are single-byte or the same, so the lengths agree and the text is filled exactly.
    std::memcpy(text.data(), converted.data(), std::min(converted.size(), text.size()));
    return true;
}

int size_factor(const Charset& from, const Charset& to) {
    if (converts_in_place(from, to)) return 1;
    // A character takes at least one source byte, so the target's longest character bounds the
    // growth: latin1 to UTF-8 gives 4.
    return std::max(1, to.max_char_length());
}

}  // namespace lang
