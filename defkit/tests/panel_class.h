// "panel": a container view class of the program's own, saved and loaded with the generic attributes only (its
// children are saved with it). The window round-trip tool and the window-load benchmark build their windows in it.
#pragma once

#include <defkit/defkit.h>

namespace panel_class {

inline uiViewClass* panel = nullptr;

inline int save_view(yvContext* context, uiView* view, kazNode* node, const char* name) {
    return _KAZUGSV(context, view, node, name);
}
inline int load_view(yvContext* context, uiView** out, uiView* parent, kazNode* node, const char* name) {
    uiViewAttrs generic{};
    if (int code = _KAZUGLA(context, nullptr, &generic, node, name)) return code;
    *out = _UIVWC(context, panel, parent, &generic, nullptr);
    _KAZUGFR(context, &generic);
    return *out ? 0 : 1;
}
inline int no_attributes(yvContext*, uiColormap*, void*, kazNode*, const char*) {
    return 0;
}

/// The operations its serialiser has.
constexpr uint32_t operations = kazOpSaveView | kazOpSaveAttrs | kazOpLoadView | kazOpLoadAttrs | kazOpRecordSize;

/// Creates the class and registers its serialiser (the resource manager and the serialisers must be started);
/// false when either fails.
inline bool register_panel(yvContext* context) {
    uiVcAttrs attributes{};
    attributes.mask = uiVcName | uiVcContainment;
    attributes.name = uiString{const_cast<char*>("panel"), -1, 0};
    attributes.containment = 2;
    panel = _UIVCC(context, &attributes);
    kazClassOps ops{};
    ops.mask = operations;
    ops.save_view = save_view;
    ops.load_view = load_view;
    ops.save_attributes = ops.load_attributes = no_attributes;
    return panel && _KAZUCSS(context, &attributes.name, &ops) == 0;
}

}  // namespace panel_class
