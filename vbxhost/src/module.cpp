// The host is the window layer's module "VBXHOST" from the moment it is loaded, as a library is a module once
// loaded: a library that does not link the host (the resource manager) finds its lower-case entries by name
// there, and never loads the host itself.
#include <vbxhost/vbxhost.h>

#include <platform/window/api.h>

namespace {

const win::HINSTANCE registered = win::RegisterLibraryModule("VBXHOST", reinterpret_cast<const void*>(&_uivbc));

}  // namespace
