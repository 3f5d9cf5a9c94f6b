// The control interface that hosted controls call: their control block and model, message procedures,
// windows and geometry, capture, flags, properties, events, pictures, form and plain files, the fixed
// answers, and the interface table with its entry for callers that do not import by name.
#include <vbxhost/control.h>
#include <vbxhost/vbxhost.h>

#include <platform/base/descriptors.h>
#include <platform/window/api.h>
#include <platform/window/gdi.h>

#include <cstring>
#include <string>

#include "events.h"
#include "form_file.h"
#include "host.h"
#include "pictures.h"
#include "properties.h"

using namespace vbxhost;

namespace {

/// The high word of a window value, so that a window value is never null nor a control handle.
constexpr uintptr_t window_value_tag = 0x56420000u;
constexpr uint16_t default_method_refresh = VB_METHOD_REFRESH, default_method_move = VB_METHOD_MOVE,
                   default_method_zorder = VB_METHOD_ZORDER, default_method_setfocus = VB_METHOD_SETFOCUS;
constexpr uint32_t flag_palette_a = 0x01, flag_palette_b = 0x02, flag_kept_a = 0x04, flag_kept_b = 0x08,
                   flag_locked_bit = 0x10, flag_lock = 0x20;
constexpr uint16_t locked_bit_property = 0x802B;
constexpr int16_t read_failed = 57, write_failed = 61;
constexpr size_t max_name = 128;

enum Related : uint16_t {
    first_sibling = 0,
    last_sibling = 1,
    next_sibling = 2,
    previous_sibling = 3,
    first_child = 5,
    parent_window = 0x1000,
    top_window = 0x1001,
    first_of_top = 0x1002,
    next_in_tree = 0x1003,
};

/// A live control handle is taken as such; any other value names a window by its low word.
ControlInfo* control_of_value(uintptr_t value) {
    return info_of(reinterpret_cast<HCTL>(value));
}
VBHWND window_of_value(uintptr_t value) {
    if (ControlInfo* info = control_of_value(value)) return window_of(info);
    VBHWND window = VBHWND(value & 0xFFFF);
    return window && win::IsWindow(window) ? window : 0;
}

uintptr_t window_value(VBHWND window) {
    return window ? (window_value_tag | window) : 0;
}

HCTL control_in(VBHWND window) {
    ControlInfo* info = info_of_window(window);
    return info ? info->control : nullptr;
}

VBHWND find_host_window(VBHWND window, VBHWND start_after) {
    VBHWND candidate =
        start_after ? win::GetWindow(start_after, win::GW_HWNDNEXT) : win::GetWindow(window, win::GW_CHILD);
    for (; candidate; candidate = win::GetWindow(candidate, win::GW_HWNDNEXT)) {
        if (is_host_window(candidate)) return candidate;
        if (VBHWND inside = find_host_window(candidate, 0)) return inside;
    }
    return 0;
}

VBHWND walk_siblings(VBHWND from, unsigned step) {
    for (VBHWND candidate = from; candidate; candidate = win::GetWindow(candidate, step))
        if (is_host_window(candidate)) return candidate;
    return 0;
}

VBHWND related_window(VBHWND window, uint16_t code) {
    switch (code) {
        case first_sibling:
            return walk_siblings(win::GetWindow(window, win::GW_HWNDFIRST), win::GW_HWNDNEXT);
        case last_sibling:
            return walk_siblings(win::GetWindow(window, win::GW_HWNDLAST), win::GW_HWNDPREV);
        case next_sibling:
            return walk_siblings(win::GetWindow(window, win::GW_HWNDNEXT), win::GW_HWNDNEXT);
        case previous_sibling:
            return walk_siblings(win::GetWindow(window, win::GW_HWNDPREV), win::GW_HWNDPREV);
        case first_child:
            return walk_siblings(win::GetWindow(window, win::GW_CHILD), win::GW_HWNDNEXT);
        case first_of_top: {
            VBHWND top = window;
            while (VBHWND parent = win::GetParent(top)) top = parent;
            return is_host_window(top) ? top : find_host_window(top, 0);
        }
        case next_in_tree: {
            if (VBHWND inside = find_host_window(window, 0)) return inside;
            for (VBHWND level = window; level; level = win::GetParent(level)) {
                VBHWND parent = win::GetParent(level);
                if (!parent) break;
                if (VBHWND after = find_host_window(parent, level)) return after;
            }
            return 0;
        }
        default:
            return 0;
    }
}

intptr_t default_method(ControlInfo* info, VBHWND window, uintptr_t number, intptr_t lparam) {
    const auto* block = reinterpret_cast<const intptr_t*>(lparam);
    const intptr_t words = block ? block[0] : 0;
    switch (number) {
        case default_method_refresh:
            win::InvalidateRect(window, nullptr, 1);
            break;
        case default_method_move: {
            win::RECT place{};
            win::GetWindowRect(window, &place);
            win::HWND parent = win::GetParent(window);
            win::POINT corner{place.left, place.top};
            win::ScreenToClient(parent, &corner);
            int left = corner.x, top = corner.y, width = place.right - place.left, height = place.bottom - place.top;
            if (words <= 1) break;
            left = int16_t(block[1]);
            if (words > 2) top = int16_t(block[2]);
            if (words > 3) width = int16_t(block[3]);
            if (words > 4) height = int16_t(block[4]);
            win::MoveWindow(window, left, top, width, height, 1);
            break;
        }
        case default_method_zorder:
            win::SetWindowPos(window, words > 1 && block[1] ? win::HWND_BOTTOM : win::HWND_TOP, 0, 0, 0, 0,
                              win::SWP_NOMOVE | win::SWP_NOSIZE);
            break;
        case default_method_setfocus:
            win::SetFocus(window);
            break;
        default:
            break;
    }
    (void)info;
    return 0;
}

struct CaptureState {
    VBHWND window = 0;
};
CaptureState& capture() {
    // The mouse capture is one for the whole process, and so is the window the host gave it to.
    static CaptureState state;
    return state;
}

void copy_name(ControlInfo* info, char* buffer) {
    std::string name = info ? info->file_name.substr(0, max_name) : std::string();
    std::memcpy(buffer, name.c_str(), name.size() + 1);
}

}  // namespace

