// The list box control: single, multiple and extended selection, sorting, owner-drawn items, keyboard
// search by first letter, the wheel and the scroll bar. Also the list that a combo box drops down.
#include <algorithm>

#include "src/controls/common.h"

namespace win::controls {
namespace {

// Runs the list box window: it keeps the rows, the caret and the scroll position of each window in
// a ListBox and answers messages from that state. listbox_proc fetches the state and hands most
// messages to one handler apiece; the state is created at WM_NCCREATE and freed at WM_NCDESTROY.
// Handlers change items, caret, anchor or top first and then call refresh, which settles the
// scroll bars and invalidates the window, so that the drawing itself waits for WM_PAINT. Keys and
// mouse presses that select go through move_to, which also notifies the owner, while the LB_
// messages change the state without a notification.
struct Item {
    std::string text;
    // Either what LB_SETITEMDATA stored or, in an owner-drawn list without strings, the value
    // given at insertion.
    std::uintptr_t data = 0;
    bool selected = false;
};

struct ListBox {
    std::vector<Item> items;
    int caret = -1;  // the focus item
    // The fixed end of a range in an extended selection. move_to leaves it in place while a range
    // grows and resets it on a plain or toggling move; -1 means there is none.
    int anchor = -1;
    // Index of the first row drawn. The scroll handlers may push it past either end and leave it
    // to update_scroll to clamp.
    int top = 0;
    // 0 means not measured yet; item_height() fills it in on first use.
    int item_height = 0;
    HFONT font = 0;
    // True from a button press until its release, while the list holds the mouse capture.
    bool tracking = false;
    bool redraw = true;
    HWND combo = 0;  // the combo box this list belongs to
    // The bars the list was made with: each shows only while the items do not fit.
    bool vertical_bar = false, horizontal_bar = false;
    int extent = 0;  // the width the items take, for scrolling sideways
    int left = 0;    // how far the items are scrolled to the left
};

DWORD style_of(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}
bool multiple(HWND hwnd) {
    return style_of(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
}
bool owner_drawn(HWND hwnd) {
    return style_of(hwnd) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE);
}
// A list that is not owner-drawn holds strings whether or not LBS_HASSTRINGS is set.
bool has_strings(HWND hwnd) {
    return !owner_drawn(hwnd) || (style_of(hwnd) & LBS_HASSTRINGS);
}

// Measures once and keeps the result until WM_SETFONT clears it. A font 16 pixels high gives rows
// of 18; an owner-drawn list offers that 18 to its parent, which may replace it. One height serves
// all rows, with LBS_OWNERDRAWVARIABLE too.
int item_height(HWND hwnd, ListBox* l) {
    if (l->item_height > 0) return l->item_height;
    HDC hdc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(hdc, control_font(l->font));
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    // The old font has to be back in the device context before it is released.
    SelectObject(hdc, old);
    ReleaseDC(hwnd, hdc);
    l->item_height = tm.tmHeight + 2;
    if (owner_drawn(hwnd)) {
        MEASUREITEMSTRUCT mi{ODT_LISTBOX, static_cast<UINT>(GetDlgCtrlID(hwnd)), 0,
                             0,           static_cast<UINT>(l->item_height),     0};
        // SendMessage returns only after the parent has handled the message, so the answer can be
        // read straight from the local structure.
        SendMessage(GetParent(hwnd), WM_MEASUREITEM, mi.CtlID, reinterpret_cast<LPARAM>(&mi));
        // Kept at 1 or more because visible_rows and index_at divide by it.
        l->item_height = std::max<int>(1, static_cast<int>(mi.itemHeight));
    }
    return l->item_height;
}

// Counts whole rows only: a client height of 100 with rows of 18 gives 5, and the part of a sixth
// row that shows is left out. The result is at least 1, even in a window lower than one row.
int visible_rows(HWND hwnd, ListBox* l) {
    RECT r;
    GetClientRect(hwnd, &r);
    return std::max(1, static_cast<int>(r.bottom) / item_height(hwnd, l));
}

// A combo box is told everything, whatever the list's style, with wParam 0 and the code in the
// high word of lParam. Other lists report to their parent, and only with LBS_NOTIFY.
void notify(HWND hwnd, ListBox* l, WORD code) {
    if (l->combo) {
        SendMessage(l->combo, WM_COMMAND, 0, MAKELPARAM(hwnd, code));
        return;
    }
    if (style_of(hwnd) & LBS_NOTIFY) detail::notify_parent(hwnd, code);
}

void update_horizontal_scroll(HWND hwnd, ListBox* l) {
    if (!l->horizontal_bar) return;
    RECT r;
    GetClientRect(hwnd, &r);
    // Items 300 wide in a client area of 200 can scroll by 100. If they fit, the maximum is 0 and
    // the clamp below brings left back to 0.
    int maximum = std::max(0, l->extent - static_cast<int>(r.right));
    l->left = std::clamp(l->left, 0, maximum);
    // The range is set without a redraw and the position with one, so the bar is drawn once, with
    // both values in place.
    SetScrollRange(hwnd, SB_HORZ, 0, maximum, FALSE);
    SetScrollPos(hwnd, SB_HORZ, l->left, TRUE);
}

// Has to run after a change in the item count, the window size or the row height, since the
// largest top depends on all three: 20 items with 5 visible rows allow a top of at most 15.
void update_scroll(HWND hwnd, ListBox* l) {
    update_horizontal_scroll(hwnd, l);
    // A combo box's list goes on even without a vertical bar of its own, as its top needs the same
    // clamping.
    if (!l->vertical_bar && !l->combo) return;
    int maximum = std::max(0, static_cast<int>(l->items.size()) - visible_rows(hwnd, l));
    l->top = std::clamp(l->top, 0, maximum);
    // With this style a bar that has nothing to scroll stays in view, disabled at both ends,
    // instead of disappearing.
    if (maximum == 0 && (style_of(hwnd) & LBS_DISABLENOSCROLL)) {
        EnableScrollBar(hwnd, SB_VERT, 3);
        return;
    }
    SetScrollRange(hwnd, SB_VERT, 0, maximum, FALSE);
    SetScrollPos(hwnd, SB_VERT, l->top, TRUE);
}

// Does nothing while redrawing is off, so a long run of insertions costs one update, made when
// WM_SETREDRAW turns it on again.
void refresh(HWND hwnd, ListBox* l) {
    if (!l->redraw) return;
    update_scroll(hwnd, l);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Moves top by the least that brings the item into view: with top 0 and 5 rows, index 7 gives top
// 3, so rows 3 to 7 show. It only changes the number; callers follow it with refresh.
void make_visible(HWND hwnd, ListBox* l, int index) {
    if (index < 0) return;
    int rows = visible_rows(hwnd, l);
    if (index < l->top)
        l->top = index;
    else if (index >= l->top + rows)
        l->top = index - rows + 1;
}

void paint(HWND hwnd, HDC hdc) {
    ListBox* l = data<ListBox>(hwnd);
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH brush = control_colors(hwnd, hdc, CTLCOLOR_LISTBOX);
    FillRect(hdc, &rc, brush);
    // Read after control_colors has been given the device context, so that colours set on it
    // during that call are the ones used.
    QColor text = qcolor(GetTextColor(hdc)), background = qcolor(GetBkColor(hdc));
    int h = item_height(hwnd, l);
    // The list of a combo box does not take the focus when clicked, so for owner-drawn items it
    // counts as focused all the time.
    bool focused = GetFocus() == hwnd || (l->combo != 0);
    bool enabled = IsWindowEnabled(hwnd);
    // With the keyboard in it, the list frames the item it is at, or its top item before it is at any.
    const int focus_item = l->caret >= 0 ? l->caret : l->top;
    for (int i = l->top; i < static_cast<int>(l->items.size()); ++i) {
        int y = (i - l->top) * h;
        // Stops at the first row that lies wholly below the client area; a row cut off by the
        // bottom edge is still drawn.
        if (y >= rc.bottom) break;
        const Item& item = l->items[static_cast<std::size_t>(i)];
        RECT ir{0, y, rc.right, y + h};
        if (owner_drawn(hwnd)) {
            DRAWITEMSTRUCT di;
            di.CtlType = ODT_LISTBOX;
            di.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
            di.itemID = static_cast<UINT>(i);
            di.itemAction = ODA_DRAWENTIRE;
            di.itemState = (item.selected ? ODS_SELECTED : 0) | (focused && i == l->caret ? ODS_FOCUS : 0) |
                           (enabled ? 0 : ODS_DISABLED);
            di.hwndItem = hwnd;
            di.hDC = hdc;
            di.rcItem = ir;
            di.itemData = item.data;
            // The parent draws the row during this call, into the same device context, so nothing
            // more is drawn for it here.
            SendMessage(GetParent(hwnd), WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
            continue;
        }
        auto p = painter(hdc, l->font);
        if (!p) return;
        // The row starts left of the window by the scrolled distance and is wide enough to reach
        // the right edge. With a client width of 200, left 50 and extent 300 it runs from -50 to
        // 250.
        style::draw_list_item(*p, QRect(-l->left, y, std::max<int>(rc.right + l->left, l->extent), h), qtext(item.text),
                              item.selected, i == focus_item && GetFocus() == hwnd, enabled,
                              text, background);
    }
    // An empty list with the keyboard frames the place of its first item.
    if (l->items.empty() && GetFocus() == hwnd && !owner_drawn(hwnd))
        if (auto p = painter(hdc, l->font)) style::draw_focus_rect(*p, QRect(0, 0, rc.right, h));
    touched(hdc, QRect(0, 0, rc.right, rc.bottom));
}

// Orders by the user's locale and ignores case, since both sides are lowercased first. Negative,
// zero and positive results mean before, equal and after.
int compare(const std::string& a, const std::string& b) {
    return QString::localeAwareCompare(QString::fromStdString(a).toLower(), QString::fromStdString(b).toLower());
}

// Returns the index at which the item landed, which a sorted insertion chooses itself, or
// LB_ERRSPACE when the list is full.
int insert(HWND hwnd, ListBox* l, int index, LPARAM value, bool sorted) {
    Item item;
    if (has_strings(hwnd))
        item.text = value ? reinterpret_cast<const char*>(value) : "";
    else
        item.data = static_cast<std::uintptr_t>(value);
    // The limit keeps each index within a signed 16-bit number, the size to which handlers such as
    // on_setcursel cut the indices they are given.
    if (l->items.size() >= 32767) return static_cast<int>(LB_ERRSPACE);
    // Walks to the first item that sorts after the new one, which relies on the items being in
    // order already. Equal items keep their order of arrival: "b" added to "a", "B", "c" goes to
    // index 2.
    if (sorted) {
        index = 0;
        while (index < static_cast<int>(l->items.size()) &&
               compare(l->items[static_cast<std::size_t>(index)].text, item.text) <= 0)
            ++index;
    } else if (index < 0 || index > static_cast<int>(l->items.size())) {
        // An index of -1, as LB_ADDSTRING passes, or one past the end appends the item.
        index = static_cast<int>(l->items.size());
    }
    l->items.insert(l->items.begin() + index, item);
    // Keeps the caret on the same item: with the caret at 2, an insertion at 1 moves it to 3.
    if (l->caret >= index) ++l->caret;
    refresh(hwnd, l);
    return index;
}

// An index of -1 matches no item and so clears the whole selection.
void select_only(ListBox* l, int index) {
    for (std::size_t i = 0; i < l->items.size(); ++i) l->items[i].selected = static_cast<int>(i) == index;
}

// Searches without regard to case, starting after the given item and wrapping round, so that item
// is tried last: with 5 items and start 3 the order is 4, 0, 1, 2, 3. A negative start goes from
// the first item to the last. An empty list or a null text gives LB_ERR.
int find(ListBox* l, int start, const char* text, bool exact) {
    if (!text) return static_cast<int>(LB_ERR);
    QString wanted = QString::fromUtf8(text).toLower();
    int n = static_cast<int>(l->items.size());
    for (int k = 1; k <= n; ++k) {
        int i = (start + k) % n;
        if (start < 0) i = k - 1;
        QString t = QString::fromStdString(l->items[static_cast<std::size_t>(i)].text).toLower();
        if (exact ? t == wanted : t.startsWith(wanted)) return i;
    }
    return static_cast<int>(LB_ERR);
}

// Moves the caret to an item as a user would, selecting as the style says.
void move_to(HWND hwnd, ListBox* l, int index, bool extend, bool toggle) {
    int n = static_cast<int>(l->items.size());
    if (n == 0) return;
    // Lets callers pass a step beyond either end, such as caret - 1 from the first item.
    index = std::clamp(index, 0, n - 1);
    DWORD style = style_of(hwnd);
    // Tested first, so it wins if both multiple-selection styles are set. Without toggle only the
    // caret moves here.
    if (style & LBS_MULTIPLESEL) {
        if (toggle)
            l->items[static_cast<std::size_t>(index)].selected = !l->items[static_cast<std::size_t>(index)].selected;
    } else if ((style & LBS_EXTENDEDSEL) && extend && l->anchor >= 0) {
        // Selects exactly the span between anchor and index, in either direction: anchor 5 and
        // index 2 select 2 to 5 and clear the rest. The anchor stays, so the next extension turns
        // about the same item.
        int a = std::min(l->anchor, index), b = std::max(l->anchor, index);
        for (int i = 0; i < n; ++i) l->items[static_cast<std::size_t>(i)].selected = i >= a && i <= b;
    } else if ((style & LBS_EXTENDEDSEL) && toggle) {
        // Flips one item, leaves the others as they are, and makes this item the start of the next
        // range.
        l->items[static_cast<std::size_t>(index)].selected = !l->items[static_cast<std::size_t>(index)].selected;
        l->anchor = index;
    } else {
        // Single selection and plain moves end here, and so does an extension that has no anchor
        // yet.
        select_only(l, index);
        l->anchor = index;
    }
    l->caret = index;
    make_visible(hwnd, l, index);
    refresh(hwnd, l);
    // Sent last, so that an owner that queries the list while handling it sees the finished state.
    // It goes out on every completed move, even if the selection came out the same.
    notify(hwnd, l, LBN_SELCHANGE);
}

// With rows of 18 and top 10, y = 40 gives 12. The result may lie past the last item or be -1, so
// callers check or clamp it.
int index_at(HWND hwnd, ListBox* l, int y) {
    int i = l->top + y / item_height(hwnd, l);
    // Division rounds towards zero, so y = -5 would otherwise give the top row. One row above it
    // lets a drag past the upper edge scroll the list.
    if (y < 0) i = l->top - 1;
    return i;
}

int count_of(const ListBox* l) {
    return static_cast<int>(l->items.size());
}

bool valid_index(const ListBox* l, WPARAM index) {
    // The cast turns a WPARAM holding -1 into a negative number, which is rejected.
    return static_cast<int>(index) >= 0 && static_cast<int>(index) < count_of(l);
}

// What the list box does with each message it answers, one function to a message.

LRESULT on_nccreate(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    // The state has to exist before the default handling below, because listbox_proc passes every
    // message that finds no state on to DefWindowProc.
    ListBox* made = create_data<ListBox>(hwnd);
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    if (cs && cs->lpCreateParams && (static_cast<DWORD>(cs->style) & WS_POPUP))
        made->combo = static_cast<HWND>(reinterpret_cast<std::uintptr_t>(cs->lpCreateParams));
    if (cs) {
        made->vertical_bar = static_cast<DWORD>(cs->style) & WS_VSCROLL;
        made->horizontal_bar = static_cast<DWORD>(cs->style) & WS_HSCROLL;
    }
    // The result decides whether the creation of the window goes on, so it is passed back
    // unchanged.
    return DefWindowProc(hwnd, WM_NCCREATE, wParam, lParam);
}

LRESULT on_ncdestroy(HWND hwnd) {
    // The ListBox pointer held by listbox_proc must not be used after this.
    free_data<ListBox>(hwnd);
    return 0;
}

LRESULT on_size(HWND hwnd, ListBox* l) {
    update_scroll(hwnd, l);
    return 0;
}

LRESULT on_paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    paint(hwnd, hdc);
    EndPaint(hwnd, &ps);
    return 0;
}

LRESULT on_setfont(HWND hwnd, ListBox* l, WPARAM wParam, LPARAM lParam) {
    l->font = static_cast<HFONT>(wParam);
    // Makes the next use measure again with the new font. This also drops a height set by
    // LB_SETITEMHEIGHT and asks the parent of an owner-drawn list once more.
    l->item_height = 0;
    if (lParam) refresh(hwnd, l);
    return 0;
}

LRESULT on_setredraw(HWND hwnd, ListBox* l, WPARAM wParam) {
    l->redraw = wParam != 0;
    if (l->redraw) refresh(hwnd, l);
    return 0;
}

LRESULT on_setfocus(HWND hwnd, ListBox* l) {
    // Gives the keyboard a place to start from without selecting the item.
    if (l->caret < 0 && count_of(l) > 0) l->caret = 0;
    InvalidateRect(hwnd, nullptr, FALSE);
    notify(hwnd, l, LBN_SETFOCUS);
    return 0;
}

LRESULT on_killfocus(HWND hwnd, ListBox* l) {
    InvalidateRect(hwnd, nullptr, FALSE);
    notify(hwnd, l, LBN_KILLFOCUS);
    return 0;
}

LRESULT on_enable(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

LRESULT on_button_down(HWND hwnd, ListBox* l, WPARAM wParam, LPARAM lParam, bool double_click) {
    // A dropped-down list leaves the focus where it is.
    if (!l->combo) SetFocus(hwnd);
    int i = index_at(hwnd, l, GET_Y_LPARAM(lParam));
    // A press below the last item changes no selection but still starts tracking, so a drag from
    // there up into the items works.
    if (i < count_of(l) && i >= 0) {
        bool shift = wParam & MK_SHIFT, control = wParam & MK_CONTROL;
        // With LBS_MULTIPLESEL a plain click toggles; in an extended list that takes the Control
        // key, and Shift extends the range.
        move_to(hwnd, l, i, shift, control || (style_of(hwnd) & LBS_MULTIPLESEL));
    }
    // The second press has already gone through move_to, so LBN_SELCHANGE comes before LBN_DBLCLK.
    // It returns without taking the capture.
    if (double_click) {
        notify(hwnd, l, LBN_DBLCLK);
        return 0;
    }
    l->tracking = true;
    // With the capture, moves and the release reach the list even when the pointer has left it.
    SetCapture(hwnd);
    return 0;
}

LRESULT on_mousemove(HWND hwnd, ListBox* l, LPARAM lParam) {
    if (!l->tracking || (style_of(hwnd) & LBS_MULTIPLESEL)) return 0;
    int count = count_of(l);
    int i = std::clamp(index_at(hwnd, l, GET_Y_LPARAM(lParam)), 0, count - 1);
    // Acts only when the pointer reaches another row, or every small movement would send
    // LBN_SELCHANGE. An extended list stretches the range from the anchor; a single one lets the
    // selection follow the pointer.
    if (count > 0 && i != l->caret) move_to(hwnd, l, i, style_of(hwnd) & LBS_EXTENDEDSEL, false);
    return 0;
}

LRESULT on_button_up(ListBox* l) {
    // The release after a double click was not tracked, so it leaves the capture alone.
    if (!l->tracking) return 0;
    l->tracking = false;
    ReleaseCapture();
    return 0;
}

LRESULT on_mousewheel(HWND hwnd, ListBox* l, WPARAM wParam) {
    int delta = static_cast<std::int16_t>(HIWORD(wParam));
    // One notch of 120 scrolls 3 rows. The signed cast above matters for turning the wheel down:
    // -120 adds 3 to top.
    l->top -= delta / 40;
    refresh(hwnd, l);
    return 0;
}

LRESULT on_hscroll(HWND hwnd, ListBox* l, WPARAM wParam, LPARAM lParam) {
    RECT r;
    GetClientRect(hwnd, &r);
    // A sideways step is half a row height, such as 9 pixels for rows of 18.
    const int step = std::max(1, item_height(hwnd, l) / 2);
    switch (LOWORD(wParam)) {
        case SB_LINELEFT:
            l->left -= step;
            break;
        case SB_LINERIGHT:
            l->left += step;
            break;
        case SB_PAGELEFT:
            l->left -= std::max(1, static_cast<int>(r.right));
            break;
        case SB_PAGERIGHT:
            l->left += std::max(1, static_cast<int>(r.right));
            break;
        case SB_LEFT:
            l->left = 0;
            break;
        case SB_RIGHT:
            // Deliberately simple overshoot: refresh clamps it to the extent less the client
            // width.
            l->left = l->extent;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // The thumb position is read from the low word of lParam, as a signed 16-bit number.
            l->left = static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam)));
            break;
        default:
            return 0;
    }
    refresh(hwnd, l);
    return 0;
}

// Scrolls the view only; caret and selection stay where they are, even out of sight. The cases do
// no range checks of their own and rely on the clamp in update_scroll, reached through refresh.
LRESULT on_vscroll(HWND hwnd, ListBox* l, WPARAM wParam, LPARAM lParam) {
    int rows = visible_rows(hwnd, l);
    switch (LOWORD(wParam)) {
        case SB_LINEUP:
            --l->top;
            break;
        case SB_LINEDOWN:
            ++l->top;
            break;
        case SB_PAGEUP:
            l->top -= rows;
            break;
        case SB_PAGEDOWN:
            l->top += rows;
            break;
        case SB_TOP:
            l->top = 0;
            break;
        case SB_BOTTOM:
            l->top = count_of(l);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            l->top = static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam)));
            break;
        default:
            return 0;
    }
    refresh(hwnd, l);
    return 0;
}

