// The bridges to the custom-control host and the document-container library, two libraries that DEFKIT does
// not link: a library is bound only once the application has loaded it, each entry is looked up by name at
// every call, and a missing library or entry gives a fixed answer. Nothing here pushes an error.
#pragma once

#include <defkit/serial_controls.h>

namespace defkit::serial {

/// A bound library; 0 when it is not bound.
using Library = uint16_t;

/// The library, bound (with a reference of the resource manager's own) when the application has loaded it;
/// 0 when it has not, and then nothing is loaded.
Library bind_control_host(yvContext* context);
Library bind_document_library(yvContext* context);
/// At the last _KAZSD: drops the references taken by binding, unregistering a library's view class first when
/// that reference is the last one.
void release_bridges(yvContext* context);

// The custom-control host's entries; without library or entry: no view, 1, nothing, nothing, no class.
uiView* host_create(yvContext* context, uiView* parent, uiViewAttrs* generic, kazVbAttrs* control, Library library);
int host_get(yvContext* context, uiView* view, kazVbAttrs* control, Library library);
void host_free(yvContext* context, kazVbAttrs* control, Library library);
void host_unset(yvContext* context, kazVbAttrs* control, Library library);
uiViewClass* host_view_class(yvContext* context, Library library);

// The document-container library's entries; without library or entry: no view, 1 for get and apply, nothing
// for free and unset, no class.
uiView* container_create(yvContext* context, uiView* parent, uiViewAttrs* generic, kazDcAttrs* container,
                         Library library);
int container_get(yvContext* context, uiView* view, kazDcAttrs* container, Library library);
void container_free(yvContext* context, kazDcAttrs* container, Library library);
void container_unset(yvContext* context, kazDcAttrs* container, Library library);
int container_apply_properties(yvContext* context, kazDcProps* properties, uintptr_t object, Library library);
int container_get_properties(yvContext* context, uintptr_t object, kazDcProps* properties, Library library);
void container_free_properties(yvContext* context, kazDcProps* properties, Library library);
uiViewClass* container_view_class(yvContext* context, Library library);

}  // namespace defkit::serial
