// What a parent window does with the messages its child controls send it.
#include "control_pattern.h"
#include "native_views.h"
#include "scroll_bar.h"

namespace viewkit::native {

bool route_child_message(win::HWND, win::UINT message, win::WPARAM wparam, win::LPARAM lparam, win::LRESULT* result) {
    *result = 0;
    if (message == win::WM_COMMAND) {
        // The id is in wparam; lparam carries the control and, in its high half, the notification code.
        uiView* control = view_of(win::LOWORD(static_cast<uintptr_t>(lparam)));
        if (!control || !control->command_hook) return false;
        control->command_hook(control->context, control, wparam, lparam);
        return true;
    }
    if (message == win::WM_CTLCOLOR) {
        // The control and the kind of control are in lparam; the DC is in wparam.
        // In a window with the three-dimensional look the window layer's own colours stand, as for every
        // native control, unless the view was given colours or is a field without a frame; elsewhere the
        // control takes its view's colours, also those it has from its parent.
        uiView* control = view_of(win::LOWORD(static_cast<uintptr_t>(lparam)));
        if (!control || !controls::family_of(control)) return false;
        if (!(control->flags & view_flag::own_colours) && passes_3d_test(control)) return false;
        *result = controls::control_colours(control->context, control, static_cast<win::HDC>(wparam));
        return *result != 0;
    }
    if (message != win::WM_HSCROLL && message != win::WM_VSCROLL) return false;
    uiView* bar = view_of(win::HIWORD(static_cast<uintptr_t>(lparam)));
    if (!bar || !controls::is_scroll_bar(bar)) return false;
    auto position = static_cast<int16_t>(win::LOWORD(static_cast<uintptr_t>(lparam)));
    controls::scroll_bar_action(bar->context, bar, static_cast<win::UINT>(wparam), position);
    return true;
}

}  // namespace viewkit::native
