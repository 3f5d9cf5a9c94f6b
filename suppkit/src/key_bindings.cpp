// Key-binding tables: a trie with one level per key of a sequence, its leaves carrying commands. Keys compare by
// their key cap, value and modifiers with Caps Lock cleared; their character set is kept but never compared.
// A table that is destroyed while binding states use it goes when the last state does.
#include "heap.h"

#include <array>
#include <cstring>

namespace suppkit::bindings {
namespace {

using KeyWords = std::array<std::uint32_t, 3>;

struct Command {
    char* name;
    std::size_t length;
    std::uint16_t charset;
    std::uint16_t value;
};

struct Node {
    Node* first_child;
    Node* parent;
    Node* next_sibling;
    KeyWords key;
    std::uint16_t charset;
    Command* command;
};

KeyWords words_of(const yvKey& key) {
    return {key.keycap, key.keyval, key.modifiers & ~std::uint32_t{yvModCapsLock}};
}

Node* child_with(const Node* node, const KeyWords& key) {
    for (Node* child = node->first_child; child; child = child->next_sibling)
        if (child->key == key) return child;
    return nullptr;
}

/// The node after `node` in depth-first order with children in sibling order; null after the last.
Node* following(Node* node, const Node* root) {
    if (node->first_child) return node->first_child;
    for (; node != root; node = node->parent)
        if (node->next_sibling) return node->next_sibling;
    return nullptr;
}

std::size_t depth_of(const Node* node) {
    std::size_t depth = 0;
    for (; node && node->parent; node = node->parent) ++depth;
    return depth;
}

void free_command(yvContext* context, Command* command) {
    if (!command) return;
    heap::release(context, command->name);
    heap::destroy(context, command);
}

void free_trie(yvContext* context, Node* root) {
    for (Node* node = root; node;) {
        if (Node* child = node->first_child) {
            node->first_child = nullptr;
            node = child;
            continue;
        }
        Node* next = node->next_sibling ? node->next_sibling : node->parent;
        free_command(context, node->command);
        heap::destroy(context, node);
        node = next;
    }
}

Command* command_for(yvContext* context, const yvBinding& binding) {
    auto* command = heap::make<Command>(context);
    if (!command) return nullptr;
    if ((binding.mask & yvBindingName) && binding.name.text) {
        command->length = binding.name.length == yvMeasured ? std::strlen(binding.name.text) : binding.name.length;
        command->name = heap::copy_text(context, binding.name.text, command->length);
        if (!command->name) {
            heap::destroy(context, command);
            return nullptr;
        }
        command->charset = binding.name.charset;
    }
    if (binding.mask & yvBindingValue) command->value = binding.value;
    return command;
}

bool has_keys(const yvBinding* binding) {
    return binding && (binding->mask & yvBindingKeys) && binding->keys && binding->key_count > 0;
}

int insert(yvContext* context, Node* root, const yvBinding& binding) {
    Node* node = root;
    for (std::size_t i = 0; i < binding.key_count; ++i) {
        bool last = i + 1 == binding.key_count;
        KeyWords key = words_of(binding.keys[i]);
        if (Node* child = child_with(node, key)) {
            if (child->command || last) return yvBindConflict;
            node = child;
            continue;
        }
        auto* child = heap::make<Node>(context, nullptr, node, node->first_child, key, binding.keys[i].cs, nullptr);
        if (!child) return yvBindNoMemory;
        node->first_child = child;
        node = child;
    }
    node->command = command_for(context, binding);
    return node->command ? 0 : yvBindNoMemory;
}

}  // namespace
}  // namespace suppkit::bindings

using suppkit::bindings::Node;

struct yvBindTable {
    Node* root;
    std::size_t states;
    std::size_t count;
    bool destroy_pending;
};

struct yvBindState {
    Node* current;
    yvBindTable* table;
};

