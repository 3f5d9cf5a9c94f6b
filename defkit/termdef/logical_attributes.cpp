// Logical attributes: display styles whose definition nests device-class specific values below general ones,
// resolved for the layer's device-class path; singly ("logicalattr") or in lists ("lalist").
#include "internal.h"

#include <viewkit/viewkit.h>

#include <cstring>

namespace defkit::termdef {
namespace {

// Each type name also names the temporary node under the state's root into which read_into_root
// loads such a resource.
constexpr const char* attribute_type = "logicalattr";
constexpr const char* attribute_list_type = "lalist";

// The mask bit tells whether the pattern text is held, so clearing it makes a second call
// harmless. The text must come from copy_name, as apply_values makes it. The other values and
// their bits are left alone.
void free_pattern(yvContext* context, yvtLogicalAttr& attribute) {
    if (attribute.mask & yvtLaPattern) _KAZCFR(context, const_cast<char*>(attribute.pattern.text));
    attribute.pattern = uiString{};
    attribute.mask &= ~uint32_t(yvtLaPattern);
}

/// Takes the values present in one record of the chain (or in its "common").
void apply_values(yvContext* context, uiColormap* colormap, kazNode* node, yvtLogicalAttr& out) {
    // A "common" record stands in for the whole node: when it exists, values written beside it are
    // not read. A value missing here leaves out unchanged, which is how a specific record inherits
    // from the more general ones applied before it.
    if (kazNode* common = child_named(node, "common"); common && common->type == kazTypeRecord) node = common;
    if (_UIAPQP() == yvtPlatformCharmode)
        if (auto name = read_chars(context, node, "devat")) {
            uint16_t index = 0;
            // A name that cannot be turned into an index is skipped, keeping the device attribute
            // of a more general record.
            if (_YVTCPND(context, name->c_str(), &index) == 0) {
                out.device_attribute = index;
                out.mask |= yvtLaDeviceAttribute;
            }
        }
    if (child_named(node, "font")) {
        // The font is read into a local first, so a failed read leaves an inherited font and its
        // mask bit as they were.
        uiFont* font = nullptr;
        if (_KAZUNLD(context, &font, node, "font") == 0) {
            out.font = font;
            out.mask |= yvtLaFont;
        }
    }
    if (child_named(node, "bgcolor") && _KAZUCLD(context, colormap, &out.background, node, "bgcolor") == 0)
        out.mask |= yvtLaBackground;
    if (child_named(node, "fgcolor") && _KAZUCLD(context, colormap, &out.foreground, node, "fgcolor") == 0)
        out.mask |= yvtLaForeground;
    uint16_t charset = 0;
    if (auto pattern = read_text(context, node, "bgpattern", &charset)) {
        // The copy is made before the old pattern is freed, so running out of memory keeps the
        // inherited pattern. It also has to outlive the node tree, which the callers destroy after
        // resolving.
        char* copy = copy_name(context, *pattern);
        if (!copy) return;
        free_pattern(context, out);
        const bool chars = node_type(context, node, "bgpattern") == kazTypeChars;
        // The length field is 16 bits wide, so the stored length stops at 32767. A plain char text
        // is given character set 1 in place of the 0 that read_text reports for it; other texts
        // keep their own.
        out.pattern =
            uiString{copy, int16_t(std::min<size_t>(pattern->size(), INT16_MAX)), chars ? uint16_t(1) : charset};
        out.mask |= yvtLaPattern;
    }
}

/// Resolves a definition for the device class: the most specific node that the class path names, and every
/// record from the definition down to it, most general first.
int resolve(yvContext* context, uiColormap* colormap, kazNode* definition, yvtLogicalAttr& out) {
    // Clearing out first means the caller gets an empty attribute on an early failure; a pattern
    // that out held before is not released here.
    out = yvtLogicalAttr{};
    State* state = layer_of(context);
    if (!state || !definition) return 1;
    std::string path = lower_copy(state->class_path);
    kazNode* node = nullptr;
    // Shortens the class path from the right until a node fits. For "windows.dec.vt220" the tries
    // are that path, "windows.dec" and "windows"; after these the path is empty and the definition
    // itself is used.
    while (!path.empty() && !(node = _KAZNFD(context, definition, path.c_str()))) {
        size_t dot = path.rfind('.');
        path.resize(dot == std::string::npos ? 0 : dot);
    }
    if (!node) node = definition;
    std::vector<kazNode*> chain;
    // Climbs from the node found to the definition, collecting both ends. The parent links go on
    // above the definition, up to the state's root, so the walk has to stop there.
    for (kazNode* n = node; n; n = n->parent) {
        chain.push_back(n);
        if (n == definition) break;
    }
    if (chain.back() != definition) return 1;
    // Walks the chain backwards, from the definition to the most specific node, so a later record
    // overrides the values it repeats. If the definition sets both colors and its "windows" record
    // just "fgcolor", the background stays the general one.
    for (auto n = chain.rbegin(); n != chain.rend(); ++n) {
        // A non-record in the chain ends the work with 1; values taken from the records above it
        // stay in out.
        if ((*n)->type != kazTypeRecord) return 1;
        apply_values(context, colormap, *n, out);
    }
    return 0;
}

// Loads a resource into the node under the root that bears its type's name, creating the node when
// needed. On success the caller must destroy that node by the same type name; on failure it is
// already gone and null is returned.
kazNode* read_into_root(yvContext* context, State& state, kazFile* file, const char* name, const char* type) {
    if (!name) return nullptr;
    kazNode* node = _KAZNFD(context, state.root, type);
    if (!node) node = _KAZNCT(context, state.root, type);
    if (!node) return nullptr;
    if (_KAZRGC(context, file, name, type, node, "") != 0) {
        _KAZNDY(context, state.root, type);
        return nullptr;
    }
    return node;
}

}  // namespace

// Returns 0 for a loaded list, which may be empty, and 1 otherwise. The layer must be started,
// because the class path and the root node come from its state.
int load_attribute_list(yvContext* context, uiColormap* colormap, kazFile* file, const char* name, yvtNameList* list) {
    State* state = layer_of(context);
    // A list that already has entries is refused, since loading would overwrite its array
    // pointers; free_attribute_list resets it for another load.
    if (!state || !list || list->count) return 1;
    kazNode* node = read_into_root(context, *state, file, name, attribute_list_type);
    if (!node) return 1;
    int result = node->type == kazTypeList ? 0 : 1;
    const int32_t count = result == 0 ? _KAZNNC(context, node, nullptr) : 0;
    if (count > 0) {
        list->names = static_cast<char**>(list_allocate(context, list, size_t(count) * sizeof(char*)));
        list->attributes =
            static_cast<yvtLogicalAttr*>(list_allocate(context, list, size_t(count) * sizeof(yvtLogicalAttr)));
        if (!list->names || !list->attributes) result = 1;
        for (kazNode* element = node->value.children.first; element && result == 0; element = element->next) {
            auto entry = read_chars(context, element, "name");
            char* copy = entry ? copy_name(context, *entry) : nullptr;
            // An element without a readable "name", or a name that cannot be copied, fails the
            // whole list, and the entries loaded so far are freed below.
            if (!copy) {
                result = 1;
                break;
            }
            list->names[list->count] = copy;
            // The result is not tested: an element without an "attribute" record still gets its
            // entry, with an empty mask, because resolve clears the entry before anything else.
            resolve(context, colormap, _KAZNFD(context, element, "attribute"), list->attributes[list->count]);
            // The count grows once the entry is complete, so at a failure free_attribute_list sees
            // just entries with a valid name and attribute.
            ++list->count;
        }
    }
    _KAZNDY(context, state->root, attribute_list_type);
    // An empty list resource still gives 0, but the list is left with null arrays and count 0.
    if (result != 0 || list->count == 0) free_attribute_list(context, list);
    return result;
}

// Frees the entries and both arrays but not the list record, which belongs to whoever supplied it;
// for the layer's own list free_list releases it afterwards. The reset fields make a repeated call
// find no entries.
void free_attribute_list(yvContext* context, yvtNameList* list) {
    for (uint16_t i = 0; i < list->count; ++i) {
        free_pattern(context, list->attributes[i]);
        _KAZCFR(context, list->names[i]);
    }
    list_release(context, list, list->names);
    list_release(context, list, list->attributes);
    list->names = nullptr;
    list->attributes = nullptr;
    list->count = 0;
}

// The first entry whose name matches wins when names repeat. The result is a plain copy of the
// entry, so its pattern text is still the list's: it must not be released with _YVTLAF and is gone
// once the list is freed.
int find_attribute(const yvtNameList* list, const char* name, yvtLogicalAttr* out) {
    if (!list || !name || !out) return 1;
    for (uint16_t i = 0; i < list->count; ++i)
        if (equal_in_any_case(list->names[i], name)) {
            *out = list->attributes[i];
            return 0;
        }
    return 1;
}

}  // namespace defkit::termdef

