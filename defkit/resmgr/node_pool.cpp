// The node pool (nodes, value chunks and interned names in pages of 100), node linking, and the paths that address
// a node below a start node: find, find-or-create, and the path of a node below an ancestor.
#include <cstring>

#include "internal.h"

namespace defkit {

template <typename Item>
Item* PagedItems<Item>::take(yvContext* context) {
    if (!free_) {
        auto* page = static_cast<Page*>(_SYVMMAL(context, sizeof(Page)));
        if (!page) {
            fail(context, kazNoMemory);
            return nullptr;
        }
        page->next = pages_;
        pages_ = page;
        for (size_t i = page_items; i-- > 0;) {
            page->slots[i].next_free = free_;
            free_ = &page->slots[i];
        }
    }
    Slot* slot = free_;
    free_ = slot->next_free;
    std::memset(slot, 0, sizeof(Slot));
    return reinterpret_cast<Item*>(slot->bytes);
}

template <typename Item>
void PagedItems<Item>::give_back(Item* item) {
    auto* slot = reinterpret_cast<Slot*>(item);
    slot->next_free = free_;
    free_ = slot;
}

template <typename Item>
void PagedItems<Item>::release_pages(yvContext* context) {
    while (pages_) {
        Page* next = pages_->next;
        _SYVMMFR(context, pages_);
        pages_ = next;
    }
    free_ = nullptr;
}

uint16_t name_hash(std::string_view text) {
    if (text.empty()) return 0;
    int first = static_cast<int8_t>(text[0]);
    return static_cast<uint16_t>(5 * first - static_cast<int>(text.size()));
}

NodePool* create_pool(yvContext* context) {
    void* memory = _SYVMMAL(context, sizeof(NodePool));
    if (!memory) return nullptr;
    auto* pool = new (memory) NodePool;
    state_of(context)->pool = pool;
    pool->root_name = intern(context, "root");
    if (!pool->root_name) {
        destroy_pool(context, pool);
        state_of(context)->pool = nullptr;
        return nullptr;
    }
    return pool;
}

void destroy_pool(yvContext* context, NodePool* pool) {
    if (!pool) return;
    pool->nodes.release_pages(context);
    pool->chunks.release_pages(context);
    pool->names.release_pages(context);
    pool->~NodePool();
    _SYVMMFR(context, pool);
}

const InternedName* intern(yvContext* context, std::string_view text) {
    NodePool* pool = state_of(context)->pool;
    if (text.size() > max_name_length) text = text.substr(0, max_name_length);
    InternedName*& bucket = pool->buckets[name_hash(text) % name_buckets];
    for (InternedName* name = bucket; name; name = name->next)
        if (std::string_view(name->text) == text) return name;
    InternedName* name = pool->names.take(context);
    if (!name) return nullptr;
    std::memcpy(name->text, text.data(), text.size());
    name->next = bucket;
    bucket = name;
    return name;
}

kazNode* new_node(yvContext* context, uint16_t type) {
    kazNode* node = state_of(context)->pool->nodes.take(context);
    if (node) node->type = type;
    return node;
}

uint16_t next_element_id(yvContext* context) {
    return state_of(context)->pool->next_element_id++;
}

bool is_container(const kazNode* node) {
    return node && (node->type == kazTypeList || node->type == kazTypeRecord);
}

void append_child(kazNode* parent, kazNode* child) {
    child->parent = parent;
    child->next = nullptr;
    child->prev = parent->value.children.last;
    if (child->prev)
        child->prev->next = child;
    else
        parent->value.children.first = child;
    parent->value.children.last = child;
}

void insert_before(kazNode* anchor, kazNode* child) {
    kazNode* parent = anchor->parent;
    child->parent = parent;
    child->next = anchor;
    child->prev = anchor->prev;
    if (anchor->prev)
        anchor->prev->next = child;
    else
        parent->value.children.first = child;
    anchor->prev = child;
}

void insert_after(kazNode* anchor, kazNode* child) {
    kazNode* parent = anchor->parent;
    child->parent = parent;
    child->prev = anchor;
    child->next = anchor->next;
    if (anchor->next)
        anchor->next->prev = child;
    else
        parent->value.children.last = child;
    anchor->next = child;
}

void unlink(kazNode* node) {
    kazNode* parent = node->parent;
    if (!parent) return;
    if (node->next)
        node->next->prev = node->prev;
    else
        parent->value.children.last = node->prev;
    if (node->prev)
        node->prev->next = node->next;
    else
        parent->value.children.first = node->next;
    node->next = node->prev = nullptr;
    node->parent = nullptr;
}

bool store_value(yvContext* context, const void* bytes, size_t length, Chunk*& chain) {
    chain = nullptr;
    NodePool* pool = state_of(context)->pool;
    Chunk** tail = &chain;
    auto* from = static_cast<const uint8_t*>(bytes);
    while (length > 0) {
        Chunk* chunk = pool->chunks.take(context);
        if (!chunk) {
            free_value(context, chain);
            chain = nullptr;
            return false;
        }
        size_t count = length < chunk_bytes ? length : chunk_bytes;
        std::memcpy(chunk->data, from, count);
        chunk->used = static_cast<uint16_t>(count);
        from += count;
        length -= count;
        *tail = chunk;
        tail = &chunk->next;
    }
    return true;
}

size_t value_length(const Chunk* chain) {
    size_t total = 0;
    for (; chain; chain = chain->next) total += chain->used;
    return total;
}

size_t read_value(const Chunk* chain, void* buffer, size_t wanted) {
    size_t total = 0;
    auto* to = static_cast<uint8_t*>(buffer);
    for (; chain; chain = chain->next) {
        if (total < wanted) {
            size_t count = std::min<size_t>(chain->used, wanted - total);
            std::memcpy(to + total, chain->data, count);
        }
        total += chain->used;
    }
    return total;
}

void free_value(yvContext* context, Chunk* chain) {
    NodePool* pool = state_of(context)->pool;
    while (chain) {
        Chunk* next = chain->next;
        pool->chunks.give_back(chain);
        chain = next;
    }
}

int empty_node(yvContext* context, kazNode* node) {
    if (!node) return fail(context, kazNothingToEmpty);
    switch (node->type) {
        case kazTypeList:
        case kazTypeRecord:
            while (kazNode* child = node->value.children.first) free_node(context, child);
            node->value.children.first = node->value.children.last = nullptr;
            break;
        case kazTypeBlob:
        case kazTypeChars:
        case kazTypeString:
            free_value(context, node->value.bytes.chain);
            node->value.bytes.chain = nullptr;
            break;
        default:
            break;
    }
    return kazOk;
}

int free_node(yvContext* context, kazNode* node) {
    if (!node) return 1;
    // Deep trees are freed without recursion: children are taken off one at a time, deepest first.
    kazNode* current = node;
    while (true) {
        if (is_container(current) && current->value.children.first) {
            current = current->value.children.first;
            continue;
        }
        empty_node(context, current);
        kazNode* parent = current->parent;
        bool last = current == node;
        unlink(current);
        state_of(context)->pool->nodes.give_back(current);
        if (last) break;
        current = parent;
    }
    return kazOk;
}

bool lies_within(const kazNode* node, const kazNode* ancestor) {
    for (; node; node = node->parent)
        if (node == ancestor) return true;
    return false;
}

std::string component_of(const kazNode* node) {
    if (node->parent && node->parent->type == kazTypeList) return std::to_string(static_cast<int16_t>(node->id));
    return node->name ? node->name->text : "";
}

namespace {

enum class Step { end, name, bad };

/// Reads the next component of a path, folded to lower case; an empty one ends the path.
Step next_component(const char*& path, char (&component)[name_capacity]) {
    size_t length = 0;
    if (!path) return Step::end;
    while (*path && *path != '.') {
        if (length == max_name_length) return Step::bad;
        char c = *path++;
        component[length++] = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    component[length] = 0;
    if (length == 0) return Step::end;
    if (*path == '.') ++path;
    return Step::name;
}

/// An element id of a path: blanks, a sign, digits; taken modulo 65536 as a signed 16-bit number.
bool parse_element_id(const char* text, uint16_t& id) {
    while (*text == ' ' || *text == '\t') ++text;
    bool negative = false;
    if (*text == '-' || *text == '+') negative = *text++ == '-';
    if (*text < '0' || *text > '9') return false;
    uint32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) value = (value * 10 + uint32_t(*text - '0')) & 0xFFFF;
    if (negative) value = (0x10000 - value) & 0xFFFF;
    if (static_cast<int16_t>(value) < 0) return false;
    id = static_cast<uint16_t>(value);
    return true;
}

kazNode* element_with_id(kazNode* list, uint16_t id) {
    for (kazNode* child = list->value.children.first; child; child = child->next)
        if (child->id == id) return child;
    return nullptr;
}

kazNode* child_named(kazNode* record, const InternedName* name) {
    for (kazNode* child = record->value.children.first; child; child = child->next)
        if (child->name == name) return child;
    return nullptr;
}

kazNode* child_named(yvContext* context, kazNode* record, std::string_view text) {
    NodePool* pool = state_of(context)->pool;
    for (const InternedName* name = pool->buckets[name_hash(text) % name_buckets]; name; name = name->next)
        if (std::string_view(name->text) == text) return child_named(record, name);
    return nullptr;  // a name never interned belongs to no node
}

kazNode* new_element(yvContext* context) {
    kazNode* node = new_node(context, kazTypeBool);
    if (node) node->id = next_element_id(context);
    return node;
}

bool is_keyword(const char* component, const char* keyword) {
    return std::strcmp(component, keyword) == 0;
}

/// The length of a path that names one child of a record in lower case ("x", "genattrs"), else 0: the getters
/// of a record's keys ask for nothing else, and such a name needs no folded copy.
size_t plain_child_name(const char* path) {
    size_t length = 0;
    for (char c = path[0]; c && c != '.'; c = path[++length])
        if ((c >= 'A' && c <= 'Z') || c == '@' || length == max_name_length) return 0;
    return path[length] == '\0' ? length : 0;
}

}  // namespace

kazNode* find_node(yvContext* context, kazNode* start, const char* path) {
    if (!path) return start;
    if (start && start->type == kazTypeRecord)
        if (size_t length = plain_child_name(path)) return child_named(context, start, std::string_view(path, length));
    kazNode* current = start;
    char component[name_capacity];
    while (true) {
        if (!current) return nullptr;
        Step step = next_component(path, component);
        if (step == Step::bad) {
            fail(context, kazBadPath);
            return nullptr;
        }
        if (step == Step::end) return current;
        if (component[0] == '@') {
            if (is_keyword(component, "@next"))
                current = current->next;
            else if (is_keyword(component, "@prev"))
                current = current->prev;
            else if (is_keyword(component, "@parent"))
                current = current->parent;
            else if (is_keyword(component, "@first"))
                current = is_container(current) ? current->value.children.first : nullptr;
            else if (is_keyword(component, "@last"))
                current = is_container(current) ? current->value.children.last : nullptr;
            else {
                fail(context, kazBadPath);
                return nullptr;
            }
            continue;
        }
        if (current->type == kazTypeRecord) {
            current = child_named(context, current, component);
        } else if (current->type == kazTypeList) {
            uint16_t id;
            if (!parse_element_id(component, id)) {
                fail(context, kazBadPath);
                return nullptr;
            }
            current = element_with_id(current, id);
        } else {
            fail(context, kazNotContainer);
            return nullptr;
        }
    }
}

kazNode* find_or_create(yvContext* context, kazNode* start, const char* path) {
    kazNode* current = start;
    char component[name_capacity];
    while (true) {
        if (!current) {
            fail(context, kazNoNode);
            return nullptr;
        }
        Step step = next_component(path, component);
        if (step == Step::bad) {
            fail(context, kazBadPath);
            return nullptr;
        }
        if (step == Step::end) {
            empty_node(context, current);
            return current;
        }
        if (component[0] == '@') {
            bool in_list = current->type == kazTypeList;
            bool beside = current->parent && current->parent->type == kazTypeList;
            if (is_keyword(component, "@next")) {
                current = current->next;
            } else if (is_keyword(component, "@first") || is_keyword(component, "@last")) {
                if (!in_list) {
                    fail(context, kazBadPath);
                    current = nullptr;
                } else {
                    current = component[1] == 'f' ? current->value.children.first : current->value.children.last;
                }
            } else if (is_keyword(component, "@parent")) {
                current = current->parent;
            } else if (is_keyword(component, "@prev")) {
                current = current->prev;
            } else if (is_keyword(component, "@tail") || is_keyword(component, "@head") ||
                       is_keyword(component, "@before") || is_keyword(component, "@after")) {
                bool at_end = component[1] == 't' || component[1] == 'h';
                if (at_end ? !in_list : !beside) {
                    fail(context, kazBadPath);
                    return nullptr;
                }
                kazNode* element = new_element(context);
                if (!element) return nullptr;
                if (component[1] == 't')
                    append_child(current, element);
                else if (component[1] == 'h' && current->value.children.first)
                    insert_before(current->value.children.first, element);
                else if (component[1] == 'h')
                    append_child(current, element);
                else if (component[1] == 'b')
                    insert_before(current, element);
                else
                    insert_after(current, element);
                current = element;
            } else {
                fail(context, kazBadPath);
                return nullptr;
            }
            continue;
        }
        if (current->type == kazTypeRecord) {
            const InternedName* name = intern(context, component);
            if (!name) return nullptr;
            kazNode* child = child_named(current, name);
            if (!child) {
                child = new_node(context, kazTypeBool);
                if (!child) return nullptr;
                child->name = name;
                append_child(current, child);
            }
            current = child;
        } else if (current->type == kazTypeList) {
            uint16_t id;
            if (!parse_element_id(component, id)) {
                fail(context, kazBadPath);
                return nullptr;
            }
            current = element_with_id(current, id);
            if (!current) {
                fail(context, kazNoNode);
                return nullptr;
            }
        } else {
            return nullptr;
        }
    }
}

}  // namespace defkit

