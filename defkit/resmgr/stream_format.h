// The node stream's bytes: one tag per node, the list and record framing, and the limits of its values. The
// format is described in docs/resource-file-format.md.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "internal.h"

namespace defkit::stream {

enum : uint8_t {
    tag_true = 1,
    tag_false = 2,
    tag_u8 = 3,
    tag_u16 = 4,
    tag_u32 = 5,
    tag_word = 6,
    tag_s8 = 7,
    tag_s16 = 8,
    tag_s32 = 9,
    tag_signed_word = 10,
    tag_blob = 12,
    tag_chars = 13,
    tag_string = 14,
    tag_list = 16,
    element_mark = 17,
    list_end = 18,
    tag_record = 19,
    name_by_id = 20,
    name_inline = 21,
    record_end = 22,
    tag_measure = 23,
};

/// The tag of a scalar, blob or char-string node type.
constexpr uint8_t tag_of(uint16_t type) {
    switch (type) {
        case kazTypeU8:
            return tag_u8;
        case kazTypeU16:
            return tag_u16;
        case kazTypeU32:
            return tag_u32;
        case kazTypeWord:
            return tag_word;
        case kazTypeS8:
            return tag_s8;
        case kazTypeS16:
            return tag_s16;
        case kazTypeS32:
            return tag_s32;
        case kazTypeSignedWord:
            return tag_signed_word;
        case kazTypeBlob:
            return tag_blob;
        case kazTypeChars:
            return tag_chars;
        default:
            return 0;
    }
}

constexpr int max_depth = 200;             // nesting of lists and records, for writers and readers alike
constexpr uint32_t max_value = 64u << 20;  // bytes of one blob or char string
constexpr uint32_t max_string = 0xFFFF;    // a string's length field keeps 16 bits
constexpr uint32_t max_row_text = 0xFFFE;  // a text moved into a string-table row

/// The stream's numbers, high byte first, for a reader that derives from this with itself as `Reader` and has
/// `bool byte(uint8_t&)`. Each is false when the bytes run out.
template <typename Reader>
class NumberReads {
  public:
    bool u16(uint16_t& out) {
        uint8_t a, b;
        if (!reader().byte(a) || !reader().byte(b)) return false;
        out = uint16_t(a << 8 | b);
        return true;
    }
    bool u32(uint32_t& out) {
        uint16_t a, b;
        if (!u16(a) || !u16(b)) return false;
        out = uint32_t(a) << 16 | b;
        return true;
    }

  private:
    Reader& reader() { return static_cast<Reader&>(*this); }
};

}  // namespace defkit::stream

namespace defkit {

/// A text of a resource content on its way to a string-table row.
struct PendingRow {
    std::string text;
    uint16_t charset;
};

/// The writer's user data while a resource content is packed: the stream bytes and the texts are collected
/// here, and written into the store only once the whole tree has been packed.
struct ContentSink {
    static constexpr uint32_t tag = 0x4B5A534B;
    uint32_t magic = tag;
    kazFile* file = nullptr;
    std::vector<uint8_t> bytes;
    std::vector<PendingRow> rows;
    bool names_full = false;
    std::unordered_map<const char*, uint16_t> ids_by_text;  // interned names keep their text where it is
};

void emit(yvContext* context, kazStreamWriter* writer, uint8_t byte);
int pack_tree(yvContext* context, const kazNode* node, kazStreamWriter* writer);

}  // namespace defkit
