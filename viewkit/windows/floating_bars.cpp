// Floating bars: when documents are top-level windows the root frame has no window of its own, so its
// toolbars and status bar float, each in a small always-on-top window of its own with a half-height
// caption strip to drag it by. The bar's control is the single child of that window and fills it.
#include <platform/window/gdi.h>

#include "../controls/native_views.h"
#include "../core/strings.h"
#include "window_internal.h"

namespace viewkit {

namespace {

const char* const floating_class_name = "uiSDIViewParent";
const char* const single_child_property = "uiSingleChild";

int strip_height() {
    return win::GetSystemMetrics(win::SM_CYCAPTION) / 2;
}

win::HWND single_child(win::HWND hwnd) {
    return win::GetProp(hwnd, single_child_property) ? win::GetWindow(hwnd, win::GW_CHILD) : 0;
}

/// The bar view the floating window carries, through its child's link.
uiView* bar_of(win::HWND hwnd) {
    win::HWND child = single_child(hwnd);
    return child ? static_cast<uiView*>(_UIZUTGETPARAMPROP(child)) : nullptr;
}

/// The focus slot of a bar's area: horizontal toolbar 4, vertical toolbar 5, status bar 6.
int focus_slot(const uiView* view) {
    switch (view->kind) {
        case uiKindHorizontalFrameBar:
            return 4;
        case uiKindVerticalFrameBar:
            return 5;
        case uiKindStatusBar:
            return 6;
        default:
            return 0;
    }
}

void paint_strip(win::HWND hwnd, bool active) {
    win::HDC dc = win::GetWindowDC(hwnd);
    if (!dc) return;
    win::RECT outer{};
    win::GetWindowRect(hwnd, &outer);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    const bool bordered = win::GetWindowLong(hwnd, win::GWL_STYLE) & win::WS_BORDER;
    const int edge = bordered ? 1 : 0;
    if (bordered) {
        const win::RECT frame{0, 0, width, height};
        win::FrameRect(dc, &frame, static_cast<win::HBRUSH>(win::GetStockObject(win::BLACK_BRUSH)));
    }
    const win::RECT strip{edge, edge, width - edge, edge + strip_height() - 1};
    if (win::HBRUSH brush =
            win::CreateSolidBrush(win::GetSysColor(active ? win::COLOR_ACTIVECAPTION : win::COLOR_INACTIVECAPTION))) {
        win::FillRect(dc, &strip, brush);
        win::DeleteObject(brush);
    }
    win::HGDIOBJ old = win::SelectObject(dc, win::GetStockObject(win::BLACK_PEN));
    win::MoveToEx(dc, edge, strip.bottom, nullptr);
    win::LineTo(dc, width - edge, strip.bottom);
    win::SelectObject(dc, old);
    win::ReleaseDC(hwnd, dc);
}

win::LRESULT floating_procedure(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    switch (message) {
        case win::WM_NCCALCSIZE: {
            const win::LRESULT result = win::DefWindowProc(hwnd, message, wparam, lparam);
            if (auto* rect = reinterpret_cast<win::RECT*>(lparam)) rect->top += strip_height();
            return result;
        }
        case win::WM_NCHITTEST: {
            win::RECT outer{};
            win::GetWindowRect(hwnd, &outer);
            const int y = win::GET_Y_LPARAM(lparam);
            if (y >= outer.top && y < outer.top + strip_height() + 1) return win::HTCAPTION;
            return win::DefWindowProc(hwnd, message, wparam, lparam);
        }
        case win::WM_NCPAINT:
            paint_strip(hwnd, win::GetActiveWindow() == hwnd);
            return 0;
        case win::WM_NCACTIVATE:
            if (!win::IsIconic(hwnd)) paint_strip(hwnd, wparam != 0);
            return win::TRUE;
        case win::WM_SIZE:
            if (win::HWND child = single_child(hwnd))
                win::SetWindowPos(child, 0, 0, 0, win::LOWORD(static_cast<uintptr_t>(lparam)),
                                  win::HIWORD(static_cast<uintptr_t>(lparam)), win::SWP_NOZORDER | win::SWP_NOACTIVATE);
            return 0;
        case win::WM_ACTIVATE:
            // The bar takes the keyboard when it was the last focus of its area.
            if (win::LOWORD(wparam) != win::WA_INACTIVE)
                if (uiView* bar = bar_of(hwnd);
                    bar && bar->window && focus_slot(bar) && bar->window->area_focus[focus_slot(bar)] == bar)
                    win::SetFocus(single_child(hwnd));
            return 0;
        case win::WM_DESTROY:
            win::RemoveProp(hwnd, single_child_property);
            return 0;
        case win::WM_COMMAND:
        case win::WM_CTLCOLOR:
        case win::WM_HSCROLL:
        case win::WM_VSCROLL: {
            // What the bar's controls tell their parent goes to their views, as in any toolkit window.
            win::LRESULT result = 0;
            if (native::route_child_message(hwnd, message, wparam, lparam, &result)) return result;
            return win::DefWindowProc(hwnd, message, wparam, lparam);
        }
        default:
            return win::DefWindowProc(hwnd, message, wparam, lparam);
    }
}

bool register_floating_class() {
    static bool registered = false;
    if (registered) return true;
    win::WNDCLASS wc{};
    wc.style = win::CS_DBLCLKS | win::CS_GLOBALCLASS;
    wc.lpfnWndProc = floating_procedure;
    wc.hIcon = win::LoadIcon(0, win::MAKEINTRESOURCE(win::IDI_APPLICATION));
    wc.hCursor = win::LoadCursor(0, win::MAKEINTRESOURCE(win::IDC_ARROW));
    // The desktop's colour, where the bar leaves any of the window uncovered.
    wc.hbrBackground = static_cast<win::HBRUSH>(win::COLOR_BACKGROUND + 1);
    wc.lpszClassName = floating_class_name;
    registered = win::RegisterClass(&wc) != 0;
    return registered;
}

}  // namespace

bool floats(const uiView* view, uint16_t node_kind) {
    const uiWindow* window = view->window;
    App* app = window ? app_of(window->context) : nullptr;
    const bool bar_kind =
        node_kind == uiKindVerticalFrameBar || node_kind == uiKindHorizontalFrameBar || node_kind == uiKindStatusBar;
    return bar_kind && window->kind == uiWindowRootFrame && top_level_documents(app);
}

win::HWND create_floating_window(uiView* view) {
    if (!register_floating_class()) return 0;
    App* app = app_of(view->context);
    const std::string title =
        app ? layer_text(view->context, string_view_of(app->name), app->name.charset) : std::string();
    win::HWND hwnd =
        win::CreateWindowEx(win::WS_EX_TOPMOST, floating_class_name, title.c_str(),
                            win::WS_POPUP | win::WS_BORDER | win::WS_CLIPCHILDREN, 0, 0, 0, 0, 0, 0, 0, nullptr);
    if (!hwnd) return 0;
    win::SetProp(hwnd, single_child_property, win::HANDLE{1});
    constexpr win::UINT frame_only =
        win::SWP_FRAMECHANGED | win::SWP_NOACTIVATE | win::SWP_NOZORDER | win::SWP_NOMOVE | win::SWP_NOSIZE;
    win::SetWindowPos(hwnd, 0, 0, 0, 0, 0, frame_only);
    return hwnd;
}

win::HWND floating_window_of(const uiView* view) {
    if (!(view->flags & view_flag::separate_window) || !view->native_window) return 0;
    return win::GetParent(view->native_window);
}

void place_floating(const uiView* view) {
    win::HWND hwnd = floating_window_of(view);
    if (!hwnd) return;
    // The window around the bar: its client area is the bar's size. A window still too small for its own
    // frame shows none of it, so the frame is measured again once the window has a size.
    for (int attempt = 0; attempt < 2; ++attempt) {
        win::RECT outer{}, client{};
        win::GetWindowRect(hwnd, &outer);
        win::GetClientRect(hwnd, &client);
        if (attempt && client.right == view->width && client.bottom == view->height) break;
        const int extra_width = (outer.right - outer.left) - client.right;
        const int extra_height = (outer.bottom - outer.top) - client.bottom;
        win::SetWindowPos(hwnd, 0, view->x, view->y, view->width + extra_width, view->height + extra_height,
                          win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    }
}

}  // namespace viewkit
