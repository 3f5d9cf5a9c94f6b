// Typed node accessors: a setter and getters for every node type, lists and records, type and child counts,
// emptying and destroying, and deep copy and move of subtrees.
#include <cstring>

#include "internal.h"

using namespace defkit;

namespace {

/// Finds or creates the node and gives it the type with an empty value; null on failure (error pushed).
kazNode* prepare(yvContext* context, kazNode* start, const char* path, uint16_t type) {
    if (!state_of(context)) return nullptr;
    kazNode* node = find_or_create(context, start, path);
    if (!node) return nullptr;
    std::memset(&node->value, 0, sizeof node->value);
    node->type = type;
    return node;
}

/// The node of that type: 0; 1 when there is none; kazWrongType (pushed) for another type.
int typed(yvContext* context, kazNode* start, const char* path, uint16_t type, kazNode*& node) {
    node = state_of(context) ? find_node(context, start, path) : nullptr;
    if (!node) return 1;
    if (node->type != type) return fail(context, kazWrongType);
    return kazOk;
}

using NodeValue = decltype(kazNode::value);

/// The typed node's value, read from the member `field` of its value into `*value` (when given); status as typed().
template <auto field, typename T>
int get_field(yvContext* context, kazNode* start, const char* path, uint16_t type, T* value) {
    kazNode* node;
    int status = typed(context, start, path, type, node);
    if (status == kazOk && value) *value = static_cast<T>(node->value.*field);
    return status;
}

/// The prepared node, with `value` stored in the member `field` of its value; null as prepare().
template <auto field, typename T>
kazNode* set_field(yvContext* context, kazNode* start, const char* path, uint16_t type, T value) {
    kazNode* node = prepare(context, start, path, type);
    if (node) node->value.*field = value;
    return node;
}

kazNode* set_bytes(yvContext* context, kazNode* start, const char* path, uint16_t type, const void* bytes,
                   size_t length, uint16_t charset) {
    kazNode* node = prepare(context, start, path, type);
    if (!node) return nullptr;
    node->value.bytes.charset = charset;
    Chunk* chain;
    if (!store_value(context, bytes, length, chain)) return nullptr;
    node->value.bytes.chain = chain;
    return node;
}

bool is_text_type(uint16_t type) {
    return type == kazTypeBlob || type == kazTypeChars || type == kazTypeString;
}

/// A new copy of the node's bytes from _KAZCAL, with a NUL after them when asked.
int copy_out(yvContext* context, const kazNode* node, bool terminate, size_t& length, char*& copy) {
    length = value_length(node->value.bytes.chain);
    copy = nullptr;
    if (length == 0 && !terminate) return kazOk;
    copy = static_cast<char*>(_KAZCAL(context, length + (terminate ? 1 : 0)));
    if (!copy) return fail(context, kazNoMemory);
    read_value(node->value.bytes.chain, copy, length);
    if (terminate) copy[length] = 0;
    return kazOk;
}

/// A detached copy of the subtree; null (kazNoMemory pushed) when memory fails.
kazNode* clone_tree(yvContext* context, const kazNode* source) {
    struct Pending {
        const kazNode* source;
        kazNode* parent;
    };
    std::vector<Pending> pending{{source, nullptr}};
    kazNode* top = nullptr;
    while (!pending.empty()) {
        Pending item = pending.back();
        pending.pop_back();
        kazNode* copy = new_node(context, item.source->type);
        if (!copy) {
            free_node(context, top);
            return nullptr;
        }
        copy->name = item.source->name;
        if (is_text_type(item.source->type)) {
            copy->value.bytes.charset = item.source->value.bytes.charset;
            size_t length = value_length(item.source->value.bytes.chain);
            std::vector<uint8_t> bytes(length);
            read_value(item.source->value.bytes.chain, bytes.data(), length);
            Chunk* chain;
            if (!store_value(context, bytes.data(), length, chain)) {
                if (!top)
                    top = copy;
                else if (item.parent)
                    append_child(item.parent, copy);
                free_node(context, top);
                return nullptr;
            }
            copy->value.bytes.chain = chain;
        } else if (!is_container(item.source)) {
            copy->value = item.source->value;
        }
        if (item.parent) {
            if (item.parent->type == kazTypeList) copy->id = next_element_id(context);
            append_child(item.parent, copy);
        } else {
            top = copy;
        }
        if (is_container(item.source))
            for (const kazNode* child = item.source->value.children.last; child; child = child->prev)
                pending.push_back({child, copy});
    }
    return top;
}

/// Gives `target` the type and value (or children) of `source`, which is left an empty bool.
void take_over(kazNode* target, kazNode* source) {
    target->type = source->type;
    target->value = source->value;
    if (is_container(target))
        for (kazNode* child = target->value.children.first; child; child = child->next) child->parent = target;
    std::memset(&source->value, 0, sizeof source->value);
    source->type = kazTypeBool;
}

}  // namespace