using namespace defkit::termdef;

// Loads one attribute for the device class of the started layer. The pattern in out is a copy
// independent of the destroyed node, and the caller releases it with _YVTLAF.
DEFKIT_API int _YVTLAL(yvContext* context, uiColormap* colormap, kazFile* file, const char* name, yvtLogicalAttr* out) {
    State* state = layer_of(context);
    if (!state || !out) return 1;
    *out = yvtLogicalAttr{};
    kazNode* node = read_into_root(context, *state, file, name, attribute_type);
    if (!node) return 1;
    int result = resolve(context, colormap, node, *out);
    _KAZNDY(context, state->root, attribute_type);
    return result;
}

// The caller owns this list, must pass it in with count 0 and releases its contents with _YVTLALF.
DEFKIT_API int _YVTLALL(yvContext* context, uiColormap* colormap, kazFile* file, const char* name, yvtNameList* list) {
    return load_attribute_list(context, colormap, file, name, list);
}

DEFKIT_API int _YVTLALI(yvContext*, const yvtNameList* list, const char* name, yvtLogicalAttr* out) {
    return find_attribute(list, name, out);
}

DEFKIT_API int _YVTLALF(yvContext* context, yvtNameList* list) {
    if (list) free_attribute_list(context, list);
    return 0;
}

DEFKIT_API int _YVTLAF(yvContext* context, yvtLogicalAttr* attribute) {
    if (attribute) free_pattern(context, *attribute);
    return 0;
}
