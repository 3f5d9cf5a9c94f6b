// Native window classes of controls that libraries load at run time, and the raw-message hooks that see the
// messages the event loop takes from the window layer.
#include <deque>
#include <string>

#include <platform/window/api.h>

#include "app.h"

namespace viewkit {
namespace {

constexpr int toolkit_extra_bytes = 4;
constexpr const char* toolkit_module_name = "viewkit";

// The entry is what callers hold; the string beside it owns the text that entry.name points to, so
// it must not change while the class is registered.
struct DynamicClass {
    uiDynClassEntry entry{};
    std::string name;
};

// Module-wide, as native window classes are. A deque keeps every entry where it is while the table grows,
// so the entries handed out stay valid.
std::deque<DynamicClass>& dynamic_classes() {
    static std::deque<DynamicClass> table;
    return table;
}

// The module is registered once, at the first use, and the same instance then owns the classes
// registered here and is used to look them up.
win::HINSTANCE toolkit_instance() {
    static win::HINSTANCE instance = win::RegisterModule(toolkit_module_name);
    return instance;
}

}  // namespace
}  // namespace viewkit

using namespace viewkit;

// Finds the entry of a registered class by name or hands out a free one. An entry counts as free
// until _UIZDLREGISTERCLASS sets its name, so two lookups without a registration between them get
// the same entry, reset by the second.
VIEWKIT_API uiDynClassEntry* _UIZDLGETDYNCLASS(yvContext*, const char* name) {
    if (!name) return nullptr;
    auto& table = dynamic_classes();
    DynamicClass* free_entry = nullptr;
    for (DynamicClass& known : table) {
        if (known.entry.name && known.name == name) return &known.entry;
        if (!known.entry.name && !free_entry) free_entry = &known;
    }
    if (!free_entry) free_entry = &table.emplace_back();
    *free_entry = DynamicClass{};
    return &free_entry->entry;
}

VIEWKIT_API uiStatus _UIZDLREGISTERCLASS(const char* base_name, const char* class_name, uiDynClassEntry* entry,
                                         uiWindowProcedure procedure, uiWindowProcedure* out_base_procedure) {
    if (!class_name || !entry || !procedure) return uiClassNotRegistered;
    // The entry must be one from the table, recognised by its address, because the class name is
    // stored in the record around it.
    DynamicClass* owner = nullptr;
    for (DynamicClass& known : dynamic_classes())
        if (&known.entry == entry) owner = &known;
    if (!owner) return uiClassNotRegistered;
    win::WNDCLASS existing{};
    // A class that already exists is taken as it is: the given procedure is not installed and
    // out_base_procedure is not written.
    if (win::GetClassInfo(0, class_name, &existing) || win::GetClassInfo(toolkit_instance(), class_name, &existing)) {
        entry->registered = 1;
        return uiOk;
    }
    if (entry->registered) return uiOk;
    win::WNDCLASS description{};
    if (base_name) {
        if (!win::GetClassInfo(0, base_name, &description) &&
            !win::GetClassInfo(toolkit_instance(), base_name, &description))
            return uiClassNotRegistered;
    } else {
        description.style = win::CS_DBLCLKS;
        description.lpfnWndProc = win::DefWindowProc;
        description.hIcon = win::LoadIcon(0, win::MAKEINTRESOURCE(win::IDI_APPLICATION));
        description.hCursor = win::LoadCursor(0, win::MAKEINTRESOURCE(win::IDC_ARROW));
    }
    // Must be read before lpfnWndProc is replaced below; the new procedure needs it to pass
    // messages on to the base class.
    if (out_base_procedure) *out_base_procedure = description.lpfnWndProc;
    owner->name = class_name;
    description.lpszClassName = owner->name.c_str();
    description.lpfnWndProc = procedure;
    // The extra bytes are added behind those of the base class, whose own offsets stay valid: a
    // base with 8 gives 12.
    description.cbWndExtra += toolkit_extra_bytes;
    description.hInstance = toolkit_instance();
    // A global class can be used by other modules of the process, not just by the one that
    // registers it.
    description.style |= win::CS_GLOBALCLASS;
    if (!win::RegisterClass(&description)) return uiClassNotRegistered;
    entry->name = owner->name.c_str();
    entry->instance = toolkit_instance();
    entry->registered = 1;
    return uiOk;
}

// The record goes to the front of the list, and its address is the handle for _UI0MCBU. Without a
// range it keeps the bounds a new HookRecord has. Hooks are not offered messages until
// app->hooks_on is set.
VIEWKIT_API void* _UI0MCBR(yvContext* context, uiMessageHook callback, uintptr_t user_data, const uint16_t* range) {
    App* app = app_of(context);
    if (!app || !callback) return nullptr;
    HookRecord* hook = heap_new<HookRecord>(context);
    if (!hook) return nullptr;
    hook->callback = reinterpret_cast<RawMessageHook>(callback);
    hook->user_data = user_data;
    if (range) {
        hook->lowest = range[0];
        hook->highest = range[2];
    }
    hook->next = app->hooks;
    app->hooks = hook;
    return hook;
}

VIEWKIT_API uiStatus _UI0MCBU(yvContext* context, void* handle) {
    App* app = app_of(context);
    if (!app) return uiFailed;
    // Walking over the links instead of the records lets the first hook be removed like any other.
    // The handle is merely compared, so an unknown or null one ends in uiFailed without being
    // read.
    for (HookRecord** link = &app->hooks; *link; link = &(*link)->next) {
        if (*link != handle) continue;
        HookRecord* hook = *link;
        *link = hook->next;
        heap_delete(context, hook);
        return uiOk;
    }
    return uiFailed;
}