// ---- The control, its model and its messages

VBAPI void* VBDEREFCONTROL(HCTL control) {
    return info_of(control) ? control_bytes(control) : nullptr;
}

VBAPI const VBMODEL* VBGETCONTROLMODEL(uintptr_t value) {
    if (ControlInfo* info = control_of_value(value)) return info->model;
    VBHWND window = window_of_value(value);
    if (!window || !is_host_window(window)) return nullptr;
    ControlInfo* info = info_of_window(window);
    return info ? info->model : nullptr;
}

VBAPI char* VBGETCONTROLNAME(HCTL control, char* buffer) {
    if (!buffer) return nullptr;
    copy_name(info_of(control), buffer);
    return buffer;
}

VBAPI HCTL VBGETHWNDCONTROL(VBHWND window) {
    return control_in(window);
}

VBAPI VBHWND VBGETCONTROLHWND(uintptr_t value) {
    return value ? window_of_value(value) : 0;
}

VBAPI intptr_t VBDEFCONTROLPROC(HCTL control, VBHWND window, uint16_t message, uintptr_t wparam, intptr_t lparam) {
    ControlInfo* info = info_of(control);
    // The methods the host handles itself come first: a base procedure would only swallow them.
    if (message == VB_MSG_METHOD) return default_method(info, window, wparam, lparam);
    // The window's class saw its creation messages when the window was made; it must not start twice.
    if (info && info->replaying_creation && (message == win::WM_NCCREATE || message == win::WM_CREATE))
        return message == win::WM_NCCREATE ? 1 : 0;
    if (info && info->base_procedure) return win::CallWindowProc(info->base_procedure, window, message, wparam, lparam);
    if (message == win::WM_PAINT) {
        win::PAINTSTRUCT paint{};
        win::BeginPaint(window, &paint);
        win::EndPaint(window, &paint);
        return 1;
    }
    return 0;
}

VBAPI intptr_t VBSENDCONTROLMSG(HCTL control, uint16_t message, uintptr_t wparam, intptr_t lparam) {
    ControlInfo* info = info_of(control);
    if (!info) return 0;
    if (VBHWND window = window_of(info)) return host_window_procedure(window, message, wparam, lparam);
    return call_control(info, 0, message, wparam, lparam);
}