LRESULT on_sethorizontalextent(HWND hwnd, ListBox* l, WPARAM wParam) {
    // Only the low 16 bits count, as a signed number, and a negative extent becomes 0.
    l->extent = std::max(0, static_cast<int>(static_cast<std::int16_t>(wParam)));
    update_horizontal_scroll(hwnd, l);
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

// A list with LBS_WANTKEYBOARDINPUT first asks its parent (WM_VKEYTOITEM, WM_CHARTOITEM) what a key does:
// -2 that it is handled, an index that the caret goes there, -1 that the list does the usual.
bool parent_took_key(HWND hwnd, ListBox* l, UINT question, WPARAM key) {
    if (!(style_of(hwnd) & LBS_WANTKEYBOARDINPUT)) return false;
    // The caret goes in the high word of lParam, as 0xFFFF when there is none; wParam holds the
    // key alone.
    LRESULT r = SendMessage(GetParent(hwnd), question, key, MAKELPARAM(hwnd, static_cast<WORD>(l->caret)));
    if (r == -2) return true;
    if (r < 0) return false;
    // An index past the end is clamped by move_to, so it reaches the last item.
    move_to(hwnd, l, static_cast<int>(r), false, false);
    return true;
}

LRESULT on_keydown(HWND hwnd, ListBox* l, WPARAM wParam) {
    if (parent_took_key(hwnd, l, WM_VKEYTOITEM, wParam)) return 0;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    int rows = visible_rows(hwnd, l);
    int count = count_of(l);
    int to = l->caret;
    switch (wParam) {
        case VK_UP:
            to = l->caret - 1;
            break;
        case VK_DOWN:
            to = l->caret + 1;
            break;
        case VK_PRIOR:
            // Paging keeps one row of the old view: with 5 rows, a caret at 10 goes to 6, and Page
            // Down takes it to 14.
            to = l->caret - rows + 1;
            break;
        case VK_NEXT:
            to = l->caret + rows - 1;
            break;
        case VK_HOME:
            to = 0;
            break;
        case VK_END:
            to = count - 1;
            break;
        case VK_SPACE:
            // Space toggles the item at the caret, and only in lists that allow several selected
            // items.
            if (multiple(hwnd) && l->caret >= 0) move_to(hwnd, l, l->caret, false, true);
            return 0;
        default:
            return 0;
    }
    // With nothing selected, the first arrow selects the item at the caret.
    bool none = std::none_of(l->items.begin(), l->items.end(), [](const Item& it) { return it.selected; });
    // With the caret at 0 and nothing selected, Down selects item 0 rather than 1. The max covers
    // a caret of -1.
    if (none && !multiple(hwnd) && (wParam == VK_UP || wParam == VK_DOWN)) to = std::max(0, l->caret);
    // Here the arrows move the caret alone, without touching the selection or sending
    // LBN_SELCHANGE; Space or a click selects.
    if (style_of(hwnd) & LBS_MULTIPLESEL) {
        // The inner max keeps the upper bound at 0 for an empty list, as std::clamp needs bounds
        // in order.
        l->caret = std::clamp(to, 0, std::max(0, count - 1));
        make_visible(hwnd, l, l->caret);
        refresh(hwnd, l);
    } else {
        move_to(hwnd, l, to, shift, false);
    }
    return 0;
}

LRESULT on_char(HWND hwnd, ListBox* l, WPARAM wParam) {
    // Control characters such as Enter, Escape and Backspace take no part in the search.
    if (wParam < 32) return 0;
    if (parent_took_key(hwnd, l, WM_CHARTOITEM, wParam)) return 0;
    std::string prefix = detail::utf8_of(static_cast<char32_t>(wParam));
    // Starting after the caret makes a repeated letter step through its matches: in "apple",
    // "avocado", "bean" with the caret at 0, "a" goes to 1 and a second "a" wraps back to 0.
    int found = find(l, l->caret, prefix.c_str(), false);
    if (found >= 0) move_to(hwnd, l, found, false, false);
    return 0;
}

LRESULT on_deletestring(HWND hwnd, ListBox* l, WPARAM wParam) {
    if (!valid_index(l, wParam)) return LB_ERR;
    l->items.erase(l->items.begin() + static_cast<long>(wParam));
    // A caret after the removed item stays on its own item; one on the removed item goes to the
    // item before, or to -1 if it was the first.
    if (l->caret >= static_cast<int>(wParam)) --l->caret;
    refresh(hwnd, l);
    return static_cast<LRESULT>(l->items.size());
}

// Font, row height and horizontal extent outlive the items.
LRESULT on_resetcontent(HWND hwnd, ListBox* l) {
    l->items.clear();
    l->caret = l->anchor = -1;
    l->top = 0;
    refresh(hwnd, l);
    return 0;
}

LRESULT on_getcursel(HWND hwnd, const ListBox* l) {
    // With several items selectable the answer is the caret, selected or not.
    if (multiple(hwnd)) return l->caret;
    // A single list looks at the flags instead, since on_setfocus can place the caret on an item
    // that is not selected.
    for (int i = 0; i < count_of(l); ++i)
        if (l->items[static_cast<std::size_t>(i)].selected) return i;
    return LB_ERR;
}

LRESULT on_setcursel(HWND hwnd, ListBox* l, WPARAM wParam) {
    if (multiple(hwnd)) return LB_ERR;
    int i = static_cast<int>(static_cast<std::int16_t>(wParam));
    if (i < 0 || i >= count_of(l)) {
        // An index of -1 is the way to clear the selection, and it too returns LB_ERR.
        select_only(l, -1);
        l->caret = -1;
        refresh(hwnd, l);
        return LB_ERR;
    }
    select_only(l, i);
    l->caret = l->anchor = i;
    make_visible(hwnd, l, i);
    refresh(hwnd, l);
    return i;
}

LRESULT on_getsel(const ListBox* l, WPARAM wParam) {
    return valid_index(l, wParam) ? (l->items[wParam].selected ? 1 : 0) : LB_ERR;
}

// wParam is the new state and the low word of lParam the index, with -1 for all items. Caret and
// anchor do not move.
LRESULT on_setsel(HWND hwnd, ListBox* l, WPARAM wParam, LPARAM lParam) {
    if (!multiple(hwnd)) return LB_ERR;
    int i = static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam)));
    if (i == -1) {
        for (Item& it : l->items) it.selected = wParam != 0;
    } else if (i >= 0 && i < count_of(l)) {
        l->items[static_cast<std::size_t>(i)].selected = wParam != 0;
    } else {
        return LB_ERR;
    }
    refresh(hwnd, l);
    return 0;
}

