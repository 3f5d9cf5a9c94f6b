// The push-button and label serialisers.
#include "view_class.h"

namespace defkit::serial {
namespace {

// Ties the push button and the label to the shared view-class routines. For each control a
// constant descriptor joins its key table, its attribute bits and its toolkit functions, and the
// exported functions pick the descriptor and cast the untyped record. Both controls thus take the
// same path, and a difference in behaviour comes from the tables. The exported signatures are
// those of the class registry's slots, which is why the records arrive as void pointers.
constexpr Key<uiPbAttrs> button_keys[] = {
    {"label", NodeKind::String, uiPbLabel, &uiPbAttrs::label},
    {"isdefault", NodeKind::Bool, uiPbIsDefault, &uiPbAttrs::isdefault},
    {"iscancel", NodeKind::Bool, uiPbIsCancel, &uiPbAttrs::iscancel},
};

constexpr Key<uiLbAttrs> label_keys[] = {
    {"alignment", NodeKind::EnumWord, uiLbAlignment, &uiLbAttrs::alignment},
    {"label", NodeKind::String, uiLbLabel, &uiLbAttrs::label},
    // 0 lets the toolkit work the width out, so it is not read as a width
    {"cwidth", NodeKind::Word, uiLbCharWidth, &uiLbAttrs::cwidth, key_load_nonzero},
};

}  // namespace

// The mask repeats the bits of the key table, so a new key needs its bit added here as well. The
// toolkit functions are told apart by position and must belong to the control whose record type is
// named.
const ViewClass<uiPbAttrs> push_button{
    kazSerPushButton, button_keys, uiPbLabel | uiPbIsDefault | uiPbIsCancel, _UIPBU, _UIPBG, _UIPBF, _UIPBC};
const ViewClass<uiLbAttrs> label{kazSerLabel, label_keys, uiLbAlignment | uiLbLabel | uiLbCharWidth, _UILBU, _UILBG,
                                 _UILBF,      _UILBC};

}  // namespace defkit::serial

using namespace defkit::serial;

DEFKIT_API int _KAZUBSV(yvContext* context, uiView* view, kazNode* node, const char* name) {
    return save_class_view(context, push_button, view, node, name);
}
// The colormap is left unnamed because no push-button key is a colour; the parameter stays so that
// the function fits the registry's slot.
DEFKIT_API int _KAZUBSA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    // A missing record is answered with the class's own code, where a free of a missing record
    // answers 0.
    if (!attributes) return kazSerPushButton;
    return save_class_attributes(context, push_button, *static_cast<const uiPbAttrs*>(attributes), node, name);
}
DEFKIT_API int _KAZUBLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name) {
    return load_class_view(context, push_button, view, parent, node, name);
}
DEFKIT_API int _KAZUBLA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return kazSerPushButton;
    // The cast relies on the caller passing a record of at least sizeof(uiPbAttrs), the size
    // registered for "pushb".
    return load_class_attributes(context, push_button, *static_cast<uiPbAttrs*>(attributes), node, name);
}
DEFKIT_API int _KAZUBFR(yvContext* context, void* attributes) {
    return attributes ? free_class_attributes(context, push_button, *static_cast<uiPbAttrs*>(attributes)) : 0;
}

DEFKIT_API int _KAZULSV(yvContext* context, uiView* view, kazNode* node, const char* name) {
    return save_class_view(context, label, view, node, name);
}
DEFKIT_API int _KAZULSA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    // The null test has to come before the cast is dereferenced, since the shared routine takes a
    // reference.
    if (!attributes) return kazSerLabel;
    return save_class_attributes(context, label, *static_cast<const uiLbAttrs*>(attributes), node, name);
}
DEFKIT_API int _KAZULLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name) {
    return load_class_view(context, label, view, parent, node, name);
}
DEFKIT_API int _KAZULLA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return kazSerLabel;
    return load_class_attributes(context, label, *static_cast<uiLbAttrs*>(attributes), node, name);
}
DEFKIT_API int _KAZULFR(yvContext* context, void* attributes) {
    // Having no record counts as nothing to free, so clean-up code may call this without testing
    // first.
    return attributes ? free_class_attributes(context, label, *static_cast<uiLbAttrs*>(attributes)) : 0;
}
