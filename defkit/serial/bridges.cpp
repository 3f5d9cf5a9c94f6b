// The run-time bridges. Libraries are found through the window layer's counted module registry, in which a
// loaded library registers itself under its module name; the resource manager's reference keeps a library
// loaded until its own last stop, even after the application has freed it.
#include "bridges.h"

#include "internal.h"

#include <platform/window/api.h>

namespace defkit::serial {
namespace {

// Reaches two optional libraries through functions looked up by name, so that callers can carry on
// without them. Binding takes a reference and keeps the handle in the context's State; the host
// and container wrappers receive a handle as an argument. This lookup turns a zero handle or an
// unknown name into null, and each wrapper maps that null to its fixed answer. release_bridges
// gives the references back at the end. The cast is not checked by the compiler, so the function
// type written in a wrapper must agree exactly with the library's entry.
template <typename Function>
Function entry(Library library, const char* name) {
    return library ? reinterpret_cast<Function>(win::GetProcAddress(library, name)) : nullptr;
}

}  // namespace

// A null result covers both a missing entry and a null returned by the library itself; the caller
// cannot tell them apart here.
uiView* host_create(yvContext* context, uiView* parent, uiViewAttrs* generic, kazVbAttrs* control, Library library) {
    using Create = uiView* (*)(yvContext*, uiView*, uiViewAttrs*, kazVbAttrs*);
    auto create = entry<Create>(library, "_uivbc");
    return create ? create(context, parent, generic, control) : nullptr;
}

int host_get(yvContext* context, uiView* view, kazVbAttrs* control, Library library) {
    using Get = int (*)(yvContext*, uiView*, kazVbAttrs*);
    auto get = entry<Get>(library, "_uivbg");
    // The 1 stands in for the library's own result, so a caller that tests for nonzero treats an
    // absent library like a failed get.
    return get ? get(context, view, control) : 1;
}

void host_free(yvContext* context, kazVbAttrs* control, Library library) {
    using Free = void (*)(yvContext*, kazVbAttrs*);
    if (auto free = entry<Free>(library, "_uivbf")) free(context, control);
}

void host_unset(yvContext* context, kazVbAttrs* control, Library library) {
    using Unset = void (*)(yvContext*, kazVbAttrs*);
    if (auto unset = entry<Unset>(library, "_uivbu")) unset(context, control);
}

uiViewClass* host_view_class(yvContext* context, Library library) {
    using ViewClass = uiViewClass* (*)(yvContext*);
    auto view_class = entry<ViewClass>(library, "_uivbvc");
    return view_class ? view_class(context) : nullptr;
}

uiView* container_create(yvContext* context, uiView* parent, uiViewAttrs* generic, kazDcAttrs* container,
                         Library library) {
    using Create = uiView* (*)(yvContext*, uiView*, uiViewAttrs*, kazDcAttrs*);
    auto create = entry<Create>(library, "_uidcc");
    return create ? create(context, parent, generic, container) : nullptr;
}

int container_get(yvContext* context, uiView* view, kazDcAttrs* container, Library library) {
    using Get = int (*)(yvContext*, uiView*, kazDcAttrs*);
    auto get = entry<Get>(library, "_uidcg");
    return get ? get(context, view, container) : 1;
}

void container_free(yvContext* context, kazDcAttrs* container, Library library) {
    using Free = void (*)(yvContext*, kazDcAttrs*);
    if (auto free = entry<Free>(library, "_uidcf")) free(context, container);
}

void container_unset(yvContext* context, kazDcAttrs* container, Library library) {
    using Unset = void (*)(yvContext*, kazDcAttrs*);
    if (auto unset = entry<Unset>(library, "_uidcu")) unset(context, container);
}

// The object comes after the properties here but before them in container_get_properties. Each
// local function type repeats its wrapper's order, so the two must be changed together.
int container_apply_properties(yvContext* context, kazDcProps* properties, uintptr_t object, Library library) {
    using Apply = int (*)(yvContext*, kazDcProps*, uintptr_t);
    auto apply = entry<Apply>(library, "_uidcpc");
    return apply ? apply(context, properties, object) : 1;
}

int container_get_properties(yvContext* context, uintptr_t object, kazDcProps* properties, Library library) {
    using Get = int (*)(yvContext*, uintptr_t, kazDcProps*);
    auto get = entry<Get>(library, "_uidcpg");
    return get ? get(context, object, properties) : 1;
}

void container_free_properties(yvContext* context, kazDcProps* properties, Library library) {
    using Free = void (*)(yvContext*, kazDcProps*);
    if (auto free = entry<Free>(library, "_uidcpf")) free(context, properties);
}

uiViewClass* container_view_class(yvContext* context, Library library) {
    using ViewClass = uiViewClass* (*)(yvContext*);
    auto view_class = entry<ViewClass>(library, "_uidcvc");
    return view_class ? view_class(context) : nullptr;
}

namespace {

// Describes one library so that bind and release can serve both: its module name, the State member
// that holds its handle, and the wrapper that asks it for its view class.
struct LibraryInfo {
    const char* module;
    void* State::*handle;
    uiViewClass* (*view_class)(yvContext*, Library);
};

constexpr LibraryInfo control_host{"VBXHOST", &State::control_library, host_view_class};
constexpr LibraryInfo document_library{"DOCCNTR", &State::document_library, container_view_class};

Library held(State& state, const LibraryInfo& info) {
    // State keeps the 16-bit handle widened into a pointer, and this narrows it again. A null
    // pointer comes back as 0, which means not bound.
    return static_cast<Library>(reinterpret_cast<uintptr_t>(state.*info.handle));
}

// Returns the stored handle first, so repeated calls add no further reference: three calls in a
// row load once and need one release. With no state for the context the answer is 0.
Library bind(yvContext* context, const LibraryInfo& info) {
    State* state = state_of(context);
    if (!state) return 0;
    if (Library library = held(*state, info)) return library;
    if (!win::GetModuleHandle(info.module)) return 0;  // never loaded on the application's behalf
    // The module is already present at this point, so the load adds a reference to it and does not
    // bring in a new library.
    Library library = win::LoadLibrary(info.module);
    state->*info.handle = reinterpret_cast<void*>(uintptr_t(library));
    return library;
}

// Does nothing for a library that was not bound, so the two libraries can be released
// independently of each other.
void release(yvContext* context, State& state, const LibraryInfo& info) {
    Library library = held(state, info);
    if (!library) return;
    // A usage count of 1 means the reference about to be dropped is the last. The class must be
    // unregistered before FreeLibrary, because its code and the entry that returns it go away with
    // the library. With a count of 2 another user remains and the class is left registered.
    if (win::GetModuleUsage(library) == 1)
        if (uiViewClass* view_class = info.view_class(context, library)) _SSUIVCUNREGISTER(context, view_class);
    win::FreeLibrary(library);
    // Clearing the handle makes a second release harmless and lets a later bind start afresh.
    state.*info.handle = nullptr;
}

}  // namespace

Library bind_control_host(yvContext* context) {
    return bind(context, control_host);
}
Library bind_document_library(yvContext* context) {
    return bind(context, document_library);
}

void release_bridges(yvContext* context) {
    State* state = state_of(context);
    if (!state) return;
    release(context, *state, control_host);
    release(context, *state, document_library);
}

}  // namespace defkit::serial