using namespace defkit;

DEFKIT_API kazNode* _KAZNCR(yvContext* context) {
    State* state = state_of(context);
    if (!state) return nullptr;
    kazNode* root = new_node(context, kazTypeRecord);
    if (root) root->name = state->pool->root_name;
    return root;
}

DEFKIT_API kazNode* _KAZNFD(yvContext* context, kazNode* start, const char* path) {
    if (!state_of(context)) return nullptr;
    return find_node(context, start, path);
}

DEFKIT_API int _KAZNNM(yvContext* context, kazNode* ancestor, kazNode* node, uint16_t size, uint16_t* length,
                       char** text) {
    if (!state_of(context) || !node || !length || !text) return fail(context, kazNotContainer);
    std::vector<std::string> components;
    size_t sum = 0;
    const kazNode* current = node;
    while (current != ancestor) {
        if (!current || !ancestor) {
            *length = 0;
            return fail(context, kazNotContainer);
        }
        components.push_back(component_of(current));
        sum += components.back().size() + 1;
        current = current->parent;
    }
    size_t total = sum ? sum - 1 : 0;
    if (total > 0xFFFE) {
        *length = 0;
        return fail(context, kazBufferTooSmall);
    }
    *length = static_cast<uint16_t>(total);
    if (size == 0) return kazBufferTooSmall;
    if (size < total + 1) return fail(context, kazBufferTooSmall);
    if (!*text) {
        *text = static_cast<char*>(_KAZCAL(context, total + 1));
        if (!*text) return fail(context, kazNoMemory);
    }
    char* out = *text;
    size_t at = 0;
    for (size_t i = components.size(); i-- > 0;) {
        std::memcpy(out + at, components[i].data(), components[i].size());
        at += components[i].size();
        if (i) out[at++] = '.';
    }
    out[total] = 0;
    return kazOk;
}