DEFKIT_API kazNode* _KAZNSBO(yvContext* c, kazNode* s, const char* p, uint16_t v) {
    return set_field<&NodeValue::u16>(c, s, p, kazTypeBool, v);
}
DEFKIT_API kazNode* _KAZNSU2(yvContext* c, kazNode* s, const char* p, uint16_t v) {
    return set_field<&NodeValue::u16>(c, s, p, kazTypeU16, v);
}
DEFKIT_API kazNode* _KAZNSUW(yvContext* c, kazNode* s, const char* p, uint16_t v) {
    return set_field<&NodeValue::u16>(c, s, p, kazTypeWord, v);
}
DEFKIT_API kazNode* _KAZNSS2(yvContext* c, kazNode* s, const char* p, int16_t v) {
    return set_field<&NodeValue::u16>(c, s, p, kazTypeS16, static_cast<uint16_t>(v));
}
DEFKIT_API kazNode* _KAZNSSW(yvContext* c, kazNode* s, const char* p, int16_t v) {
    return set_field<&NodeValue::u16>(c, s, p, kazTypeSignedWord, static_cast<uint16_t>(v));
}
DEFKIT_API kazNode* _KAZNSD(yvContext* c, kazNode* s, const char* p, uint16_t v) {
    return set_field<&NodeValue::u16>(c, s, p, kazTypeValue16, v);
}

DEFKIT_API kazNode* _KAZNSEW(yvContext* context, kazNode* start, const char* path, int16_t value) {
    if (value < 0) {
        fail(context, kazNegativeEnumeration);
        return nullptr;
    }
    return set_field<&NodeValue::u16>(context, start, path, kazTypeWord, static_cast<uint16_t>(value));
}

DEFKIT_API kazNode* _KAZNSU1(yvContext* context, kazNode* start, const char* path, uint16_t value) {
    return set_field<&NodeValue::u8>(context, start, path, kazTypeU8, static_cast<uint8_t>(value));
}

DEFKIT_API kazNode* _KAZNSS1(yvContext* context, kazNode* start, const char* path, int16_t value) {
    return set_field<&NodeValue::u8>(context, start, path, kazTypeS8, static_cast<uint8_t>(value));
}

DEFKIT_API kazNode* _KAZNSU4(yvContext* context, kazNode* start, const char* path, uint32_t value) {
    return set_field<&NodeValue::u32>(context, start, path, kazTypeU32, value);
}

DEFKIT_API kazNode* _KAZNSS4(yvContext* context, kazNode* start, const char* path, int32_t value) {
    return set_field<&NodeValue::u32>(context, start, path, kazTypeS32, static_cast<uint32_t>(value));
}

DEFKIT_API kazNode* _KAZNSL(yvContext* context, kazNode* start, const char* path, const kazMeasure* value) {
    kazNode* node = prepare(context, start, path, kazTypeMeasure);
    if (node && value) node->value.measure = *value;
    return node;
}

