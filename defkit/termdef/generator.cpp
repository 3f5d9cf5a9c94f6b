// The bind-table generator: walks a component family and a bindings tree of the same shape from the top down,
// inheriting action definitions and bindings level by level, and writes the bind tables of a component and of
// every leaf below it as "bindtable" or "btlist" resources.
#include "internal.h"

#include <viewkit/viewkit.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace defkit::termdef {
namespace {

constexpr const char* common_name = "common";
constexpr const char* table_node = "bindtable";
constexpr const char* blob_node = "bindblob";
constexpr const char* list_node = "btlist";
constexpr const char* bind_table_type = "bindtable";
constexpr const char* bind_list_type = "btlist";
constexpr size_t longest_resource_name = 31;
constexpr size_t parse_word_size = 256;

struct Text {
    std::string text;
    uint16_t charset = 0;
};

struct Action {
    std::string name;
    uint16_t code;
    std::optional<Text> description;
};
using ActionPtr = std::shared_ptr<const Action>;

/// Actions by code and by name, kept one to one: a new definition takes the code and the name from whatever
/// held either before.
struct ActionTables {
    std::unordered_map<uint16_t, ActionPtr> by_code;
    std::unordered_map<std::string, ActionPtr> by_name;

    void define(const ActionPtr& action) {
        if (auto old = by_code.find(action->code); old != by_code.end()) {
            auto named = by_name.find(old->second->name);
            if (named != by_name.end() && named->second == old->second) by_name.erase(named);
        }
        if (auto old = by_name.find(action->name); old != by_name.end()) {
            auto coded = by_code.find(old->second->code);
            if (coded != by_code.end() && coded->second == old->second) by_code.erase(coded);
        }
        by_code[action->code] = action;
        by_name[action->name] = action;
    }
};

struct BindingEntry {
    uint16_t code;
    Text binding;
    std::optional<Text> description;
};

/// A trie over key sequences; a node that carries a binding has no children.
struct KeyNode {
    yvKey key{};
    std::optional<BindingEntry> binding;
    std::vector<std::unique_ptr<KeyNode>> children;

    std::unique_ptr<KeyNode> copy() const {
        auto out = std::make_unique<KeyNode>();
        out->key = key;
        out->binding = binding;
        for (const auto& child : children) out->children.push_back(child->copy());
        return out;
    }
};

bool same_key(const yvKey& a, const yvKey& b) {
    return a.keycap == b.keycap && a.keyval == b.keyval && a.modifiers == b.modifiers;
}

/// A later binding replaces any whose sequence equals it, begins it or is begun by it.
void enter_binding(KeyNode& root, const yvKey* keys, size_t count, BindingEntry entry) {
    KeyNode* node = &root;
    for (size_t i = 0; i < count; ++i) {
        KeyNode* next = nullptr;
        for (auto& child : node->children)
            if (same_key(child->key, keys[i])) next = child.get();
        if (!next) {
            auto made = std::make_unique<KeyNode>();
            made->key = keys[i];
            next = made.get();
            node->children.insert(node->children.begin(), std::move(made));
        }
        node = next;
        if (i + 1 < count) node->binding.reset();
    }
    node->children.clear();
    node->binding = std::move(entry);
}

struct Collection {
    ActionTables actions;
    KeyNode root;

