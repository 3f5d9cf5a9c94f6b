#pragma once
// Values between caller slots and engines.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "engine.h"
#include "platform/dbclient/errors.h"

namespace dbclient {

/// Plain exact decimal text of a number text ("1.50" -> "1.5", "1e3" -> "1000", "-0" -> "0"); nullopt when the
/// text is not a number.
std::optional<std::string> normalize_number(std::string_view text);

/// Text form of a value for a text slot: numbers exact, blobs in hex, dates through the date format.
std::string value_text(const Value& value, int16_t column_type, std::string_view date_format);

/// Stores a value into element `element` of a slot. Returns 0, error::truncated, error::null_without_indicator
/// or a conversion error (invalid_number, bad_date).
int store_value(const Value& value, int16_t column_type, std::string_view date_format, const Slot& slot,
                size_t element);

/// Stores a value that is not a number into a number or string buffer as its text, as a text buffer would hold
/// it: an engine whose columns take any value (SQLite), and a double that is not a number (NaN), still show.
/// Returns 0 or error::truncated; error::invalid_number for a buffer that cannot hold a text.
int store_as_text(const Value& value, int16_t column_type, std::string_view date_format, const Slot& slot,
                  size_t element);

inline unsigned char* element_at(const Slot& slot, size_t element) {
    return static_cast<unsigned char*>(slot.buffer) + element * slot.element_size;
}
inline void set_indicator(const Slot& slot, size_t element, int16_t value) {
    if (slot.indicators) slot.indicators[element] = value;
}
inline void set_length(const Slot& slot, size_t element, size_t length) {
    if (slot.lengths) slot.lengths[element] = static_cast<uint32_t>(length);
}
inline void set_code(const Slot& slot, size_t element, int code) {
    if (slot.return_codes) slot.return_codes[element] = static_cast<uint16_t>(code);
}

/// Copies bytes into room bytes at `at`, element `element` of the slot; marks truncation. Returns 0 or
/// error::truncated.
inline int copy_bytes(const Slot& slot, size_t element, unsigned char* at, size_t room, std::string_view bytes) {
    size_t stored = std::min(room, bytes.size());
    if (stored) std::memcpy(at, bytes.data(), stored);
    set_length(slot, element, stored);
    if (stored < bytes.size()) {
        set_indicator(slot, element, bytes.size() > 32767 ? indicator::too_long : static_cast<int16_t>(bytes.size()));
        return error::truncated;
    }
    set_indicator(slot, element, indicator::value);
    return 0;
}

/// A whole number's text at its longest: "-9223372036854775808".
inline constexpr size_t longest_integer_text = 20;

/// Marks element `element` of a number or string buffer as holding a number's text of `length` bytes and its
/// closing NUL.
inline void mark_number_stored(const Slot& slot, size_t element, size_t length) {
    set_length(slot, element, length);
    set_indicator(slot, element, indicator::value);
    set_code(slot, element, 0);
}

/// store_value for the commonest fetches, done in the caller's loop: a text into a text buffer of a column that
/// shows it as it is, and a whole number or a number whose text is known to be plain into a number buffer. False,
/// having stored nothing, for anything else, which store_value takes. Inlined always: it runs for every value fetched.
[[gnu::always_inline]] inline bool store_common(const Value& value, int16_t column_type, const Slot& slot,
                                                size_t element, int& code) {
    if (value.kind == Value::Kind::text &&
        (slot.type == ExternalType::chars || slot.type == ExternalType::long_chars) &&
        column_type != column_type::date && column_type != column_type::number) {
        code = copy_bytes(slot, element, element_at(slot, element), slot.element_size, value.text());
        set_code(slot, element, code);
        return true;
    }
    if (slot.type != ExternalType::number && slot.type != ExternalType::string) return false;
    std::string_view plain;
    if (value.kind == Value::Kind::integer && slot.element_size > longest_integer_text) {
        if (!value.is_held()) {
            // The digits go straight into the buffer: they are the number's plain form, and they always fit.
            char* first = reinterpret_cast<char*>(element_at(slot, element));
            char* end = std::to_chars(first, first + longest_integer_text, value.integer).ptr;
            *end = 0;
            mark_number_stored(slot, element, static_cast<size_t>(end - first));
            code = 0;
            return true;
        }
        if (value.held.size() > longest_integer_text) return false;
        plain = value.held;
    } else if (value.kind == Value::Kind::number && value.plain_number && value.text().size() < slot.element_size) {
        plain = value.text();
    } else {
        return false;
    }
    unsigned char* at = element_at(slot, element);
    std::memcpy(at, plain.data(), plain.size());
    at[plain.size()] = 0;
    mark_number_stored(slot, element, plain.size());
    code = 0;
    return true;
}

/// Reads element `element` of a bound slot into a value; a conversion error code, or 0.
int load_value(const Slot& slot, size_t element, std::string_view date_format, Value& value);
/// load_value, except that texts, bytes and a number's plain text stay in the slot's buffer (Value::held) instead of
/// being copied: the value lasts only while the buffer keeps them. Refills a value of a row before without
/// allocating.
int view_value(const Slot& slot, size_t element, Value& value);

/// Bytes of a value as a long column reads them (text as text, blobs as bytes, numbers as their text).
std::string value_bytes(const Value& value, int16_t column_type, std::string_view date_format);

}  // namespace dbclient