DEFKIT_API kazNode* _KAZNSB(yvContext* context, kazNode* start, const char* path, uint32_t length, const void* bytes) {
    return set_bytes(context, start, path, kazTypeBlob, bytes, bytes ? length : 0, 0);
}

DEFKIT_API kazNode* _KAZNSC(yvContext* context, kazNode* start, const char* path, const char* text) {
    return set_bytes(context, start, path, kazTypeChars, text, text ? std::strlen(text) + 1 : 0, 0);
}

DEFKIT_API kazNode* _KAZNSS(yvContext* context, kazNode* start, const char* path, const yvString* text) {
    size_t length = 0;
    const char* bytes = text ? text->text : nullptr;
    if (bytes) length = text->length == yvMeasured ? std::strlen(bytes) : text->length;
    return set_bytes(context, start, path, kazTypeString, bytes, length, text ? text->charset : 0);
}

DEFKIT_API int _KAZNGBO(yvContext* c, kazNode* s, const char* p, uint16_t* v) {
    return get_field<&NodeValue::u16>(c, s, p, kazTypeBool, v);
}
DEFKIT_API int _KAZNGU2(yvContext* c, kazNode* s, const char* p, uint16_t* v) {
    return get_field<&NodeValue::u16>(c, s, p, kazTypeU16, v);
}
DEFKIT_API int _KAZNGUW(yvContext* c, kazNode* s, const char* p, uint16_t* v) {
    return get_field<&NodeValue::u16>(c, s, p, kazTypeWord, v);
}
DEFKIT_API int _KAZNGEW(yvContext* c, kazNode* s, const char* p, uint16_t* v) {
    return get_field<&NodeValue::u16>(c, s, p, kazTypeWord, v);
}
DEFKIT_API int _KAZNGS2(yvContext* c, kazNode* s, const char* p, int16_t* v) {
    return get_field<&NodeValue::u16>(c, s, p, kazTypeS16, v);
}
DEFKIT_API int _KAZNGSW(yvContext* c, kazNode* s, const char* p, int16_t* v) {
    return get_field<&NodeValue::u16>(c, s, p, kazTypeSignedWord, v);
}
DEFKIT_API int _KAZNGD(yvContext* c, kazNode* s, const char* p, uint16_t* v) {
    return get_field<&NodeValue::u16>(c, s, p, kazTypeValue16, v);
}

DEFKIT_API int _KAZNGU1(yvContext* context, kazNode* start, const char* path, uint8_t* value) {
    return get_field<&NodeValue::u8>(context, start, path, kazTypeU8, value);
}

DEFKIT_API int _KAZNGS1(yvContext* context, kazNode* start, const char* path, int8_t* value) {
    return get_field<&NodeValue::u8>(context, start, path, kazTypeS8, value);
}

DEFKIT_API int _KAZNGU4(yvContext* context, kazNode* start, const char* path, uint32_t* value) {
    return get_field<&NodeValue::u32>(context, start, path, kazTypeU32, value);
}

DEFKIT_API int _KAZNGS4(yvContext* context, kazNode* start, const char* path, int32_t* value) {
    return get_field<&NodeValue::u32>(context, start, path, kazTypeS32, value);
}

DEFKIT_API int _KAZNGL(yvContext* context, kazNode* start, const char* path, kazMeasure* value) {
    return get_field<&NodeValue::measure>(context, start, path, kazTypeMeasure, value);
}