VBAPI intptr_t VBSUPERCONTROLPROC(HCTL control, uint16_t message, uintptr_t wparam, intptr_t lparam) {
    ControlInfo* info = info_of(control);
    VBHWND window = window_of(info);
    if (info && info->model->parent_class_name) {
        win::WNDCLASS parent{};
        if (win::GetClassInfo(0, info->model->parent_class_name, &parent) && parent.lpfnWndProc)
            return win::CallWindowProc(parent.lpfnWndProc, window, message, wparam, lparam);
    }
    return win::DefWindowProc(window, message, wparam, lparam);
}

VBAPI int16_t VBRECREATECONTROLHWND(HCTL control) {
    return recreate_control_window(info_of(control));
}

VBAPI int16_t VBDIRTYFORM(HCTL control) {
    if (ControlInfo* info = info_of(control)) property_changed(info, uivbChangedDirty);
    return 0;
}

// ---- Windows and geometry

VBAPI int16_t VBMOVECONTROL(HCTL control, const VBRECT* rect, int16_t) {
    ControlInfo* info = info_of(control);
    if (!info || !rect) return uivbValueRefused;
    uiViewAttrs attributes{};
    attributes.mask = uiVwPosition | uiVwOuterSize;
    attributes.x = int16_t(rect->left);
    attributes.y = int16_t(rect->top);
    attributes.outerwd = int16_t(rect->right - rect->left);
    attributes.outerht = int16_t(rect->bottom - rect->top);
    return int16_t(_UIVWS(info->context, info->view, &attributes));
}

namespace {
VBRECT to_vb(const win::RECT& rect) {
    return VBRECT{rect.left, rect.top, rect.right, rect.bottom};
}
VBHWND control_window(HCTL control) {
    return window_of(info_of(control));
}
}  // namespace

VBAPI void VBGETCONTROLRECT(HCTL control, VBRECT* rect) {
    win::RECT place{};
    win::GetWindowRect(control_window(control), &place);
    if (rect) *rect = to_vb(place);
}

