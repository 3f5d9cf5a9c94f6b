// The multiple-document client: children with captions of their own inside a frame window, the active
// child, maximising, tiling and cascading, and the list of children in the frame's window menu.
#include <algorithm>

#include "src/controls/common.h"

namespace win {

namespace controls {
namespace {

// State of one client window, made in WM_NCCREATE and freed in WM_NCDESTROY. The order of children
// fixes the numbering in the window menu, the rows of the document list and the steps of
// WM_MDINEXT, so reordering it changes what a command id means.
struct MdiClient {
    // Stays 0 when the client is created without a CLIENTCREATESTRUCT; update_window_menu then
    // does nothing until WM_MDISETMENU supplies a menu.
    HMENU window_menu = 0;
    // Command id of the first listed document; document i answers to first_child + i, and
    // first_child + 9 belongs to the entry that opens the full list.
    UINT first_child = 0;
    HWND active = 0;
    std::vector<HWND> children;  // in creation order
    // Counts the documents placed by default; WM_MDICREATE takes it modulo 8, so the offsets start
    // again after eight.
    int cascade = 0;
};

constexpr UINT mditile_vertical = 0;
constexpr UINT mditile_horizontal = 1;
// The window menu lists this many documents; with more, its last entry opens a list of them all.
constexpr std::size_t listed_documents = 9;
constexpr const char* more_windows_text = "&More Windows...";

// Rebuilds the list from nothing, so it can be called after every change to children or active.
// With first_child 100 and 12 documents it leaves ids 100 to 108 for the first nine and 109 for
// the entry that opens them all.
void update_window_menu(MdiClient* m) {
    if (!m->window_menu || !IsMenu(m->window_menu)) return;
    // Ten ids, not nine: the nine documents and the entry after them. Ids that are not in the menu
    // are simply not found.
    for (UINT i = 0; i < 10; ++i) DeleteMenu(m->window_menu, m->first_child + i, MF_BYCOMMAND);
    int count = GetMenuItemCount(m->window_menu);
    // The separator goes only with the last document. Otherwise it stays at the end of the menu,
    // where the next test finds it and does not add a second one.
    if (count > 0 && GetMenuState(m->window_menu, static_cast<UINT>(count - 1), MF_BYPOSITION) & MF_SEPARATOR &&
        m->children.empty())
        DeleteMenu(m->window_menu, static_cast<UINT>(count - 1), MF_BYPOSITION);
    if (m->children.empty()) return;
    count = GetMenuItemCount(m->window_menu);
    if (count > 0 && !(GetMenuState(m->window_menu, static_cast<UINT>(count - 1), MF_BYPOSITION) & MF_SEPARATOR))
        AppendMenu(m->window_menu, MF_SEPARATOR, 0, nullptr);
    for (std::size_t i = 0; i < m->children.size() && i < listed_documents; ++i) {
        // The index stops at 8, so the number is one digit from 1 to 9 and the ampersand makes it
        // the entry's mnemonic.
        std::string title = "&" + std::to_string(i + 1) + " " + GetWindowTextString(m->children[i]);
        AppendMenu(m->window_menu, MF_STRING | (m->children[i] == m->active ? MF_CHECKED : 0),
                   m->first_child + static_cast<UINT>(i), title.c_str());
    }
    if (m->children.size() > listed_documents)
        AppendMenu(m->window_menu, MF_STRING, m->first_child + static_cast<UINT>(listed_documents), more_windows_text);
}

// The list of every document, chosen from with a double click or OK; answers the chosen one or 0.
constexpr int document_list_id = 0x100;

// Works on the MdiClient passed through lParam, kept in GWL_USERDATA for the later WM_COMMAND. The
// dialog's result is the chosen window handle itself, or 0 for Cancel or no selection.
BOOL document_list_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            auto* m = reinterpret_cast<MdiClient*>(lParam);
            SetWindowLong(dialog, GWL_USERDATA, lParam);
            HWND list = GetDlgItem(dialog, document_list_id);
            for (HWND child : m->children)
                SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(GetWindowTextString(child).c_str()));
            // Preselects the active document, or the first row when the active one is not in the
            // list.
            auto at = std::find(m->children.begin(), m->children.end(), m->active);
            SendMessage(list, LB_SETCURSEL, at == m->children.end() ? 0 : static_cast<WPARAM>(at - m->children.begin()),
                        0);
            SetFocus(list);
            // FALSE tells the dialog manager to leave the focus where it was just put, on the
            // list.
            return FALSE;
        }
        case WM_COMMAND: {
            WORD id = LOWORD(wParam);
            bool chosen =
                id == IDOK || (id == document_list_id && HIWORD(static_cast<std::uintptr_t>(lParam)) == LBN_DBLCLK);
            if (id == IDCANCEL) EndDialog(dialog, 0);
            if (!chosen) return TRUE;
            auto* m = reinterpret_cast<MdiClient*>(GetWindowLong(dialog, GWL_USERDATA));
            LRESULT index = SendDlgItemMessage(dialog, document_list_id, LB_GETCURSEL, 0, 0);
            // With nothing selected LB_GETCURSEL answers a negative value, so the sign is tested
            // before the cast to an unsigned index.
            HWND child = index >= 0 && static_cast<std::size_t>(index) < m->children.size()
                             ? m->children[static_cast<std::size_t>(index)]
                             : 0;
            EndDialog(dialog, child);
            return TRUE;
        }
    }
    return FALSE;
}

