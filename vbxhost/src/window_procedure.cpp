// The window procedure of every hosted control's window: the control procedure sees each message (mouse and
// keys only when the view does not hand them to its callback), the toolkit turns it into view events, and a
// change of the value property that a message caused is reported to the application.
#include "host.h"

#include <platform/window/api.h>
#include <platform/window/c_calls.h>
#include <platform/window/gdi.h>

#include "properties.h"
#include "strings.h"

namespace vbxhost {

namespace {

constexpr intptr_t client_area = 1;
constexpr int16_t border_thickness = 2, raised_frame = 3, sunken_frame = 4, raised_border_style = 1;

bool is_input(unsigned message) {
    return (message >= win::WM_KEYDOWN && message <= win::WM_KEYDOWN + 8) ||
           (message >= win::WM_MOUSEFIRST && message <= win::WM_MOUSEFIRST + 9);
}

/// The value property's current value, read with value tracking off so that the read itself is not seen.
intptr_t value_now(ControlInfo* info) {
    auto& flags = switches();
    flags.value_tracking = false;
    intptr_t cell = 0;
    if (read_value(info, info->value_property, &cell) != 0) cell = 0;
    flags.value_tracking = true;
    return cell;
}

/// Compares the value before and after a message; a change is event 0x106F with reason 1. Strings read are
/// the caller's, and are destroyed here.
void report_value_change(ControlInfo* info, intptr_t before, intptr_t after) {
    const VBPROPINFO* record = property_record(info, info->value_property);
    if (type_of(record) == VB_TYPE_STRING) {
        auto* old_text = reinterpret_cast<HSZ>(before);
        auto* new_text = reinterpret_cast<HSZ>(after);
        const char* a = old_text ? lock_handle(old_text) : nullptr;
        const char* b = new_text ? lock_handle(new_text) : nullptr;
        const bool changed = a && b && std::string_view(a) != std::string_view(b);
        if (old_text) unlock_handle(old_text);
        if (new_text) unlock_handle(new_text);
        destroy_handle(old_text);
        destroy_handle(new_text);
        if (changed) property_changed(info, uivbChangedValue);
        return;
    }
    if (record && before != after) property_changed(info, uivbChangedValue);
}

/// A bordered view with a border style gets a bevelled frame over its window's edge, shaded from the parent
/// view's background.
void draw_border(ControlInfo* info, VBHWND window) {
    yvContext* context = info->context;
    if (!(view_flags(info->view) & uiVwFlagBordered)) return;
    uiViewAttrs style{};
    style.mask = uiVwBorderBevel;
    if (_UIVWG(context, info->view, &style) != uiOk || !style.borderbevel) return;
    uiView* parent = _UIVWGP(context, info->view);
    uiViewAttrs background{};
    background.mask = uiVwBgColor;
    if (!parent || _UIVWG(context, parent, &background) != uiOk) return;
    uiColormap* colormap = _UIWNGP(context, _UIVWGW(context, info->view));
    if (!colormap) colormap = _UIWSDP(context);
    const uint32_t colour = _UICPZCOLORREF(context, colormap, int32_t(background.bgcolor));
    win::RECT place{};
    win::GetWindowRect(window, &place);
    const uint32_t size = uint32_t(uint16_t(place.right - place.left)) | uint32_t(uint16_t(place.bottom - place.top))
                                                                             << 16;
    win::HDC dc = win::GetWindowDC(window);
    _UIFRZRECTANGLE(context, dc, 0, size, border_thickness,
                    style.borderbevel == raised_border_style ? raised_frame : sunken_frame, colour);
    win::ReleaseDC(window, dc);
}

/// In design mode a model may show its palette bitmap in place of itself.
void paint_palette_bitmap(ControlInfo* info, VBHWND window) {
    const VBMODEL* model = info->model;
    if (info->running || !(model->flags & VB_MODEL_PALETTE_IN_DESIGN) || !model->palette_bmp) return;
    wlPaint paint{};
    wlDC dc = wlBeginPaint(window, &paint);
    if (!dc) return;
    wlRect client{};
    wlGetClientRect(window, &client);
    const auto* bytes = model->palette_bmp;
    auto little = [&](size_t at) {
        return int32_t(uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                       uint32_t(bytes[at + 3]) << 24);
    };
    wlFillRect(dc, &client, 0x00C0C0C0);
    if (model->palette_bmp_size >= 26) {
        int32_t height = little(22);
        wlRect place{0, 0, little(18), height < 0 ? -height : height};
        wlDrawBmp(dc, bytes, model->palette_bmp_size, &place);
    }
    wlEndPaint(window, &paint);
}

intptr_t handle_message(ControlInfo* info, VBHWND window, unsigned message, uintptr_t wparam, intptr_t lparam) {
    const bool to_callback = (view_flags(info->view) & uiVwFlagToCallback) != 0;
    if (message == win::WM_NCHITTEST && to_callback) return client_area;
    if (message == win::WM_PAINT) draw_border(info, window);
    if (message == win::WM_PAINT && !info->running && (info->model->flags & VB_MODEL_PALETTE_IN_DESIGN) &&
        info->model->palette_bmp) {
        paint_palette_bitmap(info, window);
        return 0;
    }
    const bool control_sees = !(to_callback && is_input(message));
    intptr_t result = 0;
    if (control_sees) result = call_control(info, window, uint16_t(message), wparam, lparam);
    // The control may have gone while it handled the message (its window destroyed, or re-created).
    if (!info_of_window(window)) return result;
    // A model that paints itself then gets the window's device context and its place on the screen.
    if (message == win::WM_PAINT && (info->model->flags & VB_MODEL_PAINTS_ITSELF)) {
        win::RECT place{};
        win::GetWindowRect(window, &place);
        VBRECT screen{place.left, place.top, place.right, place.bottom};
        win::HDC dc = win::GetWindowDC(window);
        const int saved = win::SaveDC(dc);
        call_control(info, window, VB_MSG_PAINT, dc, reinterpret_cast<intptr_t>(&screen));
        win::RestoreDC(dc, saved);
        win::ReleaseDC(window, dc);
        if (!info_of_window(window)) return result;
    }
    uint16_t not_handled = 1;
    intptr_t default_result = _UIVWZDEFWNDPROC(info->view, window, message, wparam, lparam, &not_handled);
    // A control procedure hands what it does not handle to VBDEFCONTROLPROC, which runs the base procedure:
    // the base procedure sees each message once.
    if (control_sees) return result;
    if (not_handled) return call_base(info, window, message, wparam, lparam);
    return default_result;
}

}  // namespace

intptr_t host_window_procedure(uint16_t window, unsigned message, uintptr_t wparam, intptr_t lparam) {
    const HostSwitches& flags = switches();
    ControlInfo* info = info_of_window(window);
    if (flags.creating || !flags.value_tracking || !info || info->closing || !info->control)
        return call_base(info, window, message, wparam, lparam);
    const bool string_value = type_of(property_record(info, info->value_property)) == VB_TYPE_STRING;
    const intptr_t before = value_now(info);
    intptr_t result = handle_message(info, window, message, wparam, lparam);
    if (info_of_window(window) == info)
        report_value_change(info, before, value_now(info));
    else if (string_value)
        destroy_handle(reinterpret_cast<HSZ>(before));
    return result;
}

}  // namespace vbxhost

VBXHOST_API intptr_t UIVBZMSWWNDPROC(uint16_t window, unsigned message, uintptr_t wparam, intptr_t lparam) {
    return vbxhost::host_window_procedure(window, message, wparam, lparam);
}
