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