void choose_from_all_documents(HWND client, MdiClient* m) {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.cx = 160;
    t.cy = 120;
    t.caption = "Select Window";
    // The list box has no LBS_SORT, so a row number equals an index into children, which
    // document_list_proc relies on. LBS_NOTIFY is what makes it report double clicks.
    t.items = {{"listbox", "", document_list_id, 6, 6, 148, 86, WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY},
               {"button", "OK", IDOK, 40, 98, 36, 14, WS_TABSTOP | BS_DEFPUSHBUTTON},
               {"button", "Cancel", IDCANCEL, 84, 98, 36, 14, WS_TABSTOP}};
    int chosen =
        DialogBoxIndirectParam(0, &t, detail::top_level_of(client), document_list_proc, reinterpret_cast<LPARAM>(m));
    // The dialog runs its own message loop, in which documents may come and go, so the handle is
    // looked up again before it is activated. The test for a positive value also drops Cancel and
    // a dialog that could not be opened.
    if (chosen > 0 && std::find(m->children.begin(), m->children.end(), static_cast<HWND>(chosen)) != m->children.end())
        SendMessage(client, WM_MDIACTIVATE, static_cast<HWND>(chosen), 0);
}

// Moves activation from the old child to the new one: the old is told first, then the new is
// raised, told and given the focus, and the menu's check mark follows. A child of 0 leaves no
// document active.
void activate_child(HWND client, MdiClient* m, HWND child) {
    // Also ends recursion. SetFocus below can bring WM_SETFOCUS and another WM_MDIACTIVATE for the
    // same child, which stops here.
    if (child == m->active) {
        if (child) SetFocus(child);
        return;
    }
    HWND old = m->active;
    // Set before any message goes out, so that a handler asking for the active document, or
    // activating the same one again, already sees the new state.
    m->active = child;
    // The old child may already have been destroyed, so its handle is checked before anything is
    // sent to it.
    if (old && IsWindow(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        // Both children get the same lParam, the activated window in the low word and the
        // deactivated one in the high word; wParam tells each which side it is on.
        SendMessage(old, WM_MDIACTIVATE, FALSE, MAKELPARAM(child, old));
        detail::invalidate_frame(old);
    }
    if (child) {
        SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SendMessage(child, WM_NCACTIVATE, TRUE, 0);
        SendMessage(child, WM_MDIACTIVATE, TRUE, MAKELPARAM(child, old));
        detail::invalidate_frame(child);
        SetFocus(child);
    }
    update_window_menu(m);
    (void)client;
}

// Fills the client with the visible documents that are not minimized: a single column when
// horizontal, otherwise a grid close to square. Sizes use whole division, so a few pixels may stay
// uncovered at the right and bottom.
void arrange_tile(HWND client, MdiClient* m, bool horizontal) {
    RECT r;
    GetClientRect(client, &r);
    std::vector<HWND> shown;
    for (HWND c : m->children)
        if (IsWindowVisible(c) && !IsIconic(c)) shown.push_back(c);
    int n = static_cast<int>(shown.size());
    if (n == 0) return;
    // Five documents give ceil(sqrt(5)) = 3 columns and (5 + 2) / 3 = 2 rows.
    int columns = horizontal ? 1 : static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    int rows = (n + columns - 1) / columns;
    if (horizontal) rows = n;
    for (int i = 0; i < n; ++i) {
        int row = i / columns, column = i % columns;
        // A short last row shares the full width. With five documents in a client 600 wide, the
        // first row has three of 200 and the second two of 300.
        int in_row = std::min(columns, n - row * columns);
        int w = r.right / in_row, h = r.bottom / rows;
        // The flag is cleared directly, without SW_RESTORE, because the window gets its new
        // rectangle from the move that follows.
        if (detail::Window* cw = detail::window(shown[static_cast<std::size_t>(i)])) cw->maximized = false;
        MoveWindow(shown[static_cast<std::size_t>(i)], column * w, row * h, w, h, TRUE);
    }
}

// Gives each placed window two thirds of the client and shifts it one step right and down from the
// one before. Hidden and minimized children do not use up a step.
void arrange_cascade(HWND client, MdiClient* m) {
    RECT r;
    GetClientRect(client, &r);
    int step = GetSystemMetrics(SM_CYCAPTION) + 4;
    int i = 0;
    for (HWND c : m->children) {
        if (!IsWindowVisible(c) || IsIconic(c)) continue;
        if (detail::Window* cw = detail::window(c)) cw->maximized = false;
        MoveWindow(c, i * step, i * step, r.right * 2 / 3, r.bottom * 2 / 3, TRUE);
        ++i;
    }
    // The positions follow creation order, so the active document may lie in the middle of the
    // pile and is raised at the end.
    if (m->active) BringWindowToTop(m->active);
}

}  // namespace

