// The scroll-bar control: the same bar as a window's own, as a child window that reports to its parent.
#include "src/controls/common.h"

namespace win::controls {

// Keeps its state in the window record's vbar, also when the bar is horizontal; only the message
// sent to the parent depends on the direction. Keys do not move the position: they are reported,
// and the parent answers by setting a new one.
LRESULT scrollbar_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    detail::Window* w = detail::window(hwnd);
    if (!w) return 0;
    bool vertical = w->style & SBS_VERT;
    // The code fills wParam, while lParam carries the position in its low word and this control's
    // handle in the high word.
    auto report = [&](UINT code) {
        SendMessage(w->parent, vertical ? WM_VSCROLL : WM_HSCROLL, code,
                    MAKELPARAM(static_cast<WORD>(w->vbar.position), hwnd));
    };
    switch (message) {
        case WM_NCCREATE:
            w->vbar = detail::ScrollBarState{0, 0, 0, true, true};
            return DefWindowProc(hwnd, message, wParam, lParam);
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            control_colors(hwnd, hdc, CTLCOLOR_SCROLLBAR);
            detail::draw_nc_scrollbar(hdc, hwnd, SB_CTL, RECT{});
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            // Claims the background as erased, leaving the drawing to WM_PAINT and avoiding
            // flicker.
            return 1;
        case WM_LBUTTONDOWN:
        // A double click counts as another press, so quick clicks on an arrow are not lost.
        case WM_LBUTTONDBLCLK: {
            if (GetWindowLong(hwnd, GWL_STYLE) & WS_TABSTOP) SetFocus(hwnd);
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // The mouse code shared with a window's own bars is given the point in screen
            // coordinates.
            ClientToScreen(hwnd, &p);
            return detail::scrollbar_nc_mouse(hwnd, SB_CTL, p);
        }
        case WM_GETDLGCODE:
            // Keeps a dialog from using the arrow keys to move the focus.
            return DLGC_WANTARROWS;
        case WM_KEYDOWN:
            switch (wParam) {
                case VK_UP:
                case VK_LEFT:
                    report(SB_LINEUP);
                    break;
                case VK_DOWN:
                case VK_RIGHT:
                    report(SB_LINEDOWN);
                    break;
                case VK_PRIOR:
                    report(SB_PAGEUP);
                    break;
                case VK_NEXT:
                    report(SB_PAGEDOWN);
                    break;
                case VK_HOME:
                    report(SB_TOP);
                    break;
                case VK_END:
                    report(SB_BOTTOM);
                    break;
                default:
                    // Leaves before the closing report, so that other keys send nothing at all.
                    return 0;
            }
            // Each handled key makes a complete scroll: Down sends SB_LINEDOWN and then
            // SB_ENDSCROLL.
            report(SB_ENDSCROLL);
            return 0;
        case WM_ENABLE:
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case SBM_SETPOS:
            return SetScrollPos(hwnd, SB_CTL, static_cast<int>(wParam), static_cast<BOOL>(lParam));
        case SBM_GETPOS:
            return GetScrollPos(hwnd, SB_CTL);
        case SBM_SETRANGE:
            // Passes FALSE for redrawing, so the new range is not drawn by this call.
            return SetScrollRange(hwnd, SB_CTL, static_cast<int>(wParam), static_cast<int>(lParam), FALSE);
        case SBM_GETRANGE: {
            int a = 0, b = 0;
            GetScrollRange(hwnd, SB_CTL, &a, &b);
            // Either pointer may be null when the caller wants only one end of the range.
            if (wParam) *reinterpret_cast<int*>(wParam) = a;
            if (lParam) *reinterpret_cast<int*>(lParam) = b;
            return 0;
        }
        case SBM_ENABLE_ARROWS:
            return EnableScrollBar(hwnd, SB_CTL, static_cast<UINT>(wParam));
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace win::controls
