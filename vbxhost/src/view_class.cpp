// The view class "VBXControl": creating a hosted control (its view, native window, control block and model),
// the class slots, the control's destruction, and the window classes the host registers.
#include "host.h"

#include <platform/window/api.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <unordered_set>

#include "properties.h"
#include "registration.h"
#include "strings.h"

struct VBControlBlock {
    vbxhost::ControlInfo* info;
    uiView* view;
};

namespace vbxhost {

namespace {

// Generic attribute bits that a hosted control's view never takes.
constexpr uint32_t refused_generic_bits =
    uiVwCanvasMovable | uiVwCanvas | uiVwBorderWidth | uiVwViewport | uiVwMapped | uiVwDeviceAttribute;
constexpr int16_t default_size = 100;
constexpr win::DWORD child_style = win::WS_CHILD | win::WS_CLIPSIBLINGS | win::WS_CLIPCHILDREN;
constexpr int control_id = 1;
constexpr size_t control_bytes_at = 16;  // the control's own bytes follow the block, aligned for any type

uiStatus class_set(yvContext* context, uiView* view, void* instance, const uiViewAttrs* attributes);
uiStatus class_unset(yvContext* context, uiViewAttrs* attributes);
uiStatus class_event(yvContext* context, uiView* view, void* instance, uiEvent* event);
uiView* class_create(yvContext* context, uiViewClass*, uiView* parent, const uiViewAttrs* generic, void* attributes,
                     uint16_t kind);

uiViewClass vbx_class = {
    {const_cast<char*>("VBXControl"), 10, uiCharsetLiteral},
    nullptr,
    class_create,
    class_set,
    nullptr,
    class_unset,
    class_event,
    0,
    0xFFFFFFFF,
    0,
    0x00B1,
};

struct Registry {
    std::unordered_set<const ControlInfo*> infos;
    std::unordered_set<const VBControlBlock*> blocks;
    // Each registered window class keeps the procedure of the class it is built on.
    std::map<std::string, uiWindowProcedure> base_procedures;
    std::unordered_set<uiDynClassEntry*> entries;
    // The window each live control is hosted in; a window's own link may name a toolkit window instead.
    std::map<VBHWND, ControlInfo*> windows;
    int hosted = 0;
};

Registry& registry() {
    // Control handles, windows and classes are process-wide in the window layer, and so is their book-keeping.
    static Registry state;
    return state;
}

bool& creating_from_resource() {
    static bool from_resource = false;
    return from_resource;
}

void strip_generic(uiViewAttrs* attributes) {
    attributes->mask &= ~refused_generic_bits;
}

/// Registers a host window class (built on `base`, or plain) once; false when the layer refuses.
bool register_host_class(yvContext* context, const std::string& name, const char* base) {
    auto& state = registry();
    uiDynClassEntry* entry = _UIZDLGETDYNCLASS(context, name.c_str());
    if (!entry) return false;
    uiWindowProcedure base_procedure = nullptr;
    if (_UIZDLREGISTERCLASS(base, name.c_str(), entry, host_window_procedure, &base_procedure) != uiOk) return false;
    state.entries.insert(entry);
    if (!state.base_procedures.count(name) || base_procedure) state.base_procedures[name] = base_procedure;
    return true;
}

uiWindowProcedure base_of(const std::string& class_name) {
    auto& procedures = registry().base_procedures;
    auto found = procedures.find(class_name);
    return found == procedures.end() ? nullptr : found->second;
}

void unregister_classes() {
    auto& state = registry();
    for (uiDynClassEntry* entry : state.entries) {
        if (entry->registered && entry->name) win::UnregisterClass(entry->name, entry->instance);
        entry->registered = 0;
    }
    state.entries.clear();
    state.base_procedures.clear();
}

/// The control file to load: as the application named it, or, for a name from a resource, found along the
/// configured search path.
std::string file_path(const ControlInfo& info, bool from_resource) {
    return from_resource ? resource_file_path(info.file_name) : control_file_path(info.file_name);
}

HCTL new_control_block(ControlInfo* info) {
    void* memory = std::calloc(1, control_bytes_at + info->model->extra_bytes);
    if (!memory) return nullptr;
    auto* block = static_cast<VBControlBlock*>(memory);
    block->info = info;
    block->view = info->view;
    registry().blocks.insert(block);
    return block;
}

void free_control_block(HCTL block) {
    if (!block) return;
    registry().blocks.erase(block);
    std::free(block);
}

win::HWND parent_window(yvContext* context, uiView* view) {
    if (win::HWND own = _UI0MGVH(context, _UIVWGP(context, view))) return own;
    return _UI0MGWH(context, _UIVWGW(context, view));
}

win::DWORD window_style(const uiView* view) {
    return child_style | ((view_flags(view) & uiVwFlagBordered) ? win::WS_BORDER : 0);
}

/// Makes `hwnd` the native window of the control's view.
bool attach_window(yvContext* context, ControlInfo* info, win::HWND hwnd) {
    uiVwZAttachment attachment{info, info->base_procedure};
    uint16_t not_handled = 0;
    if (_UIVWZDEFWNDPROC(info->view, hwnd, uiVwZAttachNative, reinterpret_cast<uintptr_t>(&attachment), uiVwZRequestKey,
                         &not_handled) != uiOk)
        return false;
    registry().windows[hwnd] = info;
    return true;
}

void forget_windows(const ControlInfo* info) {
    auto& windows = registry().windows;
    for (auto at = windows.begin(); at != windows.end();) at = at->second == info ? windows.erase(at) : std::next(at);
}

/// Loads the control file and captures the wanted model while its VBINITCC runs.
uivbStatus capture_model(ControlInfo* info, const std::string& path) {
    uivbStatus status = uivbOk;
    auto& files = control_files();
    info->file = files.open(path, &status);
    if (!info->file) return status;
    VBINITCCPROC initialise = files.initializer(info->file);
    if (!initialise) return uivbFileUnusable;
    int started = 0;
    {
        RegistrationScope scope([info](const VBMODEL& model) -> int16_t {
            if (info->model || !model.control_proc) return 1;
            if (info->class_name.empty() || (model.class_name && info->class_name == model.class_name))
                info->model = &model;
            return 1;
        });
        started = initialise(VB_HOST_VERSION, 1);
    }
    if (!info->model) return info->class_name.empty() ? uivbNoModel : uivbNoModelOfClass;
    if (!started) return uivbFileUnusable;
    return uivbOk;
}

uint16_t count_entries(const VBLISTENTRY* list) {
    uint16_t count = 0;
    while (list && list[count] && count < UINT16_MAX) ++count;
    return count;
}

win::HWND make_window(yvContext* context, uiView* view, const char* class_name, win::DWORD style,
                      const win::RECT& place, const char* text) {
    (void)context;
    return win::CreateWindow(class_name, text, style, place.left, place.top, place.right - place.left,
                             place.bottom - place.top, parent_window(context, view), win::HMENU(control_id), 0,
                             nullptr);
}

/// The steps of creation after the window exists: the control block, the value store, the link to the view
/// and the control's own creation messages.
bool start_control(yvContext* context, uiView* view, ControlInfo* info, win::HWND hwnd) {
    info->control = new_control_block(info);
    if (!info->control) return false;
    info->property_count = count_entries(info->model->properties);
    info->event_count = count_entries(info->model->events);
    info->value_property = info->model->value_property;
    info->value_store = static_cast<intptr_t*>(std::calloc(size_t(info->property_count) + 1, sizeof(intptr_t)));
    if (!info->value_store) return false;
    if (!attach_window(context, info, hwnd)) return false;
    if (info->model->flags & VB_MODEL_INIT_WITHOUT_WINDOW) call_control(info, 0, VB_MSG_INITIALIZE, 0, 0);
    for (uint16_t index = 0; index < info->property_count; ++index) {
        const VBPROPINFO* record = property_record(info, index);
        if (!record) continue;
        info->value_store[index] = record->default_value;
        if (record->flags & VB_PROP_SAVED) info->has_form = true;
    }
    win::CREATESTRUCT create{};
    create.hMenu = win::HMENU(control_id);
    create.hwndParent = win::GetParent(hwnd);
    create.style = win::LONG(win::GetWindowLong(hwnd, win::GWL_STYLE));
    create.lpszName = "";
    create.lpszClass = host_window_class;
    auto lparam = reinterpret_cast<intptr_t>(&create);
    info->replaying_creation = true;
    call_control(info, hwnd, win::WM_NCCREATE, 0, lparam);
    call_control(info, hwnd, win::WM_CREATE, 0, lparam);
    info->replaying_creation = false;
    call_control(info, 0, VB_MSG_CREATED, 0, 0);
    call_control(info, 0, VB_MSG_SETUP, 0, 0);
    return true;
}

}  // namespace

HostSwitches& switches() {
    // One window procedure serves every hosted window of the process; these cut its recursion.
    static HostSwitches state;
    return state;
}

uint16_t& current_run_mode() {
    static uint16_t mode = run_mode;
    return mode;
}

ControlInfo* info_of(const uiView* view) {
    if (!view || _UIVWGC(nullptr, const_cast<uiView*>(view)) != &vbx_class) return nullptr;
    auto* info = static_cast<ControlInfo*>(_UIVRGI(nullptr, const_cast<uiView*>(view)));
    return registry().infos.count(info) ? info : nullptr;
}

ControlInfo* info_of(HCTL control) {
    auto& state = registry();
    if (!control || !state.blocks.count(control)) return nullptr;
    return state.infos.count(control->info) ? control->info : nullptr;
}

ControlInfo* info_of_form(HFORMFILE form) {
    auto* info = reinterpret_cast<ControlInfo*>(form);
    return form && registry().infos.count(info) && info->has_form ? info : nullptr;
}

ControlInfo* info_of_window(VBHWND window) {
    if (!window || !win::IsWindow(window)) return nullptr;
    auto& windows = registry().windows;
    auto found = windows.find(window);
    if (found == windows.end() || !registry().infos.count(found->second)) return nullptr;
    // Window handles are reused: the window must still be linked to the control's view.
    return _UIZUTGETPARAMPROP(window) == found->second->view ? found->second : nullptr;
}

VBHWND window_of(const ControlInfo* info) {
    return info && info->view ? _UI0MGVH(info->context, info->view) : 0;
}

bool is_host_window(VBHWND window) {
    char name[128] = {};
    return window && win::GetClassName(window, name, sizeof name) > 0 && std::strcmp(name, host_window_class) == 0;
}

void* control_bytes(HCTL control) {
    return reinterpret_cast<unsigned char*>(control) + control_bytes_at;
}

intptr_t call_control(ControlInfo* info, VBHWND window, uint16_t message, uintptr_t wparam, intptr_t lparam) {
    if (!info || !info->model || !info->model->control_proc) return 0;
    return info->model->control_proc(info->control, window, message, wparam, lparam);
}

intptr_t call_base(ControlInfo* info, VBHWND window, unsigned message, uintptr_t wparam, intptr_t lparam) {
    uiWindowProcedure base = info ? info->base_procedure : nullptr;
    if (!base) {
        char name[128] = {};
        if (win::GetClassName(window, name, sizeof name) > 0) base = base_of(name);
    }
    if (base) return win::CallWindowProc(base, window, message, wparam, lparam);
    return win::DefWindowProc(window, message, wparam, lparam);
}

VBHWND create_control_window(yvContext* context, uiView* view, ControlInfo* info, uivbStatus* status,
                             bool from_resource) {
    auto& flags = switches();
    flags.creating = true;
    struct Clear {
        bool& creating;
        ~Clear() { creating = false; }
    } clear{flags.creating};
    const win::DWORD style = window_style(view);
    win::HWND hwnd = make_window(context, view, host_window_class, style, win::RECT{}, "");
    if (!hwnd) return 0;
    info->base_procedure = base_of(host_window_class);
    auto fail = [&](uivbStatus code) -> VBHWND {
        *status = code;
        if (win::IsWindow(hwnd)) win::DestroyWindow(hwnd);
        return 0;
    };
    const std::string path = file_path(*info, from_resource);
    if (path.empty()) return fail(uivbFileUnusable);
    if (uivbStatus captured = capture_model(info, path); captured != uivbOk) return fail(captured);
    if (const char* parent_class = info->model->parent_class_name) {
        std::string superclass = std::string(host_window_class) + "_" + parent_class;
        if (!register_host_class(context, superclass, parent_class)) return fail(uivbFileUnusable);
        win::DestroyWindow(hwnd);
        hwnd = make_window(context, view, superclass.c_str(), style | info->model->window_style, win::RECT{}, "");
        if (!hwnd) return fail(uivbFileUnusable);
        info->base_procedure = base_of(superclass);
    }
    if (!start_control(context, view, info, hwnd)) return fail(uivbNoMemory);
    win::SetWindowPos(hwnd, win::HWND_TOP, 0, 0, 0, 0, win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_NOREDRAW);
    win::PostMessage(hwnd, VB_MSG_LOADED, 0, 0);
    return hwnd;
}

int16_t recreate_control_window(ControlInfo* info) {
    VBHWND old = window_of(info);
    if (!info || !info->view) return 1;
    win::HWND parent = win::GetParent(old);
    win::RECT place{};
    win::GetWindowRect(old, &place);
    win::POINT corners[2] = {{place.left, place.top}, {place.right, place.bottom}};
    win::ScreenToClient(parent, &corners[0]);
    win::ScreenToClient(parent, &corners[1]);
    place = win::RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    std::string text = win::GetWindowTextString(old).substr(0, 255);
    auto& flags = switches();
    flags.creating = true;
    int16_t result = 0;
    std::string class_name = host_window_class;
    if (const char* parent_class = info->model->parent_class_name) {
        class_name += std::string("_") + parent_class;
        if (!register_host_class(info->context, class_name, parent_class)) {
            flags.creating = false;
            return 1;
        }
    }
    const win::DWORD style = window_style(info->view) | info->model->window_style;
    // The view must not destroy the old window a second time, nor keep a dead one.
    _UIZUTSETPARAMPROP(old, nullptr);
    win::DestroyWindow(old);
    win::HWND hwnd = make_window(info->context, info->view, class_name.c_str(), style, place, text.c_str());
    info->base_procedure = base_of(class_name);
    forget_windows(info);
    if (!hwnd || !attach_window(info->context, info, hwnd)) result = 1;
    flags.creating = false;
    if (hwnd) win::ShowWindow(hwnd, win::SW_SHOW);
    return result;
}

void free_info(yvContext* context, ControlInfo* info, bool free_record) {
    if (!info) return;
    release_property_values(info);
    if (info->saved) _UIAPCFR(context, info->saved);
    info->saved = nullptr;
    std::free(info->value_store);
    info->value_store = nullptr;
    free_control_block(info->control);
    info->control = nullptr;
    if (info->file) {
        info->closing = true;
        control_files().release(info->file);
        info->file = nullptr;
    }
    forget_windows(info);
    registry().infos.erase(info);
    if (free_record) delete info;
}

namespace {

uiView* create_view(yvContext* context, uiView* parent, const uiViewAttrs* generic, uivbAttrs* attributes,
                    bool from_resource) {
    if (!context || !parent) return nullptr;
    if (!register_host_class(context, host_window_class, nullptr)) return nullptr;
    if (!attributes || !(attributes->mask & uivbFile) || text_of(attributes->file).empty()) return nullptr;
    auto* info = new (std::nothrow) ControlInfo;
    if (!info) return nullptr;
    try {
        info->context = context;
        info->file_name = text_of(attributes->file);
        if (attributes->mask & uivbClassName) info->class_name = text_of(attributes->class_name);
    } catch (const std::bad_alloc&) {
        delete info;
        return nullptr;
    }
    registry().infos.insert(info);
    uiViewAttrs copy{};
    if (generic) copy = *generic;
    strip_generic(&copy);
    uiView* view = _UIVWZNEW(context, _UIVWGW(context, parent), parent, &copy, &vbx_class);
    if (!view) {
        free_info(context, info, true);
        return nullptr;
    }
    info->view = view;
    auto fail = [&]() -> uiView* {
        free_info(context, info, true);
        _UIVWZFREE(context, view, 1);
        return nullptr;
    };
    uivbStatus status = uivbOk;
    if (!create_control_window(context, view, info, &status, from_resource)) return fail();
    info->running = current_run_mode() == design_mode ? 0 : 1;
    if (apply_attributes(context, view, info, attributes) != uivbOk) return fail();
    if (_UIVRS(context, view, &copy, nullptr) != uiOk) return fail();
    if (!(copy.mask & (uiVwInnerSize | uiVwOuterSize))) {
        uiViewAttrs size{};
        size.mask = uiVwInnerSize;
        size.innerwd = size.innerht = default_size;
        _UIVRS(context, view, &size, nullptr);
    }
    ++registry().hosted;
    return view;
}

uiView* class_create(yvContext* context, uiViewClass*, uiView* parent, const uiViewAttrs* generic, void* attributes,
                     uint16_t) {
    const bool from_resource = creating_from_resource();
    creating_from_resource() = false;
    return create_view(context, parent, generic, static_cast<uivbAttrs*>(attributes), from_resource);
}

uiStatus class_set(yvContext* context, uiView* view, void*, const uiViewAttrs* attributes) {
    if (!attributes) return uiOk;
    uiViewAttrs copy = *attributes;
    strip_generic(&copy);
    return _UIVRS(context, view, &copy, &copy);
}

uiStatus class_unset(yvContext*, uiViewAttrs* attributes) {
    if (attributes) strip_generic(attributes);
    return uiOk;
}

void destroy_control(yvContext* context, uiView* view, ControlInfo* info, uiEvent* event) {
    _UIEZCALLVWINSTANCE(context, event, view);
    VBHWND window = window_of(info);
    call_control(info, window, win::WM_DESTROY, 0, 0);
    call_control(info, window, win::WM_NCDESTROY, 0, 0);
    free_info(context, info, true);
    _UIVWZFREE(context, view, 1);
    if (--registry().hosted <= 0) {
        registry().hosted = 0;
        unregister_classes();
    }
}

uiStatus class_event(yvContext* context, uiView* view, void*, uiEvent* event) {
    if (!event) return uiOk;
    ControlInfo* info = info_of(view);
    switch (event->op) {
        case uiOpViewDestroy:
            if (info)
                destroy_control(context, view, info, event);
            else
                _UIVWZFREE(context, view, 1);
            return uiOk;
        case uiOpGeometryRequest:
            if (auto* geometry = static_cast<uiViewGeometry*>(event->data.request.record)) {
                geometry->answer[0] = geometry->answer[2] = default_size;
                geometry->answer[1] = geometry->answer[3] = default_size;
            }
            return uiOk;
        case uiOpViewCreated:
        case uiOpFocusIn:
        case uiOpFocusOut:
        case uiOpHelpRequest:
        case uiOpMayLoseFocus:
        case uivbOpPropertyChanged:
        case uivbOpControlEvent:
            _UIEZCALLVWINSTANCE(context, event, view);
            return uiOk;
        default:
            return uiOk;
    }
}

}  // namespace

uiViewClass* view_class() {
    return &vbx_class;
}

uiView* create_hosted_view(yvContext* context, uiView* parent, uiViewAttrs* generic, uivbAttrs* attributes,
                           bool from_resource) {
    // The toolkit's creation runs the class's create slot, which takes the file name by the resource rule
    // while this is set.
    creating_from_resource() = from_resource;
    uiView* view = _UIVWC(context, &vbx_class, parent, generic, attributes);
    creating_from_resource() = false;
    return view;
}

}  // namespace vbxhost
