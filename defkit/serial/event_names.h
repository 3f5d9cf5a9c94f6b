// Lookups in the event-name registries, for the loaders and savers of views and windows.
#pragma once

#include "internal.h"

namespace defkit::serial {

/// The procedure or argument registered under the name; null or 0 when none is.
uiEventCallback event_procedure(yvContext* context, std::string_view name);
uintptr_t event_argument(yvContext* context, std::string_view name);
/// Registers the names a loaded view used once more, so that an unknown name gets an entry a later
/// registration sets right.
void remember_event_names(yvContext* context, const char* procedure, const char* argument);
/// The registered names of a view's (window's) procedure and argument, into buffers of kazResourceNameSize
/// bytes; empty when not registered. kazToolkitFailed (pushed) when the view cannot be read.
int view_event_names(yvContext* context, uiView* view, char* procedure_name, char* argument_name);
int window_event_names(yvContext* context, uiWindow* window, char* procedure_name, char* argument_name);

}  // namespace defkit::serial
