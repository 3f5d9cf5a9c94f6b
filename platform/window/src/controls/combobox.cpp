// The combo box control: a selection field (a real child edit for CBS_DROPDOWN and CBS_SIMPLE) and a
// list, dropped down in a window of its own or always shown below the field for CBS_SIMPLE.
#include <algorithm>
#include <optional>

#include "src/controls/common.h"

namespace win::controls {
namespace {

// Combines a field, an optional child edit and a list box into one control, and keeps the
// selection in the list box, which the other parts read through list(). Keys from the edit and
// from the combo box itself meet in handle_key, which steps the selection or calls drop_down and
// close_up. While the list is open the combo box holds the mouse capture and maps pointer
// positions to items itself. Selection changes made in that time reach the edit and the parent
// when close_up accepts them; a cancel puts the old selection back. Window data exists from
// WM_NCCREATE to WM_NCDESTROY, the child windows from WM_CREATE.
struct Combo {
    HWND edit = 0;
    HWND list = 0;
    bool dropped = false;
    // When set, the Down key opens a closed list instead of stepping the selection.
    bool extended_ui = false;
    // Height of the field in pixels; outside CBS_SIMPLE it is also the height of the whole window.
    int field_height = 0;
    // Room for the open list below the field. The 100 holds until on_nccreate sees a creation
    // height or a later resize brings another.
    int dropped_height = 100;
    // The selection at the moment the list opened: close_up goes back to it on a cancel and
    // compares with it to decide on CBN_SELCHANGE.
    int selected_on_drop = -1;
    HFONT font = 0;
    bool focused = false;
    // A mouse press that may end on a list item is under way; on_button_up accepts an item only
    // while this is set.
    bool tracking = false;
    bool pressed = false;
};

// The procedure the edits had before combo_edit_proc took over. All combo boxes share it, taken
// from the first edit that is subclassed.
WNDPROC edit_base = nullptr;

DWORD kind_of(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & 0x3;
}

// The font height plus 10 pixels of room: a font 16 high gives a field of 26.
int natural_field_height(Combo* c) {
    const detail::Font& f = detail::font_of(control_font(c->font));
    return f.height + 10;
}

QRect field_rect(HWND hwnd, Combo* c) {
    RECT r;
    GetClientRect(hwnd, &r);
    return QRect(0, 0, r.right, c->field_height);
}

// Without a list, before WM_CREATE or after WM_DESTROY, the answer is CB_ERR (-1), which callers
// read like the list's own "no selection" or failure.
LRESULT list(Combo* c, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return c->list ? SendMessage(c->list, message, wParam, lParam) : CB_ERR;
}

std::string item_text(Combo* c, int index) {
    LRESULT length = list(c, LB_GETTEXTLEN, static_cast<WPARAM>(index));
    if (length < 0) return {};
    // The length leaves out the terminator that LB_GETTEXT also writes, so one more byte is
    // reserved here and cut off again afterwards.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    list(c, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Copies the list's selection into the edit, or empties the edit when nothing is selected. It
// sends no selection notification itself; callers that need one add it.
void sync_edit(HWND hwnd, Combo* c) {
    int sel = static_cast<int>(list(c, LB_GETCURSEL));
    if (c->edit) {
        std::string text = sel >= 0 ? item_text(c, sel) : std::string();
        SetWindowText(c->edit, text.c_str());
        // The packed range 0 to 0xFFFF selects the whole text, so that typing replaces it.
        if (GetFocus() == c->edit) SendMessage(c->edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

void notify(HWND hwnd, WORD code) {
    detail::notify_parent(hwnd, code);
}

// Places the child windows inside the combo box. The dropped list is a window of its own and gets
// its place in drop_down instead.
void layout(HWND hwnd, Combo* c) {
    RECT r;
    GetClientRect(hwnd, &r);
    QRect field = field_rect(hwnd, c);
    if (c->edit) {
        QRect e = kind_of(hwnd) == CBS_SIMPLE ? field.adjusted(2, 2, -2, -2) : style::combo_edit_rect(field);
        MoveWindow(c->edit, e.x(), e.y(), e.width(), e.height(), TRUE);
    }
    if (kind_of(hwnd) == CBS_SIMPLE && c->list)
        MoveWindow(c->list, 0, c->field_height, r.right, std::max<LONG>(0, r.bottom - c->field_height), TRUE);
}

void close_up(HWND hwnd, Combo* c, bool accept) {
    if (!c->dropped) return;
    // Cleared before any window call or notification, so that a nested close_up, for instance from
    // a focus change in the parent's handler, returns at once.
    c->dropped = false;
    c->pressed = false;
    if (GetCapture() == hwnd) ReleaseCapture();
    ShowWindow(c->list, SW_HIDE);
    int sel = static_cast<int>(list(c, LB_GETCURSEL));
    // A cancel undoes what hovering or the arrow keys selected while the list was open.
    if (!accept && sel != c->selected_on_drop) {
        list(c, LB_SETCURSEL, static_cast<WPARAM>(c->selected_on_drop));
        sel = c->selected_on_drop;
    }
    notify(hwnd, CBN_CLOSEUP);
    if (accept) {
        // The edit is updated before CBN_SELCHANGE, so a handler that reads the text sees the new
        // item.
        sync_edit(hwnd, c);
        if (sel != c->selected_on_drop) notify(hwnd, CBN_SELCHANGE);
        notify(hwnd, CBN_SELENDOK);
    } else {
        notify(hwnd, CBN_SELENDCANCEL);
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

void drop_down(HWND hwnd, Combo* c) {
    if (c->dropped || kind_of(hwnd) == CBS_SIMPLE || !c->list) return;
    // One list open at a time: whatever tracks the mouse now, another combo box's list too, lets go first.
    if (HWND other = GetCapture(); other && other != hwnd) SendMessage(other, WM_CANCELMODE, 0, 0);
    // Sent before the items are counted, so a parent that fills the list in its handler gets a
    // list of the right height.
    notify(hwnd, CBN_DROPDOWN);
    RECT wr;
    GetWindowRect(hwnd, &wr);
    int count = static_cast<int>(list(c, LB_GETCOUNT));
    int item_height = static_cast<int>(list(c, LB_GETITEMHEIGHT));
    // The dropped height counts the border between field and list once, as the combo box's total height does;
    // the list has a border of its own on both sides.
    int height = std::clamp(count * item_height + 2, item_height + 2, std::max(c->dropped_height + 1, item_height + 2));
    if (c->edit) {
        // The list opens on the item that the typed text begins.
        std::string text = GetWindowTextString(c->edit);
        int found = text.empty() ? -1
                                 : static_cast<int>(list(c, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                                         reinterpret_cast<LPARAM>(text.c_str())));
        list(c, LB_SETCURSEL, static_cast<WPARAM>(found));
    }
    // Read after the search above, so the item found for the typed text counts as the starting
    // point and not as a change.
    c->selected_on_drop = static_cast<int>(list(c, LB_GETCURSEL));
    // The position is in screen coordinates, directly under the combo box. SWP_NOACTIVATE leaves
    // the activation where it is, so typing goes on in the field.
    SetWindowPos(c->list, HWND_TOP, wr.left, wr.bottom, wr.right - wr.left, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    UpdateWindow(c->list);
    c->dropped = true;
    c->pressed = true;
    // From here on mouse messages arrive at the combo box even over the list, which on_mousemove
    // and the button handlers rely on.
    SetCapture(hwnd);
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Moves the selection as the arrow keys do while the list is closed.
void step_selection(HWND hwnd, Combo* c, int delta, bool absolute) {
    int count = static_cast<int>(list(c, LB_GETCOUNT));
    // Covers an empty list and the -1 of a missing one; the clamps below need count - 1 to be at
    // least 0.
    if (count <= 0) return;
    int sel = static_cast<int>(list(c, LB_GETCURSEL));
    // Steps stop at the ends and do not wrap: from item 7 of 10, a step of 8 gives 9. With nothing
    // selected, a step in either direction lands on item 0.
    int next = absolute ? delta : std::clamp(sel < 0 ? 0 : sel + delta, 0, count - 1);
    next = std::clamp(next, 0, count - 1);
    if (next == sel) return;
    list(c, LB_SETCURSEL, static_cast<WPARAM>(next));
    // While the list is open, the edit and the parent wait for close_up.
    if (!c->dropped) {
        sync_edit(hwnd, c);
        notify(hwnd, CBN_SELCHANGE);
    }
}

// Returns true when the key is used up; on false the edit, or on_keydown, goes on with it. Both
// the edit's procedure and the combo box's own call it.
bool handle_key(HWND hwnd, Combo* c, WPARAM key) {
    bool alt = GetKeyState(VK_MENU) < 0;
    if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP))) {
        if (c->dropped)
            close_up(hwnd, c, true);
        else
            drop_down(hwnd, c);
        return true;
    }
    if (c->dropped) {
        switch (key) {
            case VK_RETURN:
                close_up(hwnd, c, true);
                return true;
            case VK_ESCAPE:
                close_up(hwnd, c, false);
                return true;
            case VK_UP:
                step_selection(hwnd, c, -1, false);
                return true;
            case VK_DOWN:
                step_selection(hwnd, c, 1, false);
                return true;
            case VK_PRIOR:
                // A page is a fixed 8 items, whatever the height of the list.
                step_selection(hwnd, c, -8, false);
                return true;
            case VK_NEXT:
                step_selection(hwnd, c, 8, false);
                return true;
            case VK_HOME:
                step_selection(hwnd, c, 0, true);
                return true;
            case VK_END:
                // An empty list makes this -1, which does no harm because step_selection returns
                // on a count of 0 before using it.
                step_selection(hwnd, c, static_cast<int>(list(c, LB_GETCOUNT)) - 1, true);
                return true;
        }
        return false;
    }
    // Stands ahead of the plain Down case below, which would step the selection instead.
    if (c->extended_ui && key == VK_DOWN && kind_of(hwnd) != CBS_SIMPLE) {
        drop_down(hwnd, c);
        return true;
    }
    switch (key) {
        case VK_UP:
        case VK_LEFT:
            // With an edit, Left, Right, Home and End move its caret, so they are left to it while
            // the list is closed.
            if (key == VK_LEFT && c->edit) return false;
            step_selection(hwnd, c, -1, false);
            return true;
        case VK_DOWN:
        case VK_RIGHT:
            if (key == VK_RIGHT && c->edit) return false;
            step_selection(hwnd, c, 1, false);
            return true;
        case VK_PRIOR:
            step_selection(hwnd, c, -8, false);
            return true;
        case VK_NEXT:
            step_selection(hwnd, c, 8, false);
            return true;
        case VK_HOME:
            if (c->edit) return false;
            step_selection(hwnd, c, 0, true);
            return true;
        case VK_END:
            if (c->edit) return false;
            step_selection(hwnd, c, static_cast<int>(list(c, LB_GETCOUNT)) - 1, true);
            return true;
    }
    return false;
}

// Sees the edit's messages first, so that keys typed there can steer the list. What it does not
// use up goes to edit_base.
LRESULT combo_edit_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND combo = GetParent(hwnd);
    Combo* c = data<Combo>(combo);
    if (c) {
        if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
            if (handle_key(combo, c, wParam)) return 0;
        }
        if (message == WM_CHAR && c->dropped && (wParam == '\r' || wParam == 27)) return 0;
        if (message == WM_GETDLGCODE) {
            LRESULT code = CallWindowProc(edit_base, hwnd, message, wParam, lParam);
            // While the list is open the edit claims all keys; otherwise a dialog would take Enter
            // and Escape for its own buttons before handle_key saw them.
            return c->dropped ? code | DLGC_WANTALLKEYS : code;
        }
        // Leaving the edit accepts the current selection. The message still goes on to edit_base,
        // which handles the focus loss for the edit itself.
        if (message == WM_KILLFOCUS && c->dropped) close_up(combo, c, true);
    }
    return CallWindowProc(edit_base, hwnd, message, wParam, lParam);
}

void paint(HWND hwnd, HDC hdc) {
    Combo* c = data<Combo>(hwnd);
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH brush = control_colors(hwnd, hdc, CTLCOLOR_EDIT);
    // Saved now, because the second control_colors call below works on the same hdc and can change
    // both colours.
    QColor text = qcolor(GetTextColor(hdc)), background = qcolor(GetBkColor(hdc));
    RECT field{0, 0, rc.right, c->field_height};
    if (kind_of(hwnd) == CBS_SIMPLE) {
        FillRect(hdc, &field, brush);
        auto p = painter(hdc, c->font);
        style::draw_field_frame(*p, QRect(0, 0, rc.right, c->field_height), three_d(hwnd), false,
                                IsWindowEnabled(hwnd));
        return;
    }
    HBRUSH parent_brush = control_colors(hwnd, hdc, CTLCOLOR_STATIC);
    FillRect(hdc, &rc, parent_brush);
    std::string shown;
    // With an edit, the text is the edit's to draw, and shown stays empty.
    if (!c->edit) {
        int sel = static_cast<int>(list(c, LB_GETCURSEL));
        if (sel >= 0) shown = item_text(c, sel);
    }
    auto p = painter(hdc, c->font);
    if (!p) return;
    // The focus mark is for a closed combo box without an edit; elsewhere the caret or the open
    // list shows where the keyboard goes.
    style::draw_combo(*p, field_rect(hwnd, c), c->edit != 0, c->focused && !c->edit && !c->dropped,
                      IsWindowEnabled(hwnd), c->pressed, qtext(shown), text, background, three_d(hwnd));
    p.reset();
    touched(hdc, QRect(0, 0, rc.right, rc.bottom));
}

// Returns whether the point lies on the list window at all, with *index at -1 when it is there but
// below the last item. Callers must check both.
bool on_list(Combo* c, POINT screen, int* index) {
    RECT r;
    GetWindowRect(c->list, &r);
    if (!PtInRect(&r, screen)) return false;
    POINT client = screen;
    ScreenToClient(c->list, &client);
    // At least 1, since the next line divides by it.
    int item_height = std::max<int>(1, static_cast<int>(list(c, LB_GETITEMHEIGHT)));
    // With top item 3, items 16 high and the pointer 40 pixels down, this is 3 + 40 / 16 = 5.
    int i = static_cast<int>(list(c, LB_GETTOPINDEX)) + client.y / item_height;
    *index = i < static_cast<int>(list(c, LB_GETCOUNT)) ? i : -1;
    return true;
}

// Resizes a closed-style combo box to its field: the rest of a height it is given is the dropped list's.
void fit_to_field(HWND hwnd, Combo* c, UINT flags) {
    if (kind_of(hwnd) == CBS_SIMPLE) return;
    RECT r = detail::window_or_throw(hwnd).rect;
    // The height asked for equals field_height, so on_windowposchanging lets it pass and
    // dropped_height is kept.
    SetWindowPos(hwnd, 0, 0, 0, r.right - r.left, c->field_height, SWP_NOMOVE | SWP_NOZORDER | flags);
}

// The messages that the list answers for the combo box as they stand.
struct ListMessage {
    UINT combo;
    UINT list;
};
// A message belongs here only if its parameters and result fit the list unchanged. CB_SETCURSEL,
// CB_SELECTSTRING and CB_RESETCONTENT have functions of their own, because the edit or the field
// must follow.
constexpr ListMessage list_messages[] = {
    {CB_ADDSTRING, LB_ADDSTRING},     {CB_INSERTSTRING, LB_INSERTSTRING}, {CB_DELETESTRING, LB_DELETESTRING},
    {CB_GETCOUNT, LB_GETCOUNT},       {CB_GETCURSEL, LB_GETCURSEL},       {CB_GETLBTEXT, LB_GETTEXT},
    {CB_GETLBTEXTLEN, LB_GETTEXTLEN}, {CB_FINDSTRING, LB_FINDSTRING},     {CB_FINDSTRINGEXACT, LB_FINDSTRINGEXACT},
    {CB_GETITEMDATA, LB_GETITEMDATA}, {CB_SETITEMDATA, LB_SETITEMDATA},
};

std::optional<UINT> list_message_for(UINT message) {
    for (const ListMessage& m : list_messages)
        if (m.combo == message) return m.list;
    return std::nullopt;
}

// What the combo box does with each message it answers, one function to a message.

LRESULT on_nccreate(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    Combo* made = create_data<Combo>(hwnd);
    // The scroll bars belong to the list.
    SetWindowLong(hwnd, GWL_STYLE, GetWindowLong(hwnd, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_VSCROLL | WS_HSCROLL));
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    // No font is set yet, so this is the height for the font that control_font gives for 0;
    // on_setfont works it out again.
    made->field_height = natural_field_height(made);
    // The creation height covers field and open list: 126 with a field of 26 leaves 100 for the
    // list. A height below the field's gives 0.
    if (cs) made->dropped_height = std::max(0, cs->cy - made->field_height);
    return DefWindowProc(hwnd, WM_NCCREATE, wParam, lParam);
}

LRESULT on_create(HWND hwnd, Combo* c) {
    DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    DWORD kind = style & 0x3;
    HINSTANCE instance = static_cast<HINSTANCE>(GetWindowLong(hwnd, GWL_HINSTANCE));
    // The list gets its counterparts of the combo box's sort and owner-draw styles. LBS_NOTIFY is
    // needed for the selection and double click notifications that on_command handles.
    DWORD list_style = WS_VSCROLL | LBS_NOTIFY | (style & CBS_SORT ? LBS_SORT : 0) |
                       (style & CBS_OWNERDRAWFIXED ? LBS_OWNERDRAWFIXED : 0) |
                       (style & CBS_HASSTRINGS ? LBS_HASSTRINGS : 0);
    if (kind == CBS_SIMPLE) {
        c->list = CreateWindowEx(0, "ComboLBox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | list_style, 0, 0, 0, 0, hwnd,
                                 static_cast<HMENU>(1000), instance, nullptr);
    } else {
        // A popup is not clipped to the combo box, so it can open below it. It starts hidden, and
        // drop_down gives it its real place and size.
        c->list = CreateWindowEx(WS_EX_TOPMOST, "ComboLBox", "", WS_POPUP | WS_BORDER | list_style, 0, 0, 10, 10, hwnd,
                                 0, instance, reinterpret_cast<void*>(static_cast<std::uintptr_t>(hwnd)));
    }
    if (kind == CBS_SIMPLE || kind == CBS_DROPDOWN) {
        DWORD edit_style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | (style & CBS_OEMCONVERT ? ES_OEMCONVERT : 0);
        c->edit = CreateWindowEx(0, "Edit", "", edit_style, 0, 0, 0, 0, hwnd, static_cast<HMENU>(COMBO_EDIT_ID),
                                 instance, nullptr);
        WNDPROC previous =
            reinterpret_cast<WNDPROC>(SetWindowLong(c->edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(combo_edit_proc)));
        // Kept from the first edit only; later ones come from the same class.
        if (!edit_base) edit_base = previous;
    }
    // The window still has its full creation height, so it is cut to the field before the children
    // are laid out.
    fit_to_field(hwnd, c, SWP_NOREDRAW);
    layout(hwnd, c);
    return 0;
}

LRESULT on_windowposchanging(HWND hwnd, Combo* c, LPARAM lParam) {
    auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
    // With SWP_NOSIZE the height in the structure means nothing. Otherwise a request for 126 with
    // a field of 26 is stored as a dropped height of 100, and the window itself gets 26.
    if (pos && !(pos->flags & SWP_NOSIZE) && kind_of(hwnd) != CBS_SIMPLE && pos->cy != c->field_height) {
        c->dropped_height = std::max(0, pos->cy - c->field_height);
        pos->cy = c->field_height;
    }
    return 0;
}

LRESULT on_size(HWND hwnd, Combo* c) {
    layout(hwnd, c);
    return 0;
}

LRESULT on_destroy(HWND hwnd, Combo* c) {
    // A CBS_SIMPLE list is a child and goes with its parent window; the popup is destroyed here.
    if (c->list && kind_of(hwnd) != CBS_SIMPLE) DestroyWindow(c->list);
    // From now on list() answers CB_ERR instead of sending to a window that is gone.
    c->list = 0;
    return 0;
}

LRESULT on_ncdestroy(HWND hwnd) {
    free_data<Combo>(hwnd);
    return 0;
}

LRESULT on_paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    paint(hwnd, hdc);
    EndPaint(hwnd, &ps);
    return 0;
}

LRESULT on_setfont(HWND hwnd, Combo* c, WPARAM wParam, LPARAM lParam) {
    c->font = static_cast<HFONT>(wParam);
    // Must come before fit_to_field and layout, which both use it. It also replaces a height set
    // earlier through CB_SETITEMHEIGHT.
    c->field_height = natural_field_height(c);
    if (c->edit) SendMessage(c->edit, WM_SETFONT, wParam, lParam);
    if (c->list) SendMessage(c->list, WM_SETFONT, wParam, lParam);
    fit_to_field(hwnd, c, 0);
    // Called directly, because fit_to_field does nothing for CBS_SIMPLE, whose edit and list must
    // still move to the new field height.
    layout(hwnd, c);
    return 0;
}

LRESULT on_setfocus(HWND hwnd, Combo* c) {
    if (c->edit) {
        // CBN_SETFOCUS is not sent on this path; it follows from the edit's EN_SETFOCUS in
        // on_command.
        SetFocus(c->edit);
        SendMessage(c->edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
        return 0;
    }
    c->focused = true;
    InvalidateRect(hwnd, nullptr, FALSE);
    notify(hwnd, CBN_SETFOCUS);
    return 0;
}

LRESULT on_killfocus(HWND hwnd, Combo* c) {
    c->focused = false;
    // Losing the focus accepts the selection, and its closing notifications go out before
    // CBN_KILLFOCUS.
    if (c->dropped) close_up(hwnd, c, true);
    InvalidateRect(hwnd, nullptr, FALSE);
    notify(hwnd, CBN_KILLFOCUS);
    return 0;
}

LRESULT on_enable(HWND hwnd, Combo* c, WPARAM wParam) {
    if (c->edit) EnableWindow(c->edit, static_cast<BOOL>(wParam));
    InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

// Notifications of the edit and the list, passed on to the parent as the combo box's own.
LRESULT on_command(HWND hwnd, Combo* c, LPARAM lParam) {
    // The sender's handle is in the low word and the code in the high word: 0x02000015 is code
    // 0x0200, EN_KILLFOCUS, from window 0x15.
    HWND from = static_cast<HWND>(LOWORD(static_cast<std::uintptr_t>(lParam)));
    WORD code = HIWORD(static_cast<std::uintptr_t>(lParam));
    if (from == c->edit) {
        switch (code) {
            case EN_CHANGE:
                notify(hwnd, CBN_EDITCHANGE);
                break;
            case EN_UPDATE:
                notify(hwnd, CBN_EDITUPDATE);
                break;
            case EN_SETFOCUS:
                c->focused = true;
                notify(hwnd, CBN_SETFOCUS);
                break;
            case EN_KILLFOCUS:
                c->focused = false;
                notify(hwnd, CBN_KILLFOCUS);
                break;
        }
        return 0;
    }
    if (from == c->list) {
        // For an open dropped list the change is held back, since close_up reports it once at the
        // end.
        if (code == LBN_SELCHANGE && (kind_of(hwnd) == CBS_SIMPLE || !c->dropped)) {
            sync_edit(hwnd, c);
            notify(hwnd, CBN_SELCHANGE);
        }
        if (code == LBN_DBLCLK) notify(hwnd, CBN_DBLCLK);
    }
    return 0;
}

LRESULT on_keydown(HWND hwnd, Combo* c, UINT message, WPARAM wParam, LPARAM lParam) {
    if (handle_key(hwnd, c, wParam)) return 0;
    // An unused system key has to reach DefWindowProc, or Alt combinations for the menu would stop
    // working.
    return message == WM_SYSKEYDOWN ? DefWindowProc(hwnd, message, wParam, lParam) : 0;
}

LRESULT on_char(HWND hwnd, Combo* c, WPARAM wParam) {
    // With an edit, typing belongs there; codes below 32 are control characters and no search
    // text.
    if (c->edit || wParam < 32) return 0;
    std::string prefix = detail::utf8_of(static_cast<char32_t>(wParam));
    int sel = static_cast<int>(list(c, LB_GETCURSEL));
    // The search starts after the current item and wraps round, so repeating a letter goes through
    // its matches: with Apple, Avocado and Banana and Apple selected, "a" gives Avocado and then
    // Apple again.
    int found =
        static_cast<int>(list(c, LB_FINDSTRING, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(prefix.c_str())));
    if (found >= 0 && found != sel) step_selection(hwnd, c, found, true);
    return 0;
}

LRESULT on_mousewheel(HWND hwnd, Combo* c, WPARAM wParam, LPARAM lParam) {
    if (c->dropped) {
        SendMessage(c->list, WM_MOUSEWHEEL, wParam, lParam);
        return 0;
    }
    // The high word is signed: 0xFF88 is -120 and moves one item down. The size of the turn does
    // not matter, as one message is one step.
    int delta = static_cast<std::int16_t>(HIWORD(wParam));
    step_selection(hwnd, c, delta > 0 ? -1 : 1, false);
    return 0;
}

LRESULT on_button_down(HWND hwnd, Combo* c, LPARAM lParam) {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (c->dropped) {
        POINT screen = p;
        ClientToScreen(hwnd, &screen);
        int index = -1;
        // A press on the list selects the item but leaves the list open; the release in
        // on_button_up accepts it.
        if (on_list(c, screen, &index)) {
            if (index >= 0) list(c, LB_SETCURSEL, static_cast<WPARAM>(index));
            c->tracking = true;
            return 0;
        }
        RECT r;
        GetClientRect(hwnd, &r);
        // A press on the field closes the list and accepts, one outside both field and list
        // cancels.
        close_up(hwnd, c, PtInRect(&r, p));
        return 0;
    }
    if (kind_of(hwnd) == CBS_SIMPLE) return 0;
    // The open list takes the keyboard: in the edit where there is one, so that typing goes on there.
    SetFocus(c->edit ? c->edit : hwnd);
    drop_down(hwnd, c);
    // Allows one gesture: press on the field, drag to an item and release. A release elsewhere
    // clears the flag and leaves the list open for a second click.
    c->tracking = true;
    return 0;
}

LRESULT on_mousemove(HWND hwnd, Combo* c, LPARAM lParam) {
    if (!c->dropped) return 0;
    POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(hwnd, &screen);
    int index = -1;
    // The selection follows the pointer with no button held. It is set only when the item changes,
    // which saves needless repaints.
    if (on_list(c, screen, &index) && index >= 0 && index != static_cast<int>(list(c, LB_GETCURSEL)))
        list(c, LB_SETCURSEL, static_cast<WPARAM>(index));
    return 0;
}

LRESULT on_button_up(HWND hwnd, Combo* c, LPARAM lParam) {
    if (c->dropped && c->tracking) {
        c->tracking = false;
        POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &screen);
        int index = -1;
        if (on_list(c, screen, &index) && index >= 0) {
            list(c, LB_SETCURSEL, static_cast<WPARAM>(index));
            close_up(hwnd, c, true);
        }
    }
    c->tracking = false;
    return 0;
}

// Also how another combo box closes this one: its drop_down sends WM_CANCELMODE to whoever holds
// the capture.
LRESULT on_cancelmode(HWND hwnd, Combo* c) {
    close_up(hwnd, c, false);
    return 0;
}

// Without an edit, the text of the combo box is the selected item's.
LRESULT on_settext(HWND hwnd, Combo* c, WPARAM wParam, LPARAM lParam) {
    if (c->edit) return SendMessage(c->edit, WM_SETTEXT, wParam, lParam);
    // Only a full match counts, searched from the first item. Without one the selection stays as
    // it is, and the parent is not notified in either case.
    int found = static_cast<int>(list(c, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam));
    if (found < 0) return CB_ERR;
    list(c, LB_SETCURSEL, static_cast<WPARAM>(found));
    InvalidateRect(hwnd, nullptr, FALSE);
    return TRUE;
}

LRESULT on_gettext(Combo* c, WPARAM wParam, LPARAM lParam) {
    if (c->edit) return SendMessage(c->edit, WM_GETTEXT, wParam, lParam);
    int sel = static_cast<int>(list(c, LB_GETCURSEL));
    std::string text = sel >= 0 ? item_text(c, sel) : std::string();
    if (!lParam || wParam == 0) return 0;
    // wParam counts the terminator: "Banana" with room for 4 is copied as "Ban" and returns 3. The
    // test for 0 above keeps the subtraction from wrapping round.
    std::size_t n = std::min<std::size_t>(wParam - 1, text.size());
    std::memcpy(reinterpret_cast<char*>(lParam), text.data(), n);
    reinterpret_cast<char*>(lParam)[n] = 0;
    return static_cast<LRESULT>(n);
}

LRESULT on_gettextlength(Combo* c) {
    if (c->edit) return SendMessage(c->edit, WM_GETTEXTLENGTH, 0, 0);
    int sel = static_cast<int>(list(c, LB_GETCURSEL));
    return sel >= 0 ? list(c, LB_GETTEXTLEN, static_cast<WPARAM>(sel)) : 0;
}

LRESULT on_clipboard_command(Combo* c, UINT message, WPARAM wParam, LPARAM lParam) {
    return c->edit ? SendMessage(c->edit, message, wParam, lParam) : 0;
}

LRESULT on_resetcontent(HWND hwnd, Combo* c) {
    list(c, LB_RESETCONTENT);
    if (c->edit) SetWindowText(c->edit, "");
    InvalidateRect(hwnd, nullptr, FALSE);
    return CB_OKAY;
}

LRESULT on_setcursel(HWND hwnd, Combo* c, WPARAM wParam) {
    LRESULT r = list(c, LB_SETCURSEL, wParam);
    // Done whatever the result, because an index of -1 clears the selection and still returns an
    // error; the edit must be emptied then too. No CBN_SELCHANGE is sent for a change made by
    // message.
    sync_edit(hwnd, c);
    return r;
}

LRESULT on_selectstring(HWND hwnd, Combo* c, WPARAM wParam, LPARAM lParam) {
    LRESULT r = list(c, LB_SELECTSTRING, wParam, lParam);
    // A failed search leaves the edit's text alone.
    if (r >= 0) sync_edit(hwnd, c);
    return r;
}

LRESULT on_showdropdown(HWND hwnd, Combo* c, WPARAM wParam) {
    if (wParam)
        drop_down(hwnd, c);
    else
        close_up(hwnd, c, true);
    return TRUE;
}

LRESULT on_setextendedui(Combo* c, WPARAM wParam) {
    c->extended_ui = wParam != 0;
    return CB_OKAY;
}

LRESULT on_getdroppedcontrolrect(HWND hwnd, Combo* c, LPARAM lParam) {
    if (!lParam) return CB_OKAY;
    RECT r;
    GetWindowRect(hwnd, &r);
    // The room the open list may take, not its present height, which drop_down shrinks for few
    // items: field 26 and dropped height 100 give a rectangle 127 high.
    r.bottom = r.top + c->field_height + c->dropped_height + 1;
    *reinterpret_cast<RECT*>(lParam) = r;
    return CB_OKAY;
}

// An index of -1 means the field, any other the list's items.
LRESULT on_setitemheight(HWND hwnd, Combo* c, WPARAM wParam, LPARAM lParam) {
    // The low word is read as signed, so 0xFFFF is -1 too. For the list the index is dropped and 0
    // is sent.
    if (static_cast<std::int16_t>(wParam) != -1) return list(c, LB_SETITEMHEIGHT, 0, lParam);
    // Limits the field to 8 to 255 pixels; 300 becomes 255.
    c->field_height = std::clamp(static_cast<int>(LOWORD(static_cast<std::uintptr_t>(lParam))), 8, 255);
    fit_to_field(hwnd, c, 0);
    layout(hwnd, c);
    return CB_OKAY;
}

LRESULT on_getitemheight(Combo* c, WPARAM wParam) {
    if (static_cast<std::int16_t>(wParam) == -1) return c->field_height;
    return list(c, LB_GETITEMHEIGHT);
}

LRESULT on_limittext(Combo* c, WPARAM wParam) {
    return c->edit ? SendMessage(c->edit, EM_LIMITTEXT, wParam, 0) : CB_ERR;
}

LRESULT on_seteditsel(Combo* c, LPARAM lParam) {
    // The start and end of the selection travel packed in lParam. The comma drops the edit's own
    // result and answers TRUE.
    return c->edit ? (SendMessage(c->edit, EM_SETSEL, 0, lParam), TRUE) : CB_ERR;
}

LRESULT on_geteditsel(Combo* c, WPARAM wParam, LPARAM lParam) {
    return c->edit ? SendMessage(c->edit, EM_GETSEL, wParam, lParam) : CB_ERR;
}

}  // namespace

// WM_NCCREATE is handled first because it makes the data that the rest needs. Messages in
// list_messages go to the list before the switch, so a case added below for one of them would not
// be reached.
LRESULT combobox_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) return on_nccreate(hwnd, wParam, lParam);
    Combo* c = data<Combo>(hwnd);
    if (!c) return DefWindowProc(hwnd, message, wParam, lParam);
    if (std::optional<UINT> to_list = list_message_for(message)) return list(c, *to_list, wParam, lParam);
    switch (message) {
        case WM_CREATE:
            return on_create(hwnd, c);
        case WM_WINDOWPOSCHANGING:
            return on_windowposchanging(hwnd, c, lParam);
        case WM_SIZE:
            return on_size(hwnd, c);
        case WM_DESTROY:
            return on_destroy(hwnd, c);
        case WM_NCDESTROY:
            return on_ncdestroy(hwnd);
        case WM_PAINT:
            return on_paint(hwnd);
        case WM_ERASEBKGND:
            return 1;
        case WM_SETFONT:
            return on_setfont(hwnd, c, wParam, lParam);
        case WM_GETFONT:
            return c->font;
        case WM_GETDLGCODE:
            // All keys are claimed while the list is open, so that Enter and Escape close it
            // instead of the dialog around it.
            return DLGC_WANTARROWS | DLGC_WANTCHARS | (c->dropped ? DLGC_WANTALLKEYS : 0);
        case WM_SETFOCUS:
            return on_setfocus(hwnd, c);
        case WM_KILLFOCUS:
            return on_killfocus(hwnd, c);
        case WM_ENABLE:
            return on_enable(hwnd, c, wParam);
        case WM_COMMAND:
            return on_command(hwnd, c, lParam);
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            return on_keydown(hwnd, c, message, wParam, lParam);
        case WM_CHAR:
            return on_char(hwnd, c, wParam);
        case WM_MOUSEWHEEL:
            return on_mousewheel(hwnd, c, wParam, lParam);
        case WM_LBUTTONDOWN:
        // The second press of a double click counts as an ordinary one, so a quick double click on
        // the field opens the list and closes it again.
        case WM_LBUTTONDBLCLK:
            return on_button_down(hwnd, c, lParam);
        case WM_MOUSEMOVE:
            return on_mousemove(hwnd, c, lParam);
        case WM_LBUTTONUP:
            return on_button_up(hwnd, c, lParam);
        case WM_CANCELMODE:
            return on_cancelmode(hwnd, c);
        case WM_SETTEXT:
            return on_settext(hwnd, c, wParam, lParam);
        case WM_GETTEXT:
            return on_gettext(c, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return on_gettextlength(c);
        case WM_CUT:
        case WM_COPY:
        case WM_PASTE:
        case WM_CLEAR:
        case WM_UNDO:
            return on_clipboard_command(c, message, wParam, lParam);
        case CB_RESETCONTENT:
            return on_resetcontent(hwnd, c);
        case CB_SETCURSEL:
            return on_setcursel(hwnd, c, wParam);
        case CB_SELECTSTRING:
            return on_selectstring(hwnd, c, wParam, lParam);
        case CB_SHOWDROPDOWN:
            return on_showdropdown(hwnd, c, wParam);
        case CB_GETDROPPEDSTATE:
            return c->dropped;
        case CB_SETEXTENDEDUI:
            return on_setextendedui(c, wParam);
        case CB_GETEXTENDEDUI:
            return c->extended_ui;
        case CB_GETDROPPEDCONTROLRECT:
            return on_getdroppedcontrolrect(hwnd, c, lParam);
        case CB_SETITEMHEIGHT:
            return on_setitemheight(hwnd, c, wParam, lParam);
        case CB_GETITEMHEIGHT:
            return on_getitemheight(c, wParam);
        case CB_LIMITTEXT:
            return on_limittext(c, wParam);
        case CB_SETEDITSEL:
            return on_seteditsel(c, lParam);
        case CB_GETEDITSEL:
            return on_geteditsel(c, wParam, lParam);
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace win::controls
