// The check-box and radio-button serialisers.
#include "view_class.h"

namespace defkit::serial {
namespace {

using X = uiCbAttrs;
using R = uiRdAttrs;

// Saves and loads the check box and the radio button, which differ in their tables and not in
// their steps. Each exported function hands its control's descriptor to a shared view-class
// routine, which works from the keys, bits and toolkit functions found there. The view functions
// pass the live view or its parent through, while the attribute functions first turn a void
// pointer into the control's record. The key names are the stored format, so renaming one would
// leave values in existing files unfound.
constexpr Key<X> check_box_keys[] = {
    {"label", NodeKind::String, uiCbLabel, &X::label},
    // older files keep the value as a flag
    {"value", NodeKind::EnumWord, uiCbValue, &X::value, 0, nullptr, 0, "value"},
    {"autoskip", NodeKind::Bool, uiCbAutoSkip, &X::autoskip},
    {"style", NodeKind::Word, uiCbStyle, &X::style},
};

// Written in table order; the selection is read last, after the flags that govern the group.
constexpr Key<R> radio_keys[] = {
    {"label", NodeKind::String, uiRdLabel, &R::label},
    {"autotabstop", NodeKind::Bool, uiRdAutoTabstop, &R::autotabstop},
    {"value", NodeKind::Bool, uiRdValue, &R::value, 0, nullptr, 1},
    {"autocoordinate", NodeKind::Bool, uiRdAutoCoordinate, &R::autocoordinate},
};

// Four keys and four bits: every row of the check-box table has its bit here, and the two lists
// must be kept in step.
constexpr uint32_t check_box_bits = uiCbLabel | uiCbValue | uiCbAutoSkip | uiCbStyle;
// The order of the bits carries no meaning; the reading order is set in the key table, where
// "value" is the one row with a 1 in its last column.
constexpr uint32_t radio_bits = uiRdLabel | uiRdValue | uiRdAutoTabstop | uiRdAutoCoordinate;

}  // namespace

// The template argument fixes the record type for the keys, so a radio key placed in this
// descriptor would not compile. The bits are plain integers and get no such check.
const ViewClass<X> check_box{kazSerCheckBox, check_box_keys, check_box_bits, _UICBU, _UICBG, _UICBF, _UICBC};
const ViewClass<R> radio{kazSerRadio, radio_keys, radio_bits, _UIRDU, _UIRDG, _UIRDF, _UIRDC};

}  // namespace defkit::serial

using namespace defkit::serial;

DEFKIT_API int _KAZUXSV(yvContext* context, uiView* view, kazNode* node, const char* name) {
    return save_class_view(context, check_box, view, node, name);
}
DEFKIT_API int _KAZUXSA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    // Null yields the check-box code and not the radio one, so the result still tells which
    // control was being handled.
    if (!attributes) return kazSerCheckBox;
    return save_class_attributes(context, check_box, *static_cast<const uiCbAttrs*>(attributes), node, name);
}
// The view comes back through the pointer argument, as the return value is taken up by the result
// code.
DEFKIT_API int _KAZUXLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name) {
    return load_class_view(context, check_box, view, parent, node, name);
}
DEFKIT_API int _KAZUXLA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return kazSerCheckBox;
    // The record is written in place, so the caller provides the storage, and strings loaded into
    // it are given back through _KAZUXFR.
    return load_class_attributes(context, check_box, *static_cast<uiCbAttrs*>(attributes), node, name);
}
DEFKIT_API int _KAZUXFR(yvContext* context, void* attributes) {
    return attributes ? free_class_attributes(context, check_box, *static_cast<uiCbAttrs*>(attributes)) : 0;
}

DEFKIT_API int _KAZURSV(yvContext* context, uiView* view, kazNode* node, const char* name) {
    return save_class_view(context, radio, view, node, name);
}
DEFKIT_API int _KAZURSA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    // Tested before any node is touched, so a missing record leaves the tree unchanged.
    if (!attributes) return kazSerRadio;
    return save_class_attributes(context, radio, *static_cast<const uiRdAttrs*>(attributes), node, name);
}
DEFKIT_API int _KAZURLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name) {
    return load_class_view(context, radio, view, parent, node, name);
}
DEFKIT_API int _KAZURLA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return kazSerRadio;
    return load_class_attributes(context, radio, *static_cast<uiRdAttrs*>(attributes), node, name);
}
DEFKIT_API int _KAZURFR(yvContext* context, void* attributes) {
    // The descriptor must be the one the record was loaded with: the key table tells the shared
    // routine which members of the record are strings.
    return attributes ? free_class_attributes(context, radio, *static_cast<uiRdAttrs*>(attributes)) : 0;
}
