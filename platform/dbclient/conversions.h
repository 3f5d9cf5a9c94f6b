#pragma once
// Values between caller slots and engines.
#include <optional>
#include <string>
#include <string_view>

#include "engine.h"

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

/// Reads element `element` of a bound slot into a value; a conversion error code, or 0.
int load_value(const Slot& slot, size_t element, std::string_view date_format, Value& value);

/// Bytes of a value as a long column reads them (text as text, blobs as bytes, numbers as their text).
std::string value_bytes(const Value& value, int16_t column_type, std::string_view date_format);

}  // namespace dbclient