LRESULT on_getselcount(HWND hwnd, const ListBox* l) {
    if (!multiple(hwnd)) return LB_ERR;
    return std::count_if(l->items.begin(), l->items.end(), [](const Item& it) { return it.selected; });
}

// wParam is the room in the caller's array, counted in ints. Indices are written in ascending
// order until it is full, and the number written is returned.
LRESULT on_getselitems(HWND hwnd, const ListBox* l, WPARAM wParam, LPARAM lParam) {
    if (!multiple(hwnd) || !lParam) return LB_ERR;
    auto* out = reinterpret_cast<int*>(lParam);
    int n = 0;
    for (int i = 0; i < count_of(l) && n < static_cast<int>(wParam); ++i)
        if (l->items[static_cast<std::size_t>(i)].selected) out[n++] = i;
    return n;
}

// The caller's buffer must hold the length from LB_GETTEXTLEN plus one byte for the terminator,
// which is copied but not counted in the result. A list without strings writes the item's data
// value instead and returns its size.
LRESULT on_gettext(HWND hwnd, const ListBox* l, WPARAM wParam, LPARAM lParam) {
    if (!valid_index(l, wParam) || !lParam) return LB_ERR;
    const Item& it = l->items[wParam];
    if (!has_strings(hwnd)) {
        std::memcpy(reinterpret_cast<void*>(lParam), &it.data, sizeof it.data);
        return sizeof it.data;
    }
    std::memcpy(reinterpret_cast<char*>(lParam), it.text.c_str(), it.text.size() + 1);
    return static_cast<LRESULT>(it.text.size());
}

