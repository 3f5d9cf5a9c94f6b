// The static control: text (left, centred, right, with or without wrapping), icons, and filled or framed
// rectangles. Its mnemonic moves the focus to the next control in a dialog.
#include "src/controls/common.h"

namespace win::controls {
namespace {

// State of one static control, made in WM_NCCREATE and freed in WM_NCDESTROY. The font and icon
// are handles set from outside or loaded; freeing this state does not itself destroy them.
struct Static {
    HFONT font = 0;
    HICON icon = 0;
};

// Draws the whole client area for every kind, since WM_ERASEBKGND erases nothing. The rectangles
// and frames return early, an icon needs only the background under it, and what remains is drawn
// as text.
void paint(HWND hwnd, HDC hdc) {
    Static* s = data<Static>(hwnd);
    DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    // The kind is a number within the masked bits, not a set of flags, so it is compared whole.
    // SS_NOPREFIX lies outside the mask and is tested on the full style.
    DWORD kind = style & SS_TYPEMASK;
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH brush = control_colors(hwnd, hdc, CTLCOLOR_STATIC);
    auto solid = [&](int colour, bool frame) {
        HBRUSH b = GetSysColorBrush(colour);
        if (frame)
            FrameRect(hdc, &rc, b);
        else
            FillRect(hdc, &rc, b);
    };
    switch (kind) {
        case SS_BLACKRECT:
            solid(COLOR_WINDOWFRAME, false);
            return;
        case SS_GRAYRECT:
            solid(COLOR_BTNSHADOW, false);
            return;
        case SS_WHITERECT:
            solid(COLOR_BTNHIGHLIGHT, false);
            return;
        case SS_BLACKFRAME:
            solid(COLOR_WINDOWFRAME, true);
            return;
        case SS_GRAYFRAME:
            solid(COLOR_BTNSHADOW, true);
            return;
        case SS_WHITEFRAME:
            solid(COLOR_BTNHIGHLIGHT, true);
            return;
        case SS_ICON:
            FillRect(hdc, &rc, brush);
            if (s->icon) DrawIcon(hdc, 0, 0, s->icon);
            return;
    }
    FillRect(hdc, &rc, brush);
    HGDIOBJ old = SelectObject(hdc, control_font(s->font));
    SetBkMode(hdc, TRANSPARENT);
    // Comes after control_colors, so that the grey of a disabled control wins over a text colour
    // chosen there.
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    // Kinds not named below are still drawn as text, with tabs expanded and no other formatting.
    UINT format = DT_EXPANDTABS;
    if (kind == SS_CENTER)
        format |= DT_CENTER | DT_WORDBREAK;
    else if (kind == SS_RIGHT)
        format |= DT_RIGHT | DT_WORDBREAK;
    else if (kind == SS_LEFT)
        format |= DT_WORDBREAK;
    else if (kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP)
        format |= DT_SINGLELINE;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    std::string text = GetWindowTextString(hwnd);
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &rc, format);
    // The font is put back before EndPaint releases the device context.
    SelectObject(hdc, old);
}

}  // namespace

LRESULT static_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Static* s = data<Static>(hwnd);
    if (!s && message != WM_NCCREATE) return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_NCCREATE: {
            Static* made = create_data<Static>(hwnd);
            auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
            // For an icon the window name names a resource. IS_INTRESOURCE has to be tested before
            // the name is read, because such a name is a number in place of a pointer.
            if (cs && (static_cast<DWORD>(cs->style) & SS_TYPEMASK) == SS_ICON && cs->lpszName &&
                (IS_INTRESOURCE(cs->lpszName) || *cs->lpszName)) {
                made->icon = LoadIcon(cs->hInstance, cs->lpszName);
                // A name that cannot be loaded gives the standard application icon instead of an
                // empty control.
                if (!made->icon) made->icon = LoadIcon(0, MAKEINTRESOURCE(IDI_APPLICATION));
                LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
                // An icon control takes the system's icon size whatever size was asked for.
                // Position and stacking order stay, and nothing is redrawn yet.
                SetWindowPos(hwnd, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
                return r;
            }
            return DefWindowProc(hwnd, message, wParam, lParam);
        }
        case WM_NCDESTROY:
            free_data<Static>(hwnd);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            paint(hwnd, hdc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_NCHITTEST:
            // Lets the mouse through to the window beneath, so a label does not take clicks.
            return HTTRANSPARENT;
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_SETTEXT: {
            // The default handling stores the text first; the repaint then reads it back from the
            // window.
            LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return r;
        }
        case WM_ENABLE:
            // Disabled text is drawn in grey, so the change needs a repaint.
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_SETFONT:
            s->font = static_cast<HFONT>(wParam);
            // The sender decides through lParam whether to repaint at once, which saves drawing
            // while a dialog is being set up.
            if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return s->font;
        case STM_SETICON: {
            HICON old = s->icon;
            s->icon = static_cast<HICON>(wParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            // The previous icon goes back to the sender and is not destroyed here.
            return old;
        }
        case STM_GETICON:
            return s->icon;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace win::controls
