// The button control: push buttons, check boxes, radio buttons, three-state boxes, group boxes and
// owner-drawn buttons. Only the automatic kinds change their own check state.
#include "src/controls/common.h"

namespace win::controls {
namespace {

// Runs a button window from its messages, with the state of each window in a Button that
// WM_NCCREATE makes and WM_NCDESTROY frees. Mouse and space bar input sets pushed and repaints,
// and a completed press goes to click, which updates the check state and then tells the parent.
// The kind is read from the window style on every message, so a change by BM_SETSTYLE counts from
// the next message on. paint turns state, style and colours into a style::ButtonLook, or leaves
// the drawing to the parent for BS_OWNERDRAW.
struct Button {
    UINT check = BST_UNCHECKED;
    // Drawn as pressed. It drops to false while a held mouse is outside the button, although
    // tracking stays true.
    bool pushed = false;
    // A mouse press began here and its release is still to come; the capture is held for that
    // time.
    bool tracking = false;
    bool space_down = false;
    HFONT font = 0;
};

DWORD kind_of(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & BS_TYPEMASK;
}

bool is_radio(DWORD kind) {
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

void paint(HWND hwnd, HDC hdc) {
    Button* b = data<Button>(hwnd);
    DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    DWORD kind = style & BS_TYPEMASK;
    RECT rc;
    GetClientRect(hwnd, &rc);
    QRect rect(0, 0, rc.right, rc.bottom);
    if (kind == BS_OWNERDRAW) {
        DRAWITEMSTRUCT di;
        di.CtlType = ODT_BUTTON;
        di.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        di.itemAction = ODA_DRAWENTIRE;
        // The state is a set of flags: a pressed button that has the focus and is enabled gives
        // ODS_SELECTED | ODS_FOCUS.
        di.itemState = (b->pushed ? ODS_SELECTED : 0) | (GetFocus() == hwnd ? ODS_FOCUS : 0) |
                       (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
        di.hwndItem = hwnd;
        di.hDC = hdc;
        di.rcItem = rc;
        SendMessage(GetParent(hwnd), WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
        return;
    }
    // The text and background colours are read back from hdc further down, so this call has to
    // stay ahead of those reads.
    HBRUSH brush = control_colors(hwnd, hdc, CTLCOLOR_BTN);
    style::ButtonLook look;
    look.rect = rect;
    look.text = qtext(GetWindowTextString(hwnd));
    look.enabled = IsWindowEnabled(hwnd);
    look.focused = GetFocus() == hwnd;
    look.pushed = b->pushed;
    look.check = static_cast<int>(b->check & 3);
    look.left_text = style & BS_LEFTTEXT;
    look.three_d = three_d(hwnd);
    look.text_color = qcolor(GetTextColor(hdc));
    if (kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON) {
        // A group box is not filled, because the fill would wipe out the controls that stand
        // inside its frame.
        if (kind != BS_GROUPBOX) FillRect(hdc, &rc, brush);
        look.background = qcolor(GetBkColor(hdc));
    } else {
        // The rounded corners are drawn half transparent: on what the last paint left there they would darken
        // with every repaint.
        FillRect(hdc, &rc, brush);
    }
    switch (kind) {
        case BS_DEFPUSHBUTTON:
            look.is_default = true;
            [[fallthrough]];
        case BS_PUSHBUTTON:
        case BS_USERBUTTON:
            look.kind = style::ButtonKind::Push;
            break;
        case BS_GROUPBOX:
            look.kind = style::ButtonKind::Group;
            break;
        default:
            look.kind = is_radio(kind) ? style::ButtonKind::Radio : style::ButtonKind::Check;
    }
    auto p = painter(hdc, b->font);
    if (!p) return;
    style::draw_button(*p, look);
    p.reset();
    touched(hdc, rect);
}

// UpdateWindow paints at once instead of waiting for the queue, so a press or release is visible
// before click notifies the parent.
void redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

// Two siblings share a group when the walk back from both ends at the same control. With A
// (WS_GROUP), B, C (WS_GROUP), D in order, B leads to A and D to C, so B and D are in different
// groups.
bool in_same_group(HWND a, HWND b) {
    HWND parent = GetParent(a);
    if (GetParent(b) != parent) return false;
    // Walk back from each to the first control of its group.
    auto group_start = [&](HWND c) {
        for (HWND h = c; h; h = GetWindow(h, GW_HWNDPREV))
            if (GetWindowLong(h, GWL_STYLE) & WS_GROUP) return h;
        // No WS_GROUP was found on the way back, so the first sibling stands for the start of the
        // group.
        return GetWindow(c, GW_HWNDFIRST);
    };
    return group_start(a) == group_start(b);
}

// The check state is changed before the parent hears BN_CLICKED, so a handler that asks for it
// gets the new value. The notification comes last and b is not used after it, since the handler
// may destroy the window.
void click(HWND hwnd) {
    Button* b = data<Button>(hwnd);
    DWORD kind = kind_of(hwnd);
    switch (kind) {
        case BS_AUTOCHECKBOX:
            b->check = b->check ? BST_UNCHECKED : BST_CHECKED;
            redraw(hwnd);
            break;
        case BS_AUTO3STATE:
            // Cycles unchecked 0, checked 1, indeterminate 2 and back to 0.
            b->check = (b->check + 1) % 3;
            redraw(hwnd);
            break;
        case BS_AUTORADIOBUTTON: {
            HWND parent = GetParent(hwnd);
            for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                if (c == hwnd || kind_of(c) != BS_AUTORADIOBUTTON || !in_same_group(c, hwnd)) continue;
                char name[16];
                GetClassName(c, name, sizeof name);
                // The low style bits mean something else in other window classes, so a sibling
                // counts as a radio button only if its class is a button too.
                if (detail::lower(name) != "button") continue;
                // BM_SETCHECK neither notifies the parent nor touches siblings, so clearing the
                // others cannot start another round of clicks.
                if (SendMessage(c, BM_GETCHECK, 0, 0)) SendMessage(c, BM_SETCHECK, BST_UNCHECKED, 0);
            }
            if (b->check != BST_CHECKED) {
                b->check = BST_CHECKED;
                redraw(hwnd);
            }
            break;
        }
    }
    detail::notify_parent(hwnd, BN_CLICKED);
}

}  // namespace

LRESULT button_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Button* b = data<Button>(hwnd);
    // Without a Button there is no state to work on; WM_NCCREATE is let through because it makes
    // one.
    if (!b && message != WM_NCCREATE) return DefWindowProc(hwnd, message, wParam, lParam);
    DWORD kind = kind_of(hwnd);
    switch (message) {
        case WM_NCCREATE:
            create_data<Button>(hwnd);
            if (kind == BS_GROUPBOX)
                SetWindowLong(hwnd, GWL_EXSTYLE, GetWindowLong(hwnd, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
            return DefWindowProc(hwnd, message, wParam, lParam);
        case WM_NCDESTROY:
            free_data<Button>(hwnd);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            paint(hwnd, hdc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            // Reports the background as erased, as paint does its own filling; a separate erase
            // would flicker.
            return 1;
        case WM_NCHITTEST:
            // Mouse input passes through the group box to the controls it surrounds.
            if (kind == BS_GROUPBOX) return HTTRANSPARENT;
            return DefWindowProc(hwnd, message, wParam, lParam);
        case WM_GETDLGCODE:
            // Dialogs use these codes to find the default button and to move the default mark
            // between push buttons.
            if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
            if (kind == BS_PUSHBUTTON || kind == BS_OWNERDRAW || kind == BS_USERBUTTON)
                return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
            if (is_radio(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
            if (kind == BS_GROUPBOX) return DLGC_STATIC;
            return DLGC_BUTTON;
        case WM_LBUTTONDBLCLK:
            // These kinds report the double click and do not start a press, so the release that
            // follows finds tracking false and does not click. The other kinds take it as a second
            // press: a quick double click on an automatic check box toggles it twice.
            if (is_radio(kind) || kind == BS_OWNERDRAW || kind == BS_USERBUTTON) {
                detail::notify_parent(hwnd, BN_DOUBLECLICKED);
                return 0;
            }
            [[fallthrough]];
        case WM_LBUTTONDOWN:
            if (kind == BS_GROUPBOX) return 0;
            SetFocus(hwnd);
            // The capture keeps moves and the release coming here when the pointer leaves the
            // button.
            SetCapture(hwnd);
            b->tracking = true;
            b->pushed = true;
            redraw(hwnd);
            return 0;
        case WM_MOUSEMOVE:
            if (b->tracking) {
                RECT r;
                GetClientRect(hwnd, &r);
                bool inside = PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
                // Repaints only when the pointer crosses the edge, not on every move.
                if (inside != b->pushed) {
                    b->pushed = inside;
                    redraw(hwnd);
                }
            }
            return 0;
        case WM_LBUTTONUP:
            if (b->tracking) {
                b->tracking = false;
                ReleaseCapture();
                // Saved before pushed is cleared: a release outside the button has it false
                // already and so does not click.
                bool was_pushed = b->pushed;
                b->pushed = false;
                redraw(hwnd);
                if (was_pushed) click(hwnd);
            }
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE && !(lParam & KF_REPEAT) && kind != BS_GROUPBOX) {
                // WM_KEYUP clicks only while this is set, so a space bar pressed in another window
                // and released here does nothing.
                b->space_down = true;
                b->pushed = true;
                redraw(hwnd);
            }
            return 0;
        case WM_KEYUP:
            if (wParam == VK_SPACE && b->space_down) {
                b->space_down = false;
                b->pushed = false;
                redraw(hwnd);
                click(hwnd);
            }
            return 0;
        case WM_CHAR:
            return 0;
        case WM_KILLFOCUS:
            // Losing the focus in the middle of a press abandons it without a click.
            if (b->space_down || b->tracking) {
                b->space_down = b->tracking = b->pushed = false;
                if (GetCapture() == hwnd) ReleaseCapture();
            }
            redraw(hwnd);
            return 0;
        case WM_SETFOCUS:
        case WM_ENABLE:
            redraw(hwnd);
            return 0;
        case WM_SETTEXT: {
            // The new text must be stored first, because paint reads it back from the window.
            LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
            redraw(hwnd);
            return r;
        }
        case WM_SETFONT:
            b->font = static_cast<HFONT>(wParam);
            if (lParam) redraw(hwnd);
            return 0;
        case WM_GETFONT:
            return b->font;
        case BM_GETCHECK:
            return b->check;
        case BM_SETCHECK:
            if (b->check != (wParam & 3)) {
                b->check = static_cast<UINT>(wParam & 3);
                redraw(hwnd);
            }
            return 0;
        case BM_GETSTATE:
            // The check state fills the low two bits and the flags lie above it: checked, pushed
            // and focused is 1 | 4 | 8 = 13.
            return b->check | (b->pushed ? BST_PUSHED : 0) | (GetFocus() == hwnd ? BST_FOCUS : 0);
        case BM_SETSTATE:
            // Changes the look alone; no press is started and the parent is not told.
            if (b->pushed != (wParam != 0)) {
                b->pushed = wParam != 0;
                redraw(hwnd);
            }
            return 0;
        case BM_SETSTYLE: {
            DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
            // Replaces the type bits and keeps the rest of the style.
            SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG_PTR>((style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
            if (lParam) redraw(hwnd);
            return 0;
        }
        case BM_CLICK:
            if (IsWindowEnabled(hwnd)) click(hwnd);
            return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace win::controls