namespace {

int stored_length(yvContext* context, kazNode* start, const char* path, uint16_t type, uint32_t* length) {
    kazNode* node;
    int status = typed(context, start, path, type, node);
    if (status == kazOk && length) *length = static_cast<uint32_t>(value_length(node->value.bytes.chain));
    return status;
}

/// A new copy of the bytes of the typed node, with no NUL added, into `*copy` (freed again when `copy` is null), and
/// its length; status as typed(), or kazNoMemory.
template <typename T>
int get_copy(yvContext* context, kazNode* start, const char* path, uint16_t type, uint32_t* length, T** copy) {
    kazNode* node;
    int status = typed(context, start, path, type, node);
    if (status != kazOk) return status;
    size_t total;
    char* bytes;
    status = copy_out(context, node, false, total, bytes);
    if (status != kazOk) return status;
    if (length) *length = static_cast<uint32_t>(total);
    if (copy)
        *copy = bytes;
    else
        _KAZCFR(context, bytes);
    return kazOk;
}

int copy_into(yvContext* context, kazNode* start, const char* path, uint16_t type, uint32_t size, uint32_t* length,
              void* buffer) {
    kazNode* node;
    int status = typed(context, start, path, type, node);
    if (status != kazOk) return status;
    size_t total = read_value(node->value.bytes.chain, buffer, buffer ? size : 0);
    if (length) *length = static_cast<uint32_t>(total);
    return kazOk;
}

}  // namespace

DEFKIT_API int _KAZNGBL(yvContext* c, kazNode* s, const char* p, uint32_t* l) {
    return stored_length(c, s, p, kazTypeBlob, l);
}
DEFKIT_API int _KAZNGCL(yvContext* c, kazNode* s, const char* p, uint32_t* l) {
    return stored_length(c, s, p, kazTypeChars, l);
}
DEFKIT_API int _KAZNGSL(yvContext* c, kazNode* s, const char* p, uint32_t* l) {
    return stored_length(c, s, p, kazTypeString, l);
}

DEFKIT_API int _KAZNLB(yvContext* context, kazNode* start, const char* path, uint32_t size, uint32_t* length,
                       void* buffer) {
    return copy_into(context, start, path, kazTypeBlob, size, length, buffer);
}

DEFKIT_API int _KAZNLC(yvContext* context, kazNode* start, const char* path, uint32_t size, uint32_t* length,
                       char* buffer) {
    uint32_t total = 0;
    int status = copy_into(context, start, path, kazTypeChars, size, &total, buffer);
    if (length && status == kazOk) *length = total;
    return status == kazOk && total == 0 ? 1 : status;
}

DEFKIT_API int _KAZNLS(yvContext* context, kazNode* start, const char* path, uint32_t size, yvString* text) {
    kazNode* node;
    int status = typed(context, start, path, kazTypeString, node);
    if (!text) return status;
    if (status != kazOk) {
        text->length = 0;
        return status;
    }
    size_t total = read_value(node->value.bytes.chain, text->text, text->text ? size : 0);
    text->length = static_cast<uint16_t>(total > 0xFFFE ? 0xFFFE : total);
    text->charset = node->value.bytes.charset;
    return kazOk;
}

DEFKIT_API int _KAZNGB(yvContext* context, kazNode* start, const char* path, uint32_t* length, void** bytes) {
    return get_copy(context, start, path, kazTypeBlob, length, bytes);
}

DEFKIT_API int _KAZNGCH(yvContext* context, kazNode* start, const char* path, uint32_t* length, char** text) {
    return get_copy(context, start, path, kazTypeChars, length, text);
}

DEFKIT_API int _KAZNGSG(yvContext* context, kazNode* start, const char* path, yvString* text) {
    kazNode* node;
    int status = typed(context, start, path, kazTypeString, node);
    if (status != kazOk) {
        if (text) text->length = 0;
        return status;
    }
    size_t total;
    char* copy;
    status = copy_out(context, node, true, total, copy);
    if (status != kazOk) return status;
    if (!text) {
        _KAZCFR(context, copy);
        return kazOk;
    }
    text->text = copy;
    text->length = static_cast<uint16_t>(total > 0xFFFE ? 0xFFFE : total);
    text->charset = node->value.bytes.charset;
    return kazOk;
}