LRESULT on_gettextlen(const ListBox* l, WPARAM wParam) {
    return valid_index(l, wParam) ? static_cast<LRESULT>(l->items[wParam].text.size()) : LB_ERR;
}

LRESULT on_findstring(ListBox* l, WPARAM wParam, LPARAM lParam, bool exact) {
    // The start index is cut to a signed 16-bit number, so -1 searches from the first item.
    return find(l, static_cast<std::int16_t>(wParam), reinterpret_cast<const char*>(lParam), exact);
}

LRESULT on_selectstring(HWND hwnd, ListBox* l, WPARAM wParam, LPARAM lParam) {
    int i = find(l, static_cast<std::int16_t>(wParam), reinterpret_cast<const char*>(lParam), false);
    if (i < 0) return LB_ERR;
    // A list with multiple selection only gets the index back; its selection and caret stay as
    // they are.
    if (!multiple(hwnd)) {
        select_only(l, i);
        l->caret = i;
        make_visible(hwnd, l, i);
        refresh(hwnd, l);
    }
    return i;
}

LRESULT on_settopindex(HWND hwnd, ListBox* l, WPARAM wParam) {
    if (!valid_index(l, wParam)) return LB_ERR;
    l->top = static_cast<int>(wParam);
    // The clamp in update_scroll can pull the request back: of 20 items with 5 visible rows,
    // asking for 18 gives 15.
    refresh(hwnd, l);
    return 0;
}

