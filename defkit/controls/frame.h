// What every composite control shares: its view class found or created from one description, the create
// method's common steps, the destroy handling of the event method, and the resource operations (save-view,
// save-attrs, load-view, load-attrs, registration) written once over a family's description and its table of
// keys. A family's source file fills a ClassSpec and a Family and forwards its exported names to these.
#pragma once

#include <defkit/controls.h>

#include "../serial/key_table.h"

#include <cstring>
#include <new>
#include <span>
#include <type_traits>

namespace defkit::controls {

using serial::Key;
using serial::NodeKind;
using serial::Walk;

// ---------------------------------------------------------------------------------------------------------------
// View classes

/// A family's view class as the toolkit is told of it: `methods` is the uiVcAttrs mask that says which of the
/// fields are given (uiVcName is always given).
struct ClassSpec {
    const char* name;
    uint32_t methods;
    uiClassRelease release = nullptr;
    uiClassCreate create = nullptr;
    uiClassSet set = nullptr;
    uiClassGet get = nullptr;
    uiClassUnset unset = nullptr;
    uiClassEvent event = nullptr;
    uint16_t scrolls_horizontally = 0;
    uint16_t scrolls_vertically = 0;
    uint16_t containment = 0;
};

/// The class of that name in the application, created from the description when it is missing; null when it
/// cannot be created.
uiViewClass* find_or_create_class(yvContext* context, const ClassSpec& spec);
/// The class of that name, or null; creates nothing.
uiViewClass* find_class(yvContext* context, const ClassSpec& spec);
/// The start-up operation: 0 when the class exists or was created now, 1 when it cannot be created.
uint16_t start_up(yvContext* context, const ClassSpec& spec);

/// The instance record of a view of the family's class; null for null, for a view of another class, or for a
/// view whose record is gone.
template <typename Instance>
Instance* instance_of(yvContext* context, uiView* view, const ClassSpec& spec) {
    if (!context || !view) return nullptr;
    uiViewClass* view_class = _UIVWGC(context, view);
    if (!view_class || view_class != find_class(context, spec)) return nullptr;
    return static_cast<Instance*>(_UIVRGI(context, view));
}

/// The create method's common steps: a zeroed instance record from client memory becomes the instance data
/// of a new generic view of the class; then `setup` gives it its state and applies the class attributes
/// (nonzero fails). On failure `release` frees what the record owns, and neither the view nor the record is
/// left: null.
template <typename Instance, typename Attrs>
uiView* create_view(yvContext* context, uiViewClass* view_class, uiView* parent, const uiViewAttrs* generic,
                    Attrs* attributes, uint16_t kind,
                    int (*setup)(yvContext*, uiView*, Instance&, Attrs*, const uiViewAttrs*, uint16_t),
                    void (*release)(yvContext*, Instance&)) {
    static_assert(std::is_trivially_destructible_v<Instance>, "instance records live in client memory");
    void* memory = _UIAPCAL(context, sizeof(Instance));
    if (!memory) return nullptr;
    std::memset(memory, 0, sizeof(Instance));
    auto* instance = new (memory) Instance{};
    uiView* view = _UIVRC(context, view_class, instance, parent, generic);
    if (!view) {
        _UIAPCFR(context, instance);
        return nullptr;
    }
    if (setup && setup(context, view, *instance, attributes, generic, kind) != 0) {
        if (release) release(context, *instance);
        _UIVWZFREE(context, view, 1);
        _UIAPCFR(context, instance);
        return nullptr;
    }
    return view;
}

/// The last step of every event method: passes the event to the view's callback; after the destroy event
/// `release` frees what the instance record owns, then the record itself is freed. A class that keeps the
/// destroy event from the callback says so with `pass_destroy` false.
template <typename Instance>
uiStatus pass_on(yvContext* context, uiView* view, Instance* instance, uiEvent* event,
                 void (*release)(yvContext*, Instance&), bool pass_destroy = true) {
    if (event->op != uiOpViewDestroy || pass_destroy) _UIVRCE(context, view, event);
    if (event->op == uiOpViewDestroy && instance) {
        if (release) release(context, *instance);
        _UIAPCFR(context, instance);
    }
    return uiOk;
}

/// The first scroll notice: keeps the bar that took the view as its scrollee, as the horizontal or the vertical one.
void keep_scroll_bar(const uiEvent& event, uiView*& horizontal_bar, uiView*& vertical_bar);
/// Tells a scroll bar that the view it scrolled is gone, so that it scrolls nothing; a null bar is passed over.
void detach_bar(yvContext* context, uiView* bar);

// ---------------------------------------------------------------------------------------------------------------
// Resource operations

/// A family's serialising side. `keys` are the flat keys of "attrs" in the order they are written; `save_more`
/// and `load_more` write and read what a table cannot (nested records), after the keys, below "attrs".
/// `save_mask` is what save-view asks the get operation for.
template <typename Attrs>
struct Family {
    using Attributes = Attrs;
    const ClassSpec& spec;
    uiViewClass* (*view_class)(yvContext*);
    std::span<const Key<Attrs>> keys;
    uint32_t save_mask;
    uiView* (*create)(yvContext*, uiView*, uiViewAttrs*, Attrs*);
    uint16_t (*get)(yvContext*, uiView*, Attrs*);
    void (*free)(yvContext*, Attrs*);
    void (*unset)(yvContext*, Attrs*) = nullptr;
    uint32_t ops_mask =
        kazOpSaveView | kazOpSaveAttrs | kazOpLoadView | kazOpLoadAttrs | kazOpRecordSize | kazOpFreeAttrs;
    int (*save_more)(yvContext*, const Attrs&, kazNode* attrs) = nullptr;
    /// Like save_more, but written before the keys.
    int (*save_first)(yvContext*, const Attrs&, kazNode* attrs) = nullptr;
    int (*load_more)(yvContext*, Attrs&, kazNode* attrs) = nullptr;
    /// Between reading and creating in load-view (the view's record node given); nonzero fails the load.
    int (*before_create)(yvContext*, Attrs&, kazNode* view_node) = nullptr;
    /// Load-view answers the generic loader's code when it fails, not 1.
    bool passes_load_codes = false;
    /// Added to save-view after the attributes were saved (the view's record node given).
    int (*save_view_more)(yvContext*, uiView*, kazNode* view_node) = nullptr;
};

constexpr const char* attrs_record = "attrs";

/// The record node at `name` below `node` (the node itself for an empty name), found or created; null when it
/// cannot be made.
kazNode* find_or_make_record(yvContext* context, kazNode* node, const char* name);
/// The record node at `name`, or null.
kazNode* find_record(yvContext* context, kazNode* node, const char* name);

/// Save-attrs: writes the keys of the bits set in the record below node.name.attrs; 0, or 1 at the first node
/// that cannot be made (what was written stays).
template <typename Attrs>
int save_attrs(yvContext* context, const Family<Attrs>& family, const Attrs& attributes, kazNode* node,
               const char* name) {
    kazNode* view = find_or_make_record(context, node, name);
    kazNode* record = view ? find_or_make_record(context, view, attrs_record) : nullptr;
    if (!record) return wgFailed;
    if (family.save_first)
        if (int code = family.save_first(context, attributes, record)) return code;
    if (serial::save_keys<Attrs>(Walk{context, nullptr, wgFailed, true}, family.keys, attributes, record))
        return wgFailed;
    return family.save_more ? family.save_more(context, attributes, record) : wgOk;
}

/// Load-attrs: fills the record from node.name.attrs, setting the bit of every key that could be read; texts
/// and arrays go into client memory for the family's free. 1 when the view's record or "attrs" is missing or
/// memory fails.
template <typename Attrs>
int load_attrs(yvContext* context, const Family<Attrs>& family, Attrs& attributes, kazNode* node, const char* name) {
    attributes.mask = 0;
    kazNode* view = find_record(context, node, name);
    kazNode* record = view ? _KAZNFD(context, view, attrs_record) : nullptr;
    if (!record) return wgFailed;
    if (!serial::load_keys<Attrs>(Walk{context, nullptr, wgFailed, true}, family.keys, attributes, record))
        return wgFailed;
    return family.load_more ? family.load_more(context, attributes, record) : wgOk;
}

/// Save-view: the generic attributes (their saver's code), then everything get can report through save-attrs.
template <typename Attrs>
int save_view(yvContext* context, const Family<Attrs>& family, uiView* view, kazNode* node, const char* name) {
    if (!view || !node) return wgFailed;
    if (int code = _KAZUGSV(context, view, node, name)) return code;
    Attrs attributes{};
    attributes.mask = family.save_mask;
    if (family.unset) family.unset(context, &attributes);
    if (family.get(context, view, &attributes) != 0) return wgFailed;
    int result = save_attrs(context, family, attributes, node, name);
    family.free(context, &attributes);
    if (result == wgOk && family.save_view_more) {
        kazNode* record = find_record(context, node, name);
        result = record ? family.save_view_more(context, view, record) : wgFailed;
    }
    return result;
}

/// Load-view: reads both records, then creates the view below the parent and shows it when the saved view
/// asks to be shown. The out view is null on failure, and no view is left behind.
template <typename Attrs>
int load_view(yvContext* context, const Family<Attrs>& family, uiView** out, uiView* parent, kazNode* node,
              const char* name) {
    if (out) *out = nullptr;
    uiColormap* colormap = parent ? _UIWNGP(context, _UIVWGW(context, parent)) : nullptr;
    uiViewAttrs generic{};
    Attrs attributes{};
    int code = _KAZUGLA(context, colormap, &generic, node, name);
    if (code == 0) code = load_attrs(context, family, attributes, node, name);
    if (code == 0 && family.before_create)
        code = family.before_create(context, attributes, find_record(context, node, name));
    uiView* view = nullptr;
    if (code == 0) {
        view = family.create(context, parent, &generic, &attributes);
        // the loader sets `mapped` from "maprequest", 1 when the record does not say
        if (view && generic.mapped == 1) _UIVWMP(context, view);
    }
    _KAZUGFR(context, &generic);
    family.free(context, &attributes);
    if (out) *out = view;
    if (view) return wgOk;
    return family.passes_load_codes && code != 0 ? code : wgFailed;
}

/// Registration: the class's serialiser entry with the family's slots, record size and free-attrs.
template <auto& family>
int free_attrs_slot(yvContext* context, void* attributes) {
    using Attrs = typename std::remove_cvref_t<decltype(family)>::Attributes;
    if (attributes) family.free(context, static_cast<Attrs*>(attributes));
    return 0;
}

template <auto& family>
int register_family(yvContext* context, const kazClassOps& resource_ops) {
    using Attrs = typename std::remove_cvref_t<decltype(family)>::Attributes;
    uiViewClass* view_class = family.view_class(context);
    if (!view_class) return wgFailed;
    uiVcAttrs names{};
    names.mask = uiVcName;
    if (_UIVCG(context, view_class, &names) != uiOk) return wgFailed;
    kazClassOps ops = resource_ops;
    ops.mask = family.ops_mask;
    ops.record_size = static_cast<uint16_t>(sizeof(Attrs));
    ops.free_attributes = free_attrs_slot<family>;
    int result = _KAZUCSS(context, &names.name, &ops);
    _UIVCF(context, &names);
    return result;
}

}  // namespace defkit::controls
