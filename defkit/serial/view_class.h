// The pattern every view-class serialiser follows: generic attributes in "genattrs", the class's own in
// "attrs", one key table per class, and the toolkit's get, reduce, free and create operations of the class.
#pragma once

#include "key_table.h"

namespace defkit::serial {

uiColormap* colormap_of(yvContext* context, uiView* view);
int save_live_generic(yvContext* context, uiView* view, kazNode* node, const char* name);
int load_generic(yvContext* context, uiColormap* colormap, uiViewAttrs& attributes, kazNode* node, const char* name);
int free_generic(yvContext* context, uiViewAttrs& attributes);

constexpr const char* class_record = "attrs";

template <typename Attrs>
struct ViewClass {
    int code = 0;
    std::span<const Key<Attrs>> keys = {};
    /// The toolkit's operations of the class, for saving and loading live views; a class whose views are made
    /// elsewhere leaves them null.
    uint32_t all_bits = 0;
    uint16_t (*reduce)(yvContext*, Attrs*) = nullptr;
    uiStatus (*get)(yvContext*, uiView*, Attrs*) = nullptr;
    void (*release)(yvContext*, Attrs*) = nullptr;
    uiView* (*create)(yvContext*, uiView*, uiViewAttrs*, Attrs*) = nullptr;
    /// Non-zero: the code save view returns when the generic attributes cannot be saved (else theirs).
    int generic_failure = 0;
    /// Checks what was read, clearing the bits of values that do not hold together.
    void (*loaded)(Attrs&) = nullptr;
    /// Drops what the toolkit reports of a live view but would refuse when creating one.
    void (*reported)(Attrs&) = nullptr;
    /// What the rows cannot hold (counted lists), written and read before the rows when `parts_first`, else
    /// after them: 0 or the class code. Null for none.
    int (*save_parts)(yvContext*, const Attrs&, kazNode* record, int code) = nullptr;
    int (*load_parts)(yvContext*, Attrs&, kazNode* record, int code) = nullptr;
    int (*free_parts)(yvContext*, Attrs&) = nullptr;
    bool parts_first = false;
    /// Saving leaves the rows to `save_parts` too, where the lists stand between rows.
    bool parts_write_rows = false;
    /// Loading fails with the class code when there is no "attrs" record.
    bool needs_record = false;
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
    if (type.parts_write_rows) return type.save_parts(context, attributes, record, type.code);
    if (type.save_parts && type.parts_first)
        if (int code = type.save_parts(context, attributes, record, type.code)) return code;
    if (int code = save_keys<Attrs>(Walk{context, nullptr, type.code}, type.keys, attributes, record)) return code;
    if (type.save_parts && !type.parts_first) return type.save_parts(context, attributes, record, type.code);
    return 0;
}

/// Fills the class attributes from node.name.attrs; a view without "attrs" has an empty mask.
template <typename Attrs>
int load_class_attributes(yvContext* context, const ViewClass<Attrs>& type, Attrs& attributes, kazNode* node,
                          const char* name) {
    kazNode* view = _KAZNFD(context, node, name);
    if (!view) return type.code;
    attributes.mask = 0;
    kazNode* record = _KAZNFD(context, view, class_record);
    if (!record) return type.needs_record ? type.code : 0;
    if (type.load_parts && type.parts_first)
        if (int code = type.load_parts(context, attributes, record, type.code)) return code;
    if (!load_keys<Attrs>(Walk{context, nullptr, type.code}, type.keys, attributes, record)) return type.code;
    if (type.loaded) type.loaded(attributes);
    if (type.load_parts && !type.parts_first) return type.load_parts(context, attributes, record, type.code);
    return 0;
}

/// Frees the texts that loading allocated: the free's result, or 0.
template <typename Attrs>
int free_class_attributes(yvContext* context, const ViewClass<Attrs>& type, Attrs& attributes) {
    int result = 0;
    for (const Key<Attrs>& row : type.keys) {
        auto* member = std::get_if<uiString Attrs::*>(&row.member);
        if (!member || !(attributes.mask & row.bit) || !(attributes.**member).text) continue;
        result = _KAZCFR(context, const_cast<char*>((attributes.**member).text));
        attributes.** member = uiString{};
    }
    if (type.free_parts)
        if (int freed = type.free_parts(context, attributes)) result = freed;
    return result;
}

template <typename Attrs>
int save_class_view(yvContext* context, const ViewClass<Attrs>& type, uiView* view, kazNode* node, const char* name) {
    if (int code = save_live_generic(context, view, node, name))
        return type.generic_failure ? type.generic_failure : code;
    Attrs attributes{};
    attributes.mask = type.all_bits;
    type.reduce(context, &attributes);
    if (type.get(context, view, &attributes) != uiOk) return toolkit_failed(context, type.code);
    Attrs written = attributes;  // the toolkit frees what it reported by the mask it filled
    if (type.reported) type.reported(written);
    int result = save_class_attributes(context, type, written, node, name);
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