LRESULT on_getitemdata(const ListBox* l, WPARAM wParam) {
    return valid_index(l, wParam) ? static_cast<LRESULT>(l->items[wParam].data) : LB_ERR;
}

LRESULT on_setitemdata(ListBox* l, WPARAM wParam, LPARAM lParam) {
    if (!valid_index(l, wParam)) return LB_ERR;
    l->items[wParam].data = static_cast<std::uintptr_t>(lParam);
    return 0;
}

LRESULT on_getitemrect(HWND hwnd, ListBox* l, WPARAM wParam, LPARAM lParam) {
    if (!valid_index(l, wParam) || !lParam) return LB_ERR;
    RECT r;
    GetClientRect(hwnd, &r);
    int h = item_height(hwnd, l);
    // Rows are counted from the top one, so an item out of view gets a rectangle outside the
    // client area: with top 10 and rows of 18, item 12 spans 36 to 54 and item 9 spans -18 to 0.
    int row = static_cast<int>(wParam) - l->top;
    *reinterpret_cast<RECT*>(lParam) = RECT{0, row * h, r.right, (row + 1) * h};
    return 0;
}

LRESULT on_setitemheight(HWND hwnd, ListBox* l, LPARAM lParam) {
    // Never 0, so item_height() takes it as measured and does not ask the font or the parent.
    l->item_height = std::clamp(static_cast<int>(LOWORD(static_cast<std::uintptr_t>(lParam))), 1, 255);
    refresh(hwnd, l);
    return 0;
}

