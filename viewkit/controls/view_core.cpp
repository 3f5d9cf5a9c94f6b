// The native window of a view whose class has no create operation: a child window of the toolkit's own view
// class. Its procedure turns paint requests into expose events, draws the view's bevel, and hands pointer,
// key and focus messages to the default view handler; windowless children drawn in it get the pointer by
// hit-testing.
#include <string>

#include <platform/window/gdi.h>

#include "../core/strings.h"
#include "../graphics/graphics_state.h"
#include "../views/internal.h"
#include "../windows/window_internal.h"
#include "control_pattern.h"
#include "native_views.h"

namespace viewkit::native {
namespace {

constexpr const char* view_core_class = "vkit_viewcore";
constexpr int child_id = 1;
constexpr int raised_frame = 3, sunken_frame = 4;

// While a window of the class is being made its procedure has no view yet and leaves every message to the
// layer's default; module-wide, as the class is.
bool creating_window = false;

win::LRESULT procedure(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);

bool register_class() {
    static bool registered = false;
    if (!registered) registered = register_view_window_class(view_core_class, procedure, false);
    return registered;
}

bool is_non_client_mouse(win::UINT message) {
    return message >= win::WM_NCMOUSEMOVE && message <= win::WM_NCMBUTTONDBLCLK;
}

bool is_client_mouse(win::UINT message) {
    return message >= win::WM_MOUSEFIRST && message <= win::WM_MBUTTONDBLCLK;
}

bool is_frame_bar(uint16_t kind) {
    return kind == uiKindVerticalFrameBar || kind == uiKindHorizontalFrameBar || kind == uiKindStatusBar;
}

bool has_border(win::HWND hwnd) {
    return win::GetWindowLong(hwnd, win::GWL_STYLE) & win::WS_BORDER;
}

/// The plain one-pixel line of a bordered window, and the view's bevel over it.
void paint_border(yvContext* context, const uiView* view, win::HWND hwnd) {
    if (!has_border(hwnd)) return;
    win::RECT outer{};
    win::GetWindowRect(hwnd, &outer);
    if (win::HDC dc = win::GetWindowDC(hwnd)) {
        const win::RECT frame{0, 0, outer.right - outer.left, outer.bottom - outer.top};
        if (win::HBRUSH brush = win::CreateSolidBrush(win::GetSysColor(win::COLOR_WINDOWFRAME))) {
            win::FrameRect(dc, &frame, brush);
            win::DeleteObject(brush);
        }
        win::ReleaseDC(hwnd, dc);
    }
    draw_bevel(context, view);
}

void paint(uiView* view, win::HWND hwnd) {
    if (!paint_native_view(view->context, view, hwnd)) win::ValidateRect(hwnd, nullptr);
    // The expose may have freed the view and its window.
    if (win::IsWindow(hwnd) && view_of(hwnd) == view) draw_bevel(view->context, view);
}

win::LRESULT procedure(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    uiView* view = creating_window ? nullptr : static_cast<uiView*>(_UIZUTGETPARAMPROP(hwnd));
    if (!view || !view->context || !app_of(view->context)) return win::DefWindowProc(hwnd, message, wparam, lparam);
    yvContext* context = view->context;
    App* app = app_of(context);
    switch (message) {
        case win::WM_PAINT:
            paint(view, hwnd);
            return 0;
        case win::WM_NCCALCSIZE:
            // A border is the view's one-pixel border, whatever look the layer gives bordered controls.
            if (has_border(hwnd) && lparam) {
                auto* rect = reinterpret_cast<win::RECT*>(lparam);
                *rect = {rect->left + 1, rect->top + 1, rect->right - 1, rect->bottom - 1};
            }
            return 0;
        case win::WM_NCPAINT:
            paint_border(context, view, hwnd);
            return 0;
        case win::WM_ERASEBKGND:
            return erase_native_background(context, view, hwnd) ? 1 : 0;
        case win::WM_CANCELMODE:
            if (win::GetCapture() == hwnd) win::ReleaseCapture();
            return 0;
        case win::WM_SETFOCUS:
            app->key_handled = true;
            break;
        case win::WM_CHAR: {
            bool pass_on = true, wait = false;
            collect_dbcs_char(context, static_cast<unsigned>(wparam), &pass_on, &wait);
            if (wait) return 0;
            break;
        }
        case win::WM_SETCURSOR:
            // Over a windowless child the child's cursor is the application's or the text cursor.
            if (view->pointer_over_child && static_cast<win::HWND>(wparam) == hwnd) {
                if (!set_cursor(context, view->window))
                    win::SetCursor(win::LoadCursor(0, win::MAKEINTRESOURCE(win::IDC_IBEAM)));
                return 1;
            }
            break;
        default:
            break;
    }
    if (is_client_mouse(message)) {
        client_mouse(view, message, wparam, lparam);
        return 0;
    }
    if (is_non_client_mouse(message)) {
        win::POINT point = win::MAKEPOINT(lparam);
        win::ScreenToClient(hwnd, &point);
        uiEvent event{};
        if (mouse_event(context, message, wparam, point, view, &event) && post_late(context, view, event) != uiOk)
            return 0;
        return win::DefWindowProc(hwnd, message, wparam, lparam);
    }
    if (controls::default_handler_takes(message)) {
        uint16_t not_handled = 1;
        win::LRESULT result = _UIVWZDEFWNDPROC(view, hwnd, message, wparam, lparam, &not_handled);
        // The handler may have freed the view; its window is then gone as well.
        if (!win::IsWindow(hwnd) || !not_handled) return result;
    }
    return win::DefWindowProc(hwnd, message, wparam, lparam);
}

win::HWND make_window(uiView* view, win::DWORD style, win::HWND parent) {
    App* app = app_of(view->context);
    const std::string title =
        app ? layer_text(view->context, string_view_of(app->name), app->name.charset) : std::string();
    creating_window = true;
    win::HWND hwnd = win::CreateWindow(view_core_class, title.c_str(), style, win::CW_USEDEFAULT, win::CW_USEDEFAULT,
                                       win::CW_USEDEFAULT, win::CW_USEDEFAULT, parent,
                                       static_cast<win::HMENU>(child_id), app ? app->instance : 0, nullptr);
    creating_window = false;
    return hwnd;
}

}  // namespace

bool create_core_window(yvContext* context, uiView* view) {
    App* app = app_of(context);
    if (!app || !register_class()) return false;
    win::DWORD style = win::WS_CHILD | win::WS_CLIPSIBLINGS | win::WS_CLIPCHILDREN;
    // A window frames its toolbars and status bar itself, around their windows.
    const bool bar = (view->flags & view_flag::frame_bar) || is_frame_bar(view->kind);
    if ((view->flags & view_flag::bordered) && !bar) style |= win::WS_BORDER;
    win::HWND parent = parent_window_of(view);
    const bool floating = view->window && floats(view, view->kind);
    if (floating) {
        parent = create_floating_window(view);
        if (!parent) return false;
        style |= win::WS_VISIBLE;
    }
    win::HWND hwnd = make_window(view, style, parent);
    if (hwnd && _UIZUTSETPARAMPROP(hwnd, view) != uiOk) {
        win::DestroyWindow(hwnd);
        hwnd = 0;
    }
    if (!hwnd) {
        if (floating) win::DestroyWindow(parent);
        return false;
    }
    if (floating) view->flags |= view_flag::separate_window;
    view->native_window = hwnd;
    view->flags |= view_flag::owns_native_window;
    view->flags &= ~view_flag::windowless;
    view->core_window = true;
    // The newest child is the highest; the setter gives the window its real place and size.
    win::SetWindowPos(hwnd, win::HWND_TOP, 0, 0, 0, 0, win::SWP_NOSIZE | win::SWP_NOREDRAW);
    return true;
}

void draw_bevel(yvContext* context, const uiView* view) {
    if (!(view->flags & view_flag::bordered) || !view->borderbevel || (view->flags & view_flag::frame_bar)) return;
    win::HWND hwnd = view->native_window;
    if (!hwnd || !(view->flags & view_flag::owns_native_window)) return;
    win::RECT outer{};
    win::GetWindowRect(hwnd, &outer);
    win::HDC dc = win::GetWindowDC(hwnd);
    if (!dc) return;
    // The frame is shaded from the colour around the view, so that it looks cut into its parent.
    const uiView* around = view->parent ? view->parent : view;
    graphics::frame_rectangle(context, dc, 0, 0, outer.right - outer.left, outer.bottom - outer.top, 1,
                              view->borderbevel == 1 ? raised_frame : sunken_frame, background_of(context, around));
    win::ReleaseDC(hwnd, dc);
}

}  // namespace viewkit::native
