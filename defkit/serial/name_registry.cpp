// The window and view name registries: loaded windows and views found by their resource names, with the info
// trees the application keeps for them.
#include "internal.h"

#include <cstring>

namespace defkit::serial {
namespace {

size_t window_bucket(const uiWindow* window) {
    return reinterpret_cast<uintptr_t>(window) % window_buckets;
}
size_t view_bucket(const uiView* view) {
    return reinterpret_cast<uintptr_t>(view) % view_buckets;
}
size_t window_name_bucket(std::string_view name) {
    return name_hash(name) % window_buckets;
}
size_t view_name_bucket(const uiWindow* window, std::string_view name) {
    return (reinterpret_cast<uintptr_t>(window) + name_hash(name)) % view_buckets;
}

uiWindow* window_of(yvContext* context, uiView* view) {
    return view ? _UIVWGW(context, view) : nullptr;
}

WindowRecord* find_window(SerState& ser, const uiWindow* window) {
    for (WindowRecord& record : ser.windows[window_bucket(window)])
        if (record.window == window) return &record;
    return nullptr;
}

WindowRecord* window_record(SerState& ser, uiWindow* window) {
    if (WindowRecord* record = find_window(ser, window)) return record;
    auto& bucket = ser.windows[window_bucket(window)];
    bucket.push_front(WindowRecord{window, {}, nullptr});
    return &bucket.front();
}

ViewRecord* find_view(SerState& ser, const uiView* view) {
    for (ViewRecord& record : ser.views[view_bucket(view)])
        if (record.view == view) return &record;
    return nullptr;
}

ViewRecord* find_view(SerState& ser, const uiView* view, const uiWindow* window) {
    for (ViewRecord& record : ser.views[view_bucket(view)])
        if (record.view == view && record.window == window) return &record;
    return nullptr;
}

ViewRecord* view_record(SerState& ser, uiView* view, uiWindow* window) {
    if (ViewRecord* record = find_view(ser, view, window)) return record;
    auto& bucket = ser.views[view_bucket(view)];
    bucket.push_front(ViewRecord{view, window, {}, nullptr});
    return &bucket.front();
}

template <typename Record, typename Match>
void erase_first(std::forward_list<Record>& bucket, Match match) {
    auto before = bucket.before_begin();
    for (auto it = bucket.begin(); it != bucket.end(); before = it++)
        if (match(*it)) {
            bucket.erase_after(before);
            return;
        }
}

/// The area views of a window, in the order they are visited.
std::array<uiView*, 6> area_views(yvContext* context, uiWindow* window) {
    return {_UIWNGC(context, window),  _UIWNGV(context, window),  _UIWNGH(context, window),
            _UIWNGVT(context, window), _UIWNGHT(context, window), _UIWNGST(context, window)};
}

void copy_name(char* buffer, const ResourceName* name) {
    if (!buffer) return;
    if (name)
        std::memcpy(buffer, name->data(), kazResourceNameSize);
    else
        buffer[0] = '\0';
}

int set_event(yvContext* context, uiView* view, uint16_t recursive, uiEventCallback procedure, uintptr_t argument,
              int depth) {
    uiViewAttrs attributes{};
    attributes.mask = uiVwPrivate;
    if (_UIVWG(context, view, &attributes) != uiOk) return toolkit_failed(context, 1);
    if (!attributes.private_view || depth == 0) {
        uiViewAttrs change{};
        change.mask = uiVwCallback;
        change.callback = procedure;
        change.userdata = argument;
        _UIVWS(context, view, &change);
    }
    if (!recursive) return 0;
    for (uiView* child = _UIVWGT(context, view); child; child = _UIVWGB(context, child)) {
        if (_UIVWID(context, child)) return 0;
        if (int result = set_event(context, child, recursive, procedure, argument, depth + 1)) return result;
    }
    return 0;
}

}  // namespace
}  // namespace defkit::serial

using namespace defkit;
using namespace defkit::serial;

DEFKIT_API int _KAZUWSI(yvContext* context, uiWindow* window, kazNode* start, const char* path) {
    SerState* ser = ser_state(context);
    kazNode* node = _KAZNFD(context, start, path);
    if (!ser || !node) return 1;
    try {
        window_record(*ser, window)->info = node;
    } catch (const std::bad_alloc&) {
        return fail(context, kazNoMemory);
    }
    return 0;
}

DEFKIT_API kazNode* _KAZUWGI(yvContext* context, uiWindow* window) {
    SerState* ser = ser_state(context);
    WindowRecord* record = ser ? find_window(*ser, window) : nullptr;
    return record ? record->info : nullptr;
}

DEFKIT_API void _KAZUWSN(yvContext* context, uiWindow* window, const char* name) {
    SerState* ser = ser_state(context);
    if (!ser) return;
    ResourceName wanted = make_name(name);
    try {
        WindowRecord* record = window_record(*ser, window);
        if (record->name[0])
            erase_first(ser->window_names[window_name_bucket(view_of(record->name))],
                        [&](const WindowName& held) { return held.window == window && held.name == record->name; });
        record->name = wanted;
        auto& bucket = ser->window_names[window_name_bucket(view_of(wanted))];
        for (WindowName& held : bucket)
            if (held.name == wanted) {
                held.window = window;
                return;
            }
        bucket.push_front(WindowName{wanted, window});
    } catch (const std::bad_alloc&) {
        fail(context, kazNoMemory);
    }
}

