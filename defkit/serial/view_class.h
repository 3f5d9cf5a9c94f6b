// The pattern every view-class serialiser follows: generic attributes in "genattrs", the class's own in
// "attrs", one key table per class, and the toolkit's get, reduce, free and create operations of the class.
#pragma once

#include "key_table.h"

namespace defkit::serial {

uiColormap* colormap_of(yvContext* context, uiView* view);
int save_live_generic(yvContext* context, uiView* view, kazNode* node, const char* name);
int load_generic(yvContext* context, uiColormap* colormap, uiViewAttrs& attributes, kazNode* node,
                 const char* name);
int free_generic(yvContext* context, uiViewAttrs& attributes);

constexpr const char* class_record = "attrs";

template <typename Attrs>
struct ViewClass {
    int code;
    std::span<const Key<Attrs>> keys;
    uint32_t all_bits;
    uint16_t (*reduce)(yvContext*, Attrs*);
    uiStatus (*get)(yvContext*, uiView*, Attrs*);
    void (*release)(yvContext*, Attrs*);
    uiView* (*create)(yvContext*, uiView*, uiViewAttrs*, Attrs*);
};

/// Writes the class attributes into node.name.attrs.
template <typename Attrs>
int save_class_attributes(yvContext* context, const ViewClass<Attrs>& type, const Attrs& attributes, kazNode* node,
                          const char* name) {
    kazNode* view = _KAZNFD(context, node, name);
    if (!view) view = _KAZNCT(context, node, name);
    kazNode* record = view ? _KAZNFD(context, view, class_record) : nullptr;
    if (view && !record) record = _KAZNCT(context, view, class_record);
    if (!record) return type.code;
    return save_keys<Attrs>(Walk{context, nullptr, type.code}, type.keys, attributes, record);
}

/// Fills the class attributes from node.name.attrs; a view without "attrs" has an empty mask.
template <typename Attrs>
int load_class_attributes(yvContext* context, const ViewClass<Attrs>& type, Attrs& attributes, kazNode* node,
                          const char* name) {
    kazNode* view = _KAZNFD(context, node, name);
    if (!view) return type.code;
    attributes.mask = 0;
    kazNode* record = _KAZNFD(context, view, class_record);
    if (!record) return 0;
    return load_keys<Attrs>(Walk{context, nullptr, type.code}, type.keys, attributes, record) ? 0 : type.code;
}

/// Frees the texts that loading allocated: the free's result, or 0.
template <typename Attrs>
int free_class_attributes(yvContext* context, const ViewClass<Attrs>& type, Attrs& attributes) {
    int result = 0;
    for (const Key<Attrs>& row : type.keys) {
        auto* member = std::get_if<uiString Attrs::*>(&row.member);
        if (!member || !(attributes.mask & row.bit) || !(attributes.**member).text) continue;
        result = _KAZCFR(context, const_cast<char*>((attributes.**member).text));
        attributes.**member = uiString{};
    }
    return result;
}

template <typename Attrs>
int save_class_view(yvContext* context, const ViewClass<Attrs>& type, uiView* view, kazNode* node,
                    const char* name) {
    if (int code = save_live_generic(context, view, node, name)) return code;
    Attrs attributes{};
    attributes.mask = type.all_bits;
    type.reduce(context, &attributes);
    if (type.get(context, view, &attributes) != uiOk) return toolkit_failed(context, type.code);
    int result = save_class_attributes(context, type, attributes, node, name);
    type.release(context, &attributes);
    return result;
}

/// Creates the view only once both records were read, so a failed load leaves no view behind; the out view
/// is null whenever the load fails.
template <typename Attrs>
int load_class_view(yvContext* context, const ViewClass<Attrs>& type, uiView** out, uiView* parent, kazNode* node,
                    const char* name) {
    if (out) *out = nullptr;
    uiViewAttrs generic{};
    if (int code = load_generic(context, colormap_of(context, parent), generic, node, name)) return code;
    Attrs attributes{};
    if (int code = load_class_attributes(context, type, attributes, node, name)) {
        free_class_attributes(context, type, attributes);
        free_generic(context, generic);
        return code;
    }
    uiView* view = type.create(context, parent, &generic, &attributes);
    uint16_t mapped = generic.mapped;
    free_class_attributes(context, type, attributes);
    free_generic(context, generic);
    if (!view) return toolkit_failed(context, type.code);
    if (mapped == 1) _UIVWMP(context, view);
    if (out) *out = view;
    return 0;
}

}  // namespace defkit::serial
