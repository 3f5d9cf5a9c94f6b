// The composite controls' view classes, their scroll bars, record nodes and version query.
#include "frame.h"

namespace defkit::controls {
namespace {

// Finds a view class by name and creates it from its ClassSpec only when the lookup comes back
// empty, so repeated calls end at the same class. The record functions use the same find-then-make
// order on kazNode trees. Nothing is remembered here between calls: what changes lives in the
// context, the nodes or the caller's variables.
uiString class_name(const ClassSpec& spec) {
    return uiString{spec.name, uiLengthMeasured, uiCharsetDefault};
}

}  // namespace

uiViewClass* find_class(yvContext* context, const ClassSpec& spec) {
    uiString name = class_name(spec);
    return _UIVCFD(context, &name);
}

uiViewClass* find_or_create_class(yvContext* context, const ClassSpec& spec) {
    if (!context) return nullptr;
    // An existing class is returned as it is; the rest of the spec is then not looked at.
    if (uiViewClass* existing = find_class(context, spec)) return existing;
    uiVcAttrs attributes{};
    // The mask is taken from the spec, so a function filled in there also needs its bit in
    // `methods`; only the name's bit is added here.
    attributes.mask = spec.methods | uiVcName;
    attributes.name = class_name(spec);
    attributes.release = spec.release;
    attributes.create = spec.create;
    attributes.set = spec.set;
    attributes.get = spec.get;
    attributes.unset = spec.unset;
    attributes.event = spec.event;
    attributes.scrolls_horizontally = spec.scrolls_horizontally;
    attributes.scrolls_vertically = spec.scrolls_vertically;
    attributes.containment = spec.containment;
    return _UIVCC(context, &attributes);
}

uint16_t start_up(yvContext* context, const ClassSpec& spec) {
    return find_or_create_class(context, spec) ? wgOk : wgFailed;
}

// The caller's pointer for the other direction stays untouched.
void keep_scroll_bar(const uiEvent& event, uiView*& horizontal_bar, uiView*& vertical_bar) {
    if (event.data.scrollee.horizontal)
        horizontal_bar = event.data.scrollee.bar;
    else
        vertical_bar = event.data.scrollee.bar;
}

void detach_bar(yvContext* context, uiView* bar) {
    if (!bar) return;
    // Zeroed values with only the view's bit set: the bar's scrollee becomes null and its other
    // settings are not named.
    uiScrollValues values{};
    values.mask = uiSvView;
    _UIVWSRS(context, bar, &values);
}

kazNode* find_record(yvContext* context, kazNode* node, const char* name) {
    if (!node) return nullptr;
    return _KAZNFD(context, node, name ? name : "");
}

kazNode* find_or_make_record(yvContext* context, kazNode* node, const char* name) {
    if (!node) return nullptr;
    if (kazNode* found = find_record(context, node, name)) return found;
    return _KAZNCT(context, node, name ? name : "");
}

}  // namespace defkit::controls

namespace {

constexpr uint16_t version[] = {2, 1, 4, 5, 0, 0};

}  // namespace

// Each pointer may be null and is then skipped; position picks the number, so a caller passing
// only `b` gets 1.
DEFKIT_API void _WGQV(yvContext*, uint16_t* a, uint16_t* b, uint16_t* c, uint16_t* d, uint16_t* e, uint16_t* f) {
    uint16_t* out[] = {a, b, c, d, e, f};
    for (size_t i = 0; i < std::size(out); ++i)
        if (out[i]) *out[i] = version[i];
}