namespace suppkit::bindings {
namespace {

void destroy_table(yvContext* context, yvBindTable* table) {
    free_trie(context, table->root);
    heap::destroy(context, table);
}

int set_bindings(yvContext* context, yvBindTable& table, const yvBindAttrs& attributes) {
    if (!(attributes.mask & yvBindAttrBindings)) return 0;
    if (table.states > 0) return yvBindInUse;
    Node* root = heap::make<Node>(context);
    if (!root) return yvBindNoMemory;
    std::size_t count = 0;
    for (std::size_t i = 0; attributes.bindings && i < attributes.count; ++i) {
        const yvBinding* binding = attributes.bindings[i];
        if (!has_keys(binding)) continue;
        if (int status = insert(context, root, *binding); status != 0) {
            free_trie(context, root);
            return status;
        }
        ++count;
    }
    free_trie(context, table.root);
    table.root = root;
    table.count = count;
    return 0;
}

void free_bindings(yvContext* context, yvBinding** bindings, std::size_t count) {
    if (!bindings) return;
    for (std::size_t i = 0; i < count; ++i) {
        yvBinding* binding = bindings[i];
        if (!binding) continue;
        if (binding->mask & yvBindingKeys) heap::release(context, binding->keys);
        if (binding->mask & yvBindingName) heap::release(context, binding->name.text);
        heap::release(context, binding);
    }
    heap::release(context, bindings);
}

yvBinding* binding_of(yvContext* context, const Node* node) {
    auto* binding = heap::make<yvBinding>(context);
    if (!binding) return nullptr;
    binding->mask = yvBindingKeys | yvBindingName | yvBindingValue;
    std::size_t depth = depth_of(node);
    binding->keys = heap::make_array<yvKey>(context, depth);
    const Command& command = *node->command;
    if (command.name) binding->name.text = heap::copy_text(context, command.name, command.length);
    if (!binding->keys || (command.name && !binding->name.text)) {
        heap::release(context, binding->keys);
        heap::release(context, binding->name.text);
        heap::release(context, binding);
        return nullptr;
    }
    binding->key_count = depth;
    for (std::size_t i = depth; i-- > 0; node = node->parent)
        binding->keys[i] = yvKey{node->key[0], node->key[1], node->key[2], node->charset};
    binding->name.length =
        command.length < yvMeasured ? static_cast<std::uint16_t>(command.length) : std::uint16_t{yvMeasured};
    binding->name.charset = command.charset;
    binding->value = command.value;
    return binding;
}

int get_bindings(yvContext* context, const yvBindTable& table, yvBindAttrs& attributes) {
    attributes.mask = yvBindAttrBindings;
    attributes.bindings = nullptr;
    attributes.count = 0;
    if (table.count == 0) return 0;
    auto** bindings = heap::make_array<yvBinding*>(context, table.count);
    if (!bindings) return yvBindNoMemory;
    std::size_t made = 0;
    for (Node* node = table.root->first_child; node && made < table.count; node = following(node, table.root)) {
        if (!node->command) continue;
        bindings[made] = binding_of(context, node);
        if (!bindings[made]) {
            free_bindings(context, bindings, made);
            return yvBindNoMemoryForCopy;
        }
        ++made;
    }
    attributes.bindings = bindings;
    attributes.count = made;
    return 0;
}

}  // namespace
}  // namespace suppkit::bindings

using namespace suppkit;
using namespace suppkit::bindings;

SUPPKIT_API yvBindTable* _YVBNTC(yvContext* context, const yvBindAttrs* attributes) {
    auto* table = heap::make<yvBindTable>(context);
    if (!table) return nullptr;
    table->root = heap::make<Node>(context);
    if (!table->root || (attributes && set_bindings(context, *table, *attributes) != 0)) {
        destroy_table(context, table);
        return nullptr;
    }
    return table;
}

SUPPKIT_API int _YVBNTS(yvContext* context, yvBindTable* table, const yvBindAttrs* attributes) {
    if (!table) return yvBindInUse;
    return attributes ? set_bindings(context, *table, *attributes) : 0;
}

SUPPKIT_API int _YVBNTG(yvContext* context, yvBindTable* table, yvBindAttrs* attributes) {
    if (!table || !attributes) return yvBindInUse;
    return get_bindings(context, *table, *attributes);
}

SUPPKIT_API void _YVBNTF(yvContext* context, yvBindAttrs* attributes) {
    if (!attributes || !(attributes->mask & yvBindAttrBindings)) return;
    free_bindings(context, attributes->bindings, attributes->count);
    attributes->bindings = nullptr;
    attributes->count = 0;
}

SUPPKIT_API uint32_t _YVBNTU(yvContext*, yvBindAttrs* attributes) {
    constexpr std::uint32_t reported = yvBindingKeys | yvBindingName | yvBindingValue;
    if (!attributes) return 0;
    attributes->mask &= reported;
    return attributes->mask;
}

SUPPKIT_API void _YVBNTD(yvContext* context, yvBindTable* table) {
    if (!table) return;
    if (table->states > 0)
        table->destroy_pending = true;
    else
        destroy_table(context, table);
}

SUPPKIT_API yvBindState* _YVBNSC(yvContext* context, yvBindTable* table) {
    if (!table) return nullptr;
    auto* state = heap::make<yvBindState>(context, table->root, table);
    if (state) ++table->states;
    return state;
}

SUPPKIT_API int _YVBNSAP(yvContext*, yvBindState* state, const yvKey* key, uint16_t* out_value) {
    if (!state || !key || !state->current) return yvBindNoMatch;
    Node* child = child_with(state->current, words_of(*key));
    if (!child) return yvBindNoMatch;
    state->current = child;
    if (!child->command) return yvBindPrefix;
    if (out_value) *out_value = child->command->value;
    return yvBindMatch;
}

SUPPKIT_API size_t _YVBNSPC(yvContext*, yvBindState* state) {
    return state ? depth_of(state->current) : 0;
}

SUPPKIT_API int _YVBNSPF(yvContext*, yvBindState* state, size_t n, yvKey* out_key) {
    std::size_t depth = state ? depth_of(state->current) : 0;
    if (n >= depth) return 1;
    const Node* node = state->current;
    for (std::size_t up = depth - 1 - n; up > 0; --up) node = node->parent;
    if (out_key) *out_key = yvKey{node->key[0], node->key[1], node->key[2], node->charset};
    return 0;
}

SUPPKIT_API void _YVBNSRE(yvContext*, yvBindState* state) {
    if (state) state->current = state->table->root;
}

SUPPKIT_API void _YVBNSD(yvContext* context, yvBindState* state) {
    if (!state) return;
    yvBindTable* table = state->table;
    heap::destroy(context, state);
    if (--table->states == 0 && table->destroy_pending) destroy_table(context, table);
}