DEFKIT_API char* _KAZUWGN(yvContext* context, uiWindow* window, char* buffer) {
    SerState* ser = ser_state(context);
    WindowRecord* record = ser ? find_window(*ser, window) : nullptr;
    copy_name(buffer, record ? &record->name : nullptr);
    return buffer;
}

DEFKIT_API uiWindow* _KAZUWFD(yvContext* context, const char* name) {
    SerState* ser = ser_state(context);
    if (!ser) return nullptr;
    ResourceName wanted = make_name(name);
    for (WindowName& held : ser->window_names[window_name_bucket(view_of(wanted))])
        if (held.name == wanted) return held.window;
    return nullptr;
}

DEFKIT_API void _KAZUWDP(yvContext* context, uiWindow* window) {
    SerState* ser = ser_state(context);
    if (!ser) return;
    for (uiView* view : area_views(context, window))
        if (view) _KAZUVDP(context, view);
    WindowRecord* record = find_window(*ser, window);
    if (!record) return;
    ResourceName name = record->name;
    erase_first(ser->window_names[window_name_bucket(view_of(name))],
                [&](const WindowName& held) { return held.window == window && held.name == name; });
    erase_first(ser->windows[window_bucket(window)], [&](const WindowRecord& held) { return held.window == window; });
}

DEFKIT_API int _KAZUWSE(yvContext* context, uiWindow* window, uint16_t recursive, uiEventCallback procedure,
                        uintptr_t argument) {
    uiWindowAttrs attributes{};
    attributes.mask = uiWnCallback;
    attributes.callback = procedure;
    attributes.userdata = argument;
    _UIWNS(context, window, &attributes);
    if (!recursive) return 0;
    for (uiView* view : area_views(context, window))
        if (view && set_event(context, view, recursive, procedure, argument, 0) != 0) return 1;
    return 0;
}

DEFKIT_API int _KAZUVSI(yvContext* context, uiView* view, kazNode* start, const char* path) {
    SerState* ser = ser_state(context);
    kazNode* node = _KAZNFD(context, start, path);
    if (!ser || !node) return 1;
    try {
        ViewRecord* record = find_view(*ser, view);
        if (!record) record = view_record(*ser, view, window_of(context, view));
        record->info = node;
    } catch (const std::bad_alloc&) {
        return fail(context, kazNoMemory);
    }
    return 0;
}

DEFKIT_API kazNode* _KAZUVGI(yvContext* context, uiView* view) {
    SerState* ser = ser_state(context);
    ViewRecord* record = ser ? find_view(*ser, view) : nullptr;
    return record ? record->info : nullptr;
}

DEFKIT_API uiWindow* _KAZUVSN(yvContext* context, uiView* view, const char* name) {
    SerState* ser = ser_state(context);
    uiWindow* window = window_of(context, view);
    if (!ser) return window;
    ResourceName wanted = make_name(name);
    try {
        ViewRecord* record = view_record(*ser, view, window);
        if (record->name[0])
            erase_first(ser->view_names[view_name_bucket(window, view_of(record->name))], [&](const ViewName& held) {
                return held.view == view && held.window == window && held.name == record->name;
            });
        record->name = wanted;
        uiView* parent = view ? _UIVWGP(context, view) : nullptr;
        auto& bucket = ser->view_names[view_name_bucket(window, view_of(wanted))];
        for (ViewName& held : bucket)
            if (held.name == wanted && held.window == window && held.view && _UIVWGP(context, held.view) == parent) {
                held.view = view;
                return window;
            }
        bucket.push_front(ViewName{wanted, window, view});
    } catch (const std::bad_alloc&) {
        fail(context, kazNoMemory);
    }
    return window;
}

DEFKIT_API char* _KAZUVGN(yvContext* context, uiView* view, char* buffer) {
    SerState* ser = ser_state(context);
    ViewRecord* record = ser ? find_view(*ser, view, window_of(context, view)) : nullptr;
    copy_name(buffer, record ? &record->name : nullptr);
    return buffer;
}

DEFKIT_API uiView* _KAZUVF(yvContext* context, uiView* scope, const char* name) {
    SerState* ser = ser_state(context);
    if (!ser) return nullptr;
    uiWindow* window = window_of(context, scope);
    ResourceName wanted = make_name(name);
    for (ViewName& held : ser->view_names[view_name_bucket(window, view_of(wanted))]) {
        if (held.name != wanted || held.window != window) continue;
        if (!scope) return held.view;
        for (uiView* walk = held.view; walk; walk = _UIVWGP(context, walk))
            if (walk == scope) return held.view;
    }
    return nullptr;
}

DEFKIT_API void _KAZUVDP(yvContext* context, uiView* view) {
    SerState* ser = ser_state(context);
    if (!ser || !view) return;
    uiWindow* window = window_of(context, view);
    // A child that is being destroyed is skipped, not taken as the end: its siblings still have records.
    for (uiView* child = _UIVWGT(context, view); child; child = _UIVWGB(context, child))
        if (!_UIVWID(context, child)) _KAZUVDP(context, child);
    forget_scrollee(context, view);
    ViewRecord* record = find_view(*ser, view);
    if (!record) return;
    ResourceName name = record->name;
    erase_first(ser->view_names[view_name_bucket(window, view_of(name))],
                [&](const ViewName& held) { return held.view == view && held.window == window; });
    erase_first(ser->views[view_bucket(view)], [&](const ViewRecord& held) { return held.view == view; });
}

DEFKIT_API int _KAZUVSE(yvContext* context, uiView* view, uint16_t recursive, uiEventCallback procedure,
                        uintptr_t argument) {
    return set_event(context, view, recursive, procedure, argument, 0);
}
