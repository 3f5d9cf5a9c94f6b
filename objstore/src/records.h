// Shared pieces of the record layer: type codes and sizes, value conversion and the packed-record helpers.
#pragma once

#include <objstore/objstore.h>

#include <cstddef>
#include <cstdint>

#include "type_codes.h"

namespace objstore {

constexpr const char* creating_suffix = "-creating";  // a new store's name while it is being made
constexpr int32_t search_key_mark = 0x515A534B;       // child word of a search key: '%' may end its last text
constexpr int type_code(uint16_t type) {
    return codes::of(type);
}
constexpr uint16_t type_word(int code) {
    return static_cast<uint16_t>(code << 11);
}

/// Bytes a field of this type takes in an application structure (pointers at the machine's width).
size_t native_size(uint16_t type);
/// Converts a value between numeric type codes; false when either type is not numeric.
bool convert_value(int from_code, const void* from, int to_code, void* to);

struct Value {
    const uint8_t* data;
    size_t length;
    int code;
};
/// Value k of a packed record (empty when the directory does not hold together there). Inline: every key
/// compare of a lookup goes through it.
inline Value value_of(const uint8_t* record, size_t length, size_t k) {
    if (length < 4 || k >= record[1] || 2 + 2 * (k + 2) > length) return {record, 0, 31};
    uint16_t word, next;
    __builtin_memcpy(&word, record + 2 + 2 * k, 2);
    __builtin_memcpy(&next, record + 2 + 2 * (k + 1), 2);
    size_t start = word & 0x7FF, end = k + 1 == record[1] ? next : size_t(next & 0x7FF);
    if (start > end || end > length) return {record, 0, type_code(word)};
    return {record + start, end - start, type_code(word)};
}
inline size_t record_length_of_entry(const uint8_t* entry) {
    uint16_t length;
    __builtin_memcpy(&length, entry + 4, 2);
    return length >= 2 ? length - 2u : 0;
}

int32_t record_compare(yvContext* context, const uint8_t* key, const uint8_t* entry);
bool record_order_word(const uint8_t* entry, uint16_t* group, uint32_t* word);
bool record_cut_separator(yvContext* context, uint8_t* separator, size_t values);

void* allocate(qziFile* file, size_t size);
void release(qziFile* file, void* block);

/// Unpacks a record whose directory was checked (valid_record over `length`, the length its directory gives)
/// into the structure; 1, or a negative status.
int unpack_record(yvContext* context, qziFile* file, const uint8_t* record, size_t length, void* structure,
                  const qzsStrcD* desc);
/// Loads the record of an index entry into a new or given object.
int load_object(yvContext* context, qziFile* file, const uint8_t* entry, void** object, const qzsStrcD* desc);
/// UI-string conversion of each object of the array (or of one object).
int convert_ui_strings(yvContext* context, qziFile* file, void** objects, uint32_t count);

}  // namespace objstore
