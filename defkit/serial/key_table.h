// Records saved key by key: one row per key gives its text, node type, the mask bit that says the field is
// present, and the field. One walker writes a record's rows and one reads them back, in row order.
#pragma once

#include "internal.h"

#include <span>
#include <variant>

namespace defkit::serial {

enum class NodeKind : uint8_t {
    Bool,      // a 16-bit flag, stored as true or false
    U16,
    U32,
    Word,      // a 16-bit word
    EnumWord,  // a 16-bit word that must not be negative when written
    Chars,     // a text written as a char string, read as char string or string into a new copy (_KAZCFR)
};

template <typename Record>
using Member = std::variant<uint16_t Record::*, uint32_t Record::*, uiString Record::*>;

template <typename Record>
struct Key {
    const char* key;
    NodeKind kind;
    uint32_t bit;
    Member<Record> member;
};

namespace detail {

inline kazNode* write_word(yvContext* context, kazNode* node, const char* key, NodeKind kind, uint32_t value) {
    switch (kind) {
        case NodeKind::Bool:
            return _KAZNSBO(context, node, key, value ? 1 : 0);
        case NodeKind::U16:
            return _KAZNSU2(context, node, key, static_cast<uint16_t>(value));
        case NodeKind::U32:
            return _KAZNSU4(context, node, key, value);
        case NodeKind::Word:
            return _KAZNSUW(context, node, key, static_cast<uint16_t>(value));
        case NodeKind::EnumWord:
            return _KAZNSEW(context, node, key, static_cast<int16_t>(value));
        case NodeKind::Chars:
            break;
    }
    return nullptr;
}

inline bool read_word(yvContext* context, kazNode* node, const char* key, NodeKind kind, uint32_t& value) {
    uint16_t word = 0;
    int status = 1;
    switch (kind) {
        case NodeKind::Bool:
            status = _KAZNGBO(context, node, key, &word);
            break;
        case NodeKind::U16:
            status = _KAZNGU2(context, node, key, &word);
            break;
        case NodeKind::U32:
            return _KAZNGU4(context, node, key, &value) == 0;
        case NodeKind::Word:
            status = _KAZNGUW(context, node, key, &word);
            break;
        case NodeKind::EnumWord:
            status = _KAZNGEW(context, node, key, &word);
            break;
        case NodeKind::Chars:
            return false;
    }
    value = word;
    return status == 0;
}

}  // namespace detail

/// Writes the rows whose bits the record's mask sets, below `node`; false when a setter fails.
template <typename Record>
bool save_keys(yvContext* context, std::span<const Key<Record>> rows, const Record& record, kazNode* node) {
    for (const Key<Record>& row : rows) {
        if (!(record.mask & row.bit)) continue;
        kazNode* written = std::visit(
            [&](auto member) -> kazNode* {
                using Field = std::remove_reference_t<decltype(record.*member)>;
                if constexpr (std::is_same_v<Field, const uiString>) {
                    std::string text(text_of(&(record.*member)));
                    return _KAZNSC(context, node, row.key, text.c_str());
                } else {
                    return detail::write_word(context, node, row.key, row.kind, record.*member);
                }
            },
            row.member);
        if (!written) return false;
    }
    return true;
}

/// Clears the mask and reads the rows. Consecutive rows of one bit are read in turn while each succeeds, and
/// set the bit only when all of them were read; absent keys and keys of another type leave their bit clear.
template <typename Record>
void load_keys(yvContext* context, std::span<const Key<Record>> rows, Record& record, kazNode* node) {
    record.mask = 0;
    for (size_t i = 0; i < rows.size();) {
        const uint32_t bit = rows[i].bit;
        bool all_read = true;
        for (; i < rows.size() && rows[i].bit == bit; ++i) {
            if (!all_read) continue;
            const Key<Record>& row = rows[i];
            all_read = std::visit(
                [&](auto member) -> bool {
                    using Field = std::remove_reference_t<decltype(record.*member)>;
                    if constexpr (std::is_same_v<Field, uiString>) {
                        yvString text{};
                        if (_KAZNGCS(context, node, row.key, &text) != 0) return false;
                        record.*member = uiString{text.text, static_cast<int16_t>(text.length), text.charset};
                        return true;
                    } else {
                        uint32_t value = 0;
                        if (!detail::read_word(context, node, row.key, row.kind, value)) return false;
                        record.*member = static_cast<Field>(value);
                        return true;
                    }
                },
                row.member);
        }
        if (all_read) record.mask |= bit;
    }
}

}  // namespace defkit::serial