LRESULT mdiclient_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MdiClient* m = data<MdiClient>(hwnd);
    // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY find no state; the cases below
    // may therefore use m unchecked.
    if (!m && message != WM_NCCREATE) return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_NCCREATE: {
            MdiClient* made = create_data<MdiClient>(hwnd);
            auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
            if (cs && cs->lpCreateParams) {
                auto* ccs = static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams);
                made->window_menu = ccs->hWindowMenu;
                made->first_child = ccs->idFirstChild;
            }
            return DefWindowProc(hwnd, message, wParam, lParam);
        }
        case WM_NCDESTROY:
            free_data<MdiClient>(hwnd);
            return 0;
        case WM_MDICREATE: {
            auto* mcs = reinterpret_cast<MDICREATESTRUCT*>(lParam);
            if (!mcs) return 0;
            RECT r;
            GetClientRect(hwnd, &r);
            int step = GetSystemMetrics(SM_CYCAPTION) + 4;
            int x = mcs->x, y = mcs->y, cx = mcs->cx, cy = mcs->cy;
            // A default x replaces y as well, whatever y was given. The tenth document placed this
            // way has cascade 9, and 9 % 8 = 1 puts it one step in.
            if (x == CW_USEDEFAULT) {
                x = y = (m->cascade++ % 8) * step;
            }
            // Likewise a default width decides the height too.
            if (cx == CW_USEDEFAULT) {
                cx = r.right * 2 / 3;
                cy = r.bottom * 2 / 3;
            }
            // A client with all child styles gives each document exactly the styles asked for, and shows it
            // only when they say so.
            const bool exact = GetWindowLong(hwnd, GWL_STYLE) & MDIS_ALLCHILDSTYLES;
            DWORD style = exact ? mcs->style | WS_CHILD
                                : mcs->style | WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                                      WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
            UINT id = m->first_child + static_cast<UINT>(m->children.size());
            // Created hidden, whatever was asked for, so that the child is in children before it
            // is shown and activated. The MDICREATESTRUCT goes along as the creation parameter.
            HWND child = CreateWindowEx(WS_EX_MDICHILD, mcs->szClass, mcs->szTitle, style & ~WS_VISIBLE, x, y, cx, cy,
                                        hwnd, static_cast<HMENU>(id), mcs->hOwner, mcs);
            if (!child) return 0;
            m->children.push_back(child);
            // A document that stays hidden is listed in the menu but does not become active.
            if (exact && !(mcs->style & WS_VISIBLE)) {
                update_window_menu(m);
                return child;
            }
            ShowWindow(child, SW_SHOW);
            activate_child(hwnd, m, child);
            // Maximising comes after the activation, through the same message that a later request
            // would use.
            if (mcs->style & WS_MAXIMIZE) SendMessage(hwnd, WM_MDIMAXIMIZE, child, 0);
            return child;
        }
        case WM_MDIDESTROY: {
            HWND child = static_cast<HWND>(wParam);
            auto at = std::find(m->children.begin(), m->children.end(), child);
            if (at == m->children.end()) return 0;
            // Taken out of the list, and out of active, before DestroyWindow, so that messages
            // sent during the destruction no longer find it here and the next activation does not
            // notify a dead window.
            m->children.erase(at);
            bool was_active = m->active == child;
            if (was_active) m->active = 0;
            DestroyWindow(child);
            // The successor is the most recently created document left, not the one last used.
            if (was_active && !m->children.empty()) activate_child(hwnd, m, m->children.back());
            update_window_menu(m);
            // With no document to take the focus, it goes back to the top-level window.
            if (m->children.empty()) SetFocus(detail::top_level_of(hwnd));
            return 0;
        }
        case WM_MDIACTIVATE:
            activate_child(hwnd, m, static_cast<HWND>(wParam));
            return 0;
        case WM_MDIGETACTIVE: {
            bool maximized = m->active && IsZoomed(m->active);
            // The handle is packed into the low word and the maximized flag into the high one;
            // active_child takes the low word apart again.
            return MAKELRESULT(m->active, maximized ? 1 : 0);
        }
        case WM_MDINEXT: {
            if (m->children.size() < 2) return 0;
            auto at = std::find(m->children.begin(), m->children.end(), m->active);
            std::size_t i = at == m->children.end() ? 0 : static_cast<std::size_t>(at - m->children.begin());
            // Steps from the active document and wraps round; a nonzero lParam goes backwards.
            // Adding the size first keeps the unsigned value from going below zero: from 0 of 3,
            // (0 + 3 - 1) % 3 = 2.
            i = lParam ? (i + m->children.size() - 1) % m->children.size() : (i + 1) % m->children.size();
            activate_child(hwnd, m, m->children[i]);
            return 0;
        }
        case WM_MDIMAXIMIZE: {
            // Maximizing a document restores the one that was maximized before.
            HWND child = static_cast<HWND>(wParam);
            ShowWindow(child, SW_SHOWMAXIMIZED);
            activate_child(hwnd, m, child);
            return 0;
        }
        case WM_MDIRESTORE:
            ShowWindow(static_cast<HWND>(wParam), SW_RESTORE);
            return 0;
        case WM_MDITILE:
            arrange_tile(hwnd, m, wParam == mditile_horizontal);
            return TRUE;
        case WM_MDICASCADE:
            arrange_cascade(hwnd, m);
            return TRUE;
        case WM_MDIICONARRANGE:
            detail::arrange_minimized(hwnd);
            return 0;
        // Either menu may be 0, which leaves that one as it was. The frame's former menu is the
        // answer.
        case WM_MDISETMENU: {
            HWND frame = GetParent(hwnd);
            HMENU old = GetMenu(frame);
            if (wParam) SetMenu(frame, static_cast<HMENU>(wParam));
            if (lParam) {
                m->window_menu = static_cast<HMENU>(lParam);
                update_window_menu(m);
            }
            return old;
        }
        case WM_PARENTNOTIFY:
            if (wParam == WM_LBUTTONDOWN || wParam == WM_RBUTTONDOWN || wParam == WM_MBUTTONDOWN) {
                POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                // Answers the client itself for a point on its bare background, hence the test
                // against hwnd.
                HWND child = ChildWindowFromPoint(hwnd, p);
                if (child && child != hwnd && child != m->active) activate_child(hwnd, m, child);
            }
            return 0;
        case WM_SETFOCUS:
            // Hands the focus on; DefFrameProc passes the frame's focus to the client, so it ends
            // at the active document.
            if (m->active) SetFocus(m->active);
            return 0;
        case WM_SIZE:
            for (HWND c : m->children)
                if (IsZoomed(c)) ShowWindow(c, SW_SHOWMAXIMIZED);
            detail::arrange_minimized(hwnd);
            return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace controls

