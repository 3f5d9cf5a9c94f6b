// Two small libraries that stand in for the custom-control host and the document-container library: each
// exports its entries under the lower-case names the resource manager looks up, and registers itself as the
// module the resource manager binds when the application "loads" it.
#pragma once

#include <defkit/defkit.h>

extern "C" {
/// Registers the library as the module "VBXHOST" (a use of the application's); returns the module handle.
uint16_t test_host_load(yvContext* context);
/// Registers the library as the module "DOCCNTR"; returns the module handle.
uint16_t test_documents_load(yvContext* context);
/// A container object whose property record holds the views and the title given last.
uintptr_t test_documents_object();
}

namespace test_libraries {

/// The view class of that name in the context's application: the one registered under the name, else a new one.
inline uiViewClass* class_named(yvContext* context, const char* class_name) {
    uiString name{class_name, -1, 0};
    if (uiViewClass* registered = _UIVCFD(context, &name)) return registered;
    uiVcAttrs attributes{};
    attributes.mask = uiVcName;
    attributes.name = name;
    return _UIVCC(context, &attributes);
}

/// A new view of the class below the parent, the class registered first; null when it cannot be made.
inline uiView* new_view(yvContext* context, uiViewClass* view_class, uiView* parent, uiViewAttrs* generic) {
    _UIVCRG(context, view_class);
    return _UIVWC(context, view_class, parent, generic, nullptr);
}

}  // namespace test_libraries