DEFKIT_API int _KAZNGCS(yvContext* context, kazNode* start, const char* path, yvString* text) {
    if (text) *text = yvString{nullptr, 0, yvCharsetAscii};
    kazNode* node = state_of(context) ? find_node(context, start, path) : nullptr;
    if (!node) return 1;
    if (node->type != kazTypeChars && node->type != kazTypeString) return fail(context, kazWrongType);
    if (!node->value.bytes.chain) return 1;
    size_t total;
    char* copy;
    int status = copy_out(context, node, true, total, copy);
    if (status != kazOk) return status;
    if (!text) {
        _KAZCFR(context, copy);
        return kazOk;
    }
    size_t length = strnlen(copy, total);
    text->text = copy;
    text->length = static_cast<uint16_t>(length > 0xFFFE ? 0xFFFE : length);
    text->charset = node->type == kazTypeChars ? uint16_t(yvCharsetAscii) : node->value.bytes.charset;
    return kazOk;
}

DEFKIT_API kazNode* _KAZNCT(yvContext* context, kazNode* start, const char* path) {
    return prepare(context, start, path, kazTypeRecord);
}

DEFKIT_API kazNode* _KAZNCL(yvContext* context, kazNode* start, const char* path) {
    return prepare(context, start, path, kazTypeList);
}

DEFKIT_API uint16_t _KAZNTY(yvContext* context, kazNode* start, const char* path) {
    kazNode* node = state_of(context) ? find_node(context, start, path) : nullptr;
    return node ? node->type : 0;
}

DEFKIT_API int32_t _KAZNNC(yvContext* context, kazNode* start, const char* path) {
    kazNode* node = state_of(context) ? find_node(context, start, path) : nullptr;
    if (!node) return -1;
    if (!is_container(node)) return -2;
    int32_t count = 0;
    for (kazNode* child = node->value.children.first; child; child = child->next) ++count;
    return count;
}

DEFKIT_API int _KAZNEY(yvContext* context, kazNode* start, const char* path) {
    kazNode* node = state_of(context) ? find_node(context, start, path) : nullptr;
    if (!node) return kazNoNode;
    return empty_node(context, node);
}

DEFKIT_API int _KAZNDY(yvContext* context, kazNode* start, const char* path) {
    kazNode* node = state_of(context) ? find_node(context, start, path) : nullptr;
    if (!node) return kazNoNode;
    return free_node(context, node);
}

DEFKIT_API int _KAZNCP(yvContext* context, kazNode* target_start, const char* target_path, kazNode* source_start,
                       const char* source_path) {
    if (!state_of(context)) return kazNoNode;
    return guarded(context, 1, [&] {
        kazNode* source = find_node(context, source_start, source_path);
        if (!source) return int(kazNoNode);
        kazNode* target = find_node(context, target_start, target_path);
        if (target == source) return int(kazOk);
        if (target && lies_within(target, source)) return 1;
        // The copy is made apart from both trees first, so that removing the old target cannot take the source
        // with it and a target inside the source is not copied into itself.
        kazNode* copy = clone_tree(context, source);
        if (!copy) return int(kazNoMemory);
        bool names_start = !target_path || !*target_path || *target_path == '.';
        if (target) {
            if (names_start || target == target_start)
                empty_node(context, target);
            else
                free_node(context, target);
        }
        kazNode* place = find_or_create(context, target_start, target_path);
        if (!place) {
            free_node(context, copy);
            return 1;
        }
        uint16_t keep_id = place->id;
        take_over(place, copy);
        place->id = keep_id;
        free_node(context, copy);
        return int(kazOk);
    });
}

DEFKIT_API int _KAZNMV(yvContext* context, kazNode* target_start, const char* target_path, kazNode* source_start,
                       const char* source_path) {
    if (!state_of(context)) return 1;
    kazNode* target = find_node(context, target_start, target_path);
    kazNode* source = find_node(context, source_start, source_path);
    if (target == source) return kazOk;
    if (!source) return 1;
    if (!target) {
        target = _KAZNSBO(context, target_start, target_path, 1);
        if (!target) return 1;
    }
    if (lies_within(target, source)) return 1;
    if (lies_within(source, target)) unlink(source);
    empty_node(context, target);
    take_over(target, source);
    free_node(context, source);
    return kazOk;
}