static HWND active_child(HWND client) {
    return client ? static_cast<HWND>(LOWORD(static_cast<std::uintptr_t>(SendMessage(client, WM_MDIGETACTIVE, 0, 0))))
                  : 0;
}

// Default handling for a frame. Commands are tried as window menu entries first and otherwise go
// to the active document; size, focus and activation are passed down to the client or its active
// child.
LRESULT DefFrameProc(HWND hwnd, HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            auto* m = client ? controls::data<controls::MdiClient>(client) : nullptr;
            UINT id = LOWORD(wParam);
            // Must come before the range test below. With first_child 100 and 12 documents, id 109
            // also lies within 100 to 111 and would activate the tenth document instead of opening
            // the list.
            if (m && id == m->first_child + controls::listed_documents &&
                m->children.size() > controls::listed_documents) {
                controls::choose_from_all_documents(client, m);
                return 0;
            }
            if (m && id >= m->first_child && id < m->first_child + m->children.size()) {
                SendMessage(client, WM_MDIACTIVATE, m->children[id - m->first_child], 0);
                return 0;
            }
            if (HWND child = active_child(client)) return SendMessage(child, WM_COMMAND, wParam, lParam);
            return 0;
        }
        case WM_SIZE:
            if (client) {
                RECT r;
                GetClientRect(hwnd, &r);
                MoveWindow(client, 0, 0, r.right, r.bottom, TRUE);
            }
            return 0;
        case WM_SETFOCUS:
            if (client) SetFocus(client);
            return 0;
        case WM_NCACTIVATE:
            // The active document is active with its frame: its caption, and its program's idea of which window
            // has the keyboard, follow the frame's.
            if (HWND child = active_child(client)) SendMessage(child, WM_NCACTIVATE, wParam, lParam);
            break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Default handling for a document. It turns system commands, closing and focus into messages to