VBAPI void VBGETRECTINCONTAINER(HCTL control, VBRECT* rect) {
    VBHWND window = control_window(control);
    win::RECT place{};
    win::GetWindowRect(window, &place);
    win::POINT corners[2] = {{place.left, place.top}, {place.right, place.bottom}};
    win::MapWindowPoints(0, win::GetParent(window), corners, 2);
    if (rect) *rect = VBRECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

VBAPI void VBGETCLIENTRECT(HCTL control, VBRECT* rect) {
    win::RECT client{};
    win::GetClientRect(control_window(control), &client);
    if (rect) *rect = to_vb(client);
}

VBAPI void VBCLIENTTOSCREEN(HCTL control, VBPOINT* point) {
    if (!point) return;
    win::POINT at{point->x, point->y};
    win::ClientToScreen(control_window(control), &at);
    *point = VBPOINT{at.x, at.y};
}

VBAPI void VBSCREENTOCLIENT(HCTL control, VBPOINT* point) {
    if (!point) return;
    win::POINT at{point->x, point->y};
    win::ScreenToClient(control_window(control), &at);
    *point = VBPOINT{at.x, at.y};
}

VBAPI int16_t VBISCONTROLVISIBLE(HCTL control) {
    return int16_t(win::IsWindowVisible(control_window(control)));
}
VBAPI int16_t VBISCONTROLENABLED(HCTL control) {
    return int16_t(win::IsWindowEnabled(control_window(control)));
}

VBAPI void VBINVALIDATERECT(HCTL control, const VBRECT* rect, int16_t erase) {
    win::RECT area{};
    if (rect) area = win::RECT{rect->left, rect->top, rect->right, rect->bottom};
    win::InvalidateRect(control_window(control), rect ? &area : nullptr, erase ? 1 : 0);
}

VBAPI void VBUPDATECONTROL(HCTL control) {
    win::UpdateWindow(control_window(control));
}

VBAPI void VBZORDER(HCTL control, int16_t position) {
    VBHWND window = control_window(control);
    if (position == 0)
        win::SetWindowPos(window, win::HWND_TOP, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE);
    else if (position == 1)
        win::SetWindowPos(window, win::HWND_BOTTOM, 0, 0, 0, 0,
                          win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
}

VBAPI uintptr_t VBGETCONTROL(uintptr_t value, uint16_t code) {
    if (!value || !(value & 0xFFFF)) return 0;
    VBHWND window = window_of_value(value);
    if (!window) return 0;
    if (code == parent_window) return window_value(win::GetParent(window));
    if (code == top_window) {
        VBHWND top = window;
        while (VBHWND parent = win::GetParent(top)) top = parent;
        return window_value(top);
    }
    return reinterpret_cast<uintptr_t>(control_in(related_window(window, code)));
}

// ---- Capture

VBAPI VBHWND VBSETCAPTURE(HCTL control) {
    VBHWND window = control_window(control);
    capture().window = window;
    return win::SetCapture(window);
}

VBAPI HCTL VBGETCAPTURE(void) {
    VBHWND remembered = capture().window;
    return remembered && win::GetCapture() == remembered ? control_in(remembered) : nullptr;
}

VBAPI void VBRELEASECAPTURE(void) {
    auto& state = capture();
    if (!state.window || win::GetCapture() != state.window) return;
    state.window = 0;
    win::ReleaseCapture();
}

// ---- Flags, dialogs

VBAPI uint32_t VBSETCONTROLFLAGS(HCTL control, uint32_t mask, uint32_t value) {
    ControlInfo* info = info_of(control);
    if (!info) return 0;
    uint32_t& flags = info->control_flags;
    auto apply = [&](uint32_t bit) {
        if (!(mask & bit)) return;
        flags = (value & bit) ? (flags | bit) : (flags & ~bit);
    };
    apply(flag_lock);
    if ((mask & flag_locked_bit) && !(flags & flag_lock)) {
        apply(flag_locked_bit);
        // No control has this many properties: the property path refuses it without reaching the control.
        set_property(info, locked_bit_property, (flags & flag_locked_bit) ? 1 : 0);
    }
    apply(flag_kept_a);
    apply(flag_kept_b);
    if (mask & flag_palette_a) {
        const bool before = flags & flag_palette_a;
        apply(flag_palette_a);
        if (before || (flags & flag_palette_a)) VBPALETTECHANGED(control);
    }
    apply(flag_palette_b);
    return flags;
}

VBAPI int16_t VBDIALOGBOXPARAM(uint16_t instance, const char* template_name, VBDLGPROC procedure, intptr_t init) {
    return int16_t(win::DialogBoxParam(instance, template_name, 0, reinterpret_cast<win::DLGPROC>(procedure), init));
}

// ---- Properties and events

VBAPI int16_t VBGETCONTROLPROPERTY(HCTL control, uint16_t number, void* cell) {
    return get_property(info_of(control), number, cell);
}

VBAPI int16_t VBSETCONTROLPROPERTY(HCTL control, uint16_t number, intptr_t value) {
    return set_property(info_of(control), number, value);
}

VBAPI int16_t VBFIREEVENT(HCTL control, uint16_t number, void* const* parameters) {
    ControlInfo* info = info_of(control);
    return info ? fire_event(info, number, parameters) : -1;
}

// ---- Pictures and colours

VBAPI HPIC VBALLOCPIC(const VBPIC* picture) {
    return allocate_picture(picture, picture_version_plain);
}
VBAPI HPIC VBALLOCPICEX(const VBPIC* picture, uint16_t version) {
    return allocate_picture(picture, version);
}
VBAPI void VBFREEPIC(HPIC picture) {
    free_picture(picture);
}
VBAPI HPIC VBREFPIC(HPIC picture) {
    return reference_picture(picture);
}
VBAPI HPIC VBGETPIC(HPIC picture, VBPIC* out) {
    return get_picture(picture, out);
}
VBAPI HPIC VBGETPICEX(HPIC picture, VBPIC* out, uint16_t) {
    return get_picture(picture, out);
}
VBAPI int16_t VBPICFROMCF(HPIC* cell, uint16_t data, uint16_t format) {
    return picture_from_clipboard(cell, data, format);
}

VBAPI void VBPALETTECHANGED(HCTL control) {
    ControlInfo* info = info_of(control);
    if (!info) return;
    VBHWND container = win::GetParent(window_of(info));
    for (VBHWND child = win::GetWindow(container, win::GW_CHILD); child;
         child = win::GetWindow(child, win::GW_HWNDNEXT)) {
        if (!is_host_window(child)) continue;
        ControlInfo* other = info_of_window(child);
        if (other && (other->control_flags & (flag_palette_a | flag_palette_b)))
            call_control(other, child, VB_MSG_PALETTE_CHANGED, 1, 0);
    }
}

VBAPI uint32_t VBTRANSLATECOLOR(HCTL control, uint32_t colour) {
    constexpr uint32_t system_colour = 0x80000000u;
    uint32_t plain = (colour & system_colour) ? win::GetSysColor(int(colour & 0xFFFF)) : (colour & 0x00FFFFFF);
    ControlInfo* info = info_of(control);
    if (!info || !(info->control_flags & (flag_palette_a | flag_palette_b))) return plain;
    VBHWND window = window_of(info);
    auto palette = win::HPALETTE(call_control(info, window, VB_MSG_GET_PALETTE, 0, 0) & 0xFFFF);
    win::HDC dc = win::GetDC(window);
    win::HPALETTE old = palette ? win::SelectPalette(dc, palette, 0) : 0;
    uint32_t nearest = win::GetNearestColor(dc, plain);
    if (old) win::SelectPalette(dc, old, 0);
    win::ReleaseDC(window, dc);
    return nearest;
}

// ---- Form file

VBAPI int16_t VBREADFORMFILE(HFORMFILE form, void* buffer, uint16_t count) {
    return read_form(info_of_form(form), buffer, count);
}
VBAPI int16_t VBWRITEFORMFILE(HFORMFILE form, const void* buffer, uint16_t count) {
    return write_form(info_of_form(form), buffer, count);
}
VBAPI int32_t VBSEEKFORMFILE(HFORMFILE form, int32_t position) {
    return seek_form(info_of_form(form), position);
}
VBAPI int32_t VBRELSEEKFORMFILE(HFORMFILE form, int32_t distance) {
    ControlInfo* info = info_of_form(form);
    const int64_t at = info && info->saved ? info->saved->position : 0;
    return seek_form(info, at + distance);
}

// ---- Plain files

VBAPI int16_t VBREADBASICFILE(int16_t file, void* buffer, uint16_t count) {
    if (!buffer && count) return read_failed;
    return base::read_descriptor(file, buffer, count) == long(count) ? 0 : read_failed;
}
VBAPI int16_t VBWRITEBASICFILE(int16_t file, const void* buffer, uint16_t count) {
    if (!buffer && count) return write_failed;
    return base::write_descriptor(file, buffer, count) == long(count) ? 0 : write_failed;
}
VBAPI int32_t VBSEEKBASICFILE(int16_t file, int32_t position) {
    return int32_t(base::seek_descriptor(file, position, base::SeekFrom::start));
}
VBAPI int32_t VBRELSEEKBASICFILE(int16_t file, int32_t distance) {
    return int32_t(base::seek_descriptor(file, distance, base::SeekFrom::current));
}

// ---- Fixed answers

VBAPI int16_t VBCOERCEVARIANT(void*, int16_t, void*) {
    return -1;
}
VBAPI int16_t VBGETVARIANTTYPE(void*) {
    return -1;
}
VBAPI int16_t VBGETVARIANTVALUE(void*, void*) {
    return -1;
}
VBAPI int16_t VBSETVARIANTVALUE(void*, int16_t, void*) {
    return -1;
}
VBAPI void* VBARRAYELEMENT(void*, int16_t, int16_t*) {
    return nullptr;
}
VBAPI int32_t VBARRAYBOUNDS(void*, int16_t) {
    return 1;
}
VBAPI int16_t VBARRAYELEMSIZE(void*) {
    return 0;
}
VBAPI void* VBARRAYFIRSTELEM(void*) {
    return nullptr;
}
VBAPI int16_t VBARRAYINDEXCOUNT(void*) {
    return 0;
}
VBAPI int16_t VBLINKPOSTADVISE(HCTL) {
    return 0;
}
VBAPI int16_t VBPASTELINKOK(uint16_t*, HCTL) {
    return 0;
}
VBAPI HCTL VBGETDATASOURCECONTROL(HCTL, int16_t*) {
    return nullptr;
}
VBAPI int16_t VBFORMAT(int16_t, void*, const char*, char*, uint16_t) {
    return -1;
}
VBAPI void VBLINKMAKEITEMNAME(HCTL control, char* buffer) {
    if (buffer) copy_name(info_of(control), buffer);
}

// ---- The entries without names, the table and the entry for callers without names

namespace {
int16_t get_mode() {
    return int16_t(current_run_mode());
}
uint16_t get_instance() {
    return _SSUIAPHI();
}
void ignore(uint16_t) {}
uint16_t get_data_segment() {
    return 0;
}

template <typename Function>
void* entry(Function* function) {
    return reinterpret_cast<void*>(function);
}
}  // namespace

VBDATA void* const uivbApiTable[VB_API_ENTRIES] = {
    entry(VBREGISTERMODEL),
    entry(VBDEREFCONTROL),
    entry(VBDEFCONTROLPROC),
    entry(VBFIREEVENT),
    entry(VBSETCONTROLPROPERTY),
    entry(VBGETCONTROLPROPERTY),
    entry(VBCREATEHSZ),
    entry(VBDESTROYHSZ),
    entry(VBDEREFHSZ),
    entry(VBLOCKHSZ),
    entry(VBUNLOCKHSZ),
    entry(VBGETCONTROLHWND),
    entry(VBRECREATECONTROLHWND),
    entry(VBGETCONTROLMODEL),
    entry(VBSENDCONTROLMSG),
    entry(VBREADFORMFILE),
    entry(VBWRITEFORMFILE),
    entry(VBSUPERCONTROLPROC),
    entry(get_mode),
    entry(get_instance),
    entry(VBCREATEHLSTR),
    entry(VBSETHLSTR),
    entry(VBDESTROYHLSTR),
    entry(VBDEREFHLSTR),
    entry(VBGETHLSTRLEN),
    entry(VBGETHWNDCONTROL),
    entry(VBXPIXELSTOTWIPS),
    entry(VBYPIXELSTOTWIPS),
    entry(VBXTWIPSTOPIXELS),
    entry(VBYTWIPSTOPIXELS),
    entry(VBREADBASICFILE),
    entry(VBWRITEBASICFILE),
    entry(VBALLOCPIC),
    entry(VBFREEPIC),
    entry(VBGETPIC),
    entry(VBREFPIC),
    entry(VBPICFROMCF),
    entry(VBSETERRORMESSAGE),
    entry(VBGETAPPTITLE),
    entry(VBDIALOGBOXPARAM),
    entry(VBSEEKFORMFILE),
    entry(VBRELSEEKFORMFILE),
    entry(VBGETCONTROLNAME),
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    entry(VBGETVERSION),
    entry(VBLINKPOSTADVISE),
    entry(VBPASTELINKOK),
    entry(VBDIRTYFORM),
    entry(VBSETCONTROLFLAGS),
    entry(VBPALETTECHANGED),
    entry(VBALLOCPICEX),
    entry(VBGETPICEX),
    entry(VBTRANSLATECOLOR),
    entry(VBGETCAPTURE),
    entry(VBSETCAPTURE),
    entry(VBRELEASECAPTURE),
    entry(VBGETCONTROL),
    entry(VBZORDER),
    entry(VBMOVECONTROL),
    entry(VBGETCONTROLRECT),
    entry(VBGETRECTINCONTAINER),
    entry(VBGETCLIENTRECT),
    entry(VBCLIENTTOSCREEN),
    entry(VBSCREENTOCLIENT),
    entry(VBISCONTROLVISIBLE),
    entry(VBISCONTROLENABLED),
    entry(VBINVALIDATERECT),
    entry(VBUPDATECONTROL),
    entry(VBCOERCEVARIANT),
    entry(VBGETVARIANTTYPE),
    entry(VBGETVARIANTVALUE),
    entry(VBSETVARIANTVALUE),
    entry(VBGETHLSTR),
    entry(VBRESIZEHLSTR),
    entry(VBDEREFHLSTRLEN),
    entry(VBDEREFZEROTERMHLSTR),
    entry(VBCREATETEMPHLSTR),
    entry(VBARRAYELEMENT),
    entry(VBARRAYBOUNDS),
    entry(VBARRAYELEMSIZE),
    entry(VBARRAYFIRSTELEM),
    entry(VBARRAYINDEXCOUNT),
    entry(ignore),
    entry(VBFORMAT),
    entry(VBCBSAVEFPSTATE),
    entry(VBRESTOREFPSTATE),
    entry(VBLINKMAKEITEMNAME),
    entry(VBSEEKBASICFILE),
    entry(VBRELSEEKBASICFILE),
    entry(VBGETDATASOURCECONTROL),
    entry(get_data_segment),
};

VBAPI void* _UIVBZCALLVBXEMULATOR(uint16_t offset) {
    if (offset % 4 || offset / 4 >= VB_API_ENTRIES) return nullptr;
    return uivbApiTable[offset / 4];
}