// Moves the caret and scrolls to it, but selects nothing.
LRESULT on_setcaretindex(HWND hwnd, ListBox* l, WPARAM wParam) {
    if (!valid_index(l, wParam)) return LB_ERR;
    l->caret = static_cast<int>(wParam);
    make_visible(hwnd, l, l->caret);
    refresh(hwnd, l);
    return 0;
}

}  // namespace

LRESULT listbox_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handled before the lookup below, because this message creates the state that the lookup
    // finds.
    if (message == WM_NCCREATE) return on_nccreate(hwnd, wParam, lParam);
    ListBox* l = data<ListBox>(hwnd);
    if (!l) return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_NCDESTROY:
            return on_ncdestroy(hwnd);
        // WM_CREATE shares the size handler, which gives the scroll bars their first range.
        case WM_CREATE:
        case WM_SIZE:
            return on_size(hwnd, l);
        case WM_PAINT:
            return on_paint(hwnd);
        case WM_ERASEBKGND:
            // Reports the background as erased; paint fills the whole client area itself, which
            // avoids a flicker between the two.
            return 1;
        case WM_SETFONT:
            return on_setfont(hwnd, l, wParam, lParam);
        case WM_GETFONT:
            return l->font;
        case WM_SETREDRAW:
            return on_setredraw(hwnd, l, wParam);
        case WM_GETDLGCODE:
            // Tells a dialog to leave arrow keys and characters to the list instead of using them
            // to move between controls.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFOCUS:
            return on_setfocus(hwnd, l);
        case WM_KILLFOCUS:
            return on_killfocus(hwnd, l);
        case WM_ENABLE:
            return on_enable(hwnd);
        case WM_LBUTTONDOWN:
            return on_button_down(hwnd, l, wParam, lParam, false);
        case WM_LBUTTONDBLCLK:
            return on_button_down(hwnd, l, wParam, lParam, true);
        case WM_MOUSEMOVE:
            return on_mousemove(hwnd, l, lParam);
        case WM_LBUTTONUP:
            return on_button_up(l);
        case WM_MOUSEWHEEL:
            return on_mousewheel(hwnd, l, wParam);
        case WM_HSCROLL:
            return on_hscroll(hwnd, l, wParam, lParam);
        case WM_VSCROLL:
            return on_vscroll(hwnd, l, wParam, lParam);
        case WM_KEYDOWN:
            return on_keydown(hwnd, l, wParam);
        case WM_CHAR:
            return on_char(hwnd, l, wParam);
        case LB_GETHORIZONTALEXTENT:
            return l->extent;
        case LB_SETHORIZONTALEXTENT:
            return on_sethorizontalextent(hwnd, l, wParam);
        case LB_ADDSTRING:
            return insert(hwnd, l, -1, lParam, style_of(hwnd) & LBS_SORT);
        case LB_INSERTSTRING:
            // Goes where the caller says even with LBS_SORT, so mixing it with LB_ADDSTRING can
            // upset the order that sorted insertion relies on.
            return insert(hwnd, l, static_cast<int>(wParam), lParam, false);
        case LB_DELETESTRING:
            return on_deletestring(hwnd, l, wParam);
        case LB_RESETCONTENT:
            return on_resetcontent(hwnd, l);
        case LB_GETCOUNT:
            return count_of(l);
        case LB_GETCURSEL:
            return on_getcursel(hwnd, l);
        case LB_SETCURSEL:
            return on_setcursel(hwnd, l, wParam);
        case LB_GETSEL:
            return on_getsel(l, wParam);
        case LB_SETSEL:
            return on_setsel(hwnd, l, wParam, lParam);
        case LB_GETSELCOUNT:
            return on_getselcount(hwnd, l);
        case LB_GETSELITEMS:
            return on_getselitems(hwnd, l, wParam, lParam);
        case LB_GETTEXT:
            return on_gettext(hwnd, l, wParam, lParam);
        case LB_GETTEXTLEN:
            return on_gettextlen(l, wParam);
        case LB_FINDSTRING:
            return on_findstring(l, wParam, lParam, false);
        case LB_FINDSTRINGEXACT:
            return on_findstring(l, wParam, lParam, true);
        case LB_SELECTSTRING:
            return on_selectstring(hwnd, l, wParam, lParam);
        case LB_GETTOPINDEX:
            return l->top;
        case LB_SETTOPINDEX:
            return on_settopindex(hwnd, l, wParam);
        case LB_GETITEMDATA:
            return on_getitemdata(l, wParam);
        case LB_SETITEMDATA:
            return on_setitemdata(l, wParam, lParam);
        case LB_GETITEMRECT:
            return on_getitemrect(hwnd, l, wParam, lParam);
        case LB_SETITEMHEIGHT:
            return on_setitemheight(hwnd, l, lParam);
        case LB_GETITEMHEIGHT:
            return item_height(hwnd, l);
        case LB_SETCARETINDEX:
            return on_setcaretindex(hwnd, l, wParam);
        case LB_GETCARETINDEX:
            return l->caret;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace win::controls