// the client, which keeps the list and the active child, so both stay in step with the windows.
LRESULT DefMDIChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND client = GetParent(hwnd);
    switch (message) {
        case WM_SYSCOMMAND:
            // The low four bits of a system command are used by the system itself and must be
            // masked off before comparing.
            switch (wParam & 0xFFF0) {
                case SC_MAXIMIZE:
                    SendMessage(client, WM_MDIMAXIMIZE, hwnd, 0);
                    return 0;
                case SC_RESTORE:
                    SendMessage(client, WM_MDIRESTORE, hwnd, 0);
                    return 0;
                case SC_NEXTWINDOW:
                    SendMessage(client, WM_MDINEXT, hwnd, 0);
                    return 0;
                case SC_CLOSE:
                    // Sent to the document's own window procedure rather than straight to the
                    // client, so that a program can handle WM_CLOSE and keep the document open.
                    SendMessage(hwnd, WM_CLOSE, 0, 0);
                    return 0;
            }
            break;
        case WM_CLOSE:
            SendMessage(client, WM_MDIDESTROY, hwnd, 0);
            return 0;
        case WM_SETFOCUS:
            // The test keeps the SetFocus made by activate_child from starting another activation.
            if (active_child(client) != hwnd) SendMessage(client, WM_MDIACTIVATE, hwnd, 0);
            return 0;
        case WM_CHILDACTIVATE:
            SendMessage(client, WM_MDIACTIVATE, hwnd, 0);
            return 0;
        case WM_SETTEXT: {
            LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
            return r;
        }
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace win
