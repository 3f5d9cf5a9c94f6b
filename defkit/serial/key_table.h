// Records saved key by key: one row per key gives its text, node type, the mask bit that says the field is
// present, and the field, with a few columns for the keys that need more. One walker writes a record's rows
// and one reads them back; where a record is read in another order than it is written, its rows say so.
#pragma once

#include "internal.h"

#include <algorithm>
#include <array>
#include <span>
#include <type_traits>
#include <variant>
#include <vector>

namespace defkit::serial {

enum class NodeKind : uint8_t {
    Bool,  // a 16-bit flag, stored as true or false
    U8,    // an unsigned byte
    S8,    // a signed byte
    U16,
    U32,
    S16,
    S32,
    Word,        // a 16-bit word
    SignedWord,  // a 16-bit signed word
    EnumWord,    // a 16-bit word that must not be negative when written
    Chars,       // written as a char string; read as char string or string into a new copy (_KAZCFR)
    String,      // a string with its charset; read into a new NUL-terminated copy (_KAZCFR)
    MeasureH,    // pixels saved as a horizontal measure in the current unit
    MeasureV,
    LengthH,  // as MeasureH, but negative values are special and stored and read unconverted
    LengthV,
    PixelsH,  // pixels saved as a horizontal measure in pixels, whatever the current unit; read as MeasureH
    PixelsV,
    Color,     // a colormap cell saved as a colour record
    Font,      // a font saved as a font record
    Mnemonic,  // a character code saved as its bytes in the application's character set; old form u32
};

template <typename Record>
using Member = std::variant<uint16_t Record::*, uint32_t Record::*, int16_t Record::*, int32_t Record::*,
                            uiString Record::*, uiFont * Record::*, uint8_t Record::*, int8_t Record::*>;

enum KeyFlag : uint8_t {
    key_extension = 0x1,     // the bit is one of the record's extension mask
    key_load_only = 0x2,     // an old key that is read but never written; it has no bit of its own
    key_load_nonzero = 0x4,  // read as present only when the value is not 0
    key_save_only = 0x8,     // written, but never read back into the record
};

template <typename Record>
struct Key {
    const char* key;
    NodeKind kind;
    uint32_t bit;
    Member<Record> member;
    uint8_t flags = 0;
    /// Null: written whenever the bit is set; otherwise also only when this says so.
    bool (*write_if)(const Record&) = nullptr;
    /// Read in ascending order of this column, rows of equal rank in table order.
    uint8_t load_rank = 0;
    /// A key read (as a flag) when this one is absent or of another type: an old name, or this key itself
    /// where older files stored a flag.
    const char* old_key = nullptr;
};

/// What the walkers need besides the record: colours are read from and allocated in the colormap, and a
/// failing setter gives the record's code. Texts are read into the resource manager's memory (_KAZCFR frees
/// them), or with `client_memory` into the application's (_UIAPCFR).
struct Walk {
    yvContext* context;
    uiColormap* colormap;
    int failure;
    bool client_memory = false;
};

template <typename Record>
bool has_bit(const Record& record, const Key<Record>& row) {
    if constexpr (requires { record.extension_mask; }) {
        if (row.flags & key_extension) return (record.mask & uiVwExtension) && (record.extension_mask & row.bit);
    }
    return record.mask & row.bit;
}

template <typename Record>
void set_bit(Record& record, const Key<Record>& row) {
    if constexpr (requires { record.extension_mask; }) {
        if (row.flags & key_extension) {
            record.extension_mask = static_cast<decltype(record.extension_mask)>(record.extension_mask | row.bit);
            record.mask |= uiVwExtension;
            return;
        }
    }
    record.mask |= row.bit;
}

namespace detail {

kazNode* write_value(const Walk& walk, kazNode* node, const char* key, NodeKind kind, uint32_t value, int& code);
kazNode* write_text(const Walk& walk, kazNode* node, const char* key, NodeKind kind, const uiString& text);
kazNode* write_font(const Walk& walk, kazNode* node, const char* key, uiFont* font, int& code);
bool read_value(const Walk& walk, kazNode* node, const char* key, NodeKind kind, uint32_t& value);
bool read_text(const Walk& walk, kazNode* node, const char* key, NodeKind kind, uiString& text, bool& no_memory);
bool read_font(const Walk& walk, kazNode* node, const char* key, uiFont*& font);

}  // namespace detail

/// Writes the rows whose bits the record's masks set, below `node`: 0, walk.failure when a setter fails, or the
/// colour or font serialiser's code.
template <typename Record>
int save_keys(const Walk& walk, std::span<const Key<Record>> rows, const Record& record, kazNode* node) {
    for (const Key<Record>& row : rows) {
        if ((row.flags & key_load_only) || !has_bit(record, row)) continue;
        if (row.write_if && !row.write_if(record)) continue;
        int code = walk.failure;
        kazNode* written = std::visit(
            [&](auto member) -> kazNode* {
                using Field = std::remove_cvref_t<decltype(record.*member)>;
                if constexpr (std::is_same_v<Field, uiString>)
                    return detail::write_text(walk, node, row.key, row.kind, record.*member);
                else if constexpr (std::is_same_v<Field, uiFont*>)
                    return detail::write_font(walk, node, row.key, record.*member, code);
                else
                    return detail::write_value(
                        walk, node, row.key, row.kind,
                        static_cast<uint32_t>(static_cast<std::make_unsigned_t<Field>>(record.*member)), code);
            },
            row.member);
        if (!written) return code;
    }
    return 0;
}

namespace detail {

template <typename Record>
bool read_row(const Walk& walk, const Key<Record>& row, Record& record, kazNode* node, const char* key, NodeKind kind,
              bool& no_memory) {
    return std::visit(
        [&](auto member) -> bool {
            using Field = std::remove_cvref_t<decltype(record.*member)>;
            if constexpr (std::is_same_v<Field, uiString>) {
                return read_text(walk, node, key, kind, record.*member, no_memory);
            } else if constexpr (std::is_same_v<Field, uiFont*>) {
                return read_font(walk, node, key, record.*member);
            } else {
                uint32_t value = 0;
                if (!read_value(walk, node, key, kind, value)) return false;
                if ((row.flags & key_load_nonzero) && value == 0) return false;
                record.*member = static_cast<Field>(value);
                return true;
            }
        },
        row.member);
}

/// Puts the rows of a table that are read into `order`, in load order; rows of one rank keep table order.
/// A table's rows lie side by side, so their addresses give that order without a stable sort's buffer.
template <typename Record>
std::span<const Key<Record>*> load_order(std::span<const Key<Record>> rows, std::span<const Key<Record>*> order) {
    size_t count = 0;
    for (const Key<Record>& row : rows)
        if (!(row.flags & key_save_only)) order[count++] = &row;
    std::span<const Key<Record>*> kept = order.first(count);
    std::sort(kept.begin(), kept.end(), [](const Key<Record>* a, const Key<Record>* b) {
        return a->load_rank != b->load_rank ? a->load_rank < b->load_rank : a < b;
    });
    return kept;
}

}  // namespace detail

/// Reads the rows in load order; the caller has cleared the masks. Consecutive rows of one bit are read in
/// turn while each succeeds and set the bit only when all of them were read; absent keys and keys of another
/// type leave their bit clear. False only when memory for a text fails (kazNoMemory pushed).
template <typename Record>
bool load_keys(const Walk& walk, std::span<const Key<Record>> rows, Record& record, kazNode* node) {
    // Most tables have a few dozen rows: their order is kept on the stack, as a window loads them for each view.
    constexpr size_t rows_on_stack = 64;
    std::array<const Key<Record>*, rows_on_stack> on_stack;
    std::vector<const Key<Record>*> on_heap;
    std::span<const Key<Record>*> room(on_stack);
    if (rows.size() > rows_on_stack) {
        on_heap.resize(rows.size());
        room = on_heap;
    }
    const std::span<const Key<Record>*> order = detail::load_order(rows, room);
    for (size_t i = 0; i < order.size();) {
        const Key<Record>& first = *order[i];
        bool all_read = true;
        size_t end = i;
        while (end < order.size() && order[end]->bit == first.bit && order[end]->flags == first.flags) ++end;
        if (first.flags & key_load_only) end = i + 1;
        for (; i < end; ++i) {
            if (!all_read) continue;
            const Key<Record>& row = *order[i];
            bool no_memory = false;
            all_read = detail::read_row(walk, row, record, node, row.key, row.kind, no_memory);
            if (!all_read && row.old_key)
                all_read = detail::read_row(walk, row, record, node, row.old_key, NodeKind::Bool, no_memory);
            if (no_memory) return false;
        }
        if (all_read && !(first.flags & key_load_only)) set_bit(record, first);
    }
    return true;
}

}  // namespace defkit::serial