    Collection copy() const {
        Collection out;
        out.actions = actions;
        for (const auto& child : root.children) out.root.children.push_back(child->copy());
        return out;
    }
};

std::vector<kazNode*> chain_between(kazNode* node, kazNode* top) {
    std::vector<kazNode*> chain;
    for (kazNode* n = node; n && n != top; n = n->parent) chain.push_back(n);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

kazNode* find_record_child(kazNode* node, std::string_view name) {
    for (kazNode* child = node->value.children.first; child; child = child->next) {
        if (name_of(child) == name) return child;
        if (child->type == kazTypeRecord)
            if (kazNode* found = find_record_child(child, name)) return found;
    }
    return nullptr;
}

void collect_leaves(kazNode* node, std::vector<kazNode*>& leaves) {
    for (kazNode* child = node->value.children.first; child; child = child->next) {
        if (child->type == kazTypeList && name_of(child) != common_name) leaves.push_back(child);
        if (child->type == kazTypeRecord) collect_leaves(child, leaves);
    }
}

/// One code of a failure; 0 goes on.
using Code = int;

class Generator {
  public:
    Generator(const yvtGenRequest& request, yvtReport* report)
        : request_(request),
          context_(request.context),
          report_(report),
          device_(request.device),
          family_(request.family),
          component_(request.component) {}

    Code generate() {
        Collection collection;
        kazNode *bindings = nullptr, *family = nullptr;
        if (Code code = find_component(bindings, family)) return code;
        if (Code code = collect(chain_from_root(bindings, request_.bindings_tree),
                                chain_from_root(family, request_.family_tree), collection))
            return code;
        Code code = bindings->type == kazTypeList ? write_leaf(collection) : write_leaves(collection, bindings, family);
        tidy();
        return code;
    }

    Code bindings_at(kazNode* node, const char* name) {
        Collection collection;
        kazNode *bindings = nullptr, *family = nullptr;
        if (Code code = find_component(bindings, family)) return code;
        if (Code code = collect(chain_from_root(bindings, request_.bindings_tree),
                                chain_from_root(family, request_.family_tree), collection))
            return code;
        return write_collection(collection, node, name);
    }

  private:
    Code fail(int code, const std::vector<std::string>& arguments, const std::string* token = nullptr) {
        report_failure(context_, report_, code, arguments, device_, family_, token);
        return code;
    }

    static std::vector<kazNode*> chain_from_root(kazNode* node, kazNode* root) {
        std::vector<kazNode*> chain = chain_between(node, root);
        chain.insert(chain.begin(), root);
        return chain;
    }

    Code find_component(kazNode*& bindings, kazNode*& family) {
        const std::string folded = lower_copy(component_);
        const bool whole_family = folded == lower_copy(family_);
        bindings =
            request_.bindings_tree->type == kazTypeRecord ? find_record_child(request_.bindings_tree, folded) : nullptr;
        if (!bindings && !whole_family) return fail(yvtMsgNoComponent, {component_});
        if (!bindings) bindings = request_.bindings_tree;
        family =
            request_.family_tree->type == kazTypeRecord ? find_record_child(request_.family_tree, folded) : nullptr;
        if (!family && !whole_family) return fail(yvtMsgNoFamilyComponent, {component_, family_});
        if (!family) family = request_.family_tree;
        return 0;
    }

    std::string level_name(kazNode* node, kazNode* root) const {
        return node == root ? family_ : std::string(name_of(node));
    }

    Code collect(const std::vector<kazNode*>& bindings_chain, const std::vector<kazNode*>& family_chain,
                 Collection& collection) {
        for (size_t level = 0; level < bindings_chain.size(); ++level) {
            kazNode* bindings = bindings_chain[level];
            const std::string bindings_name = level_name(bindings, request_.bindings_tree);
            if (bindings->type == kazTypeRecord && !(bindings = child_named(bindings, common_name)))
                return fail(yvtMsgBindNoCommon, {bindings_name});
            if (level >= family_chain.size()) return fail(yvtMsgNoFamilyComponent, {bindings_name, family_});
            kazNode* family = family_chain[level];
            const std::string family_name = level_name(family, request_.family_tree);
            if (family_name != bindings_name) return fail(yvtMsgMismatch, {bindings_name, family_name, family_});
            if (family->type == kazTypeRecord) {
                if (!(family = child_named(family, common_name))) return fail(yvtMsgFamilyNoCommon, {family_name});
            } else if (bindings_chain[level]->type == kazTypeRecord) {
                return fail(yvtMsgFamilyLeaf, {family_name, family_});
            }
            if (Code code = read_actions(family, family_name, collection.actions)) return code;
            if (Code code = read_bindings(bindings, bindings_name, collection)) return code;
        }
        return 0;
    }

    static kazNode* first_element(kazNode* node) {
        return node && (node->type == kazTypeList || node->type == kazTypeRecord) ? node->value.children.first
                                                                                  : nullptr;
    }

    Code read_actions(kazNode* list, const std::string& component, ActionTables& actions) {
        int entry = 1;
        for (kazNode* element = first_element(list); element; element = element->next, ++entry) {
            if (element->type != kazTypeRecord) return 1;
            auto name = read_chars(context_, element, "action");
            if (!name) return fail(yvtMsgFamilyAction, {std::to_string(entry), component});
            uint16_t code = 0;
            if (node_type(context_, element, "code") != kazTypeU16 || _KAZNGU2(context_, element, "code", &code) != 0)
                return fail(yvtMsgFamilyCode, {std::to_string(entry), component});
            auto action = std::make_shared<Action>();
            action->name = *name;
            action->code = code;
            Text description;
            if (node_type(context_, element, "description") == kazTypeString)
                if (auto text = read_text(context_, element, "description", &description.charset)) {
                    description.text = *text;
                    action->description = description;
                }
            actions.define(action);
        }
        return 0;
    }

    Code read_bindings(kazNode* list, const std::string& component, Collection& collection) {
        int entry = 1;
        for (kazNode* element = first_element(list); element; element = element->next, ++entry) {
            auto name = read_chars(context_, element, "action");
            if (!name) return fail(yvtMsgBindAction, {std::to_string(entry), component});
            Text binding;
            auto text = read_text(context_, element, "binding", &binding.charset);
            if (!text) return fail(yvtMsgBindString, {std::to_string(entry), component});
            binding.text = *text;
            auto action = collection.actions.by_name.find(*name);
            if (action == collection.actions.by_name.end())
                return fail(yvtMsgUnknownAction, {*name, component, family_});
            yvBinding keys{};
            char word[parse_word_size] = {};
            uiString string{binding.text.c_str(), int16_t(std::min<size_t>(binding.text.size(), INT16_MAX)),
                            binding.charset};
            if (binding.text.size() > size_t(INT16_MAX) ||
                _YVTPRS(context_, &string, &keys, word, sizeof word) != yvtOk) {
                const std::string token = word;
                return fail(yvtMsgBadBinding, {binding.text, component}, &token);
            }
            enter_binding(collection.root, keys.keys, keys.key_count,
                          BindingEntry{action->second->code, binding, action->second->description});
            _KAZCFR(context_, keys.keys);
        }
        return 0;
    }

    /// Into the list at node.path (records go to its head, before what it holds), made empty when there is none.
    Code write_collection(const Collection& collection, kazNode* node, const char* path) {
        kazNode* list = _KAZNFD(context_, node, path);
        if (!list || list->type != kazTypeList) list = _KAZNCL(context_, node, path);
        if (!list) return 1;
        return write_bindings(collection.root, list) ? 0 : 1;
    }

    bool write_bindings(const KeyNode& node, kazNode* list) {
        for (const auto& child : node.children) {
            if (child->binding) {
                const BindingEntry& b = *child->binding;
                kazNode* record = _KAZNCT(context_, list, "@head");
                if (!record || !_KAZNSU2(context_, record, "action", b.code) ||
                    !_KAZNSC(context_, record, "binding", b.binding.text.c_str()))
                    return false;
                if (b.description) {
                    yvString text{const_cast<char*>(b.description->text.data()),
                                  uint16_t(std::min<size_t>(b.description->text.size(), yvMeasured - 1)),
                                  b.description->charset};
                    if (!_KAZNSS(context_, record, "description", &text)) return false;
                }
            }
            if (!write_bindings(*child, list)) return false;
        }
        return true;
    }

    Code write_resource(const char* path, const char* type, const std::string& component) {
        const std::string name = device_ + "-" + family_ + "-" + component;
        if (name.size() > longest_resource_name) return fail(yvtMsgNameTooLong, {name});
        int status = _KAZRCR(context_, request_.file, name.c_str(), type);
        if (status != 0 && status != kazResourceExists) return 1;
        const std::string description =
            "Generated for " + component + " component in " + family_ + " componentfamily on " + device_;
        _KAZRSD(context_, request_.file, name.c_str(), type, description.c_str());
        return _KAZRSC(context_, request_.file, name.c_str(), type, request_.output, path) == 0 ? 0 : 1;
    }

    /// The collection written as one "bindtable" resource, packed where it can be.
    Code write_table(const Collection& collection, const std::string& component) {
        if (Code code = write_collection(collection, request_.output, table_node)) return code;
        Code packed =
            pack_bindings(context_, _KAZNFD(context_, request_.output, table_node), request_.output, blob_node);
        if (packed == yvBindNoMemory) return packed;
        const char* written = packed == 0 ? blob_node : table_node;
        if (packed == 0) _KAZNDY(context_, request_.output, table_node);
        Code code = write_resource(written, bind_table_type, component);
        _KAZNDY(context_, request_.output, written);
        return code;
    }

    /// A new element {name, bindblob or bindings} of the output's "btlist".
    Code add_to_list(const Collection& collection, const std::string& name) {
        kazNode* list = _KAZNFD(context_, request_.output, list_node);
        if (!list && !(list = _KAZNCL(context_, request_.output, list_node))) return 1;
        kazNode* element = _KAZNCT(context_, list, "@tail");
        if (!element || !_KAZNSC(context_, element, "name", name.c_str())) return 1;
        if (Code code = write_collection(collection, element, "bindings")) return code;
        Code packed = pack_bindings(context_, _KAZNFD(context_, element, "bindings"), element, blob_node);
        if (packed == yvBindNoMemory) return packed;
        if (packed == 0) _KAZNDY(context_, element, "bindings");
        return 0;
    }

    Code write_list() {
        Code code = write_resource(list_node, bind_list_type, component_);
        _KAZNDY(context_, request_.output, list_node);
        return code;
    }

    Code write_leaf(const Collection& collection) {
        if (request_.mode == yvtGenBindTables) return write_table(collection, component_);
        if (Code code = add_to_list(collection, component_)) return code;
        return write_list();
    }

    Code write_leaves(const Collection& collection, kazNode* bindings, kazNode* family) {
        std::vector<kazNode*> leaves;
        collect_leaves(bindings, leaves);
        if (request_.mode != yvtGenBindTables && !_KAZNCL(context_, request_.output, list_node)) return 1;
        for (auto leaf = leaves.rbegin(); leaf != leaves.rend(); ++leaf) {
            const std::string path = path_below(*leaf, bindings);
            kazNode* family_leaf = path.empty() ? nullptr : _KAZNFD(context_, family, path.c_str());
            if (!family_leaf) return 1;
            const std::string name(name_of(*leaf));
            Collection copy = collection.copy();
            if (Code code = collect(chain_between(*leaf, bindings), chain_between(family_leaf, family), copy))
                return code;
            Code code = request_.mode == yvtGenBindTables ? write_table(copy, name) : add_to_list(copy, name);
            if (code) return code;
        }
        return request_.mode == yvtGenBindTables ? 0 : write_list();
    }

    void tidy() {
        for (const char* node : {table_node, blob_node, list_node}) _KAZNDY(context_, request_.output, node);
    }

    const yvtGenRequest& request_;
    yvContext* context_;
    yvtReport* report_;
    std::string device_, family_, component_;
};

bool usable(const yvtGenRequest* request) {
    return request && request->context && request->device && request->family && request->component &&
           request->family_tree && request->bindings_tree && request->output;
}

}  // namespace
}  // namespace defkit::termdef

using namespace defkit::termdef;

DEFKIT_API int _YVTGEN(const yvtGenRequest* request, yvtReport* report) {
    if (!usable(request) || !request->file) return 1;
    Generator generator(*request, report);
    try {
        return generator.generate();
    } catch (const std::bad_alloc&) {
        for (const char* node : {"bindtable", "bindblob", "btlist"}) _KAZNDY(request->context, request->output, node);
        return yvtGenStackMemory;
    }
}

DEFKIT_API int _YVTGBI(const yvtGenRequest* request, yvtReport* report, kazNode* node, const char* name) {
    if (!usable(request) || !node) return 1;
    try {
        return Generator(*request, report).bindings_at(node, name);
    } catch (const std::bad_alloc&) {
        return yvtGenStackMemory;
    }
}
